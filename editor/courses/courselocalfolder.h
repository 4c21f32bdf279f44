#pragma once

#include "courserecords.h"
#include "projectcourserecord.h"

#include <QFileInfo>
#include <QString>

// The course list's look at a course's folder on this computer, for its card actions and its
// zip transfers.
namespace CourseLocalFolder {

// The project folder of a course when it is one folder below a given folder: a name
// that is no single folder name, or no folder to hold it, gives "".
inline QString localProjectFolder(const struProjectCourse &course)
{
    if (course.project_path.isEmpty() || !ProjectCourseRecord::isSafeCourseName(course.name))
        return QString();
    return ProjectCourseRecord::projectFolder(course);
}

inline bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace CourseLocalFolder
