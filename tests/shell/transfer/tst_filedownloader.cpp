/*
 * Runs the downloader and the uploader against an in-process HTTP server and judges them by their
 * finished signal, their status and the bytes left on disk. Before each test or data row, init()
 * brings up a new server holding about 3 MiB of repeatable noise; the test then chooses a server
 * mode or pace, sets the public fields of a transfer object and starts it. Client and server share
 * one event loop, so a transfer moves on while a test waits on a signal spy. The rule checked most
 * often is that the saved file is a prefix of the resource, as long as the downloader's saved
 * size.
 */
#include "filedownloadera.h"
#include "fileuploader.h"
#include "testhttpserver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Gives the same bytes for the same size on each run. The 32-bit state wraps on overflow and its
// top byte is used, since the low bits of such a generator repeat after short cycles. From 12345
// the first state is 3554416254, and shifted right by 24 that gives 211. Bytes without a short
// period let a prefix comparison catch data that was shifted, doubled or left out.
QByteArray makeContent(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 24);
    }
    return data;
}

// An unreadable or absent file reads as empty, the same as an empty one; a test that must tell
// them apart has to check for existence as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Global because a Qt message handler is a plain function and can't carry a capture.
// passwordNeverLogged() empties it before it installs the handler.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_log.append(text);
}
} // namespace

// Each slot is a test, run by Qt Test in the order declared; a slot ending in _data fills the rows
// for the slot of the same name. m_dir is shared by the whole run, so the tests keep apart by
// using different file names in it.
class TestFileDownloader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void freshDownload_data();
    void freshDownload();
    void resume_data();
    void resume();
    void cancelKeepsWhatArrived();
    void cancelWithoutRequestDoesNothing();
    void stalledLine();
    void silenceEndsTheDownload_data();
    void silenceEndsTheDownload();
    void slowButMovingIsNoStall();
    void refusedBeforeStart_data();
    void refusedBeforeStart();
    void failedWriteIsNoSuccess();
    void passwordNeverLogged();
    void upload();

private:
    QTemporaryDir m_dir;
    TestHttpServer *m_server = nullptr;
    QByteArray m_content;
};

// Runs before each test and each data row, so modes, pace and recorded requests don't carry over.
// The old server is deleted here and not in a cleanup; the last one goes with its parent, this
// object.
void TestFileDownloader::init()
{
    delete m_server;
    m_server = new TestHttpServer(this);
    QVERIFY(m_server->listen());
    // 3145745 bytes: the odd 17 keep the length off any round chunk size, so a last short piece
    // has to be handled too.
    m_content = makeContent(3 * 1024 * 1024 + 17);
    m_server->setFile("/pkg.zip", m_content);
}

void TestFileDownloader::freshDownload_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::newRow("200") << int(TestHttpServer::Normal) << int(FileDownloaderA::Finished);
    QTest::newRow("404 body stays out") << int(TestHttpServer::NotFound) << int(FileDownloaderA::NetworkError);
    QTest::newRow("redirect is no download") << int(TestHttpServer::Redirect) << int(FileDownloaderA::NetworkError);
    QTest::newRow("closed midway") << int(TestHttpServer::CloseMidway) << int(FileDownloaderA::NetworkError);
    // The total is what arrived before the server closed the connection.
    QTest::newRow("200 without a length") << int(TestHttpServer::NoLength) << int(FileDownloaderA::Finished);
}

// Starts without a saved part and goes through one server answer per row. The size and prefix
// checks apply to failed rows as well: a 404 or redirect body written to the file would break the
// prefix, and half a body has to be counted exactly.
void TestFileDownloader::freshDownload()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    m_server->setMode("/pkg.zip", TestHttpServer::Mode(mode));
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = m_dir.filePath("fresh.zip");
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    QSignalSpy progress(&d, &FileDownloaderA::downloadProgress);
    d.download();
    QVERIFY(finished.wait(20000));
    QCOMPARE(d.m_status, status);
    // The signal's first argument and m_status have to agree: true goes with Finished and nothing
    // else.
    QCOMPARE(finished.at(0).at(0).toBool(), status == FileDownloaderA::Finished);
    // Whatever the outcome, the file holds exactly the resource's first m_savedSize bytes.
    const QByteArray onDisk = readAll(d.m_saveFilePath);
    QCOMPARE(qint64(onDisk.size()), d.m_savedSize);
    QVERIFY(onDisk == m_content.left(onDisk.size()));
    if (status == FileDownloaderA::Finished) {
        QCOMPARE(d.m_totalSize, qint64(m_content.size()));
        QCOMPARE(d.m_savedSize, d.m_totalSize);
        // The last progress report must reach the full size, or a progress bar would stop short of
        // the end on a finished download.
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(m_content.size()));
        QVERIFY(!m_server->requests.first().headers.contains("range"));
    }
}

// Each row is an answer to the same request for the bytes from 1000000 on. A row that fails with
// partKept true must leave a part that can be resumed again; with false, the saved sizes must go
// back to zero. Rows that finish don't look at partKept.
void TestFileDownloader::resume_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("partKept");   // false: the saved part belongs to another version and is dropped
    QTest::newRow("206 appends") << int(TestHttpServer::Normal) << int(FileDownloaderA::Finished) << true;
    QTest::newRow("200 starts over") << int(TestHttpServer::IgnoreRange) << int(FileDownloaderA::Finished) << true;
    QTest::newRow("404") << int(TestHttpServer::NotFound) << int(FileDownloaderA::NetworkError) << true;
    QTest::newRow("closed midway") << int(TestHttpServer::CloseMidway) << int(FileDownloaderA::NetworkError) << true;
    // A 206 is taken only for exactly the bytes asked for, of the total asked for.
    QTest::newRow("206 at another offset") << int(TestHttpServer::WrongRange) << int(FileDownloaderA::NetworkError) << true;
    QTest::newRow("206 shorter than asked") << int(TestHttpServer::RangeShort) << int(FileDownloaderA::NetworkError) << true;
    QTest::newRow("206 past its total") << int(TestHttpServer::RangePastTotal) << int(FileDownloaderA::NetworkError) << true;
    QTest::newRow("206 without a total") << int(TestHttpServer::RangeNoTotal) << int(FileDownloaderA::NetworkError) << true;
    QTest::newRow("206 body short of its range") << int(TestHttpServer::RangeShortBody) << int(FileDownloaderA::NetworkError) << true;
    QTest::newRow("206 of another total") << int(TestHttpServer::RangeOtherTotal) << int(FileDownloaderA::NetworkError) << false;
    QTest::newRow("206 longer than asked") << int(TestHttpServer::RangeLonger) << int(FileDownloaderA::NetworkError) << false;
    // The file on the server is now shorter than the part saved: no range of it can follow.
    QTest::newRow("416, file now shorter") << int(TestHttpServer::Shrunk) << int(FileDownloaderA::NetworkError) << false;
}

// Puts the first 1000000 bytes on disk, asks for the rest and checks the request as well as the
// result. The saved part is true to m_content, so any byte that differs afterwards was put there
// by the resume.
void TestFileDownloader::resume()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(bool, partKept);
    const qint64 saved = 1000000;
    const QString path = m_dir.filePath("resume.zip");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The inner scope closes the file before the downloader opens it; without that, buffered
        // bytes might not be on disk yet and the resume would start from a shorter file.
        f.write(m_content.left(saved));
    }
    m_server->setMode("/pkg.zip", TestHttpServer::Mode(mode));
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = path;
    d.m_userName = QStringLiteral("teacher");
    d.m_password = QStringLiteral("secret");
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.keepDownload(saved, m_content.size());
    QVERIFY(finished.wait(20000));
    // One report per transfer: a second one would make a caller handle the end of the same
    // download twice.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(d.m_status, status);
    QCOMPARE(finished.at(0).at(0).toBool(), status == FileDownloaderA::Finished);

    const TestHttpServer::Request &request = m_server->requests.first();
    // Both ends of a byte range are inclusive, so the last byte is the size less one: here
    // bytes=1000000-3145744.
    QCOMPARE(request.headers.value("range"), QByteArray("bytes=1000000-") + QByteArray::number(m_content.size() - 1));
    // A user name and a password are set above, yet the request must not carry them.
    QVERIFY(!request.headers.contains("authorization"));

    const QByteArray onDisk = readAll(path);
    QCOMPARE(qint64(onDisk.size()), d.m_savedSize);
    QVERIFY(onDisk == m_content.left(onDisk.size()));
    if (status == FileDownloaderA::Finished) {
        QVERIFY(onDisk == m_content);
        QCOMPARE(d.m_totalSize, qint64(m_content.size()));
    } else if (partKept) {
        // A failed resume may add bytes but may not lose any of the 1000000 it began with, and it
        // can't have reached the full size, or it would have counted as finished.
        QVERIFY(d.m_savedSize >= saved);
        QVERIFY(d.m_savedSize < m_content.size());
        QCOMPARE(d.m_totalSize, qint64(m_content.size()));
    } else {
        // Nothing left to resume from: the next attempt starts the file over.
        QCOMPARE(d.m_savedSize, qint64(0));
        QCOMPARE(d.m_totalSize, qint64(0));
    }
}

// Cancels from inside the progress signal, so cancelDownload() has to cope with being called while
// the downloader is still reporting.
void TestFileDownloader::cancelKeepsWhatArrived()
{
    // Pieces of 65536 bytes: the 16th brings the count to 1048576 and sets off the cancel. At this
    // pace the whole file takes about a second, which leaves room to stop below the 2000000
    // checked further down.
    m_server->setPace(64 * 1024, 20);
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = m_dir.filePath("cancel.zip");
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    connect(&d, &FileDownloaderA::downloadProgress, &d, [&d](qlonglong done, qlonglong) {
        if (done >= 1000000)
            d.cancelDownload();
    });
    d.download();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(d.m_status, int(FileDownloaderA::Cancelled));
    QVERIFY(d.m_savedSize >= 1000000 && d.m_savedSize < 2000000);
    // The total has to survive a cancel, because keepDownload() needs it together with the saved
    // size.
    QCOMPARE(d.m_totalSize, qint64(m_content.size()));
    QVERIFY(readAll(d.m_saveFilePath) == m_content.left(d.m_savedSize));
}

// With nothing running, a cancel must not emit a finished signal or touch the status, so callers
// may cancel without asking first.
void TestFileDownloader::cancelWithoutRequestDoesNothing()
{
    FileDownloaderA d;
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.cancelDownload();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(d.m_status, 0);
}

// A server that sends the head and then nothing: a cancel still ends the download before it
// returns (callers count on that), nothing of it reaches a download started next on the same
// object, and a downloader deleted in the middle goes without hanging or reporting.
void TestFileDownloader::stalledLine()
{
    // Ten minutes between pieces: the head goes out at once, the body not within the life of the
    // test.
    m_server->setPace(64 * 1024, 600000);
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = m_dir.filePath("stalled.zip");
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.download();
    // The total becomes known from the head, so this wait ends at the moment when the answer has
    // begun and no body byte has come.
    QTRY_COMPARE_WITH_TIMEOUT(d.m_totalSize, qint64(m_content.size()), 20000);
    d.cancelDownload();
    // Checked without going back to the event loop: the signal has to be emitted inside
    // cancelDownload() itself.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(d.m_status, int(FileDownloaderA::Cancelled));
    QCOMPARE(d.m_savedSize, qint64(0));
    QCOMPARE(readAll(d.m_saveFilePath), QByteArray());

    m_server->setPace(0, 0);
    d.m_saveFilePath = m_dir.filePath("after-stall.zip");
    QSignalSpy progress(&d, &FileDownloaderA::downloadProgress);
    d.download();
    QVERIFY(finished.wait(20000));
    QCoreApplication::sendPostedEvents();   // any late report of the cancelled transfer
    // Two in all, one per transfer; a third would be a leftover of the cancelled one taken for the
    // new one.
    QCOMPARE(finished.size(), 2);
    QCOMPARE(d.m_status, int(FileDownloaderA::Finished));
    QVERIFY(readAll(d.m_saveFilePath) == m_content);
    for (const QList<QVariant> &report : progress)
        QCOMPARE(report.at(1).toLongLong(), qint64(m_content.size()));

    m_server->setPace(64 * 1024, 600000);
    auto *doomed = new FileDownloaderA;
    doomed->m_downloadUrl = m_server->url("/pkg.zip");
    doomed->m_saveFilePath = m_dir.filePath("doomed.zip");
    QSignalSpy doomedFinished(doomed, &FileDownloaderA::downloadFinished);
    doomed->download();
    QTRY_COMPARE_WITH_TIMEOUT(doomed->m_totalSize, qint64(m_content.size()), 20000);
    delete doomed;
    // The spy outlives the object it watches, so it can still show that the destructor emitted
    // nothing.
    QCOMPARE(doomedFinished.size(), 0);
}

// A server that stops sending, with the connection still open, ends the download with a word
// once nothing came for the stall time; what arrived stays in the file for a resume.
void TestFileDownloader::silenceEndsTheDownload_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("arrived");
    QTest::newRow("silent after 1 MiB") << int(TestHttpServer::FallsSilent) << qint64(1024 * 1024);
    QTest::newRow("no answer at all") << int(TestHttpServer::NoAnswer) << qint64(0);
}

// Shortens the stall time to one second. The text checked below has to name the configured time,
// so 1000 ms must read as "1 s".
void TestFileDownloader::silenceEndsTheDownload()
{
    QFETCH(int, mode);
    QFETCH(qint64, arrived);
    m_server->setMode("/pkg.zip", TestHttpServer::Mode(mode));
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = m_dir.filePath("silent.zip");
    d.m_stallTimeoutMs = 1000;
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.download();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("The server sent nothing for 1 s."));
    QCOMPARE(d.m_status, int(FileDownloaderA::NetworkError));
    // Bytes received before the silence are counted and on disk, 1048576 or none, although the
    // status is an error.
    QCOMPARE(d.m_savedSize, arrived);
    QVERIFY(readAll(d.m_saveFilePath) == m_content.left(int(arrived)));
}

// Bytes that keep coming, each well within the stall time, never end the download, however
// long it takes in all.
void TestFileDownloader::slowButMovingIsNoStall()
{
    // 409600 bytes, which at 8192 per piece and 100 ms apart take about 5 seconds against a stall
    // time of 2. A timer that ran from the start, and not from the last bytes, would end this
    // download.
    const QByteArray small = m_content.left(50 * 8 * 1024);
    m_server->setFile("/slow.zip", small);
    // 50 pieces 100 ms apart: the whole takes more than twice the stall time.
    m_server->setPace(8 * 1024, 100);
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/slow.zip");
    d.m_saveFilePath = m_dir.filePath("slow.zip");
    d.m_stallTimeoutMs = 2000;
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.download();
    QVERIFY(finished.wait(60000));
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(finished.at(0).at(1).toString()));
    QVERIFY(readAll(d.m_saveFilePath) == small);
}

void TestFileDownloader::refusedBeforeStart_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("saveIntoFolder");
    QTest::addColumn<int>("status");
    QTest::newRow("file scheme") << QStringLiteral("file:///etc/hostname") << false << int(FileDownloaderA::NetworkError);
    QTest::newRow("ftp scheme") << QStringLiteral("ftp://127.0.0.1/x.zip") << false << int(FileDownloaderA::NetworkError);
    QTest::newRow("save path is a folder") << QString() << true << int(FileDownloaderA::FileError);
}

// Runs each row through download() and keepDownload(), as both entry points have to apply the same
// checks. An empty url in the row stands for the good server address, so that the save path is the
// one thing wrong.
void TestFileDownloader::refusedBeforeStart()
{
    QFETCH(QString, url);
    QFETCH(bool, saveIntoFolder);
    QFETCH(int, status);
    for (bool keep : {false, true}) {
        FileDownloaderA d;
        d.m_downloadUrl = url.isEmpty() ? m_server->url("/pkg.zip") : url;
        d.m_saveFilePath = saveIntoFolder ? m_dir.path() : m_dir.filePath("refused.zip");
        QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
        if (keep)
            d.keepDownload(10, 100);
        else
            d.download();
        // No event loop runs between the start and this check, so a refusal has to be reported
        // before the call returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(d.m_status, status);
        // Refusing an address must not leave an empty file behind. The folder row is left out
        // because its path exists beforehand.
        if (!saveIntoFolder)
            QVERIFY(!QFile::exists(d.m_saveFilePath));
    }
    QVERIFY(m_server->requests.isEmpty());
}

// On Linux /dev/full opens normally and fails each write with "no space left". The transfer itself
// goes well here, so the error can come from the file alone and must not be lost, not even when
// buffering delays it.
void TestFileDownloader::failedWriteIsNoSuccess()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = QStringLiteral("/dev/full");
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    d.download();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(d.m_status, int(FileDownloaderA::FileError));
    QCOMPARE(d.m_savedSize, qint64(0));
}

// Catches all messages Qt logs during one download that has a password set, then searches them.
void TestFileDownloader::passwordNeverLogged()
{
    FileDownloaderA d;
    d.m_downloadUrl = m_server->url("/pkg.zip");
    d.m_saveFilePath = m_dir.filePath("logged.zip");
    d.m_userName = QStringLiteral("teacher");
    d.m_password = QStringLiteral("pa55-w0rd");
    QSignalSpy finished(&d, &FileDownloaderA::downloadFinished);
    g_log.clear();
    QtMessageHandler old = qInstallMessageHandler(captureLog);
    d.download();
    const bool done = finished.wait(20000);
    // Put back before the first check, because a failing QVERIFY returns from the function and
    // would leave the handler installed for the tests after it.
    qInstallMessageHandler(old);
    QVERIFY(done);
    const QString all = g_log.join(QLatin1Char('\n'));
    // Shows that the log was really caught and speaks of this download; without it, an empty log
    // would pass the password check below.
    QVERIFY2(all.contains(QLatin1String("/pkg.zip")), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1String("pa55-w0rd")), qPrintable(all));
}

// Covers one upload that works and two that must fail before any traffic. The good one is compared
// byte for byte with what the server stored under the path.
void TestFileDownloader::upload()
{
    const QString local = m_dir.filePath("photo.png");
    {
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_content.left(200000));
    }
    FileUploader up;
    up.m_localFilePath = local;
    up.m_remoteUrl = m_server->url("/photos/photo.png");
    QSignalSpy finished(&up, &FileUploader::uploadFinished);
    up.upload();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("No Error"));
    QVERIFY(m_server->putBodies.value("/photos/photo.png") == m_content.left(200000));

    FileUploader refused;
    refused.m_localFilePath = local;
    // A file address could be written to by Qt's network classes as a plain copy, so the test also
    // checks that no copy.png appears.
    refused.m_remoteUrl = QUrl::fromLocalFile(m_dir.filePath("copy.png")).toString();
    QSignalSpy refusedSpy(&refused, &FileUploader::uploadFinished);
    refused.upload();
    QCOMPARE(refusedSpy.size(), 1);
    QCOMPARE(refusedSpy.at(0).at(0).toBool(), false);
    QVERIFY(!QFile::exists(m_dir.filePath("copy.png")));

    FileUploader missing;
    missing.m_localFilePath = m_dir.filePath("none.png");
    missing.m_remoteUrl = m_server->url("/photos/none.png");
    QSignalSpy missingSpy(&missing, &FileUploader::uploadFinished);
    missing.upload();
    // A local file that can't be opened is reported before upload() returns, hence no wait here.
    QCOMPARE(missingSpy.size(), 1);
    QCOMPARE(missingSpy.at(0).at(0).toBool(), false);
}

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included after it;
// without that the meta-object is missing and the program doesn't link.
QTEST_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
