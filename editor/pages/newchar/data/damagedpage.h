#pragma once

#include <QString>

// A data file that is there but cannot be read as data, for the dialogs that read a file of
// their own (the lesson text): the teacher is told as the page editors tell it.
class DamagedPage
{
public:
    DamagedPage() = delete;

    // True (and the teacher told) when the file exists but is no data literal.
    static bool check(const QString &dataFile);
};
