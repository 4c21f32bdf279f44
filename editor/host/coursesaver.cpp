#include "coursesaver.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "navigationfiles.h"
#include "pagedatafile.h"
#include "pagekeytable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

CourseSaver::CourseSaver(Hooks hooks, QString *currentPath, int *lastSaveTime)
    : m_hooks(std::move(hooks))
    , m_currentPath(currentPath)
    , m_lastSaveTime(lastSaveTime)
{
}

qint64 CourseSaver::now() const
{
    return m_hooks.now ? m_hooks.now() : QDateTime::currentSecsSinceEpoch();
}

QString CourseSaver::pageDataFile(const struKeWenNeiRongInfo &page)
{
    return PageKeyTable::pageDataFile(PageKeyTable::currentPageFolder(page));
}

bool CourseSaver::savePageContent(struKeWenNeiRongInfo page)
{
    if (iCurKeWenId <= 0 || page.strHtmlDir.isEmpty() || page.strHtmlSubDir.isEmpty())
        return true;
    if (!CourseFolderName::isPlainName(page.strHtmlDir) || !CourseFolderName::isPlainSubPath(page.strHtmlSubDir)) {
        CMethodJieXi::writeSystemLog(
            QStringLiteral("page folder refused: %1 %2").arg(page.strHtmlDir, page.strHtmlSubDir));
        return true;
    }

    const QString dataFile = pageDataFile(page);
    m_openPage = page;
    const QString pageKey = CMethodJieXi::getPageKey(page.strObjName);
    CMethodJieXi::writeSystemLog(QStringLiteral("strPath:%1 %2").arg(dataFile, pageKey));

    bool written = true;
    CPageEditorBase *editor = m_hooks.editorForKey ? m_hooks.editorForKey(pageKey) : nullptr;
    if (!editor) {
        CMethodJieXi::writeSystemLog(QStringLiteral("null:%1").arg(pageKey));
    } else if (editor->loadedDataFile() == dataFile) {
        // Only the page on screen gets its backup folder (backUp makes it): a page of another
        // lesson or column would get a folder where it does not belong.
        PageDataFile::backUp(dataFile);
        if (m_hooks.stripTexts)
            editor->setStripTexts(m_hooks.stripTexts());
        written = editor->save(pageKey, dataFile);
        if (!written) {
            DialogRunner::showNotice(QCoreApplication::translate("CourseSaver", "页面没有保存成功，原来的文件保留不变：%1\n%2")
                                         .arg(dataFile, editor->lastSaveError()));
        }
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("save finish"));
    *m_lastSaveTime = int(now());
    return written;
}

bool CourseSaver::saveFunctionContent(bool force)
{
    const qint64 t = now();
    CMethodJieXi::writeSystemLog(QStringLiteral("saveFunctionContent save all %1").arg(t - *m_lastSaveTime));
    m_debounced = !force && t - *m_lastSaveTime <= 5;
    bool filesWritten = true;
    if (m_debounced) {
        qDebug() << "not save" << t << *m_lastSaveTime;
    } else {
        filesWritten = saveJsonFile();
        CMethodJieXi::writeSystemLog(QStringLiteral("saveFunctionContent"));
    }
    const bool pageWritten = savePageContent(curKeWenNeiRongInfo);
    *m_lastSaveTime = int(now());
    return filesWritten && pageWritten;
}

bool CourseSaver::saveJsonFile()
{
    const CourseOutline outline = m_hooks.outline ? m_hooks.outline() : CourseOutline();
    const QString project = *m_currentPath;
    bool ok = NavigationFiles::saveTreeJson(NavigationFiles::treeFilePath(project), outline);
    const QString frame = NavigationFiles::frameFilePath(project);
    ok = (iMuBanType == 1 ? NavigationFiles::saveFrameJson(frame, outline)
                          : NavigationFiles::saveYdFrameJson(frame, outline))
         && ok;
    ok = NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(project)) && ok;
    if (!ok)
        DialogRunner::showNotice(QCoreApplication::translate("CourseSaver", "课程文件没有全部保存成功，请检查项目文件夹：%1").arg(project));
    return ok;
}
