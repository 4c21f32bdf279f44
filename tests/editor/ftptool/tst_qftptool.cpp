/*
 * Runs QFtpTool against a local TestFtpServer and judges a batch from three sides: the reports the
 * tool emits, the commands the server logs, and the files left on either side. A typical test
 * starts the server, writes files below its root, builds a tool, attaches a Watch before queueing
 * the operation, and asserts once the Watch has seen the batch end. The operations return at once
 * with an argument check result, so transfer failures show up only in the signals. Slots ending in
 * _data supply the rows for the slot of the same name. Started with --upload, the same executable
 * is instead a small uploading program, which one test launches and kills.
 */
#include "qftptool.h"
#include "testftpserver.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>

#include <sys/resource.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include <iostream>
#include <string>

namespace {

// Collects a tool's reports and waits for the end of its batch.
struct Watch
{
    // Attach a Watch before queueing work, or early reports are missed. The lambdas hold this and
    // have no context object, so they run directly in the emitting thread, and the Watch has to
    // stay at its address while the tool can still emit.
    explicit Watch(QFtpTool *t)
    {
        QObject::connect(t, &QFtpTool::reportMessage, [this](int code, const QString &msg) {
            codes << code;
            messages << msg;
        });
        QObject::connect(t, &QFtpTool::loggedStatus, [this](bool s) { logged << s; });
        QObject::connect(t, &QFtpTool::dataTransferProgress, [this](qlonglong v, qlonglong total) {
            progress << qMakePair(v, total);
        });
        // The second signal argument is ignored; only the outcome of the batch is kept.
        QObject::connect(t, &QFtpTool::batchFinished, [this](bool failed, const QString &) {
            batches << failed;
        });
    }
    // Waits for the first finished batch, or returns at once if one has already ended. qWait runs
    // the event loop in 10 ms slices, which lets queued signals arrive; a plain sleep would block
    // them. The result is false when the time runs out, so callers wrap it in QVERIFY.
    bool wait(int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (batches.isEmpty() && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return !batches.isEmpty();
    }
    int count(int code) const { return codes.count(code); }
    // Filled in step with messages: entry i of one list belongs to entry i of the other.
    QList<int> codes;
    QStringList messages;
    // One entry per login report, true for a login that worked.
    QList<bool> logged;
    // Pairs of bytes done and total, in the order reported. A total of 0 means the size was not
    // known.
    QList<QPair<qlonglong, qlonglong>> progress;
    // One entry per finished batch, true if it failed. Comparing it with a one-element list
    // therefore checks both the outcome and that the batch ended exactly once.
    QList<bool> batches;
};

// Creates missing parent folders and replaces a file that is already there. A failing QVERIFY
// returns from this helper only: the test is marked as failed, but its caller carries on.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Relative path -> content of every file below root.
QMap<QString, QByteArray> tree(const QString &root)
{
    // A folder is entered with a trailing slash and empty content, so comparing two trees also
    // notices a missing empty folder: a/x.txt gives "a/" and "a/x.txt". A file that cannot be
    // opened is left out of the map.
    QMap<QString, QByteArray> out;
    // QDir::Hidden is not among the filters, so names starting with a dot do not enter the map.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QString rel = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir())
            out.insert(rel + QLatin1Char('/'), QByteArray());
        else if (f.open(QIODevice::ReadOnly))
            out.insert(rel, f.readAll());
    }
    return out;
}

// A folder below base whose path is close to PATH_MAX, so a long name inside it is too long.
QString deepFolder(const QString &base)
{
    // A round adds 201 characters, a slash and 200 letters, until the path has at least 3900. A
    // base of 30 characters takes 20 rounds and ends at 30 + 20 * 201 = 4050. Short names still
    // fit below the usual Linux limit of 4096, while a name of 200 or more does not. The result is
    // empty when the folder could not be made.
    QString path = base;
    while (path.size() < 3900)
        path += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    return QDir().mkpath(path) ? path : QString();
}

// Makes what a row names below root: "file:rel" an empty file, "dir:rel" a folder.
bool prepare(const QString &root, const QString &what)
{
    // An empty row asks for nothing and counts as prepared.
    if (what.isEmpty())
        return true;
    // Takes everything after the first colon, so "dir:d/f.txt" gives "d/f.txt".
    const QString rel = what.section(QLatin1Char(':'), 1);
    const QString path = root + QLatin1Char('/') + rel;
    if (what.startsWith(QLatin1String("dir:")))
        return QDir().mkpath(path);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // Whatever does not start with "dir:" ends up here. Opening for writing is enough to create
    // the empty file, and the destructor closes it.
    return f.open(QIODevice::WriteOnly);
}

} // namespace

// Qt Test calls the private slots in the order declared, and runs a _data slot before the test it
// feeds. As the class with Q_OBJECT lives in a .cpp file, its moc output is included at the end of
// the file.
class TstQFtpTool : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void uploadTreeInOrderAndDownloadBack_data();
    void uploadTreeInOrderAndDownloadBack();
    void downloadFileSignalOrder();
    void failedDownloadIsReportedAsFailed_data();
    void failedDownloadIsReportedAsFailed();
    void wrongPassword();
    void serverDown();
    void argumentChecks_data();
    void argumentChecks();
    void hostileListingStaysInside();
    void removeDirectoryFiles();
    void stopEndsOnlyItsOwnTransfers();
    void moreFilesThanDescriptors();
    void namesGbkCannotCarryAreRefused_data();
    void namesGbkCannotCarryAreRefused();
    void listedNamesNotInGbkAreRefused();
    void namedFilesWithoutAListing();
    void downloadFileFailuresAreReported_data();
    void downloadFileFailuresAreReported();
    void downloadFilesFailuresAreReported_data();
    void downloadFilesFailuresAreReported();
    void unreadableLocalEntriesAreReported_data();
    void unreadableLocalEntriesAreReported();
    void anyFailedTransferFailsTheBatch_data();
    void anyFailedTransferFailsTheBatch();
    void uploadIntoExistingTreeKeepsOneSession_data();
    void uploadIntoExistingTreeKeepsOneSession();
    void killedUploadLeavesTheOldPackage();
    void renameTheServerOnlyClaimsFailsThePublication_data();
    void renameTheServerOnlyClaimsFailsThePublication();

private:
    // Call this after the server has started, since the port is read here. An empty password means
    // the server's own, so only the login test passes one. The test object owns the tool, which
    // thus outlives the test function unless it is deleted there.
    QFtpTool *tool(const TestFtpServer &s, const QString &password = QString())
    {
        auto *t = new QFtpTool(QStringLiteral("127.0.0.1"), s.port(), s.user(),
                               password.isEmpty() ? s.password() : password);
        t->setParent(this);
        return t;
    }
};

void TstQFtpTool::init()
{
}

void TstQFtpTool::uploadTreeInOrderAndDownloadBack_data()
{
    // The key handed to TestFtpServer::start, which picks the server's wording when MKD names a
    // folder that exists. The expectations are the same for the four rows.
    QTest::addColumn<QString>("mkdReply");
    QTest::newRow("Directory already exists") << QStringLiteral("dir");
    QTest::newRow("Cannot create a file ...") << QStringLiteral("win");
    QTest::newRow("stock File exists") << QStringLiteral("stock");
    QTest::newRow("vsftpd Create directory operation failed") << QStringLiteral("vsftpd");
}

void TstQFtpTool::uploadTreeInOrderAndDownloadBack()
{
    QFETCH(QString, mkdReply);
    TestFtpServer server;
    QVERIFY(server.start(mkdReply));
    // Only the parent is prepared. The last folder of the base, 12, is missing on purpose, because
    // the upload has to make it itself.
    QVERIFY(QDir().mkpath(server.root() + QStringLiteral("/work/user_course")));

    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/课程");
    writeFile(local + QStringLiteral("/b.txt"), "bee");
    writeFile(local + QStringLiteral("/a/x.txt"), QByteArray(70000, 'x'));
    // The escape ends before P, which is no hex digit, so the content starts with the single byte
    // 0x89. That byte would not survive a transfer that treats the file as text.
    writeFile(local + QStringLiteral("/图片/第一张.png"), "\x89PNG-ish");
    writeFile(local + QStringLiteral("/.hidden"), "not sent");

    const QString base = QStringLiteral("/work/user_course/12/");
    QFtpTool *up = tool(server);
    Watch w(up);
    // 0 means only that the arguments were accepted and the work was queued. Whether the upload
    // worked is known after the wait.
    QCOMPARE(up->UploadDirectory(local, base), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{false});

    QStringList sent;
    // Matches the suffix of the upload name: "STOR /x/b.txt.3fa9.part" becomes "STOR /x/b.txt",
    // which can be compared with a fixed list although the hex part varies.
    static const QRegularExpression staged(QStringLiteral("\\.[0-9a-f]+\\.part$"));
    for (const QString &c : server.commands())
        if (c.startsWith("MKD") || c.startsWith("STOR"))
            sent << QString(c).remove(staged);   // a file travels under a name of its own
    // Each folder is made once, before what goes into it.
    const QStringList expected{
        "MKD /work/user_course/12/",
        "MKD /work/user_course/12/课程",
        "MKD /work/user_course/12/课程/a",
        "STOR /work/user_course/12/课程/a/x.txt",
        "MKD /work/user_course/12/课程/图片",
        "STOR /work/user_course/12/课程/图片/第一张.png",
        "STOR /work/user_course/12/课程/b.txt"};
    QCOMPARE(sent, expected);
    // Whatever the server answers to the MKD of a folder that is there, it counts as made.
    QCOMPARE(w.count(FtpMkdirError), 0);
    // Four MKD and three STOR make the seven.
    QCOMPARE(w.count(FtpPutSuccess), 7);   // 305 is shared by MKD and STOR

    QMap<QString, QByteArray> original = tree(local);
    original.remove(QStringLiteral(".hidden"));
    QCOMPARE(tree(server.root() + QStringLiteral("/work/user_course/12/课程")), original);

    // Download it back, one call per folder pair as the callers do.
    const QString back = tmp.path() + QStringLiteral("/back");
    QVERIFY(QDir().mkpath(back));
    // A queue of pairs: a remote folder with its trailing slash, then the local folder that
    // receives it. DownloadFiles appends a pair for a sub-folder it finds, so the first round
    // fetches b.txt and queues a and 图片, and the loop ends after three rounds.
    QStringList pending{base + QStringLiteral("课程/"), back};
    while (pending.size() >= 2) {
        const QString remote = pending.takeFirst();
        const QString parent = pending.takeFirst();
        QFtpTool *down = tool(server);
        Watch dw(down);
        QCOMPARE(down->DownloadFiles(remote, parent, &pending), 0);
        // Wait before looking at pending again: the tool adds the sub-folders while the batch
        // runs, and the list must stay alive until then.
        QVERIFY(dw.wait());
        QCOMPARE(dw.count(FtpGetError), 0);
    }
    QCOMPARE(tree(back + QStringLiteral("/课程")), original);
}

void TstQFtpTool::downloadFileSignalOrder()
{
    TestFtpServer server;
    QVERIFY(server.start());
    writeFile(server.root() + QStringLiteral("/课件/第一课.txt"), QByteArray(5000, 'k'));
    QTemporaryDir tmp;
    const QString local = tmp.filePath(QStringLiteral("第一课.txt"));

    QFtpTool *t = tool(server);
    Watch w(t);
    QCOMPARE(t->DownloadFile(QStringLiteral("/课件/第一课.txt"), local), 0);
    QVERIFY(w.wait());
    // Comparing the whole list pins the order of the reports and also fails on an additional one,
    // which counting single codes would not notice.
    const QList<int> expected{201, 102, 103, 104, 301, 202, 105, 302, 204, 304};
    QCOMPARE(w.codes, expected);
    QCOMPARE(w.logged, QList<bool>{true});
    QCOMPARE(w.batches, QList<bool>{false});
    // The last progress report has to reach the full size, 5000 of 5000 bytes.
    QCOMPARE(w.progress.last(), qMakePair(qlonglong(5000), qlonglong(5000)));
    QFile f(local);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(5000, 'k'));
}

void TstQFtpTool::failedDownloadIsReportedAsFailed_data()
{
    QTest::addColumn<QString>("remote");
    // Chooses how the server answers SIZE. With a refused or unknown SIZE the tool has to learn
    // the expected length in another way to notice a short file.
    QTest::addColumn<QString>("sizeReply");
    QTest::newRow("missing file") << QStringLiteral("/nothing-here.bin") << QStringLiteral("ok");
    QTest::newRow("broken off") << QStringLiteral("/broken.bin") << QStringLiteral("ok");
    // Half the file, then "226": the listing tells what should have come.
    QTest::newRow("ended early, SIZE refused (vsftpd)") << QStringLiteral("/short.bin") << QStringLiteral("vsftpd");
    QTest::newRow("ended early, SIZE unknown") << QStringLiteral("/short.bin") << QStringLiteral("unknown");
    QTest::newRow("ended early, SIZE answered") << QStringLiteral("/short.bin") << QStringLiteral("ok");
}

void TstQFtpTool::failedDownloadIsReportedAsFailed()
{
    QFETCH(QString, remote);
    QFETCH(QString, sizeReply);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    // Both files are complete on the server's disk; it is the transfer that goes wrong, in the way
    // the row names say.
    writeFile(server.root() + QStringLiteral("/broken.bin"), QByteArray(200000, 'b'));
    writeFile(server.root() + QStringLiteral("/short.bin"), QByteArray(200000, 's'));
    QTemporaryDir tmp;
    const QString local = tmp.filePath(QStringLiteral("out.bin"));

    QFtpTool *t = tool(server);
    Watch w(t);
    t->DownloadFile(remote, local);
    QVERIFY(w.wait());
    QCOMPARE(w.count(FtpGetSuccess), 0);
    // Exactly one error and no success: the failure must not be reported twice, nor be followed by
    // a success.
    QCOMPARE(w.count(FtpGetError), 1);
    QVERIFY(w.messages.last().startsWith(QLatin1String("Get: error(")));
    QCOMPARE(w.batches, QList<bool>{true});
    // No report may claim completion. For the short file 100000 of 200000 would pass, while 200000
    // of 200000 would fail here.
    for (const auto &p : w.progress)
        QVERIFY(p.second == 0 || p.first < p.second);   // 0: no size known
    QVERIFY(!QFile::exists(local));   // no partial file left looking complete
}

void TstQFtpTool::wrongPassword()
{
    TestFtpServer server;
    QVERIFY(server.start());
    writeFile(server.root() + QStringLiteral("/f.txt"), "f");
    QTemporaryDir tmp;
    QElapsedTimer clock;
    clock.start();
    QFtpTool *t = tool(server, QStringLiteral("Not-The-Password"));
    Watch w(t);
    t->DownloadFile(QStringLiteral("/f.txt"), tmp.filePath("f.txt"));
    QVERIFY(w.wait());
    // The Watch would allow 30 seconds. This tighter limit makes sure that a refused login ends
    // the batch promptly instead of running into timeouts.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(w.count(FtpLoginError), 1);
    QCOMPARE(w.count(FtpLoginSuccess), 0);
    QCOMPARE(w.count(FtpGetSuccess), 0);
    QVERIFY(w.logged.contains(false));
    QCOMPARE(w.batches, QList<bool>{true});
    // Reports may end up in front of users or in logs, so none may contain the password that was
    // tried.
    for (const QString &m : w.messages)
        QVERIFY(!m.contains(QLatin1String("Not-The-Password")));
}

void TstQFtpTool::serverDown()
{
    // Listening without a port number lets the system choose a free one. Once the probe is closed
    // nothing listens there, so a connection attempt is refused without guessing a port.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    QTemporaryDir tmp;
    QElapsedTimer clock;
    clock.start();
    QFtpTool t(QStringLiteral("127.0.0.1"), port, QStringLiteral("u"), QStringLiteral("p"));
    Watch w(&t);
    t.DownloadFile(QStringLiteral("/f.txt"), tmp.filePath("f.txt"));
    QVERIFY(w.wait());
    QVERIFY(clock.elapsed() < 10000);
    // Two reports for one cause: the connection failed, and the download that depended on it is
    // reported as failed too, so a caller looking only at Get results also learns of it.
    QCOMPARE(w.count(FtpConnectToHostError), 1);
    QCOMPARE(w.count(FtpGetError), 1);
    QCOMPARE(w.batches, QList<bool>{true});
}

void TstQFtpTool::argumentChecks_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");   // "TMP" stands for an existing absolute folder
    // In these rows 1 stands for an empty argument, 2 for a local folder that is missing or not
    // absolute, and 3 for a remote folder without a trailing slash or without a usable last
    // segment, such as "//" or "/a/../".
    QTest::addColumn<int>("result");
    QTest::newRow("download: no trailing /") << "download" << "/a/b" << "TMP" << 3;
    QTest::newRow("download: empty remote") << "download" << "" << "TMP" << 1;
    QTest::newRow("download: empty local") << "download" << "/a/b/" << "" << 1;
    QTest::newRow("download: missing local") << "download" << "/a/b/" << "TMP/missing" << 2;
    QTest::newRow("download: relative local") << "download" << "/a/b/" << "relative/dir" << 2;
    QTest::newRow("download: no segment") << "download" << "//" << "TMP" << 3;
    QTest::newRow("download: .. as folder") << "download" << "/a/../" << "TMP" << 3;
    QTest::newRow("remove: empty") << "remove" << "" << "" << 1;
    QTest::newRow("remove: no trailing /") << "remove" << "/a" << "" << 3;
    QTest::newRow("remove: no segment") << "remove" << "/" << "" << 3;
    QTest::newRow("upload: empty") << "upload" << "/r/" << "" << 1;
    QTest::newRow("upload: missing local") << "upload" << "/r/" << "TMP/missing" << 2;
    QTest::newRow("upload: no trailing /") << "upload" << "/r" << "TMP" << 3;
}

void TstQFtpTool::argumentChecks()
{
    QFETCH(QString, operation);
    QFETCH(QString, remote);
    QFETCH(QString, local);
    QFETCH(int, result);
    QTemporaryDir tmp;
    // "TMP/missing" becomes a path below the fresh folder that does not exist, while
    // "relative/dir" contains no TMP and stays relative.
    local.replace(QLatin1String("TMP"), tmp.path());
    // No server is started for this test. The arguments are refused before a connection is needed,
    // so host and port play no part.
    QFtpTool t(QStringLiteral("127.0.0.1"), 1, QStringLiteral("u"), QStringLiteral("p"));
    Watch w(&t);
    QStringList pairs;
    int r = -1;
    if (operation == QLatin1String("download"))
        r = t.DownloadFiles(remote, local, &pairs);
    else if (operation == QLatin1String("remove"))
        r = t.RemoveDirectoryFiles(remote, QString(), &pairs);
    else
        r = t.UploadDirectory(local, remote);
    QCOMPARE(r, result);
    // Signals could still be waiting in the event loop. Without this pause the check for no
    // reports would pass even if something had been queued by mistake.
    QTest::qWait(50);
    QVERIFY(w.codes.isEmpty());   // nothing was queued
    // A refused call must not leave a trace on disk either, for instance by creating the missing
    // local folder.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TstQFtpTool::hostileListingStaysInside()
{
    TestFtpServer server;
    // With true as second argument, the listing of /h/ holds more entries than the files written
    // here; listedNamesNotInGbkAreRefused uses the same listing.
    QVERIFY(server.start(QStringLiteral("stock"), true));
    writeFile(server.root() + QStringLiteral("/h/ok.txt"), "ok");
    writeFile(server.root() + QStringLiteral("/escaped.txt"), "keep me");
    QTemporaryDir tmp;
    const QString target = tmp.path() + QStringLiteral("/in");
    QVERIFY(QDir().mkpath(target));

    QStringList pairs;
    QFtpTool *down = tool(server);
    Watch w(down);
    QCOMPARE(down->DownloadFiles(QStringLiteral("/h/"), target, &pairs), 0);
    QVERIFY(w.wait());
    // No listed entry was accepted as a sub-folder, so a caller that follows the pairs is not led
    // anywhere.
    QCOMPARE(pairs, QStringList());
    // Checked level by level: the parent holds only "in", that holds only "h", and that holds only
    // "ok.txt". A file written one level up or beside the target would show in one of the three
    // lists.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"in"});
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"h"});
    QCOMPARE(QDir(target + "/h").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ok.txt"});

    // The removal never reaches outside the listed folder either.
    QStringList folders;
    QFtpTool *rm = tool(server);
    Watch rw(rm);
    QCOMPARE(rm->RemoveDirectoryFiles(QStringLiteral("/h/"), QString(), &folders), 0);
    QVERIFY(rw.wait());
    QCOMPARE(folders, QStringList());
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/h/ok.txt")));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/escaped.txt")));
    // The commands are checked as well as the files, since a DELE for a path that does not exist
    // would leave no mark on disk.
    for (const QString &c : server.commands())
        if (c.startsWith("DELE"))
            QCOMPARE(c, QStringLiteral("DELE /h/ok.txt"));
}

void TstQFtpTool::removeDirectoryFiles()
{
    TestFtpServer server;
    QVERIFY(server.start());
    writeFile(server.root() + QStringLiteral("/课程/一.txt"), "1");
    writeFile(server.root() + QStringLiteral("/课程/two.txt"), "2");
    writeFile(server.root() + QStringLiteral("/课程/子目录/three.txt"), "3");

    QStringList folders;
    QFtpTool *t = tool(server);
    Watch w(t);
    QCOMPARE(t->RemoveDirectoryFiles(QStringLiteral("/课程/"), QString(), &folders), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{false});
    // Only the two files directly in the folder count; three.txt lies one level deeper and stays.
    QCOMPARE(w.count(FtpRemoveSuccess), 2);
    // Sub-folders are not entered but handed back with a trailing slash, the form
    // RemoveDirectoryFiles requires, so a caller can pass them on as they are.
    QCOMPARE(folders, QStringList{QStringLiteral("/课程/子目录/")});
    QCOMPARE(QDir(server.root() + QStringLiteral("/课程")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("子目录")});
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/课程/子目录/three.txt")));
}

// A stop ends the running and queued transfers of its tool, which reports no more
// progress; another tool's transfer at the same time goes on.
void TstQFtpTool::stopEndsOnlyItsOwnTransfers()
{
    TestFtpServer server;
    QVERIFY(server.start());
    QFile big(server.root() + QStringLiteral("/big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Extends the file to 314572800 bytes without writing them. It has to be large enough for the
    // transfer to be still running when its first progress report arrives.
    big.resize(qint64(300) << 20);
    big.close();
    writeFile(server.root() + QStringLiteral("/small.txt"), "small");
    QTemporaryDir tmp;

    QFtpTool *t = tool(server);
    Watch w(t);
    QFtpTool *other = tool(server);
    Watch o(other);
    // Stopping from inside the first progress report fixes the moment: the first download is
    // running and the second is still queued. It is also why exactly one progress entry is
    // expected below.
    QObject::connect(t, &QFtpTool::dataTransferProgress, t, [t] { t->stop(); });
    t->DownloadFile(QStringLiteral("/big.bin"), tmp.filePath("big.bin"));
    t->DownloadFile(QStringLiteral("/big.bin"), tmp.filePath("big2.bin"));
    other->DownloadFile(QStringLiteral("/small.txt"), tmp.filePath("small.txt"));
    QVERIFY(w.wait());
    QVERIFY(o.wait());
    QVERIFY(t->isStopped());
    QCOMPARE(w.progress.size(), 1);
    // The running transfer reports an error. The queued one ends without a report of its own, so
    // two downloads give one error.
    QCOMPARE(w.count(FtpGetError), 1);
    QCOMPARE(w.count(FtpGetSuccess), 0);
    QCOMPARE(w.batches, QList<bool>{true});
    QVERIFY(!QFile::exists(tmp.filePath("big.bin")));
    // QFileInfo gives size 0 for a missing file as well as for an empty one, so both outcomes are
    // accepted for the download that never ran.
    QCOMPARE(QFileInfo(tmp.filePath("big2.bin")).size(), qint64(0));
    QVERIFY(!other->isStopped());
    QCOMPARE(o.batches, QList<bool>{false});
    QFile small(tmp.filePath("small.txt"));
    QVERIFY(small.open(QIODevice::ReadOnly));
    QCOMPARE(small.readAll(), QByteArray("small"));
}

// A course folder may hold more files than a process may keep open at once (1024 on a
// usual desktop): every file must still go up and come back, none silently skipped.
void TstQFtpTool::moreFilesThanDescriptors()
{
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("dir")));
    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/proj");
    // More than the 40 spare descriptors granted below, so holding one open per file would run
    // out.
    const int files = 60;
    for (int i = 0; i < files; ++i)
        writeFile(local + QStringLiteral("/p/f%1.txt").arg(i), QByteArray::number(i));

    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
    // Room for the tools' threads and connections, but not for a descriptor per file.
    const rlim_t inUse = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    // Only the soft limit is lowered. The hard limit stays, which is what allows an unprivileged
    // process to raise the soft one again afterwards.
    rlimit low = old;
    // With 20 descriptors in use the limit becomes 60, too low for 60 files held open on top of
    // those 20. The margin has to cover the server's side too where it shares the process.
    low.rlim_cur = inUse + 40;
    // If the limit was already this low, the test would not restrict anything, and it stops here.
    QVERIFY(low.rlim_cur < old.rlim_cur);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    // The limit applies to the whole process. Restoring it in a destructor also covers a QVERIFY
    // that returns early, which would otherwise leave the later tests with too few descriptors.
    struct Restore {
        rlimit value;
        ~Restore() { setrlimit(RLIMIT_NOFILE, &value); }
    } restore{old};

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, QStringLiteral("/")), 0);
    QVERIFY(w.wait(120000));
    // On failure this shows the last 600 characters of the joined reports, as the full text of 60
    // files would be too long to read.
    QVERIFY2(w.count(FtpPutError) == 0, qPrintable(w.messages.join(QLatin1Char('|')).right(600)));
    QCOMPARE(w.batches, QList<bool>{false});
    QCOMPARE(tree(server.root() + QStringLiteral("/proj")), tree(local));

    const QString back = tmp.path() + QStringLiteral("/back");
    QVERIFY(QDir().mkpath(back));
    QStringList pending;
    QFtpTool *down = tool(server);
    Watch dw(down);
    QCOMPARE(down->DownloadFiles(QStringLiteral("/proj/p/"), back, &pending), 0);
    QVERIFY(dw.wait(120000));
    // Counting successes catches a file that was skipped without an error, which a check for
    // errors alone would miss.
    QCOMPARE(dw.count(FtpGetSuccess), files);
    QCOMPARE(tree(back + QStringLiteral("/p")), tree(local + QStringLiteral("/p")));
}

// A name GBK cannot carry went out with "?" in its place and landed on another file.
void TstQFtpTool::namesGbkCannotCarryAreRefused_data()
{
    QTest::addColumn<QString>("name");     // below the uploaded folder
    QTest::addColumn<QString>("victim");   // the server's file its "?" form would hit
    QTest::newRow("emoji") << QStringLiteral("a😀.txt") << QStringLiteral("a?.txt");
    QTest::newRow("CJK extension B") << QStringLiteral("𠀀.txt") << QStringLiteral("?.txt");
    QTest::newRow("bullet") << QStringLiteral("a•b.txt") << QStringLiteral("a?b.txt");
    QTest::newRow("folder") << QStringLiteral("图😀/x.txt") << QStringLiteral("图?/x.txt");
}

void TstQFtpTool::namesGbkCannotCarryAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, victim);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("dir")));
    // Placed exactly where the name would land if the character were replaced by "?", so a wrong
    // upload shows as changed content.
    writeFile(server.root() + QStringLiteral("/up/proj/") + victim, "victim");
    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/proj");
    writeFile(local + QStringLiteral("/ok.txt"), "ok");
    writeFile(local + QStringLiteral("/") + name, "new");

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, QStringLiteral("/up/")), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{true});
    const QString file = QStringLiteral("/up/proj/") + name;
    // The report has to carry the full remote path, so that a user can tell which file was
    // refused.
    QVERIFY2(w.messages.contains(QStringLiteral("Put: error(Name cannot be sent in GBK: %1)").arg(file)),
             qPrintable(w.messages.join(QLatin1Char('|'))));
    // Only the folder row has a slash. Its folder is refused as well as the file in it: dropping
    // the last segment of "/up/proj/图😀/x.txt" gives "/up/proj/图😀", the name the Mkdir report must
    // contain.
    if (name.contains(QLatin1Char('/'))) {
        const QString folder = file.section(QLatin1Char('/'), 0, -2);
        QVERIFY(w.messages.contains(QStringLiteral("Mkdir: error(Name cannot be sent in GBK: %1)").arg(folder)));
    }
    QFile kept(server.root() + QStringLiteral("/up/proj/") + victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("victim"));
    // A refused name fails the batch but does not stop it: the file beside it is still uploaded.
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/up/proj/ok.txt")));
    // Stricter than the content check: a name with a replaced character must not reach the server
    // in any command, even one that happens to do no harm.
    for (const QString &c : server.commands())
        QVERIFY2(!c.contains(QLatin1Char('?')), qPrintable(c));
}

// A listed name that is not GBK read back into text and encoded again names another file.
void TstQFtpTool::listedNamesNotInGbkAreRefused()
{
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), true));
    writeFile(server.root() + QStringLiteral("/h/ok.txt"), "ok");
    // A proper name that is itself listed, so it is to be downloaded and removed like ok.txt. The
    // names that are not GBK must not be turned into it, which would hit this file a second time.
    writeFile(server.root() + QStringLiteral("/h/? y.txt"), "victim");
    QTemporaryDir tmp;

    QStringList pairs;
    QFtpTool *down = tool(server);
    Watch w(down);
    QCOMPARE(down->DownloadFiles(QStringLiteral("/h/"), tmp.path(), &pairs), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{true});
    QCOMPARE(w.count(FtpGetError), 2);   // the file and the folder
    // The text must name the folder that was listed, and it must appear for both refused entries.
    QCOMPARE(w.messages.filter(QStringLiteral("Get: error(Name is not GBK: /h/")).size(), 2);
    QCOMPARE(pairs, QStringList());
    // The two properly named files arrive despite the refused ones. The extra parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    QCOMPARE(QDir(tmp.path() + QStringLiteral("/h")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("? y.txt"), QStringLiteral("ok.txt")}));

    QStringList folders;
    QFtpTool *rm = tool(server);
    Watch rw(rm);
    QCOMPARE(rm->RemoveDirectoryFiles(QStringLiteral("/h/"), QString(), &folders), 0);
    QVERIFY(rw.wait());
    QCOMPARE(rw.batches, QList<bool>{true});
    // Removal refuses the same two entries as the download did, instead of sending DELE for a name
    // that was altered by decoding.
    QCOMPARE(rw.messages.filter(QStringLiteral("Remove: error(Name is not GBK: /h/")).size(), 2);
    QCOMPARE(folders, QStringList());
    QCOMPARE(server.count(QStringLiteral("DELE")), 2);   // ok.txt and the listed "? y.txt", once each
}

// Named files of a folder come without a listing; a name that is no plain
// file name, one GBK cannot carry and one the server lacks are reported, and the rest come.
void TstQFtpTool::namedFilesWithoutAListing()
{
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), true));
    writeFile(server.root() + QStringLiteral("/m/一.png"), "one");
    writeFile(server.root() + QStringLiteral("/m/二.png"), "two");
    writeFile(server.root() + QStringLiteral("/m/三.png"), "three");
    writeFile(server.root() + QStringLiteral("/evil.png"), "evil");
    QTemporaryDir tmp;

    QFtpTool *down = tool(server);
    Watch w(down);
    // Six names for four outcomes: two good ones, one of them given twice, one that leaves the
    // folder, one GBK cannot carry, and one the server does not have.
    const QStringList names{QStringLiteral("一.png"), QStringLiteral("../evil.png"), QStringLiteral("a😀.png"),
                            QStringLiteral("missing.png"), QStringLiteral("三.png"), QStringLiteral("一.png")};
    QCOMPARE(down->DownloadNamedFiles(QStringLiteral("/m/"), tmp.path(), names), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{true});
    // The path and the emoji name are refused before anything is sent, and the missing file fails
    // on the server. That makes three errors but only one failed RETR.
    QCOMPARE(w.count(FtpGetError), 3);
    QCOMPARE(server.count(QStringLiteral("RETR")), 3);   // 一, missing and 三: each once
    QCOMPARE(server.count(QStringLiteral("LIST")) + server.count(QStringLiteral("NLST")), 0);
    QCOMPARE(tree(tmp.path()), (QMap<QString, QByteArray>{{QStringLiteral("一.png"), "one"},
                                                          {QStringLiteral("三.png"), "three"}}));
    QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/../evil.png")));

    QFtpTool *again = tool(server);
    // The same result codes as in argumentChecks: 1 for nothing to fetch, 2 for a local folder
    // that is not absolute, 3 for a remote folder without a trailing slash.
    QCOMPARE(again->DownloadNamedFiles(QStringLiteral("/m/"), tmp.path(), {}), 1);
    QCOMPARE(again->DownloadNamedFiles(QStringLiteral("/m/"), QStringLiteral("relative"), names), 2);
    QCOMPARE(again->DownloadNamedFiles(QStringLiteral("/m"), tmp.path(), names), 3);
}

void TstQFtpTool::downloadFileFailuresAreReported_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");     // TMP is a fresh folder, LONG a deep one below it
    QTest::addColumn<QString>("prepare");   // what is there locally first
    QTest::addColumn<QString>("message");
    QTest::newRow("remote name not GBK") << QStringLiteral("/课件/a😀.txt") << QStringLiteral("TMP/a.txt") << QString()
                                         << QStringLiteral("Get: error(Name cannot be sent in GBK: /课件/a😀.txt)");
    // From this row on the remote file exists, so the failure can only come from the local side.
    // The expected text stops before the system's reason, which differs between cases.
    QTest::newRow("local folder missing") << QStringLiteral("/课件/a?.txt") << QStringLiteral("TMP/missing/a.txt")
                                          << QString() << QStringLiteral("Get: error(Cannot create TMP/missing/a.txt: ");
    QTest::newRow("local path is a folder") << QStringLiteral("/课件/a?.txt") << QStringLiteral("TMP/a.txt")
                                            << QStringLiteral("dir:a.txt") << QStringLiteral("Get: error(Cannot create TMP/a.txt: ");
    // The single name has 300 characters, above the 255 bytes that common Linux file systems allow
    // for one name.
    QTest::newRow("local name too long") << QStringLiteral("/课件/a?.txt") << QStringLiteral("TMP/") + QString(300, 'n')
                                         << QString() << QStringLiteral("Get: error(Cannot create TMP/nnnn");
    // Here the name alone would be allowed. It is the whole path that is too long: at least 3900 +
    // 1 + 250 = 4151 characters.
    QTest::newRow("local path too long") << QStringLiteral("/课件/a?.txt") << QStringLiteral("LONG/") + QString(250, 'n')
                                         << QString() << QStringLiteral("Get: error(Cannot create LONG/nnnn");
    QTest::newRow("read-only folder") << QStringLiteral("/课件/a?.txt") << QStringLiteral("TMP/ro/a.txt")
                                      << QStringLiteral("dir:ro") << QStringLiteral("Get: error(Cannot create TMP/ro/a.txt: ");
}

void TstQFtpTool::downloadFileFailuresAreReported()
{
    QFETCH(QString, remote);
    QFETCH(QString, local);
    QFETCH(QString, prepare);
    QFETCH(QString, message);
    TestFtpServer server;
    QVERIFY(server.start());
    writeFile(server.root() + QStringLiteral("/课件/a?.txt"), "victim");
    QTemporaryDir tmp;
    // The leading :: is needed because the fetched column of the same name hides the helper
    // function.
    QVERIFY(::prepare(tmp.path(), prepare));
    const QString deep = local.startsWith(QLatin1String("LONG")) ? deepFolder(tmp.path()) : QString();
    // The same replacement in both strings keeps the expected message in line with the path the
    // tool is given.
    for (QString *text : {&local, &message}) {
        text->replace(QLatin1String("TMP"), tmp.path());
        text->replace(QLatin1String("LONG"), deep);
    }
    if (local.contains(QLatin1String("/ro/"))) {
        // Permissions do not stop root from writing, so the download would succeed and the row
        // would prove nothing.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        // Set after prepare() has made the folder. It can be entered and read, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(tmp.path() + QStringLiteral("/ro"), QFile::ReadOwner | QFile::ExeOwner));
    }

    QFtpTool *t = tool(server);
    Watch w(t);
    // The call still returns 0, since an unusable local file path is reported by signal and not by
    // the result.
    QCOMPARE(t->DownloadFile(remote, local), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{true});
    QCOMPARE(w.count(FtpGetError), 1);
    QCOMPARE(w.count(FtpGetSuccess), 0);
    QVERIFY2(w.messages.filter(message).size() == 1, qPrintable(w.messages.join(QLatin1Char('|'))));
    // isFile() is false both for a missing path and for the row where a folder is in the way, so
    // this also holds when that folder is left untouched.
    QVERIFY(!QFileInfo(local).isFile());
}

void TstQFtpTool::downloadFilesFailuresAreReported_data()
{
    QTest::addColumn<QString>("prepare");   // what is there locally first, below the local folder
    QTest::addColumn<bool>("deep");         // the local folder is a deep one
    QTest::addColumn<QString>("message");
    // The remote folder offers f.txt, g.txt and sub. A blocked top folder costs one report and all
    // files, a blocked sub-folder leaves both files, and a blocked f.txt leaves one. In the
    // read-only folder f.txt, g.txt and sub fail one by one, which gives three.
    QTest::addColumn<int>("failures");      // reports with that message
    QTest::addColumn<int>("fetched");       // files that still arrive
    QTest::newRow("folder taken by a file") << QStringLiteral("file:d") << false
                                            << QStringLiteral("Get: error(Cannot create LOCAL/d: ") << 1 << 0;
    QTest::newRow("sub-folder taken by a file") << QStringLiteral("file:d/sub") << false
                                                << QStringLiteral("Get: error(Cannot create LOCAL/d/sub: ") << 1 << 2;
    QTest::newRow("file path taken by a folder") << QStringLiteral("dir:d/f.txt") << false
                                                 << QStringLiteral("Get: error(Cannot create LOCAL/d/f.txt: ") << 1 << 1;
    QTest::newRow("path too long") << QString() << true
                                   << QStringLiteral("Get: error(Cannot create LOCAL/d/nnnn") << 1 << 2;
    QTest::newRow("read-only folder") << QStringLiteral("dir:d") << false
                                      << QStringLiteral("Get: error(Cannot create LOCAL/d/") << 3 << 0;
}

void TstQFtpTool::downloadFilesFailuresAreReported()
{
    QFETCH(QString, prepare);
    QFETCH(bool, deep);
    QFETCH(QString, message);
    QFETCH(int, failures);
    QFETCH(int, fetched);
    TestFtpServer server;
    QVERIFY(server.start());
    writeFile(server.root() + QStringLiteral("/d/f.txt"), "f");
    writeFile(server.root() + QStringLiteral("/d/g.txt"), "g");
    writeFile(server.root() + QStringLiteral("/d/sub/s.txt"), "s");
    // Added only for the deep row, so the counts of the others stay valid. Its local path has at
    // least 3900 + 3 + 200 = 4103 characters, while the short names beside it still fit.
    if (deep)
        writeFile(server.root() + QStringLiteral("/d/") + QString(200, 'n'), "n");
    QTemporaryDir tmp;
    const QString local = deep ? deepFolder(tmp.path()) : tmp.path();
    QVERIFY(!local.isEmpty());
    QVERIFY(::prepare(local, prepare));
    message.replace(QLatin1String("LOCAL"), local);
    if (QTest::currentDataTag() == QLatin1String("read-only folder")) {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QFile::setPermissions(local + QStringLiteral("/d"), QFile::ReadOwner | QFile::ExeOwner));
    }

    QStringList pairs;
    QFtpTool *t = tool(server);
    Watch w(t);
    QCOMPARE(t->DownloadFiles(QStringLiteral("/d/"), local, &pairs), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{true});
    QVERIFY2(w.messages.filter(message).size() == failures, qPrintable(w.messages.join(QLatin1Char('|'))));
    QCOMPARE(w.count(FtpGetSuccess), fetched);
    // A sub-folder that could not be made is not handed on.
    QCOMPARE(pairs.contains(QStringLiteral("/d/sub/")), prepare.isEmpty() || prepare == QLatin1String("dir:d/f.txt"));
}

// A local file or folder that could not be read was left out of an upload without a word.
void TstQFtpTool::unreadableLocalEntriesAreReported_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("file") << QStringLiteral("a.txt");
    QTest::newRow("folder") << QStringLiteral("sub");
}

void TstQFtpTool::unreadableLocalEntriesAreReported()
{
    QFETCH(QString, entry);
    // Root could read the entry despite its permissions, and no error would be reported.
    if (geteuid() == 0)
        QSKIP("root reads whatever the permissions say");
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("dir")));
    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/proj");
    writeFile(local + QStringLiteral("/a.txt"), "a");
    writeFile(local + QStringLiteral("/sub/s.txt"), "s");
    writeFile(local + QStringLiteral("/z.txt"), "z");
    const QString path = local + QLatin1Char('/') + entry;
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // Declared after tmp, so it runs before the temporary folder is removed: a folder without any
    // permission could not be emptied. It also works when a check returns early.
    struct Restore {
        QString path;
        ~Restore() { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } restore{path};

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, QStringLiteral("/")), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{true});
    // The text is matched up to the path only, because the reason that follows comes from the
    // system.
    QVERIFY2(w.messages.filter(QStringLiteral("Put: error(Cannot read %1").arg(path)).size() == 1,
             qPrintable(w.messages.join(QLatin1Char('|'))));
    // z.txt sorts after both unreadable entries, so its arrival shows that the upload went on past
    // the error.
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/proj/z.txt")));
}

// The batch used to end as the last command did, whatever failed before it.
void TstQFtpTool::anyFailedTransferFailsTheBatch_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("download: missing file, then a good one") << QStringLiteral("download");
    QTest::newRow("upload: a file the server refuses, then good ones") << QStringLiteral("upload");
    QTest::newRow("remove: a file the server refuses, then a good one") << QStringLiteral("remove");
}

void TstQFtpTool::anyFailedTransferFailsTheBatch()
{
    QFETCH(QString, operation);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("dir")));
    writeFile(server.root() + QStringLiteral("/good.txt"), "good");
    QTemporaryDir tmp;
    QObject guard;   // ends the test's own connections with the test
    QFtpTool *t = tool(server);
    Watch w(t);
    if (operation == QLatin1String("download")) {
        t->DownloadFile(QStringLiteral("/missing.txt"), tmp.filePath("missing.txt"));
        t->DownloadFile(QStringLiteral("/good.txt"), tmp.filePath("good.txt"));
    } else if (operation == QLatin1String("upload")) {
        // A folder where the first file should go: STOR fails there.
        QVERIFY(QDir().mkpath(server.root() + QStringLiteral("/up/proj/a.txt")));
        writeFile(tmp.path() + QStringLiteral("/proj/a.txt"), "a");
        writeFile(tmp.path() + QStringLiteral("/proj/b.txt"), "b");
        QCOMPARE(t->UploadDirectory(tmp.path() + QStringLiteral("/proj"), QStringLiteral("/up/")), 0);
    } else {
        // The first listed file is gone by the time its DELE comes.
        writeFile(server.root() + QStringLiteral("/r/a.txt"), "a");
        writeFile(server.root() + QStringLiteral("/r/b.txt"), "b");
        QStringList listed;
        QObject::connect(t, &QFtpTool::listInfo, &guard, [&](const FtpUrlInfo &i) { listed << i.name(); });
        QObject::connect(t, &QFtpTool::listFinished, &guard, [&](bool) {
            QFile::remove(server.root() + QStringLiteral("/r/") + listed.value(0));
        });
        QStringList folders;
        QCOMPARE(t->RemoveDirectoryFiles(QStringLiteral("/r/"), QString(), &folders), 0);
    }
    QVERIFY(w.wait());
    // The sum over the three kinds lets one check serve all rows: exactly one failure, and none
    // for the good file.
    QCOMPARE(w.count(FtpGetError) + w.count(FtpPutError) + w.count(FtpRemoveError), 1);
    // The batch counts as failed although its last command succeeded.
    QCOMPARE(w.batches, QList<bool>{true});
}

// Every MKD of a folder that is there used to end the session: a new connection and
// login for the next command. One session carries the whole upload now.
void TstQFtpTool::uploadIntoExistingTreeKeepsOneSession_data()
{
    QTest::addColumn<QString>("mkdReply");
    // When true, the same tree is uploaded once beforehand, so that the measured upload meets
    // folders and files that are already there.
    QTest::addColumn<bool>("existing");   // the tree is on the server already
    QTest::addColumn<int>("files");
    QTest::newRow("500 files into an existing tree (pyftpdlib)") << QStringLiteral("stock") << true << 500;
    QTest::newRow("into an existing tree (vsftpd)") << QStringLiteral("vsftpd") << true << 60;
    QTest::newRow("into an existing tree (Directory already exists)") << QStringLiteral("dir") << true << 60;
    QTest::newRow("clean upload (vsftpd)") << QStringLiteral("vsftpd") << false << 60;
    QTest::newRow("clean upload (pyftpdlib)") << QStringLiteral("stock") << false << 60;
}

void TstQFtpTool::uploadIntoExistingTreeKeepsOneSession()
{
    QFETCH(QString, mkdReply);
    QFETCH(bool, existing);
    QFETCH(int, files);
    TestFtpServer server;
    QVERIFY(server.start(mkdReply));
    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/课程包");
    // The folders of a course package: ten lessons and a common folder.
    QStringList folders{QStringLiteral("common")};
    for (int lesson = 1; lesson <= 10; ++lesson)
        for (const char *sub : {"图片", "音频", "页面/js", "页面/css"})
            folders << QStringLiteral("第%1课/%2").arg(lesson).arg(QString::fromUtf8(sub));
    // Files go round the folders in turn: number 40 lands in the last one and number 41 in common
    // again. At least 41 files are needed to fill every folder, because the MKD count below relies
    // on all of them being there.
    for (int i = 0; i < files; ++i)
        writeFile(local + QStringLiteral("/%1/f%2.txt").arg(folders.at(i % folders.size())).arg(i), QByteArray::number(i));
    if (existing) {
        QFtpTool *first = tool(server);
        Watch fw(first);
        QCOMPARE(first->UploadDirectory(local, QStringLiteral("/")), 0);
        QVERIFY(fw.wait(120000));
        // The first tool is gone before the command log is cleared, which keeps its session out of
        // the counts.
        delete first;
    }
    server.clearCommands();

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, QStringLiteral("/")), 0);
    QVERIFY(w.wait(120000));
    // CONNECT is no FTP command; the test server logs it for a new connection, so it can be
    // counted like the others.
    const int connections = server.count(QStringLiteral("CONNECT"));
    const int logins = server.count(QStringLiteral("USER"));
    qInfo("%d files: %d connections, %d logins, %d MKD", files, connections, logins,
          server.count(QStringLiteral("MKD")));
    QVERIFY2(w.count(FtpMkdirError) + w.count(FtpPutError) == 0, qPrintable(w.messages.join('|').right(600)));
    QCOMPARE(w.batches, QList<bool>{false});
    QCOMPARE(tree(server.root() + QStringLiteral("/课程包")), tree(local));
    QCOMPARE(logins, 1);
    QCOMPARE(connections, 2);   // the greeting check of the connect step, then the session
    // Each folder made once: the base "/", the top folder and every folder below it.
    QStringList mkds;
    for (const QString &c : server.commands())
        if (c.startsWith(QLatin1String("MKD ")))
            mkds << c;
    // The listed folders, the ten lesson folders and their "页面" folders, the base and the top.
    QCOMPARE(mkds.size(), folders.size() + 10 + 10 + 2);
    // A set drops duplicates, so equal sizes mean that no folder was asked for twice.
    QCOMPARE(QSet<QString>(mkds.begin(), mkds.end()).size(), mkds.size());
}

// The uploading program killed at random points of its upload (a fixed seed): the package
// others fetch from the server is the old one or the new one, whole, after every kill. The
// server holds the upload at the chosen point until the program is killed, so every kill
// comes while the upload is under way, however fast the machine.
void TstQFtpTool::killedUploadLeavesTheOldPackage()
{
    TestFtpServer server;
    // Called before start(), so that the server comes up with holding available.
    server.enableHolds();
    QVERIFY(server.start(QStringLiteral("dir")));
    const QString remote = server.root() + QStringLiteral("/work/user_course/5001/5001.zip");
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("5001");
    // Fills the first byte of each 512-byte block with the seed plus the block number, wrapped to
    // a char. The seeds o and n are neighbours, so the two packages differ by one in all 98304
    // blocks, and a mixture of both equals neither.
    auto package = [](char seed) {
        QByteArray data(48 << 20, Qt::Uninitialized);
        for (int i = 0; i < data.size(); i += 512)
            data[i] = char(seed + i / 512);
        return data;
    };
    const QByteArray old = package('o');
    const QByteArray fresh = package('n');
    writeFile(remote, old);
    writeFile(folder + QStringLiteral("/5001.zip"), fresh);

    QRandomGenerator random(5601);
    int killed = 0;
    for (int round = 0; round < 8; ++round) {
        // The round before may have published the new package, so the old one is put back first.
        writeFile(remote, old);
        // The share of the package the server holds when the kill comes; past 1 it is not killed.
        const double at = random.bounded(1.2);
        const bool kill = at < 1;
        // 0 switches holding off, so a very small share is raised to 1 byte to keep the hold in
        // force.
        QVERIFY(server.holdUploadsAt(kill ? qMax<qint64>(1, qint64(at * fresh.size())) : 0));
        // The log grows over the rounds, so a new hold shows only as an increase over this count.
        const int holdsBefore = server.count(QStringLiteral("HOLD"));
        QProcess child;
        // Its progress lines go to a file: a pipe nobody reads would stop it when full.
        child.setStandardErrorFile(QProcess::nullDevice());
        const QString said = tmp.filePath(QStringLiteral("said %1").arg(round));
        child.setStandardOutputFile(said);
        // Starts this same executable. With the program name the arguments make six, which is what
        // main() tests for.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--upload"), QString::number(server.port()), server.user(), server.password(), folder});
        QVERIFY(child.waitForStarted());
        if (kill) {
            // Also stops waiting if the child ends by itself, so an upload that breaks off is
            // noticed at once and not after a minute. The next check tells the two cases apart.
            QTRY_VERIFY_WITH_TIMEOUT(server.count(QStringLiteral("HOLD")) > holdsBefore || child.state() == QProcess::NotRunning,
                                     60000);
            QVERIFY2(child.state() != QProcess::NotRunning, "the upload ended before the server held it");
            // kill() gives the child no chance to tidy up, which is the situation under test.
            child.kill();
            QVERIFY(child.waitForFinished(30000));
            ++killed;
            // The server takes the rest of what was sent and finds the connection gone.
            QVERIFY(server.holdUploadsAt(0));
        } else {
            QVERIFY(child.waitForFinished(120000));
            QFile out(said);
            QVERIFY(out.open(QIODevice::ReadOnly));
            // The child exits with 0 after a failed batch too, so its success is read from the
            // line main() prints.
            QVERIFY2(out.readAll().contains("done 0"), "the upload did not end well");
        }
        QFile held(remote);
        QVERIFY(held.open(QIODevice::ReadOnly));
        const QByteArray now = held.readAll();
        QVERIFY2(now == old || now == fresh, qPrintable(QStringLiteral("round %1: %2 bytes, neither package")
                                                            .arg(round).arg(now.size())));
        // Stricter than the check before: a killed upload must leave the old package, and a
        // finished one must have replaced it.
        QCOMPARE(now == fresh, !kill);
    }
    QVERIFY(killed > 0);

    // The killed uploads left their staged copies, as if earlier in the day: the next
    // publication removes them and leaves its package alone in the folder.
    const QDir served(QFileInfo(remote).path());
    // The upload names of the killed rounds. If there were none, the cleanup checked below would
    // have nothing to do.
    const QStringList left = served.entryList({QStringLiteral("5001.zip.*.part")}, QDir::Files);
    QVERIFY(!left.isEmpty());
    const time_t earlier = time(nullptr) - 3 * 3600;
    const struct utimbuf times{earlier, earlier};
    // Sets access and modification time to three hours ago. encodeName turns the name into the
    // bytes the file system uses, as utime takes a plain C string.
    for (const QString &name : left)
        QCOMPARE(::utime(QFile::encodeName(served.filePath(name)).constData(), &times), 0);
    QFtpTool *next = tool(server);
    Watch w(next);
    QCOMPARE(next->UploadDirectory(folder, QStringLiteral("/work/user_course/")), 0);
    QVERIFY(w.wait(120000));
    QCOMPARE(w.batches, QList<bool>{false});
    // Hidden files are included, so a leftover under a dot name would be found too.
    QCOMPARE(served.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("5001.zip")});
    QFile held(remote);
    QVERIFY(held.open(QIODevice::ReadOnly));
    QVERIFY(held.readAll() == fresh);
}

// A course published again, its package as large as the one on the server: the publication
// succeeds only where the server really put the new files in place, and the old package stays
// where it did not.
void TstQFtpTool::renameTheServerOnlyClaimsFailsThePublication_data()
{
    QTest::addColumn<QString>("renameReply");   // see TestFtpServer::start
    // The expected batch result. It also decides which content must be on the server afterwards.
    QTest::addColumn<bool>("failed");
    QTest::newRow("renames onto names that exist") << QStringLiteral("stock") << false;
    QTest::newRow("Windows server") << QStringLiteral("win") << false;
    QTest::newRow("every rename answered and not done") << QStringLiteral("fake") << true;
    QTest::newRow("Windows server, the new package's rename answered and not done") << QStringLiteral("winfake") << true;
}

void TstQFtpTool::renameTheServerOnlyClaimsFailsThePublication()
{
    QFETCH(QString, renameReply);
    QFETCH(bool, failed);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("dir"), false, QStringLiteral("ok"), renameReply));
    const QString served = server.root() + QStringLiteral("/work/user_course/5001");
    // Both packages have 43725 bytes, and the two covers 9 each. A look at the size under the
    // final name alone could therefore not tell whether the new file is in place.
    const QByteArray old(43725, 'o');
    const QByteArray fresh(43725, 'n');
    writeFile(served + QStringLiteral("/5001.zip"), old);
    writeFile(served + QStringLiteral("/cover.png"), "old cover");
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("5001");
    writeFile(folder + QStringLiteral("/5001.zip"), fresh);
    writeFile(folder + QStringLiteral("/cover.png"), "new cover");
    server.clearCommands();

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(folder, QStringLiteral("/work/user_course/")), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{failed});
    QMap<QString, QByteArray> expected;
    expected.insert(QStringLiteral("5001.zip"), failed ? old : fresh);
    expected.insert(QStringLiteral("cover.png"), failed ? "old cover" : "new cover");
    // Comparing the whole folder also fails on an upload name or a set-aside copy that was left
    // behind, in the rows that fail as well as in those that succeed.
    QCOMPARE(tree(served), expected);
    // The folder is listed once, after its files; their sizes are asked under their upload names.
    QCOMPARE(server.count(QStringLiteral("LIST")), 1);
    // One SIZE for the package and one for the cover.
    QCOMPARE(server.commands().filter(QRegularExpression(QStringLiteral("^SIZE .*\\.part$"))).size(), 2);
}

int main(int argc, char *argv[])
{
    // The uploading program of killedUploadLeavesTheOldPackage: says its progress and its end.
    if (argc == 6 && std::string(argv[1]) == "--upload") {
        QCoreApplication app(argc, argv);
        // The arguments follow the order used by killedUploadLeavesTheOldPackage: port, user,
        // password, then the local folder.
        QFtpTool tool(QStringLiteral("127.0.0.1"), quint16(QByteArray(argv[2]).toUInt()), QString::fromLocal8Bit(argv[3]),
                      QString::fromLocal8Bit(argv[4]));
        QObject::connect(&tool, &QFtpTool::dataTransferProgress, [](qlonglong value, qlonglong total) {
            // endl flushes line by line, so what was reported before a kill is already in the
            // output file.
            std::cout << "progress " << value << ' ' << total << std::endl;
        });
        QObject::connect(&tool, &QFtpTool::batchFinished, &app, [&app](bool failed) {
            // The parent looks for "done 0", so this wording must not change on one side only.
            std::cout << "done " << (failed ? 1 : 0) << std::endl;
            app.quit();
        });
        // A refused call queues nothing and would never send batchFinished, so entering the event
        // loop would hang. Exit code 2 ends the child instead.
        if (tool.UploadDirectory(QString::fromLocal8Bit(argv[5]), QStringLiteral("/work/user_course/")) != 0)
            return 2;
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    TstQFtpTool test;
    // The result is the number of failed tests, so the exit code is 0 only when all passed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qftptool.moc"
