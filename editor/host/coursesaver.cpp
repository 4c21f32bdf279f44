#include "coursesaver.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "courseopener.h"
#include "frmmessageboxdialog.h"
#include "coursefileset.h"
#include "coursetreefile.h"
#include "framefile.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pagedatafile.h"
#include "pagekeytable.h"
#include "requestdeadline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool CourseSaver::courseFolderThere(const QString &project, bool tell) const
{
    if (QFileInfo(project + QStringLiteral("/vemoyw")).isDir())
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("course folder gone, nothing saved: %1").arg(project));
    if (tell)
        DialogRunner::showNotice(QCoreApplication::translate("CourseSaver", "课程文件夹已经不在了，没有保存：%1")
                                     .arg(QDir::toNativeSeparators(project)));
    return false;
}

bool CourseSaver::savePageContent(struKeWenNeiRongInfo page)
{
    return savePage(page, true);
}

bool CourseSaver::savePage(const struKeWenNeiRongInfo &page, bool tell)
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

    // The platform look-ups of a page's save (readings of its text) wait no longer than an
    // opening's: a silent platform costs a save a few seconds, not a time limit per look-up.
    RequestDeadline deadline(RequestDeadline::openingMs());
    bool written = true;
    CPageEditorBase *editor = m_hooks.editorForKey ? m_hooks.editorForKey(pageKey) : nullptr;
    if (!editor) {
        CMethodJieXi::writeSystemLog(QStringLiteral("null:%1").arg(pageKey));
    } else if (editor->loadedDataFile() == dataFile) {
        if (!courseFolderThere(strCurProjectPath, tell))
            return false;
        if (m_hooks.stripTexts)
            editor->setStripTexts(m_hooks.stripTexts());
        // The editor writes the page only when it was changed, after a backup.
        written = editor->save(pageKey, dataFile);
        if (!written) {
            CMethodJieXi::writeSystemLog(QStringLiteral("page not saved: %1").arg(editor->lastSaveError()));
            DialogRunner::showNotice(PageDataFile::notSavedText(
                dataFile, editor->lastSaveBackupFailed() ? PageDataFile::Failure::Backup : PageDataFile::Failure::Write,
                editor->lastSaveCause()));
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
    // A course folder that is gone is not made again, and the teacher is told once.
    if (!courseFolderThere(*m_currentPath, true))
        return false;
    bool filesWritten = true;
    if (m_debounced) {
        qDebug() << "not save" << t << *m_lastSaveTime;
    } else {
        filesWritten = writeCourseFiles(false);
        CMethodJieXi::writeSystemLog(QStringLiteral("saveFunctionContent"));
    }
    const bool pageWritten = savePage(curKeWenNeiRongInfo, false);
    *m_lastSaveTime = int(now());
    return filesWritten && pageWritten;
}

bool CourseSaver::saveJsonFile()
{
    return writeCourseFiles(true);
}

bool CourseSaver::writeCourseFiles(bool checkFolder)
{
    const QString project = *m_currentPath;
    if (checkFolder && !courseFolderThere(project, true))
        return false;
    const CourseOutline outline = m_hooks.outline ? m_hooks.outline() : CourseOutline();
    const QList<QPair<QString, QString>> files = {
        {NavigationFiles::treeFilePath(project),
         CourseTreeFile::write(outline, projectCourse.name, strBackgroundImg, g_aboutUsPicName)},
        {NavigationFiles::frameFilePath(project),
         FrameFile::write(FrameFile::variantOf(iMuBanType), outline, keWenNeiRongList, strBackgroundImg)},
        {NavigationFiles::minFrameFilePath(project), MinFrameFile::write(keWenNeiRongList)},
    };
    // Only the files that differ are written: an unchanged course does not touch (or fail on) them.
    QList<CourseFileSet::File> changed;
    int cause = 0;
    for (const auto &file : files) {
        const QByteArray bytes = file.second.toUtf8();
        QFile current(file.first);
        if (QFileInfo(file.first).isFile() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            continue;
        // A read-only course keeps its course files as it keeps its pages, whoever runs the
        // editor; the others are not written without it either, or the set would be split.
        if (PageDataFile::isReadOnly(file.first)) {
            CMethodJieXi::writeSystemLog(QStringLiteral("course file is read-only: %1").arg(file.first));
            cause = EACCES;
        }
        changed.append({file.first, bytes});
    }
    const SetWrite written = cause == 0 ? writeSet(project, changed, &cause) : SetWrite::Failed;
    if (written == SetWrite::Failed)
        DialogRunner::showNotice(courseFilesNotSavedText(project, cause));
    return written == SetWrite::Written;
}

CourseSaver::SetWrite CourseSaver::writeSet(const QString &project, const QList<CourseFileSet::File> &changed,
                                            int *cause)
{
    QString error;
    FileLock::Holder blockedBy;
    bool changedSince = false;
    bool ok = CourseFileSet::write(project, changed, &error, &blockedBy, &changedSince, false, cause);
    if (!ok && changedSince) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course files changed by another program: %1").arg(project));
        if (!askWriteOver(project)) {
            CMethodJieXi::writeSystemLog(QStringLiteral("course files of the other program kept: %1").arg(project));
            if (m_hooks.reloadCourse)
                m_hooks.reloadCourse();
            return SetWrite::Told;
        }
        ok = CourseFileSet::write(project, changed, &error, &blockedBy, nullptr, true, cause);
    }
    if (ok)
        return SetWrite::Written;
    CMethodJieXi::writeSystemLog(QStringLiteral("course files not written: %1").arg(error));
    if (!blockedBy.held && !blockedBy.othersLock)
        return SetWrite::Failed;
    DialogRunner::showNotice(courseFilesBusyText(blockedBy, project, true));
    return SetWrite::Told;
}

QString CourseSaver::courseFilesNotSavedText(const QString &project, int cause)
{
    return QCoreApplication::translate("CourseSaver", "课程文件没有全部保存成功：%1\n%2")
        .arg(CourseOpener::projectName(QDir::cleanPath(project)), FailureAdvice::words(cause));
}

QString CourseSaver::courseFilesBusyText(const FileLock::Holder &holder, const QString &project, bool saving)
{
    const QString todo = saving ? QCoreApplication::translate(
                                      "CourseSaver", "Wait until it has finished or close it there, then save again.")
                                : QCoreApplication::translate(
                                      "CourseSaver", "Wait until it has finished or close it there, then open the course again.");
    const QString folder = QDir::toNativeSeparators(project);
    if (holder.othersLock)
        return (saving ? QCoreApplication::translate(
                             "CourseSaver",
                             "The course files of %1 cannot be saved: their lock file belongs to user %2, and you may "
                             "neither lock it nor replace it, so nobody can tell whether %2 is saving them now. Save "
                             "again later; if this stays, ask %2 or the administrator to delete the file %3 or to let "
                             "you write in its folder.")
                       : QCoreApplication::translate(
                             "CourseSaver",
                             "The course files of %1 cannot be checked: their lock file belongs to user %2, and you "
                             "may neither lock it nor replace it, so nobody can tell whether %2 is saving them now. "
                             "Open the course again later; if this stays, ask %2 or the administrator to delete the "
                             "file %3 or to let you write in its folder."))
            .arg(folder, holder.owner, QDir::toNativeSeparators(CourseFileSet::lockPath(project)));
    if (!holder.known)
        return QCoreApplication::translate("CourseSaver", "The course files of %1 are being saved by another program. %2")
            .arg(folder, todo);
    return QCoreApplication::translate("CourseSaver",
                                       "The course files of %1 are being saved by %2 (process %3) of user %4 on "
                                       "computer %5 since %6. %7")
        .arg(folder, holder.program, QString::number(holder.pid), holder.user, holder.host,
             holder.since.toString(QStringLiteral("HH:mm:ss")), todo);
}

bool CourseSaver::askWriteOver(const QString &project)
{
    g_messageBoxCode = -1;   // no action of its own: the answer is read below
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(QCoreApplication::translate("CourseSaver",
                                                "Another program saved the course files of %1 after you opened the "
                                                "course. Write yours over them (the lessons and pages it added or "
                                                "changed are lost), or keep theirs and read the course again (your "
                                                "changes to lessons and pages since then are lost)?")
                        .arg(QDir::toNativeSeparators(project)),
                    0);
    box->setButtonText(QCoreApplication::translate("CourseSaver", "Write mine over"));
    box->setCancelButtonText(QCoreApplication::translate("CourseSaver", "Keep theirs"));
    DialogRunner::exec(box);
    const bool writeOver = box->confirmed();
    delete box;
    return writeOver;
}
