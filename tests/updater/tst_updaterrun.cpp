// The updater's whole run in its folder against the stand-in: the start-up (version 0 without a
// settings file, the package list in the answer's order, a redirect followed, a running main
// program ended) and the two endings, with a harmless script standing in for the main program.
#include "cmethodjiexi.h"
#include "configini.h"
#include "downloaddialog.h"
#include "hostileserver.h"
#include "filelock.h"
#include "mainwindow.h"
#include "programswap.h"
#include "recordingprogramlauncher.h"
#include "standin.h"
#include "updatedatabase.h"
#include "updatedownloader.h"
#include "updaterglobals.h"
#include "updateplacing.h"
#include "writertexts.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {

// With VEMO_SCREENSHOT_DIR set, the dialog goes there as a picture.
void saveScreenshot(QWidget *dialog, const QString &name)
{
    const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    dialog->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

const QByteArray installedScript = "#!/bin/sh\necho \"vemo 2.3.0.2 (installed)\" | tee -a vemo-started.txt\n";
const QByteArray installedSays = "vemo 2.3.0.2 (installed)\n";
const QByteArray updateSays = "vemo 2.3.1.0 (stand-in update)\n";
const QString upToDate = QStringLiteral("软件已是最新版本,请点击“启动软件”");

// A copy of a harmless program (sleep) under the given name in the folder, running.
struct RunningCopy
{
    QProcess process;
    bool start(const QString &folder, const QString &fileName)
    {
        const QString path = QDir(folder).filePath(fileName);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        if (sleep.isEmpty() || !QFile::copy(sleep, path))
            return false;
        process.start(path, {QStringLiteral("120")});
        return process.waitForStarted();
    }
    ~RunningCopy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class TestUpdaterRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUp_data();
    void startUp();
    void startProgram_data();
    void startProgram();
    void quitSwapsAndStartsNothing();
    void runningProgramEndsFirst();
    void sameVersionDownloadsAllTheSame();
    void databaseConnection();
    void silentDatabase();
    void windowBeforeASilentServer_data();
    void windowBeforeASilentServer();
    void screenshot_data();
    void screenshot();
    void cutOffUpdateIsMendedAtStart_data();
    void cutOffUpdateIsMendedAtStart();
    void secondUpdaterOfTheFolderChangesNothing();
    void anotherComputersUpdaterIsJudgedByItsLock_data();
    void anotherComputersUpdaterIsJudgedByItsLock();
    void unreadableJournalIsSetAside_data();
    void unreadableJournalIsSetAside();
    void secondStartAfterAnUpdatePlacesNothing_data();
    void secondStartAfterAnUpdatePlacesNothing();
    void nothingToFetchIsSaid_data();
    void nothingToFetchIsSaid();

private:
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    QByteArray read(const QString &name) const;
    void writeInstalledProgram(const QByteArray &script = installedScript);
    // The run up to the end of every download.
    void runUntilDownloaded(MainWindow &window);

    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

void TestUpdaterRun::initTestCase()
{
    ServiceSettings::instance().reload();
    QVERIFY2(StandIn::base().startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(StandIn::base()));
}

void TestUpdaterRun::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TestUpdaterRun::cleanup()
{
    QDir::setCurrent(m_previous);
    delete m_dir;
    StandIn::resetUpdateSwitches();
}

QByteArray TestUpdaterRun::read(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestUpdaterRun::writeInstalledProgram(const QByteArray &script)
{
    QFile file(path(ProgramSwap::programFileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

void TestUpdaterRun::runUntilDownloaded(MainWindow &window)
{
    UpdateDownloader *downloader = window.downloadDialog()->downloader();
    if (!downloader->allFinished()) {
        QSignalSpy finished(downloader, &UpdateDownloader::allDownloadsFinished);
        QVERIFY(finished.wait(60000));
    }
    QVERIFY(window.downloadDialog()->isVisible());
    QVERIFY(window.downloadDialog()->isModal());
    QVERIFY(!window.isVisible());
}

void TestUpdaterRun::startUp_data()
{
    QTest::addColumn<int>("redirects");
    QTest::newRow("the files' own addresses") << 0;
    QTest::newRow("each address behind a 302") << 1;
}

// No settings file: the stand-in is asked for version 0, answers the two files of update 23,
// and both arrive under their names in the answer's order.
void TestUpdaterRun::startUp()
{
    QFETCH(int, redirects);
    QVERIFY(StandIn::control(QStringLiteral("package_redirects=%1").arg(redirects)));
    QVERIFY(!QFile::exists(path(QStringLiteral("config.ini"))));
    const int seq = StandIn::lastSeq();

    MainWindow window;
    const QList<QJsonObject> package = StandIn::requestsSince(seq, QStringLiteral("/api/PlatformApi/Package"));
    QCOMPARE(package.size(), 1);
    QCOMPARE(package.first().value(QStringLiteral("query")).toString(), QStringLiteral("version_num=0"));
    QCOMPARE(StandIn::requestsSince(seq, QStringLiteral("/api/PlatformApi/NewEdition")).size(), 1);
    // The two addresses in the order of the answer.
    QCOMPARE(updatePackageList.size(), 2);
    auto fileOf = [](const struSoftwareVersion &record) {
        QUrl url(record.update_url);
        const QString to = QUrlQuery(url).queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
        return (to.isEmpty() ? url : QUrl(to)).fileName(QUrl::FullyDecoded);
    };
    QCOMPARE(fileOf(updatePackageList.at(0)), QStringLiteral("vemoNew"));
    QCOMPARE(fileOf(updatePackageList.at(1)), QStringLiteral("更新说明.txt"));
    QCOMPARE(iDownloadSize, 2);

    runUntilDownloaded(window);
    QCOMPARE(window.downloadDialog()->downloader()->downloadCount(), 2);
    // Both asked for (at the same time: the server may see them in either order).
    QStringList asked;
    for (const QJsonObject &entry : StandIn::requestsSince(seq, QStringLiteral("/files/update/23/")))
        asked << entry.value(QStringLiteral("path")).toString().section(QLatin1Char('/'), -1);
    asked.sort();
    QCOMPARE(asked, (QStringList{"vemoNew", "更新说明.txt"}));
    QCOMPARE(StandIn::requestsSince(seq, QStringLiteral("/redirect")).size(), 2 * redirects);
    QVERIFY(read(QStringLiteral("vemoNew")).startsWith("#!/bin/sh"));
    QCOMPARE(QString::fromUtf8(read(QStringLiteral("更新说明.txt"))), QStringLiteral("版本 2.3.1.0：修正若干问题。\n"));
    QCOMPARE(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("升级完成,请点击“启动软件”"));
}

void TestUpdaterRun::startProgram_data()
{
    QTest::addColumn<QString>("control");     // switches of the stand-in, ";" between them
    QTest::addColumn<QByteArray>("started");  // what the started program says
    QTest::addColumn<QString>("status");      // what the dialog says once every file has ended
    const QString done = QStringLiteral("升级完成,请点击“启动软件”");
    const QString failed = QStringLiteral("有文件下载失败,升级未完成,请稍后再次升级");
    QTest::newRow("whole download: the new program starts") << "" << updateSays << done;
    QTest::newRow("404 for the notes: nothing swapped, the old one starts")
        << QStringLiteral("path=/files/update/23/更新说明.txt&fault=404") << installedSays << failed;
    QTest::newRow("404 for the new program: the old one starts")
        << "path=/files/update/23/vemoNew&fault=404" << installedSays << failed;
    QTest::newRow("cut off half way: the old one starts")
        << "path=/files/update/23/vemoNew&fault=close_midway" << installedSays << failed;
    QTest::newRow("wrong SHA-256: nothing swapped") << "package_sha=bad" << installedSays << failed;
    QTest::newRow("an answer without SHA-256 still updates") << "package_sha=none" << updateSays << done;
    QTest::newRow("behind a redirect") << "package_redirects=1" << updateSays << done;
}

// "启动软件": a whole new program takes the old one's place and starts; otherwise the old one
// starts, unchanged.
void TestUpdaterRun::startProgram()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, started);
    QFETCH(QString, status);
    for (const QString &query : control.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        QVERIFY(StandIn::control(query));
    writeInstalledProgram();

    MainWindow window;
    QSignalSpy ended(&window, &MainWindow::runEnded);
    runUntilDownloaded(window);
    // The teacher learns before the choice whether the update is whole; a failed update never
    // shows a full bar.
    QCOMPARE(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text(), status);
    auto *bar = window.downloadDialog()->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    if (started == updateSays)
        QCOMPARE(bar->value(), bar->maximum());
    else
        QVERIFY2(bar->value() < bar->maximum(), qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_login")), Qt::LeftButton);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(0).toInt(), 0);
    QVERIFY(!window.downloadDialog()->isVisible());

    const bool updated = started == updateSays;
    QVERIFY(QFileInfo(path(QStringLiteral("vemo"))).isExecutable());
    QCOMPARE(read(QStringLiteral("vemo")) == installedScript, !updated);
    QCOMPARE(QFile::exists(path(QStringLiteral("vemoNew"))), false);
    // Only a whole update in place is recorded as the installed version.
    QCOMPARE(ConfigIni::readNumber(QStringLiteral("p2")), updated ? 23 : 0);
    // The started program says who it is in its folder.
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("vemo-started.txt")), started, 30000);
}

// "退出": the new program takes its place all the same; nothing is started, no other updater
// is ended.
void TestUpdaterRun::quitSwapsAndStartsNothing()
{
    writeInstalledProgram();
    RunningCopy otherUpdater;
    QVERIFY(otherUpdater.start(m_dir->path(), QStringLiteral("vemoUpdate")));
    RecordingProgramLauncher launcher;

    MainWindow window;
    QSignalSpy ended(&window, &MainWindow::runEnded);
    runUntilDownloaded(window);
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
    QCOMPARE(ended.size(), 1);
    QVERIFY(read(QStringLiteral("vemo")).contains("2.3.1.0"));
    QVERIFY(launcher.starts.isEmpty());
    QCOMPARE(otherUpdater.process.state(), QProcess::Running);
}

// A main program of the folder that runs when the updater starts is ended before the first
// download; the updater's own process stays.
void TestUpdaterRun::runningProgramEndsFirst()
{
    RunningCopy program;
    QVERIFY(program.start(m_dir->path(), ProgramSwap::programFileName()));
    RunningCopy elsewhere;
    QTemporaryDir other;
    QVERIFY(elsewhere.start(other.path(), ProgramSwap::programFileName()));

    MainWindow window;
    // Its end may have been seen already while the window waited for the update web API.
    if (program.process.state() != QProcess::NotRunning)
        QVERIFY(program.process.waitForFinished(30000));
    QCOMPARE(program.process.exitStatus(), QProcess::CrashExit);
    // Only the program of the updater's folder.
    QCOMPARE(elsewhere.process.state(), QProcess::Running);
    runUntilDownloaded(window);
    // Ended before the first download started.
    const QString log = QString::fromLocal8Bit(read(CMethodJieXi::systemLogFileName(QDate::currentDate())));
    const int killed = log.indexOf(QLatin1String("killProcess tamberlin"));
    const int firstDownload = log.indexOf(QLatin1String("start filePath:"));
    QVERIFY2(killed >= 0 && firstDownload > killed, qPrintable(log));
}

// The latest version equals the installed one: the check says so, the downloads of the
// package list start all the same.
void TestUpdaterRun::sameVersionDownloadsAllTheSame()
{
    QFile config(path(QStringLiteral("config.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[parm]\np2=22\nsize=0\n");
    config.close();
    QVERIFY(StandIn::control(QStringLiteral("edition=22")));

    MainWindow window;
    QVERIFY(!window.checkNewVersion());
    QCOMPARE(updatePackageList.size(), 2);
    runUntilDownloaded(window);
    QCOMPARE(window.downloadDialog()->downloader()->downloadCount(), 2);
    QVERIFY(window.downloadDialog()->downloader()->isComplete(QStringLiteral("vemoNew")));
}

// The connection opens with the account of the settings; a server that cannot be reached is
// reported and the run goes on.
void TestUpdaterRun::databaseConnection()
{
    RecordingProgramLauncher launcher;
    {
        MainWindow window;
        QCOMPARE(window.connectMySql(), 0);
        QVERIFY(g_updateDatabase.isOpen());
        QCOMPARE(g_updateDatabaseConfig.database, QStringLiteral("tarqo_pt"));
    }
    g_updateDatabase.close();
    qputenv("VEMO_UPDATE_MYSQL_PORT", "1");
    ServiceSettings::instance().reload();
    MainWindow window;
    QCOMPARE(window.connectMySql(), 1003);
    runUntilDownloaded(window);
    qunsetenv("VEMO_UPDATE_MYSQL_PORT");
    qputenv("VEMO_UPDATE_MYSQL_HOST", "");
    ServiceSettings::instance().reload();
    QCOMPARE(window.connectMySql(), 1003);   // no host: nothing is tried
    qunsetenv("VEMO_UPDATE_MYSQL_HOST");

    // Settings without a password: the updater sends none of its own.
    QFile services(ServiceSettings::instance().filePath());
    QVERIFY(services.open(QIODevice::ReadOnly));
    QByteArray text = services.readAll();
    services.close();
    const int group = text.indexOf("[update_mysql]");
    QVERIFY(group >= 0);
    const int key = text.indexOf("password=", group);
    QVERIFY(key > group);
    text.remove(key, text.indexOf('\n', key) - key);
    QFile copy(path(QStringLiteral("services.ini")));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();
    const QByteArray previous = qgetenv("VEMO_SERVICES_INI");
    qputenv("VEMO_SERVICES_INI", copy.fileName().toLocal8Bit());
    ServiceSettings::instance().reload();
    g_updateDatabase.close();
    QCOMPARE(window.connectMySql(), 1003);
    QCOMPARE(g_updateDatabase.password(), QString());
    qputenv("VEMO_SERVICES_INI", previous);
    ServiceSettings::instance().reload();
}

// A database server that takes the connection and never greets: the connection fails at its
// deadline and the run goes on.
void TestUpdaterRun::silentDatabase()
{
    HostileServer server(HostileServer::Silent);
    QVERIFY(server.listen());
    g_updateDatabase.close();
    qputenv("VEMO_UPDATE_MYSQL_HOST", "127.0.0.1");
    qputenv("VEMO_UPDATE_MYSQL_PORT", QByteArray::number(QUrl(server.base()).port()));
    ServiceSettings::instance().reload();
    RecordingProgramLauncher launcher;
    MainWindow window;
    qunsetenv("VEMO_UPDATE_MYSQL_HOST");
    qunsetenv("VEMO_UPDATE_MYSQL_PORT");
    ServiceSettings::instance().reload();
    QVERIFY(!g_updateDatabase.isOpen());
    QVERIFY(server.connections() >= 1);
    runUntilDownloaded(window);
    QVERIFY(window.downloadDialog()->downloader()->allComplete());
}

void TestUpdaterRun::windowBeforeASilentServer_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("no answer at all") << int(HostileServer::Silent);
    QTest::newRow("a byte now and then") << int(HostileServer::Trickle);
}

// An update web API that never finishes its answer: the window is there while the updater
// waits and says what for; the wait ends at the answer's deadline, with a word of it, and
// nothing is downloaded or swapped.
void TestUpdaterRun::windowBeforeASilentServer()
{
    QFETCH(int, mode);
    writeInstalledProgram();
    HostileServer server(HostileServer::Mode(mode), 500, 600);
    QVERIFY(server.listen());
    qputenv("VEMO_PLATFORM_UPDATE_API", server.base().toUtf8());
    ServiceSettings::instance().reload();

    // What shows while the constructor waits for the answer.
    bool sampled = false;
    bool visible = false;
    QString saying;
    QTimer sampler;
    sampler.setSingleShot(true);
    connect(&sampler, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<DownloadDialog *>(widget)) {
                sampled = true;
                visible = dialog->isVisible();
                saying = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
                saveScreenshot(dialog, QStringLiteral("updater-waiting"));
            }
        }
    });
    sampler.start(300);
    RecordingProgramLauncher launcher;
    MainWindow window;
    qunsetenv("VEMO_PLATFORM_UPDATE_API");
    ServiceSettings::instance().reload();

    QVERIFY(sampled);
    QVERIFY(visible);
    QCOMPARE(saying, QStringLiteral("正在向服务器查询升级文件,请稍候"));
    // Given up while the server still held the answer.
    QCOMPARE(server.tricklesEnded(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(server.closedByClient() >= 1, 30000);
    QVERIFY(!window.checkAnswered());
    QVERIFY(updatePackageList.isEmpty());
    runUntilDownloaded(window);
    QCOMPARE(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("没有收到服务器对升级查询的回答,请检查网络后再次升级"));
    saveScreenshot(window.downloadDialog(), QStringLiteral("updater-no-answer"));
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_login")), Qt::LeftButton);
    QCOMPARE(read(QStringLiteral("vemo")), installedScript);
}

void TestUpdaterRun::screenshot_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("running");   // taken while the new program still arrives
    QTest::newRow("progress") << "path=/files/update/23/vemoNew&fault=slow&delay_ms=8000" << true;
    QTest::newRow("failure") << "path=/files/update/23/vemoNew&fault=404" << false;
    QTest::newRow("done") << "" << false;
}

// The dialog while a download runs, after a failed one and when all are in: with
// VEMO_SCREENSHOT_DIR set, the dialog and the whole screen go there as pictures.
void TestUpdaterRun::screenshot()
{
    QFETCH(QString, control);
    QFETCH(bool, running);
    const QString shots = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (!control.isEmpty())
        QVERIFY(StandIn::control(control));
    MainWindow window;
    DownloadDialog *dialog = window.downloadDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    if (running)
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0 && bar->value() < bar->maximum(), 30000);
    else
        runUntilDownloaded(window);
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        const QString name = QStringLiteral("updater-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(dialog->grab().save(QDir(shots).filePath(name + QStringLiteral(".png"))));
        dialog->repaint();   // the screen picture shows the last words too
        QCoreApplication::processEvents();
        if (QScreen *screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral("-screen.png")));
    }
}

void TestUpdaterRun::cutOffUpdateIsMendedAtStart_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("started");
    const QByteArray leftSays = "vemo 2.3.1 (left half placed)\n";
    QTest::newRow("nothing new to fetch") << "path=/api/PlatformApi/Package&fault=empty" << leftSays;
    QTest::newRow("the update is fetched again") << "" << updateSays;
}

// A run was killed right after it wrote what it would place: the next start puts all of it in
// place before it asks anything, also when it finds nothing new; the new program it finished
// takes the main program's place at the ending.
void TestUpdaterRun::cutOffUpdateIsMendedAtStart()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, started);
    if (!control.isEmpty())
        QVERIFY(StandIn::control(control));
    writeInstalledProgram();
    QFile notes(path(QStringLiteral("更新说明.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("old notes\n");
    notes.close();

    UpdatePlacing placing(m_dir->path());
    QVERIFY(placing.makeStagingFolder());
    QList<UpdatePlacing::Entry> entries;
    const QList<QPair<QString, QByteArray>> files{
        {ProgramSwap::newProgramFileName(), "#!/bin/sh\necho \"vemo 2.3.1 (left half placed)\" | tee -a vemo-started.txt\n"},
        {QStringLiteral("更新说明.txt"), "notes of 2.3.1\n"}};
    for (const auto &file : files) {
        UpdatePlacing::Entry entry{file.first, QStringLiteral("%1.part").arg(entries.size() + 1), file.second.size(),
                                   QString::fromLatin1(QCryptographicHash::hash(file.second, QCryptographicHash::Sha256).toHex())};
        QFile staged(placing.stagedPath(entry.staged));
        QVERIFY(staged.open(QIODevice::WriteOnly));
        staged.write(file.second);
        entries << entry;
    }
    QVERIFY(placing.begin(entries));

    MainWindow window;
    QVERIFY(window.holdsLock());
    // Mended before the first question.
    QVERIFY(!QFile::exists(placing.journalPath()));
    if (started != updateSays)
        QCOMPARE(read(QStringLiteral("更新说明.txt")), QByteArray("notes of 2.3.1\n"));
    runUntilDownloaded(window);
    QVERIFY(!QFileInfo::exists(placing.stagingFolder()));
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_login")), Qt::LeftButton);
    QVERIFY(!QFile::exists(path(ProgramSwap::newProgramFileName())));
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("vemo-started.txt")), started, 30000);
}

// While an updater runs in the folder, a second one asks nothing, downloads nothing, swaps
// nothing and says why; the first goes on as if alone, during its downloads and after them.
void TestUpdaterRun::secondUpdaterOfTheFolderChangesNothing()
{
    writeInstalledProgram();
    QVERIFY(StandIn::control(QStringLiteral("path=/files/update/23/vemoNew&fault=slow&delay_ms=4000")));
    RecordingProgramLauncher launcher;
    MainWindow first;
    QVERIFY(first.holdsLock());
    QVERIFY(!first.downloadDialog()->downloader()->allFinished());
    {
        MainWindow whileDownloading;
        QVERIFY(!whileDownloading.holdsLock());
    }
    runUntilDownloaded(first);
    QVERIFY(first.downloadDialog()->downloader()->allComplete());
    QVERIFY(QFile::exists(path(ProgramSwap::newProgramFileName())));

    const int seq = StandIn::lastSeq();
    {
        MainWindow second;
        QVERIFY(!second.holdsLock());
        const QString said = second.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text();
        QVERIFY2(said.contains(QSysInfo::machineHostName()) && said.contains(QStringLiteral("的升级程序正在运行"))
                     && said.endsWith(QStringLiteral("请等它结束后再次升级")),
                 qPrintable(said));
        saveScreenshot(second.downloadDialog(), QStringLiteral("updater-second"));
        QCOMPARE(second.downloadDialog()->downloader()->downloadSize(), 0);
        QTest::mouseClick(second.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
        QCOMPARE(read(QStringLiteral("vemo")), installedScript);
        QVERIFY(QFile::exists(path(ProgramSwap::newProgramFileName())));
    }
    QCOMPARE(StandIn::requestsSince(seq, QStringLiteral("/")).size(), 0);

    QTest::mouseClick(first.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
    QVERIFY(read(QStringLiteral("vemo")).contains("2.3.1.0"));
}

void TestUpdaterRun::anotherComputersUpdaterIsJudgedByItsLock_data()
{
    QTest::addColumn<bool>("goesOn");   // it keeps its lock fresh
    QTest::newRow("another computer's updater that stopped") << false;
    QTest::newRow("another computer's updater that goes on") << true;
}

// The program folder is shared, and another computer's updater left its lock there (that
// computer's clock two hours behind ours). The window names it while this run waits, drawn all
// along, and says how long this computer has waited, never a time of that computer's; one that
// goes on (its lock kept fresh) keeps
// the folder, and this run changes nothing; one that stopped (its computer was switched off) is
// outwaited, and this run updates the folder.
void TestUpdaterRun::anotherComputersUpdaterIsJudgedByItsLock()
{
    QFETCH(bool, goesOn);
    writeInstalledProgram();
    const QString lock = path(QStringLiteral(".vemoUpdate.lock"));
    QFile file(lock);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QDateTime hisStart = QDateTime::currentDateTime().addSecs(-2 * 3600);
    QVERIFY(file.write("4242\nvemoUpdate\nclassroom-pc-17\nteacher2\n1a2b\n" + WriterTexts::otherComputer().toLatin1() + "\n"
                       + QByteArray::number(hisStart.toMSecsSinceEpoch()) + "\n") > 0);
    file.close();

    // The start-up's wait runs the window: a timer fires, and there the other updater touches its
    // lock, or a second of this computer's time passes.
    QStringList said;
    QTimer tick;
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *label = widget->findChild<QLabel *>(QStringLiteral("label"));
            if (qobject_cast<DownloadDialog *>(widget) && label && !said.contains(label->text()))
                said << label->text();
        }
        if (goesOn) {
            QFile touched(lock);
            if (touched.open(QIODevice::ReadWrite))
                touched.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        } else {
            LockHolder::passTimeForTests(1000);
        }
    });
    tick.start();
    MainWindow window;
    tick.stop();
    QCOMPARE(window.holdsLock(), !goesOn);
    QVERIFY2(!said.isEmpty() && said.first().contains(QLatin1String("classroom-pc-17"))
                 && said.first().contains(QLatin1String("teacher2")),
             qPrintable(said.join(QLatin1Char('\n'))));
    const QString last = window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text();
    for (const QString &text : said + QStringList{last})
        QVERIFY2(!text.contains(hisStart.toString(QStringLiteral("HH:mm"))), qPrintable(text));
    if (goesOn) {
        QVERIFY2(last.contains(QLatin1String("classroom-pc-17")) && last.contains(QStringLiteral("请等它结束后再次升级")),
                 qPrintable(last));
        QCOMPARE(window.downloadDialog()->downloader()->downloadSize(), 0);
        QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
        QCOMPARE(read(QStringLiteral("vemo")), installedScript);
        return;
    }
    QVERIFY2(std::any_of(said.cbegin(), said.cend(), [](const QString &text) { return text.contains(QStringLiteral("秒没有动静")); }),
             qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY2(std::any_of(said.cbegin(), said.cend(), [](const QString &text) { return text.contains(QStringLiteral("这里已经等了")); }),
             qPrintable(said.join(QLatin1Char('\n'))));
    QCOMPARE(FileLock::readHolder(lock).pid, qint64(QCoreApplication::applicationPid()));
    runUntilDownloaded(window);
    QVERIFY(window.downloadDialog()->downloader()->allComplete());
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
    QVERIFY(read(QStringLiteral("vemo")).contains("2.3.1.0"));
}

void TestUpdaterRun::unreadableJournalIsSetAside_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::newRow("emptied") << QByteArray();
    QTest::newRow("cut") << QByteArray("{\"state\":\"place\",\"files\":[{\"name\":\"vemoN");
    QTest::newRow("garbage") << QByteArray("\x7f\x00\x13 not a journal");
}

// A journal a cut-off placing left unreadable stops no update: it goes aside, the teacher reads
// that the installation may need a repair, and the update is placed with its own journal.
void TestUpdaterRun::unreadableJournalIsSetAside()
{
    QFETCH(QByteArray, journal);
    writeInstalledProgram();
    UpdatePlacing placing(m_dir->path());
    QVERIFY(placing.makeStagingFolder());
    QFile staged(placing.stagedPath(QStringLiteral("1.part")));
    QVERIFY(staged.open(QIODevice::WriteOnly));
    staged.write("a file of the cut-off update");
    staged.close();
    QFile file(placing.journalPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(journal);
    file.close();

    MainWindow window;
    QVERIFY(window.holdsLock());
    QVERIFY(!QFile::exists(placing.journalPath()));
    runUntilDownloaded(window);
    QVERIFY(window.downloadDialog()->downloader()->allComplete());
    const QString said = window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text();
    QVERIFY2(said.startsWith(QStringLiteral("升级完成")) && said.contains(QLatin1String("install it again")), qPrintable(said));
    // What the cut-off placing left waits for a look.
    const QStringList aside = QDir(m_dir->path()).entryList({QStringLiteral(".vemoUpdate.*.unreadable-*")},
                                                            QDir::AllEntries | QDir::Hidden);
    QCOMPARE(aside.size(), 2);
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_tuichu")), Qt::LeftButton);
    QVERIFY(read(QStringLiteral("vemo")).contains("2.3.1.0"));
}

void TestUpdaterRun::secondStartAfterAnUpdatePlacesNothing_data()
{
    QTest::addColumn<QString>("ending");   // the label that ends the first run; "" for none
    QTest::newRow("启动软件") << "label_login";
    QTest::newRow("退出") << "label_tuichu";
    QTest::newRow("ended after the placing, before its ending") << "";
}

// Once an update is whole and in place, the version it brought is the installed one: the next
// start asks from it and places nothing. The record changes p2's line alone. A run that ends
// between the placing and its ending records nothing: the next start places the same files
// again and then records.
void TestUpdaterRun::secondStartAfterAnUpdatePlacesNothing()
{
    QFETCH(QString, ending);
    writeInstalledProgram();
    // A comment in GBK, as the installer may write it, and the last sign-in.
    const QByteArray config("[parm]\r\np2=22\r\np4=wangfang\r\n; \xD1\xA7\xD0\xA3\r\nsize=0\r\n");
    QFile file(path(QStringLiteral("config.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(config);
    file.close();
    RecordingProgramLauncher launcher;
    // One start of the updater up to its ending: the files it asked for, and the version it asked from.
    QString said;
    auto start = [this, &said](const QString &label, int *filesAsked, QString *askedFrom) {
        const int seq = StandIn::lastSeq();
        {
            MainWindow window;
            runUntilDownloaded(window);
            said = window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text();
            if (!label.isEmpty())
                QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(label), Qt::LeftButton);
        }
        *filesAsked = StandIn::requestsSince(seq, QStringLiteral("/files/update/")).size();
        const QList<QJsonObject> package = StandIn::requestsSince(seq, QStringLiteral("/api/PlatformApi/Package"));
        *askedFrom = package.isEmpty() ? QString() : package.first().value(QStringLiteral("query")).toString();
    };
    int files = 0;
    QString from;
    start(ending, &files, &from);
    QCOMPARE(files, 2);
    QCOMPARE(from, QStringLiteral("version_num=22"));
    if (ending.isEmpty()) {
        QCOMPARE(read(QStringLiteral("config.ini")), config);
        start(QStringLiteral("label_tuichu"), &files, &from);
        QCOMPARE(files, 2);
        QCOMPARE(from, QStringLiteral("version_num=22"));
    }
    QCOMPARE(read(QStringLiteral("config.ini")), QByteArray(config).replace("p2=22", "p2=23"));
    QVERIFY(read(QStringLiteral("vemo")).contains("2.3.1.0"));

    start(QStringLiteral("label_login"), &files, &from);
    QCOMPARE(from, QStringLiteral("version_num=23"));
    QCOMPARE(files, 0);
    QCOMPARE(said, upToDate);
    QVERIFY(read(QStringLiteral("vemo")).contains("2.3.1.0"));
    QVERIFY(!QFile::exists(path(ProgramSwap::newProgramFileName())));
}

void TestUpdaterRun::nothingToFetchIsSaid_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("full");   // the bar, as after a whole update
    QTest::newRow("the installed version is the latest") << "" << upToDate << true;
    QTest::newRow("a newer version named, its files not there")
        << "edition=24" << QStringLiteral("服务器上还没有新版本的升级文件,请稍后再次升级") << false;
    QTest::newRow("an answer that is no package list")
        << "path=/api/PlatformApi/Package&fault=empty" << QStringLiteral("没有收到服务器对升级查询的回答,请检查网络后再次升级")
        << false;
}

// A start that finds nothing to fetch says why, at once and for good: never that it is upgrading.
// The endings go on as after an update: "启动软件" starts the installed program.
void TestUpdaterRun::nothingToFetchIsSaid()
{
    QFETCH(QString, control);
    QFETCH(QString, status);
    QFETCH(bool, full);
    if (!control.isEmpty())
        QVERIFY(StandIn::control(control));
    writeInstalledProgram();
    QFile config(path(QStringLiteral("config.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[parm]\np2=23\n");
    config.close();
    const int seq = StandIn::lastSeq();

    MainWindow window;
    runUntilDownloaded(window);
    QCOMPARE(window.downloadDialog()->downloader()->downloadSize(), 0);
    QCOMPARE(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label"))->text(), status);
    auto *bar = window.downloadDialog()->findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QCOMPARE(bar->maximum() > 0 && bar->value() == bar->maximum(), full);
    saveScreenshot(window.downloadDialog(), QStringLiteral("updater-nothing-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    QTest::mouseClick(window.downloadDialog()->findChild<QLabel *>(QStringLiteral("label_login")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("vemo-started.txt")), installedSays, 30000);
    QCOMPARE(StandIn::requestsSince(seq, QStringLiteral("/files/update/")).size(), 0);
    QCOMPARE(read(QStringLiteral("config.ini")), QByteArray("[parm]\np2=23\n"));
}

QTEST_MAIN(TestUpdaterRun)
#include "tst_updaterrun.moc"
