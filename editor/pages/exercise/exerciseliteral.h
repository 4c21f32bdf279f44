#pragma once

#include <QChar>
#include <QString>

// How the exercise family's writers put a text into a data file and into page markup.
class ExerciseLiteral
{
public:
    ExerciseLiteral() = delete;

    // The text between quote characters as a literal that the data reader and a browser read
    // back unchanged: backslash, the quote character, line breaks, U+2028/U+2029 and "</script" are
    // escaped; any other text (the other quote kind included) stands as typed.
    static QString quoted(const QString &text, QChar quote = QLatin1Char('"'));

    // Typed text that page markup is wrapped around: "&", "<" and ">" become entities, so the
    // page shows the text and never runs it. unescaped() reverses it (and the quote entities).
    static QString htmlEscaped(const QString &text);
    static QString htmlUnescaped(const QString &text);
};
