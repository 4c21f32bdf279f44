/*
 * Checks the bridge's conversion and text rules by calling its classes directly, without creating
 * a browser view. The conversion tests follow a page call's path: pageCallMessage types the page's
 * values into a message, and argumentList turns that message's arguments into strings. The two
 * delivery tests hand messages to a handler and let the event loop carry them to a recording site,
 * whose call list is shared so that it can be inspected after the site is gone. The other tests
 * compare the error page, name table, command line and context menu with fixed results.
 */
#include <QMenu>
#include <QtTest>

#include "browsercommandline.h"
#include "vemocefapp.h"
#include "vemocefhandler.h"
#include "vemocefv8handler.h"
#include "vemocefviewsite.h"

#include <memory>

Q_DECLARE_METATYPE(QVariantList)

namespace {

// A view as the handler knows it; what it is handed outlives it.
class RecordingSite : public QObject, public VEMOCefViewSite
{
public:
    explicit RecordingSite(std::shared_ptr<QStringList> calls) : m_calls(std::move(calls)) {}
    QObject *viewObject() override { return this; }
    BrowserWindow *cefWindowHandle() const override { return nullptr; }
    void setCefWindowHandle(BrowserWindow *) override {}
    void deliverPageCall(const QString &name, const QStringList &arguments) override
    {
        // Written as one string per call: the name cppPlayVideo with "a" and "2" gives
        // cppPlayVideo(a,2), and a call without arguments would leave cppOpenUrl().
        m_calls->append(name + QLatin1Char('(') + arguments.join(QLatin1Char(',')) + QLatin1Char(')'));
    }

private:
    // Held jointly with the test function, which still reads the list after deleting the site.
    std::shared_ptr<QStringList> m_calls;
};

// Fills the message by hand instead of through pageCallMessage, so arguments keep the type they
// are given here: the 2 in cppPlayVideo stays an int.
BrowserProcessMessage pageCall(const QString &name, const QVariantList &arguments)
{
    BrowserProcessMessage message;
    message.name = name;
    message.arguments = arguments;
    return message;
}

} // namespace

// The typing and text rules of the bridge, without a browser.
class TestVemoCefBridge : public QObject
{
    Q_OBJECT

private slots:
    void pageValuesBecomeArgumentStrings_data();
    void pageValuesBecomeArgumentStrings();
    void messageEntryTypes_data();
    void messageEntryTypes();
    void errorPageEscapesMarkup();
    void errorPageUrlDecodesToPage();
    void nameTable();
    void commandLineSwitches();
    void contextMenuIsEmptied();
    void pageCallsReachTheViewLater();
    void pageCallsOutliveTheirView();
};

void TestVemoCefBridge::pageValuesBecomeArgumentStrings_data()
{
    // Values as the page's call delivers them (numbers always as doubles, null for the rest).
    QTest::addColumn<QVariantList>("values");
    // What is left after both steps, typing and conversion to text, not the content of the message
    // in between.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("text and whole number") << QVariantList{QStringLiteral("x"), 2.0} << QStringList{"x", "2"};
    QTest::newRow("x 3 true 2.5") << QVariantList{QStringLiteral("x"), 3.0, true, 2.5} << QStringList{"x", "3", "1", "2.5"};
    QTest::newRow("300.0 is an int") << QVariantList{300.0} << QStringList{"300"};
    QTest::newRow("negative int") << QVariantList{-42.0} << QStringList{"-42"};
    // Both ends of the int range are still written digit by digit. The next row is one above the
    // upper end, so it takes the double form and loses digits.
    QTest::newRow("int32 limits") << QVariantList{2147483647.0, -2147483648.0} << QStringList{"2147483647", "-2147483648"};
    QTest::newRow("beyond int32 is a double") << QVariantList{2147483648.0} << QStringList{"2.14748e+09"};
    // 1500000.5 has eight significant digits; rounded to six it is 1.50000e+06, and without the
    // trailing zeros 1.5e+06.
    QTest::newRow("six significant digits") << QVariantList{1500000.0 + 0.5, 0.1, 1.0 / 3} << QStringList{"1.5e+06", "0.1", "0.333333"};
    QTest::newRow("false") << QVariantList{false} << QStringList{"0"};
    // Four values go in and one string comes out: the map is treated like the nulls. Later
    // arguments therefore move up, and a receiver cannot tell which position was left out.
    QTest::newRow("null entries drop out") << QVariantList{QVariant(), QVariant::fromValue(nullptr), QStringLiteral("a"), QVariantMap{{"a", 1}}}
                                           << QStringList{"a"};
    QTest::newRow("text unchanged") << QVariantList{QStringLiteral("'\"\\\n中文\u2028")} << QStringList{QStringLiteral("'\"\\\n中文\u2028")};
}

void TestVemoCefBridge::pageValuesBecomeArgumentStrings()
{
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);
    const BrowserProcessMessage message = VEMOCefV8Handler::pageCallMessage(QStringLiteral("cppPlayFlash"), values);
    QCOMPARE(message.name, QStringLiteral("cppPlayFlash"));
    // Holds for the row with nulls too: the message keeps an entry for a value it cannot carry,
    // and only argumentList drops it.
    QCOMPARE(message.arguments.size(), values.size());
    QCOMPARE(VEMOCefHandler::argumentList(message.arguments), expected);
}

void TestVemoCefBridge::messageEntryTypes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");

    QTest::newRow("string") << QVariant(QStringLiteral("1")) << int(QMetaType::QString);
    QTest::newRow("whole double") << QVariant(7.0) << int(QMetaType::Int);
    // 64-bit integers are narrowed to int when the value fits, as 5 does.
    QTest::newRow("long long") << QVariant(qlonglong(5)) << int(QMetaType::Int);
    QTest::newRow("fraction") << QVariant(0.5) << int(QMetaType::Double);
    // Minus zero equals 0 in a comparison, but an int cannot hold its sign, so it has to stay a
    // double.
    QTest::newRow("minus zero") << QVariant(-0.0) << int(QMetaType::Double);
    QTest::newRow("bool") << QVariant(true) << int(QMetaType::Bool);
    // An entry without a type stands for a value the message cannot carry.
    QTest::newRow("list") << QVariant(QVariantList{1}) << int(QMetaType::UnknownType);
}

void TestVemoCefBridge::messageEntryTypes()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QCOMPARE(int(VEMOCefV8Handler::messageEntry(value).type()), type);
}

void TestVemoCefBridge::errorPageEscapesMarkup()
{
    QCOMPARE(VEMOCefHandler::errorPageHtml(QStringLiteral("http://a.invalid/"), QStringLiteral("ERR_NAME_NOT_RESOLVED"), -105),
             QStringLiteral("<html><body bgcolor=\"white\"><h2>Failed to load URL http://a.invalid/ with error "
                            "ERR_NAME_NOT_RESOLVED (-105).</h2></body></html>"));
    // The address holds all four characters that need escaping, and the error text carries markup
    // of its own, so both inserted texts are covered.
    const QString page = VEMOCefHandler::errorPageHtml(QStringLiteral("http://a/<script>x()</script>\"&"),
                                                       QStringLiteral("<b>bad</b>"), -2);
    QVERIFY(page.contains(QStringLiteral("http://a/&lt;script&gt;x()&lt;/script&gt;&quot;&amp; with error &lt;b&gt;bad&lt;/b&gt; (-2)")));
    QVERIFY(!page.contains(QStringLiteral("<script")));
}

void TestVemoCefBridge::errorPageUrlDecodesToPage()
{
    // The Chinese host makes the comparison below depend on the page being encoded as UTF-8 before
    // base64.
    const QUrl url = VEMOCefHandler::errorPageUrl(QStringLiteral("http://课程.invalid/"), QStringLiteral("E"), -105);
    const QString text = url.toString(QUrl::FullyEncoded);
    const QString prefix = QStringLiteral("data:text/html;base64,");
    QVERIFY(text.startsWith(prefix));
    // Base64 may contain '+'. It has to travel percent-encoded, and the decoding below undoes that
    // first.
    QVERIFY(!text.contains(QLatin1Char('+')));
    const QByteArray base64 = QByteArray::fromPercentEncoding(text.mid(prefix.size()).toLatin1());
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(base64)),
             VEMOCefHandler::errorPageHtml(QStringLiteral("http://课程.invalid/"), QStringLiteral("E"), -105));
}

void TestVemoCefBridge::nameTable()
{
    // Positions are compared as well as names: an entry inserted or moved ahead of one of these
    // indexes fails the test even if the name is still in the table.
    const QStringList &table = VEMOCefApp::bridgeNameTable();
    QCOMPARE(table.size(), 40);
    QCOMPARE(table.first(), QStringLiteral("VEMOObject"));
    QCOMPARE(table.at(8), QStringLiteral("cppAppVersion"));
    QCOMPARE(table.at(28), QStringLiteral("cppSetCurrentUser"));
    QCOMPARE(table.at(29), QStringLiteral("jsSetDownloadZipProgress"));
    QCOMPARE(table.last(), QStringLiteral("jsOnAliPlayerEndReached"));

    const QStringList functions = VEMOCefApp::bridgeFunctionNames();
    QCOMPARE(functions.size(), 20);
    QCOMPARE(functions.first(), QStringLiteral("cppShowYdjgWidget"));
    QVERIFY(functions.contains(QStringLiteral("cppSetBrowserZoomLevel")));
    // cppWindowState is a value the page reads, so it must not be offered as a function.
    QVERIFY(!functions.contains(QStringLiteral("cppWindowState")));
    QCOMPARE(VEMOCefApp::objectPropertyNames().size(), 8);
    QCOMPARE(VEMOCefApp::appVersion(), QStringLiteral("2.3.0.2"));
}

void TestVemoCefBridge::commandLineSwitches()
{
    VEMOCefApp app;
    BrowserCommandLine commandLine;
    app.onBeforeCommandLineProcessing(QString(), commandLine);
    // Lists compare in order, so the sequence of the switches is fixed here along with their text.
    QCOMPARE(commandLine.toArguments(),
             (QStringList{"--ppapi-flash-path=pepflashplayer_29_0_0_171.dll", "--ppapi-flash-version=29.0.0.171",
                          "--plugin-policy=allow", "--enable-system-flash=1",
                          "--autoplay-policy=no-user-gesture-required", "--disable-gpu"}));
}

void TestVemoCefBridge::contextMenuIsEmptied()
{
    VEMOCefHandler handler;
    QMenu menu;
    menu.addAction(QStringLiteral("Back"));
    handler.onBeforeContextMenu(nullptr, BrowserClient::MenuTypeLink, &menu);
    QCOMPARE(menu.actions().size(), 1);
    // The type is a set of flags. Link alone left the action in place; with the page flag added,
    // the menu is cleared.
    handler.onBeforeContextMenu(nullptr, BrowserClient::MenuTypePage | BrowserClient::MenuTypeLink, &menu);
    QVERIFY(menu.actions().isEmpty());
}

void TestVemoCefBridge::pageCallsReachTheViewLater()
{
    auto calls = std::make_shared<QStringList>();
    RecordingSite site(calls);
    VEMOCefHandler handler;
    handler.setView(&site);
    QVERIFY(handler.onProcessMessageReceived(nullptr, pageCall(QStringLiteral("cppPlayVideo"), {QStringLiteral("a"), 2})));
    QVERIFY(calls->isEmpty());   // not inside the delivery
    // Waiting runs the event loop, which delivers the queued call. The int 2 arrives as the text
    // "2".
    QTRY_COMPARE_WITH_TIMEOUT(*calls, QStringList{QStringLiteral("cppPlayVideo(a,2)")}, 30000);

    // A view that let go gets nothing.
    handler.setView(nullptr);
    // The message still counts as handled, although there is no view to pass it to.
    QVERIFY(handler.onProcessMessageReceived(nullptr, pageCall(QStringLiteral("cppOpenUrl"), {})));
    // Delivers whatever is queued right now, so the unchanged count does not merely come from
    // looking too early.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls->size(), 1);
}

void TestVemoCefBridge::pageCallsOutliveTheirView()
{
    auto calls = std::make_shared<QStringList>();
    VEMOCefHandler handler;
    auto *site = new RecordingSite(calls);
    handler.setView(site);
    // Queued before the view goes, delivered after: dropped.
    QVERIFY(handler.onProcessMessageReceived(nullptr, pageCall(QStringLiteral("cppPlayVideo"), {})));
    // Deleted without a setView(nullptr) first: the handler has to notice by itself that its view
    // is gone.
    delete site;
    QCoreApplication::sendPostedEvents();
    // Arriving after it went without a word: dropped as well.
    QVERIFY(handler.onProcessMessageReceived(nullptr, pageCall(QStringLiteral("cppOpenUrl"), {})));
    QCoreApplication::sendPostedEvents();
    QVERIFY(calls->isEmpty());
}

QTEST_MAIN(TestVemoCefBridge)
#include "tst_vemocefbridge.moc"
