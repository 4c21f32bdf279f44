/*
 * Plays movies in real FlashWindow objects and checks pixels, notifications, network access and
 * script results. One FlashControl is loaded in initTestCase and shared; a test that needs a
 * window takes it from play and returns it through finish, so that cleanupTestCase finds none
 * left. Notifications gather in Played::notes, where reports picks out the movie's calls, while
 * evaluate asks the page directly. Loading and scripts run asynchronously, so the tests poll while
 * the event loop turns. The control must be prepared before the application object, which is why
 * main is written out.
 */
#include "flashcontrol.h"
#include "flashnotification.h"
#include "flashwindow.h"
#include "flashxml.h"
#include "pixelwork.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

// Movies written by tools/swf/make_movies.py, played by the real emulator.
namespace {

// The folder macro has to be a string literal, since it is joined to "/" at compile time.
QString movie(const char *name)
{
    return QStringLiteral(VEMO_TEST_MOVIE_DIR "/") + QLatin1String(name);
}

// How many pixels matched and the smallest rectangle around them; with no match the count is 0 and
// the rectangle stays null.
struct ColourCount
{
    int count = 0;
    QRect bounds;
};

// Counts pixels near a colour rather than equal to it, since scaling and drawing may shift the
// values a little. Each channel may differ by 6: for FFCC00 that means red 249 to 255, green 198
// to 210 and blue 0 to 6.
ColourCount countColour(const QImage &image, QRgb colour)
{
    ColourCount result;
    // Format_RGB32 stores one 32-bit value per pixel, which the cast of the scan line to QRgb
    // below depends on.
    const QImage img = PixelWork::converted(image, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            if (qAbs(qRed(p) - qRed(colour)) <= 6 && qAbs(qGreen(p) - qGreen(colour)) <= 6
                && qAbs(qBlue(p) - qBlue(colour)) <= 6) {
                ++result.count;
                // Uniting a null rectangle with a pixel gives that pixel, so the first match needs
                // no special case.
                result.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return result;
}

// A tiny HTTP server on loopback that answers every request with "hello" and keeps the paths.
class TinyHttpServer : public QTcpServer
{
public:
    QStringList paths;

    TinyHttpServer()
    {
        // No port is given, so the system picks a free one; base() reads it back, and several
        // servers can run side by side.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    const QByteArray request = socket->readAll();
                    // The request line is split at its spaces: "GET /files/a.txt HTTP/1.1" gives
                    // "/files/a.txt" as element 1. value() returns an empty array when there is no
                    // such element.
                    paths.append(QString::fromLatin1(request.split(' ').value(1)));
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello");
                    // Closes only after the pending bytes are written, so the reply still goes
                    // out; the disconnected signal then deletes the socket.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

} // namespace

class TestFlashWindow : public QObject
{
    Q_OBJECT

    FlashControl *m_control = nullptr;

    // One playing window with the notifications it has sent, in order of arrival. It is made by
    // play and must be handed to finish.
    struct Played
    {
        QWidget *top = nullptr;
        FlashWindow *window = nullptr;
        QList<QPair<int, QVariant>> notes;
    };

    // A top-level widget holding one Flash window of the given size.
    Played *play(const QSize &size)
    {
        // Lives on the heap because the connection below keeps its address and appends to notes
        // long after this function returns.
        auto *played = new Played;
        played->top = new QWidget;
        played->top->resize(size);
        played->window = m_control->createWindow(played->top, QRect(QPoint(0, 0), size));
        connect(played->window, &FlashWindow::notify, played->top,
                [played](int code, const QVariant &data) { played->notes.append({code, data}); });
        played->top->show();
        return played;
    }

    // The widget goes first: it is the context of the connection that writes into notes, so the
    // record must outlive it.
    static void finish(Played *played)
    {
        delete played->top;
        delete played;
    }

    // The "report" calls of the movie, by their argument.
    static QStringList reports(const Played *played)
    {
        QStringList out;
        for (const auto &note : played->notes) {
            if (note.first != FlashNotification::Call)
                continue;
            QString name;
            QJsonArray args;
            // A call whose XML cannot be read, or that has another name, is passed over. An
            // argument that is no string would appear as an empty entry.
            if (FlashXml::parseInvoke(note.second.toString(), &name, &args) && name == QLatin1String("report"))
                out.append(args.at(0).toString());
        }
        return out;
    }

    // Turns the asynchronous runJavaScript into a call that returns the value. The event loop runs
    // during the wait, so notifications and the test servers are served meanwhile. After 30
    // seconds without an answer the result is an invalid QVariant, which reads as false, 0 or
    // empty, so polling callers simply try again.
    static QVariant evaluate(FlashWindow *window, const QString &script)
    {
        // Shared with the callback, which may come after we gave up waiting.
        auto reply = std::make_shared<QPair<bool, QVariant>>(false, QVariant());
        window->view()->page()->runJavaScript(script, [reply](const QVariant &value) {
            reply->first = true;
            reply->second = value;
        });
        QTest::qWaitFor([&reply]() { return reply->first; }, 30000);
        return reply->second;
    }

private slots:
    void initTestCase()
    {
        QFile code(QStringLiteral(VEMO_RUFFLE_CODE));
        // A skip here skips the test functions too and leaves m_control null, which is why
        // cleanupTestCase checks the pointer.
        if (!code.open(QIODevice::ReadOnly))
            QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
        m_control = FlashControl::loadCode(code.readAll(), code.fileName());
        QVERIFY(m_control);
    }

    void cleanupTestCase()
    {
        if (m_control) {
            // Must be 0 before the code is unloaded; while a window is open the answer is 1, as
            // playsMovieWithItsColoursAndShape checks. A window that was not finished shows up
            // here.
            QCOMPARE(m_control->canUnloadNow(), 0);
            FlashControl::unloadCode(m_control);
        }
    }

    void refusesCodeThatIsNotTheEmulator()
    {
        QTemporaryDir dir;
        QVERIFY(!FlashControl::loadCode("console.log('hello')", dir.filePath(QStringLiteral("ruffle.js"))));
        // The entry script without the rest of the emulator beside it.
        QVERIFY(!FlashControl::loadCode(m_control->code(), dir.filePath(QStringLiteral("ruffle.js"))));
    }

    // The generated movie shows its background and its rectangle, scaled into the window.
    void playsMovieWithItsColoursAndShape()
    {
        Played *played = play(QSize(640, 480));
        QVERIFY(played->window->loadMovie(0, movie("shapes.swf")));
        QCOMPARE(m_control->canUnloadNow(), 1);

        QImage frame;
        ColourCount yellow;
        // Takes a picture every 100 ms, at most 200 times, until enough yellow is seen. The full
        // rectangle has about 27,081 pixels at this scale, so 20,000 cannot be reached before most
        // of it is drawn.
        for (int i = 0; i < 200 && yellow.count < 20000; ++i) {
            QTest::qWait(100);
            frame = played->window->view()->grab().toImage();
            yellow = countColour(frame, qRgb(0xFF, 0xCC, 0x00));
        }
        // Counted in the same picture as the yellow, so both areas describe one moment.
        const ColourCount blue = countColour(frame, qRgb(0x33, 0x66, 0xCC));
        // Stage 550 x 400 shown at 640/550: the rectangle 200 x 100 at 100,100 becomes about
        // 233 x 116 at 116,123 (7 pixels of letterbox above); the rest of the stage is blue.
        const double scale = 640.0 / 550.0;
        const int top = qRound((480 - 400 * scale) / 2);
        // The expected area is 20,000 stage pixels times 1.354, the square of the scale, or about
        // 27,081. The margin of 1500 leaves room for blended edges, which fall outside the colour
        // tolerance.
        QVERIFY2(qAbs(yellow.count - 200 * 100 * scale * scale) < 1500, qPrintable(QString::number(yellow.count)));
        QVERIFY2(qAbs(blue.count - (550 * 400 - 200 * 100) * scale * scale) < 6000, qPrintable(QString::number(blue.count)));
        QVERIFY(qAbs(yellow.bounds.left() - qRound(100 * scale)) <= 2);
        QVERIFY(qAbs(yellow.bounds.top() - (top + qRound(100 * scale))) <= 2);
        QVERIFY(qAbs(yellow.bounds.width() - qRound(200 * scale)) <= 2);
        QVERIFY(qAbs(yellow.bounds.height() - qRound(100 * scale)) <= 2);

        // Loading reported as the control does.
        bool complete = false;
        // One matching note anywhere in the list is enough, as other state changes are recorded
        // around it.
        for (const auto &note : played->notes)
            complete |= note.first == FlashNotification::ReadyStateChange && note.second.toInt() == 4;
        QVERIFY(complete);
        finish(played);
    }

    void playsMovieFromMemory()
    {
        QFile file(movie("shapes.swf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        Played *played = play(QSize(320, 240));
        played->window->loadMovieFromMemory(file.readAll());
        ColourCount yellow;
        // At 320/550 the rectangle covers about 6770 pixels, so the limit of 4000 asks for well
        // over half of it.
        for (int i = 0; i < 200 && yellow.count < 4000; ++i) {
            QTest::qWait(100);
            yellow = countColour(played->window->view()->grab().toImage(), qRgb(0xFF, 0xCC, 0x00));
        }
        QVERIFY2(yellow.count > 4000, qPrintable(QString::number(yellow.count)));
        finish(played);
    }

    // Calls of the movie arrive as requests; an answer set while the notification is handled is
    // what the movie receives, and movie functions called meanwhile run before it does.
    void callsAnswersAndMovieFunctions()
    {
        Played *played = play(QSize(320, 240));
        FlashWindow *window = played->window;
        // A second listener beside the one from play, which goes on recording. It runs directly
        // inside the emission, so the answers below are set while the movie's call is still being
        // handled.
        connect(window, &FlashWindow::notify, window, [window](int code, const QVariant &data) {
            if (code != FlashNotification::Call)
                return;
            QString name;
            QJsonArray args;
            FlashXml::parseInvoke(data.toString(), &name, &args);
            if (name == QLatin1String("isReady"))
                QVERIFY(window->setReturnValue(QStringLiteral("<string>true</string>")));
            else if (name == QLatin1String("setSWFIsReady"))
                QVERIFY(window->setReturnValue(QStringLiteral("<number>42</number>")));
            else if (name == QLatin1String("setStatus"))
                QVERIFY(window->callFunction("<invoke name=\"outputtttttt\" returntype=\"xml\"><arguments><string>3</string></arguments></invoke>"));
        });
        QVERIFY(window->loadMovie(0, movie("protocol.swf")));
        QTRY_VERIFY_WITH_TIMEOUT(reports(played).contains(QStringLiteral("done")), 20000);
        // The order matters as well as the content. Nobody answers "IsReady", whose capital letter
        // makes it a different name from "isReady", so the movie receives undefined. The entry
        // ending in 3 comes from the function called during setStatus and must stand before
        // "done".
        QCOMPARE(reports(played), (QStringList{"isReady=true", "IsReady=undefined", "setSWFIsReady=42",
                                               "outputtttttt:3", "done"}));
        // Outside a call there is nothing to answer; a movie function is still called.
        QVERIFY(!window->setReturnValue(QStringLiteral("<true/>")));
        QVERIFY(window->callFunction("<invoke name=\"cSharpCallFlash\" returntype=\"xml\"><arguments><string>7</string></arguments></invoke>"));
        QTRY_VERIFY_WITH_TIMEOUT(reports(played).contains(QStringLiteral("cSharpCallFlash:7")), 10000);
        QVERIFY(!window->callFunction("not a request"));
        finish(played);
    }

    // The page reaches its own scheme only; the movie reads its course folder and the allowed
    // origins through the window, and nothing else.
    void networkStaysWithinCourseAndAllowedOrigins()
    {
        // Both servers answer alike; the difference is that only this one is named as an allowed
        // base, so a refusal by the other comes from the rule and not from the network.
        TinyHttpServer allowed;
        TinyHttpServer other;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("course/media")));
        // The movie is copied so that its own folder, course, holds the readable file while
        // secret.txt lies one level above it.
        QFile::copy(movie("shapes.swf"), dir.filePath(QStringLiteral("course/start.swf")));
        QFile beside(dir.filePath(QStringLiteral("course/media/text.txt")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.write("beside the movie");
        beside.close();
        QFile secret(dir.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("outside");
        secret.close();

        Played *played = play(QSize(320, 240));
        FlashWindow *window = played->window;
        window->setAllowedBases({QUrl(allowed.base())});
        QVERIFY(window->loadMovie(0, dir.filePath(QStringLiteral("course/start.swf"))));
        // The page loads on its own time, so flashHost may not exist yet; the first half of the
        // test keeps the script from failing until it does.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(window, QStringLiteral("!!window.flashHost && flashHost.isLoaded()")).toBool(), 20000);

        // Six fetches start at once, and each stores either the text it got or "refused" under its
        // name. Relative names resolve against the movie's address, so media/text.txt is looked
        // for below course. The capitalised words are placeholders filled in with the server
        // addresses and the file path.
        QString script = QStringLiteral(
            "window.results = {}; ["
            "['beside', 'media/text.txt'], ['up', 'vemoflash://local/course/%2e%2e/secret.txt'],"
            "['up2', 'vemoflash://local/course/media/../../secret.txt'],"
            "['allowed', 'ALLOWED/files/a.txt'], ['other', 'OTHER/x.txt'], ['file', 'file://SECRET']"
            "].forEach(function (c) { fetch(new URL(c[1], 'vemoflash://local/course/start.swf').href)"
            ".then(function (r) { return r.text(); }).then(function (t) { window.results[c[0]] = t; },"
            " function (e) { window.results[c[0]] = 'refused'; }); });"
            "var img = new Image(); img.onerror = function () { window.imageRefused = true; };"
            " img.src = 'OTHER/direct.png'; document.body.appendChild(img);")
                                   .replace(QStringLiteral("ALLOWED"), allowed.base())
                                   .replace(QStringLiteral("OTHER"), other.base())
                                   .replace(QStringLiteral("SECRET"), secret.fileName());
        evaluate(window, script);
        // The script returns before its fetches end. Since success and failure both store an
        // entry, six keys mean that none is still running.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(window, QStringLiteral("Object.keys(window.results).length")).toInt(), 6, 10000);
        const QVariantMap results = evaluate(window, QStringLiteral("window.results")).toMap();
        QCOMPARE(results.value(QStringLiteral("beside")).toString(), QStringLiteral("beside the movie"));
        QCOMPARE(results.value(QStringLiteral("up")).toString(), QStringLiteral("refused"));
        QCOMPARE(results.value(QStringLiteral("up2")).toString(), QStringLiteral("refused"));
        QCOMPARE(results.value(QStringLiteral("allowed")).toString(), QStringLiteral("hello"));
        QCOMPARE(results.value(QStringLiteral("other")).toString(), QStringLiteral("refused"));
        QCOMPARE(results.value(QStringLiteral("file")).toString(), QStringLiteral("refused"));
        // The picture the page asks for directly is refused before it leaves (its error comes back).
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(window, QStringLiteral("window.imageRefused === true")).toBool(), 10000);
        // The exact list shows that one request arrived here, and the empty list below that
        // neither the fetch nor the picture reached the other server.
        QCOMPARE(allowed.paths, QStringList{"/files/a.txt"});
        QCOMPARE(other.paths, QStringList());
        finish(played);
    }

    // The emulator builds a movie's call as script text around the called name; the page sends
    // the name to the window instead of running it.
    void callNamesAreNotRunAsScript()
    {
        Played *played = play(QSize(160, 120));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(played->window, QStringLiteral("!!window.flashHost")).toBool(), 20000);
        // Had the text been run as script, window.ran would be 1 and its type "number". Instead
        // the call yields undefined and is sent on as a notification, while the second function,
        // of ordinary form, still works: 21 * 2 gives 42.
        const QVariant result = evaluate(played->window, QStringLiteral(
            "(function () { var f = new Function('return (window.ran = 1)(...arguments);');"
            " var r = f('x'); return [typeof window.ran, String(r), new Function('a', 'return a * 2')(21)]; })()"));
        QCOMPARE(result.toStringList(), (QStringList{"undefined", "undefined", "42"}));
        QString name;
        QJsonArray args;
        bool called = false;
        for (const auto &note : played->notes) {
            // The name arrives as the text between the parentheses, here "window.ran = 1", and the
            // value passed to f as its single argument.
            if (note.first == FlashNotification::Call && FlashXml::parseInvoke(note.second.toString(), &name, &args))
                called |= name == QLatin1String("window.ran = 1") && args == QJsonArray{QStringLiteral("x")};
        }
        QVERIFY(called);
        finish(played);
    }

    void refusesWhatIsNoMovie_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/start.swf");
        QTest::newRow("own scheme") << QStringLiteral("vemoflash://local/player/flashhost.html");
        QTest::newRow("missing file") << QStringLiteral("/no/such/start.swf");
    }

    void refusesWhatIsNoMovie()
    {
        QFETCH(QString, text);
        Played *played = play(QSize(160, 120));
        QVERIFY(!played->window->loadMovie(0, text));
        QVERIFY(played->window->movieAddress().isEmpty());
        // This movie plays in other tests with a first argument of 0, so here it is the 1 that is
        // refused.
        QVERIFY(!played->window->loadMovie(1, movie("shapes.swf")));
        finish(played);
    }

    // A movie the emulator cannot play shows the window's own message, not the emulator's
    // English error panel; the next movie in the same window plays.
    void movieThatCannotBePlayed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a movie") << "text";
        QTest::newRow("remote, answered with text") << "remote";
        QTest::newRow("remote, no server") << "gone";
    }

    void movieThatCannotBePlayed()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        TinyHttpServer server;
        // The file exists and has a movie's name, so loadMovie accepts it; that its content is
        // wrong comes out only later.
        QString address = dir.filePath(QStringLiteral("bad.swf"));
        QFile bad(address);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no movie at all");
        bad.close();
        if (kind == QLatin1String("remote")) {
            address = server.base() + QStringLiteral("/files/bad.swf");
        } else if (kind == QLatin1String("gone")) {
            // Listening reserves a free port, and leaving this block closes the server again, so
            // the address points to a port where nobody answers.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            address = QStringLiteral("http://127.0.0.1:%1/files/start.swf").arg(closed.serverPort());
        }

        Played *played = play(QSize(480, 360));
        FlashWindow *window = played->window;
        QSignalSpy failed(window, &FlashWindow::movieFailed);
        // True here means just that the address was accepted; the failure follows through
        // movieFailed, in all three rows. The spy is created first so that an early signal is not
        // missed.
        QVERIFY(window->loadMovie(0, address));
        QVERIFY(failed.wait(30000));
        QCOMPARE(evaluate(window, QStringLiteral("flashHost.failureShown()")).toString(), FlashWindow::movieFailureText());
        QVERIFY(FlashWindow::movieFailureText().contains(QStringLiteral("课件无法播放")));
        // The emulator's panel is not on show.
        QCOMPARE(evaluate(window, QStringLiteral("getComputedStyle(document.getElementById('player')).display")).toString(),
                 QStringLiteral("none"));

        QVERIFY(window->loadMovie(0, movie("shapes.swf")));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(window, QStringLiteral("flashHost.isLoaded()")).toBool(), 20000);
        // Loading a good movie must also clear the earlier message, and the count of 1 below shows
        // that it raised no new failure.
        QCOMPARE(evaluate(window, QStringLiteral("flashHost.failureShown()")).toString(), QString());
        QCOMPARE(failed.count(), 1);
        finish(played);
    }

    void soundFollowsTheControl()
    {
        Played *played = play(QSize(160, 120));
        QVERIFY(!played->window->view()->page()->isAudioMuted());
        // The setting belongs to the control but must reach a window that is already open, in both
        // directions.
        m_control->enableSound(false);
        QVERIFY(played->window->view()->page()->isAudioMuted());
        m_control->enableSound(true);
        QVERIFY(!played->window->view()->page()->isAudioMuted());
        finish(played);
    }
};

int main(int argc, char *argv[])
{
    // Comes first because Qt WebEngine needs some settings, custom URL schemes among them, before
    // the application object is created. A QTEST macro would leave no place for it.
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    TestFlashWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_flashwindow.moc"
