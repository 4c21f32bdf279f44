/*
 * Runs literal texts and files through ScriptDataReader and checks what can be read back, which
 * inputs are refused and what state a refusal leaves. Most tests load with loadText() or
 * loadFile(), take value(), and read it through the static helpers, which accept undefined values,
 * so a failed lookup ends as empty text or a default. The table tests pair a function ending in
 * _data with the test of the same name, which fetches the columns by name. The last table goes to
 * LiteralParser directly, because it checks bracket positions that are recorded on request. Test
 * files live in temporary directories that are removed when the test function returns.
 */
#include "scriptdatareader.h"
#include "literalparser.h"

#include <QtTest>

// Reads a dotted path ("Info.0.name") through the reader's walking helpers.
template <typename Value>
static Value walk(const Value &root, const QString &path)
{
    // An empty path has to return the root here: splitting an empty string still yields one empty
    // part, which would be looked up as a property with an empty name.
    Value v = root;
    if (path.isEmpty())
        return v;
    // "Info.0.id" takes three steps: prop "Info", at 0, prop "id". A key that itself holds a dot,
    // such as "1.5", cannot be reached this way; keysAndArrays() passes such a key to str()
    // directly.
    for (const QString &part : path.split(QLatin1Char('.'))) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        // A number counts as an index just when the current value is an array. On an object it
        // stays a property name, which is how the path "16" finds the key written as 0x10.
        v = isIndex && v.isArray() ? ScriptDataReader::at(v, index) : ScriptDataReader::prop(v, part);
    }
    return v;
}

static QString sep(ushort code)
{
    // Builds a one-character string from a code unit, so that line separators, which would be
    // invisible in the source, can be spelled as numbers. A ushort reaches no further than U+FFFF.
    return QString(QChar(code));
}

// Qt Test calls the private slots in order of declaration. A slot named with _data is no test of
// its own: it fills the table for the slot without the suffix, which then runs once for each row.
// Rename both together, or QFETCH finds no columns.
class TestScriptDataReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void numberForms_data();
    void numberForms();
    void notLiterals_data();
    void notLiterals();
    void keysAndArrays();
    void toInt_data();
    void toInt();
    void largeInputs();
    void depthBound();
    void fileBounds();
    void fileSizeNotKnownBeforehand();
    void aFileReadAfterALongerOneIsReadAlone_data();
    void aFileReadAfterALongerOneIsReadAlone();
    void valuesOutliveTheReader();
    void containersKnowWhereTheyClose_data();
    void containersKnowWhereTheyClose();
};

void TestScriptDataReader::reads_data()
{
    // The names and types here must match the QFETCH calls in reads(), and the values of each row
    // follow the order of these columns.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Shared by the first rows. It has a comma after the last item and another after the last
    // member, so each of these rows also needs trailing commas to be accepted.
    const QString page = QStringLiteral("lx_Data = {\"title\":\"第一课\",\"n\":1,\"f\":1.5,\"big\":1e21,\"b\":true,"
                                        "\"u\":undefined,\"z\":null,\"items\":[{\"name\":\"a\"},{\"name\":\"b\"},],}");
    QTest::newRow("page file, text") << page << QStringLiteral("title") << QStringLiteral("第一课");
    QTest::newRow("integer prints without .0") << page << QStringLiteral("n") << QStringLiteral("1");
    QTest::newRow("fraction") << page << QStringLiteral("f") << QStringLiteral("1.5");
    // JavaScript switches to exponent form at 1e21; 1e20 would still print as 1 followed by twenty
    // zeros.
    QTest::newRow("large number as JS prints it") << page << QStringLiteral("big") << QStringLiteral("1e+21");
    QTest::newRow("boolean") << page << QStringLiteral("b") << QStringLiteral("true");
    // Undefined, null and a missing property all read as empty text, so str() alone cannot tell
    // them apart.
    QTest::newRow("undefined value") << page << QStringLiteral("u") << QString();
    QTest::newRow("null value") << page << QStringLiteral("z") << QString();
    QTest::newRow("missing property") << page << QStringLiteral("nothing") << QString();
    // The second step runs on the undefined result of the first. It must give undefined again, so
    // that callers can walk a whole path without checking each step.
    QTest::newRow("property of missing") << page << QStringLiteral("nothing.deeper") << QString();
    QTest::newRow("array element, trailing commas") << page << QStringLiteral("items.1.name") << QStringLiteral("b");
    // The comma after the second item adds no element, so index 2 is already past the end.
    QTest::newRow("index past the end") << page << QStringLiteral("items.2.name") << QString();
    QTest::newRow("server reply (JSON)") << QStringLiteral("{\"Code\":200,\"Info\":[{\"id\":7}]}")
                                         << QStringLiteral("Info.0.id") << QStringLiteral("7");
    QTest::newRow("var declaration") << QStringLiteral("var mlData = {\"a\":\"x\"};\n")
                                     << QStringLiteral("a") << QStringLiteral("x");
    QTest::newRow("let declaration") << QStringLiteral("  let pData = [\"p\",\"q\"];")
                                     << QStringLiteral("1") << QStringLiteral("q");
    QTest::newRow("const declaration") << QStringLiteral("const c={a:'k'}") << QStringLiteral("a")
                                       << QStringLiteral("k");
    QTest::newRow("array data file") << QStringLiteral("pData = [\"p\",\"q\"]") << QStringLiteral("0")
                                     << QStringLiteral("p");
    // Covers three things at once: names chained with "=", a line break between "=" and the value,
    // and more than one semicolon at the end.
    QTest::newRow("chained assignment") << QStringLiteral("a = b=\n{x:[1]};;") << QStringLiteral("x.0")
                                        << QStringLiteral("1");
    // No assignment is needed before the value, and the empty path reads the root itself.
    QTest::newRow("plain value") << QStringLiteral("\"text\"") << QString() << QStringLiteral("text");

    // What the page editors write: bare and quoted keys, both quotes, no escaping.
    QTest::newRow("exercise layout") << QStringLiteral("lx_Data={judge:{\"title:\":\"判断题\",\"grade\":[{name:\"一年级\","
                                                       "index:0}],},sel_fill:{\"fill_txt\":[{'caption':\"c\"},]}}")
                                     << QStringLiteral("judge.title:") << QStringLiteral("判断题");
    QTest::newRow("single-quoted key") << QStringLiteral("lx_Data={sel_fill:{\"fill_txt\":[{'caption':\"c\"},]}}")
                                       << QStringLiteral("sel_fill.fill_txt.0.caption") << QStringLiteral("c");
    // The escaped quote loses its backslash, while the double quotes inside the single-quoted text
    // need none.
    QTest::newRow("single-quoted string") << QStringLiteral("d={t:'it\\'s \"so\"'}") << QStringLiteral("t")
                                          << QStringLiteral("it's \"so\"");
    QTest::newRow("raw HTML in a string") << QStringLiteral("d={t:\"（<span class='key_a'></span>）\"}")
                                          << QStringLiteral("t") << QStringLiteral("（<span class='key_a'></span>）");
    // The last element is an empty text, yet its comma is still printed, so the result ends in a
    // comma.
    QTest::newRow("array prints joined") << QStringLiteral("szData ={data_arr:[{font:[\"天\",\"tiān\",\"\"]}]}")
                                         << QStringLiteral("data_arr.0.font") << QStringLiteral("天,tiān,");
    // Follows JavaScript's array printing: the inner lists flatten to 1,2,3, then null and
    // undefined each leave an empty place between commas, and the object prints as [object
    // Object].
    QTest::newRow("nested array prints flat") << QStringLiteral("d={v:[[1,[2,3]],null,undefined,{},true]}")
                                              << QStringLiteral("v") << QStringLiteral("1,2,3,,,[object Object],true");
    QTest::newRow("object prints as such") << QStringLiteral("d={v:{}}") << QStringLiteral("v")
                                           << QStringLiteral("[object Object]");

    // Escapes of JavaScript strings.
    QTest::newRow("escapes") << QStringLiteral("d={t:\"a\\nb\\tc\\\\d\\/e\\qf\"}") << QStringLiteral("t")
                             << QStringLiteral("a\nb\tc\\d/eqf");
    QTest::newRow("\\x escape") << QStringLiteral("d={t:'\\x41\\x7e'}") << QStringLiteral("t") << QStringLiteral("A~");
    QTest::newRow("\\u escape") << QStringLiteral("d={t:\"\\u6c49\\u5B57\"}") << QStringLiteral("t")
                                << QStringLiteral("汉字");
    // U+1F600 lies above U+FFFF and becomes a surrogate pair in the QString. The second escape
    // shows that the braces also take fewer than four digits.
    QTest::newRow("\\u{} escape") << QStringLiteral("d={t:\"\\u{1F600}\\u{41}\"}") << QStringLiteral("t")
                                  << QString(QString::fromUcs4(U"\U0001F600") + QLatin1Char('A'));
    // A QString carries its length, so the comparison covers the "b" after the NUL as well; text
    // cut at the NUL would fail.
    QTest::newRow("\\0 escape") << QStringLiteral("d={t:'a\\0b'}") << QStringLiteral("t")
                                << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    // A backslash before a line break removes both, and CR LF counts as one break. The blank
    // before each backslash belongs to the text and stays.
    QTest::newRow("line continuation") << QStringLiteral("d={t:'one \\\ntwo \\\r\nthree'}") << QStringLiteral("t")
                                       << QStringLiteral("one two three");
    // JavaScript allows these two separators unescaped inside quoted strings, unlike LF and CR,
    // which the row "raw line break in a string" expects to be refused.
    QTest::newRow("U+2028 and U+2029 inside a string")
        << QString(QStringLiteral("d={t:\"a") + sep(0x2028) + QStringLiteral("b") + sep(0x2029) + QStringLiteral("\"}"))
        << QStringLiteral("t") << QString(QStringLiteral("a") + sep(0x2028) + QStringLiteral("b") + sep(0x2029));
    // "$ {" with a blank between is plain text, not a substitution, and a raw line break is
    // allowed between backticks. A real "${" is refused, see notLiterals_data().
    QTest::newRow("backticks without substitution") << QStringLiteral("d={t:`a\\`b $ {c}\nd`}") << QStringLiteral("t")
                                                    << QStringLiteral("a`b $ {c}\nd");

    // Comments, white space and the rest of the file around the literal.
    QTest::newRow("comments") << QStringLiteral("// page data\n/* made\nby hand */ d = { /* c */ a: 1, // x\n b: 2 };")
                              << QStringLiteral("b") << QStringLiteral("2");
    // The byte-order mark, the no-break space and the ideographic space U+3000 must all be skipped
    // as white space outside strings.
    QTest::newRow("byte-order mark and no-break spaces")
        << QString(QChar(0xFEFF) + QStringLiteral("d") + QChar(0xA0) + QStringLiteral("={a:1}") + QChar(0x3000))
        << QStringLiteral("a") << QStringLiteral("1");
    // A number used as a key is stored under the name JavaScript prints for it, so 0x10 is found
    // as "16" and 1.50 would be "1.5".
    QTest::newRow("numeric keys") << QStringLiteral("d={1.50:'x',0x10:'y'}") << QStringLiteral("16")
                                  << QStringLiteral("y");
    QTest::newRow("repeated key: last value") << QStringLiteral("d={a:1,b:2,a:3}") << QStringLiteral("a")
                                              << QStringLiteral("3");
    // Eighteen different keys, with k1 given again at the end. The last value must win in a large
    // object just as it does in the small one above.
    QTest::newRow("repeated key in a large object")
        << QStringLiteral("d={k0:0,k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9,k10:10,k11:11,k12:12,k13:13,k14:14,"
                          "k15:15,k16:16,k17:17,k1:'again'}")
        << QStringLiteral("k1") << QStringLiteral("again");
    QTest::newRow("key lookup in a large object")
        << QStringLiteral("d={k0:0,k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9,k10:10,k11:11,k12:12,k13:13,k14:14,"
                          "k15:15,k16:16,k17:17}")
        << QStringLiteral("k16") << QStringLiteral("16");
    QTest::newRow("element by index name") << QStringLiteral("d=[[\"a\",\"b\"]]") << QStringLiteral("0.1")
                                           << QStringLiteral("b");
    // The two commas leave element 1 without a value. It reads as undefined, hence as empty text,
    // but still counts in the length.
    QTest::newRow("hole reads empty") << QStringLiteral("d=[1,,3]") << QStringLiteral("1") << QString();
}

void TestScriptDataReader::reads()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    ScriptDataReader reader;
    QVERIFY2(reader.loadText(text), qPrintable(reader.error()));
    QVERIFY(reader.ok());
    // One comparison serves the whole table because str() turns whatever walk() reaches, undefined
    // included, into text.
    QCOMPARE(ScriptDataReader::str(walk(reader.value(), path)), expected);
}

// Numbers read as callers read them: the text as JavaScript prints the number, and the int.
void TestScriptDataReader::numberForms_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");   // toInt with -1 for "no int"

    QTest::newRow("300") << "300" << "300" << 300;
    // The text keeps the fraction, while the int is cut toward zero: 1.5 gives 1 and -3.7 gives
    // -3, not -4.
    QTest::newRow("1.5") << "1.5" << "1.5" << 1;
    QTest::newRow("1.50") << "1.50" << "1.5" << 1;
    QTest::newRow("negative fraction") << "-3.7" << "-3.7" << -3;
    QTest::newRow("plus sign") << "+5" << "5" << 5;
    QTest::newRow("sign apart") << "- 5" << "-5" << -5;
    // The sign of a negative zero is lost in the text, as in JavaScript.
    QTest::newRow("minus zero") << "-0" << "0" << 0;
    QTest::newRow("leading dot") << ".5" << "0.5" << 0;
    QTest::newRow("trailing dot") << "5." << "5" << 5;
    QTest::newRow("exponent") << "1.5e3" << "1500" << 1500;
    QTest::newRow("exponent with sign") << "25E-1" << "2.5" << 2;
    QTest::newRow("hex") << "0x1F" << "31" << 31;
    // Two literals share a row through the array: 0o17 is 8 + 7 = 15 and 0b101 is 4 + 1 = 5. An
    // array has no int, so the default -1 comes back.
    QTest::newRow("octal and binary") << "[0o17,0b101]" << "15,5" << -1;
    // The top of the int range. A value beyond either end, such as -2147483649, which is one below
    // the smallest int, must give the default and not wrap around or stick at the limit.
    QTest::newRow("largest int") << "2147483647" << "2147483647" << 2147483647;
    QTest::newRow("big id") << "3000000000" << "3000000000" << -1;
    QTest::newRow("big negative id") << "-2147483649" << "-2147483649" << -1;
    // The literal is 2^53 + 1, which a double cannot hold; it rounds to the even neighbour 2^53,
    // and that is what prints.
    QTest::newRow("past 2^53") << "9007199254740993" << "9007199254740992" << -1;
    // Twenty-one digits are still printed in full; the next row is the first size that takes an
    // exponent.
    QTest::newRow("21 digits") << "123456789012345680000" << "123456789012345680000" << -1;
    QTest::newRow("1e21") << "1e21" << "1e+21" << -1;
    // On the small side the change comes between 0.000001, printed plainly, and 1e-7, printed with
    // an exponent.
    QTest::newRow("small") << "0.000001" << "0.000001" << 0;
    QTest::newRow("smaller") << "1e-7" << "1e-7" << 0;
    QTest::newRow("tiny") << "123e-20" << "1.23e-18" << 0;
    QTest::newRow("denormal") << "5e-324" << "5e-324" << 0;
    // Too small even for a denormal, so it becomes 0, which is an ordinary int. Overflow, in the
    // next row, becomes Infinity, which has no int.
    QTest::newRow("underflow") << "1e-400" << "0" << 0;
    QTest::newRow("overflow") << "1e400" << "Infinity" << -1;
    // A minus sign, a 1 and 400 zeros: the value is -1e400 written without an exponent, so plain
    // digits must overflow in the same way.
    QTest::newRow("long overflow") << "-1" + QString(400, QLatin1Char('0')) << "-Infinity" << -1;
    QTest::newRow("shortest digits") << "0.1" << "0.1" << 0;
    QTest::newRow("double max") << "1.7976931348623157e308" << "1.7976931348623157e+308" << -1;
    QTest::newRow("NaN") << "NaN" << "NaN" << -1;
    QTest::newRow("Infinity") << "-Infinity" << "-Infinity" << -1;
    // Quoted numbers convert too, under the same rules: fractions are cut, and a value outside the
    // int range gives the default.
    QTest::newRow("number as text") << "\"300\"" << "300" << 300;
    QTest::newRow("fraction as text") << "\"1.5\"" << "1.5" << 1;
    QTest::newRow("big id as text") << "\"12345678901\"" << "12345678901" << -1;
    QTest::newRow("true") << "true" << "true" << 1;
}

void TestScriptDataReader::numberForms()
{
    QFETCH(QString, literal);
    QFETCH(QString, text);
    QFETCH(int, number);
    ScriptDataReader reader;
    // The literal becomes the member v, so both reads below go through the overloads that take a
    // key. A row whose number is -1 means that this default came back.
    QVERIFY2(reader.loadText(QStringLiteral("d = {v: ") + literal + QStringLiteral("}")), qPrintable(reader.error()));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("v")), text);
    QCOMPARE(ScriptDataReader::toInt(reader.value(), QStringLiteral("v"), -1), number);
}

// Texts that would run code, or that are no data literal at all, are unreadable files: at
// once, without running anything (no hang, no abort, no memory blow-up).
void TestScriptDataReader::notLiterals_data()
{
    QTest::addColumn<QString>("text");

    // Code that a script engine would run, and hang or crash on, when the value is read.
    QTest::newRow("getter") << QStringLiteral("lx_Data = {get a(){ for(;;){} }}");
    QTest::newRow("toString") << QStringLiteral("lx_Data = {a: {toString: function(){ for(;;){} }}}");
    QTest::newRow("toString method") << QStringLiteral("lx_Data = {a: {toString(){ while(true){} }}}");
    QTest::newRow("Proxy") << QStringLiteral("lx_Data = new Proxy({}, {get: function(){ for(;;){} }})");
    QTest::newRow("huge array") << QStringLiteral("lx_Data = new Array(2e9).fill(1)");
    QTest::newRow("huge string") << QStringLiteral("lx_Data = {a: \"x\".repeat(1<<30)}");
    QTest::newRow("endless loop") << QStringLiteral("lx_Data = (function(){ while(true){} })()");
    // The declaration is a valid literal by itself. The text must still be refused as a whole,
    // because something other than white space, comments or semicolons follows the value.
    QTest::newRow("endless loop after var") << QStringLiteral("var lx_Data = {}; while(true){}");
    QTest::newRow("throws") << QStringLiteral("(function(){ throw new Error('x'); })()");
    QTest::newRow("template substitution") << QStringLiteral("d = {a: `${globalThis.x = 1}`}");
    QTest::newRow("operator") << QStringLiteral("d = {a: 1 + 2}");
    QTest::newRow("unknown name") << QStringLiteral("lx_Data = notDefined.a");
    QTest::newRow("name as value") << QStringLiteral("d = {a: b}");
    QTest::newRow("shorthand property") << QStringLiteral("d = {a}");
    QTest::newRow("computed key") << QStringLiteral("d = {[k]: 1}");
    // Parentheses are refused even around plain data, since they belong to expressions and not to
    // the literal grammar accepted here.
    QTest::newRow("parenthesised") << QStringLiteral("d = ({a: 1})");

    // Broken texts.
    QTest::newRow("empty") << QString();
    QTest::newRow("only a name") << QStringLiteral("lx_Data = ");
    QTest::newRow("only white space and comments") << QStringLiteral("  // nothing\n/* here */ ;");
    QTest::newRow("object not closed") << QStringLiteral("lx_Data = {\"a\":\"b\"");
    QTest::newRow("string not closed") << QStringLiteral("d = {a: \"b}");
    QTest::newRow("comment not closed") << QStringLiteral("d = {a: 1} /* end");
    QTest::newRow("missing value after var") << QStringLiteral("var x = {a:};");
    QTest::newRow("two declarations") << QStringLiteral("var a = {}, b = {};");
    // An empty place between commas is an error in an object, although the same thing in an array
    // is a hole.
    QTest::newRow("empty member") << QStringLiteral("d = {a:1,,b:2}");
    QTest::newRow("missing comma") << QStringLiteral("d = [1 2]");
    // The \n in this source is a real line break within the quoted text. With a backslash before
    // it, it would be a line continuation and be accepted.
    QTest::newRow("raw line break in a string") << QStringLiteral("d = {a: \"one\ntwo\"}");
    QTest::newRow("legacy octal number") << QStringLiteral("d = {a: 010}");
    QTest::newRow("octal escape") << QStringLiteral("d = {a: '\\101'}");
    QTest::newRow("bad \\x escape") << QStringLiteral("d = {a: '\\x4'}");
    QTest::newRow("bad \\u escape") << QStringLiteral("d = {a: '\\u12'}");
    // The largest Unicode code point is 10FFFF, so this is the first value past it.
    QTest::newRow("code point too large") << QStringLiteral("d = {a: '\\u{110000}'}");
    // A number must not be followed directly by a letter; otherwise "3" would be read and "in"
    // left over.
    QTest::newRow("number run into a name") << QStringLiteral("d = {a: 3in}");
    QTest::newRow("exponent without digits") << QStringLiteral("d = {a: 1e}");
    QTest::newRow("sign before a text") << QStringLiteral("d = {a: -'5'}");
    QTest::newRow("text after the value") << QStringLiteral("d = {a: 1} x");
}

void TestScriptDataReader::notLiterals()
{
    QFETCH(QString, text);
    ScriptDataReader reader;
    QVERIFY(reader.loadText(QStringLiteral("x = {\"a\":1}")));   // a value from before must not survive
    QVERIFY(!reader.loadText(text));
    QVERIFY(!reader.ok());
    QVERIFY(!reader.error().isEmpty());
    // After a failed load the value is undefined and the old member "a" reads as empty, so a
    // caller that ignores the result does not work on stale data.
    QVERIFY(reader.value().isUndefined());
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), QString());
}

void TestScriptDataReader::keysAndArrays()
{
    ScriptDataReader reader;
    QVERIFY(reader.loadText(QStringLiteral("d = {\"zeta\":1,\"alpha\":2,\"mid\":{},\"list\":[\"x\",\"y\",\"z\"]}")));
    // A copy, so the checks below do not depend on what the reader loads later.
    const auto d = reader.value();
    QCOMPARE(ScriptDataReader::keys(d),
             QStringList({QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid"), QStringLiteral("list")}));

    const auto list = ScriptDataReader::prop(d, QStringLiteral("list"));
    QCOMPARE(ScriptDataReader::length(list), 3);
    QCOMPARE(ScriptDataReader::keys(list), QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(ScriptDataReader::str(ScriptDataReader::at(list, 2)), QStringLiteral("z"));
    // An index outside the list, on either side, gives undefined, so loops and walks need no range
    // check of their own.
    QVERIFY(ScriptDataReader::at(list, -1).isUndefined());
    QVERIFY(ScriptDataReader::at(list, 3).isUndefined());

    // Non-arrays and non-objects walk as empty.
    QCOMPARE(ScriptDataReader::length(d), 0);
    QCOMPARE(ScriptDataReader::length(ScriptDataReader::prop(d, QStringLiteral("zeta"))), 0);
    QVERIFY(ScriptDataReader::keys(ScriptDataReader::prop(d, QStringLiteral("mid"))).isEmpty());
    QVERIFY(ScriptDataReader::keys(ScriptDataReader::prop(d, QStringLiteral("zeta"))).isEmpty());
    // decltype(d)() makes a default value of the same type, which must list no keys either.
    QVERIFY(ScriptDataReader::keys(decltype(d)()).isEmpty());

    // A repeated key keeps its first place; keys that are element indices come first, in
    // numeric order, as the script engine lists them.
    QVERIFY(reader.loadText(QStringLiteral("d = {b:1, \"2\":2, \"1\":3, \"01\":4, a:5, \"4294967295\":6, "
                                           "\"4294967294\":7, b:8}")));
    QCOMPARE(ScriptDataReader::keys(reader.value()),
             QStringList({"1", "2", "4294967294", "b", "01", "a", "4294967295"}));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("b")), QStringLiteral("8"));
    // 0x10 becomes "16", an index name, and moves to the front. The other three are not
    // whole-number indices and keep their order under the names JavaScript prints, so .5 is listed
    // as "0.5".
    QVERIFY(reader.loadText(QStringLiteral("d = {1.50:'x', 0x10:'y', 1e21:'z', .5:'w'}")));
    QCOMPARE(ScriptDataReader::keys(reader.value()), QStringList({"16", "1.5", "1e+21", "0.5"}));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("1.5")), QStringLiteral("x"));

    // Holes count in the length but have no key; a trailing comma adds nothing.
    QVERIFY(reader.loadText(QStringLiteral("d = [1,,3,]")));
    QCOMPARE(ScriptDataReader::length(reader.value()), 3);
    QCOMPARE(ScriptDataReader::keys(reader.value()), QStringList({"0", "2"}));
    QCOMPARE(ScriptDataReader::str(reader.value()), QStringLiteral("1,,3"));
    // The single comma ends one hole and nothing follows it, so the length is 1, neither 0 nor 2.
    QVERIFY(reader.loadText(QStringLiteral("d = [,]")));
    QCOMPARE(ScriptDataReader::length(reader.value()), 1);
}

void TestScriptDataReader::toInt_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << QStringLiteral("42") << 42;
    QTest::newRow("negative fraction truncates") << QStringLiteral("-3.7") << -3;
    // Blanks around a number in quotes are ignored.
    QTest::newRow("numeric text") << QStringLiteral("\" 17 \"") << 17;
    QTest::newRow("numeric text with fraction") << QStringLiteral("\"2.9\"") << 2;
    QTest::newRow("other text") << QStringLiteral("\"abc\"") << -1;
    // Differs from JavaScript's own conversion, where an empty text counts as 0; here it means "no
    // number" and gives the default.
    QTest::newRow("empty text") << QStringLiteral("\"\"") << -1;
    // A boolean is a number here, 0 or 1, while null in the next row counts as no value.
    QTest::newRow("false") << QStringLiteral("false") << 0;
    QTest::newRow("null") << QStringLiteral("null") << -1;
    QTest::newRow("missing") << QStringLiteral("undefined") << -1;
    // No conversion through text takes place: [1] would print as "1", yet it has no int.
    QTest::newRow("array") << QStringLiteral("[1]") << -1;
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

// Sizes that broke the script engine: a 1.2 MB file with a 600,000-number array, and a
// reply-sized text of 600,000 rows.
void TestScriptDataReader::largeInputs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int count = 600000;
    QByteArray numbers = "lx_Data = [";
    // Each number takes two bytes, its digit and a comma, and the 16 leaves room for the text
    // around them, so appending does not reallocate.
    numbers.reserve(2 * count + 16);
    for (int i = 0; i < count; ++i) {
        // The digits repeat 0 to 9, so the last element, number 599999, is 9. The comma after it
        // must not add an element, or the length check fails.
        numbers += char('0' + i % 10);
        numbers += ',';
    }
    numbers += "];";
    QVERIFY(numbers.size() > 1200000);
    QFile file(dir.filePath(QStringLiteral("json.js")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(numbers), qint64(numbers.size()));
    // Closing flushes the buffered bytes; the reader opens the file by name and could otherwise
    // see a shorter one.
    file.close();

    ScriptDataReader reader;
    QVERIFY2(reader.loadFile(file.fileName()), qPrintable(reader.error()));
    QCOMPARE(ScriptDataReader::length(reader.value()), count);
    QCOMPARE(ScriptDataReader::str(ScriptDataReader::at(reader.value(), count - 1)), QStringLiteral("9"));

    QString rows = QStringLiteral("{\"Code\":0,\"Info\":[");
    // The longest rows have 31 characters, so 40 for each row is enough to build the text without
    // reallocating.
    rows.reserve(count * 40);
    for (int i = 0; i < count; ++i)
        rows += QStringLiteral("{\"id\":%1,\"name\":\"行%1\"},").arg(i);
    rows += QStringLiteral("]}");
    QVERIFY2(reader.loadText(rows), qPrintable(reader.error()));
    const auto info = ScriptDataReader::prop(reader.value(), QStringLiteral("Info"));
    QCOMPARE(ScriptDataReader::length(info), count);
    // The last row is reached by index, and its name must match its number, which shows that no
    // row was lost or shifted on the way.
    QCOMPARE(ScriptDataReader::str(ScriptDataReader::at(info, count - 1), QStringLiteral("name")),
             QStringLiteral("行%1").arg(count - 1));
}

// Nesting is bounded, and a text nested past the bound fails without exhausting the stack.
void TestScriptDataReader::depthBound()
{
    ScriptDataReader reader;
    // Written as a number on purpose of the check: 512 levels load and 513 fail. If the default
    // bound of the reader changes, this has to change with it.
    const int bound = 512;
    QVERIFY2(reader.loadText(QString(bound, QLatin1Char('[')) + QString(bound, QLatin1Char(']'))),
             qPrintable(reader.error()));
    QVERIFY(!reader.loadText(QString(bound + 1, QLatin1Char('[')) + QString(bound + 1, QLatin1Char(']'))));
    QVERIFY(reader.error().contains(QStringLiteral("nested")));
    // The second brace already stands where a key is expected, so the text fails early whatever
    // its length.
    QVERIFY(!reader.loadText(QStringLiteral("d = ") + QString(1000000, QLatin1Char('{'))));
    // Properly closed, so apart from its depth the text is valid. It has to be stopped at the
    // bound, before a million levels of nesting use up the stack.
    QVERIFY(!reader.loadText(QString(1000000, QLatin1Char('[')) + QString(1000000, QLatin1Char(']'))));
}

void TestScriptDataReader::fileBounds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The Chinese character takes three bytes but is one character in a QString: the body is 21
    // bytes long and 19 characters. That difference matters for the two kinds of bound below.
    const QByteArray body = QByteArrayLiteral("lx_Data = {\"a\":\"\xe6\xb1\x89\"}");   // UTF-8 text
    const int limit = body.size();

    // Returns an empty path on failure, because QVERIFY leaves with a plain return and cannot be
    // used in a lambda that returns a value. The caller checks all paths together. The file is
    // closed, and so flushed, when f goes out of scope.
    const auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    };
    const QString atLimit = writeFile(QStringLiteral("ok.js"), body);
    // One blank more than the limit. The blank is harmless to the parser, so the size is the one
    // reason to refuse this file.
    const QString overLimit = writeFile(QStringLiteral("big.js"), body + ' ');
    const QString withBom = writeFile(QStringLiteral("bom.js"), QByteArrayLiteral("\xef\xbb\xbf") + body);
    QVERIFY(!atLimit.isEmpty() && !overLimit.isEmpty() && !withBom.isEmpty());

    ScriptDataReader reader;
    reader.setMaxBytes(limit);
    QVERIFY2(reader.loadFile(atLimit), qPrintable(reader.error()));
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")), QStringLiteral("汉"));

    QVERIFY(!reader.loadFile(overLimit));
    // The previous load succeeded, so this also checks that a file refused for its size clears the
    // old value.
    QVERIFY(reader.value().isUndefined());
    QVERIFY(!reader.error().isEmpty());

    // Texts are bounded by their length in characters.
    QVERIFY(reader.loadText(QString::fromUtf8(body)));
    // 19 characters plus 21 blanks make 40, past the bound of 21.
    QVERIFY(!reader.loadText(QString::fromUtf8(body) + QString(limit, QLatin1Char(' '))));

    QVERIFY(!reader.loadFile(dir.filePath(QStringLiteral("missing.js"))));
    QVERIFY(!reader.loadFile(dir.path()));

    // The byte-order mark adds three bytes, which would exceed the small limit above, so this file
    // needs a reader with the default bound. The mark must not disturb the parse.
    ScriptDataReader roomy;
    QCOMPARE(roomy.maxBytes(), ScriptDataReader::kDefaultMaxBytes);
    QVERIFY2(roomy.loadFile(withBom), qPrintable(roomy.error()));
    QCOMPARE(ScriptDataReader::str(roomy.value(), QStringLiteral("a")), QStringLiteral("汉"));
}

// A file whose size the system reports as 0 (as /proc does; a file that grows while it is
// read looks the same) is read to its end, and the bound still holds on what is read.
void TestScriptDataReader::fileSizeNotKnownBeforehand()
{
    const QString path = QStringLiteral("/proc/sys/kernel/pid_max");   // one number and a line end
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0)
        QSKIP("no /proc file of unreported size on this system");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read independently of the reader, so its content serves as the expected value and its length
    // as the exact bound.
    const QByteArray text = file.readAll();
    QVERIFY(text.size() > 2);

    ScriptDataReader unbounded;
    unbounded.setMaxBytes(-1);
    ScriptDataReader roomy;
    // The same file has to load both with -1 as the bound and with the default one.
    for (ScriptDataReader *reader : {&unbounded, &roomy}) {
        QVERIFY2(reader->loadFile(path), qPrintable(reader->error()));
        QCOMPARE(ScriptDataReader::str(reader->value()), QString::fromLatin1(text.trimmed()));
    }

    ScriptDataReader tight;
    // One byte less than the content. A check of the reported size, 0, would let the file pass, so
    // the bound must be applied to the bytes read. Looking for "larger" in the error rules out a
    // refusal for another reason.
    tight.setMaxBytes(text.size() - 1);
    QVERIFY(!tight.loadFile(path));
    QVERIFY2(tight.error().contains(QStringLiteral("larger")), qPrintable(tight.error()));
    // The exact size is allowed, and the same reader works again after its failure.
    tight.setMaxBytes(text.size());
    QVERIFY2(tight.loadFile(path), qPrintable(tight.error()));
}

// Files go through a buffer kept from one file to the next: a shorter file read after a longer
// one must read as itself, never with the longer one's bytes behind it.
void TestScriptDataReader::aFileReadAfterALongerOneIsReadAlone_data()
{
    QTest::addColumn<QByteArray>("longer");
    QTest::addColumn<QByteArray>("shorter");
    QTest::addColumn<QString>("expected");   // "a" of the shorter file, or "" when it is no literal
    // Long enough that each shorter file covers just the start of what a reused buffer would still
    // hold.
    const QByteArray large = "d = {a: '" + QByteArray(200000, 'x') + "'};";
    QTest::newRow("text ends where the longer one goes on") << large << QByteArrayLiteral("d = {a: 'y'}") << "y";
    // The sharpest case: if the old bytes were read on, the x's and the closing quote and brace of
    // the longer file would complete this text and it would load.
    QTest::newRow("unclosed text") << large << QByteArrayLiteral("d = {a: 'y") << "";
    // "d = " is four bytes long, and the longer file has its "{" right after the fourth byte, so
    // leftovers would form a complete literal here.
    QTest::newRow("a literal, then a file that is none")
        << QByteArrayLiteral("d = {a: 'long enough'};") << QByteArrayLiteral("d = ") << "";
    QTest::newRow("empty file") << large << QByteArray() << "";
    // QByteArrayLiteral takes its size from the array, so the bytes after the NUL are written to
    // the file too. The text ends at the NUL, and the rest must not count as text after the value.
    QTest::newRow("ends at a NUL byte") << large << QByteArrayLiteral("d = {a: 'z'}\0 trailing") << "z";
}

void TestScriptDataReader::aFileReadAfterALongerOneIsReadAlone()
{
    QFETCH(QByteArray, longer);
    QFETCH(QByteArray, shorter);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? f.fileName() : QString();
    };
    const QString longPath = write(QStringLiteral("long.js"), longer);
    const QString shortPath = write(QStringLiteral("short.js"), shorter);
    QVERIFY(!longPath.isEmpty() && !shortPath.isEmpty());

    ScriptDataReader reader;
    QVERIFY2(reader.loadFile(longPath), qPrintable(reader.error()));
    // Another reader of the same thread shares the buffer.
    ScriptDataReader other;
    // An empty expected text stands for a file that must fail to load; reading "a" from the
    // undefined value then gives the same empty text.
    QCOMPARE(other.loadFile(shortPath), !expected.isEmpty());
    QCOMPARE(ScriptDataReader::str(other.value(), QStringLiteral("a")), expected);
    // The longer file's value is still whole.
    const int open = longer.indexOf('\'') + 1;
    QCOMPARE(ScriptDataReader::str(reader.value(), QStringLiteral("a")),
             QString::fromLatin1(longer.mid(open, longer.indexOf('\'', open) - open)));
}

void TestScriptDataReader::valuesOutliveTheReader()
{
    DataValue kept;
    {
        ScriptDataReader reader;
        QVERIFY(reader.loadText(QStringLiteral("d = {a: 'first', b: 'with \\u00e9scape'}")));
        // The copy has to survive two events: the next load, which replaces the reader's value,
        // and the end of the reader at the closing brace. One text is plain and the other has an
        // escape to decode, so both kinds are checked.
        kept = reader.value();
        QVERIFY(reader.loadText(QStringLiteral("d = {a: 'second'}")));
    }
    QCOMPARE(ScriptDataReader::str(kept, QStringLiteral("a")), QStringLiteral("first"));
    QCOMPARE(ScriptDataReader::str(kept, QStringLiteral("b")), QStringLiteral("with éscape"));
}

void TestScriptDataReader::containersKnowWhereTheyClose_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("closer");   // the text from the closing bracket on ("" for none)
    // Full of false brackets: one in a string, one in a comment, one in a key. A search for the
    // next bracket would stop at the wrong place, so the positions have to come from the parse
    // itself.
    const QString text = QStringLiteral("d = {a:[1,\"]\",[] ] /*}*/, 'b}':{c:'}'}, e:{f:{}\n}\t};\n");
    QTest::newRow("the literal") << text << "" << "};\n";
    QTest::newRow("a list with a bracket in a string") << text << "a" << "] /*";
    QTest::newRow("an empty list in a list") << text << "a.2" << "] ] /*";
    QTest::newRow("a brace in a key and a string") << text << "b}" << "}, e:";
    QTest::newRow("an empty object") << text << "e.f" << "}\n}";
    QTest::newRow("after a line break") << text << "e" << "}\t}";
    QTest::newRow("a number") << text << "a.0" << "";
}

void TestScriptDataReader::containersKnowWhereTheyClose()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, closer);
    DataValue value;
    QString error;
    // The last argument asks for the closing positions. The depth is passed with its default value
    // just to reach that argument.
    QVERIFY2(LiteralParser::parse(text, value, error, LiteralParser::kDefaultMaxDepth, true), qPrintable(error));
    const DataValue at = walk(value, path);
    QVERIFY(!at.isUndefined());
    // closedAt() is an index into the parsed text, or -1 for a value without brackets. Each closer
    // has to be unique enough for lastIndexOf() to land on the intended bracket.
    QCOMPARE(at.closedAt(), closer.isEmpty() ? -1 : text.lastIndexOf(closer));
    // Only when asked for.
    QVERIFY(LiteralParser::parse(text, value, error));
    QCOMPARE(walk(value, path).closedAt(), -1);
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestScriptDataReader)
#include "tst_scriptdatareader.moc"
