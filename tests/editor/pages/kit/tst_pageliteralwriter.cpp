// The page literal writer: data files in the spacing of their formats, byte for byte when no
// value holds a character that needs escaping; hostile values read back unchanged; misuse
// refused (and the page editor's write then keeps the old file).

#include <QtTest>

#include "cpageeditorbase.h"
#include "pageliteralwriter.h"
#include "scriptdatareader.h"

#include <functional>

using Build = std::function<void(PageLiteralWriter &)>;
// QTest::addColumn and QFETCH carry their values through QVariant, so the std::function type has
// to be declared as a metatype. The macro must stand at global scope, hence the alias outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Build)

namespace {

using W = PageLiteralWriter;

// The smallest editor that can be loaded and saved: its whole content comes from the build
// function, so a misuse can be sent through the base class's save and on to a real file.
class OneFieldEditor : public CPageEditorBase
{
public:
    // Must be set before a save: calling an empty std::function throws std::bad_function_call.
    Build build;
    // Starts as true, so a false after a save proves that savePage ran and that writePageData
    // refused the text.
    bool lastWrite = true;
    TextTools textTools() const override { return {}; }

protected:
    void loadPage(const QString &, const QString &) override {}
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        // The build gets this named writer by reference and may assign another over it; what is
        // written is whatever the writer holds after the call.
        W w(dataVariable(pageKey));
        build(w);
        lastWrite = writePageData(dataFile, w);
    }
};

} // namespace

class TstPageLiteralWriter : public QObject
{
    Q_OBJECT

private slots:
    // Each build is handed a writer without a name and first assigns one of its own, which sets
    // the variable and the text before the value.
    void formats_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("expected");

        // AfterEach puts a comma behind the last element too, hence "},]". The mode belongs to the
        // container it is given to: the objects and string lists inside still get commas only
        // between their parts.
        QTest::newRow("cards, each followed by a comma") << Build([](W &w) {
            w = W("pData");
            w.beginArray(W::AfterEach);
            w.beginObject().member("img", "a.png").key("py").strings({"ba", "ma"}).endObject();
            w.beginObject().member("img", "").key("py").strings({""}).endObject();
            w.endArray();
        }) << "" << R"(pData = [{img:"a.png",py:["ba","ma"]},{img:"",py:[""]},])";
        // AfterEach follows elements, not the opening bracket, so an empty array gets no comma.
        QTest::newRow("no cards") << Build([](W &w) { w = W("pData"); w.beginArray(W::AfterEach).endArray(); })
                                  << "" << "pData = []";
        // The second constructor argument replaces the usual " = " as it stands, so "=" leaves no
        // blanks. The quote is chosen value by value.
        QTest::newRow("single quotes, no spaces") << Build([](W &w) {
            w = W("readingJson", "=");
            w.beginObject().key("item").beginArray(W::AfterEach);
            w.beginObject().member("txt", "a", '\'').member("readingSource", "a.mp4", '\'')
                .member("readingSourceMp3", "a.mp3", '\'').endObject();
            w.endArray().endObject();
        }) << "" << "readingJson={item:[{txt:'a',readingSource:'a.mp4',readingSourceMp3:'a.mp3'},]}";
        QTest::newRow("object ending in a comma") << Build([](W &w) {
            w = W("findData");
            w.beginObject(W::AfterEach);
            w.key("content").beginObject().key("txt").strings({"A", "B"}).member("volume", "a.mp3").endObject();
            w.key("words").beginArray().beginObject().member("img", "p.png").member("font", "N").member("vol", "")
                .endObject().endArray();
            w.endObject();
        }) << "" << R"(findData = {content:{txt:["A","B"],volume:"a.mp3"},words:[{img:"p.png",font:"N",vol:""}],})";
        // The second argument of key() replaces the plain ":" for that one name: "qgtd" and "zd"
        // get a blank, "zs" and "img" do not.
        QTest::newRow("spaces after some names") << Build([](W &w) {
            w = W("mb_data");
            w.beginObject().key("zs").strings({""}).key("qgtd", ": ").strings({""}).key("zd", ": ").strings({"A"}, '\'');
            w.member("img", "", '\'').endObject();
        }) << "" << R"(mb_data = {zs:[""],qgtd: [""],zd: ['A'],img:''})";
        // An empty inner array still counts as an element, so two of them give "[[],[]]". The tail
        // is added behind the finished literal by text().
        QTest::newRow("nested empty arrays and a semicolon") << Build([](W &w) {
            w = W("txData");
            w.beginObject().key("songs").beginArray().beginArray().endArray().beginArray().endArray().endArray();
            w.key("fonts").beginArray().endArray().endObject();
        }) << ";" << "txData = {songs:[[],[]],fonts:[]};";
        QTest::newRow("space before the equals only") << Build([](W &w) {
            w = W("szData", " =");
            w.beginObject().key("data_arr").beginArray().endArray().endObject();
        }) << "" << "szData ={data_arr:[]}";
        // The quotes of a name are independent of those of its values: 'answer' stands before
        // double-quoted strings, 'content' before a single-quoted one.
        QTest::newRow("quoted names") << Build([](W &w) {
            w = W("lx_Data");
            w.beginObject().key("fill_txt", ": ").beginArray(W::AfterEach).beginObject();
            w.quotedKey("answer", '\'').strings({"天", "地"}).quotedKey("content", '\'').strings({"a"}, '\'');
            w.endObject().endArray().endObject();
        }) << "" << R"(lx_Data = {fill_txt: [{'answer':["天","地"],'content':['a']},]})";
        QTest::newRow("numbers and flags") << Build([](W &w) {
            w = W("lineData");
            w.beginObject().key("num").number(3).key("size").number(1.5).key("bc").boolean(true).endObject();
        }) << "" << "lineData = {num:3,size:1.5,bc:true}";
        // In Manual mode the comma between the members comes from comma() alone.
        QTest::newRow("commas where the editor puts them") << Build([](W &w) {
            w = W("gridData", "=");
            w.beginObject(W::Manual).member("a", "1").comma().member("b", "2").endObject();
        }) << "" << R"(gridData={a:"1",b:"2"})";
        // The other quote kind cannot end a literal: page markup keeps its bytes.
        QTest::newRow("markup keeps its single quotes") << Build([](W &w) {
            w = W("findData");
            w.beginObject().member("font", "<span class='zc-py'>春<i>chūn</i></span>").endObject();
        }) << "" << R"(findData = {font:"<span class='zc-py'>春<i>chūn</i></span>"})";
        // The value holds c, a backslash, a single quote and d. Between single quotes the
        // backslash is doubled and the quote gets its own, giving c\\\'d, while the double quotes
        // around b stay bare.
        QTest::newRow("double quotes between single quotes") << Build([](W &w) {
            w = W("pData");
            w.beginArray().string("a \"b\" c\\'d", '\'').endArray();
        }) << "" << R"(pData = ['a "b" c\\\'d'])";
        // space() is accepted here because an object is open. The calls run comma, blank, name,
        // which gives "{}, spokeTxt".
        QTest::newRow("a blank before a name") << Build([](W &w) {
            w = W("spokeData");
            w.beginObject(W::Manual).key("h1").beginObject().endObject().comma().space().key("spokeTxt", ": ");
            w.beginArray(W::AfterEach).endArray().comma().member("bg", "").endObject();
        }) << "" << R"(spokeData = {h1:{}, spokeTxt: [],bg:""})";
        // The blank in "a b" makes member() quote the name by itself, without quotedKey().
        QTest::newRow("a name that is no plain name is quoted") << Build([](W &w) {
            w = W("bsData", "=");
            w.beginObject().member("a b", "x").endObject();
        }) << "" << R"(bsData={"a b":"x"})";
    }
    void formats()
    {
        QFETCH(Build, build);
        QFETCH(QString, tail);
        QFETCH(QString, expected);
        W w;
        build(w);
        QVERIFY2(w.ok(), qPrintable(w.error()));
        QCOMPARE(w.text(tail), expected);
        // What the writer writes the reader reads.
        ScriptDataReader reader;
        QVERIFY2(reader.loadText(w.text(tail)), qPrintable(reader.error()));
    }

    void hostileValuesReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quote") << "他说\"好\"";
        QTest::newRow("single quote") << "it's";
        QTest::newRow("backslash") << "a\\b\\";
        QTest::newRow("line breaks") << "一\n二\r\n三";
        // U+2028 and U+2029 count as line ends in JavaScript, and before ES2019 they could not
        // stand raw in a string literal.
        QTest::newRow("line separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029);
        // An HTML parser ends a script element at "</script" even inside a string literal, so the
        // sequence must not appear in the text.
        QTest::newRow("script end") << "</script><script>alert(1)</script>";
        QTest::newRow("markup") << "<span class='edit-btn' data-name=\"1\">x</span>";
        QTest::newRow("closing the literal") << "\"}];alert(1);x=[{a:\"";
    }
    void hostileValuesReadBackUnchanged()
    {
        QFETCH(QString, value);
        // Both quote kinds are tried, so a value with either quote also meets the one that would
        // end its literal.
        for (const QChar quote : {QChar('"'), QChar('\'')}) {
            W w("spokeData");
            w.beginObject().member("title", value, quote).key("list").strings({value, "x"}, quote).endObject();
            QVERIFY(w.ok());
            ScriptDataReader reader;
            QVERIFY2(reader.loadText(w.text()), qPrintable(reader.error()));
            QCOMPARE(ScriptDataReader::str(reader.value(), "title"), value);
            const DataValue list = ScriptDataReader::prop(reader.value(), "list");
            // Still two elements: no quote or bracket in the value has split the list.
            QCOMPARE(ScriptDataReader::length(list), 2);
            QCOMPARE(ScriptDataReader::str(ScriptDataReader::at(list, 0)), value);
            // Nothing of the value stands outside a string: the file holds no script end.
            QVERIFY(!w.text().contains("</script", Qt::CaseInsensitive));
            QVERIFY(!w.text().contains('\n'));
        }
    }

    void misuseIsRefused_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("value without a name") << Build([](W &w) { w.beginObject().string("x").endObject(); });
        QTest::newRow("name inside an array") << Build([](W &w) { w.beginArray().key("a").string("x").endArray(); });
        QTest::newRow("name without value") << Build([](W &w) { w.beginObject().key("a").endObject(); });
        // No later call can notice the missing closer, so ok() itself has to see that the object
        // is still open.
        QTest::newRow("left open") << Build([](W &w) { w.beginObject().member("a", "b"); });
        QTest::newRow("closed twice") << Build([](W &w) { w.beginArray().endArray().endArray(); });
        QTest::newRow("wrong closer") << Build([](W &w) { w.beginArray().endObject(); });
        QTest::newRow("two literals") << Build([](W &w) { w.beginArray().endArray().beginArray().endArray(); });
        // Infinity has no number literal in JSON.
        QTest::newRow("not finite") << Build([](W &w) { w.beginArray().number(qInf()).endArray(); });
        QTest::newRow("nothing written") << Build([](W &) {});
        QTest::newRow("comma where the writer puts them") << Build([](W &w) { w.beginArray().comma().endArray(); });
        // Written out, this name would put a statement of its own before the assignment.
        QTest::newRow("variable that is no name") << Build([](W &w) { w = W("a=1;b"); w.beginArray().endArray(); });
        QTest::newRow("blanks outside the literal") << Build([](W &w) { w.space().beginArray().endArray(); });
        QTest::newRow("backtick quotes") << Build([](W &w) { w.beginArray().string("x", '`').endArray(); });
    }
    void misuseIsRefused()
    {
        QFETCH(Build, build);
        W w;
        // A misuse does not stop the chain: the calls after it still run, and the refusal is read
        // from ok() and error() at the end.
        build(w);
        QVERIFY(!w.ok());
        QVERIFY(!w.error().isEmpty());

        // The editor's write keeps the file there.
        QTemporaryDir dir;
        const QString path = dir.path() + "/js/json.js";
        // QFile creates a missing file but not a missing directory.
        QDir().mkpath(dir.path() + "/js");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("lineData = {title:\"old\"}");
        // Closing flushes the old bytes before the editor touches the path, and lets the same
        // QFile be opened for reading later.
        f.close();
        OneFieldEditor editor;
        editor.build = [&build](W &w2) {
            // Drops the variable name given by savePage, so the build starts from the same blank
            // writer as in the direct check above.
            w2 = W();
            build(w2);
        };
        editor.load("lianyilian", path);
        QVERIFY(!editor.save("lianyilian", path));
        // Shows that the save failed at writePageData and not at an earlier step.
        QVERIFY(!editor.lastWrite);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("lineData = {title:\"old\"}"));
    }
};

// The editor is a widget, so an application object must exist before a test constructs one; the
// macro's main() provides it.
QTEST_MAIN(TstPageLiteralWriter)
#include "tst_pageliteralwriter.moc"
