#include "scriptdatareader.h"

#include <QtTest>

// Reads a dotted path ("Info.0.name") through the reader's walking helpers.
static QJSValue walk(const QJSValue &root, const QString &path)
{
    QJSValue v = root;
    if (path.isEmpty())
        return v;
    for (const QString &part : path.split(QLatin1Char('.'))) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        v = isIndex && v.isArray() ? ScriptDataReader::at(v, index) : ScriptDataReader::prop(v, part);
    }
    return v;
}

class TestScriptDataReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void failures_data();
    void failures();
    void keysAndArrays();
    void toInt_data();
    void toInt();
    void fileBounds();
    void usableAfterTimeout();
};

void TestScriptDataReader::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString page = QStringLiteral("lx_Data = {\"title\":\"第一课\",\"n\":1,\"f\":1.5,\"big\":1e21,\"b\":true,"
                                        "\"u\":undefined,\"z\":null,\"items\":[{\"name\":\"a\"},{\"name\":\"b\"},],}");
    QTest::newRow("page file, text") << page << QStringLiteral("title") << QStringLiteral("第一课");
    QTest::newRow("integer prints without .0") << page << QStringLiteral("n") << QStringLiteral("1");
    QTest::newRow("fraction") << page << QStringLiteral("f") << QStringLiteral("1.5");
    QTest::newRow("large number as JS prints it") << page << QStringLiteral("big") << QStringLiteral("1e+21");
    QTest::newRow("boolean") << page << QStringLiteral("b") << QStringLiteral("true");
    QTest::newRow("undefined value") << page << QStringLiteral("u") << QString();
    QTest::newRow("null value") << page << QStringLiteral("z") << QString();
    QTest::newRow("missing property") << page << QStringLiteral("nothing") << QString();
    QTest::newRow("property of missing") << page << QStringLiteral("nothing.deeper") << QString();
    QTest::newRow("array element, trailing commas") << page << QStringLiteral("items.1.name") << QStringLiteral("b");
    QTest::newRow("index past the end") << page << QStringLiteral("items.2.name") << QString();
    QTest::newRow("server reply (JSON)") << QStringLiteral("{\"Code\":200,\"Info\":[{\"id\":7}]}")
                                         << QStringLiteral("Info.0.id") << QStringLiteral("7");
    QTest::newRow("var declaration") << QStringLiteral("var mlData = {\"a\":\"x\"};\n")
                                     << QStringLiteral("a") << QStringLiteral("x");
    QTest::newRow("let declaration") << QStringLiteral("  let pData = [\"p\",\"q\"];")
                                     << QStringLiteral("1") << QStringLiteral("q");
    QTest::newRow("array data file") << QStringLiteral("pData = [\"p\",\"q\"]") << QStringLiteral("0")
                                     << QStringLiteral("p");
    QTest::newRow("plain value") << QStringLiteral("\"text\"") << QString() << QStringLiteral("text");
}

void TestScriptDataReader::reads()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    ScriptDataReader reader;
    QVERIFY2(reader.loadText(text), qPrintable(reader.error()));
    QVERIFY(reader.ok());
    QCOMPARE(ScriptDataReader::str(walk(reader.value(), path)), expected);
}

void TestScriptDataReader::failures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("endless");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("syntax error") << QStringLiteral("lx_Data = {\"a\":\"b\"") << false;
    QTest::newRow("syntax error after var") << QStringLiteral("var x = {a:};") << false;
    QTest::newRow("unknown name") << QStringLiteral("lx_Data = notDefined.a") << false;
    QTest::newRow("throws") << QStringLiteral("(function(){ throw new Error('x'); })()") << false;
    QTest::newRow("endless loop") << QStringLiteral("lx_Data = (function(){ while(true){} })()") << true;
    QTest::newRow("endless loop after var") << QStringLiteral("var lx_Data = {}; while(true){}") << true;
    QTest::newRow("endless loop in a getter") << QStringLiteral("lx_Data = {get a(){ for(;;){} }}.a") << true;
}

void TestScriptDataReader::failures()
{
    QFETCH(QString, text);
    QFETCH(bool, endless);
    const int bound = 300;
    ScriptDataReader reader(bound);
    QVERIFY(reader.loadText(QStringLiteral("x = {\"a\":1}")));   // a value from before must not survive
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!reader.loadText(text));
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < bound + 3000, qPrintable(QString::number(elapsed)));
    if (endless)   // stopped by the watchdog, not by an error of its own
        QVERIFY2(elapsed >= bound - 50, qPrintable(QString::number(elapsed)));
    QVERIFY(!reader.ok());
    QVERIFY(!reader.error().isEmpty());
    QVERIFY(reader.value().isUndefined());
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), QString());
}

void TestScriptDataReader::keysAndArrays()
{
    ScriptDataReader reader;
    QVERIFY(reader.loadText(QStringLiteral("d = {\"zeta\":1,\"alpha\":2,\"mid\":{},\"list\":[\"x\",\"y\",\"z\"]}")));
    const QJSValue d = reader.value();
    QCOMPARE(ScriptDataReader::keys(d),
             QStringList({QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid"), QStringLiteral("list")}));

    const QJSValue list = ScriptDataReader::prop(d, QStringLiteral("list"));
    QCOMPARE(ScriptDataReader::length(list), 3);
    QCOMPARE(ScriptDataReader::keys(list), QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(ScriptDataReader::str(ScriptDataReader::at(list, 2)), QStringLiteral("z"));
    QVERIFY(ScriptDataReader::at(list, -1).isUndefined());
    QVERIFY(ScriptDataReader::at(list, 3).isUndefined());

    // Non-arrays and non-objects walk as empty.
    QCOMPARE(ScriptDataReader::length(d), 0);
    QCOMPARE(ScriptDataReader::length(ScriptDataReader::prop(d, QStringLiteral("zeta"))), 0);
    QVERIFY(ScriptDataReader::keys(ScriptDataReader::prop(d, QStringLiteral("mid"))).isEmpty());
    QVERIFY(ScriptDataReader::keys(ScriptDataReader::prop(d, QStringLiteral("zeta"))).isEmpty());
    QVERIFY(ScriptDataReader::keys(QJSValue()).isEmpty());
}

void TestScriptDataReader::toInt_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << QStringLiteral("42") << 42;
    QTest::newRow("negative fraction truncates") << QStringLiteral("-3.7") << -3;
    QTest::newRow("numeric text") << QStringLiteral("\" 17 \"") << 17;
    QTest::newRow("other text") << QStringLiteral("\"abc\"") << -1;
    QTest::newRow("empty text") << QStringLiteral("\"\"") << -1;
    QTest::newRow("null") << QStringLiteral("null") << -1;
    QTest::newRow("missing") << QStringLiteral("undefined") << -1;
    QTest::newRow("NaN") << QStringLiteral("NaN") << -1;
}

void TestScriptDataReader::toInt()
{
    QFETCH(QString, json);
    QFETCH(int, expected);
    ScriptDataReader reader;
    QVERIFY(reader.loadText(QStringLiteral("d = {\"v\":") + json + QLatin1Char('}')));
    QCOMPARE(ScriptDataReader::toInt(reader.value(), QStringLiteral("v"), -1), expected);
}

void TestScriptDataReader::fileBounds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray body = QByteArrayLiteral("lx_Data = {\"a\":\"\xe6\xb1\x89\"}");   // UTF-8 text
    const int limit = body.size();

    const auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    };
    const QString atLimit = writeFile(QStringLiteral("ok.js"), body);
    const QString overLimit = writeFile(QStringLiteral("big.js"), body + ' ');
    const QString withBom = writeFile(QStringLiteral("bom.js"), QByteArrayLiteral("\xef\xbb\xbf") + body);
    QVERIFY(!atLimit.isEmpty() && !overLimit.isEmpty() && !withBom.isEmpty());

    ScriptDataReader reader(2000, limit);
    QVERIFY2(reader.loadFile(atLimit), qPrintable(reader.error()));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), QStringLiteral("汉"));

    QVERIFY(!reader.loadFile(overLimit));
    QVERIFY(reader.value().isUndefined());
    QVERIFY(!reader.error().isEmpty());

    QVERIFY(!reader.loadFile(dir.filePath(QStringLiteral("missing.js"))));
    QVERIFY(!reader.loadFile(dir.path()));

    ScriptDataReader roomy;
    QVERIFY2(roomy.loadFile(withBom), qPrintable(roomy.error()));
    QCOMPARE(ScriptDataReader::str(roomy.value(), QStringLiteral("a")), QStringLiteral("汉"));
}

// The watchdog's interruption must not stick to the engine.
void TestScriptDataReader::usableAfterTimeout()
{
    ScriptDataReader reader(200);
    QVERIFY(!reader.loadText(QStringLiteral("x = (function(){ for(;;){} })()")));
    QVERIFY2(reader.loadText(QStringLiteral("x = {\"a\":\"after\"}")), qPrintable(reader.error()));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), QStringLiteral("after"));

    // A script that finishes within the bound is not cut short by a late watchdog.
    QVERIFY(reader.loadText(QStringLiteral("x = (function(){ var s = 0; for (var i = 0; i < 1000; ++i) s += i; return s; })()")));
    QCOMPARE(ScriptDataReader::str(reader.value()), QStringLiteral("499500"));
}

QTEST_GUILESS_MAIN(TestScriptDataReader)
#include "tst_scriptdatareader.moc"
