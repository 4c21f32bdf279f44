#pragma once

#include <QString>

// A tip shows a text from a course or the platform as it is. Qt shows a tip that looks like
// markup as rich text, which reads every picture an <img> names (whole, on the GUI thread, and
// waiting for ever on a pipe): such a text is given escaped.
class ToolTipText
{
public:
    ToolTipText() = delete;

    static QString plain(const QString &text);
};
