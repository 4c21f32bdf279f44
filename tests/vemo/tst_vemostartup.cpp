#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// The built program: a second start tells the first and exits 1; after the first is
// killed hard, a new start takes over its channel; another user's vemo does not count.
class TestVemoStartup : public QObject
{
    Q_OBJECT

private:
    // How long a start may take on a busy machine.
    static constexpr int kPatience = 60000;

    QTemporaryDir m_tmp;

    // Starts vemo with its channel in the runtime folder, or (none given) in the temp folder.
    QProcess *start(QObject *parent, const QString &tmpDir = QString(), const QString &runtimeDir = QString())
    {
        auto *process = new QProcess(parent);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmpDir.isEmpty() ? m_tmp.path() : tmpDir);
        if (tmpDir.isEmpty())
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.path());
        else if (runtimeDir.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VEMO_PLATFORM_PROBE_HOST"), QStringLiteral("localhost"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(VEMO_PROGRAM), QStringList());
        return process;
    }

    // Whether the instance serving the channel answers a request that asks it nothing.
    static bool answers(const QString &channel)
    {
        QLocalSocket socket;
        socket.connectToServer(channel);
        if (!socket.waitForConnected(kPatience))
            return false;
        socket.write("{\"request_type\":0}");
        QElapsedTimer timer;
        timer.start();
        while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState
               && timer.elapsed() < kPatience)
            socket.waitForReadyRead(100);
        return socket.bytesAvailable() > 0;
    }

    static bool waitForText(QProcess *process, QByteArray &seen, const QByteArray &text, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(text) && timer.elapsed() < ms) {
            process->waitForReadyRead(100);
            seen += process->readAll();
        }
        return seen.contains(text);
    }

private slots:
    void secondStartAndCrashRecovery()
    {
        QVERIFY(m_tmp.isValid());
        QObject owner;
        QProcess *first = start(&owner);
        QVERIFY(first->waitForStarted());
        QByteArray firstOutput;
        // The first instance is up once its socket file exists.
        const QString socketPath = QDir(m_tmp.path()).filePath(QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath), kPatience);
        // It answers once its event loop runs, which a busy machine may put off for a while.
        QVERIFY(answers(socketPath));

        QProcess *second = start(&owner);
        QVERIFY(second->waitForFinished(kPatience));
        QCOMPARE(second->exitCode(), 1);
        // The second told the first and had its answer, rather than giving up on one.
        const QByteArray secondOutput = second->readAll();
        QVERIFY2(!secondOutput.contains("the running instance did not answer"), secondOutput.constData());
        QVERIFY(waitForText(first, firstOutput, "{\\\"request_type\\\":100}", kPatience));
        QCOMPARE(first->state(), QProcess::Running);

        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(kPatience));
        QVERIFY(QFileInfo::exists(socketPath));   // left behind by the crash

        QProcess *third = start(&owner);
        QByteArray thirdOutput;
        QVERIFY(waitForText(third, thirdOutput, "stale single-instance socket", kPatience));
        QProcess *fourth = start(&owner);
        QVERIFY(fourth->waitForFinished(kPatience));
        QCOMPARE(fourth->exitCode(), 1);
        QCOMPARE(third->state(), QProcess::Running);
        third->terminate();
        QVERIFY(third->waitForFinished(kPatience));
    }

    void anotherUsersInstanceDoesNotStopStart()
    {
        // Another user's vemo serves the name that all users once shared in the common temp
        // folder; ours starts beside it with its own channel and never talks to it.
        QTemporaryDir shared;
        QLocalServer foreign;
        foreign.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(foreign.listen(QDir(shared.path()).filePath(QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F"))));
        int connections = 0;
        connect(&foreign, &QLocalServer::newConnection, this, [&foreign, &connections] {
            ++connections;
            QLocalSocket *peer = foreign.nextPendingConnection();
            connect(peer, &QLocalSocket::readyRead, peer, [peer] { peer->write("{\"result\":0}"); });
        });
        QTemporaryDir runtime;
        for (const QString &runtimeDir : {QString(), runtime.path()}) {
            QObject owner;
            QProcess *ours = start(&owner, shared.path(), runtimeDir);
            QVERIFY(ours->waitForStarted());
            const QString own = runtimeDir.isEmpty()
                                    ? QDir(shared.path()).filePath(QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F-%1").arg(::getuid()))
                                    : QDir(runtimeDir).filePath(QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F"));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(own), kPatience);
            QCOMPARE(ours->state(), QProcess::Running);
            QCOMPARE(connections, 0);
            ours->terminate();
            QVERIFY(ours->waitForFinished(kPatience));
        }
    }
};

QTEST_GUILESS_MAIN(TestVemoStartup)
#include "tst_vemostartup.moc"
