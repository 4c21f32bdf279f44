// vemo_web end to end under a virtual X server, against the stand-in: the program shows the
// stand-in's start page, the teacher signs in, downloads a course and plays its movie in the
// Flash window, and opens the back office with its two views. The page is driven through the
// web engine's remote debugging, as the teacher's clicks would; the screen is grabbed at each
// step into the test's folder ("screens/").
#include "devtoolsclient.h"
#include "hostileserver.h"
#include "pixelwork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

int countColour(const QImage &image, QRgb colour, const QRect &area = QRect())
{
    const QImage img = PixelWork::converted(image, QImage::Format_RGB32);
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = line[x];
            if (qAbs(qRed(p) - qRed(colour)) <= 8 && qAbs(qGreen(p) - qGreen(colour)) <= 8
                && qAbs(qBlue(p) - qBlue(colour)) <= 8)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestWebShellEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsTheStartPage();
    void showsTimesInChinese();
    void signsIn();
    void downloadsACourse();
    void playsItsMovie();
    void opensTheBackOffice();
    void quitsFromThePage();
    void silentPlatformShowsTheOfflinePage();

private:
    QImage shot(const QString &name);
    QImage shotWhen(const QString &name, const std::function<bool(const QImage &)> &painted, int timeoutMs = 30000);
    bool waitFor(DevToolsPage &page, const QString &expression, int timeoutMs = 60000);
    QJsonObject waitForPage(const QString &urlPart, int timeoutMs = 60000);

    QTemporaryDir m_dir;
    QString m_screens;
    quint16 m_port = 0;
    QProcess m_program;
    DevToolsClient *m_client = nullptr;
    DevToolsPage m_main;
};

QImage TestWebShellEndToEnd::shot(const QString &name)
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(m_screens + QLatin1Char('/') + name);
    qInfo().noquote() << "screenshot:" << m_screens + QLatin1Char('/') + name;
    return image;
}

// The engine paints a while after the page says it is ready (longer on a busy machine):
// grabs until the picture shows what is looked for, then keeps the last grab.
QImage TestWebShellEndToEnd::shotWhen(const QString &name, const std::function<bool(const QImage &)> &painted,
                                      int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    while (!painted(image) && clock.elapsed() < timeoutMs) {
        QTest::qWait(200);
        image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }
    image.save(m_screens + QLatin1Char('/') + name);
    qInfo().noquote() << "screenshot:" << m_screens + QLatin1Char('/') + name;
    return image;
}

bool TestWebShellEndToEnd::waitFor(DevToolsPage &page, const QString &expression, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (page.evaluate(expression, 10000).toBool())
            return true;
        QTest::qWait(200);
    }
    return false;
}

QJsonObject TestWebShellEndToEnd::waitForPage(const QString &urlPart, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QJsonObject page = m_client->page(urlPart);
        if (!page.isEmpty())
            return page;
        QTest::qWait(250);
    }
    return QJsonObject();
}

void TestWebShellEndToEnd::initTestCase()
{
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    m_screens = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir(m_screens).removeRecursively();
    QDir().mkpath(m_screens);

    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    m_port = probe.serverPort();
    probe.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEMO_WEBSHELL_REMOTE_DEBUGGING_PORT"), QString::number(m_port));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(m_dir.path());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.setStandardOutputFile(m_dir.filePath(QStringLiteral("vemo_web.out")));
    m_program.start(QStringLiteral(VEMO_WEB_PROGRAM), QStringList());
    QVERIFY(m_program.waitForStarted());
    m_client = new DevToolsClient(m_port);
}

void TestWebShellEndToEnd::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
    delete m_client;
}

// The loading page first, then the start page in the normal size, centred on 1920 x 1080.
void TestWebShellEndToEnd::showsTheStartPage()
{
    const QJsonObject page = waitForPage(QStringLiteral("/webshell/index.html"));
    QVERIFY2(!page.isEmpty(), "the start page never appeared");
    QVERIFY(m_main.open(page.value(QStringLiteral("webSocketDebuggerUrl")).toString()));
    QVERIFY(waitFor(m_main, QStringLiteral("document.body.getAttribute('data-bridge') === 'ready'")));
    QVERIFY(waitFor(m_main, QStringLiteral("document.getElementById('version').textContent.indexOf('有新版本') >= 0")));
    // The page's title bar (#2f6fd6) across the 1440 x 900 window at (240, 90).
    const auto titleBar = [](const QImage &image) {
        return countColour(image, qRgb(0x2f, 0x6f, 0xd6), QRect(240, 90, 1440, 40)) > 1440 * 30;
    };
    const QImage image = shotWhen(QStringLiteral("01-start-page.png"), titleBar);
    QVERIFY(titleBar(image));
    QCOMPARE(countColour(image, qRgb(0x2f, 0x6f, 0xd6), QRect(0, 0, 240, 1080)), 0);
}

// The page's times and dates in the Chinese form, whatever the machine's locale.
void TestWebShellEndToEnd::showsTimesInChinese()
{
    QCOMPARE(m_main.evaluate(QStringLiteral("new Date(2026, 0, 2, 14, 33, 2).toLocaleTimeString()")).toString(),
             QStringLiteral("14:33:02"));
    QCOMPARE(m_main.evaluate(QStringLiteral("new Date(2026, 0, 2, 14, 33, 2).toLocaleDateString()")).toString(),
             QStringLiteral("2026/1/2"));
}

void TestWebShellEndToEnd::signsIn()
{
    m_main.evaluate(QStringLiteral("document.getElementById('loginId').value = 'wangfang';"
                                   "document.getElementById('btnSignIn').click(); true"));
    QVERIFY(waitFor(m_main, QStringLiteral("document.getElementById('userName').textContent === '王芳'")));
    const QString config = m_dir.filePath(QStringLiteral("config.ini"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(config), 10000);
    QSettings settings(config, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("parm/p4")).toString(), QStringLiteral("wangfang"));
    QCOMPARE(QFile::permissions(config) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestWebShellEndToEnd::downloadsACourse()
{
    m_main.evaluate(QStringLiteral("document.querySelector('#courses button.download').click(); true"));
    QVERIFY(waitFor(m_main, QStringLiteral("document.getElementById('messages').textContent.indexOf('下载完成') >= 0")));
    QCOMPARE(m_main.evaluate(QStringLiteral("document.getElementById('downloadText').textContent")).toString(),
             QStringLiteral("100%"));
    const QString messages = m_main.evaluate(QStringLiteral("document.getElementById('messages').textContent")).toString();
    QVERIFY2(!messages.contains(QLatin1String(" AM")) && !messages.contains(QLatin1String(" PM")), qPrintable(messages));
    const QString course = m_dir.filePath(QStringLiteral("work/Course/c1101a"));
    QVERIFY(QFileInfo(course + QStringLiteral("/start.swf")).size() > 0);
    QVERIFY(QFileInfo::exists(course + QStringLiteral("/课件/第一课.txt")));
    QVERIFY(QFileInfo::exists(course + QStringLiteral("/课件/第二课.txt")));
    QTest::qWait(300);
    shot(QStringLiteral("02-downloaded.png"));
}

// The downloaded course plays in the Flash window over the whole screen: the movie's sky.
void TestWebShellEndToEnd::playsItsMovie()
{
    m_main.evaluate(QStringLiteral("document.querySelector('#courses button.play').click(); true"));
    const QJsonObject flash = waitForPage(QStringLiteral("vemoflash:"));
    QVERIFY2(!flash.isEmpty(), "no Flash window");
    DevToolsPage movie;
    QVERIFY(movie.open(flash.value(QStringLiteral("webSocketDebuggerUrl")).toString()));
    QVERIFY(waitFor(movie, QStringLiteral("flashHost.isLoaded()")));
    // The movie of the downloaded copy, read from the course's own folder.
    QVERIFY(waitFor(movie, QStringLiteral("document.querySelector('#player') !== null")));
    const QImage image = shotWhen(QStringLiteral("03-movie.png"), [](const QImage &image) {
        return countColour(image, qRgb(0x9F, 0xD8, 0xF5)) >= 1920 * 1080 / 4;
    }, 20000);
    const int sky = countColour(image, qRgb(0x9F, 0xD8, 0xF5));
    QVERIFY2(sky >= 1920 * 1080 / 4, qPrintable(QString::number(sky)));

    // The movie asks to close, as courseware does: the window goes, the program stays.
    movie.evaluate(QStringLiteral("(new Function('return (flashClose)(...arguments);'))(); true"));
    QTRY_VERIFY_WITH_TIMEOUT(m_client->page(QStringLiteral("vemoflash:")).isEmpty(), 30000);
    QCOMPARE(m_program.state(), QProcess::Running);
}

void TestWebShellEndToEnd::opensTheBackOffice()
{
    m_main.evaluate(QStringLiteral("document.getElementById('btnBackOffice').click(); true"));
    QElapsedTimer clock;
    clock.start();
    QJsonArray views;
    while (clock.elapsed() < 60000) {
        views = QJsonArray();
        for (const QJsonValue &value : m_client->pages())
            if (value.toObject().value(QStringLiteral("url")).toString().endsWith(QLatin1String("localPage/index.html")))
                views.append(value);
        if (views.size() == 2)
            break;
        QTest::qWait(250);
    }
    QCOMPARE(views.size(), 2);
    QStringList parts;
    for (const QJsonValue &value : views) {
        DevToolsPage view;
        QVERIFY(view.open(value.toObject().value(QStringLiteral("webSocketDebuggerUrl")).toString()));
        // Each view shows its part once its bridge is there.
        QVERIFY(waitFor(view, QStringLiteral("document.getElementById('top').style.display === 'flex'"
                                             " || document.getElementById('left').style.display === 'block'")));
        // Nothing here knows whether the database answers: no word of a connection (the line
        // above the cards says whether the projects could be read).
        QCOMPARE(view.evaluate(QStringLiteral("/连接/.test(document.body.innerText)")).toBool(), false);
        parts << view.evaluate(QStringLiteral("document.getElementById('top').style.display === 'flex' ? 'top' : 'left'"))
                     .toString();
    }
    parts.sort();
    QCOMPARE(parts, (QStringList{QStringLiteral("left"), QStringLiteral("top")}));
    const auto bothViews = [](const QImage &image) {
        return countColour(image, qRgb(0x2f, 0x6f, 0xd6)) > 1000    // the top view's bar
               && countColour(image, qRgb(0xf3, 0xf6, 0xfb)) > 1000;   // the left view
    };
    QVERIFY(bothViews(shotWhen(QStringLiteral("04-back-office.png"), bothViews)));
}

void TestWebShellEndToEnd::quitsFromThePage()
{
    m_main.evaluate(QStringLiteral("bridge.closeWindow(); true"));
    QVERIFY(m_program.waitForFinished(30000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    // The sign-in never reached a log.
    for (const QString &name : QDir(m_dir.filePath(QStringLiteral("system_log"))).entryList(QDir::Files)) {
        QFile log(m_dir.filePath(QStringLiteral("system_log/") + name));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!log.readAll().contains("wangfang"));
    }
}

// A platform whose server takes connections and never answers: after the start page's deadline
// the shell shows its offline page in the normal size, not the loading window for good.
void TestWebShellEndToEnd::silentPlatformShowsTheOfflinePage()
{
    HostileServer platform(HostileServer::Silent);
    QVERIFY(platform.listen());
    QProcess program;
    QProcessEnvironment env = m_program.processEnvironment();
    env.insert(QStringLiteral("VEMO_PLATFORM_WEBSHELL_HOME"), platform.url(QStringLiteral("/webshell/index.html")));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_dir.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(m_dir.filePath(QStringLiteral("vemo_web-silent.out")));
    program.start(QStringLiteral(VEMO_WEB_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());
    // The offline page's background across the 1440 x 900 window at (240, 90).
    const auto offlinePage = [](const QImage &image) {
        return countColour(image, qRgb(0xf3, 0xf6, 0xfb), QRect(240, 90, 1440, 900)) > 1440 * 900 / 2;
    };
    const QImage image = shotWhen(QStringLiteral("05-silent-platform.png"), offlinePage, 90000);
    QVERIFY(offlinePage(image));
    QVERIFY(platform.connections() >= 1);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
}

QTEST_MAIN(TestWebShellEndToEnd)
#include "tst_webshell_e2e.moc"
