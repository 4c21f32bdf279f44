#pragma once

#include <QStringList>

class QTextEdit;

// A text box kept as paragraphs: one block per paragraph, an empty one too, so a second save
// keeps them apart.
class ParagraphText
{
public:
    ParagraphText() = delete;

    // Replaces the box's text by the paragraphs as plain text.
    static void fill(QTextEdit *box, const QStringList &paragraphs);
    static QStringList of(const QTextEdit *box);
};
