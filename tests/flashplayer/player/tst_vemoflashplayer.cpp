/*
 * Plays small test movies in a player window and checks what it shows, answers, reads and refuses.
 * A test builds a player, listens to FlashWindow::notify where it needs the movie's calls, starts
 * play and polls until the expected state arrives, since loading and drawing go on in the event
 * loop. Movies talk back through "report" calls, which recordCalls collects and reports filters,
 * and ask for addresses through "target", which answerTargets answers. A loopback server keeps the
 * paths requested from it, so a test can tell which addresses were reached.
 */
#include "pixelwork.h"
#include "singleinstancechannel.h"
#include "flashcontrol.h"
#include "servicesettings.h"
#include "flashnotification.h"
#include "flashwindow.h"
#include "flashxml.h"
#include "msgbox.h"
#include "vemoflashplayer.h"
#include "vemoflashplayertitlebar.h"
#include "../../core/pipereaderwatch.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

// The player window in this process, playing movies written by tools/swf/make_movies.py.
namespace {

// The folder macro is joined to the slash at compile time, so it must be a string literal without
// a trailing slash of its own.
QString movie(const char *name)
{
    return QStringLiteral(VEMO_TEST_MOVIE_DIR "/") + QLatin1String(name);
}

QString codePath()
{
    return QStringLiteral(VEMO_BIN_DIR "/ruffle/ruffle.js");
}

// Counts the pixels of the area whose red, green and blue each differ by at most 6 from the
// colour, which leaves room for scaling and colour rounding. The area is not clipped here, so it
// must lie inside the image.
int countColour(const QImage &image, QRgb colour, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) <= 6 && qAbs(qGreen(p) - qGreen(colour)) <= 6
                && qAbs(qBlue(p) - qBlue(colour)) <= 6)
                ++count;
        }
    }
    return count;
}

// The platform on one loopback port, as the stand-in lays it out: web API, home page and course
// files side by side. Every request is answered with "<path> served" and its path kept.
class PlatformServer : public QTcpServer
{
public:
    // Request targets in order of arrival, with their query. Tests compare the whole list, so a
    // single unexpected request makes them fail.
    QStringList paths;

    // Listens on a port the system picks, so that test runs side by side do not collide; base() is
    // usable as soon as the constructor has returned.
    PlatformServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            // One signal can stand for several waiting connections, so the queue is emptied here.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    // The second word of the request line is the target: "GET /files/a.txt?x=1
                    // HTTP/1.1" gives "/files/a.txt?x=1". That is what paths keeps, while the body
                    // below drops the query and reads "/files/a.txt served".
                    const QByteArray path = socket->readAll().split(' ').value(1);
                    paths.append(QString::fromLatin1(path));
                    const QByteArray body = path.split('?').first() + " served";
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes once the reply has been written out; the disconnected signal then
                    // frees the socket.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

// The platform's settings pointed at a PlatformServer (its course files under "/files") for
// as long as the object lives.
class PlatformSettings
{
public:
    // The old value of the variable is saved before the body replaces it. The platform must
    // already be listening, because its port goes into the file.
    explicit PlatformSettings(const PlatformServer &platform) : m_oldIni(qgetenv("VEMO_SERVICES_INI"))
    {
        const QString ini = m_dir.filePath(QStringLiteral("services.ini"));
        QFile settings(ini);
        if (settings.open(QIODevice::WriteOnly)) {
            settings.write(QStringLiteral("[platform]\napi_base=\"%1\"\nhome_page=\"%1/home/index.html\"\n"
                                          "files_base=\"%1/files\"\ncourse_web=\"%1\"\n")
                               .arg(platform.base()).toUtf8());
        }
        // Closing writes the buffered text to disk; it has to happen before reload() reads the
        // file.
        settings.close();
        qputenv("VEMO_SERVICES_INI", ini.toLocal8Bit());
        ServiceSettings::instance().reload();
    }
    // Puts the old variable back before reloading. The members go after this body, so the
    // temporary folder still exists while the settings change over.
    ~PlatformSettings()
    {
        qputenv("VEMO_SERVICES_INI", m_oldIni);
        ServiceSettings::instance().reload();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldIni;
};

} // namespace

// The movie asks "target(slot)" for the address it reads next: answered with address(slot).
static void answerTargets(VEMOFlashPlayer *player, const std::function<QString(int slot)> &address)
{
    // The reply is set inside the notify handler, while the movie's call is still waiting for its
    // result. The address function is copied into the connection, but whatever it captured by
    // reference must live as long as the player. Calls with another name, or that cannot be
    // parsed, are left to the player's own handling.
    FlashWindow *window = player->flashWindow();
    QObject::connect(window, &FlashWindow::notify, player, [window, address](int code, const QVariant &data) {
        QString name;
        QJsonArray args;
        if (code != FlashNotification::Call || !FlashXml::parseInvoke(data.toString(), &name, &args)
            || name != QLatin1String("target"))
            return;
        // The slot arrives as a number in the first argument. For slot 1 the movie gets the text
        // address(1), wrapped as an XML value.
        window->setReturnValue(FlashXml::valueToXml(address(int(args.at(0).toDouble()))));
    });
}

class TestVEMOFlashPlayer : public QObject
{
    Q_OBJECT

    // A shown player of 800 x 600 with the Flash window, user type as given.
    VEMOFlashPlayer *makePlayer(int userType)
    {
        // Set anew for each player, because the path is static and another test points it at a
        // missing or wrong file.
        VEMOFlashPlayer::setOcxFilePathB(codePath());
        auto *player = new VEMOFlashPlayer;
        player->resize(800, 600);
        player->setUserType(userType);
        // Without a Flash window the player comes back unshown and flashWindow() is null, so tests
        // that go on to use the window check it first. The caller owns the player in either case.
        if (!player->createFlashPlayerWndB())
            return player;
        player->createWhiteboardComponent();
        player->show();
        return player;
    }

    // Keeps the first argument of each "report" call, in call order. Other requests, such as
    // "isReady", are passed over, so a test can compare the list as the movie's own log.
    static QStringList reports(const QList<QString> &requests)
    {
        QStringList out;
        for (const QString &request : requests) {
            QString name;
            QJsonArray args;
            if (FlashXml::parseInvoke(request, &name, &args) && name == QLatin1String("report"))
                out.append(args.at(0).toString());
        }
        return out;
    }

    // Appends the raw XML of each call to the list. Connect it before play(), or the movie's first
    // calls may be missed.
    static void recordCalls(VEMOFlashPlayer *player, QList<QString> *requests)
    {
        QObject::connect(player->flashWindow(), &FlashWindow::notify, player, [requests](int code, const QVariant &data) {
            if (code == FlashNotification::Call)
                requests->append(data.toString());
        });
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, including the tests that need no emulator.
        if (!QFile::exists(codePath()))
            QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    }

    void suitableSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1440, 960);
        // The fixed 1440 x 960 applies when the screen is larger in both directions. Otherwise the
        // window is nine tenths of the screen: 1440 * 0.9 = 1296 and 900 * 0.9 = 810.
        QTest::newRow("1440 x 900") << QSize(1440, 900) << QSize(1296, 810);
        QTest::newRow("just larger") << QSize(1441, 961) << QSize(1440, 960);
        // Width alone is not enough: 960 is not more than 960, so both sides shrink, to 2560 * 0.9
        // = 2304 and 960 * 0.9 = 864.
        QTest::newRow("wide but 960 high") << QSize(2560, 960) << QSize(2304, 864);
        // 1025 * 0.9 = 922.5 and 767 * 0.9 = 690.3; the fractions are cut off, not rounded.
        QTest::newRow("odd size truncated") << QSize(1025, 767) << QSize(922, 690);
    }

    void suitableSize()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QCOMPARE(VEMOFlashPlayer::suitableSize(screen), window);
    }

    // Follows the layout through full screen and back: a title bar 40 high, and the Flash window
    // filling the rest. The button's picture has to change with the state.
    void movieAreaIsTheWindowBelowTheTitleBar()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QVERIFY(player->flashWindow());
        QTRY_COMPARE_WITH_TIMEOUT(player->flashWindow()->geometry(), QRect(0, 40, 800, 560), 60000);
        QCOMPARE(player->titleBar()->geometry(), QRect(0, 0, 800, 40));
        QVERIFY(player->fullScreenButton()->styleSheet().contains(QLatin1String("btn_max.png")));

        player->fullScreenButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(player->isFullScreen(), 60000);
        // Measured against the player's current size, since the full screen size depends on the
        // display. The geometry is polled because the resize may arrive after the state has
        // changed.
        QTRY_COMPARE_WITH_TIMEOUT(player->flashWindow()->geometry(), QRect(0, 40, player->width(), player->height() - 40), 60000);
        QVERIFY(player->fullScreenButton()->styleSheet().contains(QLatin1String("btn_restore.png")));

        player->fullScreenButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!player->isFullScreen(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(player->flashWindow()->geometry(), QRect(0, 40, player->width(), player->height() - 40), 60000);
        QVERIFY(player->fullScreenButton()->styleSheet().contains(QLatin1String("btn_max.png")));
    }

    // A repeated create reports success but must hand back the same window, as connections and a
    // playing movie hang on it.
    void secondCreateKeepsTheFlashWindow()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        FlashWindow *first = player->flashWindow();
        QVERIFY(first);
        QVERIFY(player->createFlashPlayerWndB());
        QCOMPARE(player->flashWindow(), first);
        QCOMPARE(player->findChildren<FlashWindow *>().size(), 1);
    }

    void withoutControlTheWindowStaysEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("not the emulator") << QByteArray("MZ not a control") << true;
    }

    void withoutControlTheWindowStaysEmpty()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ruffle.js"));
        // In the first row the path names nothing; in the second a file exists but its content is
        // not the emulator. Both must end in the same way.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        VEMOFlashPlayer::setOcxFilePathB(path);
        VEMOFlashPlayer player;
        QVERIFY(!player.createFlashPlayerWndB());
        QVERIFY(!player.flashWindow());
        QVERIFY(!player.control());
        player.show();
        // Nothing plays; the teacher is told why, once, in a box.
        player.play(movie("shapes.swf"));
        QTRY_COMPARE_WITH_TIMEOUT(player.findChildren<MsgBox *>().size(), 1, 60000);
        MsgBox *box = player.findChild<MsgBox *>();
        QVERIFY(box->isVisible());
        QCOMPARE(box->message(), VEMOFlashPlayer::emulatorMissingText(path));
        QVERIFY(box->message().contains(QDir::toNativeSeparators(path)));
        // A second attempt while the box is open must not stack another one on top.
        player.play(movie("shapes.swf"));
        QCOMPARE(player.findChildren<MsgBox *>().size(), 1);
        QVERIFY(player.isVisible());
        QVERIFY(!player.loadingSign() || !player.loadingSign()->isVisible());
        box->close();
        // Polled, because the box may leave the player's children only after the event loop has
        // run.
        QTRY_COMPARE_WITH_TIMEOUT(player.findChildren<MsgBox *>().size(), 0, 60000);
    }

    // A movie held whole is read from a regular file only: a pipe at its name is refused at
    // once, never waited on.
    void movieFromMemoryNeverWaitsOnAPipe()
    {
        QTemporaryDir dir;
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("start.swf")));
        // Opening a pipe for reading normally blocks until somebody opens it for writing, and
        // nobody does here. A player that opened it would hang the test without the watch below.
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        // Whoever waits on the pipe for a writer is let go, and caught when it reads (PipeReaderWatch).
        PipeReaderWatch watch(QFile::decodeName(pipe));
        VEMOFlashPlayer player;
        player.playFromMemory(QFile::decodeName(pipe));
        QVERIFY(!watch.stop());
    }

    // From the Flash window's creation the movie area shows the loading sign (not a black
    // window); it goes with the movie's first frame, and comes back for the next movie.
    void loadingSignUntilTheFirstFrame()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QVERIFY(player->loadingSign());
        QVERIFY(player->loadingSign()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(player.data()));
        QCOMPARE(player->loadingSign()->geometry(), QRect(0, 40, 800, 560));
        QVERIFY(player->loadingSign()->text().startsWith(VEMOFlashPlayer::tr("Loading the courseware")));
        // What the teacher sees meanwhile: the sign's light text on black, over the movie area.
        const QImage waiting = PixelWork::converted(player->grab().toImage(), QImage::Format_RGB32);
        QVERIFY(countColour(waiting, qRgb(0xF0, 0xF0, 0xF0), QRect(0, 40, 800, 560)) > 50);

        // Connected before play(), so that no state change is missed. Each entry holds the code
        // first and its data second.
        QSignalSpy complete(player->flashWindow(), &FlashWindow::notify);
        player->play(movie("shapes.swf"));
        // Checked without running the event loop in between: the sign must still be up when play()
        // returns.
        QVERIFY(player->loadingSign()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!player->loadingSign()->isVisible(), 30000);
        bool sawComplete = false;
        for (const QList<QVariant> &note : complete)
            sawComplete |= note.at(0).toInt() == FlashNotification::ReadyStateChange && note.at(1).toInt() == 4;
        // The sign's going is not proof enough by itself; ready state 4 must have been announced
        // as well.
        QVERIFY(sawComplete);

        player->play(movie("shapes.swf"));
        QVERIFY(player->loadingSign()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!player->loadingSign()->isVisible(), 30000);
    }

    // A file that is no movie: the loading sign goes and the window says in Chinese that the
    // courseware cannot be played, where the emulator would show its English error panel.
    void movieThatCannotBePlayed()
    {
        QTemporaryDir dir;
        QFile bad(dir.filePath(QStringLiteral("start.swf")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("<html>not a movie</html>");
        bad.close();
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QVERIFY(player->flashWindow());
        // wait() below succeeds only for a signal that arrives while it waits, so the failure has
        // to be reported from the event loop and not from inside play().
        QSignalSpy failed(player->flashWindow(), &FlashWindow::movieFailed);
        player->play(bad.fileName());
        QVERIFY(failed.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!player->loadingSign()->isVisible(), 10000);
        QWebEnginePage *page = player->flashWindow()->view()->page();
        // The answer goes to a value that outlives a late callback.
        auto shown = QSharedPointer<QString>::create();
        // runJavaScript answers later, through its callback. Each round of the polling asks again
        // and then compares the latest answer that has come in, so the first round normally fails
        // and a later one passes.
        QTRY_VERIFY_WITH_TIMEOUT((page->runJavaScript(QStringLiteral("flashHost.failureShown()"),
                                                      [shown](const QVariant &v) { *shown = v.toString(); }),
                                  *shown == FlashWindow::movieFailureText()),
                                 10000);
        QVERIFY(shown->contains(QStringLiteral("课件无法播放")));
    }

    // The grabbed window: black title bar, the movie's background and rectangle below it.
    void showsTheMovie()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        player->play(movie("shapes.swf"));
        // Movie area 800 x 560: stage 550 x 400 scaled by 1.4 to 770 x 560, 15 pixels of bars left and right.
        const QRect movieArea(0, 40, 800, 560);
        QImage frame;
        int yellow = 0;
        // Up to 200 grabs, 100 ms apart. The loop ends once 35000 yellow pixels are seen, a little
        // under the 39200 expected, so a frame with slightly blurred edges still ends it.
        for (int i = 0; i < 200 && yellow < 35000; ++i) {
            QTest::qWait(100);
            frame = PixelWork::converted(player->grab().toImage(), QImage::Format_RGB32);
            yellow = countColour(frame, qRgb(0xFF, 0xCC, 0x00), movieArea);
        }
        const int blue = countColour(frame, qRgb(0x33, 0x66, 0xCC), movieArea);
        // The rectangle measures 280 x 140 on the screen, which is 39200 pixels. Blue should fill
        // the rest of the stage, 770 * 560 - 39200 = 392000. The tolerances take up blended edge
        // pixels.
        QVERIFY2(qAbs(yellow - 280 * 140) < 1500, qPrintable(QString::number(yellow)));
        QVERIFY2(qAbs(blue - (770 * 560 - 280 * 140)) < 6000, qPrintable(QString::number(blue)));
        // The rectangle's top-left corner: 15 + 100 * 1.4, 40 + 100 * 1.4.
        QCOMPARE(frame.pixel(15 + 142, 40 + 142), qRgb(0xFF, 0xCC, 0x00));
        // The corner lies at (155, 180). The pixel two further in, (157, 182), is yellow and the
        // one two further out, (153, 178), is blue, which pins the position as well as the size.
        QCOMPARE(frame.pixel(15 + 138, 40 + 138), qRgb(0x33, 0x66, 0xCC));
        // Title bar: black apart from its buttons.
        QVERIFY(countColour(frame, qRgb(0, 0, 0), QRect(0, 0, 600, 40)) > 600 * 40 * 9 / 10);
    }

    void answersAndCallsTheMovie_data()
    {
        QTest::addColumn<int>("userType");
        QTest::newRow("user type 3") << 3;
        QTest::newRow("no user type") << 0;
        QTest::newRow("negative") << -2;
    }

    // "isReady" and "setSWFIsReady" get "<string>true</string>", "IsReady" nothing; "setStatus"
    // and "Loading" make the player call outputtttttt and cSharpCallFlash with the user type.
    void answersAndCallsTheMovie()
    {
        QFETCH(int, userType);
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(userType));
        QList<QString> requests;
        recordCalls(player.data(), &requests);
        player->play(movie("protocol.swf"));
        QTRY_VERIFY_WITH_TIMEOUT(reports(requests).contains(QStringLiteral("done")), 20000);
        const QString type = QString::number(userType);
        // The whole log is compared, so a missing, extra or reordered call fails. With user type
        // -2 the fourth entry must read "outputtttttt:-2".
        QCOMPARE(reports(requests), (QStringList{"isReady=true", "IsReady=undefined", "setSWFIsReady=true",
                                                 "outputtttttt:" + type, "cSharpCallFlash:" + type, "done"}));
        QVERIFY(player->isVisible());
    }

    // Pins the exact bytes of the request. The user type travels as a string element, not as a
    // number, and a negative one keeps its sign.
    void movieFunctionRequest()
    {
        QCOMPARE(VEMOFlashPlayer::movieFunctionRequest(QStringLiteral("outputtttttt"), 3),
                 QByteArray("<invoke name=\"outputtttttt\" returntype=\"xml\"><arguments><string>3</string></arguments></invoke>"));
        QCOMPARE(VEMOFlashPlayer::movieFunctionRequest(QStringLiteral("cSharpCallFlash"), -12),
                 QByteArray("<invoke name=\"cSharpCallFlash\" returntype=\"xml\"><arguments><string>-12</string></arguments></invoke>"));
    }

    void invokeName_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("name");
        QTest::newRow("call") << "<invoke name=\"isReady\" returntype=\"xml\"><arguments/></invoke>" << "isReady";
        // Nested elements are searched too, and the scan goes on to the end: "x" is found first
        // and then replaced by "flashClose".
        QTest::newRow("last invoke wins") << "<a><invoke name=\"x\"/><invoke name=\"flashClose\"/></a>" << "flashClose";
        // The mismatched closing tag is an error, but the name was read before it and is kept.
        QTest::newRow("read up to an error") << "<invoke name=\"Loading\"><arguments></invoke>" << "Loading";
        QTest::newRow("not xml") << "isReady" << "";
        QTest::newRow("no name") << "<invoke/>" << "";
    }

    void invokeName()
    {
        QFETCH(QString, request);
        QFETCH(QString, name);
        QCOMPARE(VEMOFlashPlayer::invokeName(request), name);
    }

    void flashCloseClosesTheWindow()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QVERIFY(player->isVisible());
        player->play(movie("close.swf"));
        QTRY_VERIFY_WITH_TIMEOUT(!player->isVisible(), 20000);
        // Closing hides the window while the player object and its page live on, so the sound has
        // to be silenced separately.
        QVERIFY(player->flashWindow()->view()->page()->isAudioMuted());
    }

    // The purchase call closes the window and sends one request 101 over the local channel.
    void purchaseGoesToTheMainProgram()
    {
        QLocalServer server;
        // The server must be listening before the movie plays, as the request is sent as soon as
        // the purchase call arrives. main gives this process a temporary folder of its own for the
        // channel.
        QVERIFY(server.listen(singleInstanceChannelName()));
        QByteArray received;
        connect(&server, &QLocalServer::newConnection, &server, [&]() {
            QLocalSocket *socket = server.nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, socket, [&received, socket]() {
                received += socket->readAll();
                // Answers like a main program that accepted the request.
                socket->write("{\"result\":0}");
                socket->flush();
            });
        });
        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QSignalSpy purchase(player.data(), &VEMOFlashPlayer::purchaseCourses);
        player->play(movie("purchase.swf"));
        QTRY_COMPARE_WITH_TIMEOUT(purchase.count(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(received, QByteArray("{\"request_type\":101}"), 10000);
        QVERIFY(!player->isVisible());
    }

    // A course movie reads the files beside it (relative addresses count from its folder) and
    // the course file server; the web API and the home page, on the same host and port, stay
    // out of its reach. fetches.swf asks "target" for the address of each of its slots.
    void movieReadsOnlyItsFolderAndTheFileServer()
    {
        PlatformServer platform;
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("services.ini"));
        QFile settings(ini);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[platform]\napi_base=\"%1\"\nhome_page=\"%1/home/index.html\"\n"
                                      "files_base=\"%1/files\"\ncourse_web=\"%1\"\n")
                           .arg(platform.base()).toUtf8());
        settings.close();
        const QByteArray oldIni = qgetenv("VEMO_SERVICES_INI");
        qputenv("VEMO_SERVICES_INI", ini.toLocal8Bit());
        ServiceSettings::instance().reload();
        // Declared before the player, so on leaving the test, even by a failed check, the player
        // is destroyed first and the settings are restored afterwards.
        auto restore = qScopeGuard([oldIni]() {
            qputenv("VEMO_SERVICES_INI", oldIni);
            ServiceSettings::instance().reload();
        });

        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("course")));
        // The movie sits in a subfolder with ok.xml next to it, so the bare name "ok.xml" can be
        // found only if relative addresses start from the movie's folder.
        QVERIFY(QFile::copy(movie("fetches.swf"), dir.filePath(QStringLiteral("course/start.swf"))));
        QFile beside(dir.filePath(QStringLiteral("course/ok.xml")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.write("<ok/>");
        beside.close();

        struct Case { const char *address; const char *read; };
        const Case cases[] = {
            {"ok.xml", "<ok/>"},                                                   // beside the movie
            {"BASE/files/course/a.txt", "/files/course/a.txt served"},             // course file server
            {"BASE/api/Platform/QueryList?Sql=select%20*%20from%20user&Library=1", "undefined"},
            {"BASE/home/index.html", "undefined"},
            {"BASE/filesX/a.txt", "undefined"},                                    // a prefix is no folder
            {"BASE/files/../api/Platform/ChangeData?Sql=delete%20from%20user", "undefined"},
        };

        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QVERIFY(player->flashWindow());
        QList<QString> requests;
        recordCalls(player.data(), &requests);
        answerTargets(player.data(), [&](int slot) {
            // Uses replace and not arg(), because arg() would take the "%20" in these addresses
            // for a place marker.
            return QString::fromLatin1(cases[slot].address).replace(QLatin1String("BASE"), platform.base());
        });
        player->play(dir.filePath(QStringLiteral("course/start.swf")));
        QTRY_VERIFY_WITH_TIMEOUT(reports(requests).contains(QStringLiteral("started")), 20000);
        // A report is the slot, a colon and what was read. Slot 1 gives "1:/files/course/a.txt
        // served", while a refused address gives "2:undefined".
        for (int slot = 0; slot < int(std::size(cases)); ++slot) {
            const QString expected = QStringLiteral("%1:%2").arg(slot).arg(QLatin1String(cases[slot].read));
            QTRY_VERIFY2_WITH_TIMEOUT(reports(requests).contains(expected),
                                      qPrintable(cases[slot].address + QStringLiteral(" -> ")
                                                 + reports(requests).join(QLatin1Char(' '))), 10000);
        }
        // Compared after every slot has reported. "undefined" alone could also mean a failed read;
        // this list shows that the refused addresses never reached the server.
        QCOMPARE(platform.paths, QStringList{"/files/course/a.txt"});
        QCOMPARE(VEMOFlashPlayer::movieReadableBases(), QList<QUrl>{QUrl(platform.base() + "/files")});
    }

    // A server that drops a ";" parameter from a path segment, or decodes the path once more,
    // reads "..;" and "%2e%2e" as a step up: from the file server into the web API beside it.
    // Neither a read of the movie nor the movie's own address gets there.
    void hiddenStepsOutOfTheFileServer()
    {
        // The order matters on the way out: the player goes first, then the settings are restored,
        // and the server closes last.
        PlatformServer platform;
        PlatformSettings settings(platform);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("course")));
        QVERIFY(QFile::copy(movie("fetches.swf"), dir.filePath(QStringLiteral("course/start.swf"))));

        // With its parameters dropped, the second address reads /files/course/../../api, which is
        // /api. In the fifth, "%252e" decodes once to "%2e" and a second time to a dot. The last
        // has a parameter but no step, so it must still be read.
        const char *const cases[] = {
            "BASE/files/..;/api/Platform/ChangeData?Sql=delete%20from%20user",
            "BASE/files/course/..;x=1/..;/api/Platform/QueryList",
            "BASE/files/%2e%2e;/api/Platform/QueryList",
            "BASE/files/.%2E;jsessionid=1/home/index.html",
            "BASE/files/%252e%252e;/api/Platform/QueryList",
            "BASE/files/course/a;v=1/b.txt",   // a parameter alone is no step
        };
        // Expected reports, where the number in front is the index into cases. Keep both lists in
        // step when adding an address.
        const QStringList read{"0:undefined", "1:undefined", "2:undefined", "3:undefined", "4:undefined",
                               "5:/files/course/a;v=1/b.txt served"};

        QScopedPointer<VEMOFlashPlayer> player(makePlayer(0));
        QVERIFY(player->flashWindow());
        QList<QString> requests;
        recordCalls(player.data(), &requests);
        FlashWindow *window = player->flashWindow();
        answerTargets(player.data(), [&](int slot) {
            return QString::fromLatin1(cases[slot]).replace(QLatin1String("BASE"), platform.base());
        });
        player->play(dir.filePath(QStringLiteral("course/start.swf")));
        QTRY_VERIFY_WITH_TIMEOUT(reports(requests).contains(QStringLiteral("started")), 20000);
        for (const QString &expected : read)
            QTRY_VERIFY2_WITH_TIMEOUT(reports(requests).contains(expected),
                                      qPrintable(expected + QStringLiteral(" -> ") + reports(requests).join(QLatin1Char(' '))),
                                      10000);
        QCOMPARE(platform.paths, QStringList{"/files/course/a;v=1/b.txt"});

        // The movie's own address: not opened at all.
        for (const char *address : {"BASE/files/..;/api/start.swf", "BASE/files/%2e%2e;/api/start.swf"}) {
            // loadMovie must return false at once; the unchanged path list below shows that
            // nothing was requested either.
            QVERIFY(!window->loadMovie(0, QString::fromLatin1(address).replace(QLatin1String("BASE"), platform.base())));
        }
        QCOMPARE(platform.paths, QStringList{"/files/course/a;v=1/b.txt"});
    }

    void titleIsTranslated()
    {
        QTranslator translator;
        // The translator is loaded but never installed, so texts in other tests stay as they are.
        // The lookup goes by context and source text, and both must match the compiled file
        // exactly.
        QVERIFY(translator.load(QStringLiteral(":/resources/translations/vemo_flashplayer_zh_CN.qm")));
        QCOMPARE(translator.translate("QObject", "Lan Xi Tang Flash Player"), QStringLiteral("岚溪堂Flash播放器"));
    }
};

int main(int argc, char *argv[])
{
    // A channel folder of this test's own, so that no other test's server is reached.
    QTemporaryDir channelDir;
    // Set before anything looks up the temporary folder, where local sockets with plain names are
    // created on Unix. channelDir is declared first and so outlives the application and the tests.
    qputenv("TMPDIR", channelDir.path().toLocal8Bit());
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    // Several tests close the last open window, which would otherwise ask the application to quit
    // while later tests still need its event loop.
    app.setQuitOnLastWindowClosed(false);
    TestVEMOFlashPlayer test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_vemoflashplayer.moc"
