#pragma once

#include <QString>

// Typed text that page markup is wrapped around (a question with its blanks, a sentence of a
// choice fill-in question): "&", "<" and ">" become entities, so the page shows the text and
// never runs it; unescaped() reverses it (and the quote entities).
class ExerciseMarkup
{
public:
    ExerciseMarkup() = delete;

    static QString htmlEscaped(const QString &text);
    static QString htmlUnescaped(const QString &text);
};
