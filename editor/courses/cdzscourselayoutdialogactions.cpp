/*
 * Carries out the actions of a course card: edit, delete, open, publish, import, export and
 * opening a kept copy. Each makes its course current through selectCourseCard, and the later steps
 * work from the shared projectCourse and strCurProjectPath. Whether the course's folder is on this
 * computer decides how most of them go on: an edit or upload stops without it, an opening asks the
 * platform instead. Longer work is handed on by signals once this shared state is set, so the
 * state has to be complete before a signal is emitted.
 */
#include "cdzscourselayoutdialog.h"
#include "ui_cdzscourselayoutdialog.h"

#include "caddkechengdialog.h"
#include "cdatainterface.h"
#include "cdownloadprojectdialog.h"
#include "cfabucoursedialog.h"
#include "cmethodjiexi.h"
#include "controlrole.h"
#include "courselocalfolder.h"
#include "coursecopyrecord.h"
#include "coursepackagepaths.h"
#include "coursesglobals.h"
#include "coursetoast.h"
#include "courseversioncheck.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "insidefolder.h"
#include "platformfileapi.h"
#include "projectcourserecord.h"
#include "requestdeadline.h"
#include "ui_cdownloadprojectdialog.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtDebug>

#include <optional>

using namespace CourseLocalFolder;

void CDzsCourseLayoutDialog::showTips(const QString &text, int ms)
{
    CourseToast::show(m_tipsDialog, this, text, ms);
}

void CDzsCourseLayoutDialog::selectCourseCard(const QString &objectName)
{
    selectCourseCard(numberAfterLastUnderscore(objectName));
}

// The id must be in m_courseList: only a match replaces projectCourse, and the folder, path and
// type below are all worked out from projectCourse.
void CDzsCourseLayoutDialog::selectCourseCard(int id)
{
    int index = -1;
    for (int i = 0; i < m_courseList.size(); ++i) {
        if (m_courseList.at(i).project_id == id) {
            projectCourse = m_courseList.at(i);
            index = i;
            break;
        }
    }
    const QString folder = localProjectFolder(projectCourse);
    // Path and index change together. A listed course whose folder is missing gets an empty path
    // and -1, so the index here also tells whether the folder was found.
    if (isFolder(folder)) {
        strCurProjectPath = folder;
        g_curCourseIndex = index;
    } else {
        strCurProjectPath.clear();
        g_curCourseIndex = -1;
    }
    iMuBanType = projectCourse.ziyuan_leixing;
}

// Asks the platform where this user keeps the course. Needs strCurUserId, which setCourseLayout
// sets; an empty reply gives an empty path.
QString CDzsCourseLayoutDialog::storedProjectPath(const struProjectCourse &course) const
{
    struSqlParam param;
    param.iParam1 = ProjectCourseRecord::userIdNumber(strCurUserId);
    param.iParam2 = course.project_id;
    struProjectPath stored;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTPATH, param);
    if (!reply.isEmpty())
        CDataInterface::QueryProjectPathList(reply, stored);
    return stored.project_path;
}

bool CDzsCourseLayoutDialog::runFolderChooser(const QString &hint, int mode)
{
    // Made on first use and kept for later ones; InitDialog sets title, hint and mode again for
    // each opening. A confirm also changes strCurProjectPath, which callers have to reckon with.
    if (!m_downloadProjectDialog)
        m_downloadProjectDialog = new CDownloadProjectDialog();
    const QString title = mode == 1 ? tr("项目存放路径") : tr("选择项目路径");
    m_downloadProjectDialog->InitDialog(title, hint, mode);
    return m_downloadProjectDialog->exec() == QDialog::Accepted;
}

void CDzsCourseLayoutDialog::editCourse(int projectId)
{
    selectCourseCard(projectId);
    bool found = isFolder(localProjectFolder(projectCourse));
    if (!found) {
        // The platform's path is tried on a copy, so projectCourse keeps the listed path even when
        // the folder is found this way.
        struProjectCourse stored = projectCourse;
        stored.project_path = storedProjectPath(projectCourse);
        found = isFolder(localProjectFolder(stored));
    }
    if (!found) {
        showTips(tr("  本地文件不存在，不能修改。"));
        return;
    }
    if (!m_addKeChengDialog)
        return;
    m_addKeChengDialog->InitKeChengDialog(0);
    // Tells addKeChengSlot that a course was edited, so that it refreshes the card instead of
    // going to the main page.
    m_iKeChengOpenMode = 0;
    execAddKeChengDialog();
}

void CDzsCourseLayoutDialog::deleteCourse(int projectId)
{
    selectCourseCard(projectId);
    g_messageBoxCode = MsgDeleteProjectCourse;
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(tr("删除后的资源无法恢复,\n是否删除该资源?"), 0);
    // The deletion hangs on this signal alone; the result of exec is not read.
    connect(box, &FrmMessageBoxDialog::deleteProjectCourse, this, &CDzsCourseLayoutDialog::deleteProjectCourseSlot);
    box->exec();
    delete box;
}

// Removes the local folder, changes the course's status on the platform, asks for the server
// folder's deletion and reloads the list. A step that fails does not stop those after it.
void CDzsCourseLayoutDialog::deleteProjectCourseSlot()
{
    const struProjectCourse course = projectCourse;
    const QString path = strCurProjectPath;
    // Only the course's own project folder, one folder below its parent, is removed.
    const QString folder = localProjectFolder(course);
    bool removed = false;
    // strCurProjectPath is shared and may point elsewhere by now, so it must name the same folder
    // as the one worked out from the course. cleanPath makes "D:/a//b/" and "D:/a/b" compare
    // equal.
    if (!path.isEmpty() && !folder.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(folder)) {
        // Beneath its parent: a link in its place goes itself, links inside it are never followed.
        const QFileInfo info(QDir::cleanPath(folder));
        QString reason;
        // isDir follows a link and is false for one whose target is gone; isSymLink lets such a
        // link be removed as well.
        removed = (info.isSymLink() || info.isDir()) && InsideFolder(info.path()).removeTree(info.fileName(), &reason);
        if (!reason.isEmpty())
            CMethodJieXi::writeSystemLog(QStringLiteral("course folder not removed: %1").arg(reason));
    } else if (!path.isEmpty()) {
        qDebug() << "deleteProjectCourseSlot: not the course's project folder, kept:" << path;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("delete empty name4:%1 %2").arg(path).arg(removed ? 1 : 0));

    struSqlParam param;
    param.iParam1 = 0;
    param.iParam2 = 1;
    param.iParam3 = course.project_id;
    param.strParam1 = course.complete_time;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, param);

    const PlatformFileApi::Reply reply =
        PlatformFileApi::deleteH5File(CoursePackagePaths::serverCourseFolder(course.project_id), 1);
    if (reply.ok)
        qDebug() << "strCode:" << reply.code;

    // Worked out before the reload, while list and page count are still the old ones. With 7
    // courses on page 3 of 3, 7 - 6 = 1 card is left, so the page drops to 2, the last one the
    // remaining 6 courses have.
    const bool lastCardOfLastPage =
        m_iCurPage > 1 && m_iCurPage == m_iPageCount && m_courseList.size() - (m_iCurPage - 1) * 3 == 1;
    removeCourseCard();
    if (lastCardOfLastPage)
        --m_iCurPage;
    clearCourseLayout();
    setCourseLayout();
}

// Tries the listed folder, then the path stored on the platform, and last the package on the file
// server, for which a folder must be chosen. The first two end in the version check and the last
// in a fetch signal.
void CDzsCourseLayoutDialog::openCourse(int projectId)
{
    curSuccessLabel = nullptr;
    selectCourseCard(projectId);
    bOpenOrAdd = true;
    g_isNewCourse = 0;
    // An opened course is fetched as itself, whatever template an earlier dialog left chosen.
    iMuBanIndex = -1;

    const int id = projectId;
    int index = -1;
    for (int i = 0; i < m_courseList.size() && index < 0; ++i) {
        if (m_courseList.at(i).project_id == id)
            index = i;
    }
    // The look-ups of an opening share its deadline: a silent platform holds the course back a
    // few seconds in all, then what is on this computer decides.
    std::optional<RequestDeadline> lookUps;
    // Held in an optional so that reset can end the deadline early, before a signal or a box that
    // waits for the teacher.
    lookUps.emplace(RequestDeadline::openingMs());
    bool canOpen = false;
    if (index >= 0) {
        const struProjectCourse &listed = m_courseList.at(index);
        // Set even if the folder is missing, unlike in selectCourseCard, which leaves path and
        // index empty in that case.
        strCurProjectPath = ProjectCourseRecord::projectFolder(listed);
        g_curCourseIndex = index;
        canOpen = isFolder(localProjectFolder(listed));
        if (!canOpen) {
            const QString stored = storedProjectPath(listed);
            struProjectCourse course = projectCourse;
            course.project_path = stored.isEmpty() ? QString() : ProjectCourseRecord::curProjectPath(stored);
            const QString folder = localProjectFolder(course);
            if (isFolder(folder)) {
                // The stored path is taken over only when its folder really exists; otherwise
                // projectCourse stays as listed for the steps below.
                projectCourse = course;
                iMuBanType = course.ziyuan_leixing;
                strCurProjectPath = folder;
                canOpen = true;
            }
        }
    }
    if (canOpen) {
        QString keptAside;
        if (CourseVersionCheck::offerNewer(projectCourse, strCurProjectPath, &keptAside)) {
            // Her copy lies aside now: the platform's version comes into its folder.
            lookUps.reset();
            emit fetchPlatformVersionSignal(keptAside);
            return;
        }
        // The cards stay until the course is open: a refused opening leaves her at the list.
        emit clickGaiShuWidgetSignal();
        return;
    }

    // Not on this computer: does the course file server hold its package?
    const PlatformFileApi::Reply reply = PlatformFileApi::deleteH5File(CoursePackagePaths::serverPackage(id), 2);
    // A failed request counts as present, so a platform that does not answer does not by itself
    // refuse the course. Only a good reply with another message leads to the refusal.
    const bool present =
        !reply.ok || reply.message == QStringLiteral("存在") || reply.message == QLatin1String("1");
    if (!present) {
        showTips(tr("  服务器和本地文件不存在，无法打开。"));
        return;
    }
    // The teacher's time in the box is no platform's time: the opening after it has its own.
    lookUps.reset();
    if (!runFolderChooser(tr("推荐路径,如非必要,请勿修改"), 1))
        return;
    struProjectCourse course = projectCourse;
    // The confirm left the chosen folder with the course's name added in strCurProjectPath;
    // project_path holds only the part before that name.
    course.project_path = CoursePackagePaths::parentPart(strCurProjectPath);
    projectCourse = course;
    RequestDeadline opening(RequestDeadline::openingMs());
    struSqlParam param;
    param.strParam1 = course.project_path;
    param.iParam1 = course.project_id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATEPROJECTPATH, param);
    emit clickAddKeChengSignal();
}

void CDzsCourseLayoutDialog::openKeptCopy(int projectId)
{
    selectCourseCard(projectId);
    // Looked up again at the click, because a copy may have been moved or deleted since the card
    // was built.
    const QList<CourseVersionCheck::KeptCopy> kept = CourseVersionCheck::keptCopies(localProjectFolder(projectCourse));
    QString chosen;
    if (kept.size() == 1) {
        chosen = kept.first().path;
    } else if (kept.size() > 1) {
        QMenu menu(this);
        for (const CourseVersionCheck::KeptCopy &copy : kept) {
            const QString path = copy.path;
            QAction *item = menu.addAction(tr("%1 留下的旧副本").arg(copy.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
            // chosen is captured by reference, which works because the menu runs and ends within
            // this function; path is copied, as it changes with each turn of the loop.
            connect(item, &QAction::triggered, this, [&chosen, path]() { chosen = path; });
        }
        DialogRunner::execMenu(&menu, QCursor::pos());
    }
    // No copy left gets a message; a menu closed without a choice falls through to the quiet
    // return below.
    if (kept.isEmpty()) {
        showTips(tr("  这门课程的本机旧副本已经不在课程文件夹旁边了。"));
        return;
    }
    if (chosen.isEmpty())
        return;
    curSuccessLabel = nullptr;
    bOpenOrAdd = true;
    g_isNewCourse = 0;
    iMuBanIndex = -1;
    emit openKeptCopySignal(chosen);
}

void CDzsCourseLayoutDialog::publishCourse(QLabel *label)
{
    selectCourseCard(ControlRole::rowNumber(label));
    // The limit holds for courses not yet published: with a count of 5 such a course is refused,
    // while one with status 1 can be uploaded again.
    if (g_uploadCount >= 5 && projectCourse.shangJiaStatus != 1) {
        showTips(tr("   您上传的课件已超过上限，为不影响您的使用，  \n请前往我的创作中进行删减。  "), 5000);
        return;
    }
    curSuccessLabel = nullptr;
    // Goes from the button to its row and from there to the card, so it depends on the nesting
    // built by addCourseCard.
    if (QWidget *row = label->parentWidget()) {
        if (QWidget *card = row->parentWidget()) {
            const QList<QLabel *> labels = card->findChildren<QLabel *>();
            for (QLabel *candidate : labels) {
                if (ControlRole::is(candidate, "published"))
                    curSuccessLabel = candidate;
            }
        }
    }
    if (!m_faBuCourseDialog)
        m_faBuCourseDialog = new CFaBuCourseDialog();
    m_faBuProjectCourseList = {projectCourse};
    faBuProjectCourseList = m_faBuProjectCourseList;
    if (!projectCourse.project_path.isEmpty()) {
        // Removes a package left from before, 42.zip for project 42.
        CMethodJieXi::removeFile(ProjectCourseRecord::curProjectPath(projectCourse.project_path)
                                 + QString::number(projectCourse.project_id) + QStringLiteral(".zip"));
    }
    if (!isFolder(localProjectFolder(projectCourse))) {
        FrmMessageBoxDialog box;
        box.setMessage(tr("发布的文件夹不存在."), 1);
        box.exec();
        return;
    }
    faBuProjectCourseSlot();
}

// Creates the dialog itself if need be, since as a public slot it can be reached without
// publishCourse. A cancel drops the kept label; an accept emits one signal for each listed course,
// which is one after publishCourse.
void CDzsCourseLayoutDialog::faBuProjectCourseSlot()
{
    if (!m_faBuCourseDialog)
        m_faBuCourseDialog = new CFaBuCourseDialog();
    m_faBuCourseDialog->prepareDialog();
    if (m_faBuCourseDialog->exec() != QDialog::Accepted) {
        curSuccessLabel = nullptr;
        return;
    }
    for (int i = 0; i < m_faBuProjectCourseList.size(); ++i)
        emit uploadFaBuCourseDirSignal();
}

void CDzsCourseLayoutDialog::importCourseClicked(int projectId)
{
    selectCourseCard(projectId);
    if (!runFolderChooser(tr("选择导入项目的路径,如H:/一年级上册课件"), 2))
        return;
    // Read from the field, because strCurProjectPath now has the course's name added to the
    // folder.
    const QString source = m_downloadProjectDialog->form()->lineEdit->text().trimmed();
    importCourse(source, QDir::currentPath() + QLatin1Char('/') + QString::number(projectCourse.project_id)
                             + QStringLiteral(".zip"));
}

void CDzsCourseLayoutDialog::exportCourseClicked(int projectId)
{
    selectCourseCard(projectId);
    if (!runFolderChooser(tr("选择导出项目的路径，如"), 2))
        return;
    const QString destination = m_downloadProjectDialog->form()->lineEdit->text().trimmed();
    // The package in the working directory is named by the id alone, so one from an earlier import
    // or export would have the same name.
    CMethodJieXi::removeFile(QDir::currentPath() + QLatin1Char('/') + QString::number(projectCourse.project_id)
                             + QStringLiteral(".zip"));
    // The source comes from projectCourse and not from strCurProjectPath, which the confirm has
    // just turned towards the destination.
    exportCourse(ProjectCourseRecord::projectFolder(projectCourse), destination);
}
