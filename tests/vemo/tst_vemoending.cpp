// Ending vemo from outside with real signals to a real process: Ctrl+C (SIGINT), kill (SIGTERM)
// and a closed terminal (SIGHUP) end it as its window's × does. The program itself ends cleanly;
// the program's window with a course open in the editor (endingwindow.cpp, wired as vemo's main)
// keeps what the teacher typed on the open page, also with a box waiting for an answer nobody
// gives, and what she typed into an open 新建题目 or 重命名 box; a signal during a request's wait
// saves once the wait is left, which reads no answer and shows no failure box; a signal while a
// large paste goes into a box by bands saves all of it; a signal during the course tree's lesson
// drag (made through the X server) ends the drag and saves within the deadline. So do a desktop's
// logout through a real session manager and a session manager whose connection breaks (the
// window on an X display). A window that never comes back still ends: at a second signal, or at
// the deadline.

#include "sessionmanagerfixture.h"
#include "xvfbdisplay.h"
#ifdef VEMO_XTEST
#include "xtestinput.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestVemoEnding : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<SessionManagerFixture> m_sessionManager;
    // Where the programs started next get their session: offscreen, or this manager's on X.
    SessionManagerFixture *m_session = nullptr;
    // The programs started next run on the X display, without a session manager.
    bool m_onX = false;

    QProcess *start(QObject *owner, const QString &program, const QStringList &args, const QString &runtimeDir)
    {
        auto *process = new QProcess(owner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), runtimeDir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   m_session || m_onX ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        if (m_session)
            env.insert(QStringLiteral("SESSION_MANAGER"), QString::fromLatin1(m_session->address()));
        else
            env.remove(QStringLiteral("SESSION_MANAGER"));
        env.insert(QStringLiteral("VEMO_PLATFORM_PROBE_HOST"), QStringLiteral("localhost"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, args);
        return process;
    }
    // The rest of the first line that starts with prefix, gathering the output meanwhile.
    static QString waitForLine(QProcess *process, QByteArray &seen, const QByteArray &prefix, int ms = 120000)
    {
        if (!process->waitForStarted())
            return QString();
        QElapsedTimer timer;
        timer.start();
        for (bool last = false; !last;) {
            last = timer.elapsed() >= ms;
            const int at = seen.startsWith(prefix) ? 0 : (seen.indexOf("\n" + prefix) >= 0 ? seen.indexOf("\n" + prefix) + 1 : -1);
            if (at >= 0 && seen.indexOf('\n', at) > at)
                return QString::fromLocal8Bit(seen.mid(at + prefix.size(), seen.indexOf('\n', at) - at - prefix.size()));
            if (process->state() != QProcess::Running)
                return QString();
            process->waitForReadyRead(100);
            seen += process->readAll();
        }
        return QString();
    }
    // The window's "ready <page data file>" line.
    static QString waitForReady(QProcess *process, QByteArray &seen)
    {
        return waitForLine(process, seen, "ready ");
    }
    static bool waitForEnd(QProcess *process, QByteArray &seen, int ms)
    {
        const bool ended = process->waitForFinished(ms);
        seen += process->readAll();
        return ended;
    }
    QProcess *startWindow(QObject *owner, const QString &tag, const QString &text, const QString &onScreen,
                          int deadlineMs = 60000)
    {
        const QString folder = m_tmp.filePath(tag);
        QDir().mkpath(folder + "/run");
        QFile::setPermissions(folder + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return start(owner, QStringLiteral(ENDING_WINDOW),
                     {folder, text, onScreen, QString::number(deadlineMs)}, folder + "/run");
    }

    // An X display, made once.
    bool onDisplay()
    {
        if (!m_display)
            m_display = std::make_unique<XvfbDisplay>("1280x1024x24");
        return m_display->ok();
    }
    // A session manager on the X display, made once.
    SessionManagerFixture *sessionManager()
    {
        if (onDisplay() && !m_sessionManager)
            m_sessionManager = std::make_unique<SessionManagerFixture>();
        return m_sessionManager && m_sessionManager->ok() ? m_sessionManager.get() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // A test started as a background job inherits Ctrl+C and hang-ups ignored, and so would
        // the programs it starts: they start as from a terminal here.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        if (qEnvironmentVariableIsEmpty("VEMO_STANDIN_DIR"))
            QSKIP("the platform stand-in is not running (ctest starts it as a fixture)");
    }

    void theProgramEndsAsItsWindowCloses_data()
    {
        QTest::addColumn<int>("signo");
        QTest::newRow("Ctrl+C") << SIGINT;
        QTest::newRow("kill") << SIGTERM;
        QTest::newRow("closed terminal") << SIGHUP;
    }
    void theProgramEndsAsItsWindowCloses()
    {
        QFETCH(int, signo);
        const QString runtime = m_tmp.filePath(QStringLiteral("vemo-%1").arg(signo));
        QVERIFY(QDir().mkpath(runtime));
        QObject owner;
        QProcess *vemo = start(&owner, QStringLiteral(VEMO_PROGRAM), {}, runtime);
        QVERIFY(vemo->waitForStarted());
        // Up once its window's event loop serves the single-instance channel.
        const QString socket = QDir(runtime).filePath(QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);
        QByteArray seen;
        QVERIFY(::kill(pid_t(vemo->processId()), signo) == 0);
        QVERIFY(waitForEnd(vemo, seen, 60000));
        QVERIFY2(seen.contains(QStringLiteral("EndSignals: signal %1").arg(signo).toLatin1()), seen.right(2000).constData());
        QVERIFY2(seen.contains("onAboutToQuit"), seen.right(2000).constData());
        QCOMPARE(vemo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(vemo->exitCode(), 0);
    }

    void typingOnTheOpenPageIsSaved_data()
    {
        QTest::addColumn<int>("signo");
        QTest::addColumn<QString>("onScreen");
        QTest::newRow("Ctrl+C") << SIGINT << "page";
        QTest::newRow("kill") << SIGTERM << "page";
        QTest::newRow("closed terminal") << SIGHUP << "page";
        QTest::newRow("kill, a box waiting") << SIGTERM << "box";
        QTest::newRow("Ctrl+C, a box waiting") << SIGINT << "box";
    }
    void typingOnTheOpenPageIsSaved()
    {
        QFETCH(int, signo);
        QFETCH(QString, onScreen);
        typedThenSignalled(onScreen, QStringLiteral("typed before signal %1").arg(signo), signo, nullptr);
    }

    // What the teacher typed into a box open when the signal comes is kept where its OK takes it.
    void typingInAnOpenBoxIsKept_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signo");
        QTest::newRow("新建题目, kill") << "question" << SIGTERM;
        QTest::newRow("新建题目, Ctrl+C") << "question" << SIGINT;
        QTest::newRow("重命名, kill") << "rename" << SIGTERM;
    }
    void typingInAnOpenBoxIsKept()
    {
        QFETCH(QString, mode);
        QFETCH(int, signo);
        typedThenSignalled(mode, QStringLiteral("打字%1").arg(signo), signo, "was handed on as by its OK");
    }

private:
    // The real window with text typed as mode says, ended by the signal: the page file holds the
    // text afterwards, and the program's output the line named (when one is).
    // signo 0: the window sends itself its signal once ready. What it printed and its page file
    // are handed back where asked.
    void typedThenSignalled(const QString &mode, const QString &text, int signo, const char *line,
                            QByteArray *output = nullptr, QString *pageFile = nullptr)
    {
        QObject owner;
        QProcess *window = startWindow(&owner, QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                                                   + QString::fromUtf8(QTest::currentDataTag()),
                                       text, mode);
        QByteArray seen;
        const QString file = waitForReady(window, seen);
        QVERIFY2(!file.isEmpty(), seen.right(3000).constData());
        if (signo != 0) {
            QVERIFY(!readFile(file).contains(text.toUtf8()));
            QVERIFY(::kill(pid_t(window->processId()), signo) == 0);
        }
        QVERIFY2(waitForEnd(window, seen, 60000), seen.right(3000).constData());
        QVERIFY2(readFile(file).contains(text.toUtf8()), seen.right(3000).constData());
        if (line)
            QVERIFY2(seen.contains(line), seen.right(3000).constData());
        QCOMPARE(window->exitStatus(), QProcess::NormalExit);
        QCOMPARE(window->exitCode(), 0);
        if (output)
            *output = seen;
        if (pageFile)
            *pageFile = file;
    }

private slots:

    // A signal while a request waits for the platform: the wait is left and reads no answer
    // (though the platform sent a whole one, it never ended it), then the page is saved.
    void aSignalInARequestsWaitSavesAfterIt()
    {
        QByteArray seen;
        typedThenSignalled(QStringLiteral("wait"), QStringLiteral("typed during a wait"), SIGTERM,
                           "wait answered: no, saved before: no", &seen);
        if (QTest::currentTestFailed())
            return;
        // The ending left the wait itself: no failure box is made for it, the log keeps its words.
        QVERIFY2(!seen.contains("FrmMessageBoxDialog"), seen.right(3000).constData());
        QVERIFY2(seen.contains("平台没有应答，请检查网络后再试。"), seen.right(3000).constData());
    }

    // The pop-up box of the text page holds a table of 300 rows being pasted by bands when the
    // program is sent SIGTERM: the paste goes in whole before the box is handed on, and the page
    // is saved with all of it.
    void aSignalDuringABandedPasteInABoxSavesItWhole()
    {
        QByteArray seen;
        QString file;
        typedThenSignalled(QStringLiteral("paste"), QStringLiteral("typed before the paste"), 0, "pasting: yes", &seen,
                           &file);
        if (QTest::currentTestFailed())
            return;
        const QByteArray page = readFile(file);
        for (const char *row : {"FIRST", "第0行", "第299行", "LAST"})
            QVERIFY2(page.contains(row), row);
    }

    // The course tree's lesson drag, made through the X server, runs a loop of its own (neither a
    // box nor a wait) when SIGTERM comes: the drag ends, and the page is saved within the deadline.
    void aSignalDuringALessonDragSaves()
    {
#ifndef VEMO_XTEST
        QSKIP("built without XTest (scripts/install-deps.sh)");
#else
        if (!onDisplay())
            QSKIP("no X display for the test (Xvfb)");
        XTestInput input;
        QVERIFY(input.ok());
        const QString text = QStringLiteral("拖动时打的字");
        QObject owner;
        m_onX = true;
        QProcess *window = startWindow(&owner, QStringLiteral("drag"), text, QStringLiteral("drag"), 5000);
        m_onX = false;
        QByteArray seen;
        const QStringList points = waitForLine(window, seen, "points ").split(QLatin1Char(' '));
        QVERIFY2(points.size() == 4, seen.right(3000).constData());
        const QPoint from(points.at(0).toInt(), points.at(1).toInt());
        const QPoint to(points.at(2).toInt(), points.at(3).toInt());
        // Pressed on the lesson and moved on in steps, until the window says its drag runs.
        input.moveTo(from);
        input.press();
        QString file;
        for (int step = 1; file.isEmpty() && step <= 100 && window->state() == QProcess::Running; ++step) {
            input.moveTo(from + (to - from) * (step % 13) / 12);
            file = waitForLine(window, seen, "ready ", 100);
        }
        QVERIFY2(!file.isEmpty(), seen.right(3000).constData());
        QVERIFY(::kill(pid_t(window->processId()), SIGTERM) == 0);
        const bool ended = waitForEnd(window, seen, 60000);
        input.release();
        QVERIFY2(ended, seen.right(3000).constData());
        QCOMPARE(window->exitStatus(), QProcess::NormalExit);
        // 143 would be the deadline's: the ending stood still inside the drag.
        QVERIFY2(window->exitCode() == 0, seen.right(3000).constData());
        QVERIFY2(readFile(file).contains(text.toUtf8()), seen.right(3000).constData());
        QVERIFY2(seen.contains("(a drag): it ends"), seen.right(3000).constData());
#endif
    }

    // The session ends through a real session manager: a logout, with the teacher allowed to be
    // asked or not, and a connection that breaks. What she typed, on the page or into an open
    // box, is saved, and the program ends.
    void theSessionEnds_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("how");
        QTest::newRow("新建题目, logout") << "question" << "logout";
        QTest::newRow("重命名, logout") << "rename" << "logout";
        QTest::newRow("新建题目, logout, nobody to ask") << "question" << "quiet logout";
        QTest::newRow("page, connection broken") << "page" << "broken";
        QTest::newRow("重命名, connection broken") << "rename" << "broken";
    }
    void theSessionEnds()
    {
        QFETCH(QString, mode);
        QFETCH(QString, how);
        SessionManagerFixture *manager = sessionManager();
        if (!manager)
            QSKIP("no X display or session manager for the test (Xvfb, libSM)");
        const QString text = QStringLiteral("会话结束前打的字");
        const int before = manager->registered();
        QObject owner;
        m_session = manager;
        QProcess *window = startWindow(&owner, QTest::currentDataTag(), text, mode);
        m_session = nullptr;
        QByteArray seen;
        const QString file = waitForReady(window, seen);
        QVERIFY2(!file.isEmpty(), seen.right(3000).constData());
        QCOMPARE(manager->registered(), before + 1);

        if (how == QLatin1String("broken"))
            manager->breakConnection();
        else
            manager->logout(how == QLatin1String("logout"));
        QVERIFY2(waitForEnd(window, seen, 60000), seen.right(3000).constData());
        QVERIFY2(readFile(file).contains(text.toUtf8()), seen.right(3000).constData());
        QCOMPARE(window->exitStatus(), QProcess::NormalExit);
        QCOMPARE(window->exitCode(), 0);
        if (how != QLatin1String("broken"))
            QCOMPARE(manager->answer(), 1);
    }

    // nohup and a background job start a program with a signal ignored: it stays ignored.
    void anIgnoredSignalStaysIgnored()
    {
        const QString text = QStringLiteral("typed under nohup");
        QObject owner;
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGHUP, &ignore, &previous);
        QProcess *window = startWindow(&owner, QStringLiteral("nohup"), text, QStringLiteral("page"));
        const bool started = window->waitForStarted();
        ::sigaction(SIGHUP, &previous, nullptr);
        QVERIFY(started);
        QByteArray seen;
        const QString file = waitForReady(window, seen);
        QVERIFY2(!file.isEmpty(), seen.right(3000).constData());

        // Had the hang-up counted, the kill after it would be a second signal, ending at once.
        QVERIFY(::kill(pid_t(window->processId()), SIGHUP) == 0);
        QVERIFY(::kill(pid_t(window->processId()), SIGTERM) == 0);
        QVERIFY2(waitForEnd(window, seen, 60000), seen.right(3000).constData());
        QVERIFY2(seen.contains(QStringLiteral("EndSignals: signal %1").arg(SIGTERM).toLatin1()), seen.right(3000).constData());
        QCOMPARE(window->exitCode(), 0);
        QVERIFY(readFile(file).contains(text.toUtf8()));
    }

    void aStuckWindowStillEnds_data()
    {
        QTest::addColumn<int>("sent");   // signals, one after the other
        QTest::addColumn<int>("deadlineMs");
        QTest::newRow("second signal") << 2 << 600000;
        QTest::newRow("deadline") << 1 << 1500;
    }
    void aStuckWindowStillEnds()
    {
        QFETCH(int, sent);
        QFETCH(int, deadlineMs);
        QObject owner;
        QProcess *window = startWindow(&owner, QTest::currentDataTag(), QStringLiteral("never saved"),
                                       QStringLiteral("stuck"), deadlineMs);
        QByteArray seen;
        QVERIFY2(!waitForReady(window, seen).isEmpty(), seen.right(3000).constData());
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        // Two of one kind sent at once may arrive as one: a kill, then Ctrl+C.
        const int kinds[] = {SIGTERM, SIGINT};
        for (int i = 0; i < sent; ++i)
            QVERIFY(::kill(pid_t(window->processId()), kinds[i]) == 0);
        QVERIFY2(waitForEnd(window, seen, 60000), seen.right(3000).constData());
        QCOMPARE(window->exitStatus(), QProcess::NormalExit);
        // The one of the two that came second ended it.
        QVERIFY2(window->exitCode() == 128 + SIGTERM || (sent == 2 && window->exitCode() == 128 + SIGINT),
                 qPrintable(QString::number(window->exitCode())));
        if (sent == 1)
            QVERIFY2(sinceSignal.elapsed() >= deadlineMs, qPrintable(QString::number(sinceSignal.elapsed())));
        QVERIFY2(seen.contains(sent == 1 ? "within the deadline" : "second signal"), seen.right(2000).constData());
    }
};

QTEST_GUILESS_MAIN(TestVemoEnding)
#include "tst_vemoending.moc"
