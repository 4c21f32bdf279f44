#include "cdzswebpagedialog.h"
#include "ui_cdzswebpagedialog.h"

#include "caddkechengdialog.h"
#include "cdzscourselayoutdialog.h"
#include "cdzseditorpage.h"
#include "cmethodjiexi.h"
#include "coursedownload.h"
#include "coursefileaccess.h"
#include "courseplace.h"
#include "coursepublication.h"
#include "courserow.h"
#include "coursetoast.h"
#include "courseversioncheck.h"
#include "cplaceholdereditorpage.h"
#include "ctipsdialog.h"
#include "dialogrunner.h"
#include "cuploadprocessdialog.h"
#include "editorglobals.h"
#include "filework.h"
#include "projectcourserecord.h"
#include "requestdeadline.h"
#include "webviewdialog.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QtDebug>

#include <optional>

namespace {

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

    m_publication = new CoursePublication(this);
    connectPublication();
    m_download = new CourseDownload(this);
    connectDownload();
}

CDzsWebPageDialog::~CDzsWebPageDialog()
{
    // The transfers end first, while what shows them is there.
    delete m_publication;
    delete m_download;
    // The course dialog has no parent; it lives as long as the home.
    if (m_courseLayoutDialog)
        delete m_courseLayoutDialog->m_addKeChengDialog;
    delete m_tipsDialog;
    delete m_uploadProcessDialog;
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
        // Without its row the course is in no list: the teacher is told.
        if (g_isNewCourse == 1)
            CourseRow::insert(course);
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
    // Looked at off the GUI thread, the window answering (on a share each look is a round trip).
    // A folder that is gone altogether is the editor's to tell.
    const std::optional<CourseFileAccess::Result> looked = FileWork::run([&folder]() -> std::optional<CourseFileAccess::Result> {
        if (!QFileInfo(folder).isDir())
            return std::nullopt;
        return CourseFileAccess::check(folder);
    });
    if (!looked)
        return true;
    const CourseFileAccess::Result found = *looked;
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
// Publishing: its steps are CoursePublication's; the home shows them.

void CDzsWebPageDialog::connectPublication()
{
    CoursePublication *publication = m_publication;
    connect(publication, &CoursePublication::looking, this, [this](CourseVersionCheck::When when) {
        // The look is the publication's wait: it shows in the publication's box.
        if (when == CourseVersionCheck::When::Before)
            showProgressBox(QStringLiteral("fabu"));
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->setWaiting(tr("正在查看平台上这门课程的版本…"));
    });
    connect(publication, &CoursePublication::lookEnded, this, [this] {
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->hide();
    });
    connect(publication, &CoursePublication::sending, this, [this] { showProgressBox(QStringLiteral("fabu")); });
    connect(publication, &CoursePublication::progress, this, [this](int percent) {
        if (m_uploadProcessDialog && !m_uploadProcessDialog->isHidden())
            m_uploadProcessDialog->setProgressValue(percent);
    });
    connect(publication, &CoursePublication::uploaded, this, [this] {
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->setWaiting(tr("Uploaded. The platform is putting the course in place, please wait…"));
    });
    connect(publication, &CoursePublication::published, this, &CDzsWebPageDialog::showPublished);
    connect(publication, &CoursePublication::kept, this, [this](const QString &text) { showTips(text, 5000); });
    connect(publication, &CoursePublication::refused, this, [](const QString &text) { DialogRunner::showNotice(text); });
    connect(publication, &CoursePublication::unpublished, this, [this] {
        // The course is unpublished now: its card must not say otherwise, also behind the box.
        m_courseLayoutDialog->curSuccessLabel = nullptr;
        m_courseLayoutDialog->clearCourseLayout();
        m_courseLayoutDialog->setCourseLayout();
    });
    connect(publication, &CoursePublication::failed, this, [this](const QString &text) {
        // A toast goes while the teacher looks elsewhere: the box waits until it is read.
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->hide();
        DialogRunner::showNotice(text);
    });
}

void CDzsWebPageDialog::faBuCourseInfo()
{
    const struProjectCourse course = projectCourse;
    if (g_uploadCount >= 5 && course.shangJiaStatus != 1) {
        showTips(tr("  您上传的课件已超过上限，为不影响您的使用，\n  请前往我的创作中进行删减。  "), 5000);
        return;
    }
    m_publication->start(course, strCurProjectPath);
}

void CDzsWebPageDialog::showPublished()
{
    QLabel *label = m_courseLayoutDialog->curSuccessLabel;
    // The mark of this course's card, while that card is still shown.
    if (label && label->objectName() == QStringLiteral("label_1_2_%1").arg(m_publication->course().project_id)) {
        label->setText(tr("已上架"));
        label->show();
        m_courseLayoutDialog->curSuccessLabel = nullptr;
    }
    if (m_uploadProcessDialog)
        m_uploadProcessDialog->setFinished();
    hideUploadProcessLater();
    refreshHomeAfterPublish();
    showTips(tr("上架成功"));
}

// ---------------------------------------------------------------------------------------
// Project download: its steps are CourseDownload's; the home shows them and opens the course.

void CDzsWebPageDialog::connectDownload()
{
    CourseDownload *download = m_download;
    connect(download, &CourseDownload::progress, this, [this](int percent) {
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->setProgressValue(percent);
    });
    connect(download, &CourseDownload::preparing, this, [this] { showTips(tr("  正在准备解压  ")); });
    connect(download, &CourseDownload::unpacking, this, [this] {
        if (m_tipsDialog)
            m_tipsDialog->hide();
    });
    connect(download, &CourseDownload::fetched, this, &CDzsWebPageDialog::openFetchedCourse);
    connect(download, &CourseDownload::failed, this, [this](const QString &what) {
        if (m_uploadProcessDialog)
            m_uploadProcessDialog->hide();
        const QString told = fetchFailedText(what);
        // The template's package has failed: later downloads are the courses' own.
        iMuBanIndex = -1;
        DialogRunner::showNotice(told);
    });
}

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
    if (m_download->isRunning()) {
        qDebug() << "InitKeChengFileSlot: a download is under way";
        tellKeptCopy();
        return;
    }
    showProgressBox(QStringLiteral("download"));
    std::optional<struProjectCourse> muBan;
    if (i >= 0)
        muBan = g_muBanCourse;
    m_download->start(course, strCurProjectPath, muBan);
}

void CDzsWebPageDialog::openFetchedCourse()
{
    // A copy kept aside for the fetch stays there.
    m_strKeptAside.clear();
    // The course the package was fetched for is the one opened and recorded, even when another
    // card was picked while it was on its way.
    projectCourse = m_download->course();
    strCurProjectPath = m_download->projectDir();
    iMuBanType = projectCourse.ziyuan_leixing;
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
        // The unpack has put the template's folder in the new course's place.
        iMuBanIndex = -1;
        bOpenOrAdd = true;
        // The opening below loads the course; its record and look-ups share one deadline.
        RequestDeadline deadline(RequestDeadline::openingMs());
        CourseRow::recordFolder(projectCourse.project_id, folder);
        m_bOpeningFetched = true;
        showDzsMainSlot();
        m_bOpeningFetched = false;
    }
    if (m_dianZiShuMainDialog) {
        if (QWidget *frame = m_dianZiShuMainDialog->caoZuoFrame())
            frame->hide();
    }
    // The template's package has been used: later downloads are the courses' own.
    iMuBanIndex = -1;
    hideUploadProcessLater();
}

QString CDzsWebPageDialog::fetchFailedText(const QString &what)
{
    // What did not come, what became of her copy (put back in its place first), and why.
    const QString head =
        m_download->isTemplate() ? tr("新课程没有建成：课程模板没有下载成功。") : tr("课程没有下载成功。");
    return head + putBackKeptAside() + QLatin1Char('\n') + what;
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
        if (popup && !isPublishPending() && !isDownloadRunning())
            popup->hide();
    });
}
