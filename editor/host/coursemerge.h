#pragma once

#include "coursemergetypes.h"

#include <QList>
#include <QString>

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
//    meanwhile (a lesson moved elsewhere is changed; a unit is not by what left it): then it stays
//    whole, as that side has it, where that side has it (KeptOverRemoval; a unit's event names
//    the lessons it brings back).
//  - A unit keeps its identity across a rename: a side's unit is base's of the same title, else
//    the one holding the most of its lessons. A unit that shares neither with base is one the
//    side added, hers with what she put in it, except an empty one that stands where base has
//    an empty unit that side has not (between the same units): nothing else tells a rename there.
//  - A lesson one side moved to another unit goes there.
//  - A name, folder or picture one side changed is taken from that side; where both changed the
//    same one, hers is taken (NameOverridden).
//  - The order: where one side reordered a list, its order; where both did apart, hers, the save
//    made last (OrderOverridden).
// Plain data in and out: the saver moves folders and tells the teacher by the events.
class CourseMerge
{
public:
    CourseMerge() = delete;

    using Course = CourseMergeTypes::Course;
    using Level = CourseMergeTypes::Level;
    using Side = CourseMergeTypes::Side;
    using Place = CourseMergeTypes::Place;
    using Event = CourseMergeTypes::Event;
    using Result = CourseMergeTypes::Result;
    using NewId = CourseMergeTypes::NewId;

    // The course as the texts of its three files hold it (muBanType: 1 a PC course, else mobile).
    // *whole is false where a text is no data (a file gone, cut short or another's kind): such a
    // course is never merged, it would read as one whose items were all removed.
    static Course read(const QString &tree, const QString &frame, const QString &minFrame, int muBanType,
                       bool *whole = nullptr);
    // The course in base changed by mine and by theirs. New ids come from newId (the course id
    // source where none is given).
    static Result merge(const Course &base, const Course &mine, const Course &theirs, const NewId &newId = {});

    // The same item (of mine) with its new id or folder, as a Renumbered event says: for the
    // window's course until it reads the merged files again.
    static Course renumbered(const Course &course, const QList<Event> &events);
};
