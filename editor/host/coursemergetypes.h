#pragma once

#include "courseoutline.h"
#include "courserecords.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

// What a merge of two editors' course files (CourseMerge) and its lists below a lesson
// (CourseMergeItems) hand each other and return: the course, an item's place, what the merge did.
struct CourseMergeTypes
{
    struct Course
    {
        CourseOutline outline;
        QList<struKeWenNeiRong> lessons;
        QString bg;
        QString aboutUs;
    };

    enum class Level { Unit, Lesson, Column, Page };
    enum class Side { Mine, Theirs };

    // An item and the items it lies in, by their ids (a page by its folder) and their names. A
    // list is named by the level of its items and the item it lies in (the course's units: a
    // unit's place with no title).
    struct Place
    {
        Level level = Level::Unit;
        QString unitTitle;
        int lessonId = 0;
        QString lessonTitle;
        int columnId = 0;
        QString columnName;
        QString pageDir;   // the page's folder (first part)
        QString pageTitle;
    };

    struct Event
    {
        enum Kind {
            Removed,           // `by` removed it and the other side left it as it was: gone (a unit's
                               // lessons are told too, each in the unit)
            KeptOverRemoval,   // `by` removed it, the other changed it or something under it: kept whole
            Renumbered,        // both added one of this id or folder: hers (place) is now newId / newDir
            NameOverridden,    // both renamed it: hers is taken, theirs was otherName
            OrderOverridden    // both reordered the list (place) apart: her order is taken
        };
        Kind kind = Removed;
        Side by = Side::Theirs;
        Place place;
        int newId = 0;
        QString newDir;
        QString otherName;
        QList<QPair<int, int>> columnIds;   // a lesson renumbered: each of its columns' id, before and now
        QList<int> lessonIds;               // a unit kept over a removal: the lessons brought back with it
    };

    struct Result
    {
        Course course;
        QList<Event> events;
    };

    // A new id for an item of hers that both sides added with one id (where: the item as it was,
    // its lesson and column; a page's folder word in pageDir); none of taken.
    using NewId = std::function<int(const Place &where, const QSet<int> &taken)>;
};
