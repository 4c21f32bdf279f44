#include "courseopener.h"

#include "cmethodjiexi.h"
#include "coursefileaccess.h"
#include "coursefileset.h"
#include "coursefilesread.h"
#include "coursefileswait.h"
#include "coursesaver.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "filework.h"
#include "navigationfiles.h"
#include "pageaddress.h"
#include "pagekeytable.h"
#include "pagetemplates.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHash>

#include <cstring>

bool CourseOpener::openCurrentOpenFileInfo(const std::function<void()> &initCourse)
{
    const QString project = strCurProjectPath;
    qDebug() << "openCurrentOpenFileInfoSlot strFilePath:" << project;
    CMethodJieXi::writeSystemLog(QStringLiteral("strFilePath:") + project);
    // Each course file is read once for all the opening's looks at it (its checks, the note of
    // what was read, its backup, its reader): on a share each read is a round trip.
    const CourseFilesRead::Scope readOnce(project);
    // The opening's file work goes on off the GUI thread, the window answering.
    // A course she may not read is told as such before a repair tries to read it.
    const CourseFileAccess::Result shut = FileWork::run([&project] { return CourseFileAccess::check(project); });
    if (shut.trouble == CourseFileAccess::Trouble::NoRights || shut.trouble == CourseFileAccess::Trouble::Other)
        return refuse(project, shut);
    // Files of two saves are never read, nor files another save is changing now: the teacher has
    // been told why the course stays closed.
    bool saving = false;
    if (repairAndTell(project, &saving) == CourseFileSet::NotRepaired || saving)
        return false;

    const CourseFileAccess::Result tree =
        FileWork::run([&project] { return CourseFileAccess::checkFile(NavigationFiles::treeFilePath(project)); });
    if (tree.trouble != CourseFileAccess::Trouble::None)
        return refuse(project, tree);
    if (initCourse)
        initCourse();

    const CourseFileAccess::Result frame =
        FileWork::run([&project] { return CourseFileAccess::checkFile(NavigationFiles::frameFilePath(project)); });
    if (frame.trouble != CourseFileAccess::Trouble::None)
        return refuse(project, frame);
    return true;
}

bool CourseOpener::refuse(const QString &project, const CourseFileAccess::Result &result)
{
    // The course is named as the teacher knows it, the file by what it holds for her; its path
    // and the system's cause go to the log.
    CMethodJieXi::writeSystemLog(QStringLiteral("course not opened: %1 cannot be read (%2)")
                                     .arg(result.file, QString::fromLocal8Bit(std::strerror(result.cause))));
    DialogRunner::showNotice(CourseFileAccess::refusal(project, result));
    return false;
}

bool CourseOpener::repairCourseFiles(const QString &project)
{
    switch (repairAndTell(project)) {
    case CourseFileSet::NotRepaired:
    case CourseFileSet::Blocked:
        return false;
    default:
        return true;
    }
}

CourseFileSet::Repair CourseOpener::repairAndTell(const QString &project, bool *saving)
{
    QString error;
    FileLock::Holder blockedBy;
    int cause = 0;
    CourseFileSet::Repair repaired = CourseFileSet::NothingToRepair;
    bool waitEndedByHer = false;
    {
        // A colleague's save is waited for with the window answering; its box goes before any other.
        CourseFilesWait wait(project);
        const FileLock::Told told = wait.told();
        repaired = FileWork::run([&] { return CourseFileSet::repair(project, &error, &blockedBy, &cause, told); });
        waitEndedByHer = wait.endedByHer();
    }
    const QString course = CourseFileAccess::courseName(QDir::cleanPath(project));
    switch (repaired) {
    case CourseFileSet::NothingToRepair:
        break;
    case CourseFileSet::Finished:
        CMethodJieXi::writeSystemLog(QStringLiteral("course files: an interrupted save was completed: %1").arg(project));
        break;
    case CourseFileSet::Undone:
        CMethodJieXi::writeSystemLog(QStringLiteral("course files: an interrupted save was undone: %1").arg(project));
        break;
    case CourseFileSet::Blocked:
        CMethodJieXi::writeSystemLog(QStringLiteral("course files: not repaired, %1").arg(error));
        // Only a lock someone holds, or may hold, is told as such; one that could not be made
        // at all leaves the course as unrepaired as any other failure.
        if (blockedBy.held || blockedBy.othersLock) {
            if (saving)
                *saving = true;
            // Where she stopped waiting herself, she is told only when to come back to a save
            // that has stopped there.
            if (!waitEndedByHer || blockedBy.stoppedFreshening())
                DialogRunner::showNotice(CourseSaver::courseFilesBusyText(blockedBy, project, false));
            break;
        }
        // Nothing proves a save was cut off here (only its journal would): the teacher reads what
        // stood in the way.
        DialogRunner::showNotice(QCoreApplication::translate(
                                     "CourseOpener", "The course files of %1 could not be checked before the course "
                                                     "opens.\n%2")
                                     .arg(course, FailureAdvice::words(cause, project)));
        break;
    case CourseFileSet::NotRepaired:
        CMethodJieXi::writeSystemLog(QStringLiteral("course files: interrupted save not repaired: %1").arg(error));
        DialogRunner::showNotice(QCoreApplication::translate(
                                     "CourseOpener", "上次保存课程%1的课程文件时被中断，课程文件没能恢复完整：恢复之前，"
                                                     "这门课程不能打开、发布或打包。\n%2")
                                     .arg(course, FailureAdvice::words(cause, project)));
        break;
    case CourseFileSet::SetAside:
        // The files stay as they are, and are read so; the teacher knows why nothing was repaired.
        CMethodJieXi::writeSystemLog(QStringLiteral("course files: a journal that cannot be trusted was set aside: %1").arg(error));
        DialogRunner::showNotice(QCoreApplication::translate(
                                     "CourseOpener", "The course %1 held a record of an interrupted save that does not "
                                                     "match its files, so it was not followed.\nThe record was put aside "
                                                     "and nothing in the course was changed.")
                                     .arg(course));
        break;
    }
    return repaired;
}

QString CourseOpener::backgroundStyleSheet()
{
    return QStringLiteral("#label_ce_tupian{image: url(") + strCurProjectPath + QStringLiteral("/vemoyw/images/")
           + PageKeyTable::backgroundImageName() + QStringLiteral(")}");
}

bool CourseOpener::signedInUserLeadsCourse()
{
    return strCurUserId.toInt() == projectCourse.leader_user_id;
}

QString CourseOpener::managerUploadStyleSheet(bool leader)
{
    if (leader)
        return QStringLiteral("#label_manager_tijiao{image: url(:/main/resource/image/main/upload.png);image-position:left;}"
                              "#label_manager_tijiao:hover{image: url(:/main/resource/image/main/upload.png);"
                              "image-position:left;color:#38adff;}");
    return QStringLiteral("#label_manager_tijiao{image: url(:/main/resource/image/main/upload.png);image-position:left;"
                          "color: rgb(204, 204, 204);}");
}

void CourseOpener::recordMuBanTypes(const QList<struKeWenNeiRong> &course)
{
    PageTemplates::clearMuBanTypes();
    // Gathered first: the store is rewritten whole for each type set, so a large course sets
    // each type once (its last page's), not once a page.
    QHash<QString, int> types;
    PageAddress::KindCache kinds;
    for (const struKeWenNeiRong &keWen : course) {
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            for (const struKeWenNeiRongInfo &page : lanMu.neiRongList) {
                const QString url = PageAddress::withoutEntryPage(PageAddress::getFunctionUrlByName(
                    page.strObjName, page.strHtmlSubDir, page.strHtmlDir, keWen.iKeWenId, lanMu.iLanMuId));
                for (const PageAddress::TemplateType &type : kinds.of(url).recorded)
                    types.insert(type.pageKey, type.number);
            }
        }
    }
    for (auto it = types.constBegin(); it != types.constEnd(); ++it)
        PageTemplates::setMuBanType(it.key(), it.value());
}
