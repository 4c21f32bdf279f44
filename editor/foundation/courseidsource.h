#pragma once

#include "courserecords.h"

#include <QList>
#include <QSet>
#include <QString>

// Ids of lessons, columns and pages. They name label objects and page folders and sit in
// int fields, so they must stay positive 32-bit numbers. An id is the number of seconds
// since 2020-01-01 00:00 UTC, moved up past the last id handed out in this process and
// past every id already in the course; so ids are unique, rising and never reused.
class CourseIdSource
{
public:
    // Next id, avoiding every lesson, column and page id of the open course.
    static int nextId();
    // Next id, avoiding the given ids as well as the open course's.
    static int nextId(const QSet<int> &taken);
    // Next id, avoiding exactly the given ids, which the caller has made to hold the open
    // course's: for handing out many ids in a row without walking the course for each.
    static int nextIdAvoiding(const QSet<int> &taken);
    // The same as decimal text, for labels, folder names and stamps.
    static QString nextIdText();

    // Every lesson, column and page id found in the course.
    static QSet<int> idsOf(const QList<struKeWenNeiRong> &course);

    // The rule itself, with the clock given (seconds since 1970 UTC).
    static int nextIdAt(qint64 secsSinceEpoch, const QSet<int> &taken);
};
