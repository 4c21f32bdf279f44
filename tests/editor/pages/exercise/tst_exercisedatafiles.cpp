// The data files of the fill-in text page, the matching page and the fill-one-fill page: the
// forms they are written in, reading them back, hostile texts and picture names.

#include <QtTest>

#include "fillinpagefile.h"
#include "fillonefillpagefile.h"
#include "matchingpagefile.h"
#include "scriptdatareader.h"

namespace {

// A text that does not parse is only logged here and whatever value the reader holds is returned,
// so the failure shows up in the caller's comparison, with the reader's error in the log beside
// it.
DataValue parse(const QString &text)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        qWarning() << "not a data literal:" << reader.error() << text;
    return reader.value();
}

// Gives the bare verdict of the reader, for tests that must stop at a text that does not parse
// instead of comparing an empty value.
bool parses(const QString &text)
{
    ScriptDataReader reader;
    return reader.loadText(text);
}

// Holds a double quote, a backslash, a line break, a closing script tag and a single quote: each
// one could end a string literal or the surrounding script if it were written as it is. It has no
// comma, "、" or "：", so the list separators of these files do not split it.
const QString kHostile = QStringLiteral("q\"b\\s\nn</script>'");

struTanKuangInfo popup(int number, const QString &name, const QStringList &lines, const QString &img)
{
    struTanKuangInfo p;
    p.dataIndex = number;
    p.name = name;
    p.iconArr = lines;
    p.img = img;
    return p;
}

// Leaves hasThird at its default, which makes this a two-column row.
MatchingPageFile::Row row(const QString &l, const QString &r)
{
    MatchingPageFile::Row x;
    x.left = l;
    x.right = r;
    return x;
}

// Sets hasThird even when the text is empty, so a three-column row with a blank third field can be
// told from a two-column row.
MatchingPageFile::Row row(const QString &l, const QString &r, const QString &t)
{
    MatchingPageFile::Row x = row(l, r);
    x.hasThird = true;
    x.third = t;
    return x;
}

struTianYiTianInfo card(const QString &options, const QStringList &content, const QStringList &answer)
{
    struTianYiTianInfo c;
    c.options = options;
    c.content = content;
    c.answer = answer;
    return c;
}

} // namespace

// The _data functions pass these lists through QVariant, which needs the metatypes declared; the
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<MatchingPageFile::Row>)
Q_DECLARE_METATYPE(QList<struTianYiTianInfo>)

class TestExerciseDataFiles : public QObject
{
    Q_OBJECT

private slots:
    // ---- fill-in text page ----

    void fillInOneBlockWithoutPopups()
    {
        struWenZhangInfo block;
        block.content = QStringLiteral("春天<span class='r_line'><i class='l_c'>来</i></span>了");
        // A block's own picture is not written: the expected text has img:"" although a name is
        // set here.
        block.img = QStringLiteral("ignored.png");
        // The whole text is compared, trailing commas included, so a change in the writer's
        // spacing, key order or commas fails here.
        QCOMPARE(FillInPageFile::write({block}).text(),
                 QStringLiteral("spokeData = {spokeTxt:[{img:\"\",content:\"春天<span class='r_line'><i class='l_c'>来</i>"
                                "</span>了\",iconTxt:[]},],bg:\"\",}"));
        QCOMPARE(FillInPageFile::write({}).text(), QStringLiteral("spokeData = {spokeTxt:[],bg:\"\",}"));
    }

    void fillInPopupsReadBack()
    {
        struWenZhangInfo a;
        // In the markup data-name is the pop-up's number and data-index the position of its block,
        // counted from 0: pop-up 1 sits in block 0, pop-ups 2 and 5 in block 1.
        a.content = QStringLiteral("甲<span class='edit-btn' data-name='1' data-index='0'>一</span>");
        a.iconTxt = {popup(1, "一", {"第一行", "", "第三行"}, "p1.png")};
        struWenZhangInfo b;
        b.content = QStringLiteral("乙<span class='edit-btn' data-name='2' data-index='1'>二</span>"
                                   "<span class='edit-btn' data-name='5' data-index='1'>五</span>");
        // The number jumps from 2 to 5, so a reader that numbered pop-ups by position instead of
        // by their stored dataIndex would be caught.
        b.iconTxt = {popup(2, "二", {""}, QString()), popup(5, kHostile, {kHostile}, "p5.png")};
        const QString text = FillInPageFile::write({a, b}).text();
        // The empty middle line stays as "", so the lines after it keep their places. The matching
        // page, in contrast, leaves empty pop-up lines out.
        QVERIFY(text.contains(QStringLiteral("{name:\"一\",dataIndex:\"1\",iconArr:[\"第一行\",\"\",\"第三行\"],img:\"p1.png\"},")));
        QVERIFY(parses(text));
        const FillInPageFile::Loaded loaded = FillInPageFile::read(parse(text));
        QVERIFY(loaded.hasBlocks);
        QCOMPARE(loaded.blocks.size(), 2);
        QCOMPARE(loaded.blocks.at(0).content, a.content);
        QCOMPARE(loaded.blocks.at(1).content, b.content);
        // Reading does not hand pop-ups back inside their blocks: they are gathered in one list
        // for the page, in block order, and iconTxt stays empty. Here one from the first block and
        // two from the second give three.
        QVERIFY(loaded.blocks.at(0).iconTxt.isEmpty());
        QCOMPARE(loaded.popups.size(), 3);
        const QList<struTanKuangInfo> want = {a.iconTxt.at(0), b.iconTxt.at(0), b.iconTxt.at(1)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(loaded.popups.at(i).dataIndex, want.at(i).dataIndex);
            QCOMPARE(loaded.popups.at(i).name, want.at(i).name);
            QCOMPARE(loaded.popups.at(i).iconArr, want.at(i).iconArr);
            QCOMPARE(loaded.popups.at(i).img, want.at(i).img);
        }
    }

    void fillInPopupFields_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("img");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "{name:\"t\",dataIndex:\"3\",iconArr:[],img:\"a.png\"}" << 3 << "a.png" << false;
        // A number that cannot be converted becomes 0, and the pop-up is still returned.
        QTest::newRow("number not decimal") << "{dataIndex:\"x\"}" << 0 << "" << false;
        // A bare numeral is accepted like the quoted form the writer produces.
        QTest::newRow("number as number") << "{dataIndex:4}" << 4 << "" << false;
        // A name that is more than a plain file name is refused: img comes back empty and the flag
        // is set, while the rest of the pop-up, here number 1, is kept.
        QTest::newRow("picture up the tree") << "{dataIndex:\"1\",img:\"../../x.png\"}" << 1 << "" << true;
        QTest::newRow("picture with folder") << "{dataIndex:\"1\",img:\"a/b.png\"}" << 1 << "" << true;
        QTest::newRow("picture absolute") << "{dataIndex:\"1\",img:\"/etc/passwd\"}" << 1 << "" << true;
    }
    void fillInPopupFields()
    {
        QFETCH(QString, entry);
        QFETCH(int, number);
        QFETCH(QString, img);
        QFETCH(bool, refused);
        // Starts as the opposite of what is expected, so readPopup has to set the flag in both
        // cases; leaving it untouched fails the row.
        bool wasRefused = !refused;
        const struTanKuangInfo p = FillInPageFile::readPopup(parse(entry), &wasRefused);
        QCOMPARE(p.dataIndex, number);
        QCOMPARE(p.img, img);
        QCOMPARE(wasRefused, refused);
    }

    void fillInWithoutBlocks()
    {
        // hasBlocks tells a file without the spokeTxt array from one whose array is empty: {}
        // gives false, spokeTxt:[] gives true with no blocks.
        QVERIFY(!FillInPageFile::read(parse("spokeData = {}")).hasBlocks);
        QVERIFY(!FillInPageFile::read(DataValue()).hasBlocks);
        QVERIFY(FillInPageFile::read(parse("spokeData = {spokeTxt:[]}")).hasBlocks);
    }

    // ---- matching page ----

    void matchingForms_data()
    {
        QTest::addColumn<bool>("storedOrder");
        QTest::addColumn<QList<MatchingPageFile::Row>>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        // Stored order is written as sort "0" and random order as "1". The result lines number the
        // rows from 1 and join their fields with "－", so the row a, c becomes "1、a－c".
        QTest::newRow("two columns, stored order")
            << true << QList<MatchingPageFile::Row>{row("a", "c"), row("b", "d")} << QStringList{} << QString()
            << "lineData = {sort:\"0\",lineTxt:{two:{left:[\"a\",\"b\"],right:[\"c\",\"d\"],},thr:[]},bc:\"\","
               "result:[\"1、a－c\",\"2、b－d\"]}";
        QTest::newRow("three columns, random")
            << false << QList<MatchingPageFile::Row>{row("a", "b", "c"), row("d", "e", "f")} << QStringList{} << QString()
            << "lineData = {sort:\"1\",lineTxt:{two:{left:[\"a\",\"d\"],right:[\"b\",\"e\"],},thr:[\"c\",\"f\"]},bc:\"\","
               "result:[\"1、a－b－c\",\"2、d－e－f\"]}";
        // bc is an empty string when there is neither text nor picture and becomes an object as
        // soon as there is one of them. Of the lines "" and "b" only "b" is written.
        QTest::newRow("pop-up text, empty lines left out")
            << false << QList<MatchingPageFile::Row>{} << QStringList{"", "b"} << QString()
            << "lineData = {sort:\"1\",lineTxt:{two:{left:[],right:[],},thr:[]},bc:{title:\"\",txt:[\"b\"],img:\"\"},"
               "result:[]}";
        QTest::newRow("pop-up picture only")
            << false << QList<MatchingPageFile::Row>{} << QStringList{} << QString("p.png")
            << "lineData = {sort:\"1\",lineTxt:{two:{left:[],right:[],},thr:[]},bc:{title:\"\",txt:[],img:\"p.png\"},"
               "result:[]}";
        // A row of two empty fields is still a row: it is written as left:[""] and right:[""] with
        // the result "1、－", and one row comes back.
        QTest::newRow("empty rows")
            << false << QList<MatchingPageFile::Row>{row("", "")} << QStringList{} << QString()
            << "lineData = {sort:\"1\",lineTxt:{two:{left:[\"\"],right:[\"\"],},thr:[]},bc:\"\",result:[\"1、－\"]}";
    }
    void matchingForms()
    {
        QFETCH(bool, storedOrder);
        QFETCH(QList<MatchingPageFile::Row>, rows);
        QFETCH(QStringList, lines);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        MatchingPageFile::Page page;
        page.storedOrder = storedOrder;
        page.rows = rows;
        page.popupLines = lines;
        page.picture = picture;
        QCOMPARE(MatchingPageFile::write(page).text(), text);
        // Reads the expected text, which equals the written one at this point because a failed
        // comparison has already left the function.
        const MatchingPageFile::Page back = MatchingPageFile::read(parse(text));
        QCOMPARE(back.storedOrder, storedOrder);
        QCOMPARE(back.rows.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(back.rows.at(i).left, rows.at(i).left);
            QCOMPARE(back.rows.at(i).right, rows.at(i).right);
            QCOMPARE(back.rows.at(i).hasThird, rows.at(i).hasThird);
            QCOMPARE(back.rows.at(i).third, rows.at(i).third);
        }
        // The writer drops empty lines, so they cannot come back: {"", "b"} is compared as {"b"}.
        QStringList nonEmpty = lines;
        nonEmpty.removeAll(QString());
        QCOMPARE(back.popupLines, nonEmpty);
        QCOMPARE(back.picture, picture);
    }

    // Rows typed in three-column mode keep their third field beside them, whatever the others.
    void matchingThirdFieldsStayWithTheirRows()
    {
        MatchingPageFile::Page page;
        page.rows = {row("a", "b"), row("c", "d"), row("e", "f", "g")};
        const QString text = MatchingPageFile::write(page).text();
        // One row with a third text is enough to fill thr for the whole page. Rows without one get
        // "", which keeps "g" at index 2 beside its own row; without the padding it would move up
        // to the first row.
        QVERIFY(text.contains(QStringLiteral("thr:[\"\",\"\",\"g\"]")));
        // The result lines leave an empty third field out instead of ending in a bare "－".
        QVERIFY(text.contains(QStringLiteral("result:[\"1、a－b\",\"2、c－d\",\"3、e－f－g\"]")));
        const MatchingPageFile::Page back = MatchingPageFile::read(parse(text));
        QCOMPARE(back.rows.size(), 3);
        QCOMPARE(back.rows.at(2).third, QString("g"));
        // The column count belongs to the page when it is read: one non-empty entry in thr gives
        // every row a third field, so this row comes back with hasThird set although it was
        // written without.
        QVERIFY(back.rows.at(0).hasThird);   // a three-column page again
        QCOMPARE(back.rows.at(0).third, QString());
    }

    void matchingReading_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("threeColumns");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("refused");
        // Entries in thr that are all empty do not make a three-column page.
        QTest::newRow("third texts all empty: two columns")
            << "lineData={lineTxt:{two:{left:[\"a\"],right:[\"b\"]},thr:[\"\"]}}" << 1 << false << "" << false;
        // A right column shorter than the left loses no row: two left texts against one right text
        // still give two rows.
        QTest::newRow("right short") << "lineData={lineTxt:{two:{left:[\"a\",\"b\"],right:[\"c\"]}}}" << 2 << false << ""
                                     << false;
        // The refused picture leaves an otherwise readable page, with an empty picture name and
        // the flag set.
        QTest::newRow("picture up the tree")
            << "lineData={bc:{txt:[],img:\"../../x.png\"}}" << 0 << false << "" << true;
        QTest::newRow("bare picture") << "lineData={bc:{txt:[],img:\"x.png\"}}" << 0 << false << "x.png" << false;
        QTest::newRow("nothing") << "lineData={}" << 0 << false << "" << false;
    }
    void matchingReading()
    {
        QFETCH(QString, file);
        QFETCH(int, rows);
        QFETCH(bool, threeColumns);
        QFETCH(QString, picture);
        QFETCH(bool, refused);
        // Preset to the wrong answer, so that read has to write the flag itself whether or not it
        // refuses something.
        bool wasRefused = !refused;
        const MatchingPageFile::Page page = MatchingPageFile::read(parse(file), &wasRefused);
        QCOMPARE(page.rows.size(), rows);
        for (const MatchingPageFile::Row &r : page.rows)
            QCOMPARE(r.hasThird, threeColumns);
        QCOMPARE(page.picture, picture);
        QCOMPARE(wasRefused, refused);
        // No row of this table has a sort key, so this pins the default for a file without one:
        // random order.
        QVERIFY(!page.storedOrder);
    }

    void matchingHostileTexts()
    {
        MatchingPageFile::Page page;
        // The suffixes make the three columns differ, so mixing up two of them would be noticed.
        page.rows = {row(kHostile, kHostile + "r", kHostile + "t")};
        page.popupLines = QStringList{kHostile};
        // A single quote is allowed in a picture name; only the literal's quoting has to cope with
        // it.
        page.picture = QStringLiteral("p'q.png");
        const QString text = MatchingPageFile::write(page).text();
        QVERIFY(parses(text));
        // An HTML parser ends a script element at this sequence even inside a string literal, so
        // the writer has to break it up. The comparisons below show that reading puts it together
        // again unchanged.
        QVERIFY(!text.contains(QStringLiteral("</script")));
        const MatchingPageFile::Page back = MatchingPageFile::read(parse(text));
        QCOMPARE(back.rows.at(0).left, kHostile);
        QCOMPARE(back.rows.at(0).right, kHostile + "r");
        QCOMPARE(back.rows.at(0).third, kHostile + "t");
        QCOMPARE(back.popupLines, QStringList{kHostile});
        QCOMPARE(back.picture, page.picture);
    }

    // ---- fill-one-fill page ----

    void fillOneFillForms_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<struTianYiTianInfo>>("cards");
        QTest::addColumn<QString>("text");
        // In the character grid each character of options is one choice, so "地雨" becomes the
        // answer array ["地","雨"]. The card's own answers go to the result line, numbered from 1
        // and joined with "、".
        QTest::newRow("character grid")
            << int(FillOneFillPageFile::kTianZiGe)
            << QList<struTianYiTianInfo>{card("地雨", {"天<ul></ul>", "大<ul></ul>"}, {"地", "雨"})}
            << "lx_Data = {fill_txt: [{'answer':[\"地\",\"雨\"],'content':['天<ul></ul>','大<ul></ul>']},],"
               "result:[\"1：地、雨\"]}";
        // In the pinyin grid the options are split at commas and the array is called fill_py. The
        // second answer is empty, yet the result keeps its "、" at the end; that separator is what
        // lets two answers come back instead of one.
        QTest::newRow("pinyin grid")
            << int(FillOneFillPageFile::kPinYinGe)
            << QList<struTianYiTianInfo>{card("chūn,qiū", {"<span class=\"zc-py\"><ul></ul><i>chūn</i></span>天", "秋"},
                                              {"<i>chūn</i>", ""})}
            << "lx_Data = {fill_py: [{'answer':[\"chūn\",\"qiū\"],'content':['<span class=\"zc-py\"><ul></ul><i>chūn</i>"
               "</span>天','秋']},],result:[\"1：<i>chūn</i>、\"]}";
        // The style is stored only in the name of the array, so that array is written even without
        // cards.
        QTest::newRow("no cards, character grid") << int(FillOneFillPageFile::kTianZiGe) << QList<struTianYiTianInfo>{}
                                                  << "lx_Data = {fill_txt: [],result:[]}";
        QTest::newRow("no cards, pinyin grid") << int(FillOneFillPageFile::kPinYinGe) << QList<struTianYiTianInfo>{}
                                               << "lx_Data = {fill_py: [],result:[]}";
        // Without a chosen style the page is written as a character grid. Empty options give an
        // empty array rather than one empty entry, and two empty answers still leave their
        // separator in "1：、".
        QTest::newRow("two cards, no style chosen")
            << int(FillOneFillPageFile::kNoStyle)
            << QList<struTianYiTianInfo>{card("", {"a", "b"}, {"", ""}), card("x", {"<ul></ul>", "c"}, {"x", ""})}
            << "lx_Data = {fill_txt: [{'answer':[],'content':['a','b']},{'answer':[\"x\"],'content':['<ul></ul>','c']},],"
               "result:[\"1：、\",\"2：x、\"]}";
    }
    void fillOneFillForms()
    {
        QFETCH(int, style);
        QFETCH(QList<struTianYiTianInfo>, cards);
        QFETCH(QString, text);
        FillOneFillPageFile::Page page;
        page.style = style;
        page.cards = cards;
        QCOMPARE(FillOneFillPageFile::write(page).text(), text);
        const FillOneFillPageFile::Page back = FillOneFillPageFile::read(parse(text));
        // kNoStyle cannot be told from the character grid once it is written, so it is expected
        // back as kTianZiGe.
        QCOMPARE(back.style, style == FillOneFillPageFile::kPinYinGe ? int(FillOneFillPageFile::kPinYinGe)
                                                                     : int(FillOneFillPageFile::kTianZiGe));
        QCOMPARE(back.cards.size(), cards.size());
        for (int i = 0; i < cards.size(); ++i) {
            QCOMPARE(back.cards.at(i).options, cards.at(i).options);
            QCOMPARE(back.cards.at(i).content, cards.at(i).content);
            QCOMPARE(back.cards.at(i).answer, cards.at(i).answer);
        }
    }

    void fillOneFillReading_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QStringList>("firstAnswers");
        // With neither array present the reader settles on the pinyin grid, which differs from
        // what the writer does when no style is chosen.
        QTest::newRow("neither array: pinyin grid") << "lx_Data={}" << int(FillOneFillPageFile::kPinYinGe) << 0
                                                    << QStringList{};
        // Two cards against one result line: the first card is expected without answers even
        // though "1：a" is there, so a list of results that is too short is not handed out by
        // position.
        QTest::newRow("results fewer than cards")
            << "lx_Data={fill_txt:[{answer:[\"a\"],content:[\"x\"]},{answer:[],content:[]}],result:[\"1：a\"]}"
            << int(FillOneFillPageFile::kTianZiGe) << 2 << QStringList{};
        // Without the "：" there is no number to strip, and the whole text "a、b" is split into its
        // two answers.
        QTest::newRow("result without colon")
            << "lx_Data={fill_txt:[{answer:[\"a\"],content:[\"x\"]}],result:[\"a、b\"]}"
            << int(FillOneFillPageFile::kTianZiGe) << 1 << QStringList{"a", "b"};
        // Nothing after the colon means one empty answer, not an empty list.
        QTest::newRow("pinyin options with an empty one")
            << "lx_Data={fill_py:[{answer:[\"\"],content:[]}],result:[\"1：\"]}" << int(FillOneFillPageFile::kPinYinGe) << 1
            << QStringList{""};
    }
    void fillOneFillReading()
    {
        QFETCH(QString, file);
        QFETCH(int, style);
        QFETCH(int, cards);
        QFETCH(QStringList, firstAnswers);
        const FillOneFillPageFile::Page page = FillOneFillPageFile::read(parse(file));
        QCOMPARE(page.style, style);
        QCOMPARE(page.cards.size(), cards);
        // first() may not be called on an empty list, and one row expects no cards.
        if (cards)
            QCOMPARE(page.cards.first().answer, firstAnswers);
    }

    void fillOneFillCharacters()
    {
        // A character beyond the basic plane stays one option; spaces and line breaks count.
        const QString wide = QString::fromUcs4(U"\U00020000");
        // The wide character takes two QChars, so the input is five code units long but has to
        // give four options; stepping through it by QChar would cut the surrogate pair in half.
        QCOMPARE(FillOneFillPageFile::characters(QStringLiteral("地") + wide + QStringLiteral(" \n")),
                 (QStringList{"地", wide, " ", "\n"}));
    }

    void fillOneFillHostileTexts()
    {
        FillOneFillPageFile::Page page;
        page.style = FillOneFillPageFile::kPinYinGe;
        // The options are split at commas in this style; kHostile has none, so it must come back
        // as a single option.
        page.cards = {card(kHostile, {kHostile, kHostile + "2"}, {kHostile, "b"})};
        const QString text = FillOneFillPageFile::write(page).text();
        QVERIFY(parses(text));
        // The answers are written twice over, in the array and in the result line, and neither may
        // hold the closing tag as it is.
        QVERIFY(!text.contains(QStringLiteral("</script")));
        const FillOneFillPageFile::Page back = FillOneFillPageFile::read(parse(text));
        QCOMPARE(back.cards.size(), 1);
        QCOMPARE(back.cards.at(0).options, kHostile);
        QCOMPARE(back.cards.at(0).content, page.cards.at(0).content);
        QCOMPARE(back.cards.at(0).answer, page.cards.at(0).answer);
    }
};

// The page-file classes and the reader are plain data code, so a QCoreApplication is enough and
// the test needs no display.
QTEST_GUILESS_MAIN(TestExerciseDataFiles)
#include "tst_exercisedatafiles.moc"
