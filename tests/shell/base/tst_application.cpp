/*
 * Drives one live Application, which is also this process's own application object, and the local
 * socket channel through which a later start reaches the first. main() prepares a private temp
 * folder with leftovers of a crashed start, then runs the test slots on that shared object. Slots
 * run in the order they are declared, and it matters: the first takes over the channel, later ones
 * talk to it, and the last shuts it down. Further starts are child processes of this same program,
 * whose exit code is 0 for a first instance and 1 otherwise.
 */
#include "application.h"
#include "networkstatelistener.h"
#include "singleinstancechannel.h"
#include "xmlsettings.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A socket file that nobody listens on, as a killed instance leaves it.
bool makeStaleSocket(const QByteArray &path)
{
    // The socket is bound but never listens, so the file exists while a connection to it is
    // refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Cuts a path that does not fit and still writes the closing zero, so bind() never reads past
    // the field.
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    // bind() creates the file and fails if the name is already taken. Closing the descriptor does
    // not remove the file, and that leftover is the point of the function.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}
} // namespace

// The application object runs as this test's own application: the single-instance
// channel is exercised against it, and second starts run as child processes of this
// program ("--second").
class TestApplication : public QObject
{
    Q_OBJECT
public:
    // The application is only borrowed: main() owns it and destroys it after this object.
    explicit TestApplication(Application *app) : m_app(app) {}

private:
    Application *m_app;

    // What a second start says when the first took its request and gave no answer.
    static constexpr char kNoAnswer[] = "the running instance did not answer";

    static const QString &channelId()
    {
        // Written out here instead of being derived from the channel name under test, so a changed
        // name makes the comparisons fail.
        static const QString id = QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F");
        return id;
    }

    // Sends bytes (in chunks) to the running server; returns the reply or "" after waitMs.
    static QByteArray ask(const QList<QByteArray> &chunks, int waitMs)
    {
        QLocalSocket socket;
        socket.connectToServer(singleInstanceChannelName());
        // The text returned on failure equals none of the expected replies, so a missing server
        // fails the caller's comparison.
        if (!socket.waitForConnected(30000))
            return "not connected";
        for (const QByteArray &chunk : chunks) {
            socket.write(chunk);
            socket.flush();
            // Runs the event loop between the chunks. The server lives in this same thread, so it
            // can read the first piece on its own before the second is sent.
            QTest::qWait(50);
        }
        QElapsedTimer timer;
        timer.start();
        // Polls with qWait() because a blocking wait would also stop the server that has to
        // answer. The loop ends with the first bytes that arrive, or after waitMs with an empty
        // result.
        while (socket.bytesAvailable() == 0 && timer.elapsed() < waitMs)
            QTest::qWait(20);
        return socket.readAll();
    }

    // Starts this program as a second start of vemo with the given temp and runtime folders
    // (an empty runtime folder: none in the environment).
    static QProcess *startSecond(const QString &tmpDir, const QString &runtimeDir)
    {
        // The caller owns the process. The tests hold it in a QScopedPointer, so a child still
        // running when a check fails is killed with it.
        auto *process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TMPDIR decides what QDir::tempPath() gives in the child, and with it the fallback place
        // of the channel.
        env.insert(QStringLiteral("TMPDIR"), tmpDir);
        if (runtimeDir.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        process->setProcessEnvironment(env);
        // Its debug output says whether the first answered.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second")});
        return process;
    }

    static QString todaysLog(Application *app)
    {
        // The log has one file per day, named by its date. A file that cannot be opened gives an
        // empty text, which then fails the caller's search.
        QFile log(QDir(app->m_logDirPath).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".txt"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

private slots:
    void staleSocketIsTakenOver()
    {
        // main() left a socket file that nobody serves, as a crashed instance does, and an empty
        // lock file.
        QVERIFY(QFileInfo::exists(singleInstanceChannelName()));
        QVERIFY(m_app->isFirstInstance());
        QVERIFY(m_app->m_singleInstServer);
        QVERIFY(m_app->m_singleInstServer->isListening());
        // Asked again while its own server is listening, the application must still call itself
        // the first and not take its own channel for another instance's.
        QVERIFY(m_app->isFirstInstance());
    }

    void requests_data()
    {
        // Any JSON object gets the same reply, even with an unknown code or none. Only the numbers
        // 100 and 101 raise a signal: "101" as text does not, and a text that is no JSON gets no
        // reply at all.
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("newInstance");
        QTest::addColumn<int>("buyCourse");

        QTest::newRow("101 purchase page") << QList<QByteArray>{"{\"request_type\":101}"} << QByteArray("{\"result\":0}") << 0 << 1;
        QTest::newRow("100 new instance") << QList<QByteArray>{"{\"request_type\":100}"} << QByteArray("{\"result\":0}") << 1 << 0;
        QTest::newRow("unknown code") << QList<QByteArray>{"{\"request_type\":5}"} << QByteArray("{\"result\":0}") << 0 << 0;
        QTest::newRow("empty object") << QList<QByteArray>{"{}"} << QByteArray("{\"result\":0}") << 0 << 0;
        QTest::newRow("code as text") << QList<QByteArray>{"{\"request_type\":\"101\"}"} << QByteArray("{\"result\":0}") << 0 << 0;
        QTest::newRow("plain text") << QList<QByteArray>{"show yourself"} << QByteArray() << 0 << 0;
        // The first piece, {"request_, is not valid JSON by itself, so the server has to keep it
        // until the rest arrives and then act once.
        QTest::newRow("split over two writes") << QList<QByteArray>{"{\"request_", "type\":101}"} << QByteArray("{\"result\":0}") << 0 << 1;
    }

    void requests()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, reply);
        QFETCH(int, newInstance);
        QFETCH(int, buyCourse);
        // The spies must exist before ask(), because the signals are raised while ask() runs the
        // event loop.
        QSignalSpy newSpy(m_app, &Application::newAppInstanceRequested);
        QSignalSpy buySpy(m_app, &Application::buyFlashCourseRequested);
        // A reply is awaited as long as a busy machine may need; no reply for a short while only.
        QCOMPARE(ask(chunks, reply.isEmpty() ? 300 : 30000), reply);
        QCOMPARE(newSpy.count(), newInstance);
        QCOMPARE(buySpy.count(), buyCourse);
    }

    void secondStartTellsFirstAndExits()
    {
        QSignalSpy newSpy(m_app, &Application::newAppInstanceRequested);
        // This process's temp path is the private folder set in main(), so the child computes the
        // same channel name and finds m_app listening there.
        QScopedPointer<QProcess> second(startSecond(QDir::tempPath(), QDir::tempPath()));
        QVERIFY(second->waitForStarted());
        // Waits with the event loop running, since m_app has to answer the child from this thread.
        // A blocking waitForFinished() would keep the reply back.
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 60000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 1);
        // The child's request arrives as exactly one signal in the running instance.
        QCOMPARE(newSpy.count(), 1);
        const QByteArray output = second->readAll();
        QVERIFY2(!output.contains(kNoAnswer), output.constData());
    }

    void silentFirstInstanceEndsTheWait()
    {
        // A first instance that accepts but never answers: the second gives up in time.
        QTemporaryDir dir;
        // Nothing is connected to its newConnection signal, so connections are taken but nothing
        // is ever written back.
        QLocalServer silent;
        QVERIFY(silent.listen(QDir(dir.path()).filePath(channelId())));
        QElapsedTimer timer;
        timer.start();
        QScopedPointer<QProcess> second(startSecond(dir.path(), dir.path()));
        QVERIFY(second->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 60000);
        QCOMPARE(second->exitCode(), 1);
        // The timer also covers the child's own start, so only a lower bound is checked, with 500
        // ms of slack. An earlier end would mean that the child had not waited for the reply.
        QVERIFY(timer.elapsed() >= Application::replyTimeoutMs - 500);
        // Exit code 1 is also what a channel that cannot be served gives; this text tells the two
        // apart.
        QVERIFY(second->readAll().contains(kNoAnswer));
    }

    void noServerMakesFirstInstance()
    {
        QTemporaryDir dir;
        QScopedPointer<QProcess> second(startSecond(dir.path(), dir.path()));
        QVERIFY(second->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 60000);
        // With neither a socket nor a server in the folder, the child becomes the first instance
        // itself.
        QCOMPARE(second->exitCode(), 0);
    }

    void channelIsPerUser_data()
    {
        QTest::addColumn<QString>("runtimeDir");   // "ours", "none", "missing", "relative", "another user's"
        QTest::addColumn<bool>("inRuntimeDir");
        QTest::newRow("runtime folder of ours") << "ours" << true;
        QTest::newRow("no runtime folder") << "none" << false;
        QTest::newRow("runtime folder missing") << "missing" << false;
        QTest::newRow("relative runtime folder") << "relative" << false;
        QTest::newRow("runtime folder of another user") << "another user's" << false;
    }

    void channelIsPerUser()
    {
        QFETCH(QString, runtimeDir);
        QFETCH(bool, inRuntimeDir);
        QTemporaryDir dir;
        QString value = dir.path();
        if (runtimeDir == QLatin1String("missing"))
            value = dir.filePath(QStringLiteral("gone"));
        else if (runtimeDir == QLatin1String("relative"))
            value = QStringLiteral("run/user");
        else if (runtimeDir == QLatin1String("another user's")) {
            // Only root may give a folder away. Any other user takes "/" instead, which exists but
            // belongs to root.
            if (::getuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(value).constData(), 65534, 65534), 0);
            else
                value = QStringLiteral("/");
        }
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir == QLatin1String("none"))
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(value));
        const QString channel = singleInstanceChannelName();
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would pass the changed variable on to later tests.
        qputenv("XDG_RUNTIME_DIR", old);
        // Only an existing, absolute folder of our own is used, with the bare id as the name.
        // Otherwise the name lies in the common temp folder and carries the user id, so user 1000
        // gets the id followed by "-1000".
        if (inRuntimeDir)
            QCOMPARE(channel, QDir(value).filePath(channelId()));
        else
            QCOMPARE(channel, QDir(QDir::tempPath()).filePath(channelId() + "-" + QString::number(::getuid())));
    }

    void anotherUsersChannelIsLeftAlone_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("withRuntimeDir");
        QTest::newRow("another user's instance, runtime folder") << true << true;
        QTest::newRow("another user's instance, temp folder") << true << false;
        QTest::newRow("another user's stale socket, runtime folder") << false << true;
        QTest::newRow("another user's stale socket, temp folder") << false << false;
    }

    void anotherUsersChannelIsLeftAlone()
    {
        // Another user's vemo, running or crashed, under the name all users once shared in
        // the common temp folder: our start neither talks to it nor removes it.
        QFETCH(bool, live);
        QFETCH(bool, withRuntimeDir);
        QTemporaryDir shared;
        QTemporaryDir runtime;
        // This is the bare id in the temp folder, without the user number that today's fallback
        // name has.
        const QString sharedName = QDir(shared.path()).filePath(channelId());
        QLocalServer foreign;
        int foreignRequests = 0;
        if (live) {
            // Has to be set before listen(). With it any user may connect, so a child that stays
            // away does so by its choice of name and not for lack of rights.
            foreign.setSocketOptions(QLocalServer::WorldAccessOption);
            QVERIFY(foreign.listen(sharedName));
            connect(&foreign, &QLocalServer::newConnection, this, [&foreign, &foreignRequests] {
                QLocalSocket *peer = foreign.nextPendingConnection();
                connect(peer, &QLocalSocket::readyRead, peer, [peer, &foreignRequests] {
                    peer->readAll();
                    ++foreignRequests;
                    peer->write("{\"result\":0}");
                });
            });
        } else {
            QVERIFY(makeStaleSocket(QFile::encodeName(sharedName)));
            // Without root the file stays ours, and the row then shows only that the name is left
            // alone, not that its owner matters.
            if (::getuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(sharedName).constData(), 65534, 65534), 0);
        }
        QScopedPointer<QProcess> second(startSecond(shared.path(), withRuntimeDir ? runtime.path() : QString()));
        QVERIFY(second->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 60000);
        // The child has opened a channel under its own name and is a first instance beside the
        // other one.
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(foreignRequests, 0);
        QVERIFY(QFileInfo::exists(sharedName));
    }

    void failedChannelIsReported_data()
    {
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("a folder where the socket goes") << false;
        QTest::newRow("socket path too long") << true;
    }

    void failedChannelIsReported()
    {
        // The channel cannot be served: that start is no first instance (a second start
        // would run beside it); the user is told and the day log keeps the reason.
        QFETCH(bool, tooLong);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (tooLong) {
            // A Unix socket path on Linux has room for 108 bytes, so a folder name of 120 letters
            // alone rules out every socket below it.
            folder = dir.filePath(QString(120, QLatin1Char('d')));
            QVERIFY(QDir().mkpath(folder));
            // Only the owner gets access, so the length of the path stays the one thing wrong with
            // this folder.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        } else {
            // The name of today and the names of before: each is blocked by a folder.
            QVERIFY(QDir(folder).mkpath(channelId() + "/x"));
            // The "x" inside keeps each folder from being empty, so it can be removed neither as a
            // stale file nor with a plain rmdir.
            QVERIFY(QDir(folder).mkpath(channelId() + "-" + QString::number(::getuid()) + "/x"));
        }
        QScopedPointer<QProcess> second(startSecond(folder, folder));
        QVERIFY(second->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 60000);
        const QString output = QString::fromLocal8Bit(second->readAllStandardOutput());
        QCOMPARE(second->exitCode(), 1);
        QVERIFY2(output.contains(QStringLiteral("shown: The program cannot start")), qPrintable(output));
        // The box names no folder of this computer: that goes to the log.
        const int from = output.indexOf(QStringLiteral("shown: "));
        // Takes the part from "shown: " up to the mention of the day log, so that debug output,
        // which shares the same stream, is not searched for paths.
        const QString shown = output.mid(from, output.indexOf(QStringLiteral("today's log"), from) - from);
        QVERIFY2(!shown.contains(folder) && !shown.contains(QLatin1Char('/')), qPrintable(shown));
        // The child is the same program in the same folder and so writes the same day log as
        // m_app; that is why its message can be read here.
        QVERIFY(todaysLog(m_app).contains(QStringLiteral("CRITICAL - Application: single-instance channel ") + folder));
    }

    void onlineChangesAreReportedOnce()
    {
        // The live probe would interfere with the states set by hand.
        delete m_app->m_networkStateListener;
        // Cleared so that nothing reaches the deleted listener through this pointer. The object
        // stays without a listener for the tests that follow.
        m_app->m_networkStateListener = nullptr;
        // The start-up probe may have left either state, so all steps are relative to it. From
        // true, for example, the calls are true, false, false, true and the signal comes twice.
        const bool start = m_app->m_isOnline;
        QSignalSpy spy(m_app, &Application::isNetworkOnlineChanged);
        m_app->onNetworkStateListenerIsOnlineChanged(start);
        QCOMPARE(spy.count(), 0);
        m_app->onNetworkStateListenerIsOnlineChanged(!start);
        m_app->onNetworkStateListenerIsOnlineChanged(!start);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), !start);
        // Goes back to the state found at the start, so later tests see the application unchanged.
        m_app->onNetworkStateListenerIsOnlineChanged(start);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(m_app->m_isOnline, start);
    }

    void dayLog_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("word");
        QTest::newRow("debug") << 0 << "DEBUG";
        QTest::newRow("info") << 1 << "INFO";
        QTest::newRow("warning") << 2 << "WARNING";
        QTest::newRow("critical") << 3 << "CRITICAL";
        // A level outside 0 to 3 is still logged, only with an empty word: two spaces then stand
        // between the time and the dash.
        QTest::newRow("unknown level") << 7 << "";
        QTest::newRow("negative level") << -1 << "";
    }

    void dayLog()
    {
        QFETCH(int, level);
        QFETCH(QString, word);
        QTemporaryDir dir;
        Application::writeLogLine(dir.path(), QStringLiteral("first 第一"), level);
        Application::writeLogLine(dir.path(), QStringLiteral("second"), level);
        QFile file(QDir(dir.path()).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
        // Two lines that each end in "\n" split into three parts, the last one empty. This shows
        // that the second call appended and did not overwrite.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(2).isEmpty());
        const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d %1 - first 第一$")
                                          .arg(QRegularExpression::escape(word)));
        QVERIFY2(form.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" - second")));
    }

    void dayLogWithoutFolder()
    {
        QTemporaryDir dir;
        const QString missing = QDir(dir.path()).filePath(QStringLiteral("logs"));
        // Without its folder the line is dropped silently, and the writer does not create the
        // folder.
        Application::writeLogLine(missing, QStringLiteral("lost"), 1);
        QVERIFY(!QFileInfo::exists(missing));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("logs")));
        // Once the folder exists the same call succeeds, so the earlier failure is not remembered.
        Application::writeLogLine(missing, QStringLiteral("kept"), 1);
        QCOMPARE(QDir(missing).entryList(QDir::Files).size(), 1);
    }

    void currentEdition_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("edition");
        QTest::newRow("no file") << QByteArray() << 0;
        QTest::newRow("personal") << QByteArray("[Install]\nType=1\n") << 1;
        QTest::newRow("school") << QByteArray("[Install]\nType=0\n") << 0;
        QTest::newRow("not a number") << QByteArray("[Install]\nType=abc\n") << 0;
        QTest::newRow("no key") << QByteArray("[Install]\nOther=1\n") << 0;
    }

    void currentEdition()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, edition);
        // The edition is read from beside the program file, here the folder this test was built
        // in. The file is removed before and after each row so that none is left for the next.
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("install.ini"));
        QFile::remove(path);
        // Empty content stands for no file at all. Like a value that is no number or a missing
        // key, that gives edition 0.
        if (!ini.isEmpty()) {
            // QSettings keeps a file's text while its size and time stamp stay; stamps may be a
            // second or two coarse, so each row's file gets a size of its own.
            static int round = 0;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini + QByteArray(++round, '\n'));
        }
        QCOMPARE(Application::currentEdition(), edition);
        QFile::remove(path);
    }

    void folders()
    {
        const QString program = QCoreApplication::applicationDirPath();
        QCOMPARE(Application::userDataDir(), QDir(program).filePath(QStringLiteral("userdata")));
        QCOMPARE(Application::zipDownloadDir(), QDir(program).filePath(QStringLiteral("userdata/zipdownload")));
        QCOMPARE(Application::downloadRecordFilePath(),
                 QDir(program).filePath(QStringLiteral("userdata/zipdownload/record.downloadrecord")));
        QCOMPARE(Application::localCourseDir(), QDir(program).filePath(QStringLiteral("local_course")));
        // The paths above are compared as text only; these two folders must also really exist by
        // now.
        QVERIFY(QFileInfo(Application::zipDownloadDir()).isDir());
        QVERIFY(QFileInfo(QDir(program).filePath(QStringLiteral("userdata/logs"))).isDir());
        // Written out in full, so it has to be changed together with the application's version.
        QCOMPARE(m_app->applicationVersion(), QStringLiteral("2.3.0.2"));
    }

    void quitWritesLogAndSettings()
    {
        const QString settingsPath = m_app->m_settings->m_filePath;
        QVERIFY(settingsPath.endsWith(QStringLiteral("userdata/settings/general_settings.xml")));
        // The "&" has to be escaped in XML, so reading it back also shows that saving and loading
        // agree on it.
        m_app->m_settings->m_userId = QStringLiteral("u&1");
        // Called directly, so the shutdown work is done while the event loop and the test go on.
        m_app->onAboutToQuit();
        // A fresh object can have the value only from the file, not from memory.
        XmlSettings reread;
        QVERIFY(reread.load(settingsPath));
        QCOMPARE(reread.m_userId, QStringLiteral("u&1"));
        QFile log(QDir(m_app->m_logDirPath).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("DEBUG - Application::onAboutToQuit()"));
        // The channel is closed from here on, so a test that talks to it has to be declared before
        // this one.
        QVERIFY(!m_app->m_singleInstServer->isListening());
    }
};


int main(int argc, char *argv[])
{
    // Decided before anything is set up: a child must use the folders its parent gave it and not
    // make its own.
    if (argc > 1 && qstrcmp(argv[1], "--second") == 0) {
        Application app(argc, argv);
        // A message box is reported on the output and closed, as a user would close it.
        QTimer closer;
        // A message box blocks in an event loop of its own, in which this timer still fires. It
        // therefore has to be started before isFirstInstance(), which may show the box.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                std::printf("shown: %s\n", qPrintable(box->text()));
                // Output to a pipe is buffered, so it is pushed out at once and reaches the parent
                // in order with the debug output.
                std::fflush(stdout);
                box->done(0);
            }
        });
        closer.start(50);
        return app.isFirstInstance() ? 0 : 1;
    }

    // The start-up probe must not wait for a name server that a test machine may lack.
    qputenv("VEMO_PLATFORM_PROBE_HOST", "localhost");
    // A private temp folder keeps this test's channel apart from a running vemo.
    char pattern[] = "/tmp/tst_application.XXXXXX";
    // mkdtemp() fills in the X letters in place and returns the same buffer, so tmp is valid as
    // long as pattern is. The folder is open to this user only.
    const char *tmp = ::mkdtemp(pattern);
    if (!tmp)
        return 2;
    // Both must be set before the channel name is first computed below, or the leftovers would
    // land in the user's real folders.
    qputenv("TMPDIR", tmp);
    qputenv("XDG_RUNTIME_DIR", tmp);
    if (!makeStaleSocket(QFile::encodeName(singleInstanceChannelName())))
        return 2;
    // And an empty lock file beside it, as a start killed while it made its lock leaves it.
    QFile emptyLock(singleInstanceChannelName() + QStringLiteral(".lock"));
    if (!emptyLock.open(QIODevice::WriteOnly))
        return 2;
    // The file now exists with no content, and it must be there before the application looks for
    // the channel.
    emptyLock.close();

    int result = 0;
    {
        // The inner block ends the test object first and then the application, both before the
        // folder holding their socket is removed.
        Application app(argc, argv);
        TestApplication test(&app);
        result = QTest::qExec(&test, argc, argv);
    }
    QDir(QString::fromLocal8Bit(tmp)).removeRecursively();
    return result;
}

#include "tst_application.moc"
