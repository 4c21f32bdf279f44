#pragma once

#include <QString>

// Names a teacher types for units, lessons, columns and pictures end up inside the course's
// navigation files, which the course player runs as script and which keep "name/id" pairs
// and comma-separated lists: a quote, backslash, slash, comma or control character there
// would break the file or the pair. A lone surrogate (half of a pair) is no character at all
// and would be stored as "?".
class CourseNames
{
public:
    CourseNames() = delete;

    // Empty when the name may be used; otherwise the message that tells the teacher why not.
    static QString problem(const QString &name);
};
