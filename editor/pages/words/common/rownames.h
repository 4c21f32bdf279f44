#pragma once

#include <QString>

// Suffixes of the widgets an editor makes for one row: "<serial>_<count>", the serial counting
// up for the editor's life, so two rows never share a name (a clock would repeat within a
// second, and a count repeats after a deletion).
class RowNames
{
public:
    // count: the number the page's own naming puts second (items in the layout, words before).
    QString next(int count);

private:
    int m_serial = 0;
};
