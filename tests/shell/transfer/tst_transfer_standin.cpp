// Course package downloads against the local platform stand-in's file server.
#include "filedownloadera.h"
#include "servicesettings.h"
#include "zipdownloadcontroller.h"
#include "zipdownloadrecord.h"
#include "zipextractdirthread.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that can't be read gives the same empty result as an empty one. initTestCase() relies on
// this: a wrong source path shows up there as a size that is too small.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// User 1001 and edition 2 are fixed here, and resumeFaults() writes its record with the same
// values. They have to stay equal, or the controller could take the request for a new download and
// not resume.
QString courseJson(const QString &url)
{
    QJsonObject o;
    o.insert(QStringLiteral("Url"), url);
    o.insert(QStringLiteral("UserID"), QStringLiteral("1001"));
    o.insert(QStringLiteral("CourseNo"), QStringLiteral("c2101a"));
    o.insert(QStringLiteral("Edition"), QStringLiteral("2"));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Relative path -> bytes of every file below dir.
QMap<QString, QByteArray> tree(const QString &dir)
{
    // Keyed by relative path, so two folders in different places compare equal when they hold the
    // same files. Empty folders don't show up, and hidden files are left out because the filter
    // doesn't ask for them.
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(dir).relativeFilePath(path), readAll(path));
    }
    return out;
}
} // namespace

// Works against a server outside this process, which is told through /_control how to answer and
// is asked through /_log what it received. The tests therefore prove a resume by the Range header
// that arrived, not just by the finished file.
class TestTransferStandin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void downloaderCancelAndResume();
    void courseCancelAndResume();
    void resumeFaults_data();
    void resumeFaults();

private:
    QByteArray get(const QString &pathAndQuery);
    QList<QJsonObject> packageRequests();

    QString m_base;         // http://127.0.0.1:port
    QString m_packageUrl;
    QByteArray m_source;
    QNetworkAccessManager m_nam;
};

// Blocks in a local event loop until the reply is finished. The signal comes from the event loop,
// so connecting after the request was started loses nothing. Network errors aren't reported: the
// caller gets whatever body came, possibly empty.
QByteArray TestTransferStandin::get(const QString &pathAndQuery)
{
    QNetworkReply *reply = m_nam.get(QNetworkRequest(QUrl(m_base + pathAndQuery)));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    // Deleted later, not at once, since the reply may still be on its way out of its own finished
    // signal.
    reply->deleteLater();
    return body;
}

// Keeps the log's order, so index 0 is the first request for the package and index 1 the resumed
// one. Entries for other paths, such as control calls, are filtered out. If the log isn't a JSON
// array, the list is empty.
QList<QJsonObject> TestTransferStandin::packageRequests()
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(get(QStringLiteral("/_log"))).array()) {
        if (v.toObject().value(QLatin1String("path")).toString() == QLatin1String("/files/course/c2101a.zip"))
            out << v.toObject();
    }
    return out;
}

// Derives the addresses from the program's own settings, so the tests use the server the program
// would use. A failure here stops the whole run, as every later test needs these fields.
void TestTransferStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    const QString files = ServiceSettings::instance().filesBase();
    QVERIFY2(files.endsWith(QLatin1String("/files")), qPrintable(files));
    // Cuts the 6 characters of "/files", checked just above, to get the root under which /_control
    // and /_log lie.
    m_base = files.left(files.size() - 6);
    m_packageUrl = files + QStringLiteral("/course/c2101a.zip");
    // The same package the server hands out, read straight from its folder as the reference. When
    // the variable isn't set, the path points nowhere and the size check below fails.
    m_source = readAll(qEnvironmentVariable("VEMO_STANDIN_DIR") + QStringLiteral("/files/course/c2101a.zip"));
    // The cancel tests stop between 1000000 and 2000000 bytes, so the package has to be clearly
    // larger than that.
    QVERIFY(m_source.size() > 3 * 1024 * 1024);
}

// The reset comes before each test and row, so a fault meant for one test can't hit the next one,
// and the request counts start from zero.
void TestTransferStandin::init()
{
    get(QStringLiteral("/_control?reset=1"));
    get(QStringLiteral("/_log?clear=1"));
}

// Stops a slowed download after a million bytes and lets a second downloader finish it. The fault
// holds for one request (times=1), so the resume runs at full speed.
void TestTransferStandin::downloaderCancelAndResume()
{
    QTemporaryDir tmp;
    get(QStringLiteral("/_control?path=/files/course/c2101a.zip&fault=slow&delay_ms=6000&times=1"));
    FileDownloaderA first;
    first.m_downloadUrl = m_packageUrl;
    first.m_saveFilePath = tmp.filePath(QStringLiteral("c2101a.zip"));
    connect(&first, &FileDownloaderA::downloadProgress, &first, [&first](qlonglong done, qlonglong) {
        if (done >= 1000000)
            first.cancelDownload();
    });
    QSignalSpy firstDone(&first, &FileDownloaderA::downloadFinished);
    first.download();
    QVERIFY(firstDone.wait(30000));
    QCOMPARE(first.m_status, int(FileDownloaderA::Cancelled));
    QVERIFY2(first.m_savedSize >= 1000000 && first.m_savedSize < 2000000, QByteArray::number(first.m_savedSize));
    QCOMPARE(first.m_totalSize, qint64(m_source.size()));

    // A new object on purpose: the file path and the two sizes are all that passes from one
    // attempt to the next, as after a restart of the program.
    FileDownloaderA second;
    second.m_downloadUrl = m_packageUrl;
    second.m_saveFilePath = first.m_saveFilePath;
    QSignalSpy secondDone(&second, &FileDownloaderA::downloadFinished);
    second.keepDownload(first.m_savedSize, first.m_totalSize);
    QVERIFY(secondDone.wait(30000));
    QCOMPARE(second.m_status, int(FileDownloaderA::Finished));
    QVERIFY(readAll(second.m_saveFilePath) == m_source);
    const QList<QJsonObject> requests = packageRequests();
    QCOMPARE(requests.size(), 2);
    // The range starts at the first byte not yet saved and ends at the size less one. With 1048576
    // saved of 4000000, that would be bytes=1048576-3999999.
    QCOMPARE(requests[1].value(QLatin1String("range")).toString(),
             QStringLiteral("bytes=%1-%2").arg(first.m_savedSize).arg(m_source.size() - 1));
}

// The same stop and resume one level up, through the controller and its records file. The first
// controller is destroyed before the second is made, so the second can know about the part from
// the file alone.
void TestTransferStandin::courseCancelAndResume()
{
    QTemporaryDir tmp;
    const QString downloadDir = tmp.filePath(QStringLiteral("userdata/zipdownload"));
    const QString recordFile = downloadDir + QStringLiteral("/record.downloadrecord");
    get(QStringLiteral("/_control?path=/files/course/c2101a.zip&fault=slow&delay_ms=6000&times=1"));
    {
        ZipDownloadController c(downloadDir, recordFile);
        // Reports 1 TiB free, so the result doesn't depend on the disk of the machine that runs
        // the test.
        c.freeDiskBytes = [] { return qint64(1) << 40; };
        connect(&c, &ZipDownloadController::pageScript, &c, [&c](const QString &s) {
            // The stop is made from inside the controller's own signal. The pointer is checked
            // first because stopping clears m_zipDownloader, and a later script would then find
            // none.
            if (s.startsWith(QLatin1String("jsSetDownloadZipProgress(")) && c.m_zipDownloader
                && c.m_zipDownloader->m_savedSize >= 1000000)
                c.stopDownloadZipFile();
        });
        c.downloadZipFile(courseJson(m_packageUrl));
        QTRY_VERIFY_WITH_TIMEOUT(!c.m_isDownloadingZip, 30000);
    }
    QList<ZipDownloadRecord> records;
    QVERIFY(readZipDownloadRecordFile(recordFile, records));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].status, int(ZipDownloadRecord::Cancelled));
    const qint64 saved = records[0].savedSize;
    QVERIFY2(saved >= 1000000 && saved < 2000000, QByteArray::number(saved));
    QCOMPARE(records[0].totalSize, qint64(m_source.size()));
    // The record, the size and the bytes have to agree; if the record claimed more than the file
    // holds, a resume would leave a gap.
    QVERIFY(readAll(records[0].saveFilePath) == m_source.left(saved));

    QStringList scripts;
    ZipDownloadController c(downloadDir, recordFile);
    c.readZipDownloadRecordFile();
    connect(&c, &ZipDownloadController::pageScript, &c, [&scripts](const QString &s) { scripts << s; });
    c.downloadZipFile(courseJson(m_packageUrl));
    QTRY_VERIFY_WITH_TIMEOUT(scripts.contains(QStringLiteral("jsSetExtractZipFinished('Extract file finished')")),
                             30000);
    const QList<QJsonObject> requests = packageRequests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].value(QLatin1String("range")).toString(),
             QStringLiteral("bytes=%1-%2").arg(saved).arg(m_source.size() - 1));

    // The course folder holds what the source package holds; the package is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(downloadDir + QStringLiteral("/c2101a.zip")), 60000);
    // Unpacks the source package a second time, directly and without the controller, to have
    // something to compare with. The result 0 has to be checked, or a failed extraction would give
    // an incomplete reference.
    ZipExtractDirThread reference(qEnvironmentVariable("VEMO_STANDIN_DIR") + QStringLiteral("/files/course/c2101a.zip"),
                                  tmp.filePath(QStringLiteral("reference")));
    reference.start();
    QVERIFY(reference.wait(30000));
    QCOMPARE(reference.m_result, 0);
    const QMap<QString, QByteArray> got = tree(downloadDir + QStringLiteral("/c2101a"));
    // The name outside ASCII is checked on its own: both trees come from the same extraction code,
    // so a name spoilt in both would still compare equal.
    QVERIFY(got.contains(QStringLiteral("c2101a/media/朗读.bin")));
    QVERIFY(got == tree(tmp.filePath(QStringLiteral("reference"))));
    // Emptied first, so records[0] surely comes from this reading and not from the one after the
    // cancel.
    records.clear();
    QVERIFY(readZipDownloadRecordFile(recordFile, records));
    QCOMPARE(records[0].status, int(ZipDownloadRecord::Finished));
    QCOMPARE(records[0].savedSize, qint64(m_source.size()));
}

// Each row names a fault as the server's control address takes it. The text in told is compared as
// a beginning, so a row may stop before the end of the message.
void TestTransferStandin::resumeFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("told");   // the beginning of the box
    QTest::newRow("200 to the range") << QStringLiteral("ignore_range") << true << QString();
    QTest::newRow("404") << QStringLiteral("404") << false
                         << QStringLiteral("课程包没有下载：平台上没有这门课程的课程包（平台回答：文件不存在）。已有的文件没有改动。"
                                           "再点下载也不会成功");
    QTest::newRow("server error") << QStringLiteral("http500") << false
                                  << QStringLiteral("课程包没有下载：平台的服务器出了故障（平台回答：服务器错误）。已有的文件没有改动。");
    QTest::newRow("closed midway") << QStringLiteral("close_midway") << false
                                   << QStringLiteral("课程包没有下载完：下载时网络断开了。已经下载的部分留着，已有的文件没有改动。"
                                                     "请检查网络，再点一次下载，会从断开的地方接着下载。");
}

// Sets up by hand what a cancelled download leaves, a part of 1 MiB and a matching record, then
// lets the resume meet one fault. Writing the state directly spares a first download and puts the
// break at a known byte.
void TestTransferStandin::resumeFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, finished);
    QFETCH(QString, told);
    QTemporaryDir tmp;
    const QString downloadDir = tmp.filePath(QStringLiteral("userdata/zipdownload"));
    const QString recordFile = downloadDir + QStringLiteral("/record.downloadrecord");
    const qint64 saved = 1048576;
    // The folder is made here because QFile creates the file but not the folders above it.
    QDir().mkpath(downloadDir);
    {
        QFile f(downloadDir + QStringLiteral("/c2101a.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_source.left(saved));
    }
    ZipDownloadRecord r;
    r.userId = QStringLiteral("1001");
    r.downloadUrl = m_packageUrl;
    r.courseId = QStringLiteral("c2101a");
    r.courseVersion = QStringLiteral("2");
    r.saveFilePath = downloadDir + QStringLiteral("/c2101a.zip");
    r.rootDirPath = downloadDir + QStringLiteral("/c2101a");
    r.totalSize = m_source.size();
    r.savedSize = saved;
    r.status = ZipDownloadRecord::Cancelled;
    QVERIFY(writeZipDownloadRecordFile(recordFile, {r}));
    get(QStringLiteral("/_control?path=/files/course/c2101a.zip&fault=%1&times=1").arg(fault));

    QStringList scripts;
    ZipDownloadController c(downloadDir, recordFile);
    c.readZipDownloadRecordFile();
    connect(&c, &ZipDownloadController::pageScript, &c, [&scripts](const QString &s) { scripts << s; });
    c.downloadZipFile(courseJson(m_packageUrl));
    QTRY_VERIFY_WITH_TIMEOUT(!c.m_isDownloadingZip, 30000);
    QList<ZipDownloadRecord> records;
    QVERIFY(readZipDownloadRecordFile(recordFile, records));
    // Proves that the fault really hit the request; otherwise a row could pass on a normal answer.
    // value(0) gives an empty object when no request came, so that case fails here and doesn't
    // crash.
    QCOMPARE(packageRequests().value(0).value(QLatin1String("fault")).toString(), fault);
    if (finished) {
        // Finished once the course is there.
        QTRY_VERIFY_WITH_TIMEOUT(scripts.contains(QStringLiteral("jsSetExtractZipFinished('Extract file finished')")),
                                 30000);
        records.clear();
        QVERIFY(readZipDownloadRecordFile(recordFile, records));
        QCOMPARE(records[0].status, int(ZipDownloadRecord::Finished));
        QVERIFY(tree(downloadDir + QStringLiteral("/c2101a")).contains(QStringLiteral("c2101a/media/朗读.bin")));
    } else {
        QCOMPARE(records[0].status, int(ZipDownloadRecord::Failed));
        const QByteArray onDisk = readAll(r.saveFilePath);
        // Holds for each failing row, whether bytes were added or not: the record counts what is
        // on disk, and those bytes are still the start of the package.
        QCOMPARE(qint64(onDisk.size()), records[0].savedSize);
        QVERIFY(onDisk == m_source.left(onDisk.size()));
        // What the platform answered or the network did, that nothing changed, and what to do.
        QStringList boxes;
        for (const QString &script : qAsConst(scripts)) {
            if (script.startsWith(QLatin1String("jsMessageBox(")))
                boxes << script;
        }
        // One box per failure, so the user isn't told two causes for the same event.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("jsMessageBox('") + told), qPrintable(boxes.first()));
    }
}

QTEST_MAIN(TestTransferStandin)
#include "tst_transfer_standin.moc"
