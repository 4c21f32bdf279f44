/*
 * Checks how text becomes a JavaScript string literal, and how a call to a script function is put
 * together from such literals. Rows of text go through JsLiteral, and the result is compared with
 * the exact characters expected, read back, or both. Literals are read back with ScriptDataReader,
 * calls by running them in a QJSEngine, so an escape has to look right and also mean the original
 * text. No state passes from one row to the next: readers and engines are made afresh inside the
 * tests.
 */
#include "jsliteral.h"
#include "scriptdatareader.h"

#include <QJSEngine>
#include <QtTest>

// QtTest pairs each slot with the one of the same name plus _data, and runs it once per row.
// QFETCH finds a value by its column's name and type, so a column renamed or retyped in one of the
// pair must change in the other too.
class TestJsLiteral : public QObject
{
    Q_OBJECT

private slots:
    void quote_data();
    void quote();
    void quoteValue_data();
    void quoteValue();
    void roundTrip_data();
    void roundTrip();
    void call_data();
    void call();
};

void TestJsLiteral::quote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("quoteChar");
    QTest::addColumn<QString>("expected");

    const QChar dq('"');
    const QChar sq('\'');
    QTest::newRow("plain") << QStringLiteral("abc 汉字 <b>") << dq << QStringLiteral("\"abc 汉字 <b>\"");
    QTest::newRow("empty") << QString() << dq << QStringLiteral("\"\"");
    QTest::newRow("plain single") << QStringLiteral("abc") << sq << QStringLiteral("'abc'");
    // quote() escapes both quote kinds whichever one encloses the text: a"b'c becomes "a\"b\'c".
    // quoteValue() differs from it in just this.
    QTest::newRow("both quotes") << QStringLiteral("a\"b'c") << dq << QStringLiteral("\"a\\\"b\\'c\"");
    QTest::newRow("both quotes, single") << QStringLiteral("a\"b'c") << sq << QStringLiteral("'a\\\"b\\'c'");
    // The text holds a backslash followed by the letter n, not a line end. Doubling the backslash
    // keeps the two from being read back as one.
    QTest::newRow("backslash") << QStringLiteral("C:\\dir\\n") << dq << QStringLiteral("\"C:\\\\dir\\\\n\"");
    QTest::newRow("line ends and tab") << QStringLiteral("a\r\nb\tc") << dq << QStringLiteral("\"a\\r\\nb\\tc\"");
    // The four-digit form matters here: the short escape \0 followed by the digit 1 would be read
    // as one octal escape, \01.
    QTest::newRow("nul before digit") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("1"))
                                      << dq << QStringLiteral("\"a\\u00001\"");
    // Before ES2019 JavaScript took these two characters for line ends, which may not stand raw
    // inside a quoted string.
    QTest::newRow("unicode line separators")
        << QString(QChar(0x2028) + QStringLiteral("x") + QChar(0x2029)) << dq
        << QStringLiteral("\"\\u2028x\\u2029\"");
    // An HTML parser ends an inline script at this tag even inside a string. The escaped slash
    // breaks the tag up, and JavaScript reads \/ as a plain slash.
    QTest::newRow("script end") << QStringLiteral("a</script>b") << dq << QStringLiteral("\"a<\\/script>b\"");
    QTest::newRow("script end, mixed case") << QStringLiteral("</ScRiPt >") << dq
                                            << QStringLiteral("\"<\\/ScRiPt >\"");
    QTest::newRow("other tags untouched") << QStringLiteral("</scrip></b>") << dq
                                          << QStringLiteral("\"</scrip></b>\"");
    // In a template literal ${ starts an expression. Every dollar is escaped, also the last one,
    // which no brace follows.
    QTest::newRow("backtick quotes") << QStringLiteral("a`b${c}$") << QChar('`')
                                     << QStringLiteral("`a\\`b\\${c}\\$`");
    QTest::newRow("dollar outside backticks untouched") << QStringLiteral("${c}`") << dq
                                                        << QStringLiteral("\"${c}`\"");
    // A surrogate without its pair has no UTF-8 form: it stays the escape it was read as.
    QTest::newRow("lone high surrogate") << QString(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << dq
                                         << QStringLiteral("\"a\\ud800b\"");
    QTest::newRow("lone low surrogate at the end") << QString(QStringLiteral("a") + QChar(0xDFFF)) << dq
                                                   << QStringLiteral("\"a\\udfff\"");
    // A low surrogate followed by a high one makes no pair, so each is escaped by itself.
    QTest::newRow("surrogates in the wrong order") << QString(QString(QChar(0xDE00)) + QChar(0xD83D)) << sq
                                                   << QStringLiteral("'\\ude00\\ud83d'");
    QTest::newRow("a pair stays a character") << QString::fromUcs4(U"\U0001F600") << dq
                                              << QString(QStringLiteral("\"") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("\""));
    // The tag name counts even where the text ends right after it, with no closing bracket.
    QTest::newRow("script end at the very end") << QStringLiteral("x</script") << dq
                                                << QStringLiteral("\"x<\\/script\"");
}

void TestJsLiteral::quote()
{
    QFETCH(QString, text);
    QFETCH(QChar, quoteChar);
    QFETCH(QString, expected);
    QCOMPARE(JsLiteral::quote(text, quoteChar), expected);
}

// A data file's value keeps the other quote kind as it is (markup such as class='key' stays
// the format's bytes); the quote in use and everything else are escaped as quote() escapes them.
void TestJsLiteral::quoteValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("quoteChar");
    QTest::addColumn<QString>("expected");

    const QChar dq('"');
    const QChar sq('\'');
    QTest::newRow("markup in double quotes") << QStringLiteral("<span class='key_a'>") << dq
                                             << QStringLiteral("\"<span class='key_a'>\"");
    QTest::newRow("markup in single quotes") << QStringLiteral("<i class=\"zc-py\">") << sq
                                             << QStringLiteral("'<i class=\"zc-py\">'");
    QTest::newRow("the quote in use") << QStringLiteral("a\"b'c") << dq << QStringLiteral("\"a\\\"b'c\"");
    QTest::newRow("the quote in use, single") << QStringLiteral("a\"b'c") << sq << QStringLiteral("'a\"b\\'c'");
    QTest::newRow("the rest as quote()") << QString(QStringLiteral("\\\n</script>") + QChar(0x2028)) << dq
                                        << QStringLiteral("\"\\\\\\n<\\/script>\\u2028\"");
}

void TestJsLiteral::quoteValue()
{
    QFETCH(QString, text);
    QFETCH(QChar, quoteChar);
    QFETCH(QString, expected);
    QCOMPARE(JsLiteral::quoteValue(text, quoteChar), expected);
    // Reads the literal back as the value of a small object, so leaving the other quote kind raw
    // is shown to lose nothing.
    ScriptDataReader reader;
    QVERIFY2(reader.loadText(QStringLiteral("d = {a:") + JsLiteral::quoteValue(text, quoteChar) + QStringLiteral("}")),
             qPrintable(reader.error()));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), text);
}

void TestJsLiteral::roundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("quotes") << QStringLiteral("say \"hi\" and 'bye'");
    QTest::newRow("backslashes") << QStringLiteral("\\\\server\\share\\");
    // Left single, this backslash would escape the closing quote and the string would run on.
    QTest::newRow("trailing backslash") << QStringLiteral("end\\");
    // A raw carriage return in a template literal is read as a line feed, so it survives backticks
    // only as an escape.
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\rfour\tfive");
    QTest::newRow("separators") << QString(QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029));
    QTest::newRow("nul") << QString(QChar(0) + QStringLiteral("12") + QChar(0));
    QTest::newRow("script") << QStringLiteral("</script><script>alert(1)</SCRIPT>");
    QTest::newRow("chinese and emoji") << QString(QStringLiteral("第一课 ") + QString::fromUcs4(U"\U0001F600"));
    // With its first quote unescaped the string would end at once and the rest would be read as
    // script.
    QTest::newRow("injection attempt") << QStringLiteral("\"};value={\"a\":\"pwned");
    QTest::newRow("template syntax") << QStringLiteral("`${globalThis.x = 1}` $ {} \\`");
    QTest::newRow("lone surrogates") << QString(QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00) + QChar(0xDBFF));
    QTest::newRow("all at once") << QString(QStringLiteral("\\\"'\n\r\t") + QChar(0) + QChar(0x2028)
                                            + QChar(0x2029) + QStringLiteral("</script>"));
}

// What a page data writer writes must read back equal from the file's bytes (UTF-8),
// whichever quote it uses.
void TestJsLiteral::roundTrip()
{
    QFETCH(QString, text);
    for (const QChar q : {QChar('"'), QChar('\''), QChar('`')}) {
        ScriptDataReader reader;
        // The literal stands once before a comma and once before a bracket. One that ended too
        // early or too late would upset what follows it.
        const QString file = QStringLiteral("lx_Data = {\"a\":") + JsLiteral::quote(text, q)
                             + QStringLiteral(",\"b\":[") + JsLiteral::quote(text, q) + QStringLiteral("]}");
        // Going through UTF-8 would replace a raw lone surrogate, so those rows pass only if it
        // was escaped.
        QVERIFY2(reader.loadText(QString::fromUtf8(file.toUtf8())), qPrintable(reader.error()));
        QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), text);
        QCOMPARE(ScriptDataReader::str(ScriptDataReader::at(ScriptDataReader::prop(reader.value(), QStringLiteral("b")), 0)),
                 text);
        // Exactly these two keys, in this order: no part of the text became a property.
        QCOMPARE(ScriptDataReader::keys(reader.value()), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }
}

void TestJsLiteral::call_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no arguments") << QStringLiteral("jsRefresh") << QStringList() << QStringLiteral("jsRefresh()");
    QTest::newRow("one") << QStringLiteral("f") << QStringList({QStringLiteral("a")}) << QStringLiteral("f(\"a\")");
    // The dotted name goes in as it is, and the empty argument still takes its place as "", so
    // three arguments stay three.
    QTest::newRow("several, escaped") << QStringLiteral("obj.set")
                                      << QStringList({QStringLiteral("x\"y"), QString(), QStringLiteral("1\n2")})
                                      << QStringLiteral("obj.set(\"x\\\"y\",\"\",\"1\\n2\")");
}

void TestJsLiteral::call()
{
    QFETCH(QString, function);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const QString code = JsLiteral::call(function, arguments);
    QCOMPARE(code, expected);

    // The call hands every argument over unchanged.
    QJSEngine engine;
    // Each function name used in the rows must lead to collect here. A new row with another name
    // needs it added, or the call ends in a ReferenceError.
    engine.evaluate(QStringLiteral("var got; var obj = {}; function collect() { got = Array.prototype.slice.call(arguments); }"
                                   " var jsRefresh = collect, f = collect; obj.set = collect;"));
    const QJSValue result = engine.evaluate(code);
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    const QJSValue got = engine.globalObject().property(QStringLiteral("got"));
    // The loop below looks only at the arguments expected, so a surplus one would show up just
    // here.
    QCOMPARE(got.property(QStringLiteral("length")).toInt(), arguments.size());
    for (int i = 0; i < arguments.size(); ++i)
        QCOMPARE(got.property(quint32(i)).toString(), arguments.at(i));
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because a
// class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestJsLiteral)
#include "tst_jsliteral.moc"
