#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// Copying one lesson of the open course: the new lesson's row, a new column (with its row,
// creation note and task user) for every column of the old lesson and a new page for every
// page, each with a fresh id, and a copy of every page folder below the new lesson's folder.
// The platform's replies are only logged: records and folders are made regardless.
class LessonCopy
{
public:
    LessonCopy() = delete;

    // newLesson carries the new lesson's id and name. Sends 6035 for it, then per column 6037,
    // 6047 and 6040 and per page 6003, in that nesting order. Returns newLesson with its
    // project id, creation time and copied columns; without a record of oldLessonId in course
    // it has no columns. The messages of template rows that could not be used are appended to
    // problems (such a page's first folder part is then its bare id), and so are the words for
    // page folders not copied whole and links that were not followed.
    // A copy is whole or not made: where a page folder of the old lesson was removed (another
    // program removed the lesson, its unit, column or page since the window read the course)
    // nothing is sent or made, and where one goes while the copy is made, what was made goes
    // and the new row is retired; *made is false then.
    static struKeWenNeiRong copy(int oldLessonId, struKeWenNeiRong newLesson, const QList<struKeWenNeiRong> &course,
                                 const QString &projectPath, QStringList *problems = nullptr, bool *made = nullptr);

    // The lessons of lessonIds (their records in course) a copy cannot be made of whole: a page
    // folder of theirs was removed.
    static QList<int> notWhole(const QList<int> &lessonIds, const QList<struKeWenNeiRong> &course,
                               const QString &projectPath);
    // What the teacher is told where the copy of a lesson, or of a unit (lessons: those of its
    // lessons that cannot be copied whole), was not made.
    static QString lessonNotMadeText(const QString &lesson);
    static QString unitNotMadeText(const QString &unit, const QStringList &lessons);
};
