/*
 * Drives FtpClient against a real FTP server on the loopback address and judges it by the signals
 * a Recorder gathers, the files on the server's disk and the commands in the server's log. A
 * typical test queues connect as command 1, login as command 2 and its own commands after them,
 * then runs the event loop in waitDone until the queue reports done. Tests that need special
 * replies start a server of their own; the others share m_server and its folder, and those that
 * count commands clear its log first. Started with "--put" and five values, the same program is a
 * client with one upload, which a test runs as a child and kills.
 */
#include "ftpclient.h"
#include "ftpurlinfo.h"
#include "ftpworker.h"
#include "testftpserver.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <utime.h>

#include <ctime>

namespace {

// Wire form: the GBK bytes of a name, one Latin-1 character each.
QString gbkWire(const QString &text)
{
    // Latin-1 gives each byte the character of the same number, so no byte is lost on the way.
    // "/课件" becomes five characters: the slash and two for each Chinese character, which toLatin1
    // turns back into the same five bytes.
    return QString::fromLatin1(QTextCodec::codecForName("GBK")->fromUnicode(text));
}

// Records every signal of a client as one text line, in arrival order.
struct Recorder
{
    // Make the recorder before the first command is queued: a signal sent before these connections
    // exist is not recorded.
    explicit Recorder(FtpClient *c)
    {
        QObject::connect(c, &FtpClient::commandStarted, [this](int id) { events << QStringLiteral("started %1").arg(id); });
        // The error text is copied while the failure is being reported, so errors holds one text
        // for each failed command, in the order of the failures, even when later commands run
        // after it.
        QObject::connect(c, &FtpClient::commandFinished, [this, c](int id, bool e) {
            events << QStringLiteral("finished %1 %2").arg(id).arg(e ? "error" : "ok");
            if (e)
                errors << c->errorString();
        });
        QObject::connect(c, &FtpClient::stateChanged, [this](int s) { events << QStringLiteral("state %1").arg(s); });
        QObject::connect(c, &FtpClient::listInfo, [this](const FtpUrlInfo &i) {
            events << QStringLiteral("entry %1").arg(i.name());
            entries << i;
        });
        // Progress stays out of events: how many reports come depends on how the data arrives, and
        // a test could not compare the event list as a whole.
        QObject::connect(c, &FtpClient::dataTransferProgress, [this](qint64 d, qint64 t) {
            progress << qMakePair(d, t);
        });
        QObject::connect(c, &FtpClient::fileState, [this](const FtpFileState &s) {
            events << QStringLiteral("file %1").arg(s.exists() ? "there" : "absent");
            states << s;
        });
        // A get queued without a device delivers its data here. The data of all such downloads
        // would run together in one array, so a test queues at most one of them for each client.
        QObject::connect(c, &FtpClient::readyRead, [this, c] { readData += c->readAll(); });
        QObject::connect(c, &FtpClient::done, [this](bool e) {
            events << QStringLiteral("done %1").arg(e ? "error" : "ok");
            ++doneCount;
        });
    }
    bool waitDone(int timeoutMs = 60000)
    {
        // Only a done that comes after this call counts, so a recorder can wait for a second batch
        // of commands once the first is through. Call it after queueing; with nothing queued it
        // runs into the time limit and returns false.
        const int before = doneCount;
        QElapsedTimer t;
        t.start();
        while (doneCount == before && t.elapsed() < timeoutMs)
            QTest::qWait(10);
        return doneCount > before;
    }
    QStringList only(const QString &prefix) const
    {
        // Takes one kind of event out of the list, for tests that care how each command ended and
        // not about the states and entries between, as in only("finished").
        QStringList out;
        for (const QString &e : events)
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
    QStringList events;
    QStringList errors;
    QList<FtpUrlInfo> entries;
    QList<FtpFileState> states;
    QList<QPair<qint64, qint64>> progress;
    QByteArray readData;
    int doneCount = 0;
};

// A file of the served tree holding text, last written ageSecs ago.
bool writeServed(const QString &path, const QByteArray &text, int ageSecs = 0)
{
    // Makes the missing folders above the file, and takes a short write for a failure. Nothing
    // here depends on the served tree, so tests also write their local files with it.
    QFile f(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    // Closed before the time is set: data still in the buffer would be written later and give the
    // file the current time again.
    f.close();
    const time_t then = time(nullptr) - ageSecs;
    // Access time and modification time get the same value. The server runs on this machine, so
    // both sides measure the age by one clock.
    const struct utimbuf times{then, then};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

QByteArray readServed(const QString &path)
{
    // A missing file and an empty one both read as an empty array; a test that must tell them
    // apart also asks whether the file exists.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstFtpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sessionSignalsInOrder();
    void chineseNamesTravelAsGbk();
    void largeFileRoundTrip();
    void smallUploadsDoNotStall();
    void cdAndMissingFolder();
    void wrongPasswordFailsFast();
    void serverDownFailsFast();
    void invalidPathIsNeverSent_data();
    void invalidPathIsNeverSent();
    void mkdirOfExistingFolder_data();
    void mkdirOfExistingFolder();
    void failedCommandKeepsTheSession_data();
    void failedCommandKeepsTheSession();
    void downloadWhenSizeIsRefused_data();
    void downloadWhenSizeIsRefused();
    void statTellsSizeAndTime_data();
    void statTellsSizeAndTime();
    void statNeverTakesARefusalForNoFile_data();
    void statNeverTakesARefusalForNoFile();
    void statThatCannotLookFails_data();
    void statThatCannotLookFails();
    void statReadsTheLastBytes_data();
    void statReadsTheLastBytes();
    void uploadTakesTheNameOnlyOverWhatWasSeen_data();
    void uploadTakesTheNameOnlyOverWhatWasSeen();
    void transferCutShortIsAnError_data();
    void transferCutShortIsAnError();
    void uploadLandsWholeOrNotAtAll_data();
    void uploadLandsWholeOrNotAtAll();
    void folderInTheTargetsPlaceStays_data();
    void folderInTheTargetsPlaceStays();
    void leftoversOfEarlierUploadsAreRemoved_data();
    void leftoversOfEarlierUploadsAreRemoved();
    void filesOfAFolderAreProvenByOneListing_data();
    void filesOfAFolderAreProvenByOneListing();
    void oldFileAloneGoesBack_data();
    void oldFileAloneGoesBack();
    void killedBetweenOldAsideAndNewInPlace_data();
    void killedBetweenOldAsideAndNewInPlace();
    void commandAfterABrokenTransferIsReportedRight();
    void adjustReplyLine_data();
    void adjustReplyLine();
    void brokenDownloadIsAnError();
    void stalledTransferFailsAfterTheStallTime_data();
    void stalledTransferFailsAfterTheStallTime();
    void localWriteFailureIsAnError();
    void abortStopsTransferAndQueue();
    void listLines_data();
    void listLines();

private:
    // Shared by the tests that get along with the default replies. Its folder lives as long as the
    // test object, so files left by one test are there for the next.
    TestFtpServer m_server;
};

void TstFtpClient::initTestCase()
{
    // When this fails Qt Test runs none of the test functions, so they can use the port of
    // m_server without asking whether it started.
    QVERIFY(m_server.start());
}

void TstFtpClient::sessionSignalsInOrder()
{
    FtpClient c;
    Recorder r(&c);
    // The calls only queue the commands and return their ids, counted from 1 in the order of the
    // calls. The expected events below rest on these numbers.
    const int idConnect = c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    const int idLogin = c.login(m_server.user(), m_server.password());
    const int idMkdir = c.mkdir(QStringLiteral("/order"));
    const int idPut = c.put(QByteArray("hello"), QStringLiteral("/order/a.txt"));
    const int idList = c.list(QStringLiteral("/order"));
    const int idGet = c.get(QStringLiteral("/order/a.txt"));
    const int idClose = c.close();
    QCOMPARE(idConnect, 1);
    // Still pending right after the last call: queueing did not wait for the commands to be
    // carried out.
    QVERIFY(c.hasPendingCommands());
    QVERIFY(r.waitDone());
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));

    // Each state change falls between the start and the end of the command that causes it: connect
    // goes through 1, 2 and 3, login reaches 4, and close passes 5 on the way back to 0. The done
    // line comes once, after the last command, and not after each one.
    const QStringList expected{
        "started 1", "state 1", "state 2", "state 3", "finished 1 ok",
        "started 2", "state 4", "finished 2 ok",
        "started 3", "finished 3 ok",
        "started 4", "finished 4 ok",
        "started 5", "entry a.txt", "finished 5 ok",
        "started 6", "finished 6 ok",
        "started 7", "state 5", "state 0", "finished 7 ok",
        "done ok"};
    QCOMPARE(r.events, expected);
    Q_UNUSED(idLogin) Q_UNUSED(idMkdir) Q_UNUSED(idPut) Q_UNUSED(idList) Q_UNUSED(idGet) Q_UNUSED(idClose)
    QCOMPARE(r.readData, QByteArray("hello"));
    // "hello" has 5 bytes, so the last report is 5 of 5, and the listing must give the same size
    // for the file.
    QCOMPARE(r.progress.last(), qMakePair(qint64(5), qint64(5)));
    QCOMPARE(r.entries.first().size(), qint64(5));
    QVERIFY(r.entries.first().isFile());
    QCOMPARE(c.state(), FtpClient::Unconnected);
}

void TstFtpClient::chineseNamesTravelAsGbk()
{
    m_server.clearCommands();
    FtpClient c;
    Recorder r(&c);
    const QString folder = QStringLiteral("/课件");
    const QString file = QStringLiteral("/课件/第一课 说明.txt");
    // The content is UTF-8 on purpose while the names are GBK: only names are converted, and the
    // bytes of a file must come back as they were sent.
    const QByteArray body = QStringLiteral("内容").toUtf8();
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    c.mkdir(gbkWire(folder));
    c.put(body, gbkWire(file));
    c.list(gbkWire(folder));
    QBuffer back;
    back.open(QIODevice::WriteOnly);
    c.get(gbkWire(file), &back);
    c.rename(gbkWire(file), gbkWire(QStringLiteral("/课件/改名.txt")));
    QVERIFY(r.waitDone());
    QVERIFY2(!r.events.join('|').contains("error"), qPrintable(r.events.join('|')));

    // The server decodes GBK: the names on its disk are the original ones.
    QVERIFY(QFile::exists(m_server.root() + QStringLiteral("/课件/改名.txt")));
    QCOMPARE(back.data(), body);
    QCOMPARE(r.entries.size(), 1);
    // The way back from the wire form: toLatin1 gives the GBK bytes of the listed name and the
    // codec reads them as text. The space in the name must survive the parsing of the list line.
    QCOMPARE(QTextCodec::codecForName("GBK")->toUnicode(r.entries.first().name().toLatin1()),
             QStringLiteral("第一课 说明.txt"));
    // One logged-in session carries all commands.
    const QStringList commands = m_server.commands();
    // A second USER line would mean that a command had opened and logged in a session of its own.
    QVERIFY2(commands.filter(QRegularExpression("^USER")).size() == 1, qPrintable(commands.join('|')));
    QVERIFY(commands.contains(QStringLiteral("RNTO /课件/改名.txt")));
}

void TstFtpClient::largeFileRoundTrip()
{
    QTemporaryDir tmp;
    QFile src(tmp.filePath("big.bin"));
    QVERIFY(src.open(QIODevice::WriteOnly));
    // Only every 4096th byte is set and the rest is whatever the memory held. That is enough,
    // because the file that comes back is compared with the file that was sent, not with a
    // computed pattern.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < 24; ++i) {
        // The marks depend on the block and on the place in it: the first mark of block 0 is 0 and
        // that of block 1 is 7, so a block that is lost or sent twice shows in the comparison.
        for (int j = 0; j < block.size(); j += 4096)
            block[j] = char(i * 7 + j / 4096);
        src.write(block);
    }
    src.close();
    const qint64 size = src.size();
    // Opened again for reading, at its start, since the put reads from this device. Both devices
    // must stay open until waitDone returns, because the queued commands run during that wait.
    QVERIFY(src.open(QIODevice::ReadOnly));
    QFile dst(tmp.filePath("back.bin"));
    QVERIFY(dst.open(QIODevice::WriteOnly));

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    c.put(&src, QStringLiteral("big.bin"));
    c.get(QStringLiteral("big.bin"), &dst);
    QVERIFY(r.waitDone(60000));
    QCOMPARE(r.only("finished").join('|'), QStringLiteral("finished 1 ok|finished 2 ok|finished 3 ok|finished 4 ok"));
    // Closing writes out what is still buffered; check opens the same file anew and would
    // otherwise see a shorter one.
    dst.close();
    // The upload has read the source to its end, so it goes back to the start before it is read
    // again for the comparison.
    src.seek(0);
    QFile check(dst.fileName());
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.size(), size);
    QVERIFY(check.readAll() == src.readAll());

    // Upload progress ends at the size, download progress carries the SIZE total.
    bool sawUploadEnd = false;
    // Holds for the reports of both directions: each of them gives the 24 MB of the file as the
    // total, from the first report on.
    for (const auto &p : r.progress)
        QCOMPARE(p.second, size);
    for (const auto &p : r.progress)
        sawUploadEnd |= p.first == size;
    QVERIFY(sawUploadEnd);
    QCOMPARE(r.progress.last(), qMakePair(size, size));
}

void TstFtpClient::smallUploadsDoNotStall()
{
    // libcurl's own wait loop could sleep a whole second between EPSV and opening the
    // data connection when the server answered at once; each stall is one such second.
    m_server.clearCommands();
    FtpClient c;
    Recorder r(&c);
    // Start times are kept by command id, so each end is matched with its own start and the time a
    // put waits in the queue is not counted.
    QHash<int, qint64> startedAt;
    QList<qint64> putMs;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&c, &FtpClient::commandStarted, [&](int id) { startedAt[id] = clock.elapsed(); });
    QObject::connect(&c, &FtpClient::commandFinished, [&](int id, bool) {
        // While commandFinished is handled the client still names the finished command as the
        // current one. This leaves out connect, login, mkdir and close, so putMs gets one entry
        // for each upload.
        if (c.currentCommand() == FtpClient::Put)
            putMs << clock.elapsed() - startedAt.value(id);
    });
    const int files = 60;
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    c.mkdir(QStringLiteral("/many"));
    // The contents run from 100 bytes for f0 to 200 bytes for f59. Files this small leave nearly
    // all of the time to the commands around the data, where the stall would be.
    for (int i = 0; i < files; ++i)
        c.put(QByteArray::number(i).repeated(100), QStringLiteral("/many/f%1.txt").arg(i));
    c.close();
    QVERIFY(r.waitDone(120000));
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));
    QCOMPARE(putMs.size(), files);
    int stalls = 0;
    // The limit of 900 ms lies just under the one second of a stall, so each stall is counted. One
    // slow upload among the 60 is let pass.
    for (qint64 ms : qAsConst(putMs))
        stalls += ms >= 900 ? 1 : 0;
    QVERIFY2(stalls <= 1, qPrintable(QStringLiteral("%1 of %2 uploads took 0.9 s or more").arg(stalls).arg(files)));
    QCOMPARE(QDir(m_server.root() + QStringLiteral("/many")).entryList(QDir::Files).size(), files);
    // One session carries them all and is closed with QUIT.
    const QStringList commands = m_server.commands();
    QCOMPARE(commands.filter(QRegularExpression("^USER")).size(), 1);
    // Exactly one STOR for each file: an upload that was sent again after a hidden failure would
    // raise the number even though the folder looks right.
    QCOMPARE(commands.filter(QRegularExpression("^STOR")).size(), files);
    QCOMPARE(commands.last(), QStringLiteral("QUIT"));
}

void TstFtpClient::cdAndMissingFolder()
{
    // The folder holds only "sub" when the list runs, since rel.txt is put after it. That is why a
    // single entry is expected below.
    QVERIFY(QDir().mkpath(m_server.root() + QStringLiteral("/cd/sub")));
    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    c.list(QStringLiteral("/no-such-folder"));
    // A cd to a folder that is not there fails as command 4, and the next cd must still work from
    // wherever the session stands.
    c.cd(QStringLiteral("/no-such-folder"));
    c.cd(QStringLiteral("/cd"));
    c.list();                                  // lists the folder cd went to
    // A relative name goes into the folder of the last successful cd, so the file must turn up as
    // /cd/rel.txt and not in the login folder.
    c.put(QByteArray("r"), QStringLiteral("rel.txt"));
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").join('|'), QStringLiteral(
        "finished 1 ok|finished 2 ok|finished 3 error|finished 4 error|finished 5 ok|finished 6 ok|finished 7 ok"));
    QCOMPARE(r.only("entry").join('|'), QStringLiteral("entry sub"));
    QVERIFY(QFile::exists(m_server.root() + QStringLiteral("/cd/rel.txt")));
}

void TstFtpClient::wrongPasswordFailsFast()
{
    FtpClient c;
    Recorder r(&c);
    QElapsedTimer t;
    t.start();
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    // The connection itself succeeds, so command 1 is ok and the refusal belongs to command 2. The
    // list after it must fail too and not run without a login.
    c.login(m_server.user(), QStringLiteral("wrong"));
    c.list(QStringLiteral("/"));
    QVERIFY(r.waitDone());
    // Far below the minute waitDone allows: a refused login must end at once and not be tried
    // until some time limit is reached.
    QVERIFY(t.elapsed() < 10000);
    QCOMPARE(r.only("finished").join('|'), QStringLiteral("finished 1 ok|finished 2 error|finished 3 error"));
    QCOMPARE(r.events.last(), QStringLiteral("done error"));
    QVERIFY(c.state() != FtpClient::LoggedIn);
    // The error text may be shown to users or written to a log, so the password must not appear in
    // it.
    QVERIFY(!c.errorString().contains(QLatin1String("wrong")));
}

void TstFtpClient::serverDownFailsFast()
{
    // A port that was just free: nothing listens there.
    QTcpServer probe;
    // With no port given the system picks a free one. Closing the probe frees it again, and a
    // connection to it is then refused.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    FtpClient c;
    Recorder r(&c);
    QElapsedTimer t;
    t.start();
    c.connectToHost(QStringLiteral("127.0.0.1"), port);
    c.login(m_server.user(), m_server.password());
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    c.get(QStringLiteral("x"), &sink);
    QVERIFY(r.waitDone());
    QVERIFY(t.elapsed() < 10000);
    // The queue is worked through to its end: login and get each report their own failure instead
    // of vanishing with the failed connection.
    QCOMPARE(r.only("finished").join('|'), QStringLiteral("finished 1 error|finished 2 error|finished 3 error"));
    // A single run of 1, 2 and back to 0: the state for a connected session never comes, and the
    // two later commands do not try to connect again, or more state lines would follow.
    QCOMPARE(r.only("state").join('|'), QStringLiteral("state 1|state 2|state 0"));
    QCOMPARE(c.error(), FtpClient::NotConnected);
}

void TstFtpClient::invalidPathIsNeverSent_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("path");
    // FTP commands end at a line break. Sent as it stands, this path would reach the server as two
    // commands, the MKD of /x and then a DELE of the file that has to survive.
    QTest::newRow("mkdir CRLF") << int(FtpClient::Mkdir) << QStringLiteral("/x\r\nDELE /victim.txt");
    QTest::newRow("remove LF") << int(FtpClient::Remove) << QStringLiteral("/x\nDELE /victim.txt");
    QTest::newRow("get CR") << int(FtpClient::Get) << QStringLiteral("/victim.txt\rDELE /victim.txt");
    QTest::newRow("put CRLF") << int(FtpClient::Put) << QStringLiteral("/n.txt\r\nDELE /victim.txt");
    QTest::newRow("list LF") << int(FtpClient::List) << QStringLiteral("/\nDELE /victim.txt");
    // Only the second name of the rename is bad. Both names must be checked before the first of
    // the two commands goes out.
    QTest::newRow("rename target") << int(FtpClient::Rename) << QStringLiteral("/y\r\nDELE /victim.txt");
    // Not in the wire form: it would go out as "/victim?.txt".
    QTest::newRow("past Latin-1") << int(FtpClient::Remove) << QStringLiteral("/victim😀.txt");
}

void TstFtpClient::invalidPathIsNeverSent()
{
    QFETCH(int, command);
    QFETCH(QString, path);
    // Written anew for each row: the shared server keeps its folder from row to row, and a file
    // removed in one row would otherwise spoil the next.
    QFile victim(m_server.root() + QStringLiteral("/victim.txt"));
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    m_server.clearCommands();

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    switch (command) {
    case FtpClient::Mkdir: c.mkdir(path); break;
    case FtpClient::Remove: c.remove(path); break;
    case FtpClient::Get: c.get(path, &sink); break;
    case FtpClient::Put: c.put(QByteArray("x"), path); break;
    case FtpClient::List: c.list(path); break;
    // The source is a file that exists, so nothing but the target can make this rename fail.
    case FtpClient::Rename: c.rename(QStringLiteral("/victim.txt"), path); break;
    }
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").last(), QStringLiteral("finished 3 error"));
    // The text shows that the client itself turned the path down. A refusal by the server would
    // also end as an error but would mean that the path had been sent.
    QVERIFY(c.errorString().contains(QLatin1String("Invalid character")));
    QVERIFY(QFile::exists(victim.fileName()));
    // No RNFR either: with a bad target not even the good half of the rename may be sent, since it
    // would leave the server waiting for the other half.
    for (const QString &line : m_server.commands())
        QVERIFY2(!line.startsWith("DELE") && !line.startsWith("RNFR"), qPrintable(line));
}

void TstFtpClient::mkdirOfExistingFolder_data()
{
    // The answer the server gives to MKD of a folder that is there.
    QTest::addColumn<QString>("reply");
    // The row name is the answer as the server gives it; the value is the mode that start passes
    // to the server script.
    QTest::newRow("550 File exists. (pyftpdlib)") << QStringLiteral("stock");
    QTest::newRow("550 Directory already exists.") << QStringLiteral("dir");
    QTest::newRow("550 Cannot create a file ...") << QStringLiteral("win");
    QTest::newRow("550 Create directory operation failed. (vsftpd)") << QStringLiteral("vsftpd");
}

void TstFtpClient::mkdirOfExistingFolder()
{
    QFETCH(QString, reply);
    TestFtpServer server;
    // The other replies keep their defaults, so the rows differ only in how MKD of an existing
    // folder is refused.
    QVERIFY(server.start(reply));
    QVERIFY(QDir().mkpath(server.root() + QStringLiteral("/exists")));
    QFile file(server.root() + QStringLiteral("/file.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.mkdir(QStringLiteral("/exists"));          // there: made already
    c.mkdir(QStringLiteral("/file.txt"));        // a file of that name is no folder
    c.mkdir(QStringLiteral("/missing/sub"));     // no parent: a real failure
    c.rmdir(QStringLiteral("/missing"));
    c.put(QByteArray("a"), QStringLiteral("/exists/after.txt"));
    // A relative path shows that the working folder has not moved. If finding out whether /exists
    // is a folder had left the session inside it, this list would look below /exists and not find
    // the entry x.
    c.list(QStringLiteral("relative-is-still-the-login-folder"));
    QVERIFY(QDir().mkpath(server.root() + QStringLiteral("/relative-is-still-the-login-folder/x")));
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").join('|'), QStringLiteral(
        "finished 1 ok|finished 2 ok|finished 3 ok|finished 4 error|finished 5 error|finished 6 error"
        "|finished 7 ok|finished 8 ok"));
    QCOMPARE(r.only("entry").join('|'), QStringLiteral("entry x"));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/exists/after.txt")));
    // A failed mkdir of /missing/sub must not make the parent on its own.
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/missing")));
    // The failures did not cost the session.
    QCOMPARE(server.count(QStringLiteral("USER")), 1);
}

void TstFtpClient::failedCommandKeepsTheSession_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("path");
    // Each row names something that does not exist, so the server refuses the command while the
    // session itself is in order.
    QTest::newRow("remove") << int(FtpClient::Remove) << QStringLiteral("/missing.txt");
    QTest::newRow("rmdir") << int(FtpClient::Rmdir) << QStringLiteral("/missing");
    QTest::newRow("rename") << int(FtpClient::Rename) << QStringLiteral("/missing.txt");
    QTest::newRow("cd") << int(FtpClient::Cd) << QStringLiteral("/missing");
    QTest::newRow("mkdir") << int(FtpClient::Mkdir) << QStringLiteral("/missing/sub");
    QTest::newRow("get") << int(FtpClient::Get) << QStringLiteral("/missing.txt");
    QTest::newRow("list") << int(FtpClient::List) << QStringLiteral("/missing");
}

void TstFtpClient::failedCommandKeepsTheSession()
{
    QFETCH(int, command);
    QFETCH(QString, path);
    m_server.clearCommands();
    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    // Each round queues the failing command and then an upload that must work. Commands 3, 5 and 7
    // fail, and 4, 6 and 8 succeed, so a session that survives just the first failure is not
    // enough.
    for (int round = 0; round < 3; ++round) {
        switch (command) {
        case FtpClient::Remove: c.remove(path); break;
        case FtpClient::Rmdir: c.rmdir(path); break;
        case FtpClient::Rename: c.rename(path, QStringLiteral("/renamed.txt")); break;
        case FtpClient::Cd: c.cd(path); break;
        case FtpClient::Mkdir: c.mkdir(path); break;
        case FtpClient::Get: c.get(path, &sink); break;
        case FtpClient::List: c.list(path); break;
        }
        c.put(QByteArray("k"), QStringLiteral("kept.txt"));
    }
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").join('|'), QStringLiteral(
        "finished 1 ok|finished 2 ok|finished 3 error|finished 4 ok|finished 5 error|finished 6 ok"
        "|finished 7 error|finished 8 ok"));
    // The server's own answer is the error text.
    QVERIFY2(r.errors.first().contains(QLatin1String("550")), qPrintable(r.errors.first()));
    // The upload after each failure uses a relative name, so this also shows that a failed cd or
    // list left the session in the login folder.
    QVERIFY(QFile::exists(m_server.root() + QStringLiteral("/kept.txt")));
    // A client that logs in again after a failure would give the same signals; only the server's
    // log tells the difference.
    QCOMPARE(m_server.count(QStringLiteral("USER")), 1);
}

// A stat of a file gives its size and the server's time of its last change (UTC, to the second)
// as one state; a file that is not there gives one that says so and is no failure; where the
// server refuses SIZE its listing tells the size. The session goes on after it.
void TstFtpClient::statTellsSizeAndTime_data()
{
    QTest::addColumn<QString>("sizeReply");
    // The two refusals differ in kind: 550 can also mean that there is no such file, while 502
    // says that the command is not known. In both cases the size has to come from elsewhere.
    QTest::newRow("SIZE answered") << QStringLiteral("ok");
    QTest::newRow("550 Could not get file size. (vsftpd)") << QStringLiteral("vsftpd");
    QTest::newRow("502 Command not implemented.") << QStringLiteral("not-implemented");
}

void TstFtpClient::statTellsSizeAndTime()
{
    QFETCH(QString, sizeReply);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    const QString path = server.root() + QStringLiteral("/course/7/7.zip");
    // An hour old, so the current time given in place of the file's own time would be noticed.
    QVERIFY(writeServed(path, QByteArray(12345, 'z'), 3600));
    const QDateTime changed = QFileInfo(path).lastModified().toUTC();

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    // The middle command asks for a file whose folder is missing as well. It stands between two
    // commands on the existing file, so a session lost or confused by it would show in the get.
    const int there = c.stat(QStringLiteral("/course/7/7.zip"));
    const int missing = c.stat(QStringLiteral("/course/8/8.zip"));
    const int after = c.get(QStringLiteral("/course/7/7.zip"));
    QVERIFY(r.waitDone());
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));
    for (int id : {there, missing, after})
        QVERIFY(r.events.contains(QStringLiteral("finished %1 ok").arg(id)));
    QCOMPARE(r.states.size(), 2);
    const FtpFileState file = r.states.first();
    QVERIFY(file.isKnown() && file.exists());
    QCOMPARE(file.size(), qint64(12345));
    // The seconds compared next are the same whatever zone the value carries, so they would not
    // show a time marked as local. The zone needs a check of its own.
    QCOMPARE(file.modified().timeSpec(), Qt::UTC);
    QCOMPARE(file.modified().toSecsSinceEpoch(), changed.toSecsSinceEpoch());
    // This stat was not asked for any of the last bytes, so it must not have read any.
    QVERIFY(file.tail().isEmpty());
    QCOMPARE(r.states.last(), FtpFileState::absent());
    // Each state comes in the stat's own turn.
    QCOMPARE(r.events.indexOf("file there"), r.events.indexOf(QStringLiteral("started %1").arg(there)) + 1);
    // The position right after the started line leaves no room for another event: the state is
    // told by this stat and not by the one before it.
    QCOMPARE(r.events.indexOf("file absent"), r.events.indexOf(QStringLiteral("started %1").arg(missing)) + 1);
    // The stat of the missing file did not disturb the session, as the download after it is
    // complete.
    QCOMPARE(r.readData.size(), 12345);
}

// A server that refuses SIZE and MDTM, whatever it answers (500, 502, or 550 for a file it
// holds), never has a file read as not there: the folder's listing says whether it is. A file
// that is not there, in its folder or with no folder, is not there on every server.
void TstFtpClient::statNeverTakesARefusalForNoFile_data()
{
    QTest::addColumn<QString>("sizeReply");
    QTest::addColumn<QString>("mdtmReply");
    QTest::addColumn<bool>("timeTold");
    // Each row pairs a way to answer SIZE with a way to answer MDTM. Whether a time can be told
    // follows from the second alone, so the loop derives that column from it.
    const struct
    {
        const char *name;
        const char *size;
        const char *mdtm;
    } servers[] = {
        {"SIZE and MDTM answered", "ok", "ok"},
        {"no SIZE, no MDTM (500)", "unknown", "unknown"},
        {"no SIZE, no MDTM (502)", "not-implemented", "not-implemented"},
        {"SIZE and MDTM denied (550)", "denied", "denied"},
        {"SIZE refused as vsftpd, MDTM answered", "vsftpd", "ok"},
        {"SIZE answered, no MDTM (500)", "ok", "unknown"},
    };
    for (const auto &server : servers)
        QTest::newRow(server.name) << QString::fromLatin1(server.size) << QString::fromLatin1(server.mdtm)
                                   << (QByteArray(server.mdtm) == "ok");
}

void TstFtpClient::statNeverTakesARefusalForNoFile()
{
    QFETCH(QString, sizeReply);
    QFETCH(QString, mdtmReply);
    QFETCH(bool, timeTold);
    TestFtpServer server;
    // Set before start, which hands the setting to the server as an argument.
    server.setMdtmReply(mdtmReply);
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    // Three cases for the three stats: folder 7 holds the file, folder 9 holds a different file,
    // and folder 8 does not exist, so for the last there is nothing to list.
    QVERIFY(writeServed(server.root() + QStringLiteral("/work/user_course/7/7.zip"), QByteArray(4321, 'p'), 600));
    QVERIFY(writeServed(server.root() + QStringLiteral("/work/user_course/9/notes.txt"), "other"));

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.stat(QStringLiteral("/work/user_course/7/7.zip"));
    c.stat(QStringLiteral("/work/user_course/9/9.zip"));     // its folder holds another file
    c.stat(QStringLiteral("/work/user_course/8/8.zip"));     // no folder at all
    QVERIFY(r.waitDone());
    // A file that is not there is an answer and not a failure, so none of the three stats may
    // leave an error.
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));
    QCOMPARE(r.states.size(), 3);
    const FtpFileState there = r.states.at(0);
    QVERIFY(there.exists());
    QCOMPARE(there.size(), qint64(4321));
    // The size is known in each row, but the time only where MDTM is answered. In the other rows
    // it must be invalid, so the date of a listing is not given out as the server's exact time.
    QCOMPARE(there.modified().isValid(), timeTold);
    QCOMPARE(r.states.at(1), FtpFileState::absent());
    QCOMPARE(r.states.at(2), FtpFileState::absent());
}

// A stat that cannot find out fails and tells no state. Where SIZE and MDTM are refused (500,
// 502, 550) and the folder's listing is refused too, the file is not known: never "not there"
// (the file is there, and read so a publication would take it for no package). The same where
// its last bytes cannot be read, the connection is lost or the server is silent.
void TstFtpClient::statThatCannotLookFails_data()
{
    QTest::addColumn<QString>("sizeReply");
    QTest::addColumn<QString>("mdtmReply");
    QTest::addColumn<QString>("how");
    QTest::addColumn<FtpClient::Error>("failure");
    // Refusals and a lost connection come under one general error. The silent server is told apart
    // from them as a timeout.
    const FtpClient::Error refused = FtpClient::UnknownError;
    QTest::newRow("no SIZE, no MDTM (500), listing refused") << "unknown" << "unknown" << "list" << refused;
    QTest::newRow("no SIZE, no MDTM (502), listing refused") << "not-implemented" << "not-implemented" << "list" << refused;
    QTest::newRow("SIZE and MDTM denied (550), listing refused") << "denied" << "denied" << "list" << refused;
    QTest::newRow("the read of the last bytes refused") << "ok" << "ok" << "retr" << refused;
    QTest::newRow("the connection lost at SIZE") << "ok" << "ok" << "drop" << refused;
    QTest::newRow("the server silent at SIZE") << "ok" << "ok" << "silent" << FtpClient::TimedOut;
}

void TstFtpClient::statThatCannotLookFails()
{
    QFETCH(QString, sizeReply);
    QFETCH(QString, mdtmReply);
    QFETCH(QString, how);
    QFETCH(FtpClient::Error, failure);
    TestFtpServer server;
    server.setMdtmReply(mdtmReply);
    // The second argument is false, so the failure applies to this stat with no upload before it.
    server.setLookFailure(how, false);
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    QVERIFY(writeServed(server.root() + QStringLiteral("/work/user_course/7/7.zip"), QByteArray(4321, 'p'), 600));

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    // Asks for the last 8 bytes. Without them the stat would have no reason to read from the file,
    // and the row that refuses the read would not fail.
    const int stat = c.stat(QStringLiteral("/work/user_course/7/7.zip"), 8);
    // A silent server is given up after the server's answer time.
    QVERIFY(r.waitDone(120000));
    QVERIFY2(r.events.contains(QStringLiteral("finished %1 error").arg(stat)), qPrintable(r.events.join('|')));
    QCOMPARE(c.error(), failure);
    // Not even a state that says "not known" is told: a caller that waits for a state gets none
    // and has only the error to go by.
    QVERIFY(r.states.isEmpty());
}

// A stat reads as many of the file's last bytes as it is asked for (the whole file where it is
// smaller); a server that does not let a file be read from a place tells none, and that is no
// failure.
void TstFtpClient::statReadsTheLastBytes_data()
{
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("restRefused");
    QTest::addColumn<QString>("sizeReply");
    QTest::addColumn<int>("told");   // how many of the last bytes come
    // The last column is the smaller of the file size and the bytes asked for, as 128 of 300000 or
    // 40 of 40, unless REST is refused, where it is 0.
    QTest::newRow("the end of a large file") << 300000 << 128 << false << "ok" << 128;
    QTest::newRow("a file smaller than asked") << 40 << 128 << false << "ok" << 40;
    QTest::newRow("none asked") << 300000 << 0 << false << "ok" << 0;
    QTest::newRow("SIZE refused: the listing's size") << 300000 << 128 << false << "unknown" << 128;
    QTest::newRow("REST refused") << 300000 << 128 << true << "ok" << 0;
}

void TstFtpClient::statReadsTheLastBytes()
{
    QFETCH(int, fileBytes);
    QFETCH(int, asked);
    QFETCH(bool, restRefused);
    QFETCH(QString, sizeReply);
    QFETCH(int, told);
    TestFtpServer server;
    if (restRefused)
        server.refuseRest();
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    QByteArray body(fileBytes, Qt::Uninitialized);
    // i * 7 alone would repeat every 256 bytes; the slowly growing i / 251 shifts the pattern, so
    // bytes read from a wrong place in the file do not look like its end.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 + i / 251);
    QVERIFY(writeServed(server.root() + QStringLiteral("/p/1.zip"), body));

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.stat(QStringLiteral("/p/1.zip"), asked);
    // A download of the whole file follows in the same session. A start position left over from
    // reading the last bytes would cut off its beginning.
    c.get(QStringLiteral("/p/1.zip"));
    QVERIFY(r.waitDone());
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));
    QCOMPARE(r.states.size(), 1);
    QCOMPARE(r.states.first().size(), qint64(fileBytes));
    // right(0) is an empty array, so this one comparison also covers the rows where no bytes may
    // be told.
    QCOMPARE(r.states.first().tail(), body.right(told));
    // The session goes on: the whole file after it.
    QCOMPARE(r.readData, body);
}

// An upload told what its target was when the caller looked (a stat) takes the target's name
// only while the server's file is still so, looked at again right before the rename: a file
// another put placed meanwhile (one of the same size in the same second too, on servers with and
// without MDTM and SIZE), one that came where there was none, or one that went, stays as it is,
// the upload fails as TargetChanged and leaves nothing. A target nobody touched takes the
// upload. A second look that fails (its folder's listing refused where SIZE and MDTM are, its
// last bytes refused, the connection lost, a server silent) places nothing either, and says the
// look failed, not that someone else published.
void TstFtpClient::uploadTakesTheNameOnlyOverWhatWasSeen_data()
{
    QTest::addColumn<QString>("before");      // the target at the look: "" none, else its bytes
    QTest::addColumn<QString>("meanwhile");   // written there while the upload is under way: "" nothing, "-" removed
    QTest::addColumn<QString>("sizeReply");
    QTest::addColumn<QString>("mdtmReply");
    QTest::addColumn<QString>("secondLook");  // how the server fails the look right before the rename
    QTest::addColumn<FtpClient::Error>("failure");
    // NoError stands for an upload that took the name, and the test derives its placed flag from
    // it.
    const FtpClient::Error placed = FtpClient::NoError;
    const FtpClient::Error changed = FtpClient::TargetChanged;
    const FtpClient::Error refused = FtpClient::UnknownError;
    QTest::newRow("nobody touched it") << "published by A 0001" << "" << "ok" << "ok" << "none" << placed;
    QTest::newRow("nothing there, nobody came") << "" << "" << "ok" << "ok" << "none" << placed;
    // Both texts have 19 bytes, and the test gives both files the same time. What is left to tell
    // them apart is the content: the last 8 bytes are "y A 0001" before and "y B 0002" after.
    QTest::newRow("another published, same second, same size")
        << "published by A 0001" << "published by B 0002" << "ok" << "ok" << "none" << changed;
    QTest::newRow("another published, another size")
        << "published by A 0001" << "published by B, larger" << "ok" << "ok" << "none" << changed;
    QTest::newRow("another published where there was none")
        << "" << "published by B 0002" << "ok" << "ok" << "none" << changed;
    QTest::newRow("the file went") << "published by A 0001" << "-" << "ok" << "ok" << "none" << changed;
    // With neither time nor SIZE, an untouched file must still be recognised as the one seen, or
    // no upload to such a server could ever replace a file.
    QTest::newRow("no MDTM nor SIZE, nobody touched it")
        << "published by A 0001" << "" << "unknown" << "unknown" << "none" << placed;
    QTest::newRow("no MDTM nor SIZE, another published, same size")
        << "published by A 0001" << "published by B 0002" << "unknown" << "unknown" << "none" << changed;
    QTest::newRow("no MDTM nor SIZE (502), another published where there was none")
        << "" << "published by B 0002" << "not-implemented" << "not-implemented" << "none" << changed;
    // Nobody touched the file in this row, yet the upload must not take the name: what cannot be
    // looked at is not taken for unchanged.
    QTest::newRow("no MDTM nor SIZE (500), the second look's listing refused, nobody touched it")
        << "published by A 0001" << "" << "unknown" << "unknown" << "list" << refused;
    QTest::newRow("no MDTM nor SIZE (502), the second look's listing refused, another published where there was none")
        << "" << "published by B 0002" << "not-implemented" << "not-implemented" << "list" << refused;
    QTest::newRow("MDTM and SIZE denied (550), the second look's listing refused, nothing there")
        << "" << "" << "denied" << "denied" << "list" << refused;
    QTest::newRow("the second look's read of the last bytes refused")
        << "published by A 0001" << "" << "ok" << "ok" << "retr" << refused;
    QTest::newRow("the connection lost at the second look")
        << "published by A 0001" << "" << "ok" << "ok" << "drop" << refused;
    QTest::newRow("the server silent at the second look")
        << "published by A 0001" << "" << "ok" << "ok" << "silent" << FtpClient::TimedOut;
}

void TstFtpClient::uploadTakesTheNameOnlyOverWhatWasSeen()
{
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(QString, sizeReply);
    QFETCH(QString, mdtmReply);
    QFETCH(QString, secondLook);
    QFETCH(FtpClient::Error, failure);
    const bool placed = failure == FtpClient::NoError;
    TestFtpServer server;
    server.enableHolds();
    server.setMdtmReply(mdtmReply);
    // The second argument is true, so the caller's own stat below succeeds and only the look right
    // before the rename fails.
    server.setLookFailure(secondLook, true);
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    const QString target = server.root() + QStringLiteral("/work/user_course/7/7.zip");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    // Written a while ago: the other's file lands in the same second as the look's, by its stamp.
    if (!before.isEmpty())
        QVERIFY(writeServed(target, before.toUtf8(), 30));
    // Remembered now, because the file may be overwritten below. Where there was no file this is
    // not a valid time, and it is then not used.
    const QDateTime stamp = QFileInfo(target).lastModified();
    QTemporaryDir local;
    const QString mine = local.filePath("7.zip");
    // These 32 bytes match none of the other texts in size, so what lies under the name afterwards
    // shows plainly whose file it is.
    QVERIFY(writeServed(mine, "her own package, of its own size"));

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.stat(QStringLiteral("/work/user_course/7/7.zip"), 8);
    QVERIFY(r.waitDone());
    QCOMPARE(r.states.size(), 1);
    // This state is what the caller knows about the target. It goes into putFile below and is the
    // measure for the second look.
    const FtpFileState seen = r.states.first();

    // The server holds the upload after its first byte until the other's file is in place.
    QVERIFY(server.holdUploadsAt(1));
    const int put = c.putFile(mine, QStringLiteral("/work/user_course/7/7.zip"), FtpClient::Binary, seen);
    // The log line shows that the upload is under way. A change made from here on falls after the
    // first look and before the rename, which is the gap this test is about.
    QTRY_VERIFY_WITH_TIMEOUT(server.count(QStringLiteral("HOLD")) > 0, 30000);
    if (meanwhile == "-") {
        QVERIFY(QFile::remove(target));
    } else if (!meanwhile.isEmpty()) {
        QVERIFY(writeServed(target, meanwhile.toUtf8()));
        // For files of the same size the new one also gets the old one's time. Otherwise the 30
        // seconds between them would give the change away, and the content would never have to be
        // compared.
        if (!before.isEmpty() && meanwhile.size() == before.size()) {
            const time_t then = time_t(stamp.toSecsSinceEpoch());
            const struct utimbuf times{then, then};
            QCOMPARE(::utime(QFile::encodeName(target).constData(), &times), 0);
        }
    }
    // Zero lets the held upload run on to its end, and only then does the client look at the
    // target again.
    QVERIFY(server.holdUploadsAt(0));
    // A silent server is given up after the server's answer time.
    QVERIFY(r.waitDone(120000));
    // Compared with the flag and not just checked for success: an upload that went through in a
    // row where it must fail is caught here as well.
    QCOMPARE(r.events.contains(QStringLiteral("finished %1 ok").arg(put)), placed);
    const QByteArray now = readServed(target);
    if (placed) {
        QCOMPARE(now, QByteArray("her own package, of its own size"));
    } else {
        QCOMPARE(c.error(), failure);
        // What the target must hold after a failed upload: the other's file if one came, else the
        // first one. With A before and nothing meanwhile it is A; with "-" meanwhile it is no file
        // at all, and so it is when both are empty.
        const QString held = meanwhile.isEmpty() ? before : meanwhile;
        QCOMPARE(QFileInfo::exists(target), held != "-" && !held.isEmpty());
        if (held != "-" && !held.isEmpty())
            QCOMPARE(now, held.toUtf8());
    }
    // Nothing of the upload is left beside it.
    const QStringList left = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a staged copy with a leading dot would not go unnoticed.
    QCOMPARE(left, QFileInfo::exists(target) ? QStringList{"7.zip"} : QStringList());
}

void TstFtpClient::downloadWhenSizeIsRefused_data()
{
    QTest::addColumn<QString>("sizeReply");
    QTest::newRow("550 Could not get file size. (vsftpd)") << QStringLiteral("vsftpd");
    QTest::newRow("550 Permission denied.") << QStringLiteral("denied");
    QTest::newRow("500 Unknown command.") << QStringLiteral("unknown");
    QTest::newRow("502 Command not implemented.") << QStringLiteral("not-implemented");
}

void TstFtpClient::downloadWhenSizeIsRefused()
{
    QFETCH(QString, sizeReply);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    QByteArray body(300000, Qt::Uninitialized);
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 31);
    QFile f(server.root() + QStringLiteral("/nosize.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
    // Closed before the download starts, so the server finds the whole file on disk.
    f.close();

    FtpClient c;
    Recorder r(&c);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    // The same file comes twice in one session, first into a device and then through readyRead, so
    // both ways are tried without a known size.
    c.get(QStringLiteral("/nosize.bin"), &sink);
    c.get(QStringLiteral("/nosize.bin"));
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").join('|'),
             QStringLiteral("finished 1 ok|finished 2 ok|finished 3 ok|finished 4 ok"));
    QCOMPARE(server.count(QStringLiteral("SIZE")), 1);   // refused once: not asked again in the session
    QCOMPARE(sink.data(), body);
    QCOMPARE(r.readData, body);
    // The total is unknown: 0, as the progress reports say it.
    QVERIFY(!r.progress.isEmpty());
    // The count must reach 300000 while the total stays 0, so whoever shows the progress must not
    // divide by the total unasked.
    QCOMPARE(r.progress.last(), qMakePair(qint64(body.size()), qint64(0)));
}

void TstFtpClient::adjustReplyLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("adjusted");
    // 257 is the FTP code for a folder that was made. Turning the refusal into it lets an MKD of a
    // folder that is already there count as done.
    QTest::newRow("win") << QByteArray("550 Cannot create a file when that file already exists. ")
                         << QByteArray("257 Cannot create a file when that file already exists. ");
    QTest::newRow("dir") << QByteArray("550 Directory already exists.") << QByteArray("257 Directory already exists.");
    // The code is replaced wherever it stands in the line and not only at its start, so a 550
    // inside the text or a path changes as well.
    QTest::newRow("every 550") << QByteArray("550 /550/ Directory already exists.")
                               << QByteArray("257 /257/ Directory already exists.");
    // This text is left alone although it too can mean an existing folder. It may just as well be
    // about a file of that name, so the line by itself does not settle it.
    QTest::newRow("stock") << QByteArray("550 File exists.") << QByteArray("550 File exists.");
    // The text fits but the code does not, and the line must stay as it is. The next row shows
    // that the text is matched with regard to case.
    QTest::newRow("not first") << QByteArray("450 Directory already exists.")
                               << QByteArray("450 Directory already exists.");
    QTest::newRow("case") << QByteArray("550 directory already exists.") << QByteArray("550 directory already exists.");
}

void TstFtpClient::adjustReplyLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, adjusted);
    QCOMPARE(FtpWorker::adjustReplyLine(line), adjusted);
}

void TstFtpClient::brokenDownloadIsAnError()
{
    // The name matters: nothing else in this test asks the server to break the transfer off.
    QFile f(m_server.root() + QStringLiteral("/broken.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300000, 'b'));
    f.close();

    FtpClient c;
    Recorder r(&c);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    c.get(QStringLiteral("/broken.bin"), &sink);
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").last(), QStringLiteral("finished 3 error"));
    QCOMPARE(r.events.last(), QStringLiteral("done error"));
    // Each single report is checked. One that reached the total before the failure would let a
    // progress display show the download as finished.
    for (const auto &p : r.progress)
        QVERIFY(p.first < p.second);   // never reported as complete
}

void TstFtpClient::stalledTransferFailsAfterTheStallTime_data()
{
    QTest::addColumn<QString>("name");   // slow* comes in pieces, stall* stops after 64 KB
    QTest::addColumn<bool>("failed");
    // The slow file takes 40 × 100 ms = 4 s against a stall time of 2 s, but its gaps are only 100
    // ms. A limit on the whole transfer would fail this row, a limit on silence does not.
    QTest::newRow("slow, but moving for twice the stall time") << "slow.bin" << false;
    QTest::newRow("silent after 64 KB") << "stall.bin" << true;
}

// The stall time set on the client is the one its transfers keep: a download that still moves
// runs for as long as it takes, one that stopped fails once the time is up, not after the
// default minute.
void TstFtpClient::stalledTransferFailsAfterTheStallTime()
{
    QFETCH(QString, name);
    QFETCH(bool, failed);
    TestFtpServer server;
    server.setSlowPace(100);   // 40 pieces of 16 KB: 4 s in all
    QVERIFY(server.start());
    // 640 KB, ten times what the stalling server sends before it falls silent, so that transfer is
    // far from complete when it stops.
    const QByteArray body(40 * 16 * 1024, 's');
    QFile served(server.root() + "/" + name);
    QVERIFY(served.open(QIODevice::WriteOnly));
    served.write(body);
    served.close();

    FtpClient c;
    // Set before any command is queued, so the transfer below already runs under it.
    c.setStallTime(2000);
    Recorder r(&c);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    QElapsedTimer clock;
    clock.start();
    c.get("/" + name, &sink);
    // Shorter than the default stall time of a minute: a client that ignored the setting would not
    // be done by then.
    QVERIFY(r.waitDone(50000));
    QCOMPARE(r.only("finished").join('|'),
             QStringLiteral("finished 1 ok|finished 2 ok|finished 3 %1").arg(failed ? "error" : "ok"));
    QCOMPARE(c.error(), failed ? FtpClient::TimedOut : FtpClient::NoError);
    if (failed) {
        QVERIFY2(r.errors.value(0).contains("Downloading file failed"), qPrintable(r.errors.value(0)));
        // The clock also covers connect and login, which run after it was started, so the limit is
        // set well above the 2 s of the stall time.
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    } else {
        // The sizes are compared first because a failed QCOMPARE prints both numbers. The bytes go
        // through QVERIFY, which does not print the data.
        QCOMPARE(sink.data().size(), body.size());
        QVERIFY(sink.data() == body);
    }
}

void TstFtpClient::localWriteFailureIsAnError()
{
    QFile f(m_server.root() + QStringLiteral("/plain.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'p'));
    f.close();

    FtpClient c;
    Recorder r(&c);
    QBuffer readOnly;   // not open for writing: every write fails
    readOnly.open(QIODevice::ReadOnly);
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    // The server sends the file without any trouble; the failure lies wholly on this side, and the
    // command must report it all the same.
    c.get(QStringLiteral("/plain.bin"), &readOnly);
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").last(), QStringLiteral("finished 3 error"));
    // Bytes that could not be written do not count as progress, so not even a first report may
    // come.
    QVERIFY(r.progress.isEmpty());
}

// A server that ends a transfer early and still answers "226": what arrived, or what the
// server kept, is compared with the size it gives (SIZE, else the folder's listing).
void TstFtpClient::transferCutShortIsAnError_data()
{
    QTest::addColumn<QString>("sizeReply");
    QTest::addColumn<QString>("command");   // "get" or "put"
    QTest::addColumn<QString>("name");      // short* is sent half, cut* kept half
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("failed");
    QTest::newRow("download sent half, SIZE answered") << "ok" << "get" << "short.bin" << 300000 << true;
    QTest::newRow("download sent half, SIZE refused (vsftpd)") << "vsftpd" << "get" << "short.bin" << 300000 << true;
    QTest::newRow("download sent half, SIZE unknown") << "unknown" << "get" << "short.bin" << 300000 << true;
    // Half of one byte is none, so the transfer ends as an empty file would. Zero bytes received
    // must still be compared with the size the server gives.
    QTest::newRow("download of one byte sent as none, SIZE refused") << "denied" << "get" << "short1.bin" << 1 << true;
    // The counterpart of the rows above: a server without SIZE must not make a complete download
    // fail.
    QTest::newRow("whole download, SIZE refused") << "vsftpd" << "get" << "whole.bin" << 300000 << false;
    QTest::newRow("upload kept half, SIZE answered") << "ok" << "put" << "cut.zip" << 300000 << true;
    QTest::newRow("upload kept half, SIZE refused (vsftpd)") << "vsftpd" << "put" << "cut.zip" << 300000 << true;
    QTest::newRow("upload kept half, SIZE not implemented") << "not-implemented" << "put" << "cut.zip" << 5000 << true;
    // As with the download of one byte, the server keeps nothing. An empty file under the name
    // must not pass for the upload.
    QTest::newRow("upload of one byte kept as none") << "ok" << "put" << "cut1.zip" << 1 << true;
    QTest::newRow("whole upload, SIZE refused") << "vsftpd" << "put" << "whole.zip" << 300000 << false;
    QTest::newRow("whole upload, SIZE answered") << "ok" << "put" << "whole.zip" << 300000 << false;
}

void TstFtpClient::transferCutShortIsAnError()
{
    QFETCH(QString, sizeReply);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(int, bytes);
    QFETCH(bool, failed);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply));
    QByteArray body(bytes, Qt::Uninitialized);
    // The value depends on the place in the file, so a comparison notices missing or moved bytes
    // and not just a different length.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 13 + 7);
    QTemporaryDir tmp;
    const QString local = tmp.filePath(name);
    const QString other = tmp.filePath("other.bin");
    // A download needs the file in the served tree, an upload needs it in the local folder. The
    // second file is always local, since the last command uploads it in both cases. Each file is
    // closed at the end of its round, before the transfers begin.
    for (const QString &path : {command == "get" ? server.root() + "/" + name : local, other}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body);
    }

    FtpClient c;
    Recorder r(&c);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    if (command == "get")
        c.get("/" + name, &sink);
    else
        c.putFile(local, "/" + name);
    // The session goes on with the next command.
    c.putFile(other, QStringLiteral("/other.bin"));
    QVERIFY(r.waitDone());
    // Command 3 carries the outcome of the row while command 4 must succeed in each of them: the
    // short transfer harms neither the queue nor what follows it.
    QCOMPARE(r.only("finished").join('|'), QStringLiteral("finished 1 ok|finished 2 ok|finished 3 %1|finished 4 ok")
                                               .arg(failed ? "error" : "ok"));
    // The part of the text that "Downloading file failed" and "Uploading file failed" have in
    // common, so one check serves both directions.
    if (failed)
        QVERIFY2(r.errors.value(0).contains("file failed"), qPrintable(r.errors.value(0)));
    QFile back(server.root() + "/other.bin");
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), body);
}

// What others fetch under the target's name is the old file or the new one: an upload that
// the server cuts short or whose connection drops leaves the old file and nothing of its own.
void TstFtpClient::uploadLandsWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("name");         // cut* kept half with "226", reset* dropped midway
    QTest::addColumn<int>("oldBytes");         // the size of the file there already, 0 for none
    QTest::addColumn<QString>("renameReply");  // see TestFtpServer::start
    QTest::addColumn<QString>("sizeReply");
    QTest::addColumn<bool>("failed");
    // The server answers this upload with success although it kept only half. Had the data gone
    // straight to the target's name, the old file would be lost by the time the size is compared.
    QTest::newRow("kept half, over an old file") << "cut.zip" << 21 << "stock" << "ok" << true;
    QTest::newRow("kept half, first upload") << "cut.zip" << 0 << "stock" << "ok" << true;
    QTest::newRow("connection dropped, over an old file") << "reset.zip" << 21 << "stock" << "ok" << true;
    QTest::newRow("connection dropped, first upload") << "reset.zip" << 0 << "stock" << "ok" << true;
    QTest::newRow("whole, over an old file") << "whole.zip" << 21 << "stock" << "ok" << false;
    QTest::newRow("whole, over an old file, Windows server") << "whole.zip" << 21 << "win" << "ok" << false;
    QTest::newRow("whole, first upload, Windows server") << "whole.zip" << 0 << "win" << "ok" << false;
    QTest::newRow("whole, over an old file, Windows server without SIZE")
            << "whole.zip" << 21 << "win" << "vsftpd" << false;
    // The upload arrives whole, but its staged copy can never take the name. It must then be
    // removed and reported as a failure, not left under its own name as if that were good enough.
    QTest::newRow("whole, over an old file, every rename refused") << "whole.zip" << 21 << "refuse" << "ok" << true;
    QTest::newRow("whole, first upload, every rename refused") << "whole.zip" << 0 << "refuse" << "ok" << true;
    QTest::newRow("whole, over an old file, the new file never takes the name")
            << "whole.zip" << 21 << "stuck" << "ok" << true;
    // The server says that the rename was done, so its answer alone proves nothing; the client has
    // to look for the file under the new name.
    QTest::newRow("whole, over an old file, rename answered and not done")
            << "whole.zip" << 21 << "fake" << "ok" << true;
    QTest::newRow("whole, over an old file, rename answered and not done, SIZE refused")
            << "whole.zip" << 21 << "fake" << "vsftpd" << true;
    QTest::newRow("whole, first upload, rename answered and not done") << "whole.zip" << 0 << "fake" << "ok" << true;
    QTest::newRow("whole, first upload, rename answered and not done, SIZE refused")
            << "whole.zip" << 0 << "fake" << "vsftpd" << true;
    // The old file is as large as the new one here. Asking for the size of the target gives 300000
    // whether or not the rename took place, so the size cannot be the proof.
    QTest::newRow("whole, over an old file as large, rename answered and not done")
            << "whole.zip" << 300000 << "fake" << "ok" << true;
    QTest::newRow("whole, over an old file as large, rename answered and not done, SIZE refused")
            << "whole.zip" << 300000 << "fake" << "vsftpd" << true;
    // The old file has already been moved aside when the rename of the new one does nothing. It
    // must be brought back under its name, or nothing would be left there.
    QTest::newRow("whole, over an old file, Windows server, rename of the new file answered and not done")
            << "whole.zip" << 21 << "winfake" << "ok" << true;
    QTest::newRow("whole, over an old file as large, Windows server, rename of the new file answered and not done")
            << "whole.zip" << 300000 << "winfake" << "ok" << true;
    QTest::newRow("whole, first upload, Windows server, rename of the new file answered and not done")
            << "whole.zip" << 0 << "winfake" << "ok" << true;
}

void TstFtpClient::uploadLandsWholeOrNotAtAll()
{
    QFETCH(QString, name);
    QFETCH(int, oldBytes);
    QFETCH(QString, renameReply);
    QFETCH(QString, sizeReply);
    QFETCH(bool, failed);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply, renameReply));
    const QString folder = server.root() + QStringLiteral("/5001");
    QVERIFY(QDir().mkpath(folder));
    const bool old = oldBytes > 0;
    // The phrase has 22 bytes. For 21 bytes one copy is made and cut; for 300000 it is 300000 / 22
    // + 1 = 13637 copies, or 300014 bytes, cut to size. For 0 the result is empty.
    const QByteArray before = QByteArray("the published package ").repeated(oldBytes / 22 + 1).left(oldBytes);
    if (old) {
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    QByteArray body(300000, Qt::Uninitialized);
    // Not the text of the old file, so even at equal size the content shows which of the two holds
    // the name.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 31 + 3);
    QTemporaryDir tmp;
    QFile local(tmp.filePath(name));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(body);
    local.close();

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.putFile(local.fileName(), "/5001/" + name);
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").last(), QStringLiteral("finished 3 %1").arg(failed ? "error" : "ok"));
    if (failed)
        QVERIFY2(r.errors.value(0).contains("Uploading file failed"), qPrintable(r.errors.value(0)));

    QFile held(folder + "/" + name);
    // Three outcomes are possible: no file after a failed first upload, the old bytes after a
    // failed upload over an old file, and the new bytes after a success. A partly written file
    // fits none of them.
    if (failed && !old) {
        QVERIFY(!held.exists());
    } else {
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(held.readAll(), failed ? before : body);
    }
    // Nothing of the upload stays beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), old || !failed ? QStringList{name} : QStringList());
}

// A folder that has the target's name is never set aside or replaced by the upload.
void TstFtpClient::folderInTheTargetsPlaceStays_data()
{
    QTest::addColumn<QString>("renameReply");
    QTest::addColumn<QString>("sizeReply");
    QTest::newRow("renames onto names that exist") << "stock" << "ok";
    // On this kind of server an old file is moved aside before the new one takes the name, so the
    // client must find out first that the name belongs to a folder.
    QTest::newRow("Windows server") << "win" << "ok";
    // Without SIZE the client has to learn in another way whether the name belongs to a file or a
    // folder.
    QTest::newRow("Windows server without SIZE") << "win" << "vsftpd";
    QTest::newRow("every rename refused") << "refuse" << "ok";
}

void TstFtpClient::folderInTheTargetsPlaceStays()
{
    QFETCH(QString, renameReply);
    QFETCH(QString, sizeReply);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, sizeReply, renameReply));
    const QString folder = server.root() + QStringLiteral("/5001");
    QFile inside(folder + QStringLiteral("/whole.zip/inside.txt"));
    // Makes whole.zip itself as a folder, since it is part of the path above the file.
    QVERIFY(QDir().mkpath(QFileInfo(inside).path()));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.write("inside");
    inside.close();

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.put(QByteArray(3000, 'n'), QStringLiteral("/5001/whole.zip"));
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").last(), QStringLiteral("finished 3 error"));
    // Both checks are needed: a folder moved away and made again would still be a folder but would
    // have lost the file in it.
    QVERIFY(QFileInfo(folder + QStringLiteral("/whole.zip")).isDir());
    QVERIFY(inside.exists());
    // The folder must be the only entry, so neither the staged upload nor a copy named ".old" is
    // left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("whole.zip")});
}

// Uploads cut by a kill or a lost server leave their staged files (and a copy set aside)
// on the server: the next upload of the same file removes those older than itself, and
// nothing else.
void TstFtpClient::leftoversOfEarlierUploadsAreRemoved_data()
{
    QTest::addColumn<QString>("name");     // in the folder of the uploads
    QTest::addColumn<bool>("folder");      // a folder of that name, not a file
    QTest::addColumn<int>("ageSecs");
    QTest::addColumn<bool>("kept");
    QTest::newRow("staged copy of the file, an hour old") << "5001.zip.1f3a9c0d5e7b2468.part" << false << 3600 << false;
    // 400 days are more than a year, so the date of this file always falls in an earlier calendar
    // year. Its age must come out right for that as well.
    QTest::newRow("staged copy of the file, a year old") << "5001.zip.00ab12cd34ef5601.part" << false << 400 * 86400 << false;
    QTest::newRow("old copy set aside, an hour old") << "5001.zip.77aa01bc9de4f350.old" << false << 3600 << false;
    // Goes with the second upload of the test. The clean-up must run for each file put in a
    // session and not only for the first.
    QTest::newRow("staged copy of the second file of the session") << "other.zip.9e0c4b2a17d8f6e3.part" << false << 3600 << false;
    // The name fits, but the file is as young as the upload itself. It may belong to another
    // client that is still sending, so its age keeps it.
    QTest::newRow("staged copy of an upload under way") << "5001.zip.9e0c4b2a17d8f6e3.part" << false << 0 << true;
    QTest::newRow("staged copy of a file not uploaded") << "5002.zip.00ab12cd34ef5601.part" << false << 3600 << true;
    // This and the next row have the right beginning and the right end, but not the tag between
    // them.
    QTest::newRow("no hex tag") << "5001.zip.notes.part" << false << 3600 << true;
    QTest::newRow("no tag") << "5001.zip.part" << false << 3600 << true;
    // Names of others that only look like ours: the tag this program makes has 16 hex digits.
    QTest::newRow("a short hex part") << "5001.zip.ab.part" << false << 3600 << true;
    QTest::newRow("a year in the name") << "5001.zip.2024.old" << false << 3600 << true;
    // The name and the age both fit; only the kind of the entry is different, and that has to keep
    // it.
    QTest::newRow("a folder so named") << "5001.zip.00ab12cd34ef5601.part" << true << 3600 << true;
}

void TstFtpClient::leftoversOfEarlierUploadsAreRemoved()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(int, ageSecs);
    QFETCH(bool, kept);
    TestFtpServer server;
    QVERIFY(server.start());
    const QString dir = server.root() + QStringLiteral("/work/user_course/5001");
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + "/" + name;
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        // The file goes out of scope at the end of this block and is closed before the time is set
        // below. utime works on a folder too, so both kinds get their age the same way.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'l'));
    }
    const time_t then = time(nullptr) - ageSecs;
    const struct utimbuf times{then, then};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    // Two different files go into the same folder, one after the other. A leftover of 5002.zip is
    // never touched because no file of that name is put.
    c.put(QByteArray(5000, 'n'), QStringLiteral("/work/user_course/5001/5001.zip"));
    c.put(QByteArray(3000, 'o'), QStringLiteral("/work/user_course/5001/other.zip"));
    QVERIFY(r.waitDone());
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));
    QCOMPARE(QFileInfo::exists(path), kept);
    // The uploads themselves must be there in full: a clean-up that took too much would show here
    // and not in the check of the one leftover.
    QCOMPARE(QFileInfo(dir + "/5001.zip").size(), qint64(5000));
    QCOMPARE(QFileInfo(dir + "/other.zip").size(), qint64(3000));
}

// Files put one after the other into a folder are proven by one listing of the folder after
// the last of them: a rename the server only answered fails that last put, which names the
// files, and the old packages stay. The size is asked under the upload's own name only.
void TstFtpClient::filesOfAFolderAreProvenByOneListing_data()
{
    QTest::addColumn<QString>("renameReply");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<int>("targetSizes");   // SIZE under the files' own names
    QTest::newRow("renames onto names that exist") << "stock" << true << 0;
    // Asked to tell a file from a folder before the old file goes aside.
    QTest::newRow("Windows server") << "win" << true << 4;
    // Each upload looks fine by itself, as the server confirms each rename. Only the listing at
    // the end of the folder shows that the files are still the old ones.
    QTest::newRow("every rename answered and not done") << "fake" << false << 0;
    QTest::newRow("Windows server, the new files' renames answered and not done") << "winfake" << false << 4;
}

void TstFtpClient::filesOfAFolderAreProvenByOneListing()
{
    QFETCH(QString, renameReply);
    QFETCH(bool, placed);
    QFETCH(int, targetSizes);
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, QStringLiteral("ok"), renameReply));
    QTemporaryDir tmp;
    const QStringList folders{QStringLiteral("/course/a"), QStringLiteral("/course/b")};
    const QStringList names{QStringLiteral("1.bin"), QStringLiteral("2.bin"), QStringLiteral("3.bin")};
    // The old packages are as large as the new ones: their size tells nothing.
    auto body = [](const QString &path, char seed) {
        // "/course/a/1.bin" has 15 characters, which gives 35000 bytes. The seed shifts each byte
        // by the same amount, so old data made with 'o' and new data made with 'n' differ in every
        // byte at equal size.
        QByteArray data(20000 + 1000 * path.size(), Qt::Uninitialized);
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(seed + i * 7 + path.size());
        return data;
    };
    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    for (const QString &folder : folders) {
        for (const QString &name : names) {
            const QString remote = folder + "/" + name;
            // The last file of each folder has no old version, so each folder sees two uploads
            // that replace a file and one that is the first of its name.
            if (name != names.last())
                QVERIFY(writeServed(server.root() + remote, body(remote, 'o')));
            else
                QVERIFY(QDir().mkpath(server.root() + folder));
            // The slashes become underscores, as in "_course_a_1.bin". Both folders use the same
            // file names, and their local copies would otherwise overwrite each other.
            const QString local = tmp.filePath(QString(remote).replace('/', '_'));
            QVERIFY(writeServed(local, body(remote, 'n')));
            c.putFile(local, remote);
        }
    }
    QVERIFY(r.waitDone());
    // Commands 3 to 5 go to folder a and 6 to 8 to folder b. When the renames are not done, only 5
    // and 8 fail, the last of each folder, while the puts before them have already been reported
    // as ok.
    QCOMPARE(r.only("finished").join('|'), placed ? QStringLiteral(
        "finished 1 ok|finished 2 ok|finished 3 ok|finished 4 ok|finished 5 ok|finished 6 ok|finished 7 ok|finished 8 ok")
                                                  : QStringLiteral(
        "finished 1 ok|finished 2 ok|finished 3 ok|finished 4 ok|finished 5 error|finished 6 ok|finished 7 ok|finished 8 error"));
    // The failed put must name all three files, since the first two were reported as done and
    // nothing else tells the caller that they are not in place. With no errors this loop does
    // nothing.
    for (const QString &error : qAsConst(r.errors)) {
        for (const QString &name : names)
            QVERIFY2(error.contains(name), qPrintable(error));
    }
    for (const QString &folder : folders) {
        // Where nothing was placed, 1.bin and 2.bin remain as the old files and 3.bin does not
        // exist. Hidden entries count too, so no staged copy may be left.
        QCOMPARE(QDir(server.root() + folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 placed ? names : QStringList(names.mid(0, 2)));
        for (const QString &name : names.mid(0, placed ? 3 : 2)) {
            const QString remote = folder + "/" + name;
            QVERIFY2(readServed(server.root() + remote) == body(remote, placed ? 'n' : 'o'), qPrintable(remote));
        }
    }

    const QStringList commands = server.commands();
    for (const QString &folder : folders) {
        int lastRename = -1;   // of an upload onto its name
        int listing = -1;
        int listings = 0;
        for (int k = 0; k < commands.size(); ++k) {
            // Only renames of staged uploads are looked at, not those that move an old file aside.
            // The command after RNFR is its RNTO, so k + 1 is the place where the rename is
            // complete.
            if (commands.at(k).startsWith("RNFR " + folder + "/") && commands.at(k).endsWith(QLatin1String(".part")))
                lastRename = k + 1;
            if (commands.at(k).startsWith(QLatin1String("LIST")) && commands.at(k).contains(folder)) {
                listing = k;
                ++listings;
            }
        }
        // One listing for three files: a listing after each put would also prove them, but would
        // cost a data connection each time.
        QCOMPARE(listings, 1);
        // A listing taken before the last rename could not show the last file, so the order counts
        // as much as the number.
        QVERIFY2(listing > lastRename, qPrintable(commands.join('|')));
    }
    // 2 folders × 3 files = 6 sizes asked under the staged names, one for each upload before it
    // takes its name.
    QCOMPARE(commands.filter(QRegularExpression("^SIZE .*\\.part$")).size(), folders.size() * names.size());
    // What is left after those 6 are the questions under the files' own names: none, or 4 on the
    // Windows server, for the two old files in each of the two folders. 3.bin has no old file to
    // ask about.
    QCOMPARE(commands.filter(QRegularExpression("^SIZE ")).size() - folders.size() * names.size(), targetSizes);
}

// An old file set aside by an upload that did not live to put the new one in place: a later
// upload of that file whose new one does not take the name either puts the newest of them back
// where nothing holds the name. Uploads of other files leave such names alone, and names of
// others that only look like ours stay whatever is uploaded.
void TstFtpClient::oldFileAloneGoesBack_data()
{
    QTest::addColumn<QStringList>("before");   // "name@age in seconds"; a folder's name ends in "/"
    QTest::addColumn<QString>("uploaded");     // the file uploaded: b.zip is placed, a.zip is not
    QTest::addColumn<QString>("holder");       // whose bytes a.zip holds afterwards; "" none
    QTest::addColumn<QStringList>("after");
    // Both names have the full tag of 16 hex digits that uploads use, unlike the names in the rows
    // further down that must be left alone.
    const QString a1 = QStringLiteral("a.zip.1f3a9c0d5e7b2468.old");
    const QString a2 = QStringLiteral("a.zip.77aa01bc9de4f350.old");
    QTest::newRow("an old file, nothing under its name")
            << QStringList{a1 + "@3600"} << "a.zip" << a1 << QStringList{"a.zip"};
    // One is a day old and the other an hour. The younger holds the last state of the file and
    // gets the name back, while the older stays where it is.
    QTest::newRow("two old files, nothing under their name")
            << QStringList{a1 + "@86400", a2 + "@3600"} << "a.zip" << a2 << QStringList{"a.zip", a1};
    QTest::newRow("old files of two names")
            << QStringList{a1 + "@3600", "c.zip.9e0c4b2a17d8f6e3.old@3600"} << "a.zip" << a1
            << QStringList{"a.zip", "c.zip.9e0c4b2a17d8f6e3.old"};
    // The name is taken, though by a folder. The old file cannot go back there and must stay as it
    // is, not be lost.
    QTest::newRow("a folder holds the name")
            << QStringList{"a.zip/@3600", a1 + "@3600"} << "a.zip" << "" << QStringList{"a.zip", a1};
    // A staged copy may be incomplete, so it never takes the name, not even when nothing else is
    // there to put back.
    QTest::newRow("a staged copy only")
            << QStringList{"a.zip.1f3a9c0d5e7b2468.part@3600"} << "a.zip" << "" << QStringList{"a.zip.1f3a9c0d5e7b2468.part"};
    QTest::newRow("no hex tag") << QStringList{"a.zip.notes.old@3600"} << "a.zip" << "" << QStringList{"a.zip.notes.old"};
    QTest::newRow("a short hex part") << QStringList{"a.zip.ab.old@3600"} << "a.zip" << "" << QStringList{"a.zip.ab.old"};
    QTest::newRow("an old file of a file not uploaded")
            << QStringList{a1 + "@3600"} << "b.zip" << "" << QStringList{a1, "b.zip"};
    // Names with an end like ours but without the full tag, next to an upload that succeeds:
    // success must not remove them either.
    QTest::newRow("another package's and a teacher's files")
            << QStringList{"5002.zip.ab.old@3600", "notes.2024.old@3600"} << "b.zip" << ""
            << QStringList{"5002.zip.ab.old", "b.zip", "notes.2024.old"};
}

void TstFtpClient::oldFileAloneGoesBack()
{
    QFETCH(QStringList, before);
    QFETCH(QString, uploaded);
    QFETCH(QString, holder);
    QFETCH(QStringList, after);
    // A Windows server; for a.zip, one that answers the rename of an upload onto a free name
    // without doing it.
    const bool placed = uploaded == QLatin1String("b.zip");
    TestFtpServer server;
    QVERIFY(server.start(QStringLiteral("stock"), false, QStringLiteral("ok"),
                         placed ? QStringLiteral("win") : QStringLiteral("winfake")));
    const QString dir = server.root() + QStringLiteral("/work/user_course/5001");
    QVERIFY(QDir().mkpath(dir));
    for (const QString &entry : before) {
        // "a.zip/@3600" splits into the name "a.zip/" and the age 3600. The slash at the end of
        // the name then picks the branch that makes a folder.
        const QString name = entry.section('@', 0, 0);
        const int age = entry.section('@', 1).toInt();
        if (name.endsWith('/')) {
            QVERIFY(QDir().mkpath(dir + "/" + name));
            const time_t then = time(nullptr) - age;
            const struct utimbuf times{then, then};
            QCOMPARE(::utime(QFile::encodeName(dir + "/" + name).constData(), &times), 0);
        } else {
            // Each file holds its own original name as its content, so after a rename it can still
            // be told which file it was.
            QVERIFY(writeServed(dir + "/" + name, name.toLatin1(), age));
        }
    }

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.put(QByteArray(5000, 'n'), "/work/user_course/5001/" + uploaded);
    QVERIFY(r.waitDone());
    // The upload of a.zip must be reported as failed even in the rows where the old file comes
    // back: the name is held again, but not by what was sent.
    QCOMPARE(r.errors.isEmpty(), placed);
    // entryList sorts by name, and the expected lists are written in that order.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), after);
    // isFile and not exists, because in one row a.zip is a folder, which is right there and must
    // not fail the check.
    if (holder.isEmpty())
        QVERIFY(!QFileInfo(dir + "/a.zip").isFile());
    else
        QCOMPARE(readServed(dir + "/a.zip"), holder.toLatin1());
    if (placed)
        QCOMPARE(readServed(dir + "/b.zip"), QByteArray(5000, 'n'));
    // What was there before and still is must hold its own bytes, so no file was written over or
    // swapped with another. A file that took back the name a.zip is no longer found here and was
    // checked above.
    for (const QString &entry : before) {
        const QString name = entry.section('@', 0, 0);
        if (QFileInfo(dir + "/" + name).isFile())
            QCOMPARE(readServed(dir + "/" + name), name.toLatin1());
    }
}

// The uploading program killed after the old package went aside and before the new one took
// its name: the next upload of that package puts the new one there and removes the old one set
// aside; uploads of other files of the folder leave the name and the old package as they are.
void TstFtpClient::killedBetweenOldAsideAndNewInPlace_data()
{
    QTest::addColumn<bool>("taken");       // a new package took the name before the next upload
    QTest::addColumn<QString>("uploaded");
    QTest::newRow("the package uploaded again") << false << "5001.zip";
    QTest::newRow("another file uploaded") << false << "cover.png";
    QTest::newRow("a new package took the name since, another file uploaded") << true << "cover.png";
}

void TstFtpClient::killedBetweenOldAsideAndNewInPlace()
{
    QFETCH(bool, taken);
    QFETCH(QString, uploaded);
    TestFtpServer server;
    // This server falls silent right after the old file went aside. The uploading program then
    // hangs at exactly that point and can be killed there, with no race against its next command.
    QVERIFY(server.start(QStringLiteral("stock"), false, QStringLiteral("ok"), QStringLiteral("winhang")));
    const QString dir = server.root() + QStringLiteral("/work/user_course/5001");
    const QByteArray old("the published package");
    QVERIFY(writeServed(dir + "/5001.zip", old, 3600));
    QTemporaryDir tmp;
    const QString local = tmp.filePath("5001.zip");
    QVERIFY(writeServed(local, QByteArray(40000, 'n')));

    // A process of its own, since a kill must end the client without any clean-up of its own. A
    // client in this process would run its destructor.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts this same test program again. The values come in the order main reads them: port,
    // user, password, local file and remote path.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--put"), QString::number(server.port()), server.user(), server.password(), local,
                 QStringLiteral("/work/user_course/5001/5001.zip")});
    QVERIFY(child.waitForStarted());
    auto asides = [&dir] { return QDir(dir).entryList({QStringLiteral("5001.zip.*.old")}, QDir::Files); };
    // Both conditions together describe the moment wanted: the old package has its ".old" name and
    // the new one does not have the real name yet. It is read from the server's disk, so no word
    // from the child is needed.
    QTRY_VERIFY_WITH_TIMEOUT(asides().size() == 1 && !QFileInfo::exists(dir + "/5001.zip"), 60000);
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    // Asked again after the kill, so the rest of the test surely starts with the name free.
    QVERIFY(!QFileInfo::exists(dir + "/5001.zip"));
    // The tag in the name was chosen by the child, so the name is read from the disk while it is
    // the only one that matches.
    const QString aside = asides().value(0);
    if (taken)
        QVERIFY(writeServed(dir + "/5001.zip", "another package"));

    FtpClient c;
    Recorder r(&c);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    // This upload never has to set a file aside, since 5001.zip is put only where its name is free
    // and cover.png has no old version. The server therefore does not fall silent this time.
    c.put(QByteArray(3000, 'c'), "/work/user_course/5001/" + uploaded);
    QVERIFY(r.waitDone());
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('|')));
    // What 5001.zip must hold now: the new 3000 bytes if it was uploaded, the other package if one
    // had taken the name, and otherwise nothing, since an upload of cover.png does not put the old
    // package back.
    const QByteArray now = uploaded == QLatin1String("5001.zip") ? QByteArray(3000, 'c')
                           : taken                               ? QByteArray("another package")
                                                                 : QByteArray();
    QCOMPARE(QFileInfo::exists(dir + "/5001.zip"), !now.isEmpty());
    if (!now.isEmpty())
        QCOMPARE(readServed(dir + "/5001.zip"), now);
    // The old package set aside (its time is the old package's) goes as a leftover once the new
    // one holds the name; otherwise it stays, put back by nobody.
    QCOMPARE(QFileInfo::exists(dir + "/" + aside), uploaded != QLatin1String("5001.zip"));
    if (uploaded != QLatin1String("5001.zip"))
        QCOMPARE(readServed(dir + "/" + aside), old);
    // The file that was put must be complete in each row, whatever became of the old package.
    QCOMPARE(readServed(dir + "/" + uploaded), QByteArray(3000, 'c'));
}

// A broken transfer closes the session; on the fresh one libcurl sends a CWD of its own
// after quoted commands (once a transfer ran there): each command's own reply tells
// whether it was done.
void TstFtpClient::commandAfterABrokenTransferIsReportedRight()
{
    TestFtpServer server;
    QVERIFY(server.start());
    // The first file is the one whose download comes short, by its name; the second is an ordinary
    // file for the rename.
    for (const char *name : {"short.bin", "a.txt"}) {
        QFile f(server.root() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300000, 'x'));
    }
    FtpClient c;
    Recorder r(&c);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    c.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    c.login(server.user(), server.password());
    c.get(QStringLiteral("/short.bin"), &sink);
    // A transfer on the fresh session, placed before the renames because it is what brings about
    // the extra CWD after them.
    c.put(QByteArray("put"), QStringLiteral("/p.txt"));
    c.rename(QStringLiteral("/a.txt"), QStringLiteral("/b.txt"));
    // A rename that works and one that cannot stand side by side. If the reply to the extra CWD
    // were taken for theirs, both would end alike and one of the two would be reported wrongly.
    c.rename(QStringLiteral("/missing.txt"), QStringLiteral("/c.txt"));
    QVERIFY(r.waitDone());
    QCOMPARE(r.only("finished").join('|'),
             QStringLiteral("finished 1 ok|finished 2 ok|finished 3 error|finished 4 ok|finished 5 ok|finished 6 error"));
    // The signal is not enough here: the rename must have been carried out on the server too.
    QVERIFY(QFile::exists(server.root() + "/b.txt"));
}

void TstFtpClient::abortStopsTransferAndQueue()
{
    QFile f(m_server.root() + QStringLiteral("/huge.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Sets the length to 400 MB without writing the data. A file of this size cannot be through
    // before the first progress report has been handled.
    f.resize(qint64(400) << 20);
    f.close();

    FtpClient c;
    Recorder r(&c);
    // Aborts from inside a signal of the client itself, while the transfer is running. Each
    // further report would call it again, so repeated calls must do no harm.
    QObject::connect(&c, &FtpClient::dataTransferProgress, &c, [&c](qint64, qint64) { c.abort(); });
    QTemporaryDir tmp;
    QFile sink(tmp.filePath("huge.bin"));
    QVERIFY(sink.open(QIODevice::WriteOnly));
    c.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    c.login(m_server.user(), m_server.password());
    c.get(QStringLiteral("/huge.bin"), &sink);
    // Waits behind the download when the abort comes, and must be dropped with it.
    c.mkdir(QStringLiteral("/never"));
    QVERIFY(r.waitDone(30000));
    // The running download ends as an error, while the mkdir, command 4, gives no finished line at
    // all. The done signal still comes, or waitDone would have failed.
    QCOMPARE(r.only("finished").join('|'), QStringLiteral("finished 1 ok|finished 2 ok|finished 3 error"));
    QVERIFY(sink.size() < (qint64(400) << 20));
    QVERIFY(!QFile::exists(m_server.root() + QStringLiteral("/never")));
    // The shared server keeps its folder until the end of the run, so the large file is removed
    // here.
    QFile::remove(f.fileName());
}

void TstFtpClient::listLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<qint64>("size");
    // Two things at once: the name has a space in it and must not be cut there, and the carriage
    // return at the end of the line must not become part of the name.
    QTest::newRow("unix file") << QByteArray("-rw-r--r--   1 owner    group        1234 Dec 12 19:54 a b.txt\r")
                               << true << "a b.txt" << false << qint64(1234);
    // The older form of the date, with a year where the clock time stands for newer files. The
    // name begins after it in both forms.
    QTest::newRow("unix dir, year") << QByteArray("drwxr-xr-x   2 owner    group        4096 Jan 01  2020 sub")
                                    << true << "sub" << true << qint64(4096);
    // One column is missing, so the size cannot be found by counting from the left. It is the 5
    // right before the month, not the 1 after the permissions.
    QTest::newRow("no group") << QByteArray("-rw-r--r-- 1 ftp 5 Mar 3 10:00 x") << true << "x" << false << qint64(5);
    // The name ends before the arrow, and the target is not part of it. A link does not count as a
    // folder, as its target is not known from the line.
    QTest::newRow("symlink") << QByteArray("lrwxrwxrwx   1 o g 4 Dec 12 19:54 link -> target")
                             << true << "link" << false << qint64(4);
    // The DOS form has no permissions, owner or group, and gives the size directly before the
    // name.
    QTest::newRow("dos file") << QByteArray("12-12-26  07:54PM                 5000 report.doc")
                              << true << "report.doc" << false << qint64(5000);
    // "<DIR>" stands in place of the size, so the size is 0 and the entry is a folder. Its name
    // has a space as well.
    QTest::newRow("dos dir") << QByteArray("01-02-2020  10:00AM       <DIR>          My Folder")
                             << true << "My Folder" << true << qint64(0);
    // The first line of many listings. It describes no entry and must not turn up as a file called
    // "12".
    QTest::newRow("total") << QByteArray("total 12") << false << "" << false << qint64(0);
    QTest::newRow("empty") << QByteArray("") << false << "" << false << qint64(0);
}

void TstFtpClient::listLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    QFETCH(bool, dir);
    QFETCH(qint64, size);
    const FtpUrlInfo info = FtpUrlInfo::fromListLine(line);
    QCOMPARE(info.isValid(), valid);
    // A line that is no entry has no name or size to speak of, so the other columns of such a row
    // are not compared.
    if (!valid)
        return;
    QCOMPARE(info.name(), name);
    QCOMPARE(info.isDir(), dir);
    QCOMPARE(info.size(), size);
}

int main(int argc, char *argv[])
{
    // The client's signals need an event loop, which this object provides both for the waits of
    // the tests and for the single upload below.
    QCoreApplication app(argc, argv);
    // The uploading program of killedBetweenOldAsideAndNewInPlace: one put, then it ends.
    const QStringList args = app.arguments();
    // Seven arguments: the program's own name, "--put" and the five values. With any other number
    // the arguments go to Qt Test, so its usual options still work.
    if (args.size() == 7 && args.at(1) == QLatin1String("--put")) {
        FtpClient c;
        // Connected before the commands are queued, so the end cannot be missed. The exit code
        // tells whether the upload worked, 0 or 1.
        QObject::connect(&c, &FtpClient::done, &app, [&app](bool error) { app.exit(error ? 1 : 0); });
        c.connectToHost(QStringLiteral("127.0.0.1"), quint16(args.at(2).toUInt()));
        c.login(args.at(3), args.at(4));
        c.putFile(args.at(5), args.at(6));
        // Returns once done has come. Under a server that has stopped answering the program stays
        // here, which gives the parent time to kill it.
        return app.exec();
    }
    TstFtpClient test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ftpclient.moc"
