#include "audiosession.h"
#include "pulsesoundserver.h"
#include "soundserver.h"

#include <QAudioOutput>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

// A stand-in sound server: what it lists and whether it runs are set by the test, what it is
// asked is recorded; its watch reports the indexes the test announces until the test ends it.
// Shared by every object the factory makes (the watcher makes its own on its thread).
struct FakeServerState
{
    std::mutex lock;
    std::condition_variable changed;
    bool runs = true;
    QList<AudioSessionEntry> entries;
    QStringList calls;
    QStringList callsOfTheTest;   // those made on the test's own thread
    std::vector<int> announced;
    bool watchEnds = false;

    void record(const QString &call)
    {
        const bool ofTheTest = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::lock_guard<std::mutex> hold(lock);
        calls << call;
        if (ofTheTest)
            callsOfTheTest << call;
    }
    int count(const QString &call)
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls.count(call);
    }
    QStringList recorded()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
    // A watcher an earlier test started may make its server from this fake while it stands.
    QStringList recordedByTheTest()
    {
        std::lock_guard<std::mutex> hold(lock);
        return callsOfTheTest;
    }
    void announce(int index)
    {
        std::lock_guard<std::mutex> hold(lock);
        announced.push_back(index);
        changed.notify_all();
    }
    void endWatch()
    {
        std::lock_guard<std::mutex> hold(lock);
        watchEnds = true;
        changed.notify_all();
    }
};

class FakeSoundServer : public SoundServer
{
public:
    explicit FakeSoundServer(std::shared_ptr<FakeServerState> state)
        : m_owner(std::move(state)), m_state(*m_owner)
    {
    }
    bool connect(int) override
    {
        m_state.record(QStringLiteral("connect"));
        std::lock_guard<std::mutex> hold(m_state.lock);
        return m_state.runs;
    }
    bool sinkInputs(QList<AudioSessionEntry> &entries) override
    {
        m_state.record(QStringLiteral("list"));
        std::lock_guard<std::mutex> hold(m_state.lock);
        entries = m_state.entries;
        return true;
    }
    bool setSinkInputMute(int index, bool mute) override
    {
        m_state.record(QStringLiteral("mute %1 %2").arg(index).arg(mute ? 1 : 0));
        return true;
    }
    bool watchNewSinkInputs(const std::function<void(int)> &onNew) override
    {
        m_state.record(QStringLiteral("watch"));
        for (;;) {
            std::vector<int> fresh;
            {
                std::unique_lock<std::mutex> hold(m_state.lock);
                m_state.changed.wait(hold, [this] { return m_state.watchEnds || !m_state.announced.empty(); });
                fresh.swap(m_state.announced);
                if (fresh.empty() && m_state.watchEnds)
                    break;
            }
            for (const int index : fresh)
                onNew(index);
        }
        m_state.record(QStringLiteral("ended"));
        return true;
    }

private:
    // A watcher's server may outlive the test that made the fake: it keeps the state alive.
    std::shared_ptr<FakeServerState> m_owner;
    FakeServerState &m_state;
};

// Puts a fake server in place of the session's for the scope.
struct FakeServerScope
{
    std::shared_ptr<FakeServerState> owner = std::make_shared<FakeServerState>();
    FakeServerState &state = *owner;
    FakeServerScope()
    {
        SoundServer::setFactory([owner = owner] { return std::make_unique<FakeSoundServer>(owner); });
    }
    ~FakeServerScope()
    {
        state.endWatch();
        SoundServer::setFactory({});
    }
};

// Writes an executable stand-in pactl into the folder. A child process writes it: a file
// this program holds open for writing is, for a moment, also held by any program another
// thread is starting then (a watcher of an earlier test), and meanwhile it cannot be run
// ("Text file busy").
static bool writeFakePactl(const QString &folder, const QString &script)
{
    QProcess writer;
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("cat > \"$1\" && chmod 700 \"$1\""), QStringLiteral("sh"),
                  QDir(folder).filePath(QStringLiteral("pactl"))});
    writer.write(script.toUtf8());
    writer.closeWriteChannel();
    return writer.waitForFinished(20000) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
}

// A private PulseAudio server (when installed) on a null sink, the process's PULSE_SERVER
// while it stands.
struct PrivatePulse
{
    QTemporaryDir runtime;
    QProcess server;
    QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");

    static bool installed()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
    }
    bool start()
    {
        if (!QDir(runtime.path()).mkpath(QStringLiteral("home")))
            return false;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + runtime.path() + QStringLiteral("/pulse/native")).toLocal8Bit());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), runtime.filePath(QStringLiteral("home")));
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--log-level=error"), QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                      QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                      QStringLiteral("-L"), QStringLiteral("module-stream-restore")});
        return server.waitForStarted();
    }
    // pactl's output, or "error".
    static QString pactl(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("pactl"), args);
        p.waitForFinished(5000);
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QStringLiteral("error");
    }
    bool answers() const { return pactl({QStringLiteral("info")}) != QLatin1String("error"); }
    ~PrivatePulse()
    {
        if (server.state() != QProcess::NotRunning) {
            ::kill(pid_t(server.processId()), SIGCONT);
            ::kill(pid_t(server.processId()), SIGTERM);
            server.waitForFinished(5000);
        }
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qunsetenv("PULSE_SERVER");
    }
};

class TestAudioSession : public QObject
{
    Q_OBJECT

private slots:
    void parseSinkInputs()
    {
        const QString text = QStringLiteral(
            "Sink Input #12\n"
            "\tDriver: protocol-native.c\n"
            "\tMute: yes\n"
            "\tProperties:\n"
            "\t\tapplication.name = \"QtPulseAudio:4242\"\n"
            "\t\tapplication.process.id = \"4242\"\n"
            "\t\tapplication.process.binary = \"vemo\"\n"
            "\n"
            "Sink Input #13\n"
            "\tMute: no\n"
            "\tProperties:\n"
            "\t\tapplication.process.id = \"77\"\n"
            "\t\tapplication.process.binary = \"firefox-esr\"\n");
        const QList<AudioSessionEntry> entries = parsePactlSinkInputs(text);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).index, 12);
        QCOMPARE(entries.at(0).processId, 4242);
        QCOMPARE(entries.at(0).processBinary, QStringLiteral("vemo"));
        QVERIFY(entries.at(0).muted);
        QCOMPARE(entries.at(1).index, 13);
        QVERIFY(!entries.at(1).muted);
        QVERIFY(parsePactlSinkInputs(QString()).isEmpty());
    }

    void ownSession_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("binary");
        QTest::addColumn<bool>("own");
        QTest::newRow("our process") << qint64(4242) << "QtWebEngineProcess" << true;
        QTest::newRow("our program file, other process") << qint64(99) << "vemo" << true;
        QTest::newRow("other program") << qint64(99) << "firefox-esr" << false;
        QTest::newRow("name differs in case") << qint64(99) << "VEMO" << false;
        QTest::newRow("name only contains ours") << qint64(99) << "vemo_flashplayer" << false;
        QTest::newRow("no properties") << qint64(0) << "" << false;
    }

    void ownSession()
    {
        QFETCH(qint64, pid);
        QFETCH(QString, binary);
        QFETCH(bool, own);
        AudioSessionEntry entry;
        entry.processId = pid;
        entry.processBinary = binary;
        QCOMPARE(isOwnAudioSession(entry, 4242, QStringLiteral("vemo")), own);
    }

    void noSoundServer_data()
    {
        QTest::addColumn<bool>("fake");
        QTest::newRow("a server that does not run") << true;
        QTest::newRow("the session's address leads nowhere") << false;
    }

    void noSoundServer()
    {
        // Without a sound server nothing can be unmuted, now or later: the call fails, so
        // that a caller retrying until a stream shows up stops instead of polling forever.
        QFETCH(bool, fake);
        QScopedPointer<FakeServerScope> scope(fake ? new FakeServerScope : nullptr);
        if (scope)
            scope->state.runs = false;
        QTemporaryDir dir;
        const QByteArray oldServer = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", ("unix:" + dir.filePath(QStringLiteral("no-server"))).toLocal8Bit());
        bool found = false;
        const bool ok = setOwnAudioSessionsMute(false, found);
        const bool okWithoutFlag = setOwnAudioSessionsMute(false);
        // The watcher's body gives up at once.
        audioSessionThread(nullptr);
        if (oldServer.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", oldServer);
        QVERIFY(!ok);
        QVERIFY(!okWithoutFlag);
        QVERIFY(!found);
        if (scope)
            QCOMPARE(scope->state.recordedByTheTest(), (QStringList{"connect", "connect", "connect"}));
    }

    // The sound server is asked through its library: no program (pactl) is started for it.
    void noProgramIsStarted()
    {
        if (!PulseSoundServer::libraryLoaded())
            QSKIP(qPrintable(PulseSoundServer::errorString()));
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        QVERIFY(writeFakePactl(dir.path(), QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit 0\n").arg(log)));
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldServer = qgetenv("PULSE_SERVER");
        qputenv("PATH", dir.path().toLocal8Bit() + ":/usr/bin:/bin");
        qputenv("PULSE_SERVER", ("unix:" + dir.filePath(QStringLiteral("no-server"))).toLocal8Bit());
        bool found = false;
        setOwnAudioSessionsMute(false, found);
        audioSessionThread(nullptr);
        qputenv("PATH", oldPath);
        if (oldServer.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", oldServer);
        QVERIFY2(!QFileInfo::exists(log), "pactl was started");
    }

    void machinesOwnSoundServer()
    {
        // The pactl of this machine: true only when its server runs, and never a stream of
        // ours, since this test plays no sound here.
        const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
        if (pactl.isEmpty())
            QSKIP("no pactl here");
        const bool serverRuns = QProcess::execute(pactl, {QStringLiteral("info")}) == 0;
        bool found = false;
        QCOMPARE(setOwnAudioSessionsMute(false, found), serverRuns);
        QVERIFY(!found);
        QVERIFY(startAudioSessionThread(nullptr));
    }

    void streamsOfOursAreUnmuted()
    {
        // One stream of ours, one of another program: only ours is unmuted.
        FakeServerScope scope;
        AudioSessionEntry ours;
        ours.index = 5;
        ours.muted = true;
        ours.processId = QCoreApplication::applicationPid();
        AudioSessionEntry other;
        other.index = 6;
        other.muted = true;
        other.processId = 1;
        scope.state.entries = {ours, other};
        bool found = false;
        QVERIFY(setOwnAudioSessionsMute(false, found));
        QVERIFY(found);
        QCOMPARE(scope.state.recordedByTheTest(), (QStringList{"connect", "list", "mute 5 0"}));
    }

    // The watcher unmutes a new stream when it is ours, and leaves other programs' alone.
    void watcherUnmutesNewStreamsOfOurs()
    {
        FakeServerScope scope;
        AudioSessionEntry ours;
        ours.index = 8;
        ours.muted = true;
        ours.processId = QCoreApplication::applicationPid();
        AudioSessionEntry other;
        other.index = 9;
        other.muted = true;
        other.processId = 1;
        scope.state.entries = {ours, other};
        // A watcher of an earlier test may still be ending: ours starts once that one is gone.
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && scope.state.count("watch") == 1, 15000);
        scope.state.announce(9);
        scope.state.announce(8);
        QTRY_VERIFY_WITH_TIMEOUT(scope.state.recorded().contains("mute 8 0"), 60000);
        scope.state.endWatch();
        QTRY_COMPARE_WITH_TIMEOUT(scope.state.count("ended"), 1, 60000);
        QVERIFY(!scope.state.recorded().contains("mute 9 0"));
    }

    // The start-up and the main window both ask for the watcher: one runs at a time.
    void oneWatcherAtATime()
    {
        // The fake's watch runs until the test lets it end.
        QScopedPointer<FakeServerScope> scope(new FakeServerScope);
        FakeServerState &state = scope->state;
        // The watcher of an earlier test may still be ending: ours starts once that one is
        // gone; asking again meanwhile starts no second one.
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && state.count("watch") == 1, 15000);
        for (int i = 0; i < 3; ++i)
            QVERIFY(startAudioSessionThread(nullptr));
        QCOMPARE(state.count("watch"), 1);
        // The first watcher ends: by then a second watcher would have watched too.
        state.endWatch();
        QTRY_COMPARE_WITH_TIMEOUT(state.count("ended"), 1, 60000);
        QCOMPARE(state.count("watch"), 1);
        // Once it has ended, the next ask starts a watcher of its own (as later tests need).
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && state.count("watch") >= 2, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(state.count("ended"), state.count("watch"), 60000);
    }

    // Against a real PulseAudio server (when installed): a stream of ours muted in the
    // mixer is unmuted on demand, and a new stream that the server restores muted is
    // unmuted by the watcher thread.
    void realServer()
    {
        if (!PrivatePulse::installed())
            QSKIP("no PulseAudio server installed");
        PrivatePulse pulse;
        QVERIFY(pulse.start());
        const auto pactl = &PrivatePulse::pactl;
        QTRY_VERIFY_WITH_TIMEOUT(pulse.answers(), 10000);

        auto ownStreams = [&]() {
            QList<AudioSessionEntry> own;
            for (const AudioSessionEntry &e : parsePactlSinkInputs(pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}))) {
                if (e.processId == QCoreApplication::applicationPid())
                    own.append(e);
            }
            return own;
        };

        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(2);
        format.setSampleSize(16);
        format.setCodec(QStringLiteral("audio/pcm"));
        format.setByteOrder(QAudioFormat::LittleEndian);
        format.setSampleType(QAudioFormat::SignedInt);
        QByteArray silence(44100 * 4 * 30, 0);
        QBuffer source(&silence);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QScopedPointer<QAudioOutput> output(new QAudioOutput(format));
        output->start(&source);
        QTRY_VERIFY_WITH_TIMEOUT(ownStreams().size() == 1, 10000);

        const int index = ownStreams().first().index;
        QCOMPARE(pactl({QStringLiteral("set-sink-input-mute"), QString::number(index), QStringLiteral("1")}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(ownStreams().first().muted, 60000);

        bool found = false;
        QVERIFY(setOwnAudioSessionsMute(false, found));
        QVERIFY(found);
        QVERIFY(!ownStreams().first().muted);

        // Muted again in the mixer: the server remembers it for our next stream.
        QCOMPARE(pactl({QStringLiteral("set-sink-input-mute"), QString::number(index), QStringLiteral("1")}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(ownStreams().first().muted, 60000);
        output->stop();
        output.reset();
        QTRY_VERIFY_WITH_TIMEOUT(ownStreams().isEmpty(), 60000);

        // The watcher is there once it is a client of the server (a watcher of an earlier
        // test may still be ending: ask until one of ours runs).
        auto watcherListed = [&]() {
            // The watcher is a client of this process (no stream of ours plays now).
            const QString ownPid = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
            for (const QString &client : pactl({QStringLiteral("list"), QStringLiteral("clients")}).split(QStringLiteral("Client #"))) {
                if (client.contains(ownPid))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && watcherListed(), 10000);
        source.seek(0);
        output.reset(new QAudioOutput(format));
        output->start(&source);
        QTRY_VERIFY_WITH_TIMEOUT(ownStreams().size() == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!ownStreams().first().muted, 5000);
        output->stop();
        output.reset();
    }

    // A server that answers after the time-out: the late reply of the request that was
    // given up must not reach the caller's returned frame (nor the next request's list).
    void lateReplyAfterTimeOutIsDropped()
    {
        if (!PrivatePulse::installed() || QStandardPaths::findExecutable(QStringLiteral("pacat")).isEmpty())
            QSKIP("no PulseAudio server installed");
        PrivatePulse pulse;
        QVERIFY(pulse.start());
        QTRY_VERIFY_WITH_TIMEOUT(pulse.answers(), 10000);
        // A stream to list: silence played by a client of its own.
        QProcess player;
        player.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("/dev/zero")});
        QVERIFY(player.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(PrivatePulse::pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
                                         .count(QLatin1Char('\n')) == 1,
                                 10000);

        PulseSoundServer sound;
        QVERIFY(sound.connect(1000));
        QCOMPARE(listed(sound), 1);
        // Stopped, the server answers only once it goes on, after the limit.
        QCOMPARE(::kill(pid_t(pulse.server.processId()), SIGSTOP), 0);
        QCOMPARE(listed(sound), -1);
        QCOMPARE(::kill(pid_t(pulse.server.processId()), SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(pulse.answers(), 10000);
        // The late reply is dispatched in the next request's loop.
        QCOMPARE(listed(sound), 1);
        QCOMPARE(listed(sound), 1);
        player.kill();
        player.waitForFinished(5000);
    }

private:
    // The number of streams the server lists, -1 when it did not answer in time. The same
    // frame each time: a late callback of an earlier call would land in this one's list.
    static int listed(PulseSoundServer &sound)
    {
        QList<AudioSessionEntry> entries;
        return sound.sinkInputs(entries) ? entries.size() : -1;
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestAudioSession test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_audiosession.moc"
