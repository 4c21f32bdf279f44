/*
 * Runs the built player as a separate process and judges it from outside, by its exit status, exit
 * code, standard error and the traffic on its local socket. Each test makes a fresh temporary
 * folder and passes it through start() as the player's runtime folder, so a main program already
 * running for the user is not reached. For the purchase call the test plays the main program
 * itself, listening on the name channelIn() works out for that same folder.
 */
#include "singleinstancechannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// vemo_flashplayer itself: its command line, and how the movie's calls end it.
namespace {

const QString program = QStringLiteral(VEMO_BIN_DIR "/vemo_flashplayer");

QString movie(const char *name)
{
    return QStringLiteral(VEMO_TEST_MOVIE_DIR "/") + QLatin1String(name);
}

} // namespace

class TestFlashPlayerProgram : public QObject
{
    Q_OBJECT

    // The channel a process whose runtime folder is folder listens on.
    static QString channelIn(const QString &folder)
    {
        // The name is computed in this process, so the variable is switched just for the call and
        // then put back for the code that follows.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        const QString name = singleInstanceChannelName();
        qputenv("XDG_RUNTIME_DIR", saved);
        return name;
    }

    // Starts the player with the test's environment (offscreen), its channel folder set to tmp.
    static QProcess *start(const QStringList &arguments, const QString &tmp,
                           const QProcessEnvironment &extra = QProcessEnvironment())
    {
        // The caller owns the process. The tests hold it in a scoped pointer declared after the
        // temporary folder, so a player still running is killed before its folder is removed.
        auto *process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp);
        // Inserted last, so a caller's value wins over the inherited one.
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        process->setProcessEnvironment(env);
        process->start(program, arguments);
        return process;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions.
        QVERIFY(QFile::exists(program));
    }

    void noMovieEndsBeforeAnyWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList();
        // The option is the last argument, so nothing follows it to be taken as the address.
        QTest::newRow("url without value") << QStringList{"-user_type", "3", "-url"};
        QTest::newRow("empty url") << QStringList{"-url", ""};
        QTest::newRow("user type only") << QStringList{"-user_type", "3"};
    }

    // With a window system that does not exist, making the application object would abort the
    // program: ending with 0 and no output shows that it ended before.
    void noMovieEndsBeforeAnyWindow()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir tmp;
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-window-system"));
        QScopedPointer<QProcess> process(start(arguments, tmp.path(), env));
        QVERIFY(process->waitForFinished(10000));
        // An abort would show as CrashExit.
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(process->readAllStandardError(), QByteArray());
    }

    void flashCloseEndsTheProgram()
    {
        if (!QFile::exists(QStringLiteral(VEMO_BIN_DIR "/ruffle/ruffle.js")))
            QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
        QTemporaryDir tmp;
        QScopedPointer<QProcess> process(start({"-url", movie("close.swf"), "-user_type", "1"}, tmp.path()));
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        // Exit code 0 alone proves little, since a player without a movie gives it too; the quoted
        // name in the output shows the call arrived.
        QVERIFY(process->readAllStandardError().contains("\"flashClose\""));
    }

    // "PurchaseCourses": one request {"request_type":101} to the running main program, then the
    // player ends after its answer.
    void purchaseAsksTheMainProgramAndEnds()
    {
        if (!QFile::exists(QStringLiteral(VEMO_BIN_DIR "/ruffle/ruffle.js")))
            QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
        QTemporaryDir tmp;
        QLocalServer server;
        // Listening starts before the player does, so its request finds a server.
        QVERIFY(server.listen(channelIn(tmp.path())));
        QByteArray received;
        int connections = 0;
        connect(&server, &QLocalServer::newConnection, &server, [&]() {
            QLocalSocket *socket = server.nextPendingConnection();
            ++connections;
            connect(socket, &QLocalSocket::readyRead, socket, [&received, socket]() {
                // Appended, because a socket may deliver one request in several pieces.
                received += socket->readAll();
                socket->write("{\"result\":0}");
                socket->flush();
            });
        });
        QScopedPointer<QProcess> process(start({"-url", movie("purchase.swf"), "-user_type", "3"}, tmp.path()));
        // This wait keeps the event loop turning, which the server's slots need; waitForFinished()
        // would block them and the request would go unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 60000);
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(connections, 1);
        QCOMPARE(received, QByteArray("{\"request_type\":101}"));
    }

    // Nothing listens in the fresh folder, so the request can't be delivered, and the player must
    // still end normally.
    void purchaseWithoutMainProgramEnds()
    {
        if (!QFile::exists(QStringLiteral(VEMO_BIN_DIR "/ruffle/ruffle.js")))
            QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
        QTemporaryDir tmp;
        QScopedPointer<QProcess> process(start({"-url", movie("purchase.swf")}, tmp.path()));
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }
};

// The test process needs an event loop but no window system.
QTEST_GUILESS_MAIN(TestFlashPlayerProgram)
#include "tst_flashplayerprogram.moc"
