#pragma once

#include "courseoutline.h"
#include "courserecords.h"

#include <QString>

// The course files of two editors that both changed them, made one: what each changed since the
// version it started from (base) is kept. A course as its three files hold it is its units and
// lessons (the tree file), the lessons' columns (the frame file), the columns' pages (the
// minFrame file), and the background and about-us pictures. Lessons and columns are known by
// their ids, pages by their folder (their ids are not in the files), units by their titles.
//  - An item one side added is kept, after the item it follows there.
//  - An item one side removed goes, unless the other changed it meanwhile (then it stays).
//  - A name, folder or picture one side changed is taken from that side; where both changed the
//    same one, hers (mine) is taken.
//  - The order: where only one side reordered a list, its order.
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

    // The course as the texts of its three files hold it (muBanType: 1 a PC course, else mobile).
    // *whole is false where a text is no data (a file gone, cut short or another's kind): such a
    // course is never merged, it would read as one whose items were all removed.
    static Course read(const QString &tree, const QString &frame, const QString &minFrame, int muBanType,
                       bool *whole = nullptr);
    // The course in base changed by mine and by theirs.
    static Course merge(const Course &base, const Course &mine, const Course &theirs);
};
