#pragma once

#include "courserecords.h"

#include <QCoreApplication>
#include <QString>

// A course's rows on the platform as the course window writes them: a new course's row, the
// settings an edit changes, its publication state, and the folder a teacher keeps her copy in.
// A course row the platform did not take is told to the teacher in one wording by what came
// back: no answer may be the network, which another try may mend; a refusal is the platform's,
// which another try does not change (its answer goes to the log).
class CourseRow
{
    Q_DECLARE_TR_FUNCTIONS(CourseRow)

public:
    CourseRow() = delete;

    // The new course's row; the teacher is told when the platform did not take it (the course is
    // in no list then). True when it did.
    static bool insert(const struProjectCourse &course);
    // The settings of the course box (name, summary, cover, grade, term, subject), by the user
    // given; told the same way.
    static bool update(const struProjectCourse &course, int userId);
    // Request 6056 for the course: published (state 1, course state 0, now), or unpublished with
    // its course state and completion time as they were. True when the platform ran it.
    static bool markPublished(const struProjectCourse &course, bool published);
    // Where the signed-in teacher keeps her copy of the course: the folder that holds its project
    // folder, as of now.
    static void recordFolder(int projectId, const QString &projectFolder);
};
