#include "editorglobals.h"
#include "qftptool.h"
#include "testftpserver.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace {

// Collects a tool's reports and waits for the end of its batch.
struct Watch
{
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
        QObject::connect(t, &QFtpTool::batchFinished, [this](bool failed, const QString &) {
            batches << failed;
        });
    }
    bool wait(int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (batches.isEmpty() && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return !batches.isEmpty();
    }
    int count(int code) const { return codes.count(code); }
    QList<int> codes;
    QStringList messages;
    QList<bool> logged;
    QList<QPair<qlonglong, qlonglong>> progress;
    QList<bool> batches;
};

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
    QMap<QString, QByteArray> out;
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

} // namespace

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
    void stopFlagStopsTransfers();
    void moreFilesThanDescriptors();
    void uploadIntoExistingTreeKeepsOneSession_data();
    void uploadIntoExistingTreeKeepsOneSession();

private:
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
    bStopUpload = false;
}

void TstQFtpTool::uploadTreeInOrderAndDownloadBack_data()
{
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
    QVERIFY(QDir().mkpath(server.root() + QStringLiteral("/work/user_course")));

    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/课程");
    writeFile(local + QStringLiteral("/b.txt"), "bee");
    writeFile(local + QStringLiteral("/a/x.txt"), QByteArray(70000, 'x'));
    writeFile(local + QStringLiteral("/图片/第一张.png"), "\x89PNG-ish");
    writeFile(local + QStringLiteral("/.hidden"), "not sent");

    const QString base = QStringLiteral("/work/user_course/12/");
    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, base), 0);
    QVERIFY(w.wait());
    QCOMPARE(w.batches, QList<bool>{false});

    QStringList sent;
    for (const QString &c : server.commands())
        if (c.startsWith("MKD") || c.startsWith("STOR"))
            sent << c;
    const QStringList expected{
        "MKD /work/user_course/12/",
        "MKD /work/user_course/12/课程",
        "MKD /work/user_course/12/课程/a",
        "MKD /work/user_course/12/",
        "MKD /work/user_course/12/课程/a",
        "STOR /work/user_course/12/课程/a/x.txt",
        "MKD /work/user_course/12/课程/图片",
        "MKD /work/user_course/12/",
        "MKD /work/user_course/12/课程/图片",
        "STOR /work/user_course/12/课程/图片/第一张.png",
        "STOR /work/user_course/12/课程/b.txt"};
    QCOMPARE(sent, expected);
    // Whatever the server answers to the repeated MKDs, a folder that is there counts as made.
    QCOMPARE(w.count(FtpMkdirError), 0);
    QCOMPARE(w.count(FtpPutSuccess), 11);   // 305 is shared by MKD and STOR

    QMap<QString, QByteArray> original = tree(local);
    original.remove(QStringLiteral(".hidden"));
    QCOMPARE(tree(server.root() + QStringLiteral("/work/user_course/12/课程")), original);

    // Download it back, one call per folder pair as the callers do.
    const QString back = tmp.path() + QStringLiteral("/back");
    QVERIFY(QDir().mkpath(back));
    QStringList pending{base + QStringLiteral("课程/"), back};
    while (pending.size() >= 2) {
        const QString remote = pending.takeFirst();
        const QString parent = pending.takeFirst();
        QFtpTool *down = tool(server);
        Watch dw(down);
        QCOMPARE(down->DownloadFiles(remote, parent, &pending), 0);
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
    const QList<int> expected{201, 102, 103, 104, 301, 202, 105, 302, 204, 304};
    QCOMPARE(w.codes, expected);
    QCOMPARE(w.logged, QList<bool>{true});
    QCOMPARE(w.batches, QList<bool>{false});
    QCOMPARE(w.progress.last(), qMakePair(qlonglong(5000), qlonglong(5000)));
    QFile f(local);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(5000, 'k'));
}

void TstQFtpTool::failedDownloadIsReportedAsFailed_data()
{
    QTest::addColumn<QString>("remote");
    QTest::newRow("missing file") << QStringLiteral("/nothing-here.bin");
    QTest::newRow("broken off") << QStringLiteral("/broken.bin");
}

void TstQFtpTool::failedDownloadIsReportedAsFailed()
{
    QFETCH(QString, remote);
    TestFtpServer server;
    QVERIFY(server.start());
    writeFile(server.root() + QStringLiteral("/broken.bin"), QByteArray(200000, 'b'));
    QTemporaryDir tmp;
    const QString local = tmp.filePath(QStringLiteral("out.bin"));

    QFtpTool *t = tool(server);
    Watch w(t);
    t->DownloadFile(remote, local);
    QVERIFY(w.wait());
    QCOMPARE(w.count(FtpGetSuccess), 0);
    QCOMPARE(w.count(FtpGetError), 1);
    QVERIFY(w.messages.last().startsWith(QLatin1String("Get: error(")));
    QCOMPARE(w.batches, QList<bool>{true});
    for (const auto &p : w.progress)
        QVERIFY(p.first < p.second);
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
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(w.count(FtpLoginError), 1);
    QCOMPARE(w.count(FtpLoginSuccess), 0);
    QCOMPARE(w.count(FtpGetSuccess), 0);
    QVERIFY(w.logged.contains(false));
    QCOMPARE(w.batches, QList<bool>{true});
    for (const QString &m : w.messages)
        QVERIFY(!m.contains(QLatin1String("Not-The-Password")));
}

void TstQFtpTool::serverDown()
{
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
    QCOMPARE(w.count(FtpConnectToHostError), 1);
    QCOMPARE(w.count(FtpGetError), 1);
    QCOMPARE(w.batches, QList<bool>{true});
}

void TstQFtpTool::argumentChecks_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");   // "TMP" stands for an existing absolute folder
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
    local.replace(QLatin1String("TMP"), tmp.path());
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
    QTest::qWait(50);
    QVERIFY(w.codes.isEmpty());   // nothing was queued
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TstQFtpTool::hostileListingStaysInside()
{
    TestFtpServer server;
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
    QCOMPARE(pairs, QStringList());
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
    QCOMPARE(w.count(FtpRemoveSuccess), 2);
    QCOMPARE(folders, QStringList{QStringLiteral("/课程/子目录/")});
    QCOMPARE(QDir(server.root() + QStringLiteral("/课程")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("子目录")});
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/课程/子目录/three.txt")));
}

void TstQFtpTool::stopFlagStopsTransfers()
{
    TestFtpServer server;
    QVERIFY(server.start());
    QFile big(server.root() + QStringLiteral("/big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.resize(qint64(300) << 20);
    big.close();
    QTemporaryDir tmp;

    QFtpTool *t = tool(server);
    Watch w(t);
    bStopUpload = true;
    t->DownloadFile(QStringLiteral("/big.bin"), tmp.filePath("big.bin"));
    t->DownloadFile(QStringLiteral("/big.bin"), tmp.filePath("big2.bin"));
    QVERIFY(w.wait());
    QVERIFY(w.progress.isEmpty());
    QCOMPARE(w.count(FtpGetError), 1);
    QCOMPARE(w.count(FtpGetSuccess), 0);
    QCOMPARE(w.batches, QList<bool>{true});
}

// A course folder may hold more files than a process may keep open at once (1024 on a
// usual desktop): every file must still go up and come back, none silently skipped.
void TstQFtpTool::moreFilesThanDescriptors()
{
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("dir")));
    QTemporaryDir tmp;
    const QString local = tmp.path() + QStringLiteral("/proj");
    const int files = 60;
    for (int i = 0; i < files; ++i)
        writeFile(local + QStringLiteral("/p/f%1.txt").arg(i), QByteArray::number(i));

    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
    // Room for the tools' threads and connections, but not for a descriptor per file.
    const rlim_t inUse = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    rlimit low = old;
    low.rlim_cur = inUse + 40;
    QVERIFY(low.rlim_cur < old.rlim_cur);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    struct Restore {
        rlimit value;
        ~Restore() { setrlimit(RLIMIT_NOFILE, &value); }
    } restore{old};

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, QStringLiteral("/")), 0);
    QVERIFY(w.wait(120000));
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
    QCOMPARE(dw.count(FtpGetSuccess), files);
    QCOMPARE(tree(back + QStringLiteral("/p")), tree(local + QStringLiteral("/p")));
}

// Every MKD of a folder that is there used to end the session: a new connection and
// login for the next command. One session carries the whole upload now.
void TstQFtpTool::uploadIntoExistingTreeKeepsOneSession_data()
{
    QTest::addColumn<QString>("mkdReply");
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
    for (int i = 0; i < files; ++i)
        writeFile(local + QStringLiteral("/%1/f%2.txt").arg(folders.at(i % folders.size())).arg(i), QByteArray::number(i));
    if (existing) {
        QFtpTool *first = tool(server);
        Watch fw(first);
        QCOMPARE(first->UploadDirectory(local, QStringLiteral("/")), 0);
        QVERIFY(fw.wait(120000));
        delete first;
    }
    server.clearCommands();

    QFtpTool *up = tool(server);
    Watch w(up);
    QCOMPARE(up->UploadDirectory(local, QStringLiteral("/")), 0);
    QVERIFY(w.wait(120000));
    const int connections = server.count(QStringLiteral("CONNECT"));
    const int logins = server.count(QStringLiteral("USER"));
    qInfo("%d files: %d connections, %d logins, %d MKD", files, connections, logins,
          server.count(QStringLiteral("MKD")));
    QVERIFY2(w.count(FtpMkdirError) + w.count(FtpPutError) == 0, qPrintable(w.messages.join('|').right(600)));
    QCOMPARE(w.batches, QList<bool>{false});
    QCOMPARE(tree(server.root() + QStringLiteral("/课程包")), tree(local));
    QCOMPARE(logins, 1);
    QCOMPARE(connections, 2);   // the greeting check of the connect step, then the session
}

QTEST_GUILESS_MAIN(TstQFtpTool)
#include "tst_qftptool.moc"
