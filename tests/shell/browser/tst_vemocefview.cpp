/*
 * Drives the bridge through a running web engine, with pages loaded from disk and from a small
 * HTTP server inside the test. Scripts run in the page through evaluate; page calls come back as
 * callFunction signals, and values set by the program are read back from the page. Both directions
 * are asynchronous, so most checks wait with a time limit. The tests share one view and run in the
 * order they are declared, so each starts from the page and values its predecessors left.
 * initTestCase has to set the environment before the engine starts.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "browserlibrary.h"
#include "browserwindow.h"
#include "jsliteral.h"
#include "servicesettings.h"
#include "vemocefapp.h"
#include "vemocefhandler.h"
#include "vemocefviewa.h"
#include "webviewdialog.h"

// The bridge end to end: a real page in an offscreen browser view.
class TestVemoCefView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageCallsArriveTyped_data();
    void pageCallsArriveTyped();
    void callBeforeChannelIsQueued();
    void objectReadsRefreshedValues_data();
    void objectReadsRefreshedValues();
    void objectIsReadOnlyAndKnowsVersion();
    void windowStateFollowsMessages();
    void newDocumentStartsWithCurrentValues();
    void pageFunctionGetsTextUnchanged_data();
    void pageFunctionGetsTextUnchanged();
    void zoomLevelBecomesFactor();
    void operationsBeforeBrowserAreDropped();
    void browserIsShownAtItsViewsSize();
    void popupLoadsInSameViewWithoutBridge();
    void failedLoadShowsErrorPage();
    void platformPageAndItsFrameGetBridge();
    void stoppedLoadShowsNoErrorPage();
    void localPagesCannotReadLocalFiles();
    void configuredOriginsGetBridge();
    void pageOutsideTheOriginsIsLogged();
    void popupFloodIsBounded();

private:
    QVariant evaluate(const QString &script);
    static QVariant evaluateOn(BrowserWindow *browser, const QString &script);
    bool loadAndWait(const QString &address);
    QString offlinePage() const;

    QTcpServer m_server;   // serves data/ over HTTP as the platform host
    // Parent of m_view, and so its owner.
    QWidget *m_host = nullptr;
    VEMOCefViewA *m_view = nullptr;
};

// Depends on initTestCase having made the data folder the current one.
QString TestVemoCefView::offlinePage() const
{
    return QDir::current().absoluteFilePath(QStringLiteral("offline_edition/index.html"));
}

QVariant TestVemoCefView::evaluate(const QString &script)
{
    return evaluateOn(m_view->cefWindowHandle(), script);
}

// Makes the asynchronous script call look synchronous by running the event loop until the reply is
// in. Without a browser, or without a reply in 30 seconds, the result is an invalid QVariant,
// which reads as an empty string, 0 or false in the comparisons.
QVariant TestVemoCefView::evaluateOn(BrowserWindow *browser, const QString &script)
{
    if (!browser)
        return QVariant();
    // Shared with the callback, which may come after we gave up waiting.
    auto reply = std::make_shared<QPair<bool, QVariant>>(false, QVariant());
    // The lambda copies the shared pointer, so a late reply writes to memory that still exists.
    browser->page()->runJavaScript(script, [reply](const QVariant &value) {
        reply->first = true;
        reply->second = value;
    });
    // The engine always answers; a busy machine only makes it late.
    QTest::qWaitFor([&reply]() { return reply->first; }, 30000);
    return reply->second;
}

bool TestVemoCefView::loadAndWait(const QString &address)
{
    QSignalSpy loaded(m_view->cefWindowHandle()->page(), &QWebEnginePage::loadFinished);
    m_view->setUrl(address);
    // Says only that a loadFinished came within 15 seconds. Its argument, whether the load
    // succeeded, is not looked at.
    return loaded.wait(15000);
}

void TestVemoCefView::initTestCase()
{
    // The offline page is found relative to the current folder, as in the program.
    QVERIFY(QDir::setCurrent(QStringLiteral(VEMO_TEST_DATA_DIR)));
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, [this]() {
        // One newConnection signal can stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket]() {
                // Peeking leaves the bytes in the socket. If the headers arrive in pieces, the
                // next readyRead sees the request from its start again.
                const QByteArray request = socket->peek(socket->bytesAvailable());
                if (!request.contains("\r\n\r\n"))
                    return;
                // "GET /platform/index.html HTTP/1.1" split at the spaces gives the path as its
                // second part; value() yields an empty path if there is none.
                const QByteArray path = request.split(' ').value(1);
                if (path.startsWith("/hang"))
                    return;   // never answers: the load can only be stopped
                QFile file(QStringLiteral(VEMO_TEST_DATA_DIR) + QString::fromLatin1(path));
                QByteArray reply;
                // A path with ".." gets the same 404 as a file that cannot be opened.
                if (!path.contains("..") && file.open(QIODevice::ReadOnly)) {
                    const QByteArray body = file.readAll();
                    // The length is that of the raw bytes, as HTTP wants it; counted in
                    // characters, Chinese text would be cut off.
                    reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                } else {
                    reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                }
                // Takes out the request that was only peeked at, so that it is not answered a
                // second time.
                socket->readAll();
                socket->write(reply);
                // Qt sends what is still to be written before it closes, so the reply is not cut
                // short.
                socket->disconnectFromHost();
            });
            // Deferred deletion, because the socket is still emitting the signal at this point.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // The port is picked by the system in listen(), so the address can only be put together here,
    // after the server is up.
    qputenv("VEMO_PLATFORM_HOME_PAGE", QStringLiteral("http://127.0.0.1:%1/platform/index.html").arg(m_server.serverPort()).toLatin1());
    // The platform answers under a second name too (a redirect to www, say).
    qputenv("VEMO_PLATFORM_BRIDGE_ORIGINS",
            QStringLiteral("http://127.0.0.1:%1, http://localhost:%1").arg(m_server.serverPort()).toLatin1());
    // Comes after both variables are set and before initCef, so that the settings are current when
    // the engine starts.
    ServiceSettings::instance().reload();
    QVERIFY(initCef());
    // Remote debugging stays off without the developer setting; the switches reach the engine.
    if (qEnvironmentVariableIsEmpty("VEMO_DEVELOPER_REMOTE_DEBUGGING"))
        QVERIFY(qEnvironmentVariableIsEmpty("QTWEBENGINE_REMOTE_DEBUGGING"));
    // Read only after initCef, as the variable is expected to hold the program's switches from
    // then on.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QVERIFY(flags.contains("--disable-gpu"));
    QVERIFY(flags.contains("--autoplay-policy=no-user-gesture-required"));
    QVERIFY(BrowserLibrary::engineArguments().contains(QStringLiteral("--enable-system-flash=1")));

    m_host = new QWidget;
    m_host->resize(800, 600);
    m_view = new VEMOCefViewA(offlinePage(), m_host);
    m_view->resize(800, 600);
    m_host->show();
    // The browser is not there as soon as the view is constructed; the handle stays null until the
    // event loop has run for a while.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->cefWindowHandle() != nullptr, 10000);
    QCOMPARE(m_view->cefWindowHandle()->geometry(), QRect(0, 0, 800, 600));
    // The view starts on an empty document that is complete at once: wait for the page itself.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("location.protocol + document.readyState")).toString(),
                              QStringLiteral("file:complete"), 30000);
}

void TestVemoCefView::cleanupTestCase()
{
    // Deletes the view too, as its child. Deleting m_view as well would free it twice.
    delete m_host;
    m_host = nullptr;
    m_view = nullptr;
}

void TestVemoCefView::pageCallsArriveTyped_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("text and int") << "cppPlayFlash('x', 2)" << "cppPlayFlash" << QStringList{"x", "2"};
    QTest::newRow("double") << "cppSetBrowserZoomLevel(1.5)" << "cppSetBrowserZoomLevel" << QStringList{"1.5"};
    QTest::newRow("object is dropped") << "cppDownloadZip({a: 1})" << "cppDownloadZip" << QStringList{};
    QTest::newRow("text int bool double") << "cppPlayCourse('x', 3, true, 2.5)" << "cppPlayCourse"
                                          << QStringList{"x", "3", "1", "2.5"};
    QTest::newRow("whole double is int, negative") << "cppShowWebViewMask(300.0, -7)" << "cppShowWebViewMask"
                                                   << QStringList{"300", "-7"};
    // 3e9 is whole but above the int limit of 2147483647, so it is sent as a double and comes out
    // as 3e+09, while 300.0 in the row before becomes 300.
    QTest::newRow("general form") << "cppUpgradeApp(1500000.5, 0.1, 3e9, false)" << "cppUpgradeApp"
                                  << QStringList{"1.5e+06", "0.1", "3e+09", "0"};
    // Five arguments, one survivor: the array and the function are dropped along with null and
    // undefined.
    QTest::newRow("null and undefined dropped") << "cppPlayFlash(null, undefined, 'a', [1], function () {})"
                                                << "cppPlayFlash" << QStringList{"a"};
    QTest::newRow("no arguments") << "cppQuitApp()" << "cppQuitApp" << QStringList{};
    // Escaped twice: a double backslash with n in this source is a backslash and n in the script,
    // which the page's parser turns into a line break. The expected text below is escaped only
    // once.
    QTest::newRow("quotes, newlines, Chinese")
        << QStringLiteral("cppSetUser('{\"name\":\"王小明\"}\\n\\'单\\' \\\\ \\r\\t </script> \\u2028end')") << "cppSetUser"
        << QStringList{QStringLiteral("{\"name\":\"王小明\"}\n'单' \\ \r\t </script> \u2028end")};
    // Empty text is a value, unlike null: the list has one entry, not none.
    QTest::newRow("empty text kept") << "cppOpenUrl('')" << "cppOpenUrl" << QStringList{QString()};
}

void TestVemoCefView::pageCallsArriveTyped()
{
    QFETCH(QString, script);
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);

    QSignalSpy spy(m_view, &VEMOCefViewA::callFunction);
    QVERIFY(!evaluate(QStringLiteral("typeof ") + name).toString().isEmpty());
    // Evaluating typeof of the call expression makes the call, so this line both triggers it and
    // checks that the page gets nothing back.
    QCOMPARE(evaluate(QStringLiteral("typeof (%1)").arg(script)).toString(), QStringLiteral("undefined"));
    // The script returns before the call has reached the view, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    // The first index picks the emission, the second the signal's parameter: 0 is the name, 1 the
    // argument strings.
    QCOMPARE(spy.at(0).at(0).toString(), name);
    QCOMPARE(spy.at(0).at(1).toStringList(), arguments);
}

void TestVemoCefView::callBeforeChannelIsQueued()
{
    // The page calls cppSetCurrentUser while it is parsed; the call must still arrive.
    QSignalSpy spy(m_view, &VEMOCefViewA::callFunction);
    QVERIFY(loadAndWait(offlinePage()));
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 10000);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("cppSetCurrentUser"));
    QCOMPARE(spy.at(0).at(1).toStringList(), QStringList{QStringLiteral("early call")});
}

void TestVemoCefView::objectReadsRefreshedValues_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type");

    // The lists and the user are JSON handed over as text. The page must read a string with the
    // inner quotes and backslashes intact, not a parsed object.
    QTest::newRow("course list") << "cppCourseList"
                                 << QVariant(QStringLiteral("[{\"CourseName\":\"语文 \\\"一\\\"\",\"Path\":\"C:\\\\课程\\n\"}]"))
                                 << "string";
    QTest::newRow("cached list") << "cppCachedCourseList" << QVariant(QStringLiteral("[]")) << "string";
    QTest::newRow("user") << "cppUser" << QVariant(QStringLiteral("{\"UserID\":7,\"Name\":\"李'四\"}")) << "string";
    QTest::newRow("online") << "cppIsOnline" << QVariant(true) << "boolean";
    // Follows the row that sets true, so that a value already in the page has to change.
    QTest::newRow("offline") << "cppIsOnline" << QVariant(false) << "boolean";
    QTest::newRow("edition") << "cppCurrentEdition" << QVariant(1) << "number";
    QTest::newRow("scale") << "cppSystemScaleFactor" << QVariant(125) << "number";
}

void TestVemoCefView::objectReadsRefreshedValues()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, type);

    // Set on the class, not on one view. The open page learns of it a little later, so the read is
    // repeated until it matches.
    VEMOCefViewA::setObjectProperty(property, value);
    const QString read = QStringLiteral("VEMOObject.") + property;
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(read), value, 10000);
    // Asked of the page itself, because the comparison above lets numbers of different types count
    // as equal.
    QCOMPARE(evaluate(QStringLiteral("typeof ") + read).toString(), type);
}

void TestVemoCefView::objectIsReadOnlyAndKnowsVersion()
{
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppAppVersion")).toString(), QStringLiteral("2.3.0.2"));
    // The version can also be read as a global, without going through the object.
    QCOMPARE(evaluate(QStringLiteral("cppAppVersion")).toString(), QStringLiteral("2.3.0.2"));

    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), QStringLiteral("u1"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("VEMOObject.cppUser")).toString(), QStringLiteral("u1"), 10000);
    // An assignment in ordinary script is ignored silently; the second expression reads the value
    // back to show it.
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppUser = 'x'; VEMOObject.cppUser")).toString(), QStringLiteral("u1"));
    QCOMPARE(evaluate(QStringLiteral("strictAssign()")).toString(), QStringLiteral("u1"));
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppAppVersion = '9'; VEMOObject.cppAppVersion")).toString(),
             QStringLiteral("2.3.0.2"));

    // No user: the page reads undefined.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), QVariant());
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("typeof VEMOObject.cppUser")).toString(), QStringLiteral("undefined"), 10000);
}

void TestVemoCefView::windowStateFollowsMessages()
{
    // Expects that no earlier test has left another state behind.
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppWindowState")).toInt(), 0);
    m_view->sendProcessMessage(QStringLiteral("WindowStateChanged"), {1});
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("VEMOObject.cppWindowState")).toInt(), 1, 10000);
    // The program keeps a copy of the state next to the page's, and the two have to agree.
    QCOMPARE(VEMOCefApp::renderWindowState(), 1);
    // A bool is no int: its entry stays empty and the state is taken as 0, as an empty entry reads.
    m_view->sendProcessMessage(QStringLiteral("WindowStateChanged"), {0});
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("VEMOObject.cppWindowState")).toInt(), 0, 10000);
}

void TestVemoCefView::newDocumentStartsWithCurrentValues()
{
    // List and window state are set before the load, so the new document can only have them if it
    // is created with the current values.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCourseList"), QStringLiteral("[\"after reload\"]"));
    m_view->sendProcessMessage(QStringLiteral("WindowStateChanged"), {1});
    QVERIFY(loadAndWait(offlinePage()));
    // Read by a script that runs while the new page is parsed, before any refresh is pushed.
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppCourseList")).toString(), QStringLiteral("[\"after reload\"]"));
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppWindowState")).toInt(), 1);
    // Puts the shared view back to state 0 for the tests that follow.
    m_view->sendProcessMessage(QStringLiteral("WindowStateChanged"), {0});
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("VEMOObject.cppWindowState")).toInt(), 0, 10000);
}

void TestVemoCefView::pageFunctionGetsTextUnchanged_data()
{
    QTest::addColumn<QString>("text");
    // Inserted into a script without escaping, this text would end the string and run as code.
    QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" ');alert(1);//");
    QTest::newRow("newlines and backslash") << QStringLiteral("line1\nline2\r\n\\n \\ end\t");
    QTest::newRow("Chinese") << QStringLiteral("下载完成，课程“语文”已存在");
    // U+2028 and U+2029 count as line ends in older JavaScript and could not stand unescaped in a
    // string there.
    QTest::newRow("script end and separators") << QStringLiteral("</script><b>x</b>\u2028\u2029");
}

void TestVemoCefView::pageFunctionGetsTextUnchanged()
{
    QFETCH(QString, text);
    // Text goes into a script literal on this side and is parsed back by the page, so equality
    // shows that the two steps cancel out.
    m_view->executeJavaScript(JsLiteral::call(QStringLiteral("jsMessageBox"), {text}));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("lastReceived()")).toString(), text, 10000);
}

// A level is an exponent to the base 1.2: level 1.5 gives a factor of about 1.3145, level -2 gives
// 1 / 1.44, about 0.6944, and level 0 gives 1.
void TestVemoCefView::zoomLevelBecomesFactor()
{
    QWebEnginePage *page = m_view->cefWindowHandle()->page();
    m_view->setZoomLevel(1.5);
    QVERIFY(qAbs(page->zoomFactor() - qPow(1.2, 1.5)) < 1e-6);
    m_view->setZoomLevel(-2);
    QVERIFY(qAbs(page->zoomFactor() - qPow(1.2, -2)) < 1e-6);
    // Also returns the shared view to normal size for the later tests.
    m_view->setZoomLevel(0);
    QCOMPARE(page->zoomFactor(), 1.0);
}

void TestVemoCefView::operationsBeforeBrowserAreDropped()
{
    VEMOCefViewA view(offlinePage(), m_host);
    // No event loop has run since the constructor, so this view has no browser yet and both calls
    // find nothing to act on.
    view.setUrl(QStringLiteral("http://example.invalid/"));
    view.executeJavaScript(QStringLiteral("cppQuitApp()"));
    QCOMPARE(view.url(), offlinePage());
    QTRY_VERIFY_WITH_TIMEOUT(view.cefWindowHandle() != nullptr, 10000);
    // Once the browser exists it shows the start page: the earlier address was dropped, not kept
    // for later.
    QTRY_COMPARE_WITH_TIMEOUT(view.cefWindowHandle()->url(), QUrl::fromLocalFile(offlinePage()), 10000);
}

namespace {
// The browser's sizes at its Show event and at each resize after it.
struct ShownSizes : QObject
{
    QList<QSize> atShow;
    // Resizing while still hidden is not recorded, since fitting the browser before it is shown is
    // what the test wants.
    QList<QSize> resizedAfterShow;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on a browser widget only, so the cast holds without a check.
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show)
            atShow << widget->size();
        else if (event->type() == QEvent::Resize && widget->isVisible())
            resizedAfterShow << static_cast<QResizeEvent *>(event)->size();
        // Lets the event go on to the browser; the filter only watches.
        return false;
    }
};
} // namespace

void TestVemoCefView::browserIsShownAtItsViewsSize()
{
    // Shown at another size and then fitted, the page would be laid out and drawn twice.
    VEMOCefViewA view(offlinePage(), m_host);
    // The offset of 10, 20 must not show up in the browser's geometry, which is relative to the
    // view.
    view.setGeometry(10, 20, 530, 310);
    view.show();
    // The browser widget is found as a child before cefWindowHandle returns it. The filter has to
    // be installed in that gap, ahead of the Show event.
    auto *browser = view.findChild<BrowserWindow *>();
    QVERIFY(browser);
    ShownSizes sizes;
    browser->installEventFilter(&sizes);
    QTRY_VERIFY_WITH_TIMEOUT(view.cefWindowHandle() != nullptr, 10000);
    // Comparing the whole list also fixes the number of shows at one.
    QCOMPARE(sizes.atShow, QList<QSize>{QSize(530, 310)});
    QVERIFY(sizes.resizedAfterShow.isEmpty());
    view.resize(400, 200);
    // Checked without waiting: the browser follows a resize of its view at once.
    QCOMPARE(browser->geometry(), QRect(0, 0, 400, 200));
}

void TestVemoCefView::popupLoadsInSameViewWithoutBridge()
{
    // Set up before the popup, so a call slipping through from either page would be counted.
    QSignalSpy spy(m_view, &VEMOCefViewA::callFunction);
    BrowserWindow *browser = m_view->cefWindowHandle();
    const QUrl other = QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("other.html")));
    evaluate(QStringLiteral("document.getElementById('popup').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(browser->url(), other, 10000);
    // The address can change before the document is there; the checks below need the finished
    // page.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("document.readyState")).toString(), QStringLiteral("complete"), 10000);
    // The popup's address was loaded into the existing browser, and no second one was registered.
    QCOMPARE(BrowserLibrary::browsers().size(), 1);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(window == m_host || !window->isVisible());

    // Another page has none of the bridge, and its own channel calls are refused.
    QCOMPARE(evaluate(QStringLiteral("typeof cppPlayFlash")).toString(), QStringLiteral("undefined"));
    QCOMPARE(evaluate(QStringLiteral("typeof VEMOObject")).toString(), QStringLiteral("undefined"));
    QCOMPARE(evaluate(QStringLiteral("typeof cppAppVersion")).toString(), QStringLiteral("undefined"));
    QCOMPARE(evaluate(QStringLiteral("tryChannel()")).toString(), QStringLiteral("sent"));
    // The page reports its progress in two flags: gotBridge first, then callAnswered for the reply
    // to its call.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("window.gotBridge === true")).toBool(), true, 10000);
    // The channel answers each call after handling it: once the page has its answer, the call
    // has been refused (or would have been passed on).
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("window.callAnswered === true")).toBool(), true, 10000);
    QCOMPARE(spy.count(), 0);
    // Setting a value must not create the object in a page that was given no bridge. The value is
    // cleared again afterwards for the other tests.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), QStringLiteral("secret"));
    QCOMPARE(evaluate(QStringLiteral("typeof VEMOObject")).toString(), QStringLiteral("undefined"));
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), QVariant());
}

void TestVemoCefView::failedLoadShowsErrorPage()
{
    // A loopback port nobody listens on refuses at once.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // Listening served only to learn a free port number.
    probe.close();
    const QString address = QStringLiteral("http://127.0.0.1:%1/missing.html?<b>tag</b>").arg(port);
    BrowserWindow *browser = m_view->cefWindowHandle();
    m_view->setUrl(address);
    // The error page is a data: address, so a change of scheme shows that it has replaced the
    // failed one. Its text may come later and is awaited separately.
    QTRY_COMPARE_WITH_TIMEOUT(browser->url().scheme(), QStringLiteral("data"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("document.body ? document.body.innerText : ''")).toString()
                                 .startsWith(QStringLiteral("Failed to load URL")), 10000);
    const QString text = evaluate(QStringLiteral("document.body.innerText")).toString();
    // The engine hands over the address percent-encoded.
    QCOMPARE(text, QStringLiteral("Failed to load URL %1 with error ERR_CONNECTION_REFUSED (-102).")
                       .arg(QString::fromLatin1(QUrl(address).toEncoded())));
    QCOMPARE(evaluate(QStringLiteral("typeof cppPlayFlash")).toString(), QStringLiteral("undefined"));

    // Markup in the error text shows as text (addresses arrive percent-encoded anyway).
    m_view->handler()->onLoadError(browser, -105, QStringLiteral("<i>ERR</i>"), QUrl(QStringLiteral("http://h.invalid/?<b>tag</b>")));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("document.body ? document.body.innerText : ''")).toString()
                                 .contains(QStringLiteral("?%3Cb%3Etag%3C/b%3E with error <i>ERR</i> (-105)")), 10000);
    // If either text had been taken as markup, there would be a b or i element in the page.
    QCOMPARE(evaluate(QStringLiteral("document.querySelectorAll('b, i').length")).toInt(), 0);
}

void TestVemoCefView::platformPageAndItsFrameGetBridge()
{
    // Covers the load as well, so the count of 1 below also means that neither page has called the
    // bridge on its own by then.
    QSignalSpy spy(m_view, &VEMOCefViewA::callFunction);
    QVERIFY(loadAndWait(QStringLiteral("http://127.0.0.1:%1/platform/index.html").arg(m_server.serverPort())));
    QCOMPARE(evaluate(QStringLiteral("typeof cppPlayFlash")).toString(), QStringLiteral("function"));
    // Ends in a dot, so that a name or call appended to it is looked up in the frame's window.
    const QString frame = QStringLiteral("document.getElementById('frame').contentWindow.");
    // Path and state are joined into one text, because a new frame can report "complete" for its
    // initial empty document before the real one is loaded.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(frame + QStringLiteral("location.pathname + ' ' + ") + frame + QStringLiteral("document.readyState")).toString(),
                              QStringLiteral("/platform/frame.html complete"), 10000);
    QCOMPARE(evaluate(frame + QStringLiteral("VEMOObject.cppAppVersion")).toString(), QStringLiteral("2.3.0.2"));

    evaluate(frame + QStringLiteral("callFromFrame('from frame')"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("cppPlayFlash"));
    QCOMPARE(spy.at(0).at(1).toStringList(), (QStringList{QStringLiteral("from frame"), QStringLiteral("1")}));

    // A new value has to reach the frame's object too, not only that of the main document.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCourseList"), QStringLiteral("[\"frame sees this\"]"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(frame + QStringLiteral("VEMOObject.cppCourseList")).toString(),
                              QStringLiteral("[\"frame sees this\"]"), 10000);
}

void TestVemoCefView::stoppedLoadShowsNoErrorPage()
{
    QVERIFY(loadAndWait(offlinePage()));
    // Text of the page that stays must not be taken for the engine's error page.
    QCOMPARE(evaluate(QStringLiteral("document.body.appendChild(document.createTextNode(' ERR_CONNECTION_REFUSED ')); 1")).toInt(), 1);
    BrowserWindow *browser = m_view->cefWindowHandle();
    // Created after the offline page has loaded, so both spies count only what the stopped load
    // sets off.
    QSignalSpy finished(browser->page(), &QWebEnginePage::loadFinished);
    QSignalSpy started(browser->page(), &QWebEnginePage::loadStarted);
    m_view->setUrl(QStringLiteral("http://127.0.0.1:%1/hang").arg(m_server.serverPort()));
    // Stopping before the load has begun would leave nothing to stop.
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 10000);
    browser->page()->triggerAction(QWebEnginePage::Stop);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    // A stopped load reports failure just as a refused connection does; the result alone does not
    // call for an error page.
    QCOMPARE(finished.first().first().toBool(), false);
    // Whatever the failed load set going has run once the event loop is through it and the page
    // has answered a script (an error page would be loading by then).
    bool drained = false;
    QTimer::singleShot(0, this, [&drained]() {
        // Posted from the timer's callback, so events already in the queue by then are delivered
        // ahead of it.
        QMetaObject::invokeMethod(qApp, [&drained]() { drained = true; }, Qt::QueuedConnection);
    });
    QTRY_VERIFY_WITH_TIMEOUT(drained, 60000);
    QCOMPARE(evaluate(QStringLiteral("1 + 1")).toInt(), 2);
    // Loading an error page would have added a second start, and later a second finish.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(started.size(), 1);
    QVERIFY(browser->url().scheme() != QLatin1String("data"));
    QVERIFY(!evaluate(QStringLiteral("document.body ? document.body.innerText : ''")).toString().contains(QStringLiteral("Failed to load URL")));
}

// A local page (a downloaded package's HTML) cannot read the user's other files, in the main
// view as in a browser dialog.
void TestVemoCefView::localPagesCannotReadLocalFiles()
{
    // The page leaves its finding in window.result, which reads "pending" until its attempt is
    // decided.
    const QString reader = QDir::current().absoluteFilePath(QStringLiteral("local/reader.html"));
    QVERIFY(loadAndWait(reader));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(QStringLiteral("window.result")).toString() != QLatin1String("pending"), 10000);
    QCOMPARE(evaluate(QStringLiteral("window.result")).toString(), QStringLiteral("blocked"));

    // The dialog brings its own view and browser, so its settings have to be checked apart from
    // those of the main view.
    WebViewDialog dialog(reader, m_host);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.browserView()->cefWindowHandle() != nullptr, 10000);
    BrowserWindow *browser = dialog.browserView()->cefWindowHandle();
    QVERIFY(!browser->page()->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    // Before the page has run, the result is undefined and reads as empty text, so both empty and
    // "pending" mean not ready yet.
    QTRY_VERIFY_WITH_TIMEOUT(evaluateOn(browser, QStringLiteral("window.result")).toString().size() > 0
                                 && evaluateOn(browser, QStringLiteral("window.result")).toString() != QLatin1String("pending"),
                             15000);
    QCOMPARE(evaluateOn(browser, QStringLiteral("window.result")).toString(), QStringLiteral("blocked"));
}

// The origins of the setting get the bridge, not only the home page's.
void TestVemoCefView::configuredOriginsGetBridge()
{
    QVERIFY(loadAndWait(QStringLiteral("http://localhost:%1/platform/index.html").arg(m_server.serverPort())));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("typeof cppPlayFlash")).toString(), QStringLiteral("function"), 10000);
    QCOMPARE(evaluate(QStringLiteral("VEMOObject.cppAppVersion")).toString(), QStringLiteral("2.3.0.2"));
}

// A page that gets no bridge is said in the log, once.
void TestVemoCefView::pageOutsideTheOriginsIsLogged()
{
    // The same file gets the bridge as a frame over HTTP; opened from disk it belongs to no
    // allowed origin.
    const QString other = QDir::current().absoluteFilePath(QStringLiteral("platform/frame.html"));
    // Also requires the message: the test fails if no warning matching the pattern arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside the allowed origins gets no bridge: .*platform/frame\\.html")));
    QVERIFY(loadAndWait(other));
    QCOMPARE(evaluate(QStringLiteral("typeof cppPlayFlash")).toString(), QStringLiteral("undefined"));
    QVERIFY(loadAndWait(offlinePage()));
    QVERIFY(loadAndWait(other));   // already said: no second line
}

// Each popup of a page costs a hidden view until its address is known: a page that opens
// windows in a loop must not pile them up until memory runs out, and a view that goes takes
// the ones still waiting with it (left to the engine's shutdown, they crashed the program).
void TestVemoCefView::popupFloodIsBounded()
{
    // Counts the hidden views that wait for a popup's address: top-level web views that are not
    // browser windows. Only differences from the count taken before the flood are used, so views
    // left over from elsewhere do not matter.
    const auto catchers = []() {
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += qobject_cast<QWebEngineView *>(w) && !qobject_cast<BrowserWindow *>(w) ? 1 : 0;
        return count;
    };
    const int before = catchers();
    // Created on the heap, because the test deletes it midway and then counts again.
    auto *view = new VEMOCefViewA(QStringLiteral("http://127.0.0.1:%1/platform/index.html").arg(m_server.serverPort()),
                                  m_host);
    QTRY_VERIFY_WITH_TIMEOUT(view->cefWindowHandle() != nullptr, 10000);
    BrowserWindow *browser = view->cefWindowHandle();
    QTRY_COMPARE_WITH_TIMEOUT(evaluateOn(browser, QStringLiteral("location.protocol + document.readyState")).toString(),
                              QStringLiteral("http:complete"), 15000);
    // The refusal is said when the ninth popup waits: awaited, it shows that the page's popups
    // have reached the window; without a bound it never comes.
    static int refusals = 0;
    // A static is initialised only once, so the count is set to zero for every run.
    refusals = 0;
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("popup refused")))
            ++refusals;
        else if (previous)
            previous(type, context, text);
    });
    // 300 popups are far above the limit of eight, and the final 'done' gives the script a plain
    // result to return.
    evaluateOn(browser, QStringLiteral("for (var i = 0; i < 300; ++i) window.open(''); 'done'"));
    QTRY_VERIFY_WITH_TIMEOUT(refusals >= 1, 15000);
    qInstallMessageHandler(previous);
    QVERIFY2(catchers() - before <= 8, qPrintable(QString::number(catchers() - before)));
    // Makes sure some views are still waiting; otherwise the count after the deletion would prove
    // nothing.
    QVERIFY(catchers() > before);
    delete view;
    // Compared with no event loop in between, so the waiting views have to go within the
    // destructor, not by deferred deletion.
    QCOMPARE(catchers(), before);
}

int main(int argc, char *argv[])
{
    // Has to run before the application object exists, since Qt reads its high-DPI settings when
    // that object is created.
    BrowserLibrary::enableHighDpiSupport();
    QApplication app(argc, argv);
    TestVemoCefView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vemocefview.moc"
