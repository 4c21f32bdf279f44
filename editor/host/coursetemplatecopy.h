#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>

#include <functional>

// What the editor window copies from the installed course templates ("sorla" for PC courses,
// "ydsorla" for mobile ones, in the working folder): a new course's project folder, and the
// folders of new pages with their page templates and media sub-folders.
//
// A course name becomes the project folder only as one safe name directly below the chosen
// parent folder; nothing is made or deleted anywhere else.
class CourseTemplateCopy
{
public:
    // currentPath: the window's strCurrentPath; htmlCurrentPath: its m_strHtmlCurrentPath.
    CourseTemplateCopy(QString *currentPath, QString *htmlCurrentPath);

    // Makes the project folder of projectCourse (its project_path + its name) from the
    // template of iMuBanType, sets strCurProjectPath and bOpenOrAdd (false), and opens it with
    // openCourse. False, with a notice, when the name or the parent folder cannot be used or
    // the template is missing; false without one for an empty name.
    bool createCourseFromTemplate(const std::function<void()> &openCourse);

    // Copies the template page area + subPath ("/spoken/images") into m_strHtmlCurrentPath
    // (made by the caller). A missing template folder is told.
    void copyPageMuBanDir(const QString &subPath);
    // Makes <project>/vemoyw/html/<lesson>/<column>/<second><first> and fills it from the
    // page template first.
    void makePageFolder(const QString &first, const QString &second);
    // The folders of newly chosen pages: each page's folder and the image sub-folders its
    // kind needs.
    void downloadHtmlList(const QList<struKeWenNeiRongInfo> &pages);

private:
    QString *m_currentPath;
    QString *m_htmlCurrentPath;
};
