#pragma once

#include "courserecords.h"

#include <QString>

// Helpers around the course project record: where a project and its cover live, which
// names may become folders or style sheet addresses, and who is signed in.
class ProjectCourseRecord
{
public:
    ProjectCourseRecord() = delete;

    // The folder with a trailing "/" added when it has none.
    static QString curProjectPath(const QString &path);
    // The project folder of a course: its project_path (with "/") followed by its name.
    static QString projectFolder(const struProjectCourse &course);

    // A course name names the project folder: one path component, no separator, no
    // character a file system refuses, not "." or "..", no control character.
    static bool isSafeCourseName(const QString &name);
    // A file name from the server is used in paths and style sheets only when it is a
    // plain name: no folder part, nothing that ends or escapes a style sheet address.
    static bool isPlainFileName(const QString &name);

    // A style sheet address for a local path, quoted so that blanks and brackets in the
    // path cannot end it.
    static QString styleUrl(const QString &path);

    // Local cache of a course's cover: <current folder>/work/project_pic/<id>/<pic>.
    static QString coverCacheDir();
    static QString coverCachePath(int projectId, const QString &pic);
    // The picture a course's cover is shown from: the course folder's, else the one fetched
    // for the course list. "" when the course names no plain file.
    static QString coverFile(const struProjectCourse &course);
    // Whether a cover's file is there to be shown: a file with something in it. Its header is
    // read once, by the picture cache of the label that shows it, off the GUI thread.
    static bool coverIsThere(const QString &path);

    // A user id text as a number, 0 when it is no number.
    static int userIdNumber(const QString &text);
    // The signed-in user's id as the platform page stored it in the shell's settings.
    static QString settingsUserId();
    // Fills the signed-in user's record: id from strCurUserId, limit from the server,
    // and the name when the caller knows it (an empty name keeps the one held for the id).
    static void refreshSignedInUser(const QString &userName = QString());
};

// Makes the given course the current one.
void setProjectCourse(struProjectCourse course);

// Registers the pictures of the course pages (safe to call more than once).
void initCoursesResources();
