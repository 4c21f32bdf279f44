/*
 * Drives the course download controller from the page's JSON request to the unpacked course
 * folder, with an in-process HTTP server and a new temporary folder for each test.
 * makeController() collects the scripts meant for the page in m_scripts and the dialogs in
 * m_messages, and most waits end when a certain script turns up there. The records file links one
 * controller to the next: tests write it beforehand to set up a state, or read it back to see what
 * was kept. The controller has to be made after that file is written, because it reads the records
 * once at the start.
 */
#include "filedownloadera.h"
#include "filereplace.h"
#include "otheruser.h"
#include "packagefailure.h"
#include "testhttpserver.h"
#include "testmount.h"
#include "zipdownloadcontroller.h"
#include "zipdownloadrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <memory>

namespace {
// Gives empty bytes for a file that can't be opened, so a comparison with a real package fails for
// a missing file as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders above the file first. A short write counts as failure, so a test doesn't go on
// with a truncated fixture.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Repeatable bytes without a short period. The state wraps at 32 bits and the top byte is taken:
// from 777 the first state is 2307240148, which gives 137.
QByteArray noise(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 777;
    for (int i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    return data;
}

// A course package of about 3 MB: one big stored entry and a small text.
QByteArray makePackage(const QString &path, const QByteArray &big)
{
    QuaZip zip(path);
    // Set before the entries are added, because one of them has a Chinese name that has to be
    // stored as UTF-8.
    zip.setUtf8Enabled(true);
    zip.open(QuaZip::mdCreate);
    auto add = [&zip](const QString &name, const QByteArray &data) {
        QuaZipFile f(&zip);
        // The last two zeros are the method and the level: stored, not deflated. This makes the
        // package at least as large as its big entry, and initTestCase() checks for that.
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, 0, 0);
        f.write(data);
        f.close();
    };
    // The folder counts as an entry of its own, so the package has three, and
    // downloadThenExtract() expects the progress script to end at (3, 3).
    add(QStringLiteral("c1/"), {});
    add(QStringLiteral("c1/start.swf"), big);
    add(QStringLiteral("c1/课件说明.txt"), QByteArray("一年级"));
    // The zip's directory is written on closing, so the file must not be read back before this.
    zip.close();
    return readAll(path);
}

// Builds the request as the page sends it. Course number and edition have defaults, so a test
// names just the part that matters to it.
QString courseJson(const QString &url, const QString &user, const QString &courseNo = QStringLiteral("c1"),
                   const QString &edition = QStringLiteral("1"))
{
    QJsonObject o;
    o.insert(QStringLiteral("Url"), url);
    o.insert(QStringLiteral("UserID"), user);
    o.insert(QStringLiteral("CourseNo"), courseNo);
    o.insert(QStringLiteral("Edition"), edition);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The page is driven by script text, and the tests compare whole calls. A change of wording in the
// program has to be made in these constants too.
const QString kExtracted = QStringLiteral("jsSetExtractZipFinished('Extract file finished')");
const QString kExtractFailed = QStringLiteral("jsSetExtractZipFinished('An error ocurred when extract file!')");
// An address that names no package is refused with the page's own word.
const QString kRefused = QStringLiteral("jsMessageBox('An error ocurred when download file!')");
// What a download cut off tells the teacher: what happened, that nothing she had changed, what to do.
const QString kDownloadFailed = QStringLiteral("jsMessageBox('课程包没有下载完：下载时网络断开了。已经下载的部分留着，已有的文件没有改动。"
                                               "请检查网络，再点一次下载，会从断开的地方接着下载。')");
} // namespace

// Friend to no internals: it reads public fields such as m_isDownloadingZip and replaces the
// controller's public function members. Each test makes its own controller as a local, so that it
// is gone before init() removes the temporary folder.
class TestZipDownloadController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void downloadThenExtract();
    void cancelThenResume();
    void resumeAnswers_data();
    void resumeAnswers();
    void failureCausesAreTold_data();
    void failureCausesAreTold();
    void recordsOnDisk_data();
    void recordsOnDisk();
    void failedExtractionDownloadsAgain();
    void newEditionReplacesTheOldWhole();
    void identities();
    void freeSpaceLimit_data();
    void freeSpaceLimit();
    void refusals();
    void destructionCancelsAndWrites();
    void destructionDuringExtraction_data();
    void destructionDuringExtraction();
    void packageNamesFromAddresses_data();
    void packageNamesFromAddresses();
    void recordsActOnlyOnPackagesOfTheDownloadFolder_data();
    void recordsActOnlyOnPackagesOfTheDownloadFolder();
    void unfinishedRecordsExpire();
    void fullRecordListMakesRoom();
    void samePackageWhileItIsExtracted();
    void overlongTextsAreRefused_data();
    void overlongTextsAreRefused();
    void pageTextsComeInChinese();

private:
    // The usual way to get a controller here; it also loads the records file, so that file has to
    // be ready before the call.
    std::unique_ptr<ZipDownloadController> makeController();
    QList<ZipDownloadRecord> recordsOnFile() const;

    QByteArray m_big;
    QByteArray m_package;
    // Replaced in init(), which deletes the previous test's folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    TestHttpServer *m_server = nullptr;
    QString m_downloadDir;
    QStringList m_scripts;
    QStringList m_messages;
    QString m_url;
};

// The package is built once, since no test changes it, and each init() hands it to the new server.
// Its size has to leave room for stopping between 1000000 and 2000000 bytes.
void TestZipDownloadController::initTestCase()
{
    QTemporaryDir tmp;
    m_big = noise(3 * 1024 * 1024);
    m_package = makePackage(tmp.filePath("c1.zip"), m_big);
    QVERIFY(m_package.size() > 3 * 1024 * 1024);
}

void TestZipDownloadController::init()
{
    m_dir.reset(new QTemporaryDir);
    // The folder isn't created here, so the tests also cover the controller making it. A test that
    // needs files in it has to make it itself.
    m_downloadDir = m_dir->filePath(QStringLiteral("userdata/zipdownload"));
    m_server = new TestHttpServer(this);
    QVERIFY(m_server->listen());
    m_server->setFile("/course/c1.zip", m_package);
    m_url = m_server->url(QStringLiteral("/course/c1.zip"));
    m_scripts.clear();
    m_messages.clear();
}

// The pointer is cleared after the delete, so nothing can use a server from the test before. This
// runs after failed tests as well.
void TestZipDownloadController::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

// Replaces what would depend on the machine or wait for a person: both dialogs write to
// m_messages, and the free space is 1 TiB. A dialog with a button is stored as title|text|button,
// one without as title|text, so a test can tell which of the two was called.
std::unique_ptr<ZipDownloadController> TestZipDownloadController::makeController()
{
    std::unique_ptr<ZipDownloadController> c(
        new ZipDownloadController(m_downloadDir, m_downloadDir + QStringLiteral("/record.downloadrecord")));
    // The test object is the receiver and outlives the controller, so scripts emitted while the
    // controller is being destroyed are recorded too.
    connect(c.get(), &ZipDownloadController::pageScript, this, [this](const QString &s) { m_scripts << s; });
    c->showMessage = [this](const QString &title, const QString &text, const QString &button) {
        m_messages << title + '|' + text + '|' + button;
    };
    c->showInformation = [this](const QString &title, const QString &text) { m_messages << title + '|' + text; };
    c->freeDiskBytes = [] { return qint64(1) << 40; };
    c->readZipDownloadRecordFile();
    return c;
}

// Reads the file, not the controller's list, to see what a restart would find. Callers often take
// value(0), which gives a default record and not a crash when the list is empty.
QList<ZipDownloadRecord> TestZipDownloadController::recordsOnFile() const
{
    QList<ZipDownloadRecord> list;
    readZipDownloadRecordFile(m_downloadDir + QStringLiteral("/record.downloadrecord"), list);
    return list;
}

// The whole good path: download, unpack, remove the package, keep the record. The flag and the
// indicator are checked right after the call, as both must be set before any data comes.
void TestZipDownloadController::downloadThenExtract()
{
    auto c = makeController();
    QSignalSpy shown(c.get(), &ZipDownloadController::progressIndicatorShown);
    QSignalSpy hidden(c.get(), &ZipDownloadController::progressIndicatorHidden);
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QVERIFY(c->m_isDownloadingZip);
    QCOMPARE(shown.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    QCOMPARE(hidden.size(), 1);
    QVERIFY(!c->m_isDownloadingZip);
    QVERIFY(m_scripts.contains(QStringLiteral("jsMessageBox('Download finished!')")));
    QVERIFY(m_scripts.contains(QStringLiteral("jsSetDownloadZipProgress(%1, %1)").arg(m_package.size())));
    QVERIFY(m_scripts.contains(QStringLiteral("jsSetExtractZipProgress(3, 3)")));
    // The order counts: the finished message has to be the last script, after all progress.
    QCOMPARE(m_scripts.last(), QStringLiteral("jsMessageBox('Extract file finished')"));

    const QList<ZipDownloadRecord> records = recordsOnFile();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].status, int(ZipDownloadRecord::Finished));
    QCOMPARE(records[0].totalSize, qint64(m_package.size()));
    QCOMPARE(records[0].savedSize, qint64(m_package.size()));
    QCOMPARE(records[0].saveFilePath, m_downloadDir + QStringLiteral("/c1.zip"));
    QCOMPARE(records[0].rootDirPath, m_downloadDir + QStringLiteral("/c1"));
    QCOMPARE(records[0].courseId, QStringLiteral("c1"));
    // Waited for, because the package may be removed only after the page has been told that the
    // extraction is finished.
    QTRY_VERIFY(!QFile::exists(m_downloadDir + QStringLiteral("/c1.zip")));
    QVERIFY(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")) == m_big);

    // Asked again: the notice, with its apostrophe intact, and no traffic.
    const int requests = m_server->requests.size();
    m_scripts.clear();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    // The message goes into a JavaScript string in single quotes, so its apostrophe has to arrive
    // with a backslash; without it, the page's string would end at "it".
    QCOMPARE(m_scripts, QStringList{QStringLiteral("jsMessageBox('This download task already exists, and it\\'s finished!')")});
    QCOMPARE(m_server->requests.size(), requests);
}

// Cancels the first controller's download past a million bytes and resumes it with a second one
// made from the records file.
void TestZipDownloadController::cancelThenResume()
{
    // 65536 bytes every 15 ms: the 16th piece passes the limit at 1048576, with about two thirds
    // of the package still to come.
    m_server->setPace(64 * 1024, 15);
    {
        auto c = makeController();
        // The controller is its own context object, so this connection ends with it, and the
        // reference to the local pointer isn't used after the scope closes.
        connect(c.get(), &ZipDownloadController::pageScript, c.get(), [&c](const QString &s) {
            if (s.startsWith(QLatin1String("jsSetDownloadZipProgress(")) && c->m_zipDownloader
                && c->m_zipDownloader->m_savedSize >= 1000000)
                c->stopDownloadZipFile();
        });
        c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
        QTRY_VERIFY_WITH_TIMEOUT(!c->m_isDownloadingZip, 20000);
        // Stopping on request is no failure, so the box about a broken connection must not appear.
        QVERIFY(!m_scripts.contains(kDownloadFailed));
    }
    QList<ZipDownloadRecord> records = recordsOnFile();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].status, int(ZipDownloadRecord::Cancelled));
    QCOMPARE(records[0].totalSize, qint64(m_package.size()));
    const qint64 saved = records[0].savedSize;
    QVERIFY2(saved >= 1000000 && saved < 2000000, QByteArray::number(saved));
    // The record and the file have to name the same length, because the range of the resume starts
    // there.
    QCOMPARE(QFileInfo(records[0].saveFilePath).size(), saved);

    // A new start reads the records and resumes with a range.
    m_server->setPace(0, 0);
    // Emptied so that index 0 below is the resumed request and not the cancelled one.
    m_server->requests.clear();
    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests[0].headers.value("range"),
             QByteArray("bytes=") + QByteArray::number(saved) + '-' + QByteArray::number(m_package.size() - 1));
    QVERIFY(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")) == m_big);
    QTRY_VERIFY(!QFile::exists(m_downloadDir + QStringLiteral("/c1.zip")));
    QCOMPARE(recordsOnFile()[0].status, int(ZipDownloadRecord::Finished));
}

// A download resumed where an earlier one stopped: a whole answer finishes it; otherwise the part
// that came stays, and the teacher reads the cause the downloader found.
void TestZipDownloadController::resumeAnswers_data()
{
    using Cause = PackageFailure::Cause;
    // The told column holds a cause as an int; for rows that finish it is None and isn't looked
    // at.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("told");
    QTest::newRow("range honoured") << int(TestHttpServer::Normal) << true << int(Cause::None);
    QTest::newRow("200 to the range") << int(TestHttpServer::IgnoreRange) << true << int(Cause::None);
    QTest::newRow("404") << int(TestHttpServer::NotFound) << false << int(Cause::NotOnPlatform);
    QTest::newRow("closed midway") << int(TestHttpServer::CloseMidway) << false << int(Cause::ConnectionCut);
    QTest::newRow("falls silent") << int(TestHttpServer::FallsSilent) << false << int(Cause::ServerSilent);
}

// Lays down a part of 1000000 bytes and a record that matches it in address, user and edition,
// then lets the server answer in the way of the row. The record says Cancelled, as after a stop by
// the user.
void TestZipDownloadController::resumeAnswers()
{
    QFETCH(int, mode);
    QFETCH(bool, finished);
    QFETCH(int, told);
    const qint64 saved = 1000000;
    const QString zipPath = m_downloadDir + QStringLiteral("/c1.zip");
    QVERIFY(writeFile(zipPath, m_package.left(saved)));
    ZipDownloadRecord r;
    r.userId = QStringLiteral("1001");
    r.downloadUrl = m_url;
    r.courseId = QStringLiteral("c1");
    r.courseVersion = QStringLiteral("1");
    r.saveFilePath = zipPath;
    r.rootDirPath = m_downloadDir + QStringLiteral("/c1");
    r.totalSize = m_package.size();
    r.savedSize = saved;
    r.status = ZipDownloadRecord::Cancelled;
    QVERIFY(writeZipDownloadRecordFile(m_downloadDir + QStringLiteral("/record.downloadrecord"), {r}));
    m_server->setMode("/course/c1.zip", TestHttpServer::Mode(mode));

    auto c = makeController();
    // One second is enough for the row that falls silent, which has to run into this limit within
    // the 20 seconds waited below.
    c->downloadStallMs = 1000;
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(!c->m_isDownloadingZip, 20000);
    // Makes sure that the download was really resumed; a fresh start would pass several of the
    // checks below without testing a resume.
    QVERIFY(m_server->requests[0].headers.contains("range"));
    if (finished) {
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
        QCOMPARE(recordsOnFile().value(0).status, int(ZipDownloadRecord::Finished));
        QVERIFY(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")) == m_big);
    } else {
        const ZipDownloadRecord after = recordsOnFile().value(0);
        QCOMPARE(after.status, int(ZipDownloadRecord::Failed));
        // The expected script is made with the controller's own quoting and the same wording
        // function, so this compares the cause and not the spelling.
        QVERIFY(m_scripts.contains(ZipDownloadController::pageTextCall(
            "jsMessageBox", PackageFailure::words(PackageFailure::Stage::Download, PackageFailure::Cause(told), m_downloadDir))));
        // Even after a failure the file must be a true start of the package with the length
        // recorded, or the next resume would join wrong bytes.
        const QByteArray onDisk = readAll(zipPath);
        QCOMPARE(qint64(onDisk.size()), after.savedSize);
        QVERIFY(onDisk == m_package.left(onDisk.size()));
        QVERIFY(!QFile::exists(m_downloadDir + QStringLiteral("/c1")));
    }
}

// A download that fails tells the cause found where it happened (the connection, the platform's
// answer, the folder the package goes to on this computer) with advice that works for it: a missing
// package is not fetched by pressing again, a read-only folder is named; nothing else is claimed.
void TestZipDownloadController::failureCausesAreTold_data()
{
    using Cause = PackageFailure::Cause;
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("words");   // what the box must say of it
    QTest::newRow("package missing on the platform (404)") << "404" << int(Cause::NotOnPlatform) << "平台上没有这门课程的课程包";
    QTest::newRow("download refused (403)") << "403" << int(Cause::NotAllowed) << "没有权限";
    QTest::newRow("platform fault (500)") << "500" << int(Cause::PlatformFault) << "服务器出了故障";
    QTest::newRow("platform unreachable") << "no server" << int(Cause::NoConnection) << "没能连上平台";
    QTest::newRow("connection cut midway") << "cut" << int(Cause::ConnectionCut) << "网络断开";
    QTest::newRow("package changed under a resumed download") << "changed" << int(Cause::PackageChanged) << "换成了新的";
    QTest::newRow("download folder read-only") << "read-only folder" << int(Cause::NoRights) << "写入的权限";
    QTest::newRow("download folder cannot be made") << "read-only parent" << int(Cause::NoRights) << "写入的权限";
    QTest::newRow("download folder on a read-only disk") << "read-only disk" << int(Cause::ReadOnlyDisk) << "只读的磁盘";
    QTest::newRow("disk full") << "full disk" << int(Cause::DiskFull) << "磁盘已满";
}

// Each row brings about one fault, starts a download and expects a single box with the matching
// cause. The faults come from three places: the server's mode, the address, and the folder the
// package is written to.
void TestZipDownloadController::failureCausesAreTold()
{
    QFETCH(QString, fault);
    QFETCH(int, cause);
    QFETCH(QString, words);
    TestMount disk;
    if (fault == "read-only disk") {
        QVERIFY(QDir().mkpath(m_dir->filePath("empty")));
        // A mount may not be possible on the machine that runs the test; then the row is skipped
        // with the reason and doesn't count as failed.
        if (!disk.mount(TestMount::ReadOnlyBind, m_dir->filePath("empty")))
            QSKIP(qPrintable(disk.why()));
        m_downloadDir = disk.path();
    } else if (fault == "full disk") {
        // Room for a third of the package.
        if (!disk.mount(TestMount::Tmpfs, {}, 1024))
            QSKIP(qPrintable(disk.why()));
        m_downloadDir = disk.filePath("zipdownload");
    }
    QString url = m_url;
    const QHash<QString, TestHttpServer::Mode> modes = {{"404", TestHttpServer::NotFound},
                                                        {"403", TestHttpServer::Forbidden},
                                                        {"500", TestHttpServer::ServerError},
                                                        {"cut", TestHttpServer::CloseMidway},
                                                        {"changed", TestHttpServer::RangeOtherTotal}};
    // Faults that aren't in the table get a normal server, so the folder or the address is the one
    // thing wrong in those rows.
    m_server->setMode("/course/c1.zip", modes.value(fault, TestHttpServer::Normal));
    if (fault == "no server") {
        // A port nobody listens on any more.
        QTcpServer closed;
        // The system picks a free port, and closing the server at the end of the scope frees it
        // again. The connection is then refused at once and needs no timeout.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        url = QStringLiteral("http://127.0.0.1:%1/course/c1.zip").arg(closed.serverPort());
    }
    // This answer differs from a normal one just for a range request, so the row needs a saved
    // part and its record to make the controller ask for one.
    if (fault == "changed") {
        const qint64 saved = 1000000;
        QVERIFY(writeFile(m_downloadDir + "/c1.zip", m_package.left(saved)));
        ZipDownloadRecord r;
        r.userId = QStringLiteral("1001");
        r.downloadUrl = url;
        r.courseId = QStringLiteral("c1");
        r.courseVersion = QStringLiteral("1");
        r.saveFilePath = m_downloadDir + "/c1.zip";
        r.rootDirPath = m_downloadDir + "/c1";
        r.totalSize = m_package.size();
        r.savedSize = saved;
        r.status = ZipDownloadRecord::Cancelled;
        QVERIFY(writeZipDownloadRecordFile(m_downloadDir + "/record.downloadrecord", {r}));
    }
    // Shut to the teacher alone: the folders on the way stay open to her.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::permissions(m_dir->path()) | QFile::ExeOther | QFile::ReadOther));
    QVERIFY(QDir().mkpath(m_dir->filePath("userdata")));
    if (fault == "read-only folder") {
        QVERIFY(QDir().mkpath(m_downloadDir));
        // Read and enter for all, write for nobody: the folder can be listed, but no package can
        // be created in it.
        QVERIFY(QFile::setPermissions(m_downloadDir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    }
    if (fault == "read-only parent")
        QVERIFY(QFile::setPermissions(m_dir->filePath("userdata"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    auto c = makeController();
    c->downloadStallMs = 2000;
    {
        // Permission bits don't hold back root, so these rows start the download while an
        // OtherUser exists. It is gone again after the call, before the test reads its results and
        // cleans up.
        std::unique_ptr<OtherUser> teacher;
        if (fault == "read-only folder" || fault == "read-only parent")
            teacher.reset(new OtherUser);
        c->downloadZipFile(courseJson(url, QStringLiteral("1001")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!c->m_isDownloadingZip, 20000);
    const QString told =
        PackageFailure::words(PackageFailure::Stage::Download, PackageFailure::Cause(cause), m_downloadDir);
    // Checks the wording against a phrase written in the row. The comparison further down uses the
    // same function as the controller, so it would not notice a text that says the wrong thing.
    QVERIFY2(told.contains(words), qPrintable(told));
    QVERIFY2(told.contains("已有的文件没有改动"), qPrintable(told));
    // For a fault of the folder the message has to name the path, or the reader can't know which
    // folder to open up.
    if (fault.startsWith("read-only"))
        QVERIFY2(told.contains(m_downloadDir), qPrintable(told));
    QStringList boxes;
    for (const QString &script : qAsConst(m_scripts)) {
        if (script.startsWith("jsMessageBox("))
            boxes << script;
    }
    // Compares the whole list, so a second box or a different cause fails just like a missing one.
    QCOMPARE(boxes, QStringList{ZipDownloadController::pageTextCall("jsMessageBox", told)});
    // A failed download must not leave a course folder, which could be taken for an installed
    // course.
    QVERIFY(!QFile::exists(m_downloadDir + "/c1"));
}

void TestZipDownloadController::recordsOnDisk_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("recordSaved");  // -1: the package size
    QTest::addColumn<qint64>("recordTotal");  // -1: the package size
    QTest::addColumn<int>("onDisk");          // -1: no file, -2: the whole package
    QTest::addColumn<QByteArray>("range");    // expected Range header; "none": no request at all
    // The size on disk equals the recorded total, so there is nothing to fetch and the file goes
    // straight to the extraction.
    QTest::newRow("complete file goes to extraction") << 3 << qint64(-1) << qint64(-1) << -2 << QByteArray("none");
    // With a total of 0 there is no last byte to ask for, so the 500000 bytes on disk are given up
    // and the request has no range.
    QTest::newRow("total unknown starts over") << 1 << qint64(500000) << qint64(0) << 500000 << QByteArray();
    QTest::newRow("file gone starts over") << 2 << qint64(1000000) << qint64(-1) << -1 << QByteArray();
    // The file counts, not the record: 2000000 are noted but 1000000 are there, and a range from
    // 2000000 would leave a hole of a million bytes.
    QTest::newRow("file shorter than the record") << 2 << qint64(2000000) << qint64(-1) << 1000000
                                                  << QByteArray("bytes=1000000-");
}

// Sets the record and the file independently of each other and checks from which byte the download
// goes on. All rows have to end the same way, with the course unpacked and the record corrected to
// the real size.
void TestZipDownloadController::recordsOnDisk()
{
    QFETCH(int, status);
    QFETCH(qint64, recordSaved);
    QFETCH(qint64, recordTotal);
    QFETCH(int, onDisk);
    QFETCH(QByteArray, range);
    const qint64 size = m_package.size();
    const QString zipPath = m_downloadDir + QStringLiteral("/c1.zip");
    QDir().mkpath(m_downloadDir);
    if (onDisk == -2)
        QVERIFY(writeFile(zipPath, m_package));
    else if (onDisk >= 0)
        QVERIFY(writeFile(zipPath, m_package.left(onDisk)));
    // Course number and folder are left unset in this record. The course still has to end up in
    // the folder named after the package.
    ZipDownloadRecord r;
    r.userId = QStringLiteral("1001");
    r.downloadUrl = m_url;
    r.courseVersion = QStringLiteral("1");
    r.saveFilePath = zipPath;
    r.totalSize = recordTotal < 0 ? size : recordTotal;
    r.savedSize = recordSaved < 0 ? size : recordSaved;
    r.status = status;
    QVERIFY(writeZipDownloadRecordFile(m_downloadDir + QStringLiteral("/record.downloadrecord"), {r}));

    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    if (range == "none") {
        QVERIFY(m_server->requests.isEmpty());
    } else {
        QCOMPARE(m_server->requests.size(), 1);
        QVERIFY(m_server->requests[0].headers.value("range").startsWith(range));
        // The line before accepts any header when an empty range is expected, since everything
        // starts with empty bytes. This one closes that gap: no expected range means no header at
        // all.
        QCOMPARE(range.isEmpty(), !m_server->requests[0].headers.contains("range"));
    }
    QVERIFY(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")) == m_big);
    const ZipDownloadRecord after = recordsOnFile().value(0);
    QCOMPARE(after.status, 0);
    QCOMPARE(after.savedSize, size);
    QCOMPARE(after.totalSize, size);
}

// A body that arrives complete but is no zip: the download succeeds and the extraction fails. The
// broken file has to go and the record must say Failed; if either stayed, the next request would
// be answered with "finished" or would unpack the same bytes again.
void TestZipDownloadController::failedExtractionDownloadsAgain()
{
    m_server->setFile("/course/c1.zip", QByteArray("this is no zip file at all"));
    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtractFailed), 20000);
    // Whole as it came, the package is broken: downloaded again it comes anew, and where it is
    // broken again the platform's own package is at fault (no guess that the download was cut).
    QCOMPARE(m_scripts.last(), QStringLiteral("jsMessageBox('课程包不完整或已损坏，没能解压。已有的文件没有改动。请重新下载课程包；"
                                              "下载完仍然这样，说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的老师"
                                              "重新发布这门课程。')"));
    QVERIFY(!QFile::exists(m_downloadDir + QStringLiteral("/c1.zip")));
    QCOMPARE(recordsOnFile().value(0).status, int(ZipDownloadRecord::Failed));

    m_server->setFile("/course/c1.zip", m_package);
    m_scripts.clear();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    // Two requests over the whole test, as the list isn't emptied in between. The second has no
    // range, so the package was fetched from its first byte.
    QCOMPARE(m_server->requests.size(), 2);
    QVERIFY(!m_server->requests[1].headers.contains("range"));
    QCOMPARE(recordsOnFile().value(0).status, 0);
}

// A new edition under the same package name: while it is extracted the old course stays as it
// was and its record does not say finished; then the new edition stands alone, without the
// files only the old one had.
void TestZipDownloadController::newEditionReplacesTheOldWhole()
{
    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    const QString course = m_downloadDir + QStringLiteral("/c1");
    const QStringList firstFiles{QStringLiteral("start.swf"), QStringLiteral("课件说明.txt")};
    QCOMPARE(QDir(course + QStringLiteral("/c1")).entryList(QDir::Files, QDir::Name), firstFiles);

    QTemporaryDir tmp;
    // Other bytes and another length than the old start.swf: 2097152 bytes become 2796204
    // characters in base64. A file left over from the old edition can't pass for the new one.
    const QByteArray newBig = noise(2 * 1024 * 1024).toBase64();
    {
        QuaZip zip(tmp.filePath(QStringLiteral("c1.zip")));
        zip.setUtf8Enabled(true);
        QVERIFY(zip.open(QuaZip::mdCreate));
        for (const auto &entry : {qMakePair(QStringLiteral("c1/start.swf"), newBig),
                                  qMakePair(QStringLiteral("c1/新课.txt"), QByteArray("二年级"))}) {
            QuaZipFile f(&zip);
            QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)));
            f.write(entry.second);
            f.close();
        }
        zip.close();
    }
    m_server->setFile("/course/c1.zip", readAll(tmp.filePath(QStringLiteral("c1.zip"))));

    bool looked = false;
    // Stays -1 when the file has no record for edition 2 at that moment. This passes as well,
    // since the rule is just that it doesn't say finished.
    int statusWhileExtracting = -1;
    QStringList filesWhileExtracting;
    connect(c.get(), &ZipDownloadController::pageScript, this, [&](const QString &script) {
        // Only the first progress script is looked at; later ones may come when the folders have
        // already been exchanged.
        if (looked || !script.startsWith(QLatin1String("jsSetExtractZipProgress")))
            return;
        looked = true;
        for (const ZipDownloadRecord &r : recordsOnFile()) {
            if (r.courseVersion == QLatin1String("2"))
                statusWhileExtracting = r.status;
        }
        filesWhileExtracting = QDir(course + QStringLiteral("/c1")).entryList(QDir::Files, QDir::Name);
    });
    // The new edition's files are written to the disk while the old one still has the name.
    QStringList syncedFiles;
    QStringList filesWhenSynced;
    FileReplace::setFolderSyncHook([&](const QString &folder) {
        // The hook is called for other folders as well. The one wanted is called "package" and
        // lies in an unpacking folder, which is where the new edition waits before it gets the
        // course's name.
        if (QFileInfo(folder).fileName() == QLatin1String("package") && folder.contains(QLatin1String("/.vemo-unpack-"))) {
            syncedFiles = QDir(folder + QStringLiteral("/c1")).entryList(QDir::Files, QDir::Name);
            filesWhenSynced = QDir(course + QStringLiteral("/c1")).entryList(QDir::Files, QDir::Name);
        }
    });
    m_scripts.clear();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001"), QStringLiteral("c1"), QStringLiteral("2")));
    const bool extracted = QTest::qWaitFor([this] { return m_scripts.contains(kExtracted); }, 20000);
    // The hook is global and refers to locals of this function. It has to be taken out before the
    // first check, because a failing one returns and would leave those references dangling.
    FileReplace::setFolderSyncHook(nullptr);
    QVERIFY(extracted);
    QCOMPARE(syncedFiles, (QStringList{QStringLiteral("start.swf"), QStringLiteral("新课.txt")}));
    QCOMPARE(filesWhenSynced, firstFiles);
    QVERIFY(looked);
    QVERIFY(statusWhileExtracting != int(ZipDownloadRecord::Finished));
    QCOMPARE(filesWhileExtracting, firstFiles);
    QCOMPARE(QDir(course + QStringLiteral("/c1")).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("start.swf"), QStringLiteral("新课.txt")}));
    QVERIFY(readAll(course + QStringLiteral("/c1/start.swf")) == newBig);
    // Hidden entries are listed too, so a forgotten unpacking folder, whose name begins with a
    // dot, would be found here, and so would the package.
    QCOMPARE(QDir(m_downloadDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("c1"), QStringLiteral("record.downloadrecord")}));
    for (const ZipDownloadRecord &r : recordsOnFile())
        QCOMPARE(r.status, int(ZipDownloadRecord::Finished));
}

// Shows what makes two requests the same download: with equal address, user and edition, another
// course number changes nothing, while another user gets a record and a transfer of their own.
void TestZipDownloadController::identities()
{
    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    // Another course number is the same download.
    m_scripts.clear();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001"), QStringLiteral("other")));
    QCOMPARE(m_scripts.size(), 1);
    QVERIFY(m_scripts[0].contains(QLatin1String("already exists")));
    // Another user is a download of its own.
    m_scripts.clear();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1002")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    const QList<ZipDownloadRecord> records = recordsOnFile();
    QCOMPARE(records.size(), 2);
    // New records are added at the end, so the second user's comes after the first.
    QCOMPARE(records[1].userId, QStringLiteral("1002"));
    QCOMPARE(records[1].status, 0);
}

// The limit is 500 * 1024 * 1024 = 524288000 bytes and belongs to the allowed side; one byte less
// is refused.
void TestZipDownloadController::freeSpaceLimit_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<bool>("starts");
    QTest::newRow("exactly 500 MiB") << qint64(524288000) << true;
    QTest::newRow("one byte less") << qint64(524287999) << false;
}

void TestZipDownloadController::freeSpaceLimit()
{
    QFETCH(qint64, free);
    QFETCH(bool, starts);
    auto c = makeController();
    c->freeDiskBytes = [free] { return free; };
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QCOMPARE(c->m_isDownloadingZip, starts);
    // The space is checked before a record is made, so a refused download leaves no entry in the
    // list.
    QCOMPARE(c->m_zipDownloadRecordList.size(), starts ? 1 : 0);
    if (!starts) {
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QLatin1String("Message|Free space of disk is not enough,\n")));
        QVERIFY(m_messages[0].endsWith(QLatin1String("|I Got It")));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    }
}

// Three requests that must not start a download: text that isn't JSON, a second download while one
// runs, and an address with a scheme that isn't fetched.
void TestZipDownloadController::refusals()
{
    auto c = makeController();
    c->downloadZipFile(QStringLiteral("{not json"));
    QCOMPARE(m_messages, QStringList{QStringLiteral("Error|Parse json error while download course zip.")});
    QVERIFY(c->m_zipDownloadRecordList.isEmpty());

    // Slows the first download so that it is surely still running when the second request comes
    // right after it.
    m_server->setPace(64 * 1024, 20);
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    m_scripts.clear();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1002")));
    QCOMPARE(m_scripts, QStringList{QStringLiteral("jsMessageBox('A download task is already running!')")});
    QCOMPARE(c->m_zipDownloadRecordList.size(), 1);
    c->stopDownloadZipFile();
    // Checked straight after the stop: the flag and the downloader have to be cleared by the time
    // the call returns, so a new download can follow at once.
    QVERIFY(!c->m_isDownloadingZip);
    QVERIFY(!c->m_zipDownloader);

    // An address we do not fetch fails at once and leaves nothing running.
    m_scripts.clear();
    c->downloadZipFile(courseJson(QStringLiteral("file:///etc/hostname"), QStringLiteral("1001")));
    QVERIFY(!c->m_isDownloadingZip);
    QVERIFY(m_scripts.contains(kRefused));
}

// Destroys the controller in the middle of a download, at the end of the inner scope. The
// destructor has to end the transfer and write the record; otherwise the part on disk could not be
// resumed.
void TestZipDownloadController::destructionCancelsAndWrites()
{
    m_server->setPace(64 * 1024, 20);
    {
        auto c = makeController();
        c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
        // More than 100000 bytes are there with the second piece of 65536, so the download has
        // begun but is far from its end.
        QTRY_VERIFY_WITH_TIMEOUT(c->m_zipDownloader && c->m_zipDownloader->m_savedSize > 100000, 20000);
    }
    const QList<ZipDownloadRecord> records = recordsOnFile();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].status, int(ZipDownloadRecord::Cancelled));
    QVERIFY(records[0].savedSize > 100000);
    QCOMPARE(QFileInfo(records[0].saveFilePath).size(), records[0].savedSize);
}

void TestZipDownloadController::destructionDuringExtraction_data()
{
    QTest::addColumn<bool>("goodPackage");
    QTest::newRow("package extracts") << true;
    QTest::newRow("package broken") << false;
}

// The window goes away while the package is being extracted: the extraction is waited
// for, the package is removed, and a broken one does not stay recorded as finished.
void TestZipDownloadController::destructionDuringExtraction()
{
    QFETCH(bool, goodPackage);
    // The text downloads without error, so the broken row gets as far as the extraction and fails
    // there.
    if (!goodPackage)
        m_server->setFile("/course/c1.zip", QByteArray("this is no zip file at all"));
    auto c = makeController();
    // Queued: runs before the extraction's end reaches the controller.
    connect(c.get(), &ZipDownloadController::pageScript, this, [&c](const QString &s) {
        // The queued call matters for another reason too: a direct one would delete the controller
        // while it is still emitting the signal. The pointer is checked in case the message is
        // delivered again after the reset.
        if (c && s == QLatin1String("jsMessageBox('Download finished!')"))
            c.reset();
    }, Qt::QueuedConnection);
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(!c, 20000);
    // A controller that is gone must not tell the page anything more, although the extraction was
    // waited for.
    QVERIFY(!m_scripts.contains(kExtracted));
    QVERIFY(!QFile::exists(m_downloadDir + QStringLiteral("/c1.zip")));
    const ZipDownloadRecord after = recordsOnFile().value(0);
    // The record can't come from a later signal, so the destructor itself has to note how the
    // extraction ended.
    QCOMPARE(after.status, int(goodPackage ? ZipDownloadRecord::Finished : ZipDownloadRecord::Failed));
    if (goodPackage)
        QVERIFY(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")) == m_big);
}

// Only a plain ".zip" file name taken from the address is a package: nothing else is fetched
// or written, least of all the records file or the settings.
void TestZipDownloadController::packageNamesFromAddresses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("package") << "/course/c1.zip" << true;
    QTest::newRow("upper-case suffix") << "/course/C1.ZIP" << true;
    QTest::newRow("the records file") << "/course/record.downloadrecord" << false;
    QTest::newRow("the settings file") << "/course/general_settings.xml" << false;
    QTest::newRow("three dots") << "/course/...zip" << false;
    QTest::newRow("two dots") << "/course/..zip" << false;
    QTest::newRow("suffix alone") << "/course/.zip" << false;
    QTest::newRow("no suffix") << "/course/c1" << false;
    QTest::newRow("no name") << "/course/" << false;
    QTest::newRow("backslashes") << "/course/..%5C..%5Cc1.zip" << false;
    QTest::newRow("control character") << "/course/c1%0A.zip" << false;
    QTest::newRow("blank stem") << "/course/%20.zip" << false;
}

// Rejected names must be refused inside the call, before a record, a folder or a request is made.
void TestZipDownloadController::packageNamesFromAddresses()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    // The package is put on the server under each address, also the rejected ones. A refusal
    // therefore comes from the name and not from a 404.
    m_server->setFile(QUrl(path).path(QUrl::FullyEncoded).toUtf8(), m_package);
    auto c = makeController();
    c->downloadZipFile(courseJson(m_server->url(path), QStringLiteral("1001")));
    if (accepted) {
        QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
        QCOMPARE(recordsOnFile().size(), 1);
        return;
    }
    QVERIFY(!c->m_isDownloadingZip);
    QCOMPARE(m_scripts, QStringList{kRefused});
    QVERIFY(c->m_zipDownloadRecordList.isEmpty());
    // A request sent by mistake would reach the server through the event loop, so the test gives
    // it 50 ms before it looks at the list.
    QTest::qWait(50);
    QVERIFY(m_server->requests.isEmpty());
    // Nothing written: no package, no records file.
    QVERIFY(!QFileInfo::exists(m_downloadDir) || QDir(m_downloadDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
}

// A record (crafted in the records file, or left by a page) whose file lies elsewhere is never
// resumed into, extracted or deleted: the package starts over in the download folder.
void TestZipDownloadController::recordsActOnlyOnPackagesOfTheDownloadFolder_data()
{
    QTest::addColumn<QString>("target");   // %d = download folder, %o = a folder outside it
    QTest::newRow("file outside") << "%o/victim.zip";
    QTest::newRow("way out through ..") << "%d/../victim.zip";
    QTest::newRow("the records file") << "%d/record.downloadrecord";
    QTest::newRow("folder below") << "%d/sub/victim.zip";
    QTest::newRow("link in the download folder") << "%d/link.zip";
    QTest::newRow("not a package name") << "%o/victim.txt";
}

// Points a record at a file the controller has no business with and makes it look like a download
// of the requested package. Afterwards that file must be unchanged, and the course must have come
// fresh from the server.
void TestZipDownloadController::recordsActOnlyOnPackagesOfTheDownloadFolder()
{
    QFETCH(QString, target);
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QDir().mkpath(m_downloadDir + QStringLiteral("/sub")));
    const QString path = target.replace(QStringLiteral("%d"), m_downloadDir).replace(QStringLiteral("%o"), outside);
    // The victim: as large as the package, so a resume would take it as complete.
    const QByteArray victimBytes(m_package.size(), 'v');
    QString victim = path;
    if (path.endsWith(QLatin1String("link.zip"))) {
        // Here the record names the link inside the download folder, while the file to protect is
        // the link's target outside it. Deleting, extracting or writing through the link are the
        // things ruled out.
        victim = outside + QStringLiteral("/linked.zip");
        QVERIFY(QFile::link(victim, path));
    }
    // In this row the file to protect is the records file itself, so it can't be filled with other
    // bytes and isn't compared at the end.
    const bool recordsFile = path.endsWith(QLatin1String("record.downloadrecord"));
    ZipDownloadRecord r;
    r.userId = QStringLiteral("1001");
    r.downloadUrl = m_url;
    r.courseId = QStringLiteral("c1");
    r.courseVersion = QStringLiteral("1");
    r.saveFilePath = path;
    r.rootDirPath = outside;
    r.status = ZipDownloadRecord::Running;
    if (!recordsFile) {
        QVERIFY(writeFile(victim, victimBytes));
        r.totalSize = victimBytes.size();
        r.savedSize = victimBytes.size();
    }
    const QString recordsPath = m_downloadDir + QStringLiteral("/record.downloadrecord");
    QVERIFY(writeZipDownloadRecordFile(recordsPath, {r}));
    // Written twice because the size has to be known before it can be entered. With 1000 bytes
    // more as the total, the records file looks like an unfinished download, which would be
    // continued by appending.
    if (recordsFile) {
        r.totalSize = QFileInfo(recordsPath).size() + 1000;
        r.savedSize = QFileInfo(recordsPath).size();
        QVERIFY(writeZipDownloadRecordFile(recordsPath, {r}));
    }

    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted) || m_scripts.contains(kExtractFailed), 20000);
    // The wait ends on either outcome, so a failed extraction shows at once and not after the full
    // timeout; this line then asks for success.
    QVERIFY(m_scripts.contains(kExtracted));
    if (!recordsFile)
        QVERIFY(readAll(victim) == victimBytes);
    QVERIFY(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")) == m_big);
    const QList<ZipDownloadRecord> records = recordsOnFile();
    QCOMPARE(records.size(), 1);
    // The record is corrected, not doubled: still one entry, now with the path in the download
    // folder.
    QCOMPARE(records[0].saveFilePath, m_downloadDir + QStringLiteral("/c1.zip"));
    QCOMPARE(records[0].status, int(ZipDownloadRecord::Finished));
    QVERIFY(!m_server->requests.isEmpty());
    // A range here would mean that the length of the foreign file was used as a starting point.
    QVERIFY(!m_server->requests[0].headers.contains("range"));
}

// A page that starts downloads which fail, thousands of times, does not grow the records
// without end: unfinished records go, oldest first; finished ones stay.
void TestZipDownloadController::unfinishedRecordsExpire()
{
    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    // Each round asks for another address, p0 to p299, so each would leave a record of its own.
    // The server has none of these files, and each round waits for its failure because just one
    // download may run at a time.
    for (int i = 0; i < 300; ++i) {
        c->downloadZipFile(courseJson(m_server->url(QStringLiteral("/missing/p%1.zip").arg(i)), QStringLiteral("1001")));
        QTRY_VERIFY(!c->m_isDownloadingZip);
    }
    const QList<ZipDownloadRecord> records = recordsOnFile();
    // One more than the limit, for the finished record, which doesn't count as unfinished.
    QVERIFY2(records.size() <= ZipDownloadController::maxUnfinishedRecords + 1, QByteArray::number(records.size()));
    // The finished record is the oldest of all and still first, so age alone doesn't remove a
    // record.
    QCOMPARE(records.first().downloadUrl, m_url);
    QCOMPARE(records.first().status, int(ZipDownloadRecord::Finished));
    QCOMPARE(records.last().downloadUrl, m_server->url(QStringLiteral("/missing/p299.zip")));
    QVERIFY(QFileInfo(m_downloadDir + QStringLiteral("/record.downloadrecord")).size() < 20000);
}

// A list full of finished records still takes a new download: the oldest finished ones go,
// those whose course folder is gone first.
void TestZipDownloadController::fullRecordListMakesRoom()
{
    auto c = makeController();
    for (int i = 0; i < ZipDownloadController::maxRecords; ++i) {
        ZipDownloadRecord r;
        r.downloadUrl = m_server->url(QStringLiteral("/old/p%1.zip").arg(i));
        r.userId = QStringLiteral("1001");
        r.courseVersion = QStringLiteral("1");
        r.saveFilePath = m_downloadDir + QStringLiteral("/p%1.zip").arg(i);
        r.rootDirPath = m_downloadDir + QStringLiteral("/p%1").arg(i);
        r.status = ZipDownloadRecord::Finished;
        // Put straight into the controller's list, oldest first; real downloads up to the limit
        // would take far longer.
        c->m_zipDownloadRecordList.append(r);
    }
    QVERIFY(QDir().mkpath(m_downloadDir + QStringLiteral("/p0")));   // the oldest course is still there
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted), 20000);
    QVERIFY(!m_scripts.contains(kDownloadFailed));
    QCOMPARE(c->m_zipDownloadRecordList.size(), ZipDownloadController::maxRecords);
    // One place is needed. p0 is older, but its folder exists, so p1 goes, the oldest without a
    // folder. The list then starts p0, p2 and ends with the new download, at the same length as
    // before.
    QCOMPARE(c->m_zipDownloadRecordList.first().downloadUrl, m_server->url(QStringLiteral("/old/p0.zip")));
    QCOMPARE(c->m_zipDownloadRecordList.at(1).downloadUrl, m_server->url(QStringLiteral("/old/p2.zip")));
    QCOMPARE(c->m_zipDownloadRecordList.last().downloadUrl, m_url);
}

// Asking for the same package again (another edition) while it is being extracted would
// write into the file the extraction reads: it is refused, and the extraction ends well.
void TestZipDownloadController::samePackageWhileItIsExtracted()
{
    auto c = makeController();
    bool askedAgain = false;
    connect(c.get(), &ZipDownloadController::pageScript, this, [&](const QString &script) {
        // Asks from inside a progress script, when the extraction is surely under way. The flag is
        // set before the call so that the request is made once, whatever scripts it causes.
        if (!askedAgain && script.startsWith(QLatin1String("jsSetExtractZipProgress"))) {
            askedAgain = true;
            c->downloadZipFile(courseJson(m_url, QStringLiteral("1001"), QStringLiteral("c1"), QStringLiteral("2")));
        }
    });
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(kExtracted) || m_scripts.contains(kExtractFailed), 20000);
    QVERIFY(askedAgain);
    QVERIFY(m_scripts.contains(kExtracted));
    // The refusal has the same words as for a running download, although here it is the extraction
    // that is still busy with the package.
    QVERIFY(m_scripts.contains(QStringLiteral("jsMessageBox('A download task is already running!')")));
    QVERIFY(!c->m_isDownloadingZip);
    QCOMPARE(readAll(m_downloadDir + QStringLiteral("/c1/c1/start.swf")), m_big);
}

void TestZipDownloadController::overlongTextsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("address") << "Url";
    QTest::newRow("user") << "UserID";
    QTest::newRow("course") << "CourseNo";
    QTest::newRow("edition") << "Edition";
}

// Replaces one field of a valid request with 1048576 characters and leaves the rest as it was, so
// the refusal can be put down to that field.
void TestZipDownloadController::overlongTextsAreRefused()
{
    QFETCH(QString, field);
    QJsonObject o = QJsonDocument::fromJson(courseJson(m_url, QStringLiteral("1001")).toUtf8()).object();
    const QString longText(1 << 20, QLatin1Char('x'));
    // The long part goes into the query and the address still ends in "/c1.zip", so the length is
    // what is wrong with it and not the package name.
    o.insert(field, field == QLatin1String("Url") ? m_url + QStringLiteral("?") + longText + QStringLiteral("/c1.zip")
                                                  : longText);
    auto c = makeController();
    c->downloadZipFile(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    QVERIFY(!c->m_isDownloadingZip);
    QVERIFY(c->m_zipDownloadRecordList.isEmpty());
    QCOMPARE(m_scripts, QStringList{kRefused});
}

// With the program's catalogue the texts the page gets are Chinese: none of them is hidden
// from the translation tools.
void TestZipDownloadController::pageTextsComeInChinese()
{
    QTranslator translator;
    // Loaded from the program's resources, so the test needs them linked in; a missing catalogue
    // fails here and not later as a wrong text.
    QVERIFY(translator.load(QStringLiteral(":/resources/translations/vemo_zh_CN.qm")));
    QCoreApplication::installTranslator(&translator);
    auto c = makeController();
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    QTRY_VERIFY_WITH_TIMEOUT(m_scripts.contains(QStringLiteral("jsSetExtractZipFinished('解压完成')")), 20000);
    // Four more requests, one per text: a course already finished, broken JSON, a full disk and an
    // address without the suffix.
    c->downloadZipFile(courseJson(m_url, QStringLiteral("1001")));
    c->downloadZipFile(QStringLiteral("{"));
    // From here on the disk counts as full. The last address is still answered with the refusal,
    // so the name is checked before the space; the message list below would otherwise hold the
    // disk text twice.
    c->freeDiskBytes = [] { return qint64(0); };
    c->downloadZipFile(courseJson(m_server->url(QStringLiteral("/course/c2.zip")), QStringLiteral("1001")));
    c->downloadZipFile(courseJson(m_server->url(QStringLiteral("/course/c2")), QStringLiteral("1001")));
    // Taken out before the checks, as a failing one returns from the function and later texts
    // should be in the original language again.
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(m_scripts.contains(QStringLiteral("jsMessageBox('下载完成！')")));
    QVERIFY(m_scripts.contains(QStringLiteral("jsMessageBox('该下载任务已存在，并且已经完成！')")));
    QVERIFY(m_scripts.contains(QStringLiteral("jsMessageBox('下载文件时出错！')")));
    QCOMPARE(m_messages, (QStringList{QStringLiteral("错误|下载课程包时课程数据解析错误。"),
                                      QStringLiteral("提示|磁盘剩余空间不足，\n请确保硬盘至少有500MB的剩余空间！|我知道了")}));
}

QTEST_MAIN(TestZipDownloadController)
#include "tst_zipdownloadcontroller.moc"
