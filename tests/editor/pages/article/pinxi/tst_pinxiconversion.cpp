// The text appreciation paragraphs between a text box's export and the page form, and the
// szData file: the edge cases of both forms as tables, with the exports Qt's text document writes.

#include "pageliteralwriter.h"
#include "pinxiconversion.h"
#include "pinxipagefile.h"
#include "scriptdatareader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// The conversion tells a mark by the path of its picture, so these must match the resource paths
// the editor inserts, letter for letter.
const QString kRed = QStringLiteral(":/pinxi/resource/image/pinxi/zici_n.png");
const QString kLine = QStringLiteral(":/pinxi/resource/image/pinxi/pinju_n.png");

// A real text document, so that the tests convert the HTML that Qt itself exports. The cursor is
// declared after the document because members are built in that order and it needs a finished
// document to point into.
struct Doc
{
    QTextDocument doc;
    QTextCursor cursor{&doc};
    // A fixed font name and size are set before anything is inserted, so the styles in the export
    // do not follow the default font of the machine.
    Doc() { doc.setDefaultFont(QFont(QStringLiteral("Fixture Sans"), 12)); }
    // The cursor ends up behind what it inserted, so a further insertion continues the same text.
    Doc &html(const QString &h)
    {
        cursor.insertHtml(h);
        return *this;
    }
    Doc &text(const QString &t)
    {
        cursor.insertText(t);
        return *this;
    }
    Doc &block()
    {
        cursor.insertBlock();
        return *this;
    }
};

struct IconRow
{
    int id;
    QString title;
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TstPinXiConversion : public QObject
{
    Q_OBJECT

private slots:
    void boxToPage_data()
    {
        // The html goes through insertHtml and toHtml before it is converted, so a row describes
        // what the box holds and not the string the conversion receives.
        QTest::addColumn<QString>("html");     // what is put into the box
        // An empty heading means body text. It also picks the starting paragraph number in
        // boxToPage: 2 when empty, otherwise 1.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("redIds");
        // Numbers of the icons in the row's text, with or without a record; boxToPage keeps 7 from
        // them before it compares.
        QTest::addColumn<QStringList>("iconIds");
        QTest::newRow("empty box: one empty paragraph") << "" << "" << QStringList{""} << QStringList() << QStringList();
        // The marker picture stands behind the text it marks and carries the number 4. The bracket
        // comes after the marker, yet its pinyin must end up inside the red span, beside its
        // character and without the brackets.
        QTest::newRow("red character with pinyin after its marker")
            << QString("春<span style=\"color:#ff0000;\">花</span>") + PinXiConversion::imageHtml(kRed, 4) + "(huā)"
            << "" << QStringList{"春<span class=' main-color' red_index='4' ><span class='font_py'>花<i>huā</i></span></span>"}
            << QStringList{"4"} << QStringList();
        // No record of underline 2 is handed over, and the mark still gets its line_index: the
        // number comes from the marker, not from a record.
        QTest::newRow("underline with its marker")
            << QString("<span style=\"text-decoration: underline;\">读书</span>") + PinXiConversion::imageHtml(kLine, 2) + "吧"
            << "" << QStringList{"<span class=' text_line' line_index='2' >读书</span>吧"} << QStringList() << QStringList();
        // The title comes from record 7 and not from the picture. With a heading, the starting
        // number 1 is written unchanged as data-index.
        QTest::newRow("icon with its number and title")
            << QString("好") + PinXiConversion::imageHtml(PinXiConversion::iconPicture("sikao"), 7) << "h2"
            << QStringList{"好<img title='思考' src='images/sikao.png' data-index='1' data-name='7' class='icon_img'  />"}
            << QStringList() << QStringList{"7"};
        // The number 9 has no record, so the title is empty although the picture is known. In body
        // text the starting number 2 has moved on by one, which gives data-index 3.
        QTest::newRow("icon without a record has no title")
            << QString("好") + PinXiConversion::imageHtml(PinXiConversion::iconPicture("yuce"), 9) << ""
            << QStringList{"好<img title='' src='images/yuce.png' data-index='3' data-name='9' class='icon_img'  />"}
            << QStringList() << QStringList{"9"};
        // Two cases that are not pinyin: ordinary brackets around Chinese characters, and
        // full-width brackets even when they hold pinyin letters.
        QTest::newRow("brackets with Chinese and full-width brackets stay")
            << "春(春天)和（chūn）" << "" << QStringList{"春(春天)和（chūn）"} << QStringList() << QStringList();
        QTest::newRow("pinyin of plain characters")
            << "学(xué)习(xí)" << "" << QStringList{"<span class='font_py'>学<i>xué</i></span><span class='font_py'>习<i>xí</i></span>"}
            << QStringList() << QStringList();
        // The red marker is inserted here without the anchor that carries its number, so it cannot
        // be tied to a mark. Both pictures vanish and the characters around them close up.
        QTest::newRow("a pasted picture and a marker without anchor go")
            << "甲<img src=\"/tmp/p.png\" />乙<img src=\"" + kRed + "\" />" << "" << QStringList{"甲乙"}
            << QStringList() << QStringList();
        // Six full stops are rewritten as the Chinese ellipsis, whereas the two underscores keep
        // their characters and just gain the span.
        QTest::newRow("placeholders") << "a……b......c——d__e" << ""
            << QStringList{"a<span class='letter_0'>……</span>b<span class='letter_0'>……</span>c<span class='letter_0'>——</span>"
                           "d<span class='letter_0'>__</span>e"}
            << QStringList() << QStringList();
        // The words are those a search of the export for styles would look for. As typed text they
        // must not start a mark, and the typed brackets of the b tag must stay escaped.
        QTest::newRow("typed words and markup stay text")
            << "style class text-decoration: underline; color:#ff0000; &lt;b&gt;(ab)" << ""
            << QStringList{"style class text-decoration: underline; color:#ff0000; &lt;b&gt;(ab)"} << QStringList() << QStringList();
        // Neither bracket is ever closed, so the scan has to stop at the end of the text and hand
        // it back unchanged.
        QTest::newRow("unmatched bracket ends the pinyin scan") << "(a 学(xue" << "" << QStringList{"(a 学(xue"}
            << QStringList() << QStringList();
        // The line break after the first character leaves nothing in the page form; the paragraph
        // boundary is what makes the second entry.
        QTest::newRow("two paragraphs of the body numbered on")
            << QString("一<br>") + PinXiConversion::imageHtml(PinXiConversion::iconPicture("tishi"), 1) + "</p><p>二" << ""
            << QStringList{"一<img title='' src='images/tishi.png' data-index='3' data-name='1' class='icon_img'  />", "二"}
            << QStringList() << QStringList{"1"};
    }
    void boxToPage()
    {
        QFETCH(QString, html);
        QFETCH(QString, heading);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, redIds);
        QFETCH(QStringList, iconIds);
        Doc doc;
        doc.html(html);
        // The one icon record has number 7 and the one red record number 4. Rows that use other
        // numbers therefore show what a mark without a record becomes.
        QList<struPinXiIconTxt> icons;
        struPinXiIconTxt sikao;
        sikao.id = 7;
        sikao.title = QStringLiteral("思考");
        icons << sikao;
        struPinXiMarkTxt red;
        red.index = 4;
        int duanLuo = heading.isEmpty() ? 2 : 1;
        const PinXiConversion::Collected c =
            PinXiConversion::paragraphsOf(doc.doc.toHtml(), heading, duanLuo, icons, {}, {red});
        // Icon records are gathered from the paragraph they belong to, red records from one list
        // for the whole box.
        QStringList got;
        QStringList reds;
        QStringList gotIcons;
        for (const struPinXiTxt &p : c.paragraphs) {
            got << p.content;
            for (const struPinXiIconTxt &i : p.iconTxt)
                gotIcons << QString::number(i.id);
        }
        for (const struPinXiMarkTxt &m : c.reds)
            reds << QString::number(m.index);
        QCOMPARE(got, pages);
        QCOMPARE(reds, redIds);
        // Icons with a record go with their paragraph; a number without one keeps no record.
        QStringList expectedIcons;
        // For example, the expected numbers of the row with icon 9 shrink to an empty list here,
        // while its page text still has to contain that icon.
        for (const QString &id : iconIds) {
            if (id == "7")
                expectedIcons << id;
        }
        QCOMPARE(gotIcons, expectedIcons);
    }

    // Stored paragraphs come back into a box with their marks as pictures after anchors, and a
    // second conversion gives the same page form.
    void pageBackToBox_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("red with pinyin") << "春<span class=' main-color' red_index='4' ><span class='font_py'>花<i>huā</i></span></span>";
        QTest::newRow("underline") << "<span class=' text_line' line_index='2' >读书</span>吧";
        // data-index must be 3 here: the conversion numbers the icon afresh, and body text
        // starting at 2 gives 3. With another stored number the texts would differ.
        QTest::newRow("icon") << "好<img title='思考' src='images/sikao.png' data-index='3' data-name='7' class='icon_img'  />";
        QTest::newRow("typed class words") << "class style main-color text_line red_index='9' &lt;i&gt;";
    }
    // The round trip runs from the stored form to the edit form, into the box, out through Qt's
    // export and back to the stored form.
    void pageBackToBox()
    {
        QFETCH(QString, content);
        Doc doc;
        doc.html(PinXiConversion::pinXiHtmlToText(PinXiConversion::pageToEdit(content)));
        QList<struPinXiIconTxt> icons;
        struPinXiIconTxt sikao;
        sikao.id = 7;
        sikao.title = QStringLiteral("思考");
        icons << sikao;
        int duanLuo = 2;
        // No red or underline records are passed, so red_index 4 and line_index 2 have to survive
        // the trip in the markers alone.
        const PinXiConversion::Collected c = PinXiConversion::paragraphsOf(doc.doc.toHtml(), "", duanLuo, icons, {}, {});
        QCOMPARE(c.paragraphs.size(), 1);
        // In the special case below, the replacement turns the literal into the row's own content,
        // so that row too must return exactly as stored.
        QString again = c.paragraphs.first().content;
        // A red pinyin character comes back as a red run holding its pinyin.
        if (QTest::currentDataTag() == QLatin1String("red with pinyin"))
            QCOMPARE(again, QString("春<span class=' main-color' red_index='4' >花(huā)</span>")
                                .replace("花(huā)", "<span class='font_py'>花<i>huā</i></span>"));
        else
            QCOMPARE(again, content);
    }

    void emptyPageFile()
    {
        PinXiPageFile::Page page;
        for (int i = 0; i < 4; ++i)
            page.paragraphs << struPinXiTxt();
        // Compared as a whole, so the order of keys, the trailing commas and the empty mark lists
        // are fixed as well. The argument of text() closes the statement.
        QCOMPARE(PinXiPageFile::write(page).text(";"),
                 QString("szData = {szTxt: [{content:\"\",iconTxt:[],},{content:\"\",iconTxt:[],},{content:\"\",iconTxt:[],},"
                         "{content:\"\",iconTxt:[],},],underLineTxt: {title:'品句',lineArr:[]},redTxt: {title:'品词',redArr:[]},"
                         "footer:\"\"};"));
    }

    void fileKeepsMarksAndHiddenTexts()
    {
        PinXiPageFile::Page page;
        struPinXiTxt paragraph;
        paragraph.content = "甲";
        struPinXiIconTxt a;
        // The key is left unset on purpose of the check further down: reading finds it again from
        // the title, beisong for 背诵.
        a.id = 7;
        a.title = "背诵";
        // The placeholder picture is written as an em space entity and read back as a picture in
        // another spelling of the tag, so the comparison after reading expects that spelling.
        a.iconArr = QStringList{"第一行", "<img src=\":/main/resource/image/main/baocun.png\" />空"};
        a.img = "a.png";
        struPinXiIconTxt b;
        b.id = 8;
        b.title = "预测";
        paragraph.iconTxt = {a, b};
        page.paragraphs << paragraph;
        struPinXiMarkTxt red;
        red.index = 3;
        red.textArr = QStringList{"红……"};
        red.hideTxt = QStringList{"藏"};
        red.img1 = "b.png";
        page.reds << red;
        struPinXiMarkTxt line;
        // A mark with nothing but its number is still written with all its fields; its unset
        // hidden text becomes a list with one empty string.
        line.index = 1;
        page.lines << line;
        page.footer = "出处";
        const QString text = PinXiPageFile::write(page).text(";");
        // Numbers are written as strings, "7" for 7, and reading turns them back into integers.
        QVERIFY2(text.contains("iconTxt:[{name:\"7\",title:\"背诵\",iconArr:[\"第一行\",\"&emsp;空\"],img:\"a.png\",hideTxt:[\"\"],img1:\"\"},"
                               "{name:\"8\",title:\"预测\",iconArr:[],img:\"\",hideTxt:[\"\"],img1:\"\"}]"), qPrintable(text));
        QVERIFY2(text.contains("lineArr:[{line_index:\"1\",textArr:[],img:\"\",hideTxt:[\"\"],img1:\"\"}]"), qPrintable(text));

        ScriptDataReader reader;
        QVERIFY(reader.loadText(text));
        const PinXiPageFile::Page back = PinXiPageFile::read(reader.value());
        QCOMPARE(back.paragraphs.size(), 1);
        QCOMPARE(back.paragraphs.first().iconTxt.size(), 2);
        const struPinXiIconTxt &first = back.paragraphs.first().iconTxt.first();
        QCOMPARE(first.id, 7);
        QCOMPARE(first.key, QString("beisong"));
        QCOMPARE(first.iconArr.at(1), QString("<img src = ':/main/resource/image/main/baocun.png' />空"));
        QCOMPARE(first.hideTxt, QStringList{""});
        // An empty iconArr stays empty after an annotation with content.
        QCOMPARE(back.paragraphs.first().iconTxt.at(1).iconArr, QStringList());
        QCOMPARE(back.reds.first().hideTxt, QStringList{"藏"});
        QCOMPARE(back.reds.first().textArr, QStringList{"红……"});
        QCOMPARE(back.reds.first().img1, QString("b.png"));
        QCOMPARE(back.footer, QString("出处"));
        // Written again the same way.
        QCOMPARE(PinXiPageFile::write(back).text(";"), text);
    }

    void pictureNamesThatAreNoFileNamesAreLeftOut()
    {
        ScriptDataReader reader;
        // Single quotes, absent fields and a missing closing semicolon are all accepted by the
        // reader.
        QVERIFY(reader.loadText("szData = {szTxt:[{content:'',iconTxt:[{name:'1',title:'提示',img:'../../x.png',img1:'/etc/y'}]}],"
                                "redTxt:{redArr:[{red_index:'2',img:'ok.png'}]}}"));
        const PinXiPageFile::Page page = PinXiPageFile::read(reader.value());
        // The two names with a path in them count, one from img and one from img1; ok.png does
        // not. The annotation itself stays, with its picture name emptied.
        QCOMPARE(page.refusedPictures, 2);
        QCOMPARE(page.paragraphs.first().iconTxt.first().img, QString());
        QCOMPARE(page.reds.first().img, QString("ok.png"));
        QCOMPARE(page.reds.first().index, 2);
    }
};

// The text document and its font need a GUI application object, which this macro creates before
// the tests run.
QTEST_MAIN(TstPinXiConversion)
#include "tst_pinxiconversion.moc"
