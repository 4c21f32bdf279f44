#pragma once

// A colleague's program saving the course files of a course the window has open: the course as
// the files hold it now, changed as he changed it.

#include "commonfixture.h"
#include "coursemerge.h"
#include "coursetreefile.h"
#include "editorglobals.h"
#include "framefile.h"
#include "minframefile.h"
#include "navigationfiles.h"

#include <functional>

inline bool colleagueSavesCourse(const QString &project, const std::function<void(CourseMerge::Course &)> &change)
{
    const QString tree = NavigationFiles::treeFilePath(project);
    const QString frame = NavigationFiles::frameFilePath(project);
    const QString minFrame = NavigationFiles::minFrameFilePath(project);
    bool whole = false;
    CourseMerge::Course course = CourseMerge::read(QString::fromUtf8(CommonFixture::readFile(tree)),
                                                   QString::fromUtf8(CommonFixture::readFile(frame)),
                                                   QString::fromUtf8(CommonFixture::readFile(minFrame)), 1, &whole);
    if (!whole)
        return false;
    change(course);
    return CommonFixture::writeFile(tree, CourseTreeFile::write(course.outline, projectCourse.name, course.bg, course.aboutUs).toUtf8())
           && CommonFixture::writeFile(frame, FrameFile::write(FrameFile::Pc, course.outline, course.lessons, course.bg).toUtf8())
           && CommonFixture::writeFile(minFrame, MinFrameFile::write(course.lessons).toUtf8());
}
