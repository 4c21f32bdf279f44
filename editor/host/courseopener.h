#pragma once

#include "coursefileaccess.h"
#include "coursefileset.h"
#include "courserecords.h"

#include <QList>
#include <QString>

#include <functional>

// Opening the project folder strCurProjectPath in the editor window: the checks before, and
// what the window shows of the course afterwards (name, background, upload button).
class CourseOpener
{
public:
    CourseOpener() = delete;

    // A course whose files she may not read is not opened (nor repaired). Then finishes or undoes
    // a save of the course files that was cut off (repairCourseFiles); a course whose files stay of
    // two saves (not repaired: on a read-only medium, say), or that another save (a colleague's)
    // holds past the wait, is not opened. Then checks the course
    // tree file, lets initCourse load the course, then checks the frame file. Each file that cannot
    // be read is told with its own notice, by what was found in the way, and gives false.
    static bool openCurrentOpenFileInfo(const std::function<void()> &initCourse);

    // Makes the course files of a project one set again after a save that was cut off; the
    // teacher is told when that fails, and when a record of a save could not be trusted (it was
    // set aside, and the files are read as they are). False when they are not one set now (the
    // repair failed, or another save holds them): whatever would read them stops. Installed as
    // the course list's and the home's repair (CourseFilesRepair) too.
    static bool repairCourseFiles(const QString &project);
    // The same, with the repair's answer; *saving is set where another save held the course
    // files (or may: another user's lock) and she was told to open it again later.
    static CourseFileSet::Repair repairAndTell(const QString &project, bool *saving = nullptr);

    // The side button's look: the course background of strCurProjectPath ("bg.png" when
    // strBackgroundImg is empty).
    static QString backgroundStyleSheet();
    // Whether the signed-in user (strCurUserId) leads projectCourse.
    static bool signedInUserLeadsCourse();
    static QString managerUploadStyleSheet(bool leader);

    // Remembers the template type every page of the course was made with, as its page
    // address names it (a course that is opened replaces what was remembered).
    static void recordMuBanTypes(const QList<struKeWenNeiRong> &course);

private:
    // Tells the teacher why the course stays closed (CourseFileAccess::refusal); false.
    static bool refuse(const QString &project, const CourseFileAccess::Result &result);
};
