#pragma once

#include "courserecords.h"

#include <QList>
#include <QSet>
#include <QString>

#include <climits>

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

    // Every lesson, column and page id found in the course; or only those from the given one
    // on (see lowestNextId).
    static QSet<int> idsOf(const QList<struKeWenNeiRong> &course, int from = INT_MIN);
    // No id below this one is handed out any more (until the ids run out of int range, near
    // 2088): ids the next ones must avoid can be looked for from here on.
    static int lowestNextId();
    // Whether the ids still rise from one to the next, as they do until they come close to
    // the end of int range: then an id handed out needs no adding to those the next ones
    // must avoid.
    static bool idsRise();

    // The rule itself, with the clock given (seconds since 1970 UTC).
    static int nextIdAt(qint64 secsSinceEpoch, const QSet<int> &taken);
};
