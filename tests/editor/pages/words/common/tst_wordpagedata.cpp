// The data files of the word pages: each file the pages' writers make reads back and is
// written again byte for byte (the empty forms and pages with content and page markup), and
// values that would end a string literal come back as they were.

#include "scriptdatareader.h"
#include "wordpagedata.h"

#include <QtTest>

#include <functional>

namespace {

// Turns a script text into a value for the pages' read functions. A text that does not load is
// only logged, and whatever the reader holds is returned, so the failure shows up in the
// comparison of the calling test, with the reader's error in the log.
DataValue parse(const QString &text)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        qWarning() << reader.error() << text;
    return reader.value();
}

// Reads a text in a page's format and writes it again.
using RoundTrip = std::function<QString(const QString &)>;
} // namespace
// Needed for RoundTrip to be a column type of the test table. The macro specialises a Qt template
// and has to stand at global scope, which is why the unnamed namespace is closed around it.
Q_DECLARE_METATYPE(RoundTrip)
namespace {

// Builds the round trip for one page type, which must offer a static read() and a write() whose
// result has text(). The tail is what the page's file has after the closing bracket: a semicolon
// for the new-word test and dictation, nothing for the others.
template <typename Data>
RoundTrip through(const QString &tail = QString())
{
    // The tail is captured by value because the function is stored in the test table and runs long
    // after this call has returned.
    return [tail](const QString &text) { return Data::read(parse(text)).write().text(tail); };
}

// Page three has a second format for the mobile word list, with its own read and write functions,
// so through() cannot serve it.
RoundTrip mobileWords()
{
    return [](const QString &text) { return CiYuThreePageData::readMobile(parse(text)).writeMobile().text(); };
}

// Holds both kinds of quotes, a closing script tag and a backslash followed by the letter n.
// Written without escaping, the double quote would end the string and the backslash pair would be
// read as a line break.
const QString kHostile = QStringLiteral("他说\"好\"\\n</script><img src=x onerror=alert(1)>'单'");

} // namespace

// Guards the file formats of the word pages from two sides. Texts in the exact written form go
// through read and write and must come out unchanged, which pins spacing, quotes and trailing
// commas. Values set in code go the other way, through write and read, and must come back
// unharmed. The last two tests cover input that the writers do not produce.
class TstWordPageData : public QObject
{
    Q_OBJECT

private slots:
    void writtenAsRead_data()
    {
        QTest::addColumn<RoundTrip>("roundTrip");
        QTest::addColumn<QString>("text");
        auto row = [](const char *name, const RoundTrip &rt, const char *text) {
            QTest::newRow(name) << rt << QString::fromUtf8(text);
        };
        const QString semicolon = QStringLiteral(";");
        row("new-word test empty", through<CeYanPageData>(semicolon), R"(txData={tx_bg:"",contents:[],bg:""};)");
        row("new-word test", through<CeYanPageData>(semicolon),
            R"(txData={tx_bg:"a.png",contents:["春天","花朵",""],bg:"b.jpg"};)");
        row("dictation empty", through<TingXiePageData>(semicolon),
            R"(txData={times:2,video:"",bg:"",songs:[],contents:[]};)");
        row("dictation", through<TingXiePageData>(semicolon),
            R"(txData={times:2,video:"media/a.mp4",bg:"bg.png",songs:["a.mp3",""],contents:["春天","花朵"]};)");
        row("writing empty", through<ShuXiePageData>(), R"(wData={words:[]})");
        // Differs from the row above only in having img and vol, both empty. The reader has to
        // remember that they were there, or the two files would be written alike.
        row("writing with an empty introduction", through<ShuXiePageData>(), R"(wData={img:"",vol:"",words:[]})");
        // A word without guidance has an empty string in single quotes as its modal, while one
        // with only a picture keeps the whole object with an empty txt list. Both forms have to
        // survive, as does the comma after the last word.
        row("writing", through<ShuXiePageData>(),
            R"(wData={img:"i.png",vol:"v.mp3",words:[{font:"字",modal:{title:"指导内容",txt:["先横","后竖"],img:"p.png"},vol:"z.mp3"},{font:"天",modal:'',vol:""},{font:"人",modal:{title:"指导内容",txt:[],img:"r.png"},vol:""},]})");
        row("page one empty", through<CiYuOnePageData>(),
            R"(findData = {words: [],modal: {title:"补充内容",txt:[],img:""},bg:""})");
        row("page one", through<CiYuOnePageData>(),
            R"(findData = {words: [{img:"a.png",font:"<a href='../../../../font_src/index.html?font=春' class='zc-py sz_idx' >春</a><span class='zc-py'>天<i>tiān</i></span>",vol:"a.mp3"},{img:"",font:"",vol:""},],modal: {title:"补充内容",txt:["一","二",],img:"m.png"},bg:"b.png"})");
        row("page two empty", through<CiYuTwoPageData>(),
            R"(findData = {words: [],modal:{title:"补充内容",txt:[],img:""},bg:""})");
        row("page two", through<CiYuTwoPageData>(),
            R"(findData = {words: [{main:"<span class='zc-py'>春<i>chūn</i></span>天",wArr:["春风","",],vol:"a.mp3",},{main:"",wArr:["",],vol:"",},],modal:{title:"补充内容",txt:["一",],img:"m.png"},bg:"b.png"})");
        row("page three empty", through<CiYuThreePageData>(), R"(findData = {column:1,words:[],modal:"",})");
        // The empty second group must be written again, since groups are told apart by their
        // position. This form has no comma after modal, unlike the empty one above.
        row("page three", through<CiYuThreePageData>(),
            R"(findData = {column:2,words:[[{font:"<a href='javascript:;' class='sz_idx'>春天</a>",vol:"a.mp3"},{font:"<span class='zc-py spot'>花<i>huā</i></span>朵",vol:""},],[],],modal:{title:"",txt:["一","二"],img:"m.png"}})");
        row("mobile word list empty", mobileWords(), R"(cyJson = {cyContent:[]})");
        // Here each group carries its number, so 3 may stand before 1; both order and numbers have
        // to be kept. The number is text in the file.
        row("mobile word list", mobileWords(),
            R"(cyJson = {cyContent:[{num:"3",content:["春天","<span class='spot'>花</span>朵"]},{num:"1",content:[]},]})");
        row("page four empty", through<CiYuFourPageData>(), R"(findData = {words:[],bg:"",fonts:[]})");
        row("page four", through<CiYuFourPageData>(),
            R"(findData = {words:[{font:"<span class='zc-py'>山<i>shān</i></span>上",vol:"s.mp3"},],bg:"b.png",fonts:[{font:"<a href='javascript:;' class='zc-py sz_idx '>山</a>",py:"shān"},{font:"",py:""},]})");
    }
    void writtenAsRead()
    {
        QFETCH(RoundTrip, roundTrip);
        QFETCH(QString, text);
        QCOMPARE(roundTrip(text), text);
    }

    // A value that would end its string, close the script element or break the line reads
    // back as it was (line breaks dropped where the page's writer drops them).
    void hostileValuesReadBack()
    {
        const QString noBreak = QString(kHostile).remove('\n');
        {
            CeYanPageData d;
            d.picture = d.background = kHostile;
            // The second word holds a comma, which would make three words out of two if the list
            // were joined and split again.
            d.words = QStringList{kHostile, "a,b"};
            const CeYanPageData r = CeYanPageData::read(parse(d.write().text(";")));
            QCOMPARE(r.words, (QStringList{noBreak, "a,b"}));
            QCOMPARE(r.picture, noBreak);
            // A browser ends the script element at this text even inside a string literal, so
            // escaping the quotes alone would not be enough.
            QVERIFY(!d.write().text().contains("</script"));
        }
        {
            TingXiePageData d;
            d.video = d.background = kHostile;
            d.songs = d.contents = QStringList{kHostile};
            const TingXiePageData r = TingXiePageData::read(parse(d.write().text(";")));
            QCOMPARE(r.contents, QStringList{noBreak});
            QCOMPARE(r.songs, QStringList{noBreak});
            QCOMPARE(r.video, noBreak);
        }
        {
            ShuXiePageData d;
            // Set together with img and vol because a writing page may also have neither, as in
            // its empty form; r.img below can only come back if they are written.
            d.introduction = true;
            d.img = d.vol = kHostile;
            d.rows = {struZiCiInfo{kHostile, QString(), kHostile, {kHostile, "x"}, kHostile}};
            const ShuXiePageData r = ShuXiePageData::read(parse(d.write().text()));
            QCOMPARE(r.rows.size(), 1);
            QCOMPARE(r.rows.first().font, kHostile);
            QCOMPARE(r.rows.first().txt, (QStringList{kHostile, "x"}));
            QCOMPARE(r.img, kHostile);
        }
        {
            CiYuThreePageData d;
            d.column = 1;
            d.groups = {struFenZuInfo{1, {struCiYuYinPin{kHostile, kHostile}}}};
            d.txt = QStringList{kHostile};
            const CiYuThreePageData r = CiYuThreePageData::read(parse(d.write().text()));
            QCOMPARE(r.groups.size(), 1);
            QCOMPARE(r.groups.first().words.first().font, noBreak);
            QCOMPARE(r.txt, QStringList{noBreak});
            // The same data goes through the mobile format as well, which has its own writer and
            // so needs its own check.
            const CiYuThreePageData m = CiYuThreePageData::readMobile(parse(d.writeMobile().text()));
            QCOMPARE(m.groups.first().words.first().font, noBreak);
        }
        {
            CiYuFourPageData d;
            d.lines = {struCiYuYinPin{kHostile, kHostile}};
            // The first two values are the character and its pinyin; the rest stays empty, as page
            // four's file has no place for it.
            d.characters = {struZiCiInfo{kHostile, kHostile, {}, {}, {}}};
            const CiYuFourPageData r = CiYuFourPageData::read(parse(d.write().text()));
            QCOMPARE(r.lines.first().font, noBreak);
            QCOMPARE(r.characters.first().py, noBreak);
        }
        {
            CiYuTwoPageData d;
            d.groups = {struZiCiTwoInfo{kHostile, {kHostile}, kHostile}};
            const CiYuTwoPageData r = CiYuTwoPageData::read(parse(d.write().text()));
            QCOMPARE(r.groups.first().main, noBreak);
            QCOMPARE(r.groups.first().wArr, QStringList{noBreak});
        }
        {
            CiYuOnePageData d;
            d.words = {struZiCiInfo{kHostile, {}, kHostile, {}, kHostile}};
            d.bg = kHostile;
            const CiYuOnePageData r = CiYuOnePageData::read(parse(d.write().text()));
            QCOMPARE(r.words.first().font, noBreak);
            QCOMPARE(r.bg, noBreak);
        }
    }

    // Page three's file keeps groups by position: they come back numbered 1, 2, 3 in file
    // order; words are read by index until one without keys, empty words are dropped.
    void pageThreeGroupsByPosition()
    {
        // In the first group 甲 is kept, the word with two empty values is dropped, and the one
        // with only audio is kept. The object without keys ends the group, so 丢 is never reached
        // and two words remain.
        const CiYuThreePageData d = CiYuThreePageData::read(parse(QString::fromUtf8(
            R"(findData = {column:7,words:[[{font:"甲",vol:""},{font:"",vol:""},{vol:"b.mp3"},{},{font:"丢"}],[],[{font:"乙"}]],modal:""})")));
        // The column number is taken as it stands in the file, without being held to a range.
        QCOMPARE(d.column, 7);
        QCOMPARE(d.groups.size(), 3);
        QCOMPARE(d.groups.at(0).iNum, 1);
        QCOMPARE(d.groups.at(2).iNum, 3);
        QCOMPARE(d.groups.at(0).words.size(), 2);
        QCOMPARE(d.groups.at(0).words.at(1).vol, QStringLiteral("b.mp3"));
        // An empty group still takes its place. Were it dropped, 乙 would move from group 3 to
        // group 2.
        QVERIFY(d.groups.at(1).words.isEmpty());
        QCOMPARE(d.groups.at(2).words.first().font, QStringLiteral("乙"));
    }

    // Lists are read element by element: a word holding "," stays one word; a value that is
    // no list reads as none.
    void listsReadElementByElement()
    {
        const TingXiePageData d = TingXiePageData::read(parse(QString::fromUtf8(
            R"(txData={songs:"a.mp3,b.mp3",contents:["春,天","花"]};)")));
        // The string looks like two names but is no list, so it gives no songs instead of being
        // split at the comma.
        QVERIFY(d.songs.isEmpty());
        QCOMPARE(d.contents, (QStringList{"春,天", "花"}));
        // No songs against two words: the lists differ in length, so they cannot be paired into
        // rows.
        QVERIFY(!d.rowsFit());
    }
};

QTEST_MAIN(TstWordPageData)
#include "tst_wordpagedata.moc"
