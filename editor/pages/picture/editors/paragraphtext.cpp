#include "paragraphtext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void ParagraphText::fill(QTextEdit *box, const QStringList &paragraphs)
{
    box->clear();
    QTextCursor cursor(box->document());
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs.at(i));
    }
}

QStringList ParagraphText::of(const QTextEdit *box)
{
    QStringList paragraphs;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    return paragraphs;
}
