#pragma once

#include "courserecords.h"

#include <QCoreApplication>
#include <QString>

// A course's rows on the platform as the course window writes them: a new course's row, the
// settings an edit changes, its publication state, and the folder a teacher keeps her copy in.
// A course row the platform did not take is told to the teacher in one wording by what came
// back: no answer may be the network, which another try may mend; a refusal is the platform's,
// which another try does not change (its answer goes to the log). Settings two teachers may both
// have open are written only over the version her box read, never over a colleague's newer one.
class CourseRow
{
    Q_DECLARE_TR_FUNCTIONS(CourseRow)

public:
    CourseRow() = delete;

    // The new course's row; the teacher is told when the platform did not take it (the course is
    // in no list then). True when it did.
    static bool insert(const struProjectCourse &course);
    // What an edit of a course's settings came to.
    enum class Edit {
        Saved,        // the row holds hers
        NotSaved,     // the platform did not take it, or has no such course (she was told)
        Unknown,      // the platform did not answer: the row may hold hers or not (she was told)
        KeptTheirs,   // someone changed the row since it was read, and she kept theirs
        TooLong,      // not sent: the summary is longer than the platform's request carries (she was told)
    };
    // The settings of the course box (name, summary, cover, grade, term, subject), by the user
    // given, written only over the row as it was read (read): the row is read back to know.
    // Where someone changed it since, she is asked, shown what they changed; the default
    // (Enter, Escape) leaves theirs on the platform and hands it back in *now, hers still in the
    // box; the other answer writes hers over theirs (asked again where it changed once more).
    // Not saved or unknown, *now is the row as last known: the version the write went over.
    // A write not taken is told the same way as a new row. The texts of read are compared with
    // the row's as the platform holds them (a course row read through the gateway is).
    static Edit update(const struProjectCourse &read, const struProjectCourse &course, int userId,
                       struProjectCourse *now = nullptr);
    // A write of the settings whose outcome is unknown: the row may hold either side of it.
    struct Unanswered
    {
        struProjectCourse over;   // the version it was written over
        struProjectCourse sent;   // hers
    };
    // Makes ready the next write of the settings after an unanswered one: the row as the platform
    // holds it now is read first (false with her told where there is no answer or no such course:
    // nothing is to be written then). A setting the row holds as she read it (read) or as either
    // side of the unanswered write had it is the platform's known value: *over takes it, and so
    // does *course where she left it as read. Any other is a colleague's change: *over keeps it
    // as read, for the write to ask her.
    static bool settle(const struProjectCourse &read, const Unanswered &unanswered, struProjectCourse *over,
                       struProjectCourse *course);
    // base with the settings of the course box taken from changed where they differ from read's
    // (her edits laid over another version).
    static struProjectCourse withChanges(const struProjectCourse &base, const struProjectCourse &read,
                                         const struProjectCourse &changed);
    // Request 6056 for the course: published (state 1, course state 0, now), or unpublished with
    // its course state and completion time as they were. True when the platform ran it.
    static bool markPublished(const struProjectCourse &course, bool published);
    // Where the signed-in teacher keeps her copy of the course: the folder that holds its project
    // folder, as of now.
    static void recordFolder(int projectId, const QString &projectFolder);
};
