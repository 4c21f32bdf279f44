#pragma once

#include "courseoutline.h"
#include "courserecords.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

// The course files of two editors that both changed them, made one: what each changed since the
// version it started from (base) is kept. A course is one tree: units (the tree file; known by
// their titles, the file has no unit ids), their lessons (the tree file, and with their columns
// the frame file), the columns' pages (the minFrame file), and the background and about-us
// pictures. A lesson is one item whatever file holds a part of it; lessons and columns are known
// by their ids, pages by their folder (their ids are not in the files).
//  - An item is kept or removed once, with everything under it (and its folder: the saver).
//  - An item one side added is kept, after the item it follows there. Two items that both sides
//    added are two, even with one id or folder: hers (mine) gets a new one (Renumbered). A column
//    id stays one column's in the whole course (the minFrame file knows columns by id alone).
//  - An item one side removed goes (Removed), unless the other changed it or something under it
//    meanwhile: then it stays whole, as that side has it (KeptOverRemoval).
//  - A unit keeps its identity across a rename: a side's unit is base's of the same title, else
//    the one holding the most of its lessons, else the one at its place among those unmatched.
//  - A lesson one side moved to another unit goes there.
//  - A name, folder or picture one side changed is taken from that side; where both changed the
//    same one, hers is taken (NameOverridden).
//  - The order: where only one side reordered a list, its order; else theirs.
// Plain data in and out: the saver moves folders and tells the teacher by the events.
class CourseMerge
{
public:
    CourseMerge() = delete;

    struct Course
    {
        CourseOutline outline;
        QList<struKeWenNeiRong> lessons;
        QString bg;
        QString aboutUs;
    };

    enum class Level { Unit, Lesson, Column, Page };
    enum class Side { Mine, Theirs };

    // An item and the items it lies in, by their ids (a page by its folder) and their names.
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
            NameOverridden     // both renamed it: hers is taken, theirs was otherName
        };
        Kind kind = Removed;
        Side by = Side::Theirs;
        Place place;
        int newId = 0;
        QString newDir;
        QString otherName;
        QList<QPair<int, int>> columnIds;   // a lesson renumbered: each of its columns' id, before and now
    };

    struct Result
    {
        Course course;
        QList<Event> events;
    };

    // A new id for an item of hers that both sides added with one id (where: the item as it was,
    // its lesson and column; a page's folder word in pageDir); none of taken.
    using NewId = std::function<int(const Place &where, const QSet<int> &taken)>;

    // The course as the texts of its three files hold it (muBanType: 1 a PC course, else mobile).
    // *whole is false where a text is no data (a file gone, cut short or another's kind): such a
    // course is never merged, it would read as one whose items were all removed.
    static Course read(const QString &tree, const QString &frame, const QString &minFrame, int muBanType,
                       bool *whole = nullptr);
    // The course in base changed by mine and by theirs. New ids come from newId (the course id
    // source where none is given).
    static Result merge(const Course &base, const Course &mine, const Course &theirs, const NewId &newId = {});

    // The folder word of a page folder ("line" of "line1617171717").
    static QString folderWord(const QString &pageDir);
    // The same item (of mine) with its new id or folder, as a Renumbered event says: for the
    // window's course until it reads the merged files again.
    static Course renumbered(const Course &course, const QList<Event> &events);
};
