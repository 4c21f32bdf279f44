// Course download and the version query of the main window against the stand-in: the window
// goes online by itself, loads the stand-in's start page, and the page's bridge is driven as the
// page drives it.
#include "cmainwebpagedialog.h"
#include "cmainwidgetdialog.h"
#include "coursefolders.h"
#include "dialogrunner.h"
#include "flashcontrol.h"
#include "hostileserver.h"
#include "qconnect.h"
#include "servicesettings.h"
#include "testftpserver.h"
#include "volumes.h"
#include "webshellglobals.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestCourseDownload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void threeFilesInTwoFolders();
    void emptyTree();
    void alreadyOnDisk_data();
    void alreadyOnDisk();
    void cancelledWhileCounting();
    void failures_data();
    void failures();
    void failedDownloadKeepsAnEarlierCopy();
    void secondDownloadCancelsTheFirst_data();
    void secondDownloadCancelsTheFirst();
    void unfinishedFolderIsNoCourse();
    void silentCourseServer();
    void serverFolderNamedLikeAMark();
    void cancelBeforeFetchingKeepsTheCourse();
    void transferStall_data();
    void transferStall();
    void versionQuery_data();
    void versionQuery();
    void versionCallHoldsNothing_data();
    void versionCallHoldsNothing();
    void folderOutsideTheCourseFolder();   // last: the page's close releases the window's web view

private:
    QConnect *bridge() const { return m_window->mainWebPage()->connectObject(); }
    // Starts a download as the page does and waits for its result text.
    QString download(const QString &path, QStringList *progress = nullptr);
    void control(const QString &query);

    QTemporaryDir m_base;
    QString m_cwd;            // the window's current folder, two levels below m_base
    QString m_ftpRoot;
    QStringList m_ftpFolders; // the test's own folders on the FTP server
    QString m_previous;
    CMainWidgetDialog *m_window = nullptr;
    QNetworkAccessManager m_nam;
};

void TestCourseDownload::control(const QString &query)
{
    QNetworkReply *reply = m_nam.get(QNetworkRequest(QUrl(ServiceSettings::instance().apiBase() + QStringLiteral("/_control?") + query)));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
}

void TestCourseDownload::initTestCase()
{
    qRegisterMetaType<QConnect *>();
    ServiceSettings::instance().reload();
    QVERIFY(!ServiceSettings::instance().webShellFtp().host.isEmpty());
    Volumes::setVolumeListOverride([]() { return QList<VolumeInfo>(); });
    m_ftpRoot = qEnvironmentVariable("VEMO_STANDIN_DIR") + QStringLiteral("/ftp");
    QVERIFY(QFileInfo(m_ftpRoot + QStringLiteral("/work/Course/c1101a/start.swf")).isFile());
    m_previous = QDir::currentPath();
    m_cwd = m_base.filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(m_cwd));
    QDir::setCurrent(m_cwd);

    m_window = new CMainWidgetDialog;
    m_window->show();
    // Online by itself (the probe host is this machine), then the start page calls pageLoadFinish.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), static_cast<QWidget *>(m_window->mainWebPage()), 60000);
    QCOMPARE(g_strInternetState, QStringLiteral("1"));
    QVERIFY(m_window->mainWebPage()->lastUrl().endsWith(QLatin1String("/webshell/index.html")));
}

void TestCourseDownload::cleanupTestCase()
{
    delete m_window;
    for (const QString &folder : qAsConst(m_ftpFolders))
        QDir(folder).removeRecursively();
    Volumes::setVolumeListOverride({});
    QDir::setCurrent(m_previous);
}

void TestCourseDownload::init()
{
    QDir(m_cwd + QStringLiteral("/work")).removeRecursively();
    QDir().mkpath(m_cwd + QStringLiteral("/work/Course"));
    QFile keep(m_cwd + QStringLiteral("/work/Course/keep.txt"));
    keep.open(QIODevice::WriteOnly);
}

void TestCourseDownload::cleanup()
{
    DialogRunner::setRunner({});
    qunsetenv("VEMO_PLATFORM_UPDATE_API");
    qunsetenv("VEMO_WEBSHELL_FTP_HOST");
    qunsetenv("VEMO_WEBSHELL_FTP_PORT");
    ServiceSettings::instance().reload();
    control(QStringLiteral("reset=1"));
}

QString TestCourseDownload::download(const QString &path, QStringList *progress)
{
    QSignalSpy results(bridge(), &QConnect::downloadFileResult);
    QSignalSpy percents(bridge(), &QConnect::finishFileCountResult);
    bridge()->setProperty("strFinishFileCount", QString());   // each download starts from nothing
    percents.clear();
    bridge()->downloadFile(path);
    if (results.isEmpty() && !results.wait(60000))
        return QStringLiteral("no result");
    if (progress)
        for (const QList<QVariant> &args : qAsConst(percents))
            progress->append(args.first().toString());
    return results.last().first().toString();
}

void TestCourseDownload::threeFilesInTwoFolders()
{
    QStringList progress;
    const QString result = download(QStringLiteral("/work/Course/c1101a/"), &progress);
    QVERIFY2(QRegularExpression(QStringLiteral("^downloadSucceed_[0-8]$")).match(result).hasMatch(), qPrintable(result));
    QCOMPARE(progress, (QStringList{"33", "66", "100"}));
    const QString local = m_cwd + QStringLiteral("/work/Course/c1101a");
    QCOMPARE(QFileInfo(local + QStringLiteral("/start.swf")).size(),
             QFileInfo(m_ftpRoot + QStringLiteral("/work/Course/c1101a/start.swf")).size());
    QFile lesson(local + QStringLiteral("/课件/第二课.txt"));
    QVERIFY(lesson.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(lesson.readAll()), QStringLiteral("金木水火土\n"));
    QVERIFY(g_strCurFtpPath.isEmpty());   // closing no longer removes it
}

void TestCourseDownload::emptyTree()
{
    const QString name = QStringLiteral("empty-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString folder = m_ftpRoot + QStringLiteral("/work/Course/") + name;
    QVERIFY(QDir().mkpath(folder));
    m_ftpFolders << folder;
    QStringList progress;
    const QString result = download(QStringLiteral("/work/Course/%1/").arg(name), &progress);
    QVERIFY2(result.startsWith(QLatin1String("downloadSucceed_")), qPrintable(result));
    QCOMPARE(progress, QStringList{"100"});
    QVERIFY(QFileInfo(m_cwd + QStringLiteral("/work/Course/") + name).isDir());
}

// A page folder that leads out of the course folder: nothing made, nothing fetched, and closing
// deletes nothing outside.
void TestCourseDownload::folderOutsideTheCourseFolder()
{
    const QString victim = m_base.filePath(QStringLiteral("victim"));
    QFile precious(victim + QStringLiteral("/precious.txt"));
    QVERIFY(QDir().mkpath(victim));
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.close();
    const QString result = download(QStringLiteral("/../../victim/"));
    QVERIFY2(result.startsWith(QLatin1String("downloadFailed_")), qPrintable(result));
    bridge()->downloadFileCancel();
    bridge()->closeWindow();   // the page's close: the window quits, after removing the download's folder
    m_window->close();
    QVERIFY(QFileInfo::exists(victim + QStringLiteral("/precious.txt")));
    QVERIFY(QFileInfo::exists(m_cwd + QStringLiteral("/work/Course/keep.txt")));
}

void TestCourseDownload::alreadyOnDisk_data()
{
    QTest::addColumn<bool>("again");
    QTest::addColumn<QString>("result");
    QTest::newRow("cancel") << false << "downloadCancel_";
    QTest::newRow("download again") << true << "downloadSucceed_";
}

void TestCourseDownload::alreadyOnDisk()
{
    QFETCH(bool, again);
    QFETCH(QString, result);
    const QString earlier = m_cwd + QStringLiteral("/work/Course/c1101a/earlier.txt");
    QDir().mkpath(QFileInfo(earlier).path());
    QFile(earlier).open(QIODevice::WriteOnly);
    QStringList asked;
    DialogRunner::setRunner([&](QDialog *box) {
        for (QLabel *label : box->findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral("课程已下载")))
                asked << label->text();
        box->findChild<QPushButton *>(QLatin1String(again ? "pushButton_ok" : "pushButton_cancel"))->click();
        return 0;
    });
    const QString got = download(QStringLiteral("/work/Course/c1101a/"));
    QCOMPARE(asked, QStringList{QStringLiteral("课程已下载，是否重新下载？")});
    QVERIFY2(got.startsWith(result), qPrintable(got));
    QCOMPARE(g_bDownloadCancel, !again);
    QCOMPARE(QFileInfo::exists(m_cwd + QStringLiteral("/work/Course/c1101a/课件/第一课.txt")), again);
    // What closing the window does: the course on disk is no download in hand, so it stays.
    CourseFolders::removeFolderOfDownload();
    QVERIFY(QFileInfo::exists(earlier));
}

// Cancelled before the files came: reported as cancelled, never as a success, and the course's
// folder is gone.
void TestCourseDownload::cancelledWhileCounting()
{
    QSignalSpy results(bridge(), &QConnect::downloadFileResult);
    bridge()->downloadFile(QStringLiteral("/work/Course/c2101a/"));
    bridge()->downloadFileCancel();
    QVERIFY(results.wait(60000));
    QVERIFY2(results.last().first().toString().startsWith(QLatin1String("downloadCancel_")),
             qPrintable(results.last().first().toString()));
    QVERIFY(!QFileInfo::exists(m_cwd + QStringLiteral("/work/Course/c2101a")));
}

void TestCourseDownload::failures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("password");   // the course server account's, "" for the right one
    QTest::newRow("no such course") << "/work/Course/no-such-course/" << QByteArray();
    QTest::newRow("account refused") << "/work/Course/c1101a/" << QByteArray("wrong password");
    QTest::newRow("path without trailing slash") << "/work/Course/c1101a" << QByteArray();
}

void TestCourseDownload::failures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, password);
    if (!password.isEmpty()) {
        qputenv("VEMO_WEBSHELL_FTP_PASSWORD", password);
        ServiceSettings::instance().reload();
    }
    const QString result = download(path);
    qunsetenv("VEMO_WEBSHELL_FTP_PASSWORD");
    ServiceSettings::instance().reload();
    QVERIFY2(result.startsWith(QLatin1String("downloadFailed_")), qPrintable(result));
    // Nothing half downloaded stays behind to pass for a downloaded course.
    QCOMPARE(QDir(m_cwd + QStringLiteral("/work/Course")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void TestCourseDownload::failedDownloadKeepsAnEarlierCopy()
{
    QFile earlier(m_cwd + QStringLiteral("/work/Course/c1101a/start.swf"));
    QVERIFY(QDir().mkpath(m_cwd + QStringLiteral("/work/Course/c1101a")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier copy");
    earlier.close();
    DialogRunner::setRunner([](QDialog *box) {
        box->findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->click();   // download again
        return 0;
    });
    qputenv("VEMO_WEBSHELL_FTP_PASSWORD", "wrong password");
    ServiceSettings::instance().reload();
    const QString result = download(QStringLiteral("/work/Course/c1101a/"));
    qunsetenv("VEMO_WEBSHELL_FTP_PASSWORD");
    ServiceSettings::instance().reload();
    QVERIFY2(result.startsWith(QLatin1String("downloadFailed_")), qPrintable(result));
    QVERIFY(earlier.exists());
}

void TestCourseDownload::secondDownloadCancelsTheFirst_data()
{
    QTest::addColumn<bool>("fetching");   // the first download has fetched a file already
    QTest::newRow("while the first counts its files") << false;
    QTest::newRow("while the first fetches its files") << true;
}

// 下载 of another course while one runs: the first is cancelled, its unfinished folder goes
// and the page hears so; the second arrives whole.
void TestCourseDownload::secondDownloadCancelsTheFirst()
{
    QFETCH(bool, fetching);
    QSignalSpy results(bridge(), &QConnect::downloadFileResult);
    QSignalSpy percents(bridge(), &QConnect::finishFileCountResult);
    bridge()->setProperty("strFinishFileCount", QString());
    percents.clear();
    bridge()->downloadFile(QStringLiteral("/work/Course/c2101a/"));
    if (fetching)
        QVERIFY(percents.wait(60000));
    QVERIFY(results.isEmpty());
    bridge()->downloadFile(QStringLiteral("/work/Course/c1101a/"));
    QTRY_VERIFY_WITH_TIMEOUT(results.size() >= 2, 60000);
    QVERIFY2(results.at(0).first().toString().startsWith(QLatin1String("downloadCancel_")),
             qPrintable(results.at(0).first().toString()));
    QVERIFY2(results.at(1).first().toString().startsWith(QLatin1String("downloadSucceed_")),
             qPrintable(results.at(1).first().toString()));
    const QString first = m_cwd + QStringLiteral("/work/Course/c2101a");
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(CourseFolders::incompleteMarkerOf(first)));
    const QString second = m_cwd + QStringLiteral("/work/Course/c1101a");
    QVERIFY(QFileInfo(second + QStringLiteral("/课件/第二课.txt")).isFile());
    QVERIFY(!CourseFolders::isIncomplete(second));
}

// A folder an unfinished download left (the program ended half way) is fetched anew without the
// question for a downloaded course.
void TestCourseDownload::unfinishedFolderIsNoCourse()
{
    const QString local = m_cwd + QStringLiteral("/work/Course/c1101a");
    QVERIFY(QDir().mkpath(local));
    QFile half(local + QStringLiteral("/start.swf"));
    QVERIFY(half.open(QIODevice::WriteOnly));
    half.close();   // empty: cut off
    CourseFolders::markIncomplete(local, true);
    QVERIFY(CourseFolders::isIncomplete(local));
    int asked = 0;
    DialogRunner::setRunner([&](QDialog *box) {
        ++asked;
        box->findChild<QPushButton *>(QStringLiteral("pushButton_cancel"))->click();
        return 0;
    });
    const QString result = download(QStringLiteral("/work/Course/c1101a/"));
    QCOMPARE(asked, 0);
    QVERIFY2(result.startsWith(QLatin1String("downloadSucceed_")), qPrintable(result));
    QCOMPARE(QFileInfo(local + QStringLiteral("/start.swf")).size(),
             QFileInfo(m_ftpRoot + QStringLiteral("/work/Course/c1101a/start.swf")).size());
    QVERIFY(!CourseFolders::isIncomplete(local));
    // Whole now: the next 下载 asks.
    QString again = download(QStringLiteral("/work/Course/c1101a/"));
    QCOMPARE(asked, 1);
    QVERIFY2(again.startsWith(QLatin1String("downloadCancel_")), qPrintable(again));
}

// A course server that takes the connection and never answers: the download fails in bounded
// time, leaves no folder, and the next download works again.
void TestCourseDownload::silentCourseServer()
{
    HostileServer server(HostileServer::Silent);
    QVERIFY(server.listen());
    qputenv("VEMO_WEBSHELL_FTP_HOST", "127.0.0.1");
    qputenv("VEMO_WEBSHELL_FTP_PORT", QByteArray::number(QUrl(server.base()).port()));
    ServiceSettings::instance().reload();
    const QString result = download(QStringLiteral("/work/Course/c1101a/"));
    qunsetenv("VEMO_WEBSHELL_FTP_HOST");
    qunsetenv("VEMO_WEBSHELL_FTP_PORT");
    ServiceSettings::instance().reload();
    QVERIFY2(result.startsWith(QLatin1String("downloadFailed_")), qPrintable(result));
    QVERIFY(server.connections() >= 1);
    QVERIFY(!QFileInfo::exists(m_cwd + QStringLiteral("/work/Course/c1101a")));
    QTRY_VERIFY_WITH_TIMEOUT(server.closedByClient() >= 1, 30000);
    const QString again = download(QStringLiteral("/work/Course/c1101a/"));
    QVERIFY2(again.startsWith(QLatin1String("downloadSucceed_")), qPrintable(again));
}

// A course folder of the server whose name looks like the mark of an unfinished download of
// another course is a course like any other: the other course plays and is whole once fetched.
void TestCourseDownload::serverFolderNamedLikeAMark()
{
    const QString lookalike = m_ftpRoot + QStringLiteral("/work/Course/.c1101a.incomplete");
    QVERIFY(QDir().mkpath(lookalike));
    m_ftpFolders << lookalike;
    QFile lesson(lookalike + QStringLiteral("/lesson.txt"));
    QVERIFY(lesson.open(QIODevice::WriteOnly));
    lesson.write("a course of its own");
    lesson.close();
    int asked = 0;
    DialogRunner::setRunner([&](QDialog *box) {
        ++asked;
        box->findChild<QPushButton *>(QStringLiteral("pushButton_cancel"))->click();
        return 0;
    });

    QString result = download(QStringLiteral("/work/Course/.c1101a.incomplete/"));
    QVERIFY2(result.startsWith(QLatin1String("downloadSucceed_")), qPrintable(result));
    const QString course = m_cwd + QStringLiteral("/work/Course/c1101a");
    QVERIFY(!CourseFolders::isIncomplete(course));
    result = download(QStringLiteral("/work/Course/c1101a/"));
    QVERIFY2(result.startsWith(QLatin1String("downloadSucceed_")), qPrintable(result));
    QVERIFY(!CourseFolders::liesInIncomplete(course + QStringLiteral("/start.swf")));
    // Whole: the next 下载 asks, and the look-alike course is still there.
    result = download(QStringLiteral("/work/Course/c1101a/"));
    QCOMPARE(asked, 1);
    QVERIFY2(result.startsWith(QLatin1String("downloadCancel_")), qPrintable(result));
    QVERIFY(QFileInfo(m_cwd + QStringLiteral("/work/Course/.c1101a.incomplete/lesson.txt")).isFile());
}

// 下载 again of a course on disk, cancelled by the page before a file came: the course stays
// as it was.
void TestCourseDownload::cancelBeforeFetchingKeepsTheCourse()
{
    const QString course = m_cwd + QStringLiteral("/work/Course/c1101a");
    QVERIFY(QDir().mkpath(course));
    QFile earlier(course + QStringLiteral("/start.swf"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("the course as it was");
    earlier.close();
    DialogRunner::setRunner([](QDialog *box) {
        box->findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->click();   // download again
        return 0;
    });
    QSignalSpy results(bridge(), &QConnect::downloadFileResult);
    QSignalSpy percents(bridge(), &QConnect::finishFileCountResult);
    bridge()->downloadFile(QStringLiteral("/work/Course/c1101a/"));
    bridge()->downloadFileCancel();   // while the files are being counted
    QVERIFY(results.wait(60000));
    QVERIFY2(results.last().first().toString().startsWith(QLatin1String("downloadCancel_")),
             qPrintable(results.last().first().toString()));
    QVERIFY(percents.isEmpty());
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the course as it was"));
}

void TestCourseDownload::transferStall_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("slow, but moving") << "slow.bin" << true;
    QTest::newRow("silent after 64 KB") << "stall.bin" << false;
}

// A course server that sends slowly keeps the download going for as long as it takes; one that
// stops sending in the middle of a file fails it soon after, and the half course goes.
void TestCourseDownload::transferStall()
{
    QFETCH(QString, file);
    QFETCH(bool, succeeds);
    TestFtpServer server;
    server.setSlowPace(100);   // a piece every 100 ms: 40 pieces, twice the stall time in all
    QVERIFY(server.start());
    const QString remote = QStringLiteral("/work/Course/c9901a/");
    QVERIFY(QDir().mkpath(server.root() + remote));
    const QByteArray content(40 * 16 * 1024, 'k');
    QFile served(server.root() + remote + file);
    QVERIFY(served.open(QIODevice::WriteOnly));
    served.write(content);
    served.close();
    qputenv("VEMO_WEBSHELL_FTP_HOST", "127.0.0.1");
    qputenv("VEMO_WEBSHELL_FTP_PORT", QByteArray::number(server.port()));
    qputenv("VEMO_WEBSHELL_FTP_USER", server.user().toUtf8());
    qputenv("VEMO_WEBSHELL_FTP_PASSWORD", server.password().toUtf8());
    ServiceSettings::instance().reload();
    m_window->setTransferStallTime(2000);
    const QString result = download(remote);
    m_window->setTransferStallTime(CMainWidgetDialog::defaultTransferStall);
    qunsetenv("VEMO_WEBSHELL_FTP_USER");
    qunsetenv("VEMO_WEBSHELL_FTP_PASSWORD");
    const QString local = m_cwd + QStringLiteral("/work/Course/c9901a");
    if (succeeds) {
        QVERIFY2(result.startsWith(QLatin1String("downloadSucceed_")), qPrintable(result));
        QFile got(local + QLatin1Char('/') + file);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QVERIFY(got.readAll() == content);
    } else {
        QVERIFY2(result.startsWith(QLatin1String("downloadFailed_")), qPrintable(result));
        QVERIFY(!QFileInfo::exists(local));
        QVERIFY(!CourseFolders::isIncomplete(local));
    }
}

// The version query asks the stand-in's update API (only while online) and tells the page.
void TestCourseDownload::versionQuery_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("online");
    QTest::addColumn<int>("update");
    QTest::addColumn<int>("notice");
    QTest::newRow("newer version") << "" << "1" << 1 << 1;
    QTest::newRow("older version") << "edition=21" << "1" << 0 << 0;
    QTest::newRow("offline: no request, no update") << "" << "0" << 0 << 0;
    QTest::newRow("server error: no update") << "path=/api/PlatformApi/NewEdition&fault=http500" << "1" << 0 << 0;
}

void TestCourseDownload::versionQuery()
{
    QFETCH(QString, setup);
    QFETCH(QString, online);
    QFETCH(int, update);
    QFETCH(int, notice);
    if (!setup.isEmpty())
        control(setup);
    g_strInternetState = online;
    QSignalSpy answered(m_window, &CMainWidgetDialog::versionAnswered);
    m_window->versionInfoSlot();
    g_strInternetState = QStringLiteral("1");
    QVERIFY(!answered.isEmpty() || answered.wait(60000));
    const QJsonObject object = bridge()->jsonSoftVersionResult();
    QCOMPARE(object.value(QStringLiteral("iUpdate")).toInt(-1), update);
    QCOMPARE(object.value(QStringLiteral("iNotice")).toInt(-1), notice);
    QCOMPARE(g_listSoftwareVersion.size(), update || setup.startsWith(QLatin1String("edition")) ? 1 : 0);
}

void TestCourseDownload::versionCallHoldsNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("no answer at all") << int(HostileServer::Silent);
    QTest::newRow("a byte now and then") << int(HostileServer::Trickle);
}

// The page asks the version of an update web API that never finishes its answer: the call
// returns at once, other calls go on meanwhile, and the page is answered as a request that ran
// out of time (no update) once the deadline has passed.
void TestCourseDownload::versionCallHoldsNothing()
{
    QFETCH(int, mode);
    HostileServer server(HostileServer::Mode(mode), 500, 600);
    QVERIFY(server.listen());
    qputenv("VEMO_PLATFORM_UPDATE_API", server.base().toUtf8());
    ServiceSettings::instance().reload();
    bridge()->setProperty("jsonSoftVersionResult", QJsonObject());
    QSignalSpy answered(m_window, &CMainWidgetDialog::versionAnswered);
    QSignalSpy flash(bridge(), &QConnect::flashStatusSignal);

    bridge()->versionInfo();
    // Returned with the question still open at the server.
    QVERIFY(answered.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(server.connections(), 1, 30000);
    QVERIFY(answered.isEmpty());
    // Another call of the page is served meanwhile; a second version call waits for the same answer.
    bridge()->flashStatus();
    QCOMPARE(flash.size(), 1);
    bridge()->versionInfo();
    QVERIFY(answered.wait(60000));
    qunsetenv("VEMO_PLATFORM_UPDATE_API");
    ServiceSettings::instance().reload();
    QCOMPARE(answered.size(), 1);
    QCOMPARE(server.connections(), 1);
    QCOMPARE(server.tricklesEnded(), 0);
    QCOMPARE(bridge()->jsonSoftVersionResult().value(QStringLiteral("iUpdate")).toInt(-1), 0);
    QVERIFY(g_listSoftwareVersion.isEmpty());
}

int main(int argc, char *argv[])
{
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    TestCourseDownload test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_coursedownload.moc"
