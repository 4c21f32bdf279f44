#pragma once

#include "coursemerge.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the teacher is told after her save met a colleague's and the two were merged
// (CourseMerge): truly what was kept, what went and where a removed item's content is, each item
// by its place in the course in her words, as CoursePlace names them. "Both kept" only where
// nothing of either side went.
class CourseMergeNotice
{
    Q_DECLARE_TR_FUNCTIONS(CourseMergeNotice)

public:
    CourseMergeNotice() = delete;

    // course: the course's name; events: what the merge did; lost: items kept over a removal
    // whose folders could not be had, left out.
    static QString text(const QString &course, const QList<CourseMerge::Event> &events,
                        const QList<CourseMerge::Place> &lost = {});
    // Whether the events hold anything beyond changes of both sides that were all kept.
    static bool tellsMore(const QList<CourseMerge::Event> &events);
    // The item a place names, in the teacher's words ("课文“秋天”的栏目“练习”").
    static QString place(const CourseMerge::Place &place);
    // The question when the folders of items kept over a removal cannot all be had: keep what is
    // there (Enter, it loses nothing more), or let the items go as the removal had them.
    static QString missingQuestion(const QString &course, const QList<CourseMerge::Place> &missing);
};
