#pragma once

#include "datavalue.h"

#include <QChar>
#include <QString>

// A value read from a navigation file written out again as a literal of the same content:
// what keeps an entry the editor cannot read in the file as it was.
class FileLiteral
{
public:
    FileLiteral() = delete;

    // Strings between the given quotes, numbers as JavaScript prints them, arrays and
    // objects with their members in order (keys bare where they are plain names).
    static QString of(const DataValue &value, QChar quote = QLatin1Char('"'));
};
