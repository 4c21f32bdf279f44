/*
 * Builds course and page folders on disk out of the installed templates, with the globals
 * projectCourse, iMuBanType, iCurKeWenId and iCurLanMuId choosing what is copied and where to.
 * Making a course checks the name and the parent, publishes the new path in strCurProjectPath,
 * copies the tree and then has the course opened. Adding pages runs from downloadHtmlList through
 * makePageFolder, which works out the target, to copyPageMuBanDir, which fills it. Those two meet
 * in the window's html path string, so it must name an existing folder before anything is copied
 * into it.
 */
#include "coursetemplatecopy.h"

#include "cmethodjiexi.h"
#include "courseentries.h"
#include "coursefileset.h"
#include "coursefoldername.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "filework.h"
#include "insidefolder.h"
#include "navigationfiles.h"
#include "pagetemplates.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {
QString brokenTemplateText()
{
    return QCoreApplication::translate("CourseTemplateCopy", "源文件损坏,请重新安装");
}
} // namespace

// Only the addresses are kept: both strings must outlive this object and neither may be null,
// since the methods write through them unchecked.
CourseTemplateCopy::CourseTemplateCopy(QString *currentPath, QString *htmlCurrentPath)
    : m_currentPath(currentPath)
    , m_htmlCurrentPath(htmlCurrentPath)
{
}

bool CourseTemplateCopy::createCourseFromTemplate(const std::function<void()> &openCourse)
{
    // A copy of the global, so that the name checked here is the one the folder, the log and the
    // notices use, whatever becomes of the global meanwhile.
    const struProjectCourse course = projectCourse;
    if (course.name.isEmpty())
        return false;

    const QString folderName = CourseFolderName::fromCourseName(course.name);
    const QString parentText = course.project_path.trimmed();
    // A parent of nothing but spaces is trimmed to empty and refused like a name that gives no
    // folder name; the log keeps both texts as they were entered.
    if (folderName.isEmpty() || parentText.isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course folder refused: %1 | %2").arg(course.project_path, course.name));
        DialogRunner::showNotice(QCoreApplication::translate("CourseTemplateCopy", "课程名称或项目路径不能用作文件夹：%1")
                                     .arg(course.name));
        return false;
    }
    bOpenOrAdd = false;
    // Nothing is put between the two parts, so the path from getCurProjectPath has to bring its
    // own separator.
    const QString project = PageTemplates::getCurProjectPath(parentText) + folderName;
    // makePageFolder takes its project from this global later, not from an argument.
    strCurProjectPath = project;
    *m_currentPath = project;

    // A link in the parent folder would carry the copy elsewhere.
    const QFileInfo existing(project);
    // exists() follows a link and answers false for one whose target is gone, so isSymLink is
    // asked on its own. A real folder already there is accepted and the template is copied into
    // it.
    if (existing.isSymLink() || (existing.exists() && !existing.isDir())) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course folder refused: %1").arg(project));
        DialogRunner::showNotice(QCoreApplication::translate("CourseTemplateCopy", "课程名称或项目路径不能用作文件夹：%1")
                                     .arg(course.name));
        return false;
    }

    const QString root = PageTemplates::templateRoot(iMuBanType);
    if (!QFileInfo(root).isDir()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("源文件损坏1%1").arg(root));
        qDebug() << "源文件损坏路径：" << root;
        DialogRunner::showNotice(brokenTemplateText());
        return false;
    }

    // The copy is file work: off the GUI thread, the window answering.
    FileWork::run([&root, &project] {
        // root and project are held by reference, and openCourse below needs the finished copy, so
        // this work has to end before the function goes on.
        PageTemplates::copyTree(root, project, true);
        // The template's own lesson goes, beneath the course folder (a link there goes itself).
        const QString leftover = QStringLiteral("vemoyw/html/1");
        const InsideFolder made(project);
        if (made.exists(leftover)) {
            CMethodJieXi::writeSystemLog(QStringLiteral("delete empty name2:%1").arg(made.filePath(leftover)));
            QString reason;
            // A leftover that cannot be removed is only logged; the course is still opened and the
            // answer stays true.
            if (!made.removeTree(leftover, &reason))
                CMethodJieXi::writeSystemLog(QStringLiteral("folder not removed: %1").arg(reason));
        }
        // The new course's files are this editor's own: its saves may replace them.
        CourseFileSet::noteRead(NavigationFiles::treeFilePath(project));
    });
    // An empty function is allowed: the course is then made without being opened, and the answer
    // is still true.
    if (openCourse)
        openCourse();
    return true;
}

void CourseTemplateCopy::copyPageMuBanDir(const QString &subPath)
{
    const QString source = PageTemplates::templatePageArea(iMuBanType) + subPath;
    qDebug() << "strDirPath：" << source;
    CMethodJieXi::writeSystemLog(QStringLiteral("strDirPath:%1").arg(source));
    // The sub-path is judged first, so one that is not plain never reaches the disk check or the
    // copy; either failure gives the same notice.
    if (!CourseFolderName::isPlainSubPath(subPath) || !QFileInfo(source).isDir()) {
        qDebug() << "源文件损坏路径：" << source;
        DialogRunner::showNotice(brokenTemplateText());
        return;
    }
    PageTemplates::copyTree(source, *m_htmlCurrentPath, false);
}

void CourseTemplateCopy::makePageFolder(const QString &first, const QString &second)
{
    *m_currentPath = strCurProjectPath;
    // Both parts are judged before the html path is touched, so a refused call leaves it at the
    // folder made last. With lesson 3, column 5, second "spoken12" and first "/spoken/images" the
    // path becomes <project>/vemoyw/html/3/5/spoken12/spoken/images; first brings its own leading
    // slash.
    if (!CourseFolderName::isPlainName(second) || !CourseFolderName::isPlainSubPath(first)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page folder refused: %1 %2").arg(second, first));
        return;
    }
    *m_htmlCurrentPath = *m_currentPath + QStringLiteral("/vemoyw/html");
    qDebug() << "m_strHtmlCurrentPath1:" << *m_htmlCurrentPath;
    *m_htmlCurrentPath += QLatin1Char('/') + QString::number(iCurKeWenId) + QLatin1Char('/')
                          + QString::number(iCurLanMuId) + QLatin1Char('/') + second + first;
    qDebug() << "m_strHtmlCurrentPath2:" << *m_htmlCurrentPath;
    CourseEntries::makePath(*m_htmlCurrentPath);
    copyPageMuBanDir(first);
}

void CourseTemplateCopy::downloadHtmlList(const QList<struKeWenNeiRongInfo> &pages)
{
    for (const struKeWenNeiRongInfo &page : pages) {
        const QString sub = page.strHtmlSubDir;
        qDebug() << "download:" << sub << page.strHtmlDir;
        makePageFolder(sub, page.strHtmlDir);

        // The kind is found by substring and the first match wins. A page with sub-path "/fight"
        // and folder "fight7" gets fight7/fight from the call above and fight7/fight/images here.
        if (sub.contains(QLatin1String("fight")))
            makePageFolder(QStringLiteral("/fight/images/"), page.strHtmlDir);
        else if (sub.contains(QLatin1String("find")))
            makePageFolder(QStringLiteral("/find/images/"), page.strHtmlDir);
        else if (sub.contains(QLatin1String("write")))
            makePageFolder(QStringLiteral("/write/images"), page.strHtmlDir);

        // The last branch belongs to this test, so plain "spoken" pages get their images folder
        // only when iMuBanType is not 2. The match is case-sensitive: "ydSpoken" does not contain
        // "spoken".
        if (iMuBanType == 2) {
            if (sub.contains(QLatin1String("ydVideo")))
                makePageFolder(QStringLiteral("/ydVideo/images"), page.strHtmlDir);
            else if (sub.contains(QLatin1String("ydSpoken")))
                makePageFolder(QStringLiteral("/ydSpoken/images"), page.strHtmlDir);
        } else if (sub.contains(QLatin1String("spoken"))) {
            makePageFolder(QStringLiteral("/spoken/images"), page.strHtmlDir);
        }
    }
}
