#include "vemomainwindow.h"
#include "cdianzishumaindialog.h"
#include "ui_vemomainwindow.h"

#include "alimediaplayer.h"
#include "aliplayerdialog.h"
#include "aliplayerframe.h"
#include "aliplayervideooutputframe.h"
#include "application.h"
#include "audiosession.h"
#include "cdzswebpagedialog.h"
#include "countdowndialog.h"
#include "coursecatalogue.h"
#include "fileuploader.h"
#include "ftpclient.h"
#include "jsliteral.h"
#include "msgbox.h"
#include "nativewindow.h"
#include "programfiles.h"
#include "programlauncher.h"
#include "reachendnotifyframe.h"
#include "roundprogressbar.h"
#include "shellglobals.h"
#include "servicesettings.h"
#include "shellutils.h"
#include "vemoboardview.h"
#include "vemocapturescreenview.h"
#include "vemocefviewa.h"
#include "vemomainwindowmask.h"
#include "volumemonitor.h"
#include "webviewdialog.h"
#include "windowgeometry.h"
#include "windowshadow.h"
#include "xmlsettings.h"
#include "xmltext.h"
#include "zipdownloadcontroller.h"
#include "zipdownloadrecord.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextCodec>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {

Application *application()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

const char *const maxButtonStyle =
    "QToolButton{border-image:url(:/resources/images/btn_window_max.png);border-radius:3px;}"
    "QToolButton::hover{background:#58a224;}";
const char *const restoreButtonStyle =
    "QToolButton{border-image:url(:/resources/images/btn_window_restore.png);border-radius:3px;}"
    "QToolButton::hover{background:#58a224;}";

} // namespace

VEMOMainWindow::VEMOMainWindow(QWidget *parent) : DropShadowWindow(parent), ui(new Ui::VEMOMainWindow)
{
    ui->setupUi(this);

    homePageUrls[0] = QDir::current().absoluteFilePath(QStringLiteral("offline_edition/index.html"));

    m_roundProgressBar = new RoundProgressBar(this);
    m_roundProgressBar->setPixmap(QPixmap(QStringLiteral(":/resources/images/round_progress.png")));
    m_roundProgressBar->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_roundProgressBar->setAttribute(Qt::WA_TranslucentBackground);
    m_roundProgressBar->setFixedSize(96, 96);
    m_roundProgressBar->hide();

    Application *app = application();
    if (app) {
        connect(app, &Application::newAppInstanceRequested, this, &VEMOMainWindow::onNewAppInstanceRequested);
        connect(app, &Application::buyFlashCourseRequested, this, [this]() {
            qDebug() << "on Application::buyFlashCourseRequested()";
            callPageFunction(QStringLiteral("jsBuyFlashCourse"), m_curFlashUrl);
        });
        connect(app, &Application::isNetworkOnlineChanged, this, &VEMOMainWindow::onNetworkOnlineChanged);
    }

    setTitlebar(ui->widget_titlebar);
    ui->widget_titlebar->setFixedHeight(59);

    setStyleSheet(QStringLiteral("#widget_background{background:#ffffff;}"
                                 "#widget_titlebar{background:#8BD558;min-height:0px;}"
                                 "#label_windowTitle{color:#ffffff;font-size:20px;font-family:Microsoft YaHei;}"));

    const QString plainButtonStyle =
        QStringLiteral("QToolButton{background:transparent;border:none;padding:5%;}QToolButton::hover{background:#e0e0e0;}");
    ui->toolButton_windowClose->setStyleSheet(plainButtonStyle);
    ui->toolButton_windowMaxRestore->setStyleSheet(plainButtonStyle);
    ui->toolButton_windowMin->setFixedSize(32, 32);
    ui->toolButton_windowMaxRestore->setFixedSize(32, 32);
    ui->toolButton_windowClose->setFixedSize(32, 32);
    ui->toolButton_windowMin->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_min.png);border-radius:3px;}"
        "QToolButton::hover{background:#58a224;}"));
    ui->toolButton_windowClose->setStyleSheet(QStringLiteral(
        "QToolButton{border-image:url(:/resources/images/btn_window_close.png);border-radius:3px;}"
        "QToolButton::hover{background:#ff0000;}"));

    ui->toolButton_windowIcon->setFixedSize(32, 31);
    ui->toolButton_windowIcon->setIconSize(QSize(32, 31));
    ui->toolButton_windowIcon->setStyleSheet(QStringLiteral("border:none;padding:2px;"));

    m_shadow->setShadowWidth(14);
    m_shadow->setShadowImage(QStringLiteral(":/resources/images/wnd_shadow.png"));

    connect(ui->toolButton_windowClose, &QToolButton::clicked, this, &VEMOMainWindow::close);
    connect(ui->toolButton_windowMin, &QToolButton::clicked, this, &VEMOMainWindow::showMinimized);
    connect(ui->toolButton_windowMaxRestore, &QToolButton::clicked, this, [this]() {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });

    for (int i = 0; i < 4; ++i) {
        auto *mask = new VEMOMainWindowMask(this);
        mask->hide();
        m_windowMasks.append(mask);
    }

    // What the page reads at start is known before the browser is made: its first document
    // then gets every value with one script, instead of a script per value.
    m_zipDownloads = new ZipDownloadController(Application::zipDownloadDir(), Application::downloadRecordFilePath(), this);
    m_zipDownloads->showMessage = [this](const QString &title, const QString &text, const QString &button) {
        runModal(QStringLiteral("download message"), [&]() { MsgBox::showMessage(this, title, text, {button}); });
    };
    m_zipDownloads->showInformation = [this](const QString &title, const QString &text) {
        runModal(QStringLiteral("download message"),
                 [&]() { QMessageBox::information(this, title, text, QMessageBox::Ok); });
    };
    connect(m_zipDownloads, &ZipDownloadController::pageScript, this, &VEMOMainWindow::executePageScript);
    connect(m_zipDownloads, &ZipDownloadController::progressIndicatorShown, this,
            &VEMOMainWindow::showZipDownloadProgressBar);
    connect(m_zipDownloads, &ZipDownloadController::progressIndicatorHidden, m_roundProgressBar, &QWidget::hide);
    connect(m_zipDownloads, &ZipDownloadController::progressIndicatorValue, m_roundProgressBar,
            &RoundProgressBar::setValue);
    connect(m_zipDownloads, &ZipDownloadController::recordsWritten, this, &VEMOMainWindow::refreshCachedCourseList);
    connect(m_zipDownloads, &ZipDownloadController::extractionFinished, this, &VEMOMainWindow::updateCourseList);
    m_zipDownloads->readZipDownloadRecordFile();
    qDebug() << "m_zipDownloadRecordList.size()=" << m_zipDownloads->m_zipDownloadRecordList.size();

    setVolumeMonitor(new VolumeMonitor(this));
    refreshPageObjectProperties();
    updateCourseList();
    watchLocalCourses();

    m_cefView = new VEMOCefViewA(startAddress(app && app->m_isOnline), ui->widget_client);
    connect(m_cefView, &VEMOCefViewA::callFunction, this, &VEMOMainWindow::onCefViewCallFunction);
    auto *clientLayout = new QHBoxLayout(ui->widget_client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(m_cefView);

    for (QToolButton *button : {ui->toolButton_test_about, ui->toolButton_test_flash, ui->toolButton_test,
                                ui->toolButton_openurl, ui->toolButton_showMyWidget, ui->toolButton_showWindowMask,
                                ui->toolButton_showDialog, ui->toolButton_captureScreen})
        button->hide();
    // Hidden test controls of the classroom tools: a drawing board and a capture over the
    // screen the window is on, and the count-down dialog.
    connect(ui->toolButton_test, &QToolButton::clicked, this, [this]() {
        delete m_boardView;
        m_boardView = VEMOBoardView::openOnScreenOf(this);
    });
    connect(ui->toolButton_captureScreen, &QToolButton::clicked, this, [this]() {
        delete m_captureView;
        m_captureView = VEMOCaptureScreenView::openOnScreenOf(this);
    });
    connect(ui->toolButton_showDialog, &QToolButton::clicked, this, [this]() {
        CountDownDialog dialog(this);
        dialog.exec();
    });

    const int edition = Application::currentEdition();
    if (edition == 0)
        setWindowTitle(tr("Lan Xi Tang School Edition"));
    else if (edition == 1)
        setWindowTitle(tr("Lan Xi Tang Personal Edition"));

    setWindowIcon(QIcon(QStringLiteral(":/resources/images/logo.png")));
    ui->toolButton_windowIcon->setIcon(QIcon(QStringLiteral(":/resources/images/logo_2.png")));

    // Outside the trace: a build without debug output drops the whole expression.
    const bool watching = startAudioSessionThread(nullptr);
    qDebug() << "registerSessionNotification() returns " << watching;
}

VEMOMainWindow::~VEMOMainWindow()
{
    // The download object reports its cancellation through this window: end it while the
    // window is still whole, then the records reach the file.
    if (m_zipDownloads) {
        m_zipDownloads->disconnect(this);
        m_zipDownloads->cancelAndSave();
        delete m_zipDownloads;
        m_zipDownloads = nullptr;
    }
    delete ui;
}

QWidget *VEMOMainWindow::clientWidget() const
{
    return ui->widget_client;
}

QWidget *VEMOMainWindow::titlebarWidget() const
{
    return ui->widget_titlebar;
}

QString VEMOMainWindow::startAddress(bool online)
{
    // Without a configured platform address the offline page is the only page there is.
    if (online && !homePageUrls[1].isEmpty())
        return homePageUrls[1];
    return homePageUrls[0];
}

QString VEMOMainWindow::lowResolutionMessage()
{
    return tr("The screen resolution is too low,\nPlease use screens with a resolution higher than 1024*768!");
}

void VEMOMainWindow::setVolumeMonitor(VolumeMonitor *monitor)
{
    if (m_volumeMonitor) {
        m_volumeMonitor->disconnect(this);
        if (m_volumeMonitor->parent() == this && m_volumeMonitor != monitor)
            delete m_volumeMonitor.data();
    }
    m_volumeMonitor = monitor;
    if (!monitor)
        return;
    connect(monitor, &VolumeMonitor::volumeArrived, this, [this](const VolumeInfo &volume) {
        qDebug() << "WM_DEVICECHANGE";
        updateCourseList();
        qDebug() << "DBT_DEVTYP_VOLUME" << "DBT_DEVICEARRIVAL" << volume.rootPath;
    });
    connect(monitor, &VolumeMonitor::volumeRemoved, this, [this](const VolumeInfo &volume) {
        qDebug() << "WM_DEVICECHANGE";
        updateCourseList();
        qDebug() << "DBT_DEVTYP_VOLUME" << "DBT_DEVICEREMOVECOMPLETE" << volume.rootPath;
    });
}

// --- page calls -------------------------------------------------------------------------

void VEMOMainWindow::executePageScript(const QString &script)
{
    if (m_cefView)
        m_cefView->executeJavaScript(script);
}

void VEMOMainWindow::callPageFunction(const QString &function)
{
    executePageScript(QStringLiteral("%1()").arg(function));
}

void VEMOMainWindow::callPageFunction(const QString &function, const QString &text)
{
    executePageScript(function + QLatin1Char('(') + JsLiteral::quote(text, QLatin1Char('\'')) + QLatin1Char(')'));
}

void VEMOMainWindow::callPageFunctionBare(const QString &function, const QString &bareArgument)
{
    executePageScript(function + QLatin1Char('(') + bareArgument + QLatin1Char(')'));
}

void VEMOMainWindow::callPageFunction(const QString &function, qint64 first, qint64 second)
{
    executePageScript(QStringLiteral("%1(%2, %3)").arg(function).arg(first).arg(second));
}

void VEMOMainWindow::callPageFunctionIfDefined(const QString &function, const QString &bareArgument)
{
    executePageScript(QStringLiteral("typeof %1 === 'function' && %1(%2)").arg(function, bareArgument));
}

bool VEMOMainWindow::runModal(const QString &kind, const std::function<void()> &show)
{
    if (m_openModals.contains(kind)) {
        // One line for the first call dropped; the count follows when the box closes.
        if (++m_droppedModalCalls[kind] == 1)
            qWarning().noquote() << "page call dropped: a" << kind << "is already open";
        return false;
    }
    m_openModals.insert(kind);
    QPointer<VEMOMainWindow> self(this);
    show();
    if (!self)
        return true;
    m_openModals.remove(kind);
    const int dropped = m_droppedModalCalls.take(kind);
    if (dropped > 1)
        qWarning().noquote() << dropped << "page calls dropped while a" << kind << "was open";
    return true;
}

// --- title, size and placement ------------------------------------------------------------

void VEMOMainWindow::setWindowTitle(const QString &title)
{
    QWidget::setWindowTitle(title);
    ui->label_windowTitle->setText(title);
}

void VEMOMainWindow::setWindowIcon(const QIcon &icon)
{
    QWidget::setWindowIcon(icon);
    ui->toolButton_windowIcon->setIcon(icon);
}

void VEMOMainWindow::resizeToScreenPercent(double percent)
{
    if (const QScreen *s = screen())
        resize(WindowGeometry::screenPercentSize(s->geometry().size(), percent));
}

void VEMOMainWindow::resizeToSuitableSize()
{
    if (const QScreen *s = screen())
        resize(WindowGeometry::suitableSize(s->geometry().size()));
}

double VEMOMainWindow::getScreenUIScaleFactor()
{
    const QScreen *s = screen();
    return WindowGeometry::scaleFactor(s ? s->logicalDotsPerInch() : 96.0);
}

void VEMOMainWindow::showUnderManyConditions()
{
    const QScreen *s = screen();
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1440, 960);
    const WindowGeometry::FirstShow first = WindowGeometry::firstShow(screenRect, getScreenUIScaleFactor());
    resize(first.size);
    if (!first.maximized) {
        show();
        centerWindow();
        m_cefView->sendProcessMessage(QStringLiteral("WindowStateChanged"), {0});
    } else {
        showMaximized();
        m_cefView->sendProcessMessage(QStringLiteral("WindowStateChanged"), {1});
    }
}

void VEMOMainWindow::centerWindow()
{
    if (const QScreen *s = screen())
        move(WindowGeometry::centeredPosition(s->geometry(), size()));
    placeShadow();
}

// --- masks --------------------------------------------------------------------------------

void VEMOMainWindow::showWindowMask(int holew, int holeh)
{
    m_maskHoleWidth = holew;
    m_maskHoleHeight = holeh;
    updateWindowMaskGeometry(holew, holeh);
    for (VEMOMainWindowMask *mask : qAsConst(m_windowMasks))
        mask->show();
}

void VEMOMainWindow::hideWindowMask()
{
    for (VEMOMainWindowMask *mask : qAsConst(m_windowMasks))
        mask->hide();
}

void VEMOMainWindow::updateWindowMaskGeometry(int holew, int holeh)
{
    const QRect view(m_cefView->mapToGlobal(QPoint(0, 0)), m_cefView->size());
    const QVector<QRect> rects = WindowGeometry::maskRects(view, holew, holeh);
    for (int i = 0; i < m_windowMasks.size(); ++i)
        m_windowMasks[i]->setGeometry(rects[i]);
}

bool VEMOMainWindow::isWindowMaskVisible()
{
    return m_windowMasks.first()->isVisible();
}

// --- editor container ---------------------------------------------------------------------

CDzsWebPageDialog *VEMOMainWindow::ydjgWidget()
{
    // Made on first use: its construction would otherwise delay the home page's first paint.
    if (!m_ydjgWidget) {
        // The editor home stacks the editor window beside its course list.
        CDzsWebPageDialog::setEditorPageFactory([]() { return new CDianZiShuMainDialog(); });
        m_ydjgWidget = new CDzsWebPageDialog(this);
        m_ydjgWidget->setWindowFlags(m_ydjgWidget->windowFlags() & ~Qt::Dialog);
        m_ydjgWidget->hide();
    }
    return m_ydjgWidget;
}

void VEMOMainWindow::showYdjgWidget(int leftSideWidth, QString courseId, QString userId)
{
    // The ids reach the settings file: ids, not megabytes.
    if (courseId.size() > maxIdLength || userId.size() > maxIdLength) {
        qWarning() << "cppShowYdjgWidget: refused over-long ids";
        return;
    }
    const QScreen *s = screen();
    const QSize screenSize = s ? s->geometry().size() : QSize();
    if (screenSize.width() <= 1024 || screenSize.height() <= 768) {
        runModal(QStringLiteral("resolution message"),
                 [this]() { QMessageBox::information(this, tr("Message"), lowResolutionMessage(), tr("Yes")); });
        return;
    }
    if (Application *app = application()) {
        if (app->m_settings) {
            app->m_settings->m_courseId = courseId;
            app->m_settings->m_userId = userId;
        }
    }
    ydjgWidget()->showDianZiShuLayoutSlot();
    m_ydjgLeftSideWidth = leftSideWidth;
    updateYdjgWidgetGeometry(leftSideWidth);
    m_ydjgWidget->show();
}

void VEMOMainWindow::hideYdjgWidget()
{
    if (m_ydjgWidget)
        m_ydjgWidget->hide();
}

void VEMOMainWindow::updateYdjgWidgetGeometry(int leftSideWidth)
{
    if (!m_ydjgWidget)
        return;
    const QRect client(ui->widget_client->mapTo(this, QPoint(0, 0)), ui->widget_client->size());
    m_ydjgWidget->setGeometry(WindowGeometry::editorContainerRect(client, getScreenUIScaleFactor(), leftSideWidth));
}

bool VEMOMainWindow::isYdjgWidgetVisible()
{
    return m_ydjgWidget && m_ydjgWidget->isVisible();
}

// --- progress indicator -------------------------------------------------------------------

void VEMOMainWindow::showZipDownloadProgressBar()
{
    m_roundProgressBar->show();
    updateRoundProgressBarPos();
}

void VEMOMainWindow::updateRoundProgressBarPos()
{
    m_roundProgressBar->move(WindowGeometry::progressIndicatorPosition(geometry(), m_roundProgressBar->size()));
}

// --- course list, online state, second start -----------------------------------------------

void VEMOMainWindow::updateCourseList()
{
    QList<CourseInfo> list;
    scanCourseDrives(list);
    scanLocalCourses(list, Application::localCourseDir());
    const QString json = courseListToJson(list);
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCourseList"), json);
    callPageFunctionIfDefined(QStringLiteral("jsSetCourseList"), json);
    qDebug().noquote() << json;
}

void VEMOMainWindow::watchLocalCourses()
{
    // Courses copied into (or removed from) the local course folder reach the page without a
    // restart; changes settle first, then the folders to watch are chosen again.
    if (!m_localCourseWatcher) {
        m_localCourseWatcher = new QFileSystemWatcher(this);
        m_courseListTimer = new QTimer(this);
        m_courseListTimer->setSingleShot(true);
        m_courseListTimer->setInterval(300);
        connect(m_localCourseWatcher, &QFileSystemWatcher::directoryChanged, m_courseListTimer,
                QOverload<>::of(&QTimer::start));
        connect(m_courseListTimer, &QTimer::timeout, this, [this]() {
            updateCourseList();
            watchLocalCourses();
        });
    }
    const QStringList folders = localCourseFoldersToWatch(Application::localCourseDir());
    const QStringList watched = m_localCourseWatcher->directories();
    for (const QString &folder : watched) {
        if (!folders.contains(folder))
            m_localCourseWatcher->removePath(folder);
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!watched.contains(folder))
            m_localCourseWatcher->addPath(folder);
    }
}

QStringList VEMOMainWindow::localCourseFoldersToWatch(const QString &root)
{
    // A copy makes a course's folders first and its movie last, at whatever depth the package
    // keeps it: a course without its movie yet is watched in every folder; a listed one along
    // the path to its movie, so that its removal shows too. Links are not followed.
    constexpr int maxWatchedFolders = 4096;
    QStringList folders{root};
    const QFileInfoList courses = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &course : courses) {
        const QString coursePath = course.absoluteFilePath();
        QString movie;
        if (findFileRecursively(coursePath, QStringLiteral("start.swf"), movie)) {
            QStringList path;
            for (QString dir = QFileInfo(movie).absolutePath(); dir.startsWith(coursePath); dir = QFileInfo(dir).path()) {
                path.prepend(dir);
                if (dir == coursePath)
                    break;
            }
            folders += path;
            continue;
        }
        QStringList level{coursePath};
        for (int depth = 0; depth < maxScanDepth && !level.isEmpty(); ++depth) {
            folders += level;
            QStringList next;
            for (const QString &folder : qAsConst(level)) {
                const QFileInfoList subs =
                    QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
                for (const QFileInfo &sub : subs)
                    next.append(sub.absoluteFilePath());
            }
            level = next;
            if (folders.size() + level.size() > maxWatchedFolders)
                break;
        }
        if (folders.size() >= maxWatchedFolders) {
            qWarning() << "local course folder: watching the first" << folders.size() << "folders only";
            break;
        }
    }
    return folders;
}

void VEMOMainWindow::refreshPageObjectProperties()
{
    // The page reads these through VEMOObject; the course list follows in updateCourseList.
    Application *app = application();
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppIsOnline"), app ? app->m_isOnline : false);
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"),
                                    app && app->m_settings ? app->m_settings->m_userJsonStr : QString());
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCurrentEdition"), Application::currentEdition());
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppSystemScaleFactor"), int(systemScaleFactor() * 100));
    refreshCachedCourseList();
}

void VEMOMainWindow::refreshCachedCourseList()
{
    QList<ZipDownloadRecord> finished;
    for (const ZipDownloadRecord &record : qAsConst(m_zipDownloads->m_zipDownloadRecordList)) {
        if (record.status == ZipDownloadRecord::Finished)
            finished.append(record);
    }
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCachedCourseList"), zipDownloadRecordListToJsonString(finished));
}

void VEMOMainWindow::onNetworkOnlineChanged(bool online)
{
    qDebug() << "isNetworkOnlineChanged, isOnline= " << online;
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppIsOnline"), online);
    callPageFunctionBare(QStringLiteral("jsSetIsOnline"), online ? QStringLiteral("true") : QStringLiteral("false"));
    m_cefView->setUrl(startAddress(online));
}

void VEMOMainWindow::onNewAppInstanceRequested()
{
    if (isMaximized())
        showMaximized();
    else
        showNormal();
    NativeWindow::bringToForeground(this);
}

// --- page calls from the page ------------------------------------------------------------

namespace {

struct PageCall
{
    const char *name;
    int minimumArguments;
    void (*run)(VEMOMainWindow *window, const QStringList &args);
};

int intArgument(const QStringList &args, int index)
{
    return args.at(index).toInt(nullptr, 10);   // no number: 0
}

} // namespace

void VEMOMainWindow::onCefViewCallFunction(QString funName, QStringList argList)
{
    // The user calls carry the user's record (personal data, tokens): their arguments stay out of the trace.
    const bool userCall = funName == QLatin1String("cppSetUser") || funName == QLatin1String("cppSetCurrentUser");
    qDebug() << "VEMOMainWindow::onCefViewCallFunction(), funName=" << funName << ", argList ="
             << (userCall ? QStringLiteral("(...)") : "(" + argList.join(QStringLiteral(", ")) + ")");
    qDebug() << "argList size =" << argList.size();

    using W = VEMOMainWindow;
    using A = const QStringList &;
    static const PageCall calls[] = {
        {"cppShowYdjgWidget", 3, [](W *w, A a) { w->showYdjgWidget(intArgument(a, 0), a.at(1), a.at(2)); }},
        {"cppHideYdjgWidget", 0, [](W *w, A) { w->hideYdjgWidget(); }},
        {"cppShowWebViewMask", 2, [](W *w, A a) { w->showWindowMask(intArgument(a, 0), intArgument(a, 1)); }},
        {"cppHideWebViewMask", 0, [](W *w, A) { w->hideWindowMask(); }},
        {"cppDownloadZip", 1, [](W *w, A a) { w->m_zipDownloads->downloadZipFile(a.at(0)); }},
        {"cppStopDownloadZip", 0, [](W *w, A) { w->m_zipDownloads->stopDownloadZipFile(); }},
        {"cppPlayFlash", 2, [](W *w, A a) { w->playFlash(a.at(0), intArgument(a, 1)); }},
        {"cppPlayVideo", 1, [](W *w, A a) { w->playVideo(a.at(0)); }},
        {"cppQuitApp", 0, [](W *, A) { QCoreApplication::quit(); }},
        {"cppPlayCourse", 1, [](W *w, A a) { w->playCourse(a.at(0)); }},
        {"cppPlayCourseSimple", 1, [](W *w, A a) { w->playCourseSimple(a.at(0)); }},
        {"cppSetUser", 1, [](W *w, A a) { w->setUser(a.at(0)); }},
        {"cppOpenUrl", 1, [](W *w, A a) { w->openUrl(a.at(0)); }},
        {"cppUploadProfilePhoto", 1, [](W *w, A a) { w->uploadProfilePhoto(a.at(0)); }},
        {"cppDownloadFile", 1, [](W *w, A a) { w->downloadFile(a.at(0)); }},
        {"cppUpgradeApp", 2, [](W *w, A a) { w->upgradeApp(intArgument(a, 0), intArgument(a, 1)); }},
        {"cppLoadUrlInNewWindow", 1, [](W *w, A a) { w->loadUrlInNewWindow(a.at(0)); }},
        {"cppSetBrowserZoomLevel", 1, [](W *w, A a) { w->m_cefView->setZoomLevel(a.at(0).toDouble()); }},
        {"cppPlayEncryptedVideo", 1, [](W *w, A a) { w->playEncryptedVideo(a.at(0)); }},
        {"cppSetCurrentUser", 1, [](W *, A a) {
             if (a.at(0).size() > maxUserJsonLength) {
                 qWarning() << "cppSetCurrentUser: refused a user record of" << a.at(0).size() << "characters";
                 return;
             }
             currentUserJson = XmlText::cleaned(a.at(0));
         }},
    };
    for (const PageCall &call : calls) {
        if (funName != QLatin1String(call.name))
            continue;
        if (argList.size() >= call.minimumArguments)
            call.run(this, argList);
        return;
    }
}

// --- settings, addresses and browser dialogs ------------------------------------------------

void VEMOMainWindow::setUser(const QString &pageText)
{
    Application *app = application();
    if (!app || !app->m_settings)
        return;
    // The record is kept on disk and handed to every later page: bounded, and only text the
    // settings file can hold.
    if (pageText.size() > maxUserJsonLength) {
        qWarning() << "cppSetUser: refused a user record of" << pageText.size() << "characters";
        return;
    }
    const QString userJson = XmlText::cleaned(pageText);
    app->m_settings->m_userJsonStr = userJson;
    if (!app->m_settings->save())
        qWarning() << "cannot write the settings file" << app->m_settings->m_filePath;
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), userJson);
}

void VEMOMainWindow::openUrl(const QString &url)
{
    // Page text must not reach the desktop's handlers of files and programs.
    QUrl address;
    if (!isWebAddress(url, &address)) {
        qWarning() << "cppOpenUrl: refused address" << url;
        return;
    }
    QDesktopServices::openUrl(address);
}

bool VEMOMainWindow::isWebAddress(const QString &url, QUrl *address)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (address)
        *address = parsed;
    return true;
}

void VEMOMainWindow::loadUrlInNewWindow(const QString &url)
{
    // A local page opened here could read the user's files: web pages only (local courses
    // play through their own calls).
    if (!isWebAddress(url)) {
        qWarning() << "cppLoadUrlInNewWindow: refused address" << url;
        return;
    }
    runModal(QStringLiteral("page dialog"), [this, url]() {
        QPointer<WebViewDialog> dialog = new WebViewDialog(url, this);
        const QScreen *s = screen();
        const QSize screenSize = s ? s->geometry().size() : QSize(1440, 960);
        if (screenSize.width() > 1440 && screenSize.height() > 960)
            dialog->resize(1440, 960);
        else
            dialog->resize(int(screenSize.width() * 0.9), int(screenSize.height() * 0.9));
        dialog->exec();
        delete dialog.data();
    });
}

void VEMOMainWindow::playVideo(const QString &url)
{
    if (!isWebAddress(url)) {
        qWarning() << "cppPlayVideo: refused address" << url;
        return;
    }
    runModal(QStringLiteral("video dialog"), [this, url]() {
        setOwnAudioSessionsMute(false);
        QPointer<WebViewDialog> dialog = new WebViewDialog(url, this);
        dialog->startAudioUnmuteTimer();
        dialog->exec();
        delete dialog.data();
    });
}

void VEMOMainWindow::showWebViewDialog(QString url, QString title, int w, int h)
{
    if (!m_webViewDialog)
        m_webViewDialog = new WebViewDialog(url, this);
    else
        m_webViewDialog->setUrl(url);
    m_webViewDialog->setTitle(title.isEmpty() ? tr("Lan Xi Tang") : title);
    m_webViewDialog->resize(w, h);
    m_webViewDialog->show();
}

void VEMOMainWindow::showWebViewDialog(QString url, QString title, int w)
{
    showWebViewDialog(url, title, w, 600);
}

void VEMOMainWindow::showWebViewDialog(QString url, QString title)
{
    showWebViewDialog(url, title, 800);
}

void VEMOMainWindow::showWebViewDialog(QString url)
{
    showWebViewDialog(url, QString());
}

// --- playing courses and starting programs ------------------------------------------------

bool VEMOMainWindow::readCurrentUser(QJsonObject &user, bool reportError)
{
    user = QJsonObject();
    if (currentUserJson.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(currentUserJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        if (reportError) {
            runModal(QStringLiteral("user data message"), [this]() {
                MsgBox::showMessage(this, tr("Error"), tr("Parse Json Error!"), {tr("Yes")});
            });
        }
        return false;
    }
    user = doc.object();
    return true;
}

void VEMOMainWindow::startFlashPlayer(const QString &movie, int userType)
{
    // An argument list: the movie address from the page never becomes part of a command line.
    ProgramLauncher::instance()->startDetached(ProgramFiles::programPath(QStringLiteral("vemo_flashplayer.exe")),
                                               {QStringLiteral("-url"), movie, QStringLiteral("-user_type"),
                                                QString::number(userType)},
                                               QString());
}

void VEMOMainWindow::playFlashSimple(QString flashUrl, int userType)
{
    m_curFlashUrl = flashUrl;
    startFlashPlayer(flashUrl, userType);
    qDebug() << "playFlashSimple():" << flashUrl << userType;
}

void VEMOMainWindow::playFlash(QString flashUrl, int userType)
{
    QJsonObject user;
    if (!readCurrentUser(user, true))
        return;
    const QJsonValue userIdValue = user.value(QStringLiteral("UserID"));
    const QString uid = QString::number(userIdValue.isDouble() ? userIdValue.toInt(-1) : -1);

    bool hasDownloadRecord = false;
    bool isLocalFileFound = false;
    QString courseInfoStr;
    QString uuidDirName;
    QString localMovie;
    for (const ZipDownloadRecord &record : qAsConst(m_zipDownloads->m_zipDownloadRecordList)) {
        if (record.userId != uid)
            continue;
        const QString key = fileNameWithoutSuffix(QUrl(record.downloadUrl, QUrl::TolerantMode).fileName());
        // A record without a file name in its address would match every movie; one whose
        // package is not ours points nowhere we look.
        if (key.isEmpty() || !flashUrl.contains(key) || !m_zipDownloads->isPackagePath(record.saveFilePath))
            continue;
        hasDownloadRecord = true;
        courseInfoStr = key;
        uuidDirName = fileNameWithoutSuffix(QFileInfo(record.saveFilePath).fileName());

        QString discSegment;
        const QStringList segments = QUrl(flashUrl, QUrl::TolerantMode).path().split(QLatin1Char('/'));
        for (const QString &segment : segments) {
            if (segment.toLower().contains(QLatin1String("cd"))) {
                discSegment = segment;
                break;
            }
        }
        QStringList files;
        const QDir downloadDir(m_zipDownloads->downloadDir());
        if (!uuidDirName.isEmpty() && downloadDir.exists(uuidDirName)) {
            findFilesRecursively(downloadDir.filePath(uuidDirName), QStringLiteral("start.swf"),
                                 isLocalFileFound, files);
        }
        // The disc is named inside the package, not by the folders around it.
        const QDir packageDir(downloadDir.filePath(uuidDirName));
        for (const QString &file : qAsConst(files)) {
            if (discSegment.isEmpty() || packageDir.relativeFilePath(file).contains(discSegment, Qt::CaseInsensitive)) {
                localMovie = file;
                break;
            }
        }
        break;
    }

    QString movie = flashUrl;
    int realUserType = userType;
    if (!localMovie.isEmpty()) {
        movie = localMovie;
        realUserType = user.value(QStringLiteral("Member")).toInt(0);
    }
    m_curFlashUrl = movie;
    startFlashPlayer(movie, realUserType);
    qDebug() << "urlToPlay=" << movie << "realUserType=" << realUserType << "hasDownloadRecord=" << hasDownloadRecord
             << "isLocalFileFound=" << isLocalFileFound << "courseInfoStr=" << courseInfoStr
             << "uuidDirName=" << uuidDirName;
}

bool VEMOMainWindow::playFlashLocalCourse(QString flashUrl, int userType)
{
    Q_UNUSED(flashUrl)
    Q_UNUSED(userType)
    QJsonObject user;
    return readCurrentUser(user, true);
}

bool VEMOMainWindow::isInCourseCatalogue(const QString &exeFilePath) const
{
    if (exeFilePath.isEmpty())
        return false;
    QList<CourseInfo> list;
    scanCourseDrives(list);
    scanLocalCourses(list, Application::localCourseDir());
    const QString wanted = QDir::cleanPath(QFileInfo(exeFilePath).absoluteFilePath());
    for (const CourseInfo &course : qAsConst(list)) {
        if (course.course_type == 0 && !course.exe_file_path.isEmpty()
            && QDir::cleanPath(QFileInfo(course.exe_file_path).absoluteFilePath()) == wanted)
            return true;
    }
    return false;
}

void VEMOMainWindow::playCourseSimple(QString exeFilePath)
{
    // Only programs of the course disks the catalogue knows: the path comes from the page.
    if (!isInCourseCatalogue(exeFilePath)) {
        qWarning() << "playCourseSimple: not a program of the course catalogue:" << exeFilePath;
        return;
    }
    if (!ProgramLauncher::canRun(exeFilePath)) {
        qWarning() << "playCourseSimple: the program cannot run on this system:" << exeFilePath;
        runModal(QStringLiteral("course program message"), [this]() {
            MsgBox::showMessage(this, tr("Message"), tr("This course program cannot run on this computer!"),
                                {tr("Yes")});
        });
        return;
    }
    ProgramLauncher::instance()->startDetached(exeFilePath, {}, QFileInfo(exeFilePath).absolutePath());
}

void VEMOMainWindow::playCourse(QString courseJsonStr)
{
    const QJsonObject course = QJsonDocument::fromJson(courseJsonStr.toUtf8()).object();
    const int courseType = course.value(QStringLiteral("course_type")).toInt(0);
    if (courseType == 0) {
        playCourseSimple(course.value(QStringLiteral("exe_file_path")).toString());
    } else if (courseType == 1) {
        QJsonObject user;
        const bool parsed = readCurrentUser(user, false);
        const int userType = parsed && user.value(QStringLiteral("Member")).toInt(0) != 0 ? 1 : 0;
        const QString movie = QDir::toNativeSeparators(course.value(QStringLiteral("swf_file_path")).toString());
        playFlashSimple(movie, userType);
    }
}

void VEMOMainWindow::playEncryptedVideo(QString videoId)
{
    qDebug() << "playEncryptedVideo()" << videoId;
    if (!m_aliMediaPlayer) {
        m_aliMediaPlayer = new AliMediaPlayer(this);
        connect(m_aliMediaPlayer, &AliMediaPlayer::errorOccurred, this, [this](const QString &errorMsg) {
            runModal(QStringLiteral("video player message"),
                     [&]() { MsgBox::showMessage(this, tr("Message"), errorMsg, {tr("Yes")}); });
        });
        // A video whose dialog was closed while it was being prepared stays stopped.
        connect(m_aliMediaPlayer, &AliMediaPlayer::prepareDone, this, [this]() {
            if (m_aliPlayerDialog && m_aliPlayerDialog->isVisible())
                m_aliMediaPlayer->aliPlayer()->start();
        });
    }
    if (!m_aliPlayerDialog) {
        m_aliPlayerDialog = new AliPlayerDialog(this);
        m_aliPlayerDialog->setWindowFlags(m_aliPlayerDialog->windowFlags() | Qt::WindowCloseButtonHint);
        m_aliPlayerDialog->setPlayer(m_aliMediaPlayer);
        connect(m_aliPlayerDialog->reachEndNotifyFrame(), &ReachEndNotifyFrame::suiTangLianXiButtonClicked, this,
                [this]() {
                    m_aliPlayerDialog->close();
                    onAliPlayerEndReached();
                });
    }
    m_aliPlayerDialog->setReachEndNotifyFrameVisible(false);
    m_aliPlayerDialog->show();
    m_aliPlayerDialog->playerFrame()->videoOutputFrame()->rebindPlayerView();
    m_aliPlayerDialog->setGeometry(geometry().adjusted(64, 64, -64, -64));
    m_aliPlayerDialog->playVideo(videoId);
}

void VEMOMainWindow::onAliPlayerEndReached()
{
    qDebug() << "onAliPlayerEndReached()";
    callPageFunction(QStringLiteral("jsOnAliPlayerEndReached"));
}

void VEMOMainWindow::upgradeApp(int, int)
{
    const QString path = ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe"));
    qDebug() << "VEMOMainWindow::upgradeApp strUpdateExePath:" << path;
    const bool started = QFileInfo(path).isFile()
                         && ProgramLauncher::instance()->startDetached(path, {}, QDir::currentPath());
    if (!started) {
        // Asked before quitting: a quit requested first would close this box at once.
        runModal(QStringLiteral("update message"), []() {
            QMessageBox box;
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(tr("提示"));
            box.setText(tr("更新文件丢失，请重新安装软件"));
            box.setStandardButtons(QMessageBox::Ok);
            box.button(QMessageBox::Ok)->setText(tr("确定"));
            box.exec();
        });
    }
    QCoreApplication::quit();
}

// --- single file transfers ----------------------------------------------------------------

bool VEMOMainWindow::isCourseServerAddress(const QUrl &url)
{
    const QString host = ServiceSettings::instance().courseFtp().host;
    if (!host.isEmpty() && url.isValid() && url.host().compare(host, Qt::CaseInsensitive) == 0)
        return true;
    qWarning() << "refused an address outside the course server:" << url.toString();
    callPageFunction(QStringLiteral("jsMessageBox"), tr("The address is not on the course server!"));
    return false;
}

bool VEMOMainWindow::isCourseFileServerAddress(const QUrl &url)
{
    // Scheme, host and port of the configured HTTP file server: the account must not travel to
    // another port of the same host, or over plain http where https is configured.
    const QUrl server(ServiceSettings::instance().filesBase(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int serverDefaultPort = server.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    if (url.isValid() && server.isValid() && !server.host().isEmpty() && url.userInfo().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && scheme == server.scheme().toLower() && url.host().compare(server.host(), Qt::CaseInsensitive) == 0
        && url.port(defaultPort) == server.port(serverDefaultPort))
        return true;
    qWarning() << "refused an address outside the course file server:" << url.toString(QUrl::RemoveUserInfo);
    callPageFunction(QStringLiteral("jsMessageBox"), tr("The address is not on the course server!"));
    return false;
}

QString VEMOMainWindow::chooseSaveFileName(const QString &filter, const QString &fileName)
{
    return QFileDialog::getSaveFileName(this, QString(), fileName, filter);
}

QString VEMOMainWindow::chooseOpenFileName(const QStringList &filters)
{
    return QFileDialog::getOpenFileName(this, QString(), QString(), filters.join(QStringLiteral(";;")));
}

void VEMOMainWindow::downloadFile(QString url)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!isCourseServerAddress(address))
        return;
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    const QString path = address.path();
    // The server takes names in GBK: each byte of the path travels as one Latin-1 character.
    // A name GBK cannot carry would go out with "?" in it and could fetch another file.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    const QByteArray gbkPath = gbk ? gbk->fromUnicode(path) : path.toLatin1();
    if (!gbk || gbk->toUnicode(gbkPath) != path) {
        qWarning() << "FTP download refused: the name cannot be sent in GBK";
        callPageFunction(QStringLiteral("jsMessageBox"), tr("An error ocurred when download file!"));
        return;
    }
    const QString remotePath = QString::fromLatin1(gbkPath);
    const QString fileName = QFileInfo(path).fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot >= 0 ? fileName.mid(dot + 1) : QString();
    QString target;
    if (!runModal(QStringLiteral("file dialog"), [&]() {
            target = chooseSaveFileName(tr("%1 File(*.%1)").arg(suffix), fileName);
        }))
        return;
    if (target.isEmpty())
        return;

    // Every transfer has its own client and file, so a second download cannot write into the first.
    auto *ftp = new FtpClient();
    auto *file = new QFile(target, ftp);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = file->errorString();
        delete ftp;
        runModal(QStringLiteral("file error message"),
                 [this, reason]() { QMessageBox::information(this, tr("Error"), reason, QMessageBox::Ok); });
        return;
    }
    connect(ftp, &FtpClient::stateChanged, ftp, [](int state) { qDebug() << "QFtp::stateChanged" << "state=" << state; });
    connect(ftp, &FtpClient::dataTransferProgress, ftp, [](qint64 done, qint64 total) {
        qDebug() << "QFtp::dataTransferProgress" << done << total;
    });
    QPointer<VEMOMainWindow> window(this);
    connect(ftp, &FtpClient::done, ftp, [ftp, window](bool error) {
        qDebug() << "QFtp::done" << "ok=" << !error;
        // The queue ends with the QUIT sent after the file's own end.
        if (ftp->property("vemoTransferEnded").toBool()) {
            ftp->deleteLater();
            if (window)
                emit window->fileDownloadEnded();
        }
    });

    ftp->connectToHost(account.host, account.port);
    ftp->login(account.user, account.password);
    qDebug() << "remote file path" << remotePath;
    const int getId = ftp->get(remotePath, file, FtpClient::Binary);

    QPointer<VEMOMainWindow> self(this);
    connect(ftp, &FtpClient::commandFinished, ftp, [self, ftp, file, getId](int id, bool error) {
        qDebug() << "QFtp::commandFinished" << "id=" << id << "ok=" << !error;
        if (id != getId)
            return;
        file->close();
        ftp->setProperty("vemoTransferEnded", true);
        ftp->close();
        if (!self)
            return;
        if (error) {
            qWarning() << "FTP download failed:" << ftp->errorString();
            self->callPageFunction(QStringLiteral("jsMessageBox"), tr("An error ocurred when download file!"));
        } else {
            self->callPageFunction(QStringLiteral("jsMessageBox"), tr("Download file finished!"));
        }
    });
}

void VEMOMainWindow::uploadProfilePhoto(const QString &folderUrl)
{
    if (!isCourseFileServerAddress(QUrl(folderUrl, QUrl::StrictMode)))
        return;
    QString localFile;
    if (!runModal(QStringLiteral("file dialog"), [&]() {
            localFile = chooseOpenFileName({tr("JPG File(*.jpg)"), tr("PNG File(*.png)")});
        }))
        return;
    if (localFile.isEmpty())
        return;
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + QFileInfo(localFile).suffix();
    const QString remoteUrl = folderUrl + QLatin1Char('/') + name;
    const ServiceAccount account = ServiceSettings::instance().courseFtp();

    auto *uploader = new FileUploader();
    uploader->m_userName = account.user;
    uploader->m_password = account.password;
    uploader->m_localFilePath = localFile;
    uploader->m_remoteUrl = remoteUrl;
    QPointer<VEMOMainWindow> self(this);
    connect(uploader, &FileUploader::uploadFinished, uploader, [self, uploader, remoteUrl](bool succeed, QString errorMsg) {
        uploader->deleteLater();
        if (!self)
            return;
        if (!succeed) {
            VEMOMainWindow *window = self.data();
            window->runModal(QStringLiteral("upload message"), [window, errorMsg]() {
                QMessageBox::information(window, tr("An error ocurred when upload head picture!"), errorMsg,
                                         QMessageBox::Ok);
            });
        } else
            self->callPageFunction(QStringLiteral("jsSetUploadedProfilePhotoUrl"), remoteUrl);
    });
    uploader->upload();
}

// --- events -------------------------------------------------------------------------------

void VEMOMainWindow::mousePressEvent(QMouseEvent *event)
{
    DropShadowWindow::mousePressEvent(event);
}

void VEMOMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseReleaseEvent(event);
}

void VEMOMainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseDoubleClickEvent(event);
}

void VEMOMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    DropShadowWindow::mouseMoveEvent(event);
}

void VEMOMainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isWindowMaskVisible())
        updateWindowMaskGeometry(m_maskHoleWidth, m_maskHoleHeight);
    if (m_roundProgressBar->isVisible())
        updateRoundProgressBarPos();
}

void VEMOMainWindow::resizeEvent(QResizeEvent *event)
{
    DropShadowWindow::resizeEvent(event);
    const bool maximized = isMaximized();
    ui->toolButton_windowMaxRestore->setStyleSheet(QString::fromLatin1(maximized ? restoreButtonStyle : maxButtonStyle));
    if (isWindowMaskVisible())
        updateWindowMaskGeometry(m_maskHoleWidth, m_maskHoleHeight);
    if (isYdjgWidgetVisible())
        updateYdjgWidgetGeometry(m_ydjgLeftSideWidth);
    if (m_roundProgressBar->isVisible())
        updateRoundProgressBarPos();
    reportWindowState();
}

void VEMOMainWindow::reportWindowState()
{
    const int state = isMaximized() ? 1 : 0;
    callPageFunctionIfDefined(QStringLiteral("jsSetWindowState"), QString::number(state));
    m_cefView->sendProcessMessage(QStringLiteral("WindowStateChanged"), {state});
}

void VEMOMainWindow::closeEvent(QCloseEvent *event)
{
    // A course open in the editor is saved as leaving the editor saves it.
    if (m_ydjgWidget)
        m_ydjgWidget->saveOpenCourse();
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}
