// The web shell's main window without the platform: sizes, the probe and the page switch,
// playing courses, the updater, the sign-in answer, course disks and the back office.
#include "cdzswebpagedialog.h"
#include "cloadgifdialog.h"
#include "cyindaoyedialog.h"
#include "flashwindow.h"
#include "cmainflashdialog.h"
#include "cmainwebpagedialog.h"
#include "cmainwidgetdialog.h"
#include "configini.h"
#include "coursecodecatalogue.h"
#include "coursefolders.h"
#include "dialogrunner.h"
#include "frmmessageboxdialog.h"
#include "flashcontrol.h"
#include "hostileserver.h"
#include "qaxwidget.h"
#include "qconnect.h"
#include "recordingprogramlauncher.h"
#include "servicesettings.h"
#include "volumes.h"
#include "webshellglobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

namespace {

void makeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QHostInfo lookup(bool ok)
{
    QHostInfo info;
    if (!ok) {
        info.setError(QHostInfo::HostNotFound);
        info.setErrorString(QStringLiteral("not found"));
    }
    return info;
}

} // namespace

class TestMainWidgetDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void normalSize_data();
    void normalSize();
    void sizeModes();
    void probeOfflineThenOnline();
    void silentPlatformIsOffline_data();
    void silentPlatformIsOffline();
    void playing_data();
    void playing();
    void launcherAlreadyRunningPlaysTheOldLayout();
    void playsAMovie();
    void updater_data();
    void updater();
    void autoLoginAnswer();
    void courseDisksReachThePage();
    void refusedCourseDiskIsTold();
    void backOfficeOpensOnce();
    void backOfficeAnswersWithTheDatabaseSilent();
    void closingRemovesThePartlyDownloadedCourse();
    void resultTextsAlwaysChange();
    void remoteDebugging_data();
    void remoteDebugging();

private:
    CMainWidgetDialog *makeWindow();

    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
    QStringList m_scripts;
    QList<VolumeInfo> m_volumes;
};

void TestMainWidgetDialog::initTestCase()
{
    qRegisterMetaType<QConnect *>();
    // The probe looks up nothing: every look-up fails at once (offline).
    qputenv("VEMO_PLATFORM_PROBE_HOST", "");
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", "http://platform.invalid/webshell/index.html");
    ServiceSettings::instance().reload();
    Volumes::setVolumeListOverride([this]() { return m_volumes; });
    QConnect::setScriptObserver([this](QWebEnginePage *, const QString &script) { m_scripts << script; });
}

void TestMainWidgetDialog::cleanupTestCase()
{
    QConnect::setScriptObserver({});
    Volumes::setVolumeListOverride({});
    DialogRunner::setRunner({});
}

void TestMainWidgetDialog::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    makeFile(QStringLiteral("work/Course/keep.txt"));
    m_scripts.clear();
    m_volumes.clear();
    g_listDiskCourse.clear();
    g_strCurFtpPath.clear();
    g_iFlashStatus = 0;
    g_strCourseNum.clear();
}

void TestMainWidgetDialog::cleanup()
{
    DialogRunner::setRunner({});
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", "http://platform.invalid/webshell/index.html");
    ServiceSettings::instance().reload();
    QDir::setCurrent(m_previous);
    delete m_dir;
}

CMainWidgetDialog *TestMainWidgetDialog::makeWindow()
{
    auto *window = new CMainWidgetDialog;
    window->stopProbing();   // the tests drive the look-ups themselves
    return window;
}

void TestMainWidgetDialog::normalSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1440, 900);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(1338, 691);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(784, 540);
}

void TestMainWidgetDialog::normalSize()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, size);
    QCOMPARE(CMainWidgetDialog::normalSize(screen), size);
}

// Loading size while the loading page shows; then normal size, centred, and the work area on a
// double click of the page's title bar, where the title bar cannot be dragged.
void TestMainWidgetDialog::sizeModes()
{
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    const QRect screen = window->screen()->geometry();
    QCOMPARE(window->size(), QSize(410, 220));
    QCOMPARE(window->pos(), QPoint(screen.x() + (screen.width() - 400) / 2, screen.y() + (screen.height() - 210) / 2));
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(window->loadingPage()));

    window->showHtmlSlot();   // the page switch
    const QSize normal = CMainWidgetDialog::normalSize(screen.size());
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(window->mainWebPage()));
    QCOMPARE(window->size(), normal);
    QCOMPARE(window->pos(), QPoint(screen.x() + (screen.width() - normal.width()) / 2,
                                   screen.y() + (screen.height() - normal.height()) / 2));
    QVERIFY(!window->isWindowZoom());

    window->widnwosTitleDbClickedSlot();
    QVERIFY(window->isWindowZoom());
    QCOMPARE(window->size(), window->screen()->availableGeometry().size());
    QCOMPARE(window->pos(), window->screen()->availableGeometry().topLeft());
    const QPoint before = window->pos();
    window->windowsTitleClickedSlot();
    window->windowsTitleMoveSlot();
    QCOMPARE(window->pos(), before);

    window->widnwosTitleDbClickedSlot();   // back to the normal size
    QCOMPARE(window->size(), normal);
    // The page switch again (the page finished loading once more): the size stays.
    window->showHtmlSlot();
    QCOMPARE(window->size(), normal);
}

// Offline from the start: a new bridge, and 3 seconds later the page is told to load the disks
// and that it is offline. A later successful look-up goes online exactly once.
void TestMainWidgetDialog::probeOfflineThenOnline()
{
    QScopedPointer<CMainWidgetDialog> window(new CMainWidgetDialog);
    QSignalSpy bridges(window->mainWebPage(), &CMainWebPageDialog::bridgeCreated);
    QCOMPARE(window->probeTimer()->interval(), 1000);
    QVERIFY(window->probeTimer()->isActive());

    QTRY_COMPARE_WITH_TIMEOUT(bridges.count(), 1, 10000);   // the first look-up failed
    QCOMPARE(g_strInternetState, QStringLiteral("0"));
    QCOMPARE(window->pageSwitchTimer()->interval(), 3000);
    QVERIFY(window->pageSwitchTimer()->isActive());
    QVERIFY(window->currentHtml().endsWith(QLatin1String("/localPage/index.html")));
    QVERIFY(m_scripts.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_scripts, (QStringList{QStringLiteral("loadDisk()"), QStringLiteral("checkInternet(0)")}), 15000);
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(window->mainWebPage()));
    QVERIFY(!window->pageSwitchTimer()->isActive());

    // More failures while offline change nothing.
    window->onLookupHost(lookup(false));
    QCOMPARE(bridges.count(), 1);
    QVERIFY(!window->pageSwitchTimer()->isActive());

    // The name resolves and the start page answers.
    HostileServer platform(HostileServer::Answer);
    QVERIFY(platform.listen());
    const QString start = platform.url(QStringLiteral("/webshell/index.html"));
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", start.toUtf8());
    ServiceSettings::instance().reload();
    window->stopProbing();
    window->onLookupHost(lookup(true));
    window->onLookupHost(lookup(true));
    window->onLookupHost(lookup(true));
    QTRY_COMPARE_WITH_TIMEOUT(bridges.count(), 2, 30000);   // exactly one switch online
    QCOMPARE(platform.connections(), 1);                    // one check of the start page
    window->onLookupHost(lookup(true));
    QCOMPARE(bridges.count(), 2);
    QCOMPARE(g_strInternetState, QStringLiteral("1"));
    QCOMPARE(window->currentHtml(), start);
    // The new bridge is the window's: its signals reach the window's slots.
    auto *bridge = bridges.last().first().value<QConnect *>();
    QCOMPARE(bridge, window->mainWebPage()->connectObject());
    QVERIFY(window->isWindowZoom());   // the size routine ran: the work area now
    window->onLookupHost(lookup(false));
    QCOMPARE(bridges.count(), 3);   // lost again: offline, with a new bridge
    QVERIFY(window->pageSwitchTimer()->isActive());
}

void TestMainWidgetDialog::silentPlatformIsOffline_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("no answer at all") << int(HostileServer::Silent);
    QTest::newRow("a byte now and then") << int(HostileServer::Trickle);
}

// A platform whose name resolves and whose server takes connections but never finishes an
// answer: the shell counts as offline and shows the offline page, not the loading window for good.
void TestMainWidgetDialog::silentPlatformIsOffline()
{
    QFETCH(int, mode);
    HostileServer platform(HostileServer::Mode(mode), 500, 600);
    QVERIFY(platform.listen());
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", platform.url(QStringLiteral("/webshell/index.html")).toUtf8());
    ServiceSettings::instance().reload();
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    window->onLookupHost(lookup(true));
    QTRY_VERIFY_WITH_TIMEOUT(window->currentHtml().endsWith(QLatin1String("/localPage/index.html")), 60000);
    QCOMPARE(g_strInternetState, QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(window->currentPage(), static_cast<QWidget *>(window->mainWebPage()), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(QStringLiteral("checkInternet(0)")), 15000);
    QCOMPARE(platform.tricklesEnded(), 0);   // given up while the server still held its answer
    // The offline page says why.
    auto *offline = window->mainWebPage()->findChild<QLabel *>(QStringLiteral("label_offline"));
    QVERIFY(offline);
    QVERIFY(offline->isVisibleTo(window.data()));
    QVERIFY(offline->text().startsWith(QStringLiteral("暂时无法连接教学平台")));
    // The frameless window has no title bar without the page: the offline page closes it.
    window->show();
    auto *quit = window->mainWebPage()->findChild<QPushButton *>(QStringLiteral("pushButton_offlineQuit"));
    QVERIFY(quit && quit->isVisible());
    QCOMPARE(quit->text(), QStringLiteral("退出软件"));
    quit->click();
    QVERIFY(!window->isVisible());
}

// Which launcher starts, from where; a folder that is no course disk and not in the course
// folder starts nothing.
void TestMainWidgetDialog::playing_data()
{
    QTest::addColumn<QString>("folder");       // relative to the current folder; "disk:" for a detected disk
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("courseNum");
    QTest::addColumn<int>("flashStatus");
    QTest::addColumn<QString>("started");      // file name started, "" for none

    QTest::newRow("Chinese course folder") << "work/Course/c1101a" << QStringList{"tovrak.exe", "start.swf"}
        << "1101a" << 1 << "tovrak.exe";
    QTest::newRow("later candidate wins") << "work/Course/c1" << QStringList{"tovrak.exe", "sorla.exe"} << "1101a" << 1
        << "sorla.exe";
    QTest::newRow("English: vandri wins over tovsix") << "work/Course/e" << QStringList{"tovsix.exe", "vandri.exe"}
        << "3101a" << 1 << "vandri.exe";
    QTest::newRow("series: the catalogue's launcher") << "work/Course/s" << QStringList{"kamiru.exe"} << "6201a" << 0
        << "kamiru.exe";
    QTest::newRow("detected course disk") << "disk:" << QStringList{"tovmel.exe"} << "2101a" << 1 << "tovmel.exe";
    QTest::newRow("a folder that is no course disk") << "elsewhere" << QStringList{"tovrak.exe"} << "1101a" << 1 << "";
    QTest::newRow("no launcher there") << "work/Course/n" << QStringList{"readme.txt"} << "1101a" << 1 << "";
    QTest::newRow("a course not downloaded whole") << "work/Course/u" << QStringList{"tovrak.exe", "../.u.incomplete"}
        << "1101a" << 1 << "";
}

void TestMainWidgetDialog::playing()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    QFETCH(QString, courseNum);
    QFETCH(int, flashStatus);
    QFETCH(QString, started);

    QString dir = folder;
    QTemporaryDir disk;
    if (folder == QLatin1String("disk:")) {
        dir = disk.path();
        makeFile(dir + QStringLiteral("/ActivationCourse.txt"), "c2201a-");
        VolumeInfo volume;
        volume.rootPath = dir;
        volume.removable = true;
        m_volumes = {volume};
    }
    for (const QString &file : files)
        makeFile(dir + QLatin1Char('/') + file);

    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    if (folder == QLatin1String("disk:"))
        window->uDiskConnectToJsSlot();   // the page asked for the disks
    RecordingProgramLauncher launcher;
    g_iFlashStatus = flashStatus;
    g_strCourseNum = courseNum;
    window->playFlashConnectFromJsSlot(dir, QStringLiteral("missing.swf"));
    if (started.isEmpty()) {
        QVERIFY(launcher.starts.isEmpty());
        return;
    }
    QCOMPARE(launcher.starts.size(), 1);
    QCOMPARE(QFileInfo(launcher.starts.first().program).fileName(), started);
    QCOMPARE(launcher.starts.first().arguments, QStringList());
    QCOMPARE(launcher.starts.first().workingDirectory, QFileInfo(dir).absoluteFilePath());
}

void TestMainWidgetDialog::launcherAlreadyRunningPlaysTheOldLayout()
{
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    const QString dir = QStringLiteral("work/Course/c1101a");
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), dir + QStringLiteral("/tovrak.exe"))
            || (QDir().mkpath(dir) && QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")),
                                                  dir + QStringLiteral("/tovrak.exe"))));
    QVERIFY(QFile::copy(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"), dir + QStringLiteral("/1101a/start.swf"))
            || (QDir().mkpath(dir + QStringLiteral("/1101a"))
                && QFile::copy(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"), dir + QStringLiteral("/1101a/start.swf"))));
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    g_iFlashStatus = 1;
    g_strCourseNum = QStringLiteral("1101a");
    {
        RecordingProgramLauncher launcher;
        window->playFlashConnectFromJsSlot(dir, QStringLiteral("start.swf"));
        QCOMPARE(launcher.starts.size(), 1);
    }
    // The launcher now runs: playing again shows the old layout's movie instead.
    QProcess running;
    running.start(QFileInfo(dir + QStringLiteral("/tovrak.exe")).absoluteFilePath(), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    RecordingProgramLauncher launcher;
    window->playFlashConnectFromJsSlot(dir, QStringLiteral("start.swf"));
    running.kill();
    running.waitForFinished();
    QVERIFY(launcher.starts.isEmpty());
    QVERIFY(window->flashWindow());
    QVERIFY(window->flashWindow()->isVisible());
    QVERIFY(window->flashWindow()->control()->flashWindow()->movieAddress().contains(QLatin1String("start.swf")));
}

void TestMainWidgetDialog::playsAMovie()
{
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    makeFile(QStringLiteral("work/Course/c2/start.swf"), QByteArray());
    QFile::remove(QStringLiteral("work/Course/c2/start.swf"));
    QVERIFY(QFile::copy(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"), QStringLiteral("work/Course/c2/start.swf")));
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    RecordingProgramLauncher launcher;
    window->playFlashConnectFromJsSlot(QStringLiteral("work\\Course\\c2"), QStringLiteral("start.swf"));
    QVERIFY(launcher.starts.isEmpty());
    QVERIFY(window->flashWindow() && window->flashWindow()->isVisible());
    CMainFlashDialog *flash = window->flashWindow();
    // The same window plays the next movie, also one from the web.
    window->playFlashConnectFromJsSlot(QStringLiteral("http://127.0.0.1:1/course"), QStringLiteral("start.swf"));
    QCOMPARE(window->flashWindow(), flash);
    QCOMPARE(flash->control()->flashWindow()->movieSource().kind(), FlashMovieSource::Remote);
}

void TestMainWidgetDialog::updater_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("updaterThere");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("boxes");
    QTest::newRow("1 starts the updater") << "1" << true << 1 << 0;
    QTest::newRow("1 without the updater: the notice") << "1" << false << 0 << 1;
    QTest::newRow("0 does nothing") << "0" << true << 0 << 0;
    QTest::newRow("empty does nothing") << "" << true << 0 << 0;
}

void TestMainWidgetDialog::updater()
{
    QFETCH(QString, argument);
    QFETCH(bool, updaterThere);
    QFETCH(int, starts);
    QFETCH(int, boxes);
    if (updaterThere)
        makeFile(QStringLiteral("vemoUpdate"));
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    RecordingProgramLauncher launcher;
    QStringList shown;
    DialogRunner::setRunner([&](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            shown << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|')
                         + box->button(QMessageBox::Ok)->text();
        return 0;
    });
    window->updateSoftwareSlot(argument);
    QCOMPARE(launcher.starts.size(), starts);
    QCOMPARE(shown.size(), boxes);
    if (boxes)
        QCOMPARE(shown.first(), QStringLiteral("提示|更新文件丢失，请重新安装软件|确定"));
    if (starts) {
        QCOMPARE(launcher.starts.first().program, QDir::current().filePath(QStringLiteral("vemoUpdate")));
        QCOMPARE(launcher.starts.first().arguments, QStringList());
        QVERIFY(!window->mainWebPage()->webView());   // released before the program ends
    }
}

void TestMainWidgetDialog::autoLoginAnswer()
{
    QVERIFY(ConfigIni::write(QStringLiteral("p4"), QStringLiteral("wangfang")));
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    QSignalSpy spy(window->mainWebPage()->connectObject(), &QConnect::autoLoginResult);
    window->autoLoginSlot();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("wangfang,,"));
    for (const QString &name : QDir(QStringLiteral("system_log")).entryList(QDir::Files)) {
        QFile log(QStringLiteral("system_log/") + name);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!log.readAll().contains("wangfang"));
    }
}

void TestMainWidgetDialog::courseDisksReachThePage()
{
    QTemporaryDir disk;
    makeFile(disk.filePath(QStringLiteral("ActivationCourse.txt")), "c1605b-1");
    VolumeInfo volume;
    volume.rootPath = disk.path();
    volume.optical = true;
    m_volumes = {volume};
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    QSignalSpy spy(window->mainWebPage()->connectObject(), &QConnect::strCourseDataChanged);
    window->uDiskConnectToJsSlot();
    QCOMPARE(spy.count(), 1);
    QVERIFY(window->diskMonitor());
    const QString text = window->mainWebPage()->connectObject()->strCourseData();
    QVERIFY2(text.contains(QStringLiteral("语文五年级下册")) && !text.contains(QStringLiteral("·精装版")), qPrintable(text));
    window->uDiskConnectToJsSlot();   // asked again: the same monitor reads again
    QCOMPARE(spy.count(), 1);         // the same text: no change to tell
}

// A disk whose descriptor is no small file of its own: the page gets the other disk's courses,
// and the teacher a notice naming the disk, after the scan.
void TestMainWidgetDialog::refusedCourseDiskIsTold()
{
    QTemporaryDir disk, stick;
    makeFile(disk.filePath(QStringLiteral("ActivationCourse.txt")), "c1605b-1");
    QVERIFY(QDir().mkpath(stick.filePath(QStringLiteral("ActivationCourse.txt"))));
    VolumeInfo cd;
    cd.rootPath = disk.path();
    cd.optical = true;
    VolumeInfo usb;
    usb.rootPath = stick.path();
    usb.removable = true;
    m_volumes = {cd, usb};
    QStringList notices;
    DialogRunner::setRunner([&](QDialog *dialog) {
        if (auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog))
            notices << box->message();
        return 0;
    });
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    QSignalSpy spy(window->mainWebPage()->connectObject(), &QConnect::strCourseDataChanged);
    window->uDiskConnectToJsSlot();
    QCOMPARE(spy.count(), 1);
    QVERIFY(window->mainWebPage()->connectObject()->strCourseData().contains(QStringLiteral("语文五年级下册")));
    QTRY_COMPARE(notices.size(), 1);
    const QString name = QFileInfo(stick.path()).fileName();
    QVERIFY2(notices.first().contains(QStringLiteral("“%1”").arg(name)) && notices.first().contains(QStringLiteral("不是一个普通的文件")),
             qPrintable(notices.first()));
}

// Opening the back office twice: one page, both views loading the local page, new bridges,
// the probe stopped; and the way back from it.
void TestMainWidgetDialog::backOfficeOpensOnce()
{
    QScopedPointer<CMainWidgetDialog> window(new CMainWidgetDialog);
    window->teachHouTaiSlot();
    CDzsWebPageDialog *office = window->backOffice();
    QVERIFY(office);
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(office));
    QVERIFY(!window->probeTimer()->isActive());
    QPointer<QConnect> top = office->topBridge();
    const QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/localPage/index.html"));
    QCOMPARE(office->topView()->url(), page);
    QCOMPARE(office->leftView()->url(), page);
    window->teachHouTaiSlot();
    QCOMPARE(window->backOffice(), office);
    QVERIFY(office->topBridge() != top.data());
    QVERIFY(top);
    QVERIFY(office->projectList()->isVisibleTo(office));

    // The page's 返回首页 (on either bridge of the last opening) brings the main page back, and
    // the connection is watched again.
    emit office->leftBridge()->backToMainPageSignal();
    QVERIFY(window->currentPage() != static_cast<QWidget *>(office));
    QVERIFY(window->probeTimer()->isActive());
    window->teachHouTaiSlot();
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(office));
    emit office->topBridge()->backToMainPageSignal();
    QVERIFY(window->currentPage() != static_cast<QWidget *>(office));
}

// A database that takes the connection and never answers: 教学后台 shows at once while the
// projects are asked for, the window goes on answering, and when the connection's deadline has
// passed the list says the projects could not be read.
void TestMainWidgetDialog::backOfficeAnswersWithTheDatabaseSilent()
{
    HostileServer server(HostileServer::Silent);
    QVERIFY(server.listen());
    qputenv("VEMO_MYSQL_HOST", "127.0.0.1");
    qputenv("VEMO_MYSQL_PORT", QByteArray::number(QUrl(server.base()).port()));
    qputenv("VEMO_MYSQL_USER", "teacher");
    ServiceSettings::instance().reload();
    auto restore = qScopeGuard([] {
        for (const char *name : {"VEMO_MYSQL_HOST", "VEMO_MYSQL_PORT", "VEMO_MYSQL_USER"})
            qunsetenv(name);
        ServiceSettings::instance().reload();
    });
    QScopedPointer<CMainWidgetDialog> window(new CMainWidgetDialog);
    window->teachHouTaiSlot();
    CDzsWebPageDialog *office = window->backOffice();
    QCOMPARE(window->currentPage(), static_cast<QWidget *>(office));
    // The database has the connection and the client still waits for it: the click's handler
    // has returned long before the connection's deadline.
    QTRY_VERIFY_WITH_TIMEOUT(server.connections() >= 1, 30000);
    QCOMPARE(server.closedByClient(), 0);
    auto *notice = office->projectList()->findChild<QLabel *>(QStringLiteral("label_cards_notice"));
    QVERIFY(notice);
    QCOMPARE(notice->text(), QStringLiteral("Reading the course projects…"));
    // A second opening while the first reading waits asks nothing more.
    emit office->leftBridge()->backToMainPageSignal();
    window->teachHouTaiSlot();
    QTRY_VERIFY_WITH_TIMEOUT(notice->text().startsWith(QStringLiteral("The course projects could not be read")), 120000);
    QCOMPARE(server.connections(), 1);
}

void TestMainWidgetDialog::closingRemovesThePartlyDownloadedCourse()
{
    makeFile(QStringLiteral("work/Course/c1101a/课件/第一课.txt"));
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    window->show();
    window->close();   // no download in hand
    QVERIFY(QFileInfo::exists(QStringLiteral("work/Course/c1101a")));
    g_strCurFtpPath = QStringLiteral("/work/Course/c1101a/");
    window->show();
    window->close();   // in hand, but nothing fetched into it yet: the course stays
    QVERIFY(QFileInfo::exists(QStringLiteral("work/Course/c1101a/课件/第一课.txt")));
    CourseFolders::markIncomplete(QDir::current().filePath(QStringLiteral("work/Course/c1101a")), true);
    window->show();
    window->close();
    QVERIFY(!QFileInfo::exists(QStringLiteral("work/Course/c1101a")));
    QVERIFY(QFileInfo::exists(QStringLiteral("work/Course/keep.txt")));
}

// The page hears of a result only through a change of the text: the same kind twice in a row
// still comes out as another text.
void TestMainWidgetDialog::resultTextsAlwaysChange()
{
    QString previous = QStringLiteral("downloadFailed_3");
    for (int i = 0; i < 200; ++i) {
        const QString text = CMainWidgetDialog::resultText("downloadFailed", previous);
        QVERIFY(QRegularExpression(QStringLiteral("^downloadFailed_[0-8]$")).match(text).hasMatch());
        QVERIFY(text != previous);
        previous = text;
    }
}

// The engine's remote debugging only when the settings ask for it, and on loopback only.
void TestMainWidgetDialog::remoteDebugging_data()
{
    QTest::addColumn<QByteArray>("setting");   // "" for none
    QTest::addColumn<QByteArray>("inherited");
    QTest::addColumn<QByteArray>("variable");  // what the engine is given, "" for nothing
    QTest::newRow("not asked") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("not asked, a port in the environment") << QByteArray() << QByteArray("5566") << QByteArray();
    QTest::newRow("asked") << QByteArray("5566") << QByteArray() << QByteArray("127.0.0.1:5566");
    QTest::newRow("asked, another address inherited") << QByteArray("9222") << QByteArray("0.0.0.0:5566")
                                                      << QByteArray("127.0.0.1:9222");
    QTest::newRow("not a port") << QByteArray("99999") << QByteArray() << QByteArray();
}

void TestMainWidgetDialog::remoteDebugging()
{
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, inherited);
    QFETCH(QByteArray, variable);
    if (!setting.isEmpty())
        qputenv("VEMO_WEBSHELL_REMOTE_DEBUGGING_PORT", setting);
    if (!inherited.isEmpty())
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", inherited);
    ServiceSettings::instance().reload();
    QScopedPointer<CMainWidgetDialog> window(makeWindow());
    const QByteArray got = qgetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    qunsetenv("VEMO_WEBSHELL_REMOTE_DEBUGGING_PORT");
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    ServiceSettings::instance().reload();
    QCOMPARE(got, variable);
}

int main(int argc, char *argv[])
{
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    QAxWidget::setControlCodePath(QStringLiteral(VEMO_RUFFLE_CODE));
    TestMainWidgetDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwidgetdialog.moc"
