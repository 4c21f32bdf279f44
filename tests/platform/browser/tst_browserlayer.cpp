#include <QDir>
#include <QJSEngine>
#include <QtTest>

#include "browsercommandline.h"
#include "browserpageextension.h"
#include "browserwindow.h"

// Parts of the browser layer that need no running engine.
class TestBrowserLayer : public QObject
{
    Q_OBJECT

private slots:
    void switchPrefixes_data();
    void switchPrefixes();
    void allowedAddresses_data();
    void allowedAddresses();
    void zoomLevelToFactor_data();
    void zoomLevelToFactor();
    void errorNames();
    void scriptsCarryValuesUnchanged();
};

// However many dashes a caller writes, none, one or two, the argument comes out with exactly two.
void TestBrowserLayer::switchPrefixes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("argument");

    QTest::newRow("no prefix") << "plugin-policy" << "allow" << "--plugin-policy=allow";
    QTest::newRow("one dash") << "-enable-system-flash" << "1" << "--enable-system-flash=1";
    QTest::newRow("two dashes") << "--autoplay-policy" << "no-user-gesture-required" << "--autoplay-policy=no-user-gesture-required";
    // The null QString, not an empty one, tells switchPrefixes to use appendSwitch; the argument
    // then has no equals sign.
    QTest::newRow("no value") << "--disable-gpu" << QString() << "--disable-gpu";
}

void TestBrowserLayer::switchPrefixes()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, argument);
    BrowserCommandLine commandLine;
    if (value.isNull())
        commandLine.appendSwitch(name);
    else
        commandLine.appendSwitchWithValue(name, value);
    QCOMPARE(commandLine.toArguments(), QStringList{argument});
    // The key without dashes is the common form: a switch added as -enable-system-flash is found
    // as enable-system-flash and as --enable-system-flash.
    const QString bare = BrowserCommandLine::switchKey(name);
    QVERIFY(commandLine.hasSwitch(bare));
    QVERIFY(commandLine.hasSwitch(QStringLiteral("--") + bare));
    // For a switch without a value both sides are empty; QString treats null and empty as equal
    // here.
    QCOMPARE(commandLine.switchValue(bare), value);
}

void TestBrowserLayer::allowedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    // The space and the Chinese letters are there because a file address may carry them
    // percent-encoded, while the allowed page is given as a plain path.
    const QString page = QDir::temp().absoluteFilePath(QStringLiteral("离线 版/index.html"));
    // Only scheme, host and port count for a web address: the origin was allowed through
    // /index.html, yet another path with a query passes.
    QTest::newRow("platform page") << "http://platform.example:8080/course/list.html?x=1" << true;
    QTest::newRow("platform host upper case") << "http://PLATFORM.example:8080/" << true;
    QTest::newRow("other port") << "http://platform.example:8081/" << false;
    QTest::newRow("other scheme") << "https://platform.example:8080/" << false;
    QTest::newRow("other host") << "http://evil.example:8080/" << false;
    // Guards against comparing by prefix: this host begins with the allowed platform.example but
    // is a different one.
    QTest::newRow("host as prefix") << "http://platform.example.evil:8080/" << false;
    // The origin was allowed without a port; 443 is the default for https, so both must compare
    // equal.
    QTest::newRow("default port written out") << "https://secure.example:443/a" << true;
    QTest::newRow("offline page") << QUrl::fromLocalFile(page).toString() << true;
    // Query and fragment are left out when a local page is compared.
    QTest::newRow("offline page with query") << QUrl::fromLocalFile(page).toString() + "?a=1#b" << true;
    // The permission covers the one file, not its folder.
    QTest::newRow("other local file") << QUrl::fromLocalFile(QDir::temp().absoluteFilePath(QStringLiteral("离线 版/other.html"))).toString() << false;
    // This address and the two below have neither an allowed origin nor an allowed file, so they
    // are refused.
    QTest::newRow("data page") << "data:text/html;base64,PGI+" << false;
    QTest::newRow("blank") << "about:blank" << false;
    QTest::newRow("engine error page") << "chrome-error://chromewebdata/" << false;
}

void TestBrowserLayer::allowedAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    BrowserPageExtension extension;
    extension.allowOrigin(QUrl(QStringLiteral("http://platform.example:8080/index.html")));
    extension.allowOrigin(QUrl(QStringLiteral("https://secure.example/")));
    // The path is registered with a needless /./ in it, so the offline page rows pass only if
    // paths are cleaned before they are compared.
    extension.allowLocalPage(QDir::temp().absoluteFilePath(QStringLiteral("离线 版/./index.html")));
    QCOMPARE(extension.isAllowed(QUrl(address)), allowed);
}

// Each level multiplies the factor by 1.2: level 2 gives 1.2 * 1.2 = 1.44 and level -1 gives 1 /
// 1.2, about 0.833.
void TestBrowserLayer::zoomLevelToFactor_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("factor");
    QTest::newRow("0") << 0.0 << 1.0;
    QTest::newRow("1") << 1.0 << 1.2;
    QTest::newRow("-1") << -1.0 << 1 / 1.2;
    QTest::newRow("2") << 2.0 << 1.44;
}

void TestBrowserLayer::zoomLevelToFactor()
{
    QFETCH(double, level);
    QFETCH(double, factor);
    // Powers of 1.2 have no exact binary form, so a tiny difference is accepted.
    QVERIFY(qAbs(BrowserWindow::zoomFactorForLevel(level) - factor) < 1e-9);
}

// The numbers are Chromium's own. A name the table does not know becomes -2, its general failure,
// so a new engine error still yields an error code.
void TestBrowserLayer::errorNames()
{
    QCOMPARE(BrowserWindow::netErrorCode(QStringLiteral("ERR_NAME_NOT_RESOLVED")), -105);
    QCOMPARE(BrowserWindow::netErrorCode(QStringLiteral("ERR_CONNECTION_REFUSED")), -102);
    QCOMPARE(BrowserWindow::netErrorCode(QStringLiteral("ERR_SOMETHING_NEW")), -2);
}

// Quotes, backslash and newline could end a string literal early, </script> could end an inline
// script, and U+2028 and U+2029 count as line ends in older JavaScript.
void TestBrowserLayer::scriptsCarryValuesUnchanged()
{
    // The values travel inside generated scripts: awkward text must neither break the
    // script nor change on the way.
    const QString awkward = QStringLiteral("'\"\\\n</script>中文\u2028\u2029");
    BrowserPageExtension extension;
    extension.setObject(QStringLiteral("VEMOObject"), {QStringLiteral("cppUser"), QStringLiteral("cppIsOnline")});

    QJSEngine engine;
    // Evaluated before window is defined in this engine, so this checks only that the source
    // parses and runs without an error.
    const QJSValue source = engine.evaluate(extension.scriptSource({{QStringLiteral("cppUser"), awkward}}));
    QVERIFY2(!source.isError(), qPrintable(source.toString()));

    // Records the latest update: v holds the changed values by name, r the names of removed
    // properties. Each call replaces both, so the checks see only the last script run.
    engine.evaluate(QStringLiteral("var window = { __browserExtensionUpdate: function (v, r) { window.values = v; window.removed = r; } };"));
    QJSValue result = engine.evaluate(extension.propertyUpdateScript(QStringLiteral("cppUser"), awkward));
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(engine.evaluate(QStringLiteral("window.values.cppUser")).toString(), awkward);

    // An invalid QVariant means that the property is gone: its name has to arrive in the removed
    // list.
    result = engine.evaluate(extension.propertyUpdateScript(QStringLiteral("cppUser"), QVariant()));
    QVERIFY(!result.isError());
    QCOMPARE(engine.evaluate(QStringLiteral("window.removed[0]")).toString(), QStringLiteral("cppUser"));

    // A snapshot is complete: cppUser was declared through setObject but is absent here, so it has
    // to be reported as removed while cppIsOnline arrives as true.
    result = engine.evaluate(extension.snapshotUpdateScript({{QStringLiteral("cppIsOnline"), true}}));
    QVERIFY(!result.isError());
    QCOMPARE(engine.evaluate(QStringLiteral("window.values.cppIsOnline")).toBool(), true);
    QCOMPARE(engine.evaluate(QStringLiteral("window.removed[0]")).toString(), QStringLiteral("cppUser"));
}

QTEST_MAIN(TestBrowserLayer)
#include "tst_browserlayer.moc"
