/*
 * Drives the shell's main window, a stack of a loading page, the main web page and, on demand, the
 * back office. A one-second timer looks up the probe host, and the result leads to goOnline or
 * goOffline, with m_strCurrentHtml recording which state holds. The page's requests arrive as
 * QConnect signals wired by connectBridge; answers go back through sendToPage with a result code,
 * some of them by way of globals set first. For playing, the window chooses between a movie file,
 * a launcher program and the layout of old disks.
 */
#include "cmainwidgetdialog.h"
#include "ui_cmainwidgetdialog.h"

#include "bridgegate.h"
#include "cdzswebpagedialog.h"
#include "cyindaoyedialog.h"
#include "cloadgifdialog.h"
#include "cmainflashdialog.h"
#include "cmainwebpagedialog.h"
#include "cmethodjiexi.h"
#include "cmonitousb.h"
#include "configini.h"
#include "coursecodecatalogue.h"
#include "coursefolders.h"
#include "dialogrunner.h"
#include "downloadthread.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "myappnativeeventfilter.h"
#include "pageresultcode.h"
#include "processfunctions.h"
#include "programlauncher.h"
#include "qconnect.h"
#include "qftptool.h"
#include "scriptdatareader.h"
#include "servicesettings.h"
#include "updaterfiles.h"
#include "versioncheck.h"
#include "webshellglobals.h"
#include "webshellstartpage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>

using ProcessFunctions::ProcessId;

namespace {

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The back office's page, shipped beside the program.
QString backOfficePage()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("localPage/index.html"));
}

// Accepts a single path component, so that a name joined to a folder stays directly inside it:
// "1203a" passes, while "", ".." and "a/b" do not.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString cleanAbsolute(const QString &folder)
{
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Empty when the path does not exist; the cleaned absolute path serves then. For an existing
    // path links are resolved, so two spellings of one folder compare equal.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

CMainWidgetDialog::CMainWidgetDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CMainWidgetDialog)
{
    ui->setupUi(this);
    m_strLauncherName.clear();
    g_iUserType = 1;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);

    // A running updater is ended before its file is swapped, since Windows does not let the file
    // of a running program be overwritten.
    closeProcessUpdate();
    swapInNewUpdater();
    setMouseTracking(true);

    // The engine's remote debugging only when the settings ask for it, and on this machine only.
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    bool portOk = false;
    const uint port = ServiceSettings::instance()
                          .value(QStringLiteral("webshell"), QStringLiteral("remote_debugging_port"))
                          .trimmed()
                          .toUInt(&portOk);
    // Must be settled before CMainWebPageDialog is made below, because Qt WebEngine reads the
    // variable when it starts. Empty text, "0" and "70000" all fail this test and leave the
    // variable unset.
    if (portOk && port > 0 && port <= 65535)
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(port));
    QNetworkProxyFactory::setUseSystemConfiguration(false);

    m_pMainWebPage = new CMainWebPageDialog(nullptr);
    m_pLoadGif = new CLoadGifDialog(nullptr);
    // The bridge that came with the page is connected by hand; those made later announce
    // themselves through bridgeCreated.
    connectBridge(m_pMainWebPage->connectObject());
    connect(m_pMainWebPage, &CMainWebPageDialog::bridgeCreated, this, &CMainWidgetDialog::connectBridge);

    m_pStackedLayout = new QStackedLayout(ui->scrollAreaWidgetContents);
    // Adding a page to the layout makes it a child of the scroll area's contents, which then owns
    // it. That is why the destructor does not delete the pages.
    m_pStackedLayout->addWidget(m_pLoadGif);
    m_pStackedLayout->addWidget(m_pMainWebPage);
    // applyWindowSize goes by the current page, so the loading page must be in front before the
    // call: the window then starts at 410 x 220 and m_bWindowZoom stays untouched.
    m_pStackedLayout->setCurrentIndex(0);
    applyWindowSize();

    m_pTimerHost = new QTimer(this);
    connect(m_pTimerHost, &QTimer::timeout, this, &CMainWidgetDialog::onTimerHost);
    m_pTimerHost->start(1000);
    m_pTimerShowHtml = new QTimer(this);
    // Connected but not started: goOffline starts it, and showHtmlSlot stops it again.
    connect(m_pTimerShowHtml, &QTimer::timeout, this, &CMainWidgetDialog::showHtmlSlot);

    connect(this, &CMainWidgetDialog::downloadDirFinished, this, &CMainWidgetDialog::onDownloadDirFinished,
            Qt::UniqueConnection);

    m_pDownloadThread = new DownloadThread;
    m_pDownloadThread->start(QThread::InheritPriority);
    connect(m_pDownloadThread, &DownloadThread::getCityCodeToJsSignal, this, &CMainWidgetDialog::getCityCodeToJs);
}

CMainWidgetDialog::~CMainWidgetDialog()
{
    clearDownloadTools();
    if (m_pDownloadThread) {
        // quit ends the thread's event loop and wait blocks until the thread has finished.
        // Deleting a QThread that still runs would bring the program down.
        m_pDownloadThread->quit();
        m_pDownloadThread->wait();
        delete m_pDownloadThread;
    }
    // These two have no parent and are made on first use, so they may still be null here, which
    // delete accepts.
    delete m_pMainFlash;
    delete m_pMonitorUSB;
    delete ui;
}

// --- start-up -------------------------------------------------------------------------------

void CMainWidgetDialog::closeProcessUpdate()
{
    ProcessId pid = 0;
    if (!ProcessFunctions::findProcessByName("vemoUpdate.exe", &pid))
        return;
    const bool killed = ProcessFunctions::killProcess(pid);
    CMethodJieXi::writeSystemLog(QStringLiteral("closeProcessUpdate%1 %2").arg(pid).arg(int(killed)));
    qDebug() << "bKill:" << killed;
}

void CMainWidgetDialog::swapInNewUpdater()
{
    // updateSoftwareSlot looks for the updater in the current directory too, so the working
    // directory must stay the same between the swap and the start.
    const QString folder = QDir::currentPath();
    const QString newPath = UpdaterFiles::newUpdaterPath(folder);
    qDebug() << "strUpdateFilePath:" << newPath;
    CMethodJieXi::writeSystemLog(QStringLiteral("strUpdateFilePath:%1").arg(newPath));
    const UpdaterFiles::Swap swap = UpdaterFiles::swapInNewUpdater(folder);
    if (!swap.newExists)
        return;
    CMethodJieXi::writeSystemLog(QStringLiteral("strUpdateOldFilePath:%1 %2").arg(swap.oldPath).arg(int(swap.oldExisted)));
    if (swap.oldExisted)
        CMethodJieXi::writeSystemLog(QStringLiteral("rename strUpdateOldFilePath:%1 %2").arg(int(swap.renamed)).arg(swap.error));
}

void CMainWidgetDialog::connectBridge(QConnect *bridge)
{
    // Runs once for each new bridge. The connections end with the bridge object, so an old one
    // needs no disconnecting, but a second call for the same bridge would have its requests
    // handled twice.
    if (!bridge)
        return;
    connect(bridge, &QConnect::uDiskConnectToJs, this, &CMainWidgetDialog::uDiskConnectToJsSlot);
    connect(bridge, &QConnect::playFlashConnectFromJs, this, &CMainWidgetDialog::playFlashConnectFromJsSlot);
    connect(bridge, &QConnect::versionInfoSignal, this, &CMainWidgetDialog::versionInfoSlot);
    connect(bridge, &QConnect::internetInfoSignal, this, &CMainWidgetDialog::internetInfoSlot);
    connect(bridge, &QConnect::showWindowMinSignal, this, &CMainWidgetDialog::showWindowMinSlot);
    connect(bridge, &QConnect::showWindowMaxSignal, this, &CMainWidgetDialog::showWindowMaxSlot);
    connect(bridge, &QConnect::closeWindowSignal, this, &CMainWidgetDialog::closeWindowSlot);
    connect(bridge, &QConnect::downloadFileSignal, this, &CMainWidgetDialog::totalFileProjectDirSlot);
    connect(bridge, &QConnect::updateSoftwareSignal, this, &CMainWidgetDialog::updateSoftwareSlot);
    connect(bridge, &QConnect::flashStatusSignal, this, &CMainWidgetDialog::flashStatusSlot);
    connect(bridge, &QConnect::updateFlashStatusSignal, this, &CMainWidgetDialog::updateFlashStatusSlot);
    // The page's report that it has loaded shares this slot with the timer started in goOffline;
    // whichever comes first brings the page to the front and stops the timer.
    connect(bridge, &QConnect::pageLoadFinishSignal, this, &CMainWidgetDialog::showHtmlSlot);
    connect(bridge, &QConnect::WindowsTitleReleaseSignal, this, &CMainWidgetDialog::WindowsTitleReleaseSlot);
    connect(bridge, &QConnect::windowsTitleClickedSignal, this, &CMainWidgetDialog::windowsTitleClickedSlot);
    connect(bridge, &QConnect::windowsTitleMoveSignal, this, &CMainWidgetDialog::windowsTitleMoveSlot);
    connect(bridge, &QConnect::widnwosTitleDbClickedSignal, this, &CMainWidgetDialog::widnwosTitleDbClickedSlot);
    connect(bridge, &QConnect::autoLoginSignal, this, &CMainWidgetDialog::autoLoginSlot);
    connect(bridge, &QConnect::teachHouTaiSignal, this, &CMainWidgetDialog::teachHouTaiSlot);
}

// --- size and title bar ---------------------------------------------------------------------

QSize CMainWidgetDialog::normalSize(const QSize &screen)
{
    // A 1280 x 1024 screen gives 1254 x 921, from 1254.4 and 921.6 with the fractions dropped.
    if (screen.width() >= 1920)
        return QSize(1440, 900);
    return QSize(int(screen.width() * 0.98), int(screen.height() * 0.9));
}

QWidget *CMainWidgetDialog::currentPage() const
{
    return m_pStackedLayout ? m_pStackedLayout->currentWidget() : nullptr;
}

// Works as a switch: each call goes from the work area size to the normal size or back, and
// m_bWindowZoom is true while the window fills the work area. The loading page is the exception,
// with a small window and no switch. Callers that want to keep the size must therefore not call
// this without need.
void CMainWidgetDialog::applyWindowSize()
{
    if (isVisible())
        raise();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect geometry = s->geometry();
    const int W = geometry.width();
    const int H = geometry.height();
    QWidget *page = currentPage();
    if (page && page->objectName() == QLatin1String("CLoadGifDialog")) {
        m_pMainWebPage->setFixedSize(400, 210);
        setFixedSize(410, 220);
        // Centred by the page's 400 x 210: on a 1920 x 1080 screen the offset is 760, 435.
        move(geometry.x() + (W - 400) / 2, geometry.y() + (H - 210) / 2);
        return;
    }
    if (m_bWindowZoom) {
        m_bWindowZoom = false;
        const QSize size = normalSize(geometry.size());
        m_pMainWebPage->setFixedSize(size);
        setFixedSize(size);
        // On a 1920 x 1080 screen the offset is 240, 90. Adding the screen's own origin keeps the
        // window on its screen when several are attached.
        move(geometry.x() + (W - size.width()) / 2, geometry.y() + (H - size.height()) / 2);
        qDebug() << "fffff:" << size.width() << size.height() << (W - size.width()) / 2 << (H - size.height()) / 2;
        return;
    }
    m_bWindowZoom = true;
    // The work area in the window system's own (logical) pixels: no conversion by resolution.
    const QRect work = s->availableGeometry();
    qDebug() << "width" << work.width() << work.height();
    m_pMainWebPage->setFixedSize(work.size());
    setFixedSize(work.size());
    move(work.topLeft());
}

void CMainWidgetDialog::windowsTitleClickedSlot()
{
    // A window that fills the work area is not dragged.
    if (m_bWindowZoom)
        return;
    m_bDragging = true;
    // The distance from the window's corner to the cursor. With the window at 400, 100 and the
    // cursor at 500, 120 it is 100, 20; a cursor moved to 530, 125 then puts the window at 430,
    // 105.
    m_pointDragOffset = QCursor::pos() - pos();
}

void CMainWidgetDialog::windowsTitleMoveSlot()
{
    if (!m_bDragging)
        return;
    const QPoint target = QCursor::pos() - m_pointDragOffset;
    if (target == pos())
        return;
    move(target);
    // Measured again from where the window really is, so a position adjusted by the window system
    // becomes the base of the next step.
    m_pointDragOffset = QCursor::pos() - pos();
}

void CMainWidgetDialog::WindowsTitleReleaseSlot()
{
    if (!m_bWindowZoom)
        m_bDragging = false;
}

void CMainWidgetDialog::widnwosTitleDbClickedSlot()
{
    qDebug() << "widnwosTitleDbClickedSlot:" << m_bWindowZoom;
    applyWindowSize();
}

void CMainWidgetDialog::showWindowMaxSlot()
{
    applyWindowSize();
}

void CMainWidgetDialog::showWindowMinSlot()
{
    qDebug() << "m_bWindowZoom:" << m_bWindowZoom;
    // showMinimized causes a window state change. With the flag cleared first, changeEvent skips
    // the resize for that change and sets the flag again, so the next one, the return from
    // minimised, does resize.
    m_bRestoreSize = false;
    showMinimized();
}

void CMainWidgetDialog::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (m_bRestoreSize) {
        // applyWindowSize switches the size, so the flag is turned round first to get the old size
        // back: true becomes false, the call takes the work area branch and sets it to true again.
        m_bWindowZoom = !m_bWindowZoom;
        applyWindowSize();
    } else {
        m_bRestoreSize = true;
    }
    update();
    repaint();
    event->ignore();
}

void CMainWidgetDialog::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    qDebug() << "mousePressEvent";
}

bool CMainWidgetDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The widget is told by its object name. label_close ends the whole program, while
        // label_exist closes this window by way of closeEvent. The result is false in either case,
        // so the press still reaches the widget.
        const QString name = watched->objectName();
        if (name == QLatin1String("label_max")) {
            applyWindowSize();
        } else if (name == QLatin1String("label_min")) {
            showMinimized();
        } else if (name == QLatin1String("label_close")) {
            m_pMainWebPage->releaseWebView();
            QCoreApplication::quit();
        } else if (name == QLatin1String("label_exist")) {
            close();
        }
    }
    return false;
}

void CMainWidgetDialog::closeEvent(QCloseEvent *event)
{
    m_pMainWebPage->releaseWebView();
    CourseFolders::removeFolderOfDownload();
    event->accept();
}

void CMainWidgetDialog::closeWindowSlot()
{
    // Does the two clean-up steps of closeEvent itself, so they do not depend on quit delivering a
    // close event.
    m_pMainWebPage->releaseWebView();
    CourseFolders::removeFolderOfDownload();
    QCoreApplication::quit();
}

// --- probe and page switch ------------------------------------------------------------------

void CMainWidgetDialog::onTimerHost()
{
    // One look-up at a time: with a slow resolver they piled up, and a late failure aborted the
    // start page check a newer success had begun.
    if (m_iProbeLookupId != -1)
        return;
    // Captured by the callback below: stopProbing raises m_iProbeRound, so a result that was
    // already on its way carries an old number and is dropped.
    const int round = m_iProbeRound;
    m_iProbeLookupId = QHostInfo::lookupHost(ServiceSettings::instance().probeHost(), this,
                                             [this, round](const QHostInfo &host) {
                                                 if (round != m_iProbeRound)
                                                     return;
                                                 // -1 means no look-up is running. It is set before
                                                 // the result is handled, so the next tick can look
                                                 // up again whatever the result leads to.
                                                 m_iProbeLookupId = -1;
                                                 onLookupHost(host);
                                             });
}

void CMainWidgetDialog::stopProbing()
{
    m_pTimerHost->stop();
    // The abort needs the id, so it comes before the id is reset; the raised round number then
    // covers a result the abort came too late for.
    if (m_iProbeLookupId != -1)
        QHostInfo::abortHostLookup(m_iProbeLookupId);
    m_iProbeLookupId = -1;
    ++m_iProbeRound;
}

void CMainWidgetDialog::internetInfoSlot()
{
    g_iLocalVersion = 22;
    const QString flash = ConfigIni::read(QStringLiteral("p3"));
    const QString skip = ConfigIni::read(QStringLiteral("p5"));
    qDebug() << "strBanBenHao：" << skip << flash;
    g_iSkipVersion = ConfigIni::readNumber(QStringLiteral("p5"));
    g_iFlashStatus = ConfigIni::readNumber(QStringLiteral("p3"));
    // Asks at once instead of waiting for the next tick. If a look-up is already running this does
    // nothing, and that one brings the result.
    onTimerHost();
}

bool CMainWidgetDialog::isOnline() const
{
    // The state is the page in place: a web address while online, the local marker while offline.
    return m_strCurrentHtml.startsWith(QLatin1String("http:")) || m_strCurrentHtml.startsWith(QLatin1String("https:"));
}

void CMainWidgetDialog::onLookupHost(QHostInfo host)
{
    if (host.error() != QHostInfo::NoError) {
        qDebug() << "Lookup failed:" << host.errorString();
        // A start page check still under way could succeed later and put the window online against
        // this failure, so it is ended first.
        abortStartPageCheck();
        goOffline();
        return;
    }
    // While online, a look-up that succeeds only refreshes the flags; the start page is asked on
    // the way to online, not each second.
    if (isOnline()) {
        g_strInternetState = QStringLiteral("1");
        m_strInternet = g_strInternetState;
        return;
    }
    // A name that resolves is no platform that answers: the start page must answer, in time,
    // before the shell goes online.
    checkStartPage();
}

void CMainWidgetDialog::checkStartPage()
{
    if (m_pStartPageReply)
        return;   // one check at a time; its end decides
    const QUrl start(WebShellStartPage::address());
    const QString scheme = start.scheme().toLower();
    if (!start.isValid() || start.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        goOnline();   // nothing to ask: the page shows what it can
        return;
    }
    if (!m_pNetwork)
        m_pNetwork = new QNetworkAccessManager(this);
    m_pStartPageReply = VersionCheck::get(start, m_pNetwork, startPageDeadline);
    QNetworkReply *reply = m_pStartPageReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A reply that is no longer the current one only deletes itself and decides nothing.
        if (m_pStartPageReply != reply)
            return;
        // Cleared before the outcome is acted on, so a later look-up can start a new check.
        m_pStartPageReply = nullptr;
        // Any HTTP answer counts: the page itself shows a server's error.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
                              && reply->error() != QNetworkReply::OperationCanceledError;
        CMethodJieXi::writeSystemLog(QStringLiteral("start page check: %1").arg(answered ? 1 : 0));
        if (answered)
            goOnline();
        else
            goOffline();
    });
}

void CMainWidgetDialog::abortStartPageCheck()
{
    if (!m_pStartPageReply)
        return;
    QNetworkReply *reply = m_pStartPageReply;
    // abort makes the reply emit finished, possibly inside this call. With the member already null
    // the handler takes the reply for an old one and does not run goOffline itself.
    m_pStartPageReply = nullptr;
    reply->abort();
}

void CMainWidgetDialog::goOffline()
{
    // True on the first failure, when no page is set yet, and when coming from online. Further
    // failures find the local path here and only refresh the flags, so the page is not set up
    // again every second.
    if (isOnline() || m_strCurrentHtml.isEmpty()) {
        m_pMainWebPage->setupWebChannel();   // the window connects through bridgeCreated
        m_pTimerShowHtml->start(3000);
        m_strCurrentHtml = QDir::currentPath() + QStringLiteral("/localPage/index.html");
        qDebug() << "m_strCurrentHtml1:" << m_strCurrentHtml;
        // With status 0 playFlashConnectFromJsSlot tries the movie file first. The value stored
        // under "p3" is not changed.
        g_iFlashStatus = 0;
    }
    g_strInternetState = QStringLiteral("0");
    m_strInternet = g_strInternetState;
}

void CMainWidgetDialog::goOnline()
{
    if (!isOnline()) {
        qDebug() << "Lookup true:" << "m_strCurrentHtml2:" << m_strCurrentHtml;
        m_pMainWebPage->setupWebChannel();
        const QString start = WebShellStartPage::address();
        const bool web = start.startsWith(QLatin1String("http:")) || start.startsWith(QLatin1String("https:"));
        // isOnline looks only at how this string begins. Any other start address is replaced by
        // the bare "http:", since the window would otherwise count as offline and be set up again
        // after the next check.
        m_strCurrentHtml = web ? start : QStringLiteral("http:");   // marks the online state all the same
        applyWindowSize();
        m_pMainWebPage->waitForXpRender(QString());
    }
    g_strInternetState = QStringLiteral("1");
    m_strInternet = g_strInternetState;
}

void CMainWidgetDialog::showHtmlSlot()
{
    qDebug() << "showHtmlSlot::";
    CMethodJieXi::writeSystemLog(QStringLiteral("KEY_LOAD_DISK："));
    CMethodJieXi::writeSystemLog(now() + QStringLiteral(" 10"));
    // Both messages go out on each call, also when the main page is in front already.
    m_pMainWebPage->sendToPage(QString(), PageLoadDisk);
    m_pMainWebPage->sendToPage(m_strInternet, PageCheckInternet);
    QWidget *page = currentPage();
    qDebug() << "widget objName:" << (page ? page->objectName() : QString());
    // The resize belongs to the change of page only: with the main page in front, another
    // applyWindowSize would switch the window's size.
    if (!page || page->objectName() != QLatin1String("CMainWebPageDialog")) {
        m_pStackedLayout->setCurrentWidget(m_pMainWebPage);
        applyWindowSize();
    }
    CMethodJieXi::writeSystemLog(now() + QStringLiteral(" 13"));
    // The timer repeats, so without this the slot would run again every three seconds after going
    // offline.
    m_pTimerShowHtml->stop();
}

void CMainWidgetDialog::getCityCodeToJs(QString strCode)
{
    m_pMainWebPage->sendToPage(strCode, PageCityCode);
}

void CMainWidgetDialog::onTimerMsg()
{
    m_pMainWebPage->sendTimerMsg();
}

// --- version, Flash status, updater ---------------------------------------------------------

void CMainWidgetDialog::versionInfoSlot()
{
    // Offline, and with an unusable address below, the page is answered with an empty list instead
    // of being left waiting.
    if (g_strInternetState != QLatin1String("1")) {
        answerVersion(QList<struSoftwareVersion>());
        return;
    }
    // The page hears the answer through its version signal: the call returns at once, and a
    // query under way answers every call made meanwhile.
    if (m_pVersionReply)
        return;
    if (!m_pNetwork)
        m_pNetwork = new QNetworkAccessManager(this);
    const QUrl url = VersionCheck::newEditionUrl();
    if (!url.isValid() || url.host().isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("strInfo error:"));
        answerVersion(QList<struSoftwareVersion>());
        return;
    }
    m_pVersionReply = VersionCheck::get(url, m_pNetwork);
    QNetworkReply *reply = m_pVersionReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (m_pVersionReply != reply)
            return;
        // Cleared before the answer goes out, so a question the page asks in return starts a new
        // query.
        m_pVersionReply = nullptr;
        QList<struSoftwareVersion> list;
        if (reply->error() != QNetworkReply::NoError) {
            CMethodJieXi::writeSystemLog(QStringLiteral("strInfo error:"));
        } else {
            ScriptDataReader reader;
            reader.loadText(QString::fromUtf8(reply->readAll()));
            const QString info = ScriptDataReader::str(reader.value(), QStringLiteral("Info"));
            qDebug() << "strInfo:::" << info;
            CMethodJieXi::writeSystemLog(QStringLiteral("strInfo CityCode:%1").arg(info));
            struSoftwareVersion version;
            // " 25 " gives 25. Text that is no number gives 0, so it still adds an entry, while a
            // network error leaves the list empty.
            version.version_num = info.trimmed().toInt();
            list.append(version);
        }
        answerVersion(list);
    });
}

void CMainWidgetDialog::answerVersion(const QList<struSoftwareVersion> &list)
{
    g_iLocalVersion = 22;
    g_iFlashStatus = ConfigIni::readNumber(QStringLiteral("p3"));
    g_iSkipVersion = ConfigIni::readNumber(QStringLiteral("p5"));
    qDebug() << "strBanBenHao1：" << g_iSkipVersion << g_iFlashStatus;
    // The message below carries an empty text, so the answer travels in the globals; they must be
    // set before sendToPage.
    g_listSoftwareVersion = list;
    m_pMainWebPage->sendToPage(QString(), PageVersionInfo);
    emit versionAnswered();
}

void CMainWidgetDialog::updateFlashStatusSlot(QString strFlashStatus)
{
    // The value in memory and the one under "p3" change together; answerVersion and
    // internetInfoSlot read "p3" again and would otherwise bring the old status back.
    g_iFlashStatus = strFlashStatus.toInt();
    ConfigIni::write(QStringLiteral("p3"), strFlashStatus);
}

void CMainWidgetDialog::flashStatusSlot()
{
    m_pMainWebPage->sendToPage(QString::number(g_iFlashStatus), PageFlashStatus);
}

void CMainWidgetDialog::updateSoftwareSlot(QString strUpdateSoftware)
{
    if (strUpdateSoftware != QLatin1String("1"))
        return;
    const QString path = UpdaterFiles::updaterPath(QDir::currentPath());
    CMethodJieXi::writeSystemLog(QStringLiteral("strUpdateExePath:") + path);
    qDebug() << "strUpdateExePath:" << path;
    if (QFileInfo(path).isFile()) {
        // Started detached, the updater goes on running after this program has quit below.
        ProgramLauncher::instance()->startDetached(path, {}, QDir::currentPath());
        m_pMainWebPage->releaseWebView();
        QCoreApplication::quit();
        return;
    }
    QMessageBox box(QMessageBox::Information, tr("提示"), tr("更新文件丢失，请重新安装软件"), QMessageBox::Ok);
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setText(tr("确定"));
    DialogRunner::exec(&box);
}

void CMainWidgetDialog::autoLoginSlot()
{
    CMethodJieXi::writeSystemLog(now() + QStringLiteral(" autoLoginSlot1"));
    // The answer is the id followed by two empty fields: "abc" gives "abc,,", and an empty id
    // gives ",,".
    const QString loginId = ConfigIni::read(QStringLiteral("p4"));
    // The LoginID signs the teacher in: it is passed on, never written to a log.
    const QString answer = loginId + QStringLiteral(",,");
    CMethodJieXi::writeSystemLog(now() + QStringLiteral(" autoLoginSlot6"));
    m_pMainWebPage->sendToPage(answer, PageAutoLogin);
}

// --- back office and course disks -----------------------------------------------------------

void CMainWidgetDialog::teachHouTaiSlot()
{
    // Made on the first visit and kept in the stack; later visits load the page into the same
    // dialog.
    if (!m_pBackOffice) {
        m_pBackOffice = new CDzsWebPageDialog(nullptr);
        m_pStackedLayout->addWidget(m_pBackOffice);
    }
    // The page is allowed and its bridges are registered and connected before loadPages, so that
    // they are in place when its scripts start.
    BridgeGate::allowLocalPage(backOfficePage());
    m_pBackOffice->registerBridges();
    // The page's way back and the window's buttons in its top bar, as on the main page.
    for (QConnect *bridge : {m_pBackOffice->topBridge(), m_pBackOffice->leftBridge()}) {
        connect(bridge, &QConnect::backToMainPageSignal, this, &CMainWidgetDialog::backToMainPageSlot);
        connect(bridge, &QConnect::showWindowMinSignal, this, &CMainWidgetDialog::showWindowMinSlot);
        connect(bridge, &QConnect::showWindowMaxSignal, this, &CMainWidgetDialog::showWindowMaxSlot);
        connect(bridge, &QConnect::closeWindowSignal, this, &CMainWidgetDialog::closeWindowSlot);
    }
    // The regular probing rests while the back office is in front; backToMainPageSlot starts it
    // again with the same period.
    m_pTimerHost->stop();
    const QString page = QUrl::fromLocalFile(backOfficePage()).toString();
    m_pBackOffice->loadPages(page, page);
    // The demo courses, or the platform's: the cards of the course projects.
    m_pBackOffice->projectList()->loadProjects();
    m_pStackedLayout->setCurrentWidget(m_pBackOffice);
}

void CMainWidgetDialog::backToMainPageSlot()
{
    // Both bridges of the back office lead here. After the first signal another page is in front,
    // and a repeated one ends at this test.
    if (!m_pBackOffice || currentPage() != m_pBackOffice)
        return;
    m_pStackedLayout->setCurrentWidget(m_pMainWebPage);
    m_pTimerHost->start(1000);
}

void CMainWidgetDialog::uDiskConnectToJsSlot()
{
    // The monitor and its connections are made once, at the page's first request; connecting again
    // on each request would send the page its list several times over. Later requests only scan
    // again.
    if (!m_pMonitorUSB) {
        m_pMonitorUSB = new CMonitoUSB(nullptr);
        connect(m_pMonitorUSB, &CMonitoUSB::uDiskCourseConnectJsSignal, this, &CMainWidgetDialog::uDiskCourseConnectJsSlot);
        // Told after the scan that found it: a box's loop must not run inside the scan.
        connect(m_pMonitorUSB->filter(), &MyAppNativeEventFilter::descriptorRefused, this,
                [](const QString &text) { DialogRunner::showNotice(text); }, Qt::QueuedConnection);
    }
    m_pMonitorUSB->rescanCourseDisks();
}

void CMainWidgetDialog::uDiskCourseConnectJsSlot()
{
    m_pMainWebPage->uDiskCourseToJsSlot();
}

// --- playing --------------------------------------------------------------------------------

QString CMainWidgetDialog::localPath(const QString &folder)
{
    // Works on a copy, so the caller's text stays as it was. "D:\course\3a" becomes
    // "D:/course/3a", to which the callers add "/" and a file name.
    return QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void CMainWidgetDialog::playMovie(const QString &movie)
{
    if (!m_pMainFlash)
        m_pMainFlash = new CMainFlashDialog(nullptr);
    // Comes before show because it sets the window's geometry, so the window appears at its full
    // size straight away.
    m_pMainFlash->playMovie(movie);
    m_pMainFlash->show();
}

void CMainWidgetDialog::playFlashConnectFromJsSlot(QString strFileDir, QString strFileName)
{
    qDebug() << "strFileDir:" << strFileDir << strFileName;
    // A web folder goes straight to the Flash window; the tests further down concern files on
    // disk.
    if (strFileDir.contains(QLatin1String("http:"))) {
        const QString movie = strFileDir + QLatin1Char('/') + strFileName;
        qDebug() << "strFilePath:" << movie;
        playMovie(movie);
        return;
    }
    qDebug() << "strFilePath1:" << g_iFlashStatus;
    const QString folder = localPath(strFileDir);
    // Half a course plays nothing: neither its movie nor a launcher it may hold in part.
    if (CourseFolders::liesInIncomplete(folder)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course not downloaded whole: %1").arg(folder));
        return;
    }
    // Status 1 skips the movie file and goes on to the launcher. With another status the file
    // comes first and the launcher is the way out when it is missing. Folder "E:/1203a" and name
    // "start.swf" give "E:/1203a/start.swf".
    if (g_iFlashStatus != 1) {
        const QString movie = folder + QLatin1Char('/') + localPath(strFileName);
        qDebug() << "strFilePath:" << movie;
        if (QFileInfo(movie).isFile()) {
            playMovie(QFileInfo(movie).absoluteFilePath());
            return;
        }
        qDebug() << "file no exist swf";
    }
    // The result is false when there is no launcher, when its folder is not allowed and when it is
    // open already; the old disk layout is tried in all three cases.
    if (!playFlashByExe(folder))
        playFlashByOldDisk(folder);
}

// Decides whether a program may be started from a folder: it must lie inside a course folder or be
// the very folder of a disk in g_listDiskCourse. A subfolder of such a disk does not match. Both
// sides pass through cleanAbsolute, so "E:/" and "E:/." count as the same folder.
bool CMainWidgetDialog::launcherFolderAllowed(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString clean = cleanAbsolute(folder);
    if (CourseFolders::isInsideCourseFolder(clean))
        return true;
    for (const struDiskCourse &course : qAsConst(g_listDiskCourse)) {
        if (!course.strDir.isEmpty() && cleanAbsolute(course.strDir) == clean)
            return true;
    }
    return false;
}

bool CMainWidgetDialog::playFlashByExe(QString strFileDir)
{
    const QString folder = localPath(strFileDir);
    if (!m_strLauncherName.isEmpty()) {
        ProcessId pid = 0;
        // Looks for the launcher of the last start by name and by folder together. Before the
        // first start the name is empty and the test is skipped.
        if (ProcessFunctions::findProcessByNameIn(m_strLauncherFolder, m_strLauncherName.toLocal8Bit().constData(), &pid))
            return false;   // the launcher is open already
    }
    // The digit comes from g_strCourseNum, not from the folder, so that global must hold the
    // course to be played before this runs.
    const QString digit = g_strCourseNum.left(1);
    QString name = launcherForSubject(digit);
    qDebug() << "sss:" << digit << folder;
    QStringList candidates;
    if (digit == QLatin1String("1"))
        candidates = QStringList{QStringLiteral("tovrak.exe"), QStringLiteral("sorla.exe")};
    else if (digit == QLatin1String("2"))
        candidates = QStringList{QStringLiteral("tovmel.exe"), QStringLiteral("mentu.exe")};
    else if (digit == QLatin1String("3"))
        candidates = QStringList{QStringLiteral("tovsix.exe"), QStringLiteral("tovpen.exe"), QStringLiteral("vandri.exe")};
    for (const QString &candidate : qAsConst(candidates)) {
        const QString path = folder + QLatin1Char('/') + candidate;
        if (digit == QLatin1String("3"))
            qDebug() << "strExeName:" << path;
        // The loop goes on after a hit, so the last candidate present wins: with both tovrak.exe
        // and sorla.exe there, sorla.exe is taken. With none present the default name stays, and
        // for "3" that is empty.
        if (QFileInfo::exists(path))
            name = candidate;
    }
    if (name.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + name;
    qDebug() << "strFilePath:::" << path;
    if (!QFileInfo(path).isFile())
        return false;
    // Checked before anything is remembered or started, so a refusal leaves the name and folder of
    // the last launcher as they were.
    if (!launcherFolderAllowed(folder)) {
        qDebug() << "playFlashByExe: not a course disk or a local course folder:" << folder;
        return false;
    }
    // Kept for the test at the top of the next call, which must find the process under this name
    // and folder. The folder is the launcher's working directory as well.
    m_strLauncherName = name;
    m_strLauncherFolder = QFileInfo(path).absolutePath();
    ProgramLauncher::instance()->startDetached(QFileInfo(path).absoluteFilePath(), {}, m_strLauncherFolder);
    return true;
}

void CMainWidgetDialog::playFlashByOldDisk(QString strFileDir)
{
    // The course number becomes a folder name in the path, so it must be a single component.
    // "1203a" with folder "E:" gives "E:/1203a/start.swf"; an empty number plays nothing.
    if (!plainName(g_strCourseNum))
        return;
    const QString movie = localPath(strFileDir) + QLatin1Char('/') + g_strCourseNum + QStringLiteral("/start.swf");
    qDebug() << "strFilePath old:" << movie;
    if (QFileInfo(movie).isFile())
        playMovie(QFileInfo(movie).absoluteFilePath());
}
