// The data files of the picture, media, goal and evaluation pages as plain classes: the empty
// forms and the examples byte for byte, values that would break a file read back unchanged, a
// value holding "," stays one value while files without one read as before, typed markup is
// escaped, and media names from files are used only as bare names inside the page's folder.

#include <QtTest>

#include "jihepagefile.h"
#include "pianpangbushoupagefile.h"
#include "picturemediafiles.h"
#include "picturetext.h"
#include "pingjiadanpagefile.h"
#include "scriptdatareader.h"
#include "shipinpagefile.h"
#include "teachtargetpagefile.h"
#include "tupianpagefile.h"
#include "tupianthreepagefile.h"
#include "ydteachtargetpagefile.h"
#include "zhishijileipagefile.h"

#include "picturefixture.h"

#include <functional>

using PictureFixture::readFile;
using PictureFixture::writeFile;

// Lets the writer functions travel through a test data column; Maker below is an alias of this
// same type.
Q_DECLARE_METATYPE(std::function<PageLiteralWriter()>)

namespace {

using Maker = std::function<PageLiteralWriter()>;

// A text the reader refuses only gives a warning here; the reader's value is returned anyway, and
// the caller's own comparisons decide the test.
DataValue parse(const QString &text)
{
    ScriptDataReader reader;
    if (!reader.loadText(text))
        qWarning() << "not data:" << reader.error() << text;
    return reader.value();
}

// Takes the text straight from the writer to the reader, without a file on disk between them.
DataValue roundTrip(const PageLiteralWriter &w)
{
    return parse(w.text());
}

// Texts that break a file written by joining strings.
QStringList hostileTexts()
{
    // The apostrophe matters to values written in single quotes, the closing backslash to the
    // quote after it, and U+2028 counts as a line end in older script engines. "A, B" catches
    // splitting at commas, and the last text catches entities that are decoded once too often.
    return {QStringLiteral("他说\"好\""), QStringLiteral("it's"), QStringLiteral("C:\\课文\\"), QStringLiteral("</script><b>"),
            QStringLiteral("<img src=x onerror=alert(1)>"), QStringLiteral("行\u2028分"), QStringLiteral("A, B"),
            QStringLiteral("&amp;&lt;")};
}

} // namespace

// Tests share no state. They work on values in memory, apart from the media removal test, which
// builds a temporary folder of its own for each row.
class TstPicturePageFiles : public QObject
{
    Q_OBJECT

private slots:
    // Rows hold functions instead of finished writers, so write() runs inside the test body and a
    // failure is reported under its row.
    void formsByteForByte_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QString>("expected");
        // The fixed start of both evaluation rows: header and footer come from write(), which is
        // given only the rows.
        const QString grid = QStringLiteral("gridData={header:\"口语交际评价单\",footer:\"来给星涂色：能做到3☆，偶尔做不到2☆，做不到还需在努力1☆。\",main:");
        QTest::newRow("evaluation sheet, empty")
            << Maker([] { return PingJiaDanPageFile::write({}); }) << grid + QStringLiteral("[]}");
        // The blank second cell is left out, so three cells give two. A row without cells is kept
        // with an empty content array. Each row, the last included, is followed by a comma.
        QTest::newRow("evaluation sheet, rows")
            << Maker([] {
                   return PingJiaDanPageFile::write({{"倾听", {"认真听", "", "会复述"}}, {"表达", {}}});
               })
            << grid + QStringLiteral("[{left:\"倾听\",content:[\"认真听\",\"会复述\"]},{left:\"表达\",content:[]},]}");
        // No paragraphs are written as one blank string, not as an empty array, while no items
        // give an empty words array.
        QTest::newRow("collection, empty")
            << Maker([] { return JiHePageFile::write({}); })
            << QStringLiteral("findData = {content:{txt:[\"\"],volume:\"\"},words:[],}");
        // The item's third value, "old.mp3", does not reach the file: vol is written as an empty
        // string.
        QTest::newRow("collection, example")
            << Maker([] {
                   struJiHePage page;
                   page.paragraphs = QStringList{"A", "B"};
                   page.volume = "a.mp3";
                   page.items = {{"p.png", "N", "old.mp3"}};
                   return JiHePageFile::write(page);
               })
            << QStringLiteral("findData = {content:{txt:[\"A\",\"B\"],volume:\"a.mp3\"},words:[{img:\"p.png\",font:\"N\",vol:\"\"}],}");
        // The eight keys are written even without goals, each with one blank string. The uneven
        // spaces after the colons are part of the form, so a tidier writer would fail here.
        QTest::newRow("teaching goals, empty")
            << Maker([] { return TeachTargetPageFile::write({}, QString()); })
            << QStringLiteral("mb_data = {zs:[\"\"],qgtd: [\"\"],zd: [\"\"],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:''}");
        // Category 0 goes to zd, the third key: a category's number is not its key's place in the
        // file. A filled key uses single quotes, a blank one double quotes.
        QTest::newRow("teaching goals, example")
            << Maker([] { return TeachTargetPageFile::write({{"A", 0}}, QString()); })
            << QStringLiteral("mb_data = {zs:[\"\"],qgtd: [\"\"],zd: ['A'],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:''}");
        // The goals arrive as 6, 2, 0, 0, 7 and are regrouped under qt, zs, zd and jxmb. Within
        // zd, z1 stays before z2, so input order holds inside a category. The picture is stored
        // with "../imgData/" before its name.
        QTest::newRow("teaching goals, categories in file order, picture")
            << Maker([] {
                   return TeachTargetPageFile::write({{"q", 6}, {"k", 2}, {"z1", 0}, {"z2", 0}, {"j", 7}},
                                                     TeachTargetPageFile::storedPicture("m.png"));
               })
            << QStringLiteral("mb_data = {zs:['k'],qgtd: [\"\"],zd: ['z1','z2'],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],"
                              "jxmb: ['j'],qt: ['q'],img:'../imgData/m.png'}");
        // Has the same eight keys as the form above but no img, and ends with a comma after the
        // last array.
        QTest::newRow("mobile goals, empty")
            << Maker([] { return YdTeachTargetPageFile::write({}); })
            << QStringLiteral("frameHrefContent = {zs:[\"\"],qgtd: [\"\"],zd: [\"\"],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],}");
        // These goals carry no category; both are written under qt.
        QTest::newRow("mobile goals, example")
            << Maker([] { return YdTeachTargetPageFile::write({"A", "B"}); })
            << QStringLiteral("frameHrefContent = {zs:[\"\"],qgtd: [\"\"],zd: [\"\"],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],qt: ['A','B'],}");
        // The flag picks both the variable and the array: slide_data with slideArr, or
        // imgShow_data with imgArr in the next row.
        QTest::newRow("picture slides, empty")
            << Maker([] { return TuPianPageFile::write({}, true); }) << QStringLiteral("slide_data = {slideArr: [],}");
        QTest::newRow("picture list, empty")
            << Maker([] { return TuPianPageFile::write({}, false); }) << QStringLiteral("imgShow_data={imgArr: [],}");
        // A wholly blank card is still written, unlike a blank evaluation cell, so the number of
        // cards is kept.
        QTest::newRow("picture slides, cards")
            << Maker([] { return TuPianPageFile::write({{"动物", "a.png", "小猫"}, {"", "", ""}}, true); })
            << QStringLiteral("slide_data = {slideArr: [{title:\"动物\",img:\"a.png\",name:\"小猫\"},{title:\"\",img:\"\",name:\"\"},],}");
        QTest::newRow("picture-audio-text, empty")
            << Maker([] { return TuPianThreePageFile::write({{""}, "", {}}); })
            << QStringLiteral("slide_data = {content:{txt:[\"\"],volume:\"\"},slideArr:[]}");
        // The blank middle paragraph stays in its place. Slide names are in single quotes, the
        // other values in double quotes.
        QTest::newRow("picture-audio-text, content")
            << Maker([] { return TuPianThreePageFile::write({{"春天", "", "来了"}, "s.mp3", {"a.png", "b.jpg"}}); })
            << QStringLiteral("slide_data = {content:{txt:[\"春天\",\"\",\"来了\"],volume:\"s.mp3\"},slideArr:['a.png','b.jpg']}");
        QTest::newRow("knowledge, empty")
            << Maker([] { return ZhiShiJiLeiPageFile::write({}); }) << QStringLiteral("spokenArrData = {spokenArr:[]}");
        // A comma follows each entry, the last one too, while the empty list above has none.
        QTest::newRow("knowledge, example")
            << Maker([] { return ZhiShiJiLeiPageFile::write({{"a", "b.png"}, {"c", ""}}); })
            << QStringLiteral("spokenArrData = {spokenArr:[{content:\"a\",img:\"b.png\"},{content:\"c\",img:\"\"},]}");
        // Align value 2 is written as "center" and 1, used further down, as "left". Without a
        // video the src is still the folder part "media/".
        QTest::newRow("video, empty")
            << Maker([] { return ShiPinPageFile::write(2, QString(), QString()); })
            << QStringLiteral("videoData = {align:\"center\",src:\"media/\",title:\"\"}");
        QTest::newRow("video, example")
            << Maker([] { return ShiPinPageFile::write(2, "a.mp4", "T"); })
            << QStringLiteral("videoData = {align:\"center\",src:\"media/a.mp4\",title:\"T\"}");
        // Outer spaces and the line feed are removed from the title before it is written.
        QTest::newRow("video, left, title trimmed")
            << Maker([] { return ShiPinPageFile::write(1, "a.mp4", "  春晓 \n"); })
            << QStringLiteral("videoData = {align:\"left\",src:\"media/a.mp4\",title:\"春晓\"}");
        QTest::newRow("radicals, empty")
            << Maker([] { return PianPangBuShouPageFile::write(QString()); }) << QStringLiteral("bsData={img:\"\"}");
        QTest::newRow("radicals, example")
            << Maker([] { return PianPangBuShouPageFile::write("a.png"); }) << QStringLiteral("bsData={img:\"a.png\"}");
    }
    void formsByteForByte()
    {
        QFETCH(Maker, make);
        QFETCH(QString, expected);
        const PageLiteralWriter w = make();
        // Checked before the text is compared, so a refused value reports the writer's own error
        // instead of a long text difference.
        QVERIFY2(w.ok(), qPrintable(w.error()));
        QCOMPARE(w.text(), expected);
        // And the reader takes it.
        ScriptDataReader reader;
        // The forms hold bare keys, single quotes and trailing commas, which strict JSON forbids,
        // so this also fixes what the reader has to accept.
        QVERIFY2(reader.loadText(expected), qPrintable(reader.error()));
    }

    // ---- evaluation sheet
    void evaluationSheetReadsRows()
    {
        // The second row has no left and the third has a string where an array belongs. Both still
        // count as rows, with the unusable part read as empty.
        const QList<struPingJiaDanInfo> rows = PingJiaDanPageFile::read(
            parse("gridData={header:\"x\",footer:\"y\",main:[{left:\"甲\",content:[\"1\",\"2\"]},{content:[]},"
                  "{left:\"丙\",content:\"not an array\"},]}"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).left, QStringLiteral("甲"));
        QCOMPARE(rows.at(0).content, (QStringList{"1", "2"}));
        QCOMPARE(rows.at(1).left, QString());   // no left: empty
        QVERIFY(rows.at(1).content.isEmpty());
        QVERIFY(rows.at(2).content.isEmpty());
        // A main that is no array, or a default-constructed value, gives an empty list.
        QVERIFY(PingJiaDanPageFile::read(parse("gridData={main:\"x\"}")).isEmpty());
        QVERIFY(PingJiaDanPageFile::read(DataValue()).isEmpty());
    }
    void evaluationSheetValuesStayWhole_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &t : hostileTexts())
            QTest::newRow(qPrintable(t)) << t;
        // The full-width comma is tried as well, so neither kind of comma may act as a separator.
        QTest::newRow("full-width comma") << QStringLiteral("听，说");
    }
    void evaluationSheetValuesStayWhole()
    {
        QFETCH(QString, text);
        // A cell holding "," is one cell; the left text is never split.
        const QList<struPingJiaDanInfo> back =
            PingJiaDanPageFile::read(roundTrip(PingJiaDanPageFile::write({{text, {text, "b"}}})));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.at(0).left, text);
        // The neighbour "b" shows that the cell boundary holds: a split cell would give more than
        // two entries, a merged one fewer.
        QCOMPARE(back.at(0).content, (QStringList{text, "b"}));
    }
    void evaluationSheetDropsLineFeedsAndEmptyCells()
    {
        // Line feeds are removed without a space in their place, so "a\nb" becomes "ab". The blank
        // cells on both sides vanish, which leaves one cell of three.
        const PageLiteralWriter w = PingJiaDanPageFile::write({{"左\n边", {"", "a\nb", ""}}});
        QVERIFY(!w.text().contains('\n'));
        const QList<struPingJiaDanInfo> back = PingJiaDanPageFile::read(roundTrip(w));
        QCOMPARE(back.at(0).left, QStringLiteral("左边"));
        QCOMPARE(back.at(0).content, QStringList{"ab"});
    }

    // ---- picture pages
    void pictureCardsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &t : hostileTexts())
            QTest::newRow(qPrintable(t)) << t;
        // Brackets are turned into markup on writing and must be turned back on reading, or the
        // text would return changed.
        QTest::newRow("pinyin") << QStringLiteral("花(huā)朵(duǒ)");
    }
    void pictureCardsRoundTrip()
    {
        QFETCH(QString, text);
        // Both forms are tried because they differ in array name, while read() is not told which
        // one it gets.
        for (bool slide : {true, false}) {
            const PageLiteralWriter w = TuPianPageFile::write({{text, "a.png", text}}, slide);
            const QList<struTuPianInfo> back = TuPianPageFile::read(roundTrip(w));
            QCOMPARE(back.size(), 1);
            QCOMPARE(back.at(0).title, text);
            QCOMPARE(back.at(0).name, text);
            QCOMPARE(back.at(0).img, QStringLiteral("a.png"));
        }
    }
    void pictureCardsAreMarkup()
    {
        // Pinyin in brackets becomes a zc-py span; typed markup is text on the page.
        QCOMPARE(TuPianPageFile::toMarkup("花(huā)"), QStringLiteral("<span class='zc-py'>花<i>huā</i></span>"));
        // Both halves are needed: the tag must be visible as escaped text, and no live copy of it
        // may remain.
        const QString hostile = TuPianPageFile::toMarkup("<img src=x onerror=alert(1)>");
        QVERIFY2(hostile.startsWith("&lt;img src=x") && !hostile.contains("<img"), qPrintable(hostile));
        QCOMPARE(TuPianPageFile::toMarkup("a\nb"), QStringLiteral("ab"));
        QCOMPARE(TuPianPageFile::fromMarkup("<span class='zc-py'>花<i>huā</i></span>"), QStringLiteral("花(huā)"));
    }
    void pictureCardsReadBothArrays()
    {
        // The text lists slideArr first, yet the card from imgArr comes out first, so the result
        // follows the reader's order of arrays and not the file's. Fields missing from a card read
        // as empty.
        const QList<struTuPianInfo> cards = TuPianPageFile::read(
            parse("x = {slideArr:[{title:\"s\",img:\"s.png\"}],imgArr:[{title:\"i\",name:\"n\"}]}"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).title, QStringLiteral("i"));   // imgArr first
        QCOMPARE(cards.at(0).name, QStringLiteral("n"));
        QCOMPARE(cards.at(1).img, QStringLiteral("s.png"));
        QCOMPARE(cards.at(1).name, QString());
        // The kind of page is told from the path alone; neither file has to exist.
        QVERIFY(TuPianPageFile::isSlidePage("/p/imgslide3/imgslide/js/json.js"));
        QVERIFY(!TuPianPageFile::isSlidePage("/p/imgList3/imgList/js/json.js"));
    }
    void pictureAudioTextRoundTrip()
    {
        for (const QString &t : hostileTexts()) {
            // The hostile text also serves as sound and slide name, since write() and read() must
            // carry names unchanged. The blank paragraph between the two texts keeps its place.
            const struTuPianThreeInfo back = TuPianThreePageFile::read(
                roundTrip(TuPianThreePageFile::write({{t, "", t}, t, {t, "b.png"}})));
            QCOMPARE(back.paragraphs, (QStringList{t, "", t}));
            QCOMPARE(back.volume, t);
            QCOMPARE(back.slides, (QStringList{t, "b.png"}));
        }
        // Missing keys give an empty paragraph list, not a list with one blank paragraph.
        const struTuPianThreeInfo none = TuPianThreePageFile::read(parse("slide_data = {}"));
        QVERIFY(none.paragraphs.isEmpty() && none.volume.isEmpty() && none.slides.isEmpty());
    }

    // ---- collection
    void collectionRoundTrip()
    {
        for (const QString &t : hostileTexts()) {
            struJiHePage page;
            page.paragraphs = QStringList{t, t};
            page.volume = t;
            // The third value "x" is there to show that it does not survive the trip.
            page.items = {{t, t, "x"}};
            const struJiHePage back = JiHePageFile::read(roundTrip(JiHePageFile::write(page)));
            QCOMPARE(back.paragraphs, page.paragraphs);
            QCOMPARE(back.volume, t);
            QCOMPARE(back.items.size(), 1);
            QCOMPARE(back.items.at(0).img, t);
            QCOMPARE(back.items.at(0).font, t);
            QCOMPARE(back.items.at(0).vol, QString());   // always written empty
        }
    }

    // ---- teaching goals
    void categories_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("category");
        // Feeds each category's display name back in, the shortened ones included, so "知识与..."
        // must still be recognised as category 2.
        for (int i = 0; i < TeachTargetPageFile::kCategories; ++i)
            QTest::newRow(qPrintable(TeachTargetPageFile::displayName(i))) << TeachTargetPageFile::displayName(i) << i;
        // Part of a name is enough for a match. Text that matches nothing gives 0, the same as
        // empty text, so the result alone does not tell an unknown category from category 0.
        QTest::newRow("typed part of 教学目标") << QStringLiteral("目标") << 7;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("no category") << QStringLiteral("别的") << 0;
    }
    void categories()
    {
        QFETCH(QString, text);
        QFETCH(int, category);
        QCOMPARE(TeachTargetPageFile::categoryOfText(text), category);
    }
    void categoryNames()
    {
        // A shortened name keeps its first three characters followed by dots, while the
        // four-character one below is shown whole.
        QCOMPARE(TeachTargetPageFile::displayName(2), QStringLiteral("知识与..."));
        QCOMPARE(TeachTargetPageFile::displayName(5), QStringLiteral("情感状..."));
        QCOMPARE(TeachTargetPageFile::displayName(4), QStringLiteral("情感态度"));
        QCOMPARE(TeachTargetPageFile::categoryKey(7), QStringLiteral("jxmb"));
        // The last category is 7, so 8 lies just past the end and has to give an empty name.
        QCOMPARE(TeachTargetPageFile::categoryName(8), QString());
    }
    void goalsReadInKeyOrder()
    {
        // The keys are deliberately out of order, with qt first, but the goals come back in the
        // written form's order. The blank entry between z1 and z2 is skipped, and jxmb holds a
        // plain string instead of an array, which counts as one goal.
        const struTeachTargetPage page = TeachTargetPageFile::read(
            parse("mb_data = {qt:['q'],zd:['z1','','z2'],zs:['k'],jxmb:'j',img:'../imgData/m.png'}"));
        // Must precede the loop: a failed comparison ends the test, so the indexing below cannot
        // run past a shorter list.
        QCOMPARE(page.goals.size(), 5);
        const QList<QPair<QString, int>> expected = {{"k", 2}, {"z1", 0}, {"z2", 0}, {"j", 7}, {"q", 6}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(page.goals.at(i).html, expected.at(i).first);
            QCOMPARE(page.goals.at(i).category, expected.at(i).second);
        }
        QCOMPARE(page.img, QStringLiteral("../imgData/m.png"));
        // The new empty page adds no goal.
        QVERIFY(TeachTargetPageFile::read(roundTrip(TeachTargetPageFile::write({}, QString()))).goals.isEmpty());
    }
    void goalHoldingACommaStaysOne_data()
    {
        QTest::addColumn<QString>("goal");
        for (const QString &t : hostileTexts())
            QTest::newRow(qPrintable(t)) << t;
        QTest::newRow("A, B") << QStringLiteral("A, B");
        // Commas without a space after them must not split the goal either.
        QTest::newRow("a,b,c") << QStringLiteral("a,b,c");
    }
    void goalHoldingACommaStaysOne()
    {
        QFETCH(QString, goal);
        // Filled goal arrays are written in single quotes, so "it's" is the text that tests their
        // escaping, besides the commas.
        const struTeachTargetPage back =
            TeachTargetPageFile::read(roundTrip(TeachTargetPageFile::write({{goal, 3}}, QString())));
        QCOMPARE(back.goals.size(), 1);
        QCOMPARE(back.goals.at(0).html, goal);
        QCOMPARE(back.goals.at(0).category, 3);
        // The mobile form is held to the same rule; "x" as second goal shows that the first one
        // neither splits nor swallows its neighbour.
        const QStringList mobile = YdTeachTargetPageFile::read(roundTrip(YdTeachTargetPageFile::write({goal, "x"})));
        QCOMPARE(mobile, (QStringList{goal, "x"}));
    }
    void goalBreaks()
    {
        // A stored break becomes a line feed for the first seven categories and a break for qt.
        const struTeachTargetPage page =
            TeachTargetPageFile::read(parse("mb_data = {zd:['a<br/>&nbsp;&nbsp;b'],qt:['c<br/>&nbsp;&nbsp;d']}"));
        // The break and the two non-breaking spaces after it together become one line feed.
        QCOMPARE(page.goals.at(0).html, QStringLiteral("a\nb"));
        // Under qt only the spaces go and the break itself stays as markup.
        QCOMPARE(page.goals.at(1).html, QStringLiteral("c<br/>d"));
        // The mobile reader handles qt in the same way and skips the blank second entry.
        QCOMPARE(YdTeachTargetPageFile::read(parse("x = {qt:['c<br/>&nbsp;&nbsp;d','']}")), QStringList{"c<br/>d"});
        // The placeholder and the grey pinyin come back in the box's form.
        QCOMPARE(TeachTargetPageFile::toEditForm("&emsp;", false),
                 QStringLiteral("<img src = ':/main/resource/image/main/baocun.png' />"));
    }
    // A name is taken only when an imgData folder stands before it and a single plain name
    // follows. "m.png" alone and "../imgData/a/b.png" both give an empty name, while more "../"
    // before the folder does no harm, because only the name is kept.
    void goalPictureNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("as written") << "../imgData/m.png" << "m.png";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no folder") << "m.png" << "";
        QTest::newRow("deeper") << "../../imgData/m.png" << "m.png";
        QTest::newRow("climbing out") << "../imgData/../../x" << "";
        QTest::newRow("folder in name") << "../imgData/a/b.png" << "";
        QTest::newRow("parent name") << "../imgData/.." << "";
    }
    void goalPictureNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QCOMPARE(TeachTargetPageFile::pictureName(stored), name);
    }

    // ---- knowledge accumulation
    void knowledgeRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString &t : hostileTexts())
            QTest::newRow(qPrintable(t)) << t;
        QTest::newRow("pinyin") << QStringLiteral("春(chūn)天");
    }
    void knowledgeRoundTrip()
    {
        QFETCH(QString, text);
        // One text fills both fields, so content, which is stored as markup, and img are each
        // shown to return unchanged.
        const QList<struZhiShiJiLei> back =
            ZhiShiJiLeiPageFile::read(roundTrip(ZhiShiJiLeiPageFile::write({{text, text}})));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.at(0).content, text);
        QCOMPARE(back.at(0).img, text);
    }
    void knowledgeMarkup()
    {
        // Holds a pinyin and a typed tag in one value. The generated markup must stay live while
        // the tag is escaped, so escaping has to come before the pinyin is wrapped; the other way
        // round the wrapper would become text too.
        const QString text = ZhiShiJiLeiPageFile::write({{"春(chūn)<b>", ""}}).text();
        QVERIFY(text.contains("font-py"));
        QVERIFY(text.contains("&lt;b&gt;"));
        QVERIFY(!text.contains("<b>"));
    }

    // ---- video
    void videoNames_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("name");
        QTest::newRow("media") << "media/a.mp4" << "a.mp4";
        QTest::newRow("no slash") << "a.mp4" << "a.mp4";
        QTest::newRow("media alone") << "media/" << "";
        QTest::newRow("empty") << "" << "";
        // The cut is at the first slash, not the last, so "x/y/z.mp4" loses only "x/" and the
        // result can still hold a folder part.
        QTest::newRow("after the first slash") << "x/y/z.mp4" << "y/z.mp4";
    }
    void videoNames()
    {
        QFETCH(QString, src);
        QFETCH(QString, name);
        QCOMPARE(ShiPinPageFile::videoName(src), name);
    }
    void videoRoundTrip()
    {
        for (const QString &t : hostileTexts()) {
            // The same text is video name and title. Reading keeps the "media/" prefix in src;
            // taking it off is left to videoName().
            const struShiPinInfo back = ShiPinPageFile::read(roundTrip(ShiPinPageFile::write(1, t, t)));
            QCOMPARE(back.align, QStringLiteral("left"));
            QCOMPARE(back.src, QStringLiteral("media/") + t);
            QCOMPARE(back.title, t.trimmed());
        }
        QCOMPARE(PianPangBuShouPageFile::read(roundTrip(PianPangBuShouPageFile::write("它\"s.png"))),
                 QStringLiteral("它\"s.png"));
    }

    // ---- typed text and media names
    void typedTextEscapes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("markup");
        QTest::newRow("plain") << "春天" << "春天";
        QTest::newRow("tag") << "<b>" << "&lt;b&gt;";
        QTest::newRow("ampersand") << "a&b" << "a&amp;b";
        // An entity that was typed must be shown as typed, so its ampersand is escaped as well.
        // When several signs are replaced in turn, "&" has to go first, or the entities just made
        // would be escaped again.
        QTest::newRow("entity typed") << "&lt;" << "&amp;lt;";
        // Quotes pass through, unlike with Qt's toHtmlEscaped(), which turns the double quote into
        // an entity.
        QTest::newRow("quotes stay") << "'\"" << "'\"";
    }
    void typedTextEscapes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, markup);
        QCOMPARE(PictureText::escaped(typed), markup);
        // Runs the row backwards: unescaping must undo escaping exactly, or a text would change
        // each time it is saved and opened.
        QCOMPARE(PictureText::unescaped(markup), typed);
    }
    // Only an existing entry directly in the folder is removed. Names with a folder part, absolute
    // paths, "..", an empty name and a missing file all have to return false.
    void mediaFilesRemovedOnlyInside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("bare") << "a.png" << true;
        QTest::newRow("climbing") << "../outside.png" << false;
        QTest::newRow("deep climbing") << "../../outside.png" << false;
        QTest::newRow("sub-folder") << "sub/b.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("link out, removed itself") << "link.png" << true;
        QTest::newRow("missing") << "none.png" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot dot") << ".." << false;
    }
    void mediaFilesRemovedOnlyInside()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        // Made anew for each row, because a successful removal changes the folder.
        QTemporaryDir dir;
        const QString folder = dir.path() + "/page/images/";
        QVERIFY(writeFile(folder + "a.png", "a"));
        QVERIFY(writeFile(folder + "sub/b.png", "b"));
        // This file and the next are exactly what "../outside.png" and "../../outside.png" lead
        // to, so a refusal comes from the name and not from a missing file.
        QVERIFY(writeFile(dir.path() + "/page/outside.png", "o"));
        QVERIFY(writeFile(dir.path() + "/outside.png", "o"));
        // Points out of the folder. Removing it must delete the link and leave its target, which
        // is checked after the call.
        QVERIFY(QFile::link(dir.path() + "/outside.png", folder + "link.png"));
        QCOMPARE(PictureMediaFiles::removeInside(folder, name), removed);
        QVERIFY(QFileInfo::exists(dir.path() + "/outside.png"));
        QVERIFY(QFileInfo::exists(dir.path() + "/page/outside.png"));
        QVERIFY(QFileInfo::exists(folder + "sub/b.png"));
        // The file may be gone only in the row that names it; a refused or unrelated name must
        // leave it alone.
        QCOMPARE(QFileInfo::exists(folder + "a.png"), name != "a.png");
        // Asks for the link itself, since exists() follows a link and would tell about the target.
        QCOMPARE(QFileInfo(folder + "link.png").isSymLink(), name != "link.png");
    }
    void styleUrls()
    {
        QCOMPARE(PictureMediaFiles::styleUrl("/p/a.png"), QStringLiteral("/p/a.png"));
        // A bare url() in a style sheet ends at ")" and allows no space, so such a path is put in
        // quotes; the plain path above stays as it is.
        QCOMPARE(PictureMediaFiles::styleUrl("/p q/a).png"), QStringLiteral("\"/p q/a).png\""));
        QCOMPARE(PictureMediaFiles::styleUrl("/p/\"\\"), QStringLiteral("\"/p/\\\"\\\\\""));
    }
};

// No window or picture is drawn here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstPicturePageFiles)
#include "tst_picturepagefiles.moc"
