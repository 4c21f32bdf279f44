// The update downloads against the stand-in: whole files only, under their own plain names,
// redirects within bounds, SHA-256 checked, nothing half written left behind.
#include "filesizelimit.h"
#include "hostileserver.h"
#include "standin.h"
#include "testhttpserver.h"
#include "updatecheck.h"
#include "updatedownloader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

class TestUpdateDownloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void localFileName_data();
    void localFileName();
    void wholeFilesOfThePackage();
    void failedDownloadKeepsWhatWasThere_data();
    void failedDownloadKeepsWhatWasThere();
    void redirects_data();
    void redirects();
    void refusedAddressAsksNothing_data();
    void refusedAddressAsksNothing();
    void emptyListEndsAtOnce();
    void unfinishedDownloadLeavesNothing();
    void programFilesAreNeverWritten_data();
    void programFilesAreNeverWritten();
    void oneFailedFilePutsNoneInPlace();
    void tricklingAnswerEndsAtItsDeadline();
    void fullDiskPutsNothingInPlace_data();
    void fullDiskPutsNothingInPlace();

private:
    // The files of the folder, the system log left out.
    QStringList files() const;
    QByteArray served(const QString &name) const;
    static QString sha(const QByteArray &bytes);
    QString fileUrl(const QString &name) const;
    bool runList(UpdateDownloader &downloader, const QList<struSoftwareVersion> &list);

    QTemporaryDir *m_dir = nullptr;
    QString m_previous;
};

void TestUpdateDownloader::initTestCase()
{
    ServiceSettings::instance().reload();
    QVERIFY2(StandIn::base().startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(StandIn::base()));
}

void TestUpdateDownloader::init()
{
    m_dir = new QTemporaryDir;
    m_previous = QDir::currentPath();
    // The system log is written below the current folder.
    QDir::setCurrent(m_dir->path());
}

void TestUpdateDownloader::cleanup()
{
    QDir::setCurrent(m_previous);
    delete m_dir;
    StandIn::resetUpdateSwitches();
}

QStringList TestUpdateDownloader::files() const
{
    QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    return names;
}

QByteArray TestUpdateDownloader::served(const QString &name) const
{
    QFile file(StandIn::filePath(QStringLiteral("update/23/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestUpdateDownloader::sha(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString TestUpdateDownloader::fileUrl(const QString &name) const
{
    return QUrl(StandIn::base() + QStringLiteral("/files/update/23/") + name).toString(QUrl::FullyEncoded);
}

bool TestUpdateDownloader::runList(UpdateDownloader &downloader, const QList<struSoftwareVersion> &list)
{
    QSignalSpy finished(&downloader, &UpdateDownloader::allDownloadsFinished);
    downloader.startDownloadList(list);
    return !finished.isEmpty() || finished.wait(60000);
}

void TestUpdateDownloader::localFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "http://h/update/23/vemoNew" << "vemoNew";
    QTest::newRow("chinese, encoded") << "http://h/u/%E6%9B%B4%E6%96%B0.txt" << "更新.txt";
    QTest::newRow("query not part of it") << "http://h/u/a.zip?x=/../b" << "a.zip";
    QTest::newRow("folder") << "http://h/u/" << "";
    QTest::newRow("no path") << "http://h" << "";
    QTest::newRow("parent") << "http://h/u/.." << "";
    QTest::newRow("encoded parent") << "http://h/u/%2E%2E" << "";
    QTest::newRow("hidden") << "http://h/u/.bashrc" << "";
    QTest::newRow("backslash") << "http://h/u/..%5C..%5Cvemo" << "";
    QTest::newRow("encoded slash") << "http://h/u/..%2F..%2Fvemo" << "";
    QTest::newRow("encoded slash, lower case") << "http://h/u/..%2f..%2fvemo" << "";
    QTest::newRow("encoded slash at the end") << "http://h/u/vemo%2F" << "";
    QTest::newRow("encoded backslash") << "http://h/u/..%5Cvemo" << "";
    QTest::newRow("nul") << "http://h/u/a%00b" << "";
}

void TestUpdateDownloader::localFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(UpdateDownloader::localFileName(QUrl(url)), name);
}

// The package of the stand-in: two files, both whole, under their own names and readable.
void TestUpdateDownloader::wholeFilesOfThePackage()
{
    QList<struSoftwareVersion> list;
    QVERIFY(UpdateCheck::fetchPackageList(0, &list));
    QCOMPARE(list.size(), 2);

    UpdateDownloader downloader(m_dir->path());
    QSignalSpy progress(&downloader, &UpdateDownloader::dataReadProgress);
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    QVERIFY(runList(downloader, list));

    QCOMPARE(downloader.downloadCount(), 2);
    QCOMPARE(downloader.downloadSize(), 2);
    QCOMPARE(ended.size(), 2);
    QVERIFY(downloader.isComplete(QStringLiteral("vemoNew")));
    QVERIFY(downloader.isComplete(QStringLiteral("更新说明.txt")));
    QCOMPARE(files(), (QStringList{"vemoNew", "更新说明.txt"}));
    for (const QString &name : files()) {
        QFile file(QDir(m_dir->path()).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), served(name));
        QVERIFY(file.permissions() & QFile::ReadOther);
    }
    // The last report of a file is its whole length.
    QVERIFY(!progress.isEmpty());
    bool sawWhole = false;
    for (const QList<QVariant> &report : progress)
        sawWhole = sawWhole || (report.at(0).toLongLong() > 0 && report.at(0) == report.at(1));
    QVERIFY(sawWhole);
}

void TestUpdateDownloader::failedDownloadKeepsWhatWasThere_data()
{
    QTest::addColumn<QString>("control");   // the stand-in's switch
    QTest::addColumn<bool>("withSha");      // the record carries the file's SHA-256
    QTest::addColumn<bool>("errorPage");    // the answer is an error page, which moves no bar

    QTest::newRow("404") << "path=/files/update/23/vemoNew&fault=404" << true << true;
    QTest::newRow("500") << "path=/files/update/23/vemoNew&fault=http500" << false << true;
    QTest::newRow("connection closed half way") << "path=/files/update/23/vemoNew&fault=close_midway" << false
                                                << false;
    QTest::newRow("empty answer, SHA-256 given") << "path=/files/update/23/vemoNew&fault=empty" << true << false;
    QTest::newRow("wrong SHA-256") << "package_sha=bad" << true << false;
}

void TestUpdateDownloader::failedDownloadKeepsWhatWasThere()
{
    QFETCH(QString, control);
    QFETCH(bool, withSha);
    QFETCH(bool, errorPage);
    QVERIFY(StandIn::control(control));
    {
        QFile old(QDir(m_dir->path()).filePath(QStringLiteral("vemoNew")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("left by an earlier run");
    }
    struSoftwareVersion record;
    record.update_url = fileUrl(QStringLiteral("vemoNew"));
    if (withSha) {
        QList<struSoftwareVersion> answer;
        QVERIFY(UpdateCheck::fetchPackageList(0, &answer));
        QVERIFY(!answer.isEmpty() && !answer.first().sha256.isEmpty());
        record.sha256 = answer.first().sha256;
    }

    UpdateDownloader downloader(m_dir->path());
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    QSignalSpy progress(&downloader, &UpdateDownloader::dataReadProgress);
    QVERIFY(runList(downloader, {record}));
    QCOMPARE(downloader.downloadCount(), 1);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    if (errorPage)
        QVERIFY(progress.isEmpty());
    QVERIFY(!downloader.isComplete(QStringLiteral("vemoNew")));
    QCOMPARE(files(), QStringList{"vemoNew"});
    QFile kept(QDir(m_dir->path()).filePath(QStringLiteral("vemoNew")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("left by an earlier run"));
}

void TestUpdateDownloader::redirects_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<QString>("target");   // relative to the stand-in, or an absolute address
    QTest::addColumn<QString>("saved");    // the file that arrives ("" for none)

    QTest::newRow("one 302") << 1 << "/files/update/23/vemoNew" << "vemoNew";
    QTest::newRow("five") << 5 << "/files/update/23/vemoNew" << "vemoNew";
    QTest::newRow("six: too many") << 6 << "/files/update/23/vemoNew" << "";
    QTest::newRow("relative Location") << 1 << "rel:/files/update/23/vemoNew" << "vemoNew";
    QTest::newRow("named by the target") << 1 << "/files/update/23/%E6%9B%B4%E6%96%B0%E8%AF%B4%E6%98%8E.txt"
                                        << "更新说明.txt";
    QTest::newRow("to another scheme") << 1 << "ftp://127.0.0.1/update/23/vemoNew" << "";
    QTest::newRow("to a file address") << 1 << "file:///etc/passwd" << "";
}

void TestUpdateDownloader::redirects()
{
    QFETCH(int, hops);
    QFETCH(QString, target);
    QFETCH(QString, saved);
    QString location = target;
    if (location.startsWith(QLatin1String("rel:")))
        location = location.mid(4);   // the stand-in sends it as it stands
    else if (location.startsWith(QLatin1Char('/')))
        location = StandIn::base() + location;
    QUrl address(StandIn::base() + QStringLiteral("/redirect"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("to"), QString::fromUtf8(QUrl::toPercentEncoding(location)));
    query.addQueryItem(QStringLiteral("hops"), QString::number(hops));
    address.setQuery(query);

    const int seq = StandIn::lastSeq();
    UpdateDownloader downloader(m_dir->path());
    struSoftwareVersion record;
    record.update_url = address.toString(QUrl::FullyEncoded);
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    QVERIFY(runList(downloader, {record}));
    // A redirect ends nothing: the one address counts once.
    QCOMPARE(downloader.downloadCount(), 1);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(files(), saved.isEmpty() ? QStringList() : QStringList{saved});
    if (!saved.isEmpty()) {
        QFile file(QDir(m_dir->path()).filePath(saved));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), served(saved));
        QVERIFY(downloader.isComplete(saved));
    }
    const int asked = StandIn::requestsSince(seq, QStringLiteral("/redirect")).size();
    QCOMPARE(asked, qMin(hops, UpdateDownloader::maxRedirects + 1));
    QVERIFY(!downloader.lastRedirectTarget().isEmpty());
}

void TestUpdateDownloader::refusedAddressAsksNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "/files/update/23/";
    QTest::newRow("parent") << "/files/update/23/%2E%2E";
    QTest::newRow("hidden name") << "/files/update/23/.vemoNew";
}

void TestUpdateDownloader::refusedAddressAsksNothing()
{
    QFETCH(QString, path);
    const int seq = StandIn::lastSeq();
    UpdateDownloader downloader(m_dir->path());
    struSoftwareVersion record;
    record.update_url = StandIn::base() + path;
    QVERIFY(runList(downloader, {record}));
    QCOMPARE(downloader.downloadCount(), 1);
    QVERIFY(files().isEmpty());
    QVERIFY(StandIn::requestsSince(seq, QStringLiteral("/files/")).isEmpty());
    // Nothing either beside the folder.
    QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("../vemoNew"))));
}

void TestUpdateDownloader::emptyListEndsAtOnce()
{
    UpdateDownloader downloader(m_dir->path());
    QSignalSpy finished(&downloader, &UpdateDownloader::allDownloadsFinished);
    downloader.startDownloadList({});
    QCOMPARE(finished.size(), 1);
    QCOMPARE(downloader.downloadCount(), 0);
    QVERIFY(downloader.allFinished());
}

// A download the run ends before it is whole leaves neither its file nor a temporary one.
void TestUpdateDownloader::unfinishedDownloadLeavesNothing()
{
    QVERIFY(StandIn::control(QStringLiteral("path=/files/update/23/vemoNew&fault=slow&delay_ms=20000")));
    auto *downloader = new UpdateDownloader(m_dir->path());
    QSignalSpy progress(downloader, &UpdateDownloader::dataReadProgress);
    struSoftwareVersion record;
    record.update_url = fileUrl(QStringLiteral("vemoNew"));
    downloader->startDownloadList({record});
    // Bytes have arrived, the file is not whole yet.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toLongLong() > 0, 30000);
    QVERIFY(progress.last().at(0).toLongLong() < progress.last().at(1).toLongLong());
    // The part that arrived lies under no name of the folder (or a temporary one).
    QVERIFY(!files().contains(QStringLiteral("vemoNew")));
    delete downloader;
    // Nothing is left: no file of the name, no temporary file.
    QVERIFY(files().isEmpty());
}

void TestUpdateDownloader::programFilesAreNeverWritten_data()
{
    QTest::addColumn<QString>("path");   // below the stand-in's update folder
    QTest::newRow("the main program") << "vemo";
    QTest::newRow("its Windows name") << "vemo.exe";
    QTest::newRow("another case") << "VEMO.EXE";
    QTest::newRow("the updater") << "vemoUpdate";
    QTest::newRow("the updater's Windows name") << "vemoUpdate.exe";
    QTest::newRow("behind an encoded slash") << "..%2Fvemo";
}

// The main program changes only through "vemoNew" and the swap, the updater only through the web
// shell's swap: a package entry of either name is refused before anything is asked.
void TestUpdateDownloader::programFilesAreNeverWritten()
{
    QFETCH(QString, path);
    const QByteArray installed = "#!/bin/sh\necho installed\n";
    for (const QString &name : {QStringLiteral("vemo"), QStringLiteral("vemoUpdate")}) {
        QFile file(QDir(m_dir->path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(installed);
    }
    const int seq = StandIn::lastSeq();
    UpdateDownloader downloader(m_dir->path());
    struSoftwareVersion record;
    record.update_url = StandIn::base() + QStringLiteral("/files/update/23/") + path;
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    QVERIFY(runList(downloader, {record}));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    QVERIFY(StandIn::requestsSince(seq, QStringLiteral("/files/")).isEmpty());
    QCOMPARE(files(), (QStringList{"vemo", "vemoUpdate"}));
    for (const QString &name : files()) {
        QFile file(QDir(m_dir->path()).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), installed);
    }
}

// The new main program arrives whole, a companion file does not: neither takes its name, the
// files of the earlier version stay, and no temporary file is left.
void TestUpdateDownloader::oneFailedFilePutsNoneInPlace()
{
    for (const QString &name : {QStringLiteral("vemoNew"), QStringLiteral("更新说明.txt")}) {
        QFile old(QDir(m_dir->path()).filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("left by an earlier run");
    }
    QList<struSoftwareVersion> list;
    QVERIFY(UpdateCheck::fetchPackageList(0, &list));
    QCOMPARE(list.size(), 2);
    list[1].update_url = fileUrl(QStringLiteral("no-such-file.txt"));   // answered 404

    UpdateDownloader downloader(m_dir->path());
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    QVERIFY(runList(downloader, list));
    QCOMPARE(ended.size(), 2);
    QVERIFY(!downloader.allComplete());
    QVERIFY(!downloader.isComplete(QStringLiteral("vemoNew")));
    QCOMPARE(downloader.completeCount(), 0);
    QCOMPARE(files(), (QStringList{"vemoNew", "更新说明.txt"}));
    for (const QString &name : files()) {
        QFile kept(QDir(m_dir->path()).filePath(name));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("left by an earlier run"));
    }
}

// A server that sends a byte now and then, always before the idle timeout, is cut off at the
// deadline of the whole answer; the file is not written.
void TestUpdateDownloader::tricklingAnswerEndsAtItsDeadline()
{
    HostileServer server(HostileServer::Trickle, 200, 600);
    QVERIFY(server.listen());
    UpdateDownloader downloader(m_dir->path());
    downloader.setAnswerDeadline(3000);
    struSoftwareVersion record;
    record.update_url = server.url(QStringLiteral("/update/23/vemoNew"));
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    QVERIFY(runList(downloader, {record}));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    // The downloader gave up while the server still had bytes to send.
    QCOMPARE(server.tricklesEnded(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(server.closedByClient(), 1, 30000);
    QVERIFY(files().isEmpty());
}

void TestUpdateDownloader::fullDiskPutsNothingInPlace_data()
{
    QTest::addColumn<int>("size");     // of the new main program
    QTest::addColumn<bool>("whole");   // it fits under the limit
    // The limit: 2048 bytes a file (the placing's journal, with the hashes of the new and the old
    // files, takes about 700). A short file stays in a write buffer until its end.
    QTest::newRow("fits") << 300 << true;
    QTest::newRow("short, one buffer") << 3000 << false;
    QTest::newRow("10 KB, one buffer") << 10000 << false;
    QTest::newRow("200 KB, many writes") << 200000 << false;
}

// The disk takes no more bytes while the update arrives: the new program is not reported
// whole, neither file of the update takes its name, nothing staged is left.
void TestUpdateDownloader::fullDiskPutsNothingInPlace()
{
    QFETCH(int, size);
    QFETCH(bool, whole);
    TestHttpServer server;
    QVERIFY(server.listen());
    QByteArray program(size, 'p');
    program.prepend("#!/bin/sh\n");
    program.resize(size);
    const QByteArray notes = "版本 2.3.0\n";
    server.setFile("/update/23/vemoNew", program);
    server.setFile("/update/23/notes.txt", notes);
    const QByteArray old = "left by an earlier run";
    for (const QString &name : {QStringLiteral("vemoNew"), QStringLiteral("notes.txt")}) {
        QFile file(QDir(m_dir->path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QList<struSoftwareVersion> list;
    for (const char *name : {"vemoNew", "notes.txt"}) {
        struSoftwareVersion record;
        record.update_url = server.url(QStringLiteral("/update/23/") + QLatin1String(name));
        list.append(record);
    }

    UpdateDownloader downloader(m_dir->path());
    QSignalSpy ended(&downloader, &UpdateDownloader::downloadFinished);
    {
        FileSizeLimit limit(2048);
        QVERIFY(limit.ok());
        QVERIFY(runList(downloader, list));
    }
    QCOMPARE(ended.size(), 2);
    for (const QList<QVariant> &end : ended) {
        if (end.at(0).toString() == QLatin1String("vemoNew"))
            QCOMPARE(end.at(1).toBool(), whole);
    }
    QCOMPARE(downloader.allComplete(), whole);
    QCOMPARE(downloader.isComplete(QStringLiteral("vemoNew")), whole);
    QCOMPARE(downloader.placedFile(QStringLiteral("vemoNew")).name.isEmpty(), !whole);
    QCOMPARE(files(), (QStringList{"notes.txt", "vemoNew"}));
    QFile placed(QDir(m_dir->path()).filePath(QStringLiteral("vemoNew")));
    QVERIFY(placed.open(QIODevice::ReadOnly));
    QCOMPARE(placed.readAll(), whole ? program : old);
    // Nothing staged is left, no folder either but the system log's.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("system_log")});
}

QTEST_GUILESS_MAIN(TestUpdateDownloader)
#include "tst_updatedownloader.moc"
