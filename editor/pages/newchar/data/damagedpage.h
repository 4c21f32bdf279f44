#pragma once

#include <QString>

// A page whose data file is there but cannot be read as data: it opens empty, the teacher is
// told, and it is not written back while it would only write the empty page (the window's save
// of the page left must not turn a damaged file into an empty page).
class DamagedPage
{
public:
    DamagedPage() = delete;

    // True (and the teacher told) when the file exists but is no data literal.
    static bool check(const QString &dataFile);
};
