/*
 * Converts between a list of paragraphs and the text blocks of a box.
 */
#include "paragraphtext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void ParagraphText::fill(QTextEdit *box, const QStringList &paragraphs)
{
    box->clear();
    QTextCursor cursor(box->document());
    bool first = true;
    for (const QString &paragraph : paragraphs) {
        // A cleared document already holds one block, so only later paragraphs add one. For the
        // same reason an empty list reads back as one empty paragraph.
        if (!first)
            cursor.insertBlock();
        cursor.insertText(paragraph);
        first = false;
    }
}

QStringList ParagraphText::of(const QTextEdit *box)
{
    QStringList paragraphs;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    return paragraphs;
}
