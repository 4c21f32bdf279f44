#include "audiosession.h"

#include <QAudioOutput>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

// Helper mode of this program (see subscribeEndsWithTheProgram): start the watcher, wait
// until its pactl runs, then end the way a program ends.
static int runWatcherHelper(const QString &pidFile)
{
    startAudioSessionThread(nullptr);
    for (int i = 0; i < 1000 && !QFileInfo::exists(pidFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return QFileInfo::exists(pidFile) ? 0 : 3;
}

// A process that is gone or a zombie (its parent died before it could be reaped).
static bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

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
        QTest::addColumn<bool>("withPactl");
        QTest::newRow("no pactl") << false;
        QTest::newRow("pactl finds no server") << true;
    }

    void noSoundServer()
    {
        // Without a sound server nothing can be unmuted, now or later: the call fails, so
        // that a caller retrying until a stream shows up stops instead of polling forever.
        QFETCH(bool, withPactl);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        if (withPactl) {
            QVERIFY(writeFakePactl(dir.path(), QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n"
                                      "echo 'Connection failure: Connection refused' >&2\nexit 1\n")
                           .arg(log)));
        }
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", withPactl ? dir.path().toLocal8Bit() + ":/usr/bin:/bin" : dir.path().toLocal8Bit());
        bool found = false;
        const bool ok = setOwnAudioSessionsMute(false, found);
        const bool okWithoutFlag = setOwnAudioSessionsMute(false);
        qputenv("PATH", oldPath);
        QVERIFY(!ok);
        QVERIFY(!okWithoutFlag);
        QVERIFY(!found);
        if (withPactl) {
            QFile calls(log);
            QVERIFY(calls.open(QIODevice::ReadOnly));
            QVERIFY2(!calls.readAll().contains("set-sink-input-mute"), "nothing to change without a server");
        }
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

    void fakePactlStreamsAreUnmuted()
    {
        // A stand-in pactl on PATH records the calls and lists one stream of ours, one other.
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        QVERIFY(writeFakePactl(dir.path(), QStringLiteral(
                       "#!/bin/sh\n"
                       "echo \"$@\" >> '%1'\n"
                       "case \"$1\" in\n"
                       "info) echo 'Server Name: fake'; exit 0;;\n"
                       "list) printf 'Sink Input #5\\n\\tMute: yes\\n\\tProperties:\\n\\t\\tapplication.process.id = \"%2\"\\n"
                       "Sink Input #6\\n\\tMute: yes\\n\\tProperties:\\n\\t\\tapplication.process.id = \"1\"\\n'; exit 0;;\n"
                       "set-sink-input-mute) exit 0;;\n"
                       "esac\nexit 1\n")
                       .arg(log)
                       .arg(QCoreApplication::applicationPid())));

        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ":/usr/bin:/bin");
        bool found = false;
        const bool ok = setOwnAudioSessionsMute(false, found);
        qputenv("PATH", oldPath);
        QVERIFY(ok);
        QVERIFY(found);
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        const QByteArray text = calls.readAll();
        QVERIFY2(text.contains("set-sink-input-mute 5 0"), text.constData());
        QVERIFY2(!text.contains("set-sink-input-mute 6"), text.constData());
    }

    // The start-up and the main window both ask for the watcher: one runs at a time.
    void oneWatcherAtATime()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.log"));
        // Its "subscribe" runs until the test lets it end, then says so.
        const QString release = dir.filePath(QStringLiteral("release"));
        QVERIFY(writeFakePactl(dir.path(), QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n"
                                  "if [ \"$1\" = subscribe ]; then\n"
                                  "  while [ ! -e '%2' ]; do sleep 0.05; done\n"
                                  "  echo ended >> '%1'\n"
                                  "fi\nexit 0\n")
                       .arg(log, release)));

        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ":/usr/bin:/bin");
        auto count = [&log](const char *word) {
            QFile calls(log);
            return calls.open(QIODevice::ReadOnly) ? calls.readAll().count(word) : 0;
        };
        // The watcher of an earlier test (the machine's own pactl) may still be ending: ours
        // starts once that one is gone; asking again meanwhile starts no second one.
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && count("subscribe") == 1, 15000);
        for (int i = 0; i < 3; ++i)
            QVERIFY(startAudioSessionThread(nullptr));
        QCOMPARE(count("subscribe"), 1);
        // The first watcher's pactl ends: by then a second watcher would have subscribed too.
        QFile(release).open(QIODevice::WriteOnly);
        QTRY_COMPARE_WITH_TIMEOUT(count("ended"), 1, 60000);
        QCOMPARE(count("subscribe"), 1);
        // Once it has ended, the next ask starts a watcher of its own (as later tests need).
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && count("subscribe") >= 2, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(count("ended"), count("subscribe"), 60000);
        qputenv("PATH", oldPath);
    }

    // The watcher's "pactl subscribe" never outlives the program that started it.
    void subscribeEndsWithTheProgram()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pactl.pid"));
        QVERIFY(writeFakePactl(dir.path(), QStringLiteral("#!/bin/sh\n[ \"$1\" = subscribe ] || exit 1\n"
                                  "echo $$ > '%1.tmp' && mv '%1.tmp' '%1'\nexec sleep 60\n")
                       .arg(pidFile)));

        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.path() + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("TST_AUDIOSESSION_HELPER"), pidFile);
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.exitCode(), 0);

        QFile pid(pidFile);
        QVERIFY(pid.open(QIODevice::ReadOnly));
        const qint64 pactlPid = pid.readAll().trimmed().toLongLong();
        QVERIFY(pactlPid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pactlPid), 10000);
    }

    // Against a real PulseAudio server (when installed): a stream of ours muted in the
    // mixer is unmuted on demand, and a new stream that the server restores muted is
    // unmuted by the watcher thread.
    void realServer()
    {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            QSKIP("no PulseAudio server installed");
        QTemporaryDir runtime;
        QVERIFY(QDir(runtime.path()).mkpath(QStringLiteral("home")));
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + runtime.path() + QStringLiteral("/pulse/native")).toLocal8Bit());

        QProcess server;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), runtime.filePath(QStringLiteral("home")));
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                  QStringLiteral("--log-level=error"), QStringLiteral("-L"), QStringLiteral("module-null-sink"),
                                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"),
                                  QStringLiteral("-L"), QStringLiteral("module-stream-restore")});
        QVERIFY(server.waitForStarted());
        auto pactl = [](const QStringList &args) {
            QProcess p;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            p.setProcessEnvironment(e);
            p.start(QStringLiteral("pactl"), args);
            p.waitForFinished(5000);
            return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QStringLiteral("error");
        };
        QTRY_VERIFY_WITH_TIMEOUT(pactl({QStringLiteral("info")}) != QLatin1String("error"), 10000);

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

        // The watcher is there once its pactl is a client of the server (a watcher of an earlier
        // test may still be ending: ask until one of ours runs).
        auto watcherListed = [&]() {
            // Clients that are pactl programs: the one listing them, and the watcher's.
            int pactlClients = 0;
            for (const QString &client : pactl({QStringLiteral("list"), QStringLiteral("clients")}).split(QStringLiteral("Client #")))
                pactlClients += client.contains(QLatin1String("application.process.binary = \"pactl\"")) ? 1 : 0;
            return pactlClients >= 2;
        };
        QTRY_VERIFY_WITH_TIMEOUT(startAudioSessionThread(nullptr) && watcherListed(), 10000);
        source.seek(0);
        output.reset(new QAudioOutput(format));
        output->start(&source);
        QTRY_VERIFY_WITH_TIMEOUT(ownStreams().size() == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!ownStreams().first().muted, 5000);
        output->stop();
        output.reset();

        ::kill(pid_t(server.processId()), SIGTERM);
        server.waitForFinished(5000);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qunsetenv("PULSE_SERVER");
    }
};

int main(int argc, char *argv[])
{
    const QString helperPidFile = qEnvironmentVariable("TST_AUDIOSESSION_HELPER");
    if (!helperPidFile.isEmpty())
        return runWatcherHelper(helperPidFile);
    QCoreApplication app(argc, argv);
    TestAudioSession test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_audiosession.moc"
