#include "cdzswebpagedialog.h"
#include "ui_cdzswebpagedialog.h"

#include "caddkechengdialog.h"
#include "cdatainterface.h"
#include "cdzscourselayoutdialog.h"
#include "cdzseditorpage.h"
#include "cmethodjiexi.h"
#include "coursecopyrecord.h"
#include "coursefileaccess.h"
#include "coursefilesrepair.h"
#include "coursepackagepaths.h"
#include "courseplace.h"
#include "coursetoast.h"
#include "courseversioncheck.h"
#include "cplaceholdereditorpage.h"
#include "ctipsdialog.h"
#include "dialogrunner.h"
#include "cuploadprocessdialog.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "packagepublication.h"
#include "platformfileapi.h"
#include "projectcourserecord.h"
#include "projectunpacker.h"
#include "qftptool.h"
#include "requestdeadline.h"
#include "servicesettings.h"
#include "shellutils.h"
#include "webviewdialog.h"
#include "zipprogressdialog.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QtDebug>

#include <optional>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Why a package could not be written to localFile, found on the spot after its download failed:
// the system's cause of opening it for writing, or ENOSPC when its disk has less room left than
// the rest of a package of size bytes; 0 when neither stood in the way.
int localCause(const QString &localFile, qint64 size)
{
    const int fd = ::open(QFile::encodeName(localFile).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    qint64 total = 0;
    qint64 free = 0;
    const qint64 rest = size - QFileInfo(localFile).size();
    if (size > 0 && getDriveSpace(QFileInfo(localFile).absolutePath(), total, free) && free < rest)
        return ENOSPC;
    return 0;
}

CDzsWebPageDialog::EditorPageFactory &editorPageFactory()
{
    static CDzsWebPageDialog::EditorPageFactory factory;
    return factory;
}

} // namespace

CDzsWebPageDialog::CDzsWebPageDialog(QWidget *parent) : EmbeddedDialog(parent), ui(new Ui::CDzsWebPageDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    installEventFilter(this);
    ui->label_add_pc->installEventFilter(this);

    createCourseLayoutDialog();

    m_stackedLayout = new QStackedLayout(ui->widget_scroll);
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    m_stackedLayout->addWidget(m_courseLayoutDialog);
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);
}

CDzsWebPageDialog::~CDzsWebPageDialog()
{
    // The course dialog has no parent; it lives as long as the home.
    if (m_courseLayoutDialog)
        delete m_courseLayoutDialog->m_addKeChengDialog;
    delete m_tipsDialog;
    delete m_uploadProcessDialog;
    qDeleteAll(m_publishFtpToolList);
    delete m_downloadTool;
    if (m_bDownloadRunning)
        CMethodJieXi::removeFile(m_strDownloadZipPath);   // a package cut off on its way
    delete ui;
}

void CDzsWebPageDialog::setEditorPageFactory(EditorPageFactory factory)
{
    editorPageFactory() = std::move(factory);
}

bool CDzsWebPageDialog::isEditorShown() const
{
    return m_dianZiShuMainDialog && m_stackedLayout->currentWidget() == m_dianZiShuMainDialog;
}

bool CDzsWebPageDialog::leaveOpenCourse()
{
    if (!isEditorShown())
        return true;
    return m_dianZiShuMainDialog->leaveCourse();
}

void CDzsWebPageDialog::createCourseLayoutDialog()
{
    if (m_courseLayoutDialog)
        return;
    m_courseLayoutDialog = new CDzsCourseLayoutDialog();
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::showDzsMainSignal, this,
            &CDzsWebPageDialog::showDzsMainSlot);
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::clickGaiShuWidgetSignal, this,
            &CDzsWebPageDialog::showDzsMainSlot);

    auto *addKeCheng = new CAddKeChengDialog();
    m_courseLayoutDialog->m_addKeChengDialog = addKeCheng;
    connect(addKeCheng, &CAddKeChengDialog::showWebPageViewSignal, this, &CDzsWebPageDialog::showWebPageView);
    connect(addKeCheng, &CAddKeChengDialog::addKechengSignal, m_courseLayoutDialog,
            &CDzsCourseLayoutDialog::addKeChengSlot);

    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::uploadFaBuCourseDirSignal, this,
            &CDzsWebPageDialog::faBuCourseInfo);
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::clickAddKeChengSignal, this,
            &CDzsWebPageDialog::InitKeChengFileSlot);
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::openKeptCopySignal, this, &CDzsWebPageDialog::openKeptCopy);
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::fetchPlatformVersionSignal, this,
            [this](const QString &keptAside) {
                m_strKeptAside = keptAside;
                m_strKeptAsideFor = strCurProjectPath;
                InitKeChengFileSlot();
            });
}

void CDzsWebPageDialog::createDianZiShuMainDialog()
{
    if (m_dianZiShuMainDialog)
        return;
    const EditorPageFactory &factory = editorPageFactory();
    m_dianZiShuMainDialog = factory ? factory() : new CPlaceholderEditorPage();
    if (!m_dianZiShuMainDialog)
        return;
    m_stackedLayout->addWidget(m_dianZiShuMainDialog);
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);

    CDzsEditorPage *host = m_dianZiShuMainDialog;
    connect(host, &CDzsEditorPage::dzsWebPageHomeSignal, this, &CDzsWebPageDialog::showDzsWebPageHomeSlot);
    connect(host, &CDzsEditorPage::mainWidgetPageHomeSignal, this, &CDzsWebPageDialog::mainWidgetPageHomeSlot);
    connect(host, &CDzsEditorPage::lingquKeChengSignal, this, &CDzsWebPageDialog::lingQuKeChengSignal);
    connect(host, &CDzsEditorPage::tijiaoKeChengSignal, this, &CDzsWebPageDialog::tijiaoKeChengSignal);
    connect(host, &CDzsEditorPage::shangChuanKeChengSignal, this, &CDzsWebPageDialog::faBuCourseInfo);
    connect(host, &CDzsEditorPage::xiazaiKeChengSignal, this, &CDzsWebPageDialog::InitKeChengFileSlot);
}

void CDzsWebPageDialog::showDianZiShuLayoutSlot()
{
    showDianZiShuLayoutAt(uint(QDateTime::currentSecsSinceEpoch()));
}

void CDzsWebPageDialog::showDianZiShuLayoutAt(uint nowSecs)
{
    m_iNowTime = nowSecs;
    const quint32 difference = quint32(m_iNowTime - m_iLastRefreshTime);
    if (difference > 5) {
        qDebug() << "showDianZiShuLayoutSlot search::::" << difference;
        m_courseLayoutDialog->m_iCurPage = 1;
        m_courseLayoutDialog->clearCourseLayout();
        qDebug() << "setCourseLayout:3";
        m_courseLayoutDialog->setCourseLayout();
        ++m_refreshCount;
    } else {
        qDebug() << "showDianZiShuLayoutSlot no search::::" << difference;
    }
    m_iLastRefreshTime = nowSecs;
}

void CDzsWebPageDialog::showDzsWebPageHomeSlot()
{
    ui->label->show();
    ui->widget->show();
    m_courseLayoutDialog->m_iCurPage = 1;
    m_courseLayoutDialog->clearCourseLayout();
    qDebug() << "setCourseLayout:4";
    m_courseLayoutDialog->setCourseLayout();
    showCourseListPage();
}

void CDzsWebPageDialog::showCourseListPage()
{
    closeEditorWindows();
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);
}

void CDzsWebPageDialog::closeEditorWindows()
{
    // The editor's own windows (its preview) go with it: none stays over the list or the
    // platform's pages and takes their clicks. A modal box is its opener's to end.
    if (m_dianZiShuMainDialog) {
        const QList<QWidget *> owned = m_dianZiShuMainDialog->findChildren<QWidget *>();
        for (QWidget *w : owned) {
            if (w->isWindow() && w->isVisible() && !w->isModal())
                w->close();
        }
    }
}

void CDzsWebPageDialog::hideEvent(QHideEvent *event)
{
    // The page asked for another of its sections (or 关闭课件编辑器): the editor goes with its
    // windows, the template preview of this home among them. A minimised main window hides
    // nothing of them for good.
    if (!event->spontaneous()) {
        closeEditorWindows();
        if (m_previewDialog && m_previewDialog->isVisible()) {
            // The new-course box it came from is not brought back over the page.
            g_showAddKeChengPending = false;
            m_previewDialog->close();
        }
    }
    EmbeddedDialog::hideEvent(event);
}

void CDzsWebPageDialog::mainWidgetPageHomeSlot()
{
    qDebug() << "label_kecheng:6";
    showDzsWebPageHomeSlot();
    emit showZiYuanZhongXinSignal();
}

void CDzsWebPageDialog::showDzsMainSlot()
{
    const bool open = bOpenOrAdd;
    qDebug() << "bOpenOrAdd:" << open;
    createDianZiShuMainDialog();
    if (!m_dianZiShuMainDialog)
        return;
    if (QWidget *frame = m_dianZiShuMainDialog->shengZiFrame())
        frame->hide();

    bool ok = false;
    bool silent = false;
    if (!open || copyMayOpen()) {
        // The platform's look-ups of the opening share one deadline: a silent platform holds
        // the course back a few seconds, then it opens with what is known.
        RequestDeadline deadline(RequestDeadline::openingMs());
        if (open) {
            ok = m_dianZiShuMainDialog->openCurrentOpenFileInfoSlot();
        } else {
            CMethodJieXi::writeSystemLog(QStringLiteral("delete bInitKeCheng1"));
            ok = m_dianZiShuMainDialog->createCourseFromTemplate();
        }
        silent = deadline.missed();
    }
    if (open && !ok) {
        // Refused: she is at the course list, its cards as they were (also when she asked from
        // the editor of another course, which she has left).
        if (isEditorShown())
            showDzsWebPageHomeSlot();
        return;
    }

    m_courseLayoutDialog->clearCourseLayout();

    const struProjectCourse course = projectCourse;
    if (ok) {
        if (g_isNewCourse == 1) {
            struSqlParam param;
            param.iParam1 = course.project_id;
            param.strParam1 = course.name;
            param.strParam2 = course.summary;
            param.strParam3 = course.pic;
            param.strParam4 = course.create_time;
            param.strParam5 = course.update_time;
            param.iParam3 = course.created_user_id;
            param.iParam4 = course.leader_user_id;
            param.strParam6 = course.project_path;
            param.iParam5 = course.nianji_id;
            param.iParam6 = course.xueqi_id;
            param.iParam7 = course.kemu_id;
            param.iParam8 = 1;
            param.iParam9 = course.ziyuan_leixing;
            // Without its row the course is in no list: the teacher is told.
            const QString reply = CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTCOURSE, param);
            if (!CDataInterface::answered(reply)) {
                CMethodJieXi::writeSystemLog(QStringLiteral("course row not inserted: %1 (%2)")
                                                 .arg(course.project_id)
                                                 .arg(CDataInterface::refusalNote(reply)));
                // No answer may be the network; a refusal is the platform's, which another try does not change.
                DialogRunner::showNotice(reply.isEmpty()
                                             ? tr("新课程未能登记到平台：平台没有回应，课程列表中不会有它。请检查网络后再试。")
                                             : tr("新课程未能登记到平台：平台没有接受这门课程的登记（它的回答已记在日志里），"
                                                  "课程列表中不会有它。请告诉学校的平台管理员。"));
            }
        }
        iMuBanType = course.ziyuan_leixing;
        ui->widget->hide();
        ui->label->hide();
        m_stackedLayout->setCurrentWidget(m_dianZiShuMainDialog);
        if (silent)
            tellPlatformSilent();
    }

    for (int id : {g_muBanCourse.project_id, course.project_id})
        CMethodJieXi::removeFile(QDir::currentPath() + QLatin1Char('/') + QString::number(id) + QStringLiteral(".zip"));
}

void CDzsWebPageDialog::openKeptCopy(const QString &folder)
{
    // It opens as the course does, from its own folder; the course's own folder is left alone.
    strCurProjectPath = folder;
    showDzsMainSlot();
    if (isEditorShown() && strCurProjectPath == folder)
        showTips(tr("打开的是本机旧副本“%1”，不是课程本身；它不能发布。").arg(QFileInfo(folder).fileName()), 5000);
}

bool CDzsWebPageDialog::copyMayOpen()
{
    const QString folder = strCurProjectPath;
    // A folder that is gone altogether is the editor's to tell.
    if (!QFileInfo(folder).isDir())
        return true;
    const CourseFileAccess::Result found = CourseFileAccess::check(folder);
    if (found.trouble == CourseFileAccess::Trouble::None)
        return true;
    CMethodJieXi::writeSystemLog(
        QStringLiteral("course not opened: %1 cannot be read (cause %2)").arg(found.file).arg(found.cause));
    if (found.trouble != CourseFileAccess::Trouble::Missing) {
        DialogRunner::showNotice(CourseFileAccess::refusal(folder, found));
        return false;
    }
    const QString course = CourseFileAccess::courseName(QDir::cleanPath(folder));
    const QString missing = CoursePlace::of(found.file);
    if (m_bOpeningFetched) {
        // The package came whole: fetching it again brings the same.
        DialogRunner::showNotice(tr("从平台下载的课程“%1”不完整：课程包里没有%2，打不开。再下载一次也一样：请告诉学校的平台管理员"
                                    "或负责这门课程的老师，请他们重新发布这门课程。")
                                     .arg(course, missing));
        return false;
    }
    if (CourseVersionCheck::isKeptCopyOf(folder, projectCourse.name)) {
        DialogRunner::showNotice(tr("本机旧副本“%1”不完整：%2不在了或已损坏，打不开。课程本身不受影响：要编辑这门课程，请在课程"
                                    "列表中点它的“课程设计”。")
                                     .arg(course, missing));
        return false;
    }
    const QString head = tr("课程“%1”在这台电脑上的这一份不完整：%2不在了或已损坏，打不开。").arg(course, missing);
    const PlatformPackage::Look platform = PlatformPackage::look(projectCourse.project_id);
    if (platform.answer == PlatformPackage::Answer::None) {
        DialogRunner::showNotice(head + tr("平台的课程服务器没有回应，现在不能从平台重新下载。请检查网络，再点一次“课程设计”。"));
        return false;
    }
    if (platform.answer == PlatformPackage::Answer::NoPackage) {
        DialogRunner::showNotice(head + tr("平台上没有这门课程的课程包，不能从平台重新下载。请把一份完整的课程文件夹（备份或U盘里"
                                           "的，或者同事那里的）复制过来，替换这一份。"));
        return false;
    }
    const QString aside = CourseVersionCheck::asideName(QFileInfo(folder).fileName(), QDateTime::currentDateTime());
    if (!CourseVersionCheck::ask(head + tr("\n\n要从平台重新下载这门课程吗？本机这份不会删除，会改名为“%1”留在同一个文件夹里，"
                                           "以后可以在课程列表中点这门课程的“本机旧副本”打开它。")
                                            .arg(aside),
                                 tr("重新下载"), tr("不下载")))
        return false;
    const QString kept = CourseVersionCheck::keepAside(folder, aside);
    if (kept.isEmpty()) {
        DialogRunner::showNotice(tr("没能把本机这份改名留着，所以没有重新下载；本机这份没有改动。"));
        return false;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("incomplete course copy %1 kept aside as %2 to fetch it anew").arg(folder, kept));
    m_strKeptAside = kept;
    m_strKeptAsideFor = folder;
    // Once the opening has unwound: the time she took to answer is not the platform's.
    QTimer::singleShot(0, this, &CDzsWebPageDialog::InitKeChengFileSlot);
    return false;
}

void CDzsWebPageDialog::tellPlatformSilent()
{
    CMethodJieXi::writeSystemLog(QStringLiteral("course opened without the platform: it did not answer in time"));
    DialogRunner::showNotice(tr("平台没有应答，课程已按本机的文件打开；栏目状态等平台上的信息这次没有取到，稍后重新打开课程即可。"));
}

void CDzsWebPageDialog::showWebPageView(QString url)
{
    qDebug() << "showWebPageView:";
    m_courseLayoutDialog->m_addKeChengDialog->hide();
    g_showAddKeChengPending = true;
    if (!m_previewDialog) {
        m_previewDialog = new WebViewDialog(url, this);
        connect(m_previewDialog, &WebViewDialog::showAddKeChengSignal, this,
                [this]() { m_courseLayoutDialog->m_addKeChengDialog->show(); });
    } else {
        m_previewDialog->setUrl(url);
    }
    m_previewDialog->setGreenTitlebar();
    m_previewDialog->setTitle(QString());
    m_previewDialog->resize(800, 600);
    m_previewDialog->show();
}

void CDzsWebPageDialog::on_pushButton_search_clicked()
{
    g_courseSearchText = ui->lineEdit->text().trimmed();
    m_courseLayoutDialog->onPushButtonSearchClicked();
}

bool CDzsWebPageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == ui->label_add_pc) {
        bOpenOrAdd = false;
        m_courseLayoutDialog->m_addKeChengDialog->InitKeChengDialog(-1);
        m_courseLayoutDialog->m_iKeChengOpenMode = -1;
        m_courseLayoutDialog->execAddKeChengDialog();
    }
    return false;
}

void CDzsWebPageDialog::refreshHomeAfterPublish()
{
    ui->widget->show();
    ui->label->show();
    showCourseListPage();
    m_courseLayoutDialog->m_iCurPage = 1;
    m_courseLayoutDialog->clearCourseLayout();
    qDebug() << "setCourseLayout:5";
    m_courseLayoutDialog->setCourseLayout();
    // The listing has filled the signed-in user's record (id and limit) already.
}

void CDzsWebPageDialog::showTips(const QString &text, int ms)
{
    CourseToast::show(m_tipsDialog, this, text, ms);
}

// ---------------------------------------------------------------------------------------
// Publishing

void CDzsWebPageDialog::faBuCourseInfo()
{
    const struProjectCourse course = projectCourse;
    if (g_uploadCount >= 5 && course.shangJiaStatus != 1) {
        showTips(tr("  您上传的课件已超过上限，为不影响您的使用，\n  请前往我的创作中进行删减。  "), 5000);
        return;
    }
    if (m_bPublishPending) {
        qDebug() << "faBuCourseInfo: a publication is under way";
        return;
    }
    // A trailing "/" would put the package inside the folder it packs.
    const QString source = strCurProjectPath.isEmpty() ? QString() : QDir::cleanPath(strCurProjectPath);
    const int id = course.project_id;
    const QString base = CoursePackagePaths::parentPart(source);
    qDebug() << "strCompressDirPathTemp:" << base << id;
    if (base.isEmpty() || !QFileInfo(source).isDir()) {
        qDebug() << "error upload file " << source;
        CMethodJieXi::writeSystemLog(QStringLiteral("上传的本地文件不存在%1").arg(source));
        DialogRunner::showNotice(tr("发布的文件夹不存在."));
        return;
    }
    // A copy kept aside is opened to be looked at: packed, it would lie under another name than
    // the course's on the platform.
    if (CourseVersionCheck::isKeptCopyOf(source, course.name)) {
        DialogRunner::showNotice(CourseVersionCheck::keptCopyText(source));
        return;
    }
    // A colleague's newer publication is not replaced without the teacher's word. What the
    // platform holds is looked up inside the publication's box: its wait is the publication's.
    m_bPublishPending = true;
    showProgressBox(QStringLiteral("fabu"));
    m_uploadProcessDialog->setWaiting(tr("正在查看平台上这门课程的版本…"));
    const PlatformPackage::Look platform = PlatformPackage::look(id);
    m_uploadProcessDialog->hide();
    m_bPublishPending = false;
    if (platform.answer == PlatformPackage::Answer::None) {
        tellVersionUnseen(source);
        return;
    }
    if (!CourseVersionCheck::mayReplace(course, source, platform)) {
        showTips(keptPlatformText(), 5000);
        return;
    }
    // Published from its card the course is not opened: a cut-off save is repaired here, as
    // an opening repairs it, or nothing is sent.
    if (!CourseFilesRepair::beforeReading(source))
        return;
    m_publishCourse = course;
    m_publishSource = source;
    m_publishPlatformBefore = platform;
    m_publishPackageSize = -1;
    // The package names its publication: no other shares its version.
    m_publishId = PackagePublication::make();
    // What killed or failed runs left there goes before the new package is made.
    CoursePackagePaths::removePublishPackages(source);

    auto *dialog = new ZipProgressDialog();
    dialog->setPlaceNamer([source](const QString &name) { return CoursePlace::logged(source, name, QStringLiteral("not packed")); });
    g_zipSucceeded = true;
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, this, &CDzsWebPageDialog::compressedFinishedSlot);
    connect(dialog, &ZipProgressDialog::compressedFinishedSignal, dialog, &QObject::deleteLater);
    dialog->startCompress(source, CoursePackagePaths::publishZipPath(source, id), PackagePublication::comment(m_publishId));
    qDebug() << "compressed1:";
}

void CDzsWebPageDialog::compressedFinishedSlot()
{
    // The zip dialog has told the user about a failed packing.
    if (!g_zipSucceeded) {
        CoursePackagePaths::removePublishPackages(m_publishSource);
        return;
    }
    qDebug() << "compressed2:";
    // What went up is known by its size when the server is asked what it holds after.
    m_publishPackageSize =
        QFileInfo(CoursePackagePaths::publishZipPath(m_publishSource, m_publishCourse.project_id)).size();
    showProgressBox(QStringLiteral("fabu"));
    qDebug() << "compressed3:";

    m_publishFtpToolList.clear();
    const int id = m_publishCourse.project_id;
    const QString local = CoursePackagePaths::publishUploadDir(m_publishSource, id);
    const QString remote = CoursePackagePaths::remoteUploadDir();
    qDebug() << "shangChuanKeChengSlot:" << id << remote << m_publishSource;
    qDebug() << "shangChuanKeChengSlot:" << local;
    CMethodJieXi::writeSystemLog(QStringLiteral("strCompressDeatZipFilePath:%1").arg(local));
    m_bPublishPending = true;
    m_bPublishUploadFailed = false;
    m_bPublishTargetChanged = false;
    uploadCourseDir(local, remote);
}

void CDzsWebPageDialog::uploadCourseDir(QString localDir, QString remoteDir)
{
    if (!QFileInfo(localDir).isDir()) {
        qDebug() << "error upload file " << localDir;
        CMethodJieXi::writeSystemLog(QStringLiteral("上传的本地文件不存在%1").arg(localDir));
        publishFailed(QStringLiteral("no local folder"));
        return;
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    connect(this, &CDzsWebPageDialog::uploadDirFinished, this, &CDzsWebPageDialog::publishUploadFinishedSlot,
            Qt::UniqueConnection);
    const int result = startPublishUpload(account.host, account.port, account.user, account.password, localDir,
                                          remoteDir);
    qDebug() << QStringLiteral("完成任务下发uploadSignalFile-%1").arg(result);
    m_iUploadPurpose = 3;
    if (result != 0) {
        // Nothing was started, so no end of a batch will come.
        publishFailed(QStringLiteral("upload not started (%1)").arg(result));
    }
}

int CDzsWebPageDialog::startPublishUpload(QString host, quint16 port, QString user, QString password,
                                          QString localDir, QString remoteDir)
{
    if (host.isEmpty() || user.isEmpty() || password.isEmpty() || localDir.isEmpty() || remoteDir.isEmpty()
        || port == 0)
        return 1;
    auto *tool = new QFtpTool(host, port, user, password);
    m_publishFtpToolList.append(tool);
    // The package takes the platform's name only over the version the copy was judged by: one
    // published while it was packed and sent is asked about (publishedMeanwhile).
    tool->setPlaceOnlyOver(CoursePackagePaths::remotePackage(m_publishCourse.project_id), m_publishPlatformBefore.file);
    connect(tool, &QFtpTool::targetChanged, this, [this]() { m_bPublishTargetChanged = true; });
    connect(tool, &QFtpTool::batchFinished, this, [this, tool](bool failed, QString message) {
        // true means that the batch failed.
        if (failed) {
            m_bPublishUploadFailed = true;
            qDebug().noquote() << "publish upload failed:" << message;
            CMethodJieXi::writeSystemLog(QStringLiteral("上传失败%1").arg(message));
        }
        m_publishFtpToolList.removeAll(tool);
        tool->deleteLater();
        emit uploadDirFinished();
    });
    connect(tool, &QFtpTool::dataTransferProgress, this, &CDzsWebPageDialog::publishProgressSlot);
    const int result = tool->UploadDirectory(localDir, remoteDir);
    if (result != 0) {
        m_publishFtpToolList.removeAll(tool);
        tool->deleteLater();
    }
    return result;
}

void CDzsWebPageDialog::publishProgressSlot(qlonglong value, qlonglong total)
{
    // The upload fills nine tenths of the bar: a full bar says the platform has the course in
    // place, which only its answer tells.
    const int percent = CoursePackagePaths::uploadPercent(value, total) * 9 / 10;
    CMethodJieXi::writeSystemLog(QStringLiteral("m_iProgress:%1 %2").arg(percent).arg(0));
    qDebug() << "m_iTotalCount2:" << value << total << percent;
    if (m_uploadProcessDialog && !m_uploadProcessDialog->isHidden())
        m_uploadProcessDialog->setProgressValue(percent);
}

void CDzsWebPageDialog::publishUploadFinishedSlot()
{
    if (m_bPublishPending && m_bPublishTargetChanged && m_uploadProcessDialog) {
        publishedMeanwhile();
        return;
    }
    // The server has the package now, or will not get it from this one.
    CoursePackagePaths::removePublishPackages(m_publishSource);
    if (!m_uploadProcessDialog) {
        qDebug() << "uploalodprocess return:";
        return;
    }
    if (m_bPublishPending)
        recordPublishedVersion();
    if (m_bPublishUploadFailed) {
        // What reached the server is not unpacked, and the published course stays as it was.
        if (m_bPublishPending)
            publishFailed(QStringLiteral("upload failed"));
        return;
    }
    m_uploadProcessDialog->setWaiting(tr("Uploaded. The platform is putting the course in place, please wait…"));
    if (m_iUploadPurpose != 0)
        QTimer::singleShot(2000, this, &CDzsWebPageDialog::requestServerUnzip);
    qDebug() << "上传目录完成1";
}

void CDzsWebPageDialog::publishedMeanwhile()
{
    // Someone published while hers was packed and sent: hers did not take the name, and its
    // upload is gone. She is asked as at 发布, the look again inside the box.
    m_bPublishTargetChanged = false;
    m_bPublishUploadFailed = false;
    const int id = m_publishCourse.project_id;
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1: the platform's package changed while it was packed "
                                                "and sent; not replaced")
                                     .arg(m_publishSource));
    m_uploadProcessDialog->setWaiting(tr("正在查看平台上这门课程的版本…"));
    const PlatformPackage::Look platform = PlatformPackage::look(id);
    m_uploadProcessDialog->hide();
    const bool seen = platform.answer != PlatformPackage::Answer::None;
    if (!seen || !CourseVersionCheck::mayReplace(m_publishCourse, m_publishSource, platform,
                                                 CourseVersionCheck::When::Meanwhile)) {
        CoursePackagePaths::removePublishPackages(m_publishSource);
        m_bPublishPending = false;
        m_iUploadPurpose = 0;
        if (seen)
            showTips(keptPlatformText(), 5000);
        else
            tellVersionUnseen(m_publishSource);
        return;
    }
    // Hers, as she chose: sent again, to take the name only over the version she was shown.
    m_publishPlatformBefore = platform;
    showProgressBox(QStringLiteral("fabu"));
    uploadCourseDir(CoursePackagePaths::publishUploadDir(m_publishSource, id), CoursePackagePaths::remoteUploadDir());
}

QString CDzsWebPageDialog::keptPlatformText()
{
    return tr("没有发布，平台上的版本保留不变。");
}

void CDzsWebPageDialog::tellVersionUnseen(const QString &source)
{
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1: the course file server did not answer").arg(source));
    DialogRunner::showNotice(tr("没能连上平台的课程服务器，看不到平台上这门课程的版本，所以没有发布，平台上的版本"
                                "保留不变。请检查网络后再上传；一直这样，请联系管理员。"));
}

void CDzsWebPageDialog::recordPublishedVersion()
{
    // The platform's version is this copy's once its package lies there, whether or not the
    // platform puts the course in place after: a download fetches that package. The server is
    // asked what it holds now: a package carrying another publication's id is someone else's
    // (where the server does not let its end be read, one of another size).
    const int id = m_publishCourse.project_id;
    const PlatformPackage::Look now = PlatformPackage::look(id);
    if (now == m_publishPlatformBefore && now.answer != PlatformPackage::Answer::None) {
        qDebug() << "publishing: the package on the server is the one before";
        return;
    }
    const bool ours = now.version.publication() == m_publishId
        || (now.file.tail().isEmpty() && now.version.size() == m_publishPackageSize);
    if (now.answer == PlatformPackage::Answer::Package && ours) {
        CourseCopyRecord::remember(m_publishSource, id, now.version);
        return;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1: what the server holds now is not known (%2)")
                                     .arg(m_publishSource, now.version.text()));
    CourseCopyRecord::forget(m_publishSource);
}

void CDzsWebPageDialog::publishFailed(const QString &why)
{
    qDebug().noquote() << "publishing failed:" << why;
    CoursePackagePaths::removePublishPackages(m_publishSource);
    m_bPublishPending = false;
    m_iUploadPurpose = 0;
    tellPublicationFailed(tr("上架失败，请重试"));
}

void CDzsWebPageDialog::tellPublicationFailed(const QString &text)
{
    // A toast goes while the teacher looks elsewhere: the box waits until it is read.
    if (m_uploadProcessDialog)
        m_uploadProcessDialog->hide();
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing failed: ") + text);
    DialogRunner::showNotice(text);
}

void CDzsWebPageDialog::deleteServerCourseFolder()
{
    const struProjectCourse course = m_publishCourse;
    // The name becomes a server path: one that is no single folder name deletes nothing.
    if (!ProjectCourseRecord::isSafeCourseName(course.name)) {
        qDebug() << "deleteServerCourseFolder: not a folder name:" << course.name;
        return;
    }
    const PlatformFileApi::Reply reply =
        PlatformFileApi::deleteH5File(CoursePackagePaths::publishedFolder(course.project_id, course.name), 1);
    qDebug() << "strInfo:::" << reply.body;
    qDebug() << "strCode:21" << reply.code;
}

bool CDzsWebPageDialog::markCoursePublished(const struProjectCourse &course, bool published)
{
    struSqlParam param;
    param.iParam1 = published ? 1 : 0;
    param.iParam3 = course.project_id;
    if (published) {
        param.iParam2 = 0;
        param.strParam1 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else {
        param.iParam2 = course.course_status;
        param.strParam1 = course.complete_time;
    }
    return CDataInterface::answered(CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, param));
}

bool CDzsWebPageDialog::unpackOnServer()
{
    const int id = m_publishCourse.project_id;
    // A failed unpack may have left part of the folder: the next try starts from none again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        deleteServerCourseFolder();
        const PlatformFileApi::Reply reply =
            PlatformFileApi::unZip(CoursePackagePaths::serverPackage(id), CoursePackagePaths::serverFolder(id));
        qDebug() << "strInfo:::" << reply.body;
        qDebug() << "strCode:1" << reply.code;
        if (reply.ok && reply.code == QLatin1String("0"))
            return true;
        CMethodJieXi::writeSystemLog(QStringLiteral("publishing: unpack %1 of course %2 failed: %3")
                                         .arg(attempt)
                                         .arg(id)
                                         .arg(reply.ok ? QString::fromUtf8(reply.body) : QStringLiteral("no answer")));
    }
    return false;
}

void CDzsWebPageDialog::requestServerUnzip()
{
    if (!m_uploadProcessDialog || !m_bPublishPending)
        return;
    if (m_iUploadPurpose == 3) {
        qDebug() << "InitDzsWebPage3:";
        m_iUploadPurpose = 0;
    }
    m_bPublishPending = false;
    if (m_bPublishUploadFailed) {
        publishFailed(QStringLiteral("upload failed"));
        return;
    }

    const struProjectCourse course = m_publishCourse;
    const int id = course.project_id;
    // The published folder is taken away and unpacked anew below: until it is whole again the
    // course must not be listed as published, whether the unpack fails or the program is
    // killed on the way. Unless the platform takes that, the published copy stays as it is.
    if (!markCoursePublished(course, false)) {
        qDebug() << "publishing: the course row could not be marked unpublished; nothing was replaced";
        tellPublicationFailed(tr("上架失败，请重试"));
        return;
    }
    const bool unpacked = unpackOnServer();

    if (unpacked && markCoursePublished(course, true)) {
        QLabel *label = m_courseLayoutDialog->curSuccessLabel;
        // The mark of this course's card, while that card is still shown.
        if (label && label->objectName() == QStringLiteral("label_1_2_%1").arg(id)) {
            qDebug() << "11111111111112";
            label->setText(tr("已上架"));
            label->show();
            qDebug() << "curSuccessLabel1:" << label->text() << label->objectName();
            m_courseLayoutDialog->curSuccessLabel = nullptr;
            qDebug() << "11111111111113";
        }
        // Done only now: the platform has answered that the course is in place.
        m_uploadProcessDialog->setFinished();
        hideUploadProcessLater();
        refreshHomeAfterPublish();
        showTips(tr("上架成功"));
        return;
    }
    // The course is unpublished now: its card must not say otherwise, also behind the box.
    if (unpacked)
        qDebug() << "publishing: the course row was not marked published";
    m_courseLayoutDialog->curSuccessLabel = nullptr;
    m_courseLayoutDialog->clearCourseLayout();
    m_courseLayoutDialog->setCourseLayout();
    tellPublicationFailed(unpacked ? tr("上架失败：未能将课程标记为已上架，课程现为未上架状态，请重新上架。")
                                   : tr("上架失败：平台未能解压课件，课程现为未上架状态，请重新上架。"));
}

// ---------------------------------------------------------------------------------------
// Project download

void CDzsWebPageDialog::InitKeChengFileSlot()
{
    // The course on screen is left first: its edits are saved, or the teacher stays with them.
    if (!leaveOpenCourse()) {
        tellKeptCopy();
        return;
    }
    QString local;
    const int i = iMuBanIndex;
    qDebug() << "iMuBanIndex: " << i;
    if (i < 0)
        local = ProjectCourseRecord::projectFolder(projectCourse);
    createDianZiShuMainDialog();
    qDebug() << "strLocalPath1:" << local;
    std::optional<RequestDeadline> opening;
    if (!local.isEmpty() && QFileInfo(local).isDir()) {
        // The look at the platform's version and the opening share the opening's one deadline.
        opening.emplace(RequestDeadline::openingMs());
        if (!offerPlatformVersion(local)) {
            // The course is on this computer already: it opens as one from the list does, its
            // files repaired, and the editor is shown.
            strCurProjectPath = local;
            bOpenOrAdd = true;
            // Its row was written when it was made (the editor's download of a new course).
            g_isNewCourse = 0;
            showDzsMainSlot();
            return;
        }
        opening.reset();
    }
    const struProjectCourse course = projectCourse;
    if (m_bDownloadRunning) {
        qDebug() << "InitKeChengFileSlot: a download is under way";
        tellKeptCopy();
        return;
    }
    m_bDownloadRunning = true;
    showProgressBox(QStringLiteral("download"));

    m_downloadCourse = course;
    m_bDownloadTemplate = i >= 0;
    m_strDownloadTopName = m_bDownloadTemplate ? g_muBanCourse.name : course.name;
    const int id = m_bDownloadTemplate ? g_muBanCourse.project_id : course.project_id;
    const QString remote = CoursePackagePaths::remotePackage(id);
    const QString localZip = CoursePackagePaths::downloadZipPath(strCurProjectPath, id);
    qDebug() << (m_bDownloadTemplate ? "strLocalPath:11" : "strLocalPath:12") << remote << localZip;
    if (CoursePackagePaths::parentPart(strCurProjectPath).isEmpty()) {
        downloadFailed(QStringLiteral("no project folder"), noFolderText());
        return;
    }
    QDir().mkpath(CoursePackagePaths::parentPart(strCurProjectPath));
    m_strDownloadZipPath = localZip;
    // Which version comes is known when the server holds the same package before and after.
    m_downloadVersion.reset();
    m_downloadPlatformBefore = PlatformPackage::Look();
    if (!m_bDownloadTemplate) {
        m_downloadPlatformBefore = PlatformPackage::look(id);
        // A server that does not answer that gives no package either; one that holds none has
        // nothing to fetch.
        if (m_downloadPlatformBefore.answer == PlatformPackage::Answer::None) {
            downloadFailed(QStringLiteral("the course file server did not answer"),
                           tr("平台的课程服务器没有回应，没能下载课程包。请检查网络，再点一次“课程设计”；如果一直这样，"
                              "请联系平台的管理员。"));
            return;
        }
        if (m_downloadPlatformBefore.answer == PlatformPackage::Answer::NoPackage) {
            downloadFailed(QStringLiteral("the course file server holds no package"), noPackageText());
            return;
        }
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    startCourseDownload(account.host, account.port, account.user, account.password, remote, localZip,
                        QStringLiteral("compressedDownload"));
}

int CDzsWebPageDialog::startCourseDownload(QString host, quint16 port, QString user, QString password,
                                           QString remoteFile, QString localFile, QString tag)
{
    m_strDownloadTag = tag;
    auto *tool = new QFtpTool(host, port, user, password);
    qDebug() << "ssss1:" << remoteFile << localFile;
    CMethodJieXi::removeFile(localFile);
    connect(tool, &QFtpTool::dataTransferProgress, this, &CDzsWebPageDialog::downloadProgressSlot);
    connect(tool, &QFtpTool::batchFinished, this, &CDzsWebPageDialog::downloadBatchFinishedSlot);
    m_bDownloadServerSilent = false;
    connect(tool, &QFtpTool::serverSilent, this, [this] { m_bDownloadServerSilent = true; });
    delete m_downloadTool;
    m_downloadTool = tool;
    return tool->DownloadFile(remoteFile, localFile);
}

void CDzsWebPageDialog::downloadProgressSlot(qlonglong value, qlonglong total)
{
    qDebug() << "m_strResourceMuBan1:" << m_strDownloadTag;
    if (m_strDownloadTag == QLatin1String("compressedDownload")) {
        const int percent = CoursePackagePaths::downloadPercent(value, total);
        qDebug() << "iValue" << percent;
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->setProgressValue(percent);
    }
    qDebug() << QStringLiteral("dataTransferProgress: value(%1), total(%2)").arg(value).arg(total);
}

void CDzsWebPageDialog::downloadBatchFinishedSlot(bool failed, QString message)
{
    // The package is complete and closed only once the batch has ended well.
    if (m_downloadTool) {
        m_downloadTool->deleteLater();
        m_downloadTool = nullptr;
    }
    if (failed) {
        downloadFailed(QStringLiteral("download failed: ") + message, whyNotFetched());
        return;
    }
    if (m_strDownloadTag != QLatin1String("compressedDownload"))
        return;
    if (m_uploadProcessDialog)
        m_uploadProcessDialog->setProgressValue(100);
    if (!m_bDownloadTemplate && m_downloadPlatformBefore.answer == PlatformPackage::Answer::Package) {
        const PlatformPackage::Look after = PlatformPackage::look(m_downloadCourse.project_id);
        if (after == m_downloadPlatformBefore && after.version.size() == QFileInfo(m_strDownloadZipPath).size())
            m_downloadVersion = after.version;
    }

    const struProjectCourse course = m_downloadCourse;
    qDebug() << "projectPath1:" << course.project_path << g_muBanCourse.project_path;
    QString base = course.project_path;
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString projectDir = base + QLatin1Char('/') + course.name;
    qDebug() << "projectPath:" << m_strDownloadZipPath << projectDir;
    qDebug() << "bFileExist:" << QFileInfo::exists(m_strDownloadZipPath) << QFileInfo::exists(projectDir);
    // A template course's package becomes the new course's folder, strCurProjectPath.
    m_strDownloadProjectDir = m_bDownloadTemplate ? QDir::cleanPath(strCurProjectPath) : projectDir;
    if (base.isEmpty() && !m_bDownloadTemplate) {
        downloadFailed(QStringLiteral("no folder to hold the project"), noFolderText());
        return;
    }

    showTips(tr("  正在准备解压  "));
    if (!ProjectUnpacker::openWithRetries(m_strDownloadZipPath)) {
        downloadFailed(QStringLiteral("package does not open"), tr("下载到的课程包打不开。") + brokenPackageAdvice());
        return;
    }
    QTimer::singleShot(3000, this, &CDzsWebPageDialog::unpackDownloadedCourse);
    qDebug() << "1111111111111111";
}

void CDzsWebPageDialog::unpackDownloadedCourse()
{
    if (m_tipsDialog)
        m_tipsDialog->hide();
    // The old local copy stays until the package has come out whole.
    auto *unpacker = new ProjectUnpacker(this);
    m_unpacker = unpacker;
    connect(unpacker, &ProjectUnpacker::finished, this, &CDzsWebPageDialog::zipExtractDirFinishedSlot);
    unpacker->start(m_strDownloadZipPath, CoursePackagePaths::withoutLastPart(m_strDownloadProjectDir),
                    CoursePackagePaths::lastPart(m_strDownloadProjectDir), m_strDownloadTopName, m_bDownloadTemplate);
}

void CDzsWebPageDialog::zipExtractDirFinishedSlot()
{
    QString failure;
    if (m_unpacker) {
        failure = m_unpacker->failureText(brokenPackageAdvice());
        m_unpacker->deleteLater();
        m_unpacker = nullptr;
    }
    // The package has come out whole into the course folder, or cannot.
    CMethodJieXi::removeFile(m_strDownloadZipPath);
    m_bDownloadRunning = false;
    if (g_zipSucceeded) {
        // The copy is the publication it was fetched as (a course made from a template: nothing
        // of it is published yet), or what it is made from is not known; a copy kept aside for it
        // stays there.
        if (m_bDownloadTemplate)
            CourseCopyRecord::remember(m_strDownloadProjectDir, m_downloadCourse.project_id, CoursePackageVersion());
        else if (m_downloadVersion)
            CourseCopyRecord::remember(m_strDownloadProjectDir, m_downloadCourse.project_id, *m_downloadVersion);
        else
            CourseCopyRecord::forget(m_strDownloadProjectDir);
        m_strKeptAside.clear();
        // The course the package was fetched for is the one opened and recorded, even when
        // another card was picked while it was on its way.
        projectCourse = m_downloadCourse;
        strCurProjectPath = m_strDownloadProjectDir;
        iMuBanType = m_downloadCourse.ziyuan_leixing;
        bOpenOrAdd = true;
        const QString folder = strCurProjectPath;
        qDebug() << "strPath2:" << folder;
        const QDir dir(folder);
        if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
            bOpenOrAdd = false;
            CMethodJieXi::writeSystemLog(QStringLiteral(" delete bInitKeCheng3"));
            if (m_dianZiShuMainDialog)
                m_dianZiShuMainDialog->createCourseFromTemplate();
        } else {
            if (iMuBanIndex >= 0) {
                // The unpack has put the template's folder in the new course's place.
                qDebug() << "strOpenFilePath:" << folder << m_strDownloadProjectDir;
                iMuBanIndex = -1;
            }
            bOpenOrAdd = true;
            // The opening below loads the course; its record and look-ups share one deadline.
            RequestDeadline deadline(RequestDeadline::openingMs());
            struSqlParam param;
            param.iParam1 = ProjectCourseRecord::userIdNumber(strCurUserId);
            param.iParam2 = projectCourse.project_id;
            param.strParam1 = CoursePackagePaths::withoutLastPart(folder);
            param.strParam2 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTPATH, param);

            m_bOpeningFetched = true;
            showDzsMainSlot();
            m_bOpeningFetched = false;
        }
        if (m_dianZiShuMainDialog) {
            if (QWidget *frame = m_dianZiShuMainDialog->caoZuoFrame())
                frame->hide();
        }
    } else {
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->hide();
        DialogRunner::showNotice(fetchFailedText(failure));
    }
    // The template's package has been used or has failed: later downloads are the courses' own.
    iMuBanIndex = -1;
    hideUploadProcessLater();
}

void CDzsWebPageDialog::downloadFailed(const QString &why, const QString &text)
{
    m_bDownloadRunning = false;
    CMethodJieXi::removeFile(m_strDownloadZipPath);
    qDebug().noquote() << "download:" << why;
    CMethodJieXi::writeSystemLog(QStringLiteral("course download: ") + why);
    if (m_uploadProcessDialog)
        m_uploadProcessDialog->hide();
    const QString told = fetchFailedText(text);
    iMuBanIndex = -1;
    DialogRunner::showNotice(told);
}

QString CDzsWebPageDialog::fetchFailedText(const QString &what)
{
    // What did not come, what became of her copy (put back in its place first), and why.
    const QString head = m_bDownloadTemplate ? tr("新课程没有建成：课程模板没有下载成功。") : tr("课程没有下载成功。");
    return head + putBackKeptAside() + QLatin1Char('\n') + what;
}

QString CDzsWebPageDialog::whyNotFetched()
{
    // Found now: this computer's folder or disk, then what the server holds, then how it ended.
    const int id = m_bDownloadTemplate ? g_muBanCourse.project_id : m_downloadCourse.project_id;
    const int local = localCause(m_strDownloadZipPath, m_downloadPlatformBefore.version.size());
    if (local) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course download: %1 not written: %2")
                                         .arg(m_strDownloadZipPath, QString::fromLocal8Bit(std::strerror(local))));
        return tr("没能把课程包存到这台电脑上。") + FailureAdvice::words(local);
    }
    const PlatformPackage::Look now = m_bDownloadServerSilent ? PlatformPackage::Look() : PlatformPackage::look(id);
    if (now.answer == PlatformPackage::Answer::NoPackage)
        return noPackageText();
    if (now.answer == PlatformPackage::Answer::None)
        return tr("下载时平台的课程服务器停止了回应，课程包没有下载完。请稍后再点一次“课程设计”；如果一直这样，"
                  "请联系平台的管理员。");
    return tr("下载时和平台的连接断开了，课程包没有下载完。请检查网络，再点一次“课程设计”；如果一直这样，"
              "请联系平台的管理员。");
}

QString CDzsWebPageDialog::brokenPackageAdvice() const
{
    // The package came as the server holds it (same size before and after): fetching again brings
    // the same.
    if (m_downloadVersion)
        return tr("下载到的课程包和平台上的一样，是平台上的课程包本身坏了，再下载也一样。请告诉学校的平台管理员或负责这门课程的"
                  "老师，请他们重新发布这门课程。");
    return tr("请再点一次“课程设计”重新下载；下载完仍然这样，说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的"
              "老师，请他们重新发布这门课程。");
}

QString CDzsWebPageDialog::noPackageText() const
{
    return m_bDownloadTemplate ? tr("平台上没有这个课程模板的课程包，没有可以下载的。请告诉学校的平台管理员，请他把这个课程模板"
                                    "重新放到平台上；也可以先选别的模板新建课程。")
                               : tr("平台上没有这门课程的课程包，没有可以下载的。请告诉学校的平台管理员或负责这门课程的老师，"
                                    "请他们把这门课程重新发布到平台上。");
}

QString CDzsWebPageDialog::noFolderText()
{
    return tr("这门课程在这台电脑上没有可以存放的文件夹。请回到课程列表重新选择存放课程的文件夹，再点一次“课程设计”。");
}

bool CDzsWebPageDialog::offerPlatformVersion(const QString &folder)
{
    // The editor's download of a course that is here: as an opening from the list, the
    // platform's newer version may be fetched, the copy kept aside.
    QString keptAside;
    if (!CourseVersionCheck::offerNewer(projectCourse, folder, &keptAside))
        return false;
    m_strKeptAside = keptAside;
    m_strKeptAsideFor = folder;
    strCurProjectPath = folder;
    return true;
}

void CDzsWebPageDialog::tellKeptCopy()
{
    const QString kept = putBackKeptAside();
    if (!kept.isEmpty())
        showTips(kept, 5000);
}

QString CDzsWebPageDialog::putBackKeptAside()
{
    if (m_strKeptAside.isEmpty())
        return QString();
    const QString aside = m_strKeptAside;
    m_strKeptAside.clear();
    // Her copy takes its place again; where that cannot be, it stays under its name.
    if (CourseVersionCheck::putBack(aside, m_strKeptAsideFor))
        return tr("你本机的这份课程保留不变。");
    return tr("平台上的版本没有取回，本机这份保留为“%1”。").arg(QFileInfo(aside).fileName());
}

void CDzsWebPageDialog::showProgressBox(const QString &type)
{
    if (!m_uploadProcessDialog) {
        m_uploadProcessDialog = new CUploadProcessDialog();
        m_uploadProcessDialog->setModal(true);
    }
    // A box still up from the last transfer is set anew out of sight: no mix of the two shows.
    m_uploadProcessDialog->hide();
    m_uploadProcessDialog->setProcessType(type);
    m_uploadProcessDialog->setProgressValue(0);
    m_uploadProcessDialog->show();
}

void CDzsWebPageDialog::hideUploadProcessLater()
{
    QPointer<CUploadProcessDialog> popup = m_uploadProcessDialog;
    QTimer::singleShot(1000, this, [this, popup]() {
        // The box may show another transfer by now.
        if (popup && !m_bPublishPending && !m_bDownloadRunning)
            popup->hide();
    });
}
