/*
 * Checks the static conversions of PageTextConverter between the marks typed in an editor, such as
 * 学(xué) and 春[.], and the HTML stored in a page. Tables of short inputs go through run(), which
 * picks a converter by name and flattens its result to one string for comparison. The round-trip
 * tests instead build a QTextDocument in Doc, export it, adapt the export with prepare(), convert
 * it to page form, convert that back and load it into a fresh Doc. The current folder, the two
 * global pop-up lists and the installed reading look-up are state shared between tests, so the
 * folder is set before the first test, and the tests that fill the lists or install a look-up
 * empty them again at their end.
 */
#include "editorglobals.h"
#include "pagetextconverter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

// Texts that contain HTML are written with single quotes where the converters expect them;
// the few double-quoted forms are spelled with \" below.
namespace {

// With a number in an anchor beside it, this picture stands for a pop-up in the editor; the
// converters turn the two together into an edit-btn span.
const QString kPopupPic = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
// Placed directly after a blue run, this picture marks the run as an answer: the fill-in converter
// swallows the picture and writes the run as r_line with an inner l_c element.
const QString kAnswerPic = QStringLiteral(":/mubanpic/resource/image/mubanpic/tkDaAn.png");

// Decodes a literal holding Chinese text or tone marks. An empty literal gives an empty string
// that is not null, which matters where a test tells the two apart.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs one converter by name; pair results come back as "first|second".
QString run(const QString &function, const QString &input, const QString &arg)
{
    using C = PageTextConverter;
    // Stays empty except for the fill-in and article converters. The titles used here, 秋 for 2 and
    // 五 for 5, are the ones the expected strings of partExamples_data rely on.
    QList<struTanKuangInfo> popups;
    // The prefixes also match the two reverse converters, which take no pop-up list, so building
    // it for them has no effect.
    if (function.startsWith(QLatin1String("tianKongTwo")) || function.startsWith(QLatin1String("wenZhang"))) {
        struTanKuangInfo p2;
        p2.dataIndex = 2;
        p2.name = u("秋");
        struTanKuangInfo p5;
        p5.dataIndex = 5;
        p5.name = u("五");
        struTanKuangInfo p7;   // a title holding markup characters
        p7.dataIndex = 7;
        p7.name = QStringLiteral("</span><b>&x</b>");
        popups << p2 << p5 << p7;
    }
    // The names are compared one by one, and each branch decides what arg means: a red switch, an
    // audio file, a heading key or a data-index value. Converters without such a setting ignore
    // arg.
    if (function == "pinYinToByPyHtml") return C::pinYinToByPyHtml(input);
    if (function == "pinYinToFontPyHtml") return C::pinYinToFontPyHtml(input);
    if (function == "pinYinToZcPyHtml") return C::pinYinToZcPyHtml(input);
    if (function == "byPyHtmlToPinYin") return C::byPyHtmlToPinYin(input);
    if (function == "fontPyHtmlToPinYin") return C::fontPyHtmlToPinYin(input);
    if (function == "zcPyHtmlToPinYin") return C::zcPyHtmlToPinYin(input);
    if (function == "zcPyRedHtmlToPinYin") return C::zcPyRedHtmlToPinYin(input);
    if (function == "greyPinYinToHtml") return C::greyPinYinToHtml(input);
    if (function == "htmlToGreyPinYin") return C::htmlToGreyPinYin(input);
    if (function == "fuXuanKuangToHtml") return C::fuXuanKuangToHtml(input);
    if (function == "getFuXuanKuang") return C::getFuXuanKuang(input);
    if (function == "zhanWeiFuToHtml") return C::zhanWeiFuToHtml(input);
    if (function == "htmlToZhanWeiFu") return C::htmlToZhanWeiFu(input);
    if (function == "replaceZhanWeiFuValue") return C::replaceZhanWeiFuValue(input);
    if (function == "removeHrefTag") return C::removeHrefTag(input);
    if (function == "editBtnToTanKuang") return C::editBtnToTanKuang(input).join(QLatin1Char(','));
    if (function == "haoCiTextToHtml") return C::haoCiTextToHtml(input, arg == "red");
    if (function == "haoCiHtmlToText") {
        // The first part is the nIndex value found in the markup, so an input without one yields a
        // result that starts with the bar.
        const auto r = C::haoCiHtmlToText(input);
        return r.first + QLatin1Char('|') + r.second;
    }
    if (function == "ciYuThreeTextToHtml") return C::ciYuThreeTextToHtml(input, arg);
    if (function == "ciYuThreeHtmlToText") return C::ciYuThreeHtmlToText(input);
    if (function == "ciYuOneTextToHtml") return C::ciYuOneTextToHtml(input);
    if (function == "ciYuOneHtmlToText") return C::ciYuOneHtmlToText(input);
    if (function == "tianKongTwoTextToHtml") {
        // The pop-up numbers are joined with commas before the bar, so two pop-ups read as "2,5|"
        // followed by the page text, and a text without pop-ups starts with the bar.
        const auto r = C::tianKongTwoTextToHtml(input, arg, popups);
        return r.first.join(QLatin1Char(',')) + QLatin1Char('|') + r.second;
    }
    if (function == "tianKongTwoHtmlToText") return C::tianKongTwoHtmlToText(input);
    if (function == "tianYiTianTextToHtml") {
        const auto r = C::tianYiTianTextToHtml(input);
        return r.first + QLatin1Char('|') + r.second;
    }
    if (function == "wenZhangTextToHtml") return C::wenZhangTextToHtml(input, arg, popups);
    if (function == "wenZhangHtmlToText") return C::wenZhangHtmlToText(input, arg);
    // qFatal ends the test program, so a misspelled name in a data row cannot pass as a conversion
    // that gave an empty string. The return after it only completes the function's signature.
    qFatal("unknown function %s", qPrintable(function));
    return QString();
}

// The empty-text and speed tests loop over this list. A new converter needs both a branch in run()
// and an entry here; with the branch alone those two tests would not touch it, and with the entry
// alone run() would abort.
const QStringList kAllFunctions = {
    "pinYinToByPyHtml", "pinYinToFontPyHtml", "pinYinToZcPyHtml", "byPyHtmlToPinYin",
    "fontPyHtmlToPinYin", "zcPyHtmlToPinYin", "zcPyRedHtmlToPinYin", "greyPinYinToHtml",
    "htmlToGreyPinYin", "fuXuanKuangToHtml", "getFuXuanKuang", "zhanWeiFuToHtml",
    "htmlToZhanWeiFu", "replaceZhanWeiFuValue", "removeHrefTag", "editBtnToTanKuang",
    "haoCiTextToHtml", "haoCiHtmlToText", "ciYuThreeTextToHtml", "ciYuThreeHtmlToText",
    "ciYuOneTextToHtml", "ciYuOneHtmlToText", "tianKongTwoTextToHtml", "tianKongTwoHtmlToText",
    "tianYiTianTextToHtml", "wenZhangTextToHtml", "wenZhangHtmlToText"};

// The document a page editor's field holds, with a fixed font so exports do not depend on
// the machine's fonts.
struct Doc
{
    // Must stay declared before the cursor, because members are initialised in declaration order
    // and the cursor is bound to this document's address.
    QTextDocument doc;
    QTextCursor cursor{&doc};
    // Size 12 has to agree with prepare(), which removes exactly "font-size:12pt;", and with the
    // body style spelled out in qtDocumentGolden.
    Doc() { doc.setDefaultFont(QFont(QStringLiteral("Fixture Sans"), 12)); }
    void text(const QString &t, const QString &colour = QString(), bool underline = false)
    {
        // A new format for each call keeps colour and underline from carrying over from the run
        // inserted before.
        QTextCharFormat f;
        // With no colour given the foreground stays unset, so the export has no colour style for
        // the run and colourAt() reports black.
        if (!colour.isEmpty())
            f.setForeground(QColor(colour));
        if (underline)
            f.setFontUnderline(true);
        cursor.insertText(t, f);
    }
    // An id given here does not come back as an id: Qt reads it as an anchor and exports an anchor
    // element with that name in front of the picture. For id 2 that is the form the "pop-up anchor
    // before picture" row checks, and the one the converters look for.
    void picture(const QString &name, const QString &id = QString())
    {
        if (id.isEmpty())
            cursor.insertHtml(QStringLiteral("<img src='") + name + QStringLiteral("' />"));
        else
            cursor.insertHtml(QStringLiteral("<img src='") + name + QStringLiteral("' id='") + id
                              + QStringLiteral("' />"));
    }
    // The HTML export of the first block, as a page editor takes it.
    QString blockExport() const
    {
        // Only the first paragraph is taken, so a test that converts the result must keep its text
        // in one block.
        QTextCursor c(doc.firstBlock());
        // Moving with the anchor kept is what makes the selection; a plain move would leave it
        // empty and the export without text.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return c.selection().toHtml();
    }
};

// What the fill-in and article editors do to a block export before converting it.
QString prepare(const QString &exported, bool article)
{
    // Works on the part of the export that holds the selected text, so the document head with its
    // own style attributes is out of the way before the replacements below.
    QString t = PageTextConverter::fragmentOf(exported);
    // Drops font settings first, since otherwise they would end up as words in the class
    // attributes made below. Only the size Doc uses is matched.
    t.remove(QStringLiteral("font-size:12pt;"));
    t.remove(QRegularExpression(QStringLiteral("font-family:[^;]*;")));
    // Replaces the word wherever it stands, so an italic run's "font-style" turns into
    // "font-class" too; fillInRoundTrip removes that from its second result. A red run's attribute
    // now reads class=" color:#ff0000;".
    t.replace(QStringLiteral("style"), QStringLiteral("class"));
    t.replace(QStringLiteral("text-decoration: underline;"), QStringLiteral("underline"));
    // Matches the spelling with a space after the colon. Qt writes no space, so in the fill-in
    // form a red run passes through here unchanged and becomes main-color in the converter itself.
    t.replace(QStringLiteral("color: #ff0000;"), QStringLiteral("main-color"));
    // Only the article form names its colours here. In the fill-in form blue must stay as a
    // colour, because the converter recognises an answer by a blue run followed by the answer
    // picture.
    if (article) {
        t.replace(QStringLiteral("color:#ff0000;"), QStringLiteral("main-color"));
        t.replace(QStringLiteral("color:#0000ff;"), QStringLiteral("m_c"));
    }
    // The converters search for single-quoted attributes. Qt exports a typed double quote as an
    // entity, so only quotes belonging to tags are changed here.
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Blanks such as …… are wrapped beforehand for fill-in pages only; the article converter wraps
    // them itself, as its "article blanks" row shows.
    if (!article)
        t = PageTextConverter::zhanWeiFuToHtml(t);
    return t;
}

// Gives the text colour of the first place where ch occurs. The character must be in the document,
// since its index is used as a cursor position without a check. A run without a colour of its own
// reports black, the colour of Qt's default brush, which lets tests confirm that a coloured run
// really ended.
QColor colourAt(const QTextDocument &doc, const QString &ch)
{
    const int pos = doc.toPlainText().indexOf(ch);
    // QTextCursor takes only a non-const document; the cursor is used for reading here, so the
    // document does not change.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(pos);
    // charFormat() describes the character before the cursor position, so the cursor has to end
    // one place behind the character asked for.
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return c.charFormat().foreground().color();
}

} // namespace

// QtTest runs the private slots in the order of their declaration and calls a slot ending in _data
// first to fill the table for the test of the same name. A test with a table then runs once per
// row, and its QFETCH names must match the column names. As the class is declared in a source
// file, its meta-object code is pulled in by the .moc include at the end.
class TstPageTextConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qtExportGolden_data();
    void qtExportGolden();
    void qtDocumentGolden();
    void partExamples_data();
    void partExamples();
    void emptyTextStaysEmpty();
    void cutOffMarksKeepTheRest_data();
    void cutOffMarksKeepTheRest();
    void hostileInputEndsQuickly_data();
    void hostileInputEndsQuickly();
    void selectionPinYin_data();
    void selectionPinYin();
    void selectionPinYinLooksUpOnce();
    void selectionTools_data();
    void selectionTools();
    void textTests_data();
    void textTests();
    void flattenDocument();
    void fillInRoundTrip();
    void wordTableRoundTrip_data();
    void wordTableRoundTrip();
    void articleRoundTrip();
    void redSurvivesBothForms_data();
    void redSurvivesBothForms();
    void popupMarksReadTheGlobalLists();
    void popupTitlesStayInTheirButtons_data();
    void popupTitlesStayInTheirButtons();
    void storedButtonsEndAtTheirOwnClose_data();
    void storedButtonsEndAtTheirOwnClose();
    void benchmarkLinear();
    // Unit names and the section titles of the text-appreciation page.
    void unitNames_data();
    void unitNames();
    void pinXiSections();

private:
    // The folder is made with the test object and deleted with it, so as a member it lasts through
    // all the tests that write below it.
    QTemporaryDir m_dir;
};

// QtTest calls this slot before the others and runs none of them if it fails, so no converter gets
// to log into the folder the program was started from.
void TstPageTextConverter::initTestCase()
{
    // The fill-in and article converters write the system log below the current folder.
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

// Fixes the spellings of Qt's HTML export that the converters search for as plain text. If a Qt
// release writes one of them differently, a row here fails and points to the cause, while the
// round trips would only show its consequences.
void TstPageTextConverter::qtExportGolden_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // The space after the opening quote is Qt's own. It explains why class names derived from
    // styles carry a leading space, as in ' main-color' and ' m_c'.
    QTest::newRow("red") << "red" << "<span style=\" color:#ff0000;\">红</span>";
    QTest::newRow("blue") << "blue" << "<span style=\" color:#0000ff;\">果实</span>";
    // This blue is not the one used for answers and highlights; tianYiTianTextToHtml reads it as
    // the run to be blanked.
    QTest::newRow("light blue") << "lightblue" << "<span style=\" color:#38adff;\">北(běi)</span>";
    QTest::newRow("grey") << "grey" << "<span style=\" color:#999999;\">hǎo</span>";
    QTest::newRow("underline") << "underline" << "<span style=\" text-decoration: underline;\">下</span>";
    QTest::newRow("picture") << "answer"
                             << "<span style=\" color:#0000ff;\">果实</span><img src=\":/mubanpic/resource/image/mubanpic/tkDaAn.png\" />";
    QTest::newRow("pop-up anchor before picture")
        << "popup" << "<a name=\"2\"></a><img src=\":/mubanpic/resource/image/mubanpic/tankuang_n.png\" />";
    QTest::newRow("em-space picture double-quoted")
        << "emspace" << "<img src=\":/main/resource/image/main/baocun.png\" />";
    // An empty paragraph exports its own line break, which flattenDocument counts on when it
    // expects three breaks between two lines of text.
    QTest::newRow("empty paragraph")
        << "empty" << "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><br /></p>";
    QTest::newRow("selection fragment markers")
        << "selection" << "<!--StartFragment--><span style=\" color:#ff0000;\">红</span><!--EndFragment-->";
}

void TstPageTextConverter::qtExportGolden()
{
    QFETCH(QString, what);
    QFETCH(QString, expected);
    Doc d;
    // Both rows hold the same red run; they differ in the export below, where only a selection
    // gets the fragment markers round its content.
    if (what == "red" || what == "selection") d.text(u("红"), "#ff0000");
    if (what == "blue") d.text(u("果实"), "#0000ff");
    if (what == "lightblue") d.text(u("北(běi)"), "#38adff");
    if (what == "grey") d.text(u("hǎo"), "#999999");
    if (what == "underline") d.text(u("下"), QString(), true);
    if (what == "answer") { d.text(u("果实"), "#0000ff"); d.picture(kAnswerPic); }
    if (what == "popup") d.picture(kPopupPic, "2");
    if (what == "emspace") d.picture(":/main/resource/image/main/baocun.png");
    // Two block inserts between the characters leave the middle one of three paragraphs empty.
    if (what == "empty") { d.text(u("甲")); d.cursor.insertBlock(); d.cursor.insertBlock(); d.text(u("乙")); }
    const QString html = what == "selection" ? d.blockExport() : d.doc.toHtml();
    // Searches for the piece instead of comparing the whole export, since the head and paragraph
    // styles round it are the business of qtDocumentGolden. An unknown key in the what column
    // leaves the document empty and so fails here.
    QVERIFY2(html.contains(expected), qPrintable(html));
}

// Compares a complete one-character document byte for byte, so the head, the style block and the
// paragraph style are covered as well. The font sits on the body element, which is why the short
// runs elsewhere carry no font style.
void TstPageTextConverter::qtDocumentGolden()
{
    Doc d;
    d.text(u("甲"));
    const QString expected = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-family:'Fixture Sans'; font-size:12pt; font-weight:400; font-style:normal;\">\n"
        "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">")
        + u("甲") + QStringLiteral("</p></body></html>");
    QCOMPARE(d.doc.toHtml(), expected);
}

// Each row names a converter, its input, the extra argument for run() and the exact result. Rows
// for a forward step and its reverse stand close together, which makes it visible where a mark
// does not come back in the form it was typed.
void TstPageTextConverter::partExamples_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *f, const char *in, const char *arg, const char *out) {
        QTest::newRow(name) << QString::fromUtf8(f) << QString::fromUtf8(in) << QString::fromUtf8(arg)
                            << QString::fromUtf8(out);
    };
    // Bracket pinyin.
    row("zc-py one", "pinYinToZcPyHtml", "学(xué)习", "", "<span class='zc-py'>学<i>xué</i></span>习");
    // A bracket belongs to the one character in front of it, so two pairs in a row give two
    // separate spans and not one span with two readings.
    row("zc-py two", "pinYinToZcPyHtml", "大(dà)小(xiǎo)", "",
        "<span class='zc-py'>大<i>dà</i></span><span class='zc-py'>小<i>xiǎo</i></span>");
    row("by-py", "pinYinToByPyHtml", "学(xué)", "", "<em class='by-py'>学<i>xué</i></em>");
    row("font-py", "pinYinToFontPyHtml", "学(xué)", "", "<span class='font-py'>学<i>xué</i></span>");
    row("no bracket", "pinYinToZcPyHtml", "学习", "", "学习");
    // A bracket with no character before it ends the conversion for this function: the later
    // 学(xué) is left as typed too. The good-word converter differs; given "(a)好(hǎo)" it skips the
    // first bracket and still converts the second.
    row("first bracket at start", "pinYinToZcPyHtml", "(a)学(xué)", "", "(a)学(xué)");
    // The character before (x) is the close of a pair already used, so (x) has nothing to attach
    // to and stays text, while the search goes on to 习(xí).
    row("bracket right after a pair", "pinYinToZcPyHtml", "学(xué)(x)习(xí)", "",
        "<span class='zc-py'>学<i>xué</i></span>(x)<span class='zc-py'>习<i>xí</i></span>");
    row("zc-py back", "zcPyHtmlToPinYin", "<span class='zc-py'>学<i>xué</i></span>习", "", "学(xué)习");
    row("by-py back", "byPyHtmlToPinYin", "<em class='by-py'>学<i>xué</i></em>", "", "学(xué)");
    row("font-py back", "fontPyHtmlToPinYin", "<span class='font-py'>学<i>xué</i></span>", "", "学(xué)");
    // The plain reverse step knows only the opening tag with exactly the class zc-py. The red
    // opening survives while both closing tags go, so text with red words needs the function in
    // the next row.
    row("zc-py back leaves red opening", "zcPyHtmlToPinYin",
        "<span class='zc-py main-color'>红<i>hóng</i></span><span class='zc-py'>学<i>xué</i></span>", "",
        "<span class='zc-py main-color'>红(hóng)学(xué)");
    // The same input as above: red words come back in a colour span that has its own close, the
    // others as bare text with brackets.
    row("red back", "zcPyRedHtmlToPinYin",
        "<span class='zc-py main-color'>红<i>hóng</i></span><span class='zc-py'>学<i>xué</i></span>", "",
        "<span style='color: #ff0000;'>红(hóng)</span>学(xué)");
    // Grey pinyin, checkbox, blanks.
    row("grey to page", "greyPinYinToHtml", "<span style='color:#999999;'>hǎo</span>", "",
        "<span class='pinyin'>hǎo</span>");
    row("grey back", "htmlToGreyPinYin", "<span class='pinyin'>hǎo</span>", "",
        "<span style='color:#999999;'>hǎo</span>");
    // Both quote styles must be recognised, since one comes from the converters and the other from
    // Qt's export.
    row("checkbox to page", "fuXuanKuangToHtml",
        "<img src=':/main/resource/image/main/fuxuankuang.png' /><img src=\":/main/resource/image/main/fuxuankuang.png\" />", "",
        "<input type='checkbox' class='selectCheck' /><input type='checkbox' class='selectCheck' />");
    // Besides the checkbox, the em space is turned into its editor picture, written here with
    // spaces round the equals sign.
    row("checkbox back", "getFuXuanKuang",
        "<input type=\"checkbox\" class=\"selectCheck\" />&emsp;", "",
        "<img src=':/main/resource/image/main/fuxuankuang.png' /><img src = ':/main/resource/image/main/baocun.png' />");
    // Four typed forms count as blanks. Six full stops are stored as ……, so they return to the
    // editor in that form and not as typed.
    row("blanks", "zhanWeiFuToHtml", "a……b......c——d__e<img src = ':/main/resource/image/main/baocun.png' />", "",
        "a<span class='letter_0'>……</span>b<span class='letter_0'>……</span>c<span class='letter_0'>——</span>d<span class='letter_0'>__</span>e&emsp;");
    // Only the dots and the underscores lose their span. The dashes keep it, which does no harm to
    // the text shown, as a class on a span adds no characters.
    row("blanks back keep dashes", "htmlToZhanWeiFu",
        "<span class='letter_0'>……</span><span class='letter_0'>——</span><span class='letter_0'>__</span>&emsp;", "",
        "……<span class='letter_0'>——</span>__<img src = ':/main/resource/image/main/baocun.png' />");
    row("one-line flatten", "replaceZhanWeiFuValue", "<p>甲</p></body></html>", "", "<p>甲</p>");
    row("links removed", "removeHrefTag", "<a href='x'>甲</a>乙<a href='x'>丙</a>", "", "甲乙丙");
    // Names are listed once each in the order they first appear, so buttons 2, 5 and 2 give "2,5".
    row("pop-up names", "editBtnToTanKuang",
        "<span class='edit-btn' data-name='2' data-index='0'>秋</span>x<span class='edit-btn' data-name='5' data-index='0'>五</span>"
        "<span class='edit-btn' data-name='2' data-index='0'>秋</span>", "", "2,5");
    row("no pop-up", "editBtnToTanKuang", "甲乙", "", "");
    // Word pages.
    row("good word", "haoCiTextToHtml", "好(hǎo)词", "", "<span class='font_py'>好<i>hǎo</i></span>词");
    row("good word red", "haoCiTextToHtml", "美(měi)丽(lì)", "red",
        "<span class='font_py redColor'>美<i>měi</i></span><span class='font_py redColor'>丽<i>lì</i></span>");
    // The content of a bracket decides: (名词) holds Chinese characters and stays as typed, (hǎo)
    // becomes a reading.
    row("good word not pinyin", "haoCiTextToHtml", "词(名词)好(hǎo)", "",
        "词(名词)<span class='font_py'>好<i>hǎo</i></span>");
    // An empty bracket counts as pinyin, in line with isPinYin() answering true for an empty
    // string, so the page gets an empty reading element.
    row("good word empty bracket", "haoCiTextToHtml", "好()", "", "<span class='font_py'>好<i></i></span>");
    row("good word back", "haoCiHtmlToText",
        "<span class='redColor' nIndex='2'><span class='font_py redColor'>好<i>hǎo</i></span></span>词", "", "2|好(hǎo)词");
    // With several indexed spans the first number is reported, here 2 and not 7, while the text of
    // both is kept.
    row("good word back first index", "haoCiHtmlToText",
        "<span class='redColor' nIndex='2'>甲</span><span class='redColor' nIndex='7'>乙</span>", "", "2|甲乙");
    row("good word back no index", "haoCiHtmlToText", "<span class='font_py'>好<i>hǎo</i></span>", "", "|好(hǎo)");
    row("word table dot before", "ciYuThreeTextToHtml", "春[.](chūn)天", "",
        "<span class='zc-py spot'>春<i>chūn</i></span>天");
    // On word table pages the side of the dot is stored in the class: zc-py spot for a dot before
    // the bracket, py_s spot_s for one after it. Merging the two would make the dot change sides
    // on loading, which wordTableRoundTrip would report.
    row("word table dot after", "ciYuThreeTextToHtml", "春(chūn)[.]天", "",
        "<span class='py_s spot_s'>春<i>chūn</i></span>天");
    row("word table dot alone", "ciYuThreeTextToHtml", "春天[.]", "", "春<span class='spot'>天</span>");
    row("word table audio", "ciYuThreeTextToHtml", "春(chūn)天", "chun.mp3",
        "<a href='javascript:;' class='sz_idx'><span class='zc-py'>春<i>chūn</i></span>天</a>");
    // An audio name makes a link even round no text. The empty-text test therefore passes no audio
    // to this function.
    row("word table empty with audio", "ciYuThreeTextToHtml", "", "a.mp3",
        "<a href='javascript:;' class='sz_idx'></a>");
    row("word table back", "ciYuThreeHtmlToText",
        "<a href='javascript:;' class='sz_idx'><span class='zc-py'>春<i>chūn</i></span>天</a>", "", "春(chūn)天");
    row("word table back dot before", "ciYuThreeHtmlToText",
        "<span class='zc-py spot'>春<i>chūn</i></span>天", "", "春[.](chūn)天");
    row("word table back dot after", "ciYuThreeHtmlToText",
        "<span class='py_s spot_s'>春<i>chūn</i></span>天", "", "春(chūn)[.]天");
    row("word table back dot alone", "ciYuThreeHtmlToText", "春<span class='spot'>天</span>", "", "春天[.]");
    // A dot span inside a reading is handled as well; the mark ends up within the brackets, right
    // after its letter.
    row("word table back dot inside pinyin", "ciYuThreeHtmlToText",
        "<span class='zc-py'>春<i>ch<span class='spot'>ū</span>n</i></span>", "", "春(chū[.]n)");
    // Closing span tags are removed without matching them to their openings, so a span of another
    // kind keeps its opening tag only.
    row("word table back other span loses its end", "ciYuThreeHtmlToText",
        "<span style='x'>春</span>天</span>", "", "<span style='x'>春天");
    // Each character of a blue run becomes its own dictionary link and takes its reading along.
    // Punctuation in the run is dropped, here the comma after 习, and text after the first
    // paragraph is ignored, so 二 does not appear.
    row("word card blue run", "ciYuOneTextToHtml",
        "<p style=\"x\"><span style=\" color:#0000ff;\">学(xué)习，</span>题</p><p>二</p>", "",
        "<a href='../../../../font_src/index.html?font=学' class='zc-py sz_idx' >学<i>xué</i></a>"
        "<a href='../../../../font_src/index.html?font=习' class='zc-py sz_idx' >习</a>题");
    row("word card plain", "ciYuOneTextToHtml", "<p>大(dà)家</p>", "", "<span class='zc-py'>大<i>dà</i></span>家");
    row("word card two runs", "ciYuOneTextToHtml",
        "<p><span style=\" color:#0000ff;\">甲</span>和<span style=\" color:#0000ff;\">乙</span></p>", "",
        "<a href='../../../../font_src/index.html?font=甲' class='zc-py sz_idx' >甲</a>和"
        "<a href='../../../../font_src/index.html?font=乙' class='zc-py sz_idx' >乙</a>");
    // The link turns back into a blue span and the plain span into bare brackets, which is how a
    // linked reading and an unlinked one stay distinguishable in the editor.
    row("word card back", "ciYuOneHtmlToText",
        "<a href='../../../../font_src/index.html?font=学' class='zc-py sz_idx' >学<i>xué</i></a><span class='zc-py'>大<i>dà</i></span>", "",
        "<span style=\" color:#0000ff;\">学(xué)</span>大(dà)");
    // Fill-in pages (pop-up 2 is titled 秋, 5 is 五).
    row("fill-in pop-up", "tianKongTwoTextToHtml",
        "秋天<a name='2'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />来了", "0",
        "2|秋天<span class='edit-btn' data-name='2' data-index='0'>秋</span>来了");
    // The argument 3 does not show in the result because it is written only into pop-up buttons,
    // and this text has none.
    row("fill-in answer", "tianKongTwoTextToHtml",
        "<span class=' color:#0000ff;'>果实</span><img src=':/mubanpic/resource/image/mubanpic/tkDaAn.png' />", "3",
        "|<span class=' r_line'><i class='l_c'>果实</i></span>");
    row("fill-in pinyin and dot", "tianKongTwoTextToHtml", "春(chūn)天[.]", "0",
        "|<span class='font_py'>春<i>chūn</i></span><span class='spot'>天</span>");
    // Fill-in pages store one form for a dot before or after the bracket: this row and the next
    // give the same markup. On loading the dot is put before the bracket, as the "fill-in back
    // dot" row shows.
    row("fill-in dot before pinyin", "tianKongTwoTextToHtml", "春[.](chūn)", "0",
        "|<span class='font_py spot'>春<i>chūn</i></span>");
    row("fill-in dot after pinyin", "tianKongTwoTextToHtml", "春(chūn)[.]", "0",
        "|<span class='font_py spot'>春<i>chūn</i></span>");
    row("fill-in pinyin-free brackets", "tianKongTwoTextToHtml", "第(1)题(两个)好(hǎo)", "0",
        "|第(1)题(两个)<span class='font_py'>好<i>hǎo</i></span>");
    // The numbers come out in text order, and the argument 1 is written into the data-index of
    // both buttons.
    row("fill-in two pop-ups", "tianKongTwoTextToHtml",
        "甲<a name='2'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />乙"
        "<a name='5'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />", "1",
        "2,5|甲<span class='edit-btn' data-name='2' data-index='1'>秋</span>乙<span class='edit-btn' data-name='5' data-index='1'>五</span>");
    // The title comes from the pop-up list and may contain anything, so it is escaped before it is
    // placed in the button. Unescaped, the "</span>" in title 7 would close the button early.
    row("fill-in pop-up title stays text", "tianKongTwoTextToHtml",
        "甲<a name='7'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />", "0",
        "7|甲<span class='edit-btn' data-name='7' data-index='0'>&lt;/span&gt;&lt;b&gt;&amp;x&lt;/b&gt;</span>");
    // The anchor is accepted on either side of the picture.
    row("fill-in pop-up after picture", "tianKongTwoTextToHtml",
        "甲<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' /><a name='5'></a>乙", "0",
        "5|甲<span class='edit-btn' data-name='5' data-index='0'>五</span>乙");
    // An anchor followed by a different picture stops the search. Pop-up 5 is then not converted,
    // no numbers are reported and the anchors are removed from the text.
    row("fill-in other picture ends matching", "tianKongTwoTextToHtml",
        "甲<a name='2'></a><img src='x.png' />乙<a name='5'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />", "0",
        "|甲<img src='x.png' />乙<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />");
    // An anchor with no picture behind it is dropped and the search continues, unlike the row
    // above, where a foreign picture ended it.
    row("fill-in bare anchor skipped", "tianKongTwoTextToHtml",
        "<a name='1'></a>乙<a name='5'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />", "1",
        "5|乙<span class='edit-btn' data-name='5' data-index='1'>五</span>");
    row("fill-in back dot", "tianKongTwoHtmlToText", "<span class='font_py spot'>春<i>chūn</i></span>", "",
        "<span style=' '>春[.](chūn)</span>");
    // The answer returns as a blue run followed by its picture. It is still inside an i element,
    // so Qt loads the run in italics, which fillInRoundTrip has to allow for.
    row("fill-in back answer", "tianKongTwoHtmlToText", "<span class=' r_line'><i class='l_c'>果实</i></span>", "",
        "<span style=' color:#0000ff;'><i style='l_c'>果实</i></span><img src=':/mubanpic/resource/image/mubanpic/tkDaAn.png' />");
    // The number is put back as an id on the picture, which Qt turns into the anchor that the next
    // save looks for.
    row("fill-in back pop-up", "tianKongTwoHtmlToText",
        "甲<span class='edit-btn' data-name='2' data-index='0'>秋</span>", "",
        "甲<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' id='2' />");
    // Only readings get brackets on the way back; digits and Chinese characters in an i element
    // return bare.
    row("fill-in back plain brackets", "tianKongTwoHtmlToText", "<i>1</i>和<i>两个</i>和<i>hǎo</i>", "",
        "1和两个和(hǎo)");
    row("fill-in back words", "tianKongTwoHtmlToText", "spot font_py <span class='underline'>x</span>", "",
        "  <span style='text-decoration: underline'>x[.]</span>");
    // The first part is the answer and the second the text with an empty ul element in its place.
    // If the blanked character has a reading, the answer is the reading element, and the reading
    // also stays visible beside the blank.
    row("fill-one-fill blank with pinyin", "tianYiTianTextToHtml",
        "<p>我爱<span style=\" color:#38adff;\">北(běi)</span>京</p>", "",
        "<i>běi</i>|我爱<span class=\"zc-py\"><ul></ul><i>běi</i></span>京");
    row("fill-one-fill blank", "tianYiTianTextToHtml", "<p>我爱北<span style=\" color:#38adff;\">京</span></p>", "",
        "京|我爱北<ul></ul>");
    row("fill-one-fill plain pinyin", "tianYiTianTextToHtml", "<p>大(dà)家</p>", "",
        "|<span class=\"zc-py\">大<i>dà</i></span>家");
    // Here the bracket lies outside the coloured run. It still attaches to the blank, but the
    // answer is the character, not the reading.
    row("fill-one-fill pinyin after run", "tianYiTianTextToHtml",
        "<p><span style=\" color:#38adff;\">北</span>(běi)京</p>", "",
        "北|<span class=\"zc-py\"><ul></ul><i>běi</i></span>京");
    // Both runs are blanked, yet only the answer of the last one is returned.
    row("fill-one-fill last run wins", "tianYiTianTextToHtml",
        "<p><span style=\" color:#38adff;\">甲</span>和<span style=\" color:#38adff;\">乙(yǐ)</span></p>", "",
        "<i>yǐ</i>|<ul></ul>和<span class=\"zc-py\"><ul></ul><i>yǐ</i></span>");
    // Article pages.
    row("article heading dot", "wenZhangTextToHtml", "春[.](chūn)天", "h1",
        "<span class='py_s spot_s'>春<i>chūn</i></span>天");
    row("article body pinyin", "wenZhangTextToHtml", "春(chūn)天", "0",
        "<span class='font_py'>春<i>chūn</i></span>天");
    // A highlight holding nothing but one character and its reading collapses into a single link
    // that carries both classes. The argument 2 selects body classes, as 0 does.
    row("article highlighted pinyin", "wenZhangTextToHtml", "<span class=' m_c'>春(chūn)</span>天", "2",
        "<a href='javascript:;' class='font_py m_c'>春<i>chūn</i></a>天");
    row("article two highlighted pinyin", "wenZhangTextToHtml",
        "<span class=' m_c'>春(chūn)</span>和<span class=' m_c'>春(chūn)</span>", "0",
        "<a href='javascript:;' class='font_py m_c'>春<i>chūn</i></a>和<a href='javascript:;' class='font_py m_c'>春<i>chūn</i></a>");
    row("article highlight", "wenZhangTextToHtml", "<span class=' m_c'>春天</span>", "2",
        "<a href=\"javascript:;\" class=\" m_c\">春天</a>");
    // With further text in the highlight the link stays outside and the reading gets its own span
    // within, so 开 remains highlighted too.
    row("article highlight holding pinyin and more", "wenZhangTextToHtml", "<span class=' m_c'>花(huā)开</span>了", "0",
        "<a href=\"javascript:;\" class=\" m_c\"><span class='font_py'>花<i>huā</i></span>开</a>了");
    row("article not pinyin", "wenZhangTextToHtml", "词(名词)", "0", "词(名词)");
    // Heading keys switch to the classes py_s and spot_s, for a dot standing alone as well.
    row("article dot after and alone", "wenZhangTextToHtml", "春(chūn)[.]天[.]", "h3",
        "<span class='py_s spot_s'>春<i>chūn</i></span><span class='spot_s'>天</span>");
    row("article blanks", "wenZhangTextToHtml", "a……b......c——d__", "0",
        "a<span class='letter_0'>……</span>b<span class='letter_0'>……</span>c<span class='letter_0'>——</span>d<span class='letter_0'>__</span>");
    // The heading key itself is stored in data-index, where body text has a number.
    row("article pop-up", "wenZhangTextToHtml",
        "秋<a name='2'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />天", "h2",
        "秋<span class='edit-btn' data-name='2' data-index='h2'>秋</span>天");
    row("article bare anchor skipped", "wenZhangTextToHtml",
        "甲<a name='9'></a>乙<a name='5'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />", "0",
        "甲乙<span class='edit-btn' data-name='5' data-index='0'>五</span>");
    // The merged link must restore both marks at once: a blue span for the highlight and brackets
    // for the reading.
    row("article back highlight", "wenZhangHtmlToText",
        "<a href='javascript:;' class='font_py m_c'>春<i>chūn</i></a>天", "0",
        "<span style=\"color:#0000FF;\">春(chūn)</span>天");
    // The classes py_s spot_s mean a heading here, and the dot returns before the bracket. In the
    // word table converter the same pair of classes means a dot after it, so the two reverse
    // functions are not interchangeable.
    row("article back heading dot", "wenZhangHtmlToText", "<span class='py_s spot_s'>春<i>chūn</i></span>", "h2",
        "<span style=' '>春[.](chūn)</span>");
    // The classes xhx_w and selectCheck are exempt from the change back to a style attribute;
    // underline next to them is translated.
    row("article back keeps two classes", "wenZhangHtmlToText",
        "<span class='xhx_w'>a</span><span class='selectCheck'>b</span><span class='underline'>c</span>", "0",
        "<span class='xhx_w'>a</span><span class='selectCheck'>b</span><span style='text-decoration: underline;'>c</span>");
    row("article back pop-up", "wenZhangHtmlToText",
        "<span class='edit-btn' data-name='5' data-index='0'>五</span>", "0",
        "<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' id='5' />");
    // Class and style words the teacher typed are text: only tags change.
    row("article back typed class words", "wenZhangHtmlToText",
        "<span class='main-color'>class</span> style underline main-color spot m_c font_py &lt;b class=x&gt;", "0",
        "<span style='color:#ff0000;'>class</span> style underline main-color spot m_c font_py &lt;b class=x&gt;");
    // The heading words occur once as classes and once as typed text; only those inside the tag
    // may be replaced.
    row("article back typed heading words", "wenZhangHtmlToText",
        "<span class='py_s spot_s'>春<i>chūn</i></span>spot_s py_s", "h1",
        "<span style=' '>春[.](chūn)</span>spot_s py_s");
}

void TstPageTextConverter::partExamples()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, arg);
    QFETCH(QString, expected);
    QCOMPARE(run(function, input, arg), expected);
}

// Each converter must give nothing for a null string. The three that return a pair show that as a
// lone bar, because run() joins two empty parts.
void TstPageTextConverter::emptyTextStaysEmpty()
{
    for (const QString &f : kAllFunctions) {
        const QString arg = f == "ciYuThreeTextToHtml" ? QString() : QStringLiteral("0");
        const QString out = run(f, QString(), arg);
        if (f == "haoCiHtmlToText" || f == "tianKongTwoTextToHtml" || f == "tianYiTianTextToHtml")
            QCOMPARE(out, QStringLiteral("|"));
        else
            QVERIFY2(out.isEmpty(), qPrintable(f));
    }
}

// Each input has a mark that is cut short or stands out of place. Complete marks are still
// converted and the text after the damaged one has to survive. For example "学(xué)习(xí 后面"
// converts 学 and keeps "习(xí 后面" as typed.
void TstPageTextConverter::cutOffMarksKeepTheRest_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *f, const char *in, const char *out) {
        QTest::newRow(name) << QString::fromUtf8(f) << QString::fromUtf8(in) << QString::fromUtf8(out);
    };
    row("unterminated bracket", "pinYinToZcPyHtml", "学(xué)习(xí 后面", "<span class='zc-py'>学<i>xué</i></span>习(xí 后面");
    row("close before open", "pinYinToZcPyHtml", "a)学(xué)", "a)<span class='zc-py'>学<i>xué</i></span>");
    row("good words unterminated", "haoCiTextToHtml", "好(hǎo)词(cí 后", "<span class='font_py'>好<i>hǎo</i></span>词(cí 后");
    row("good words bracket at start", "haoCiTextToHtml", "(a)好(hǎo)", "(a)<span class='font_py'>好<i>hǎo</i></span>");
    // Without an opening bracket, ")[.]" is not a reading with a dot behind it, so the dot is
    // attached to the character directly before it, which is the bracket.
    row("word table dot after without open", "ciYuThreeTextToHtml", "春)[.]天(tiān)", "春<span class='spot'>)</span><span class='zc-py'>天<i>tiān</i></span>");
    // As the bracket never closes, the dot is treated as one standing alone on 春, and the open
    // bracket stays in the text.
    row("word table dot before unterminated", "ciYuThreeTextToHtml", "春[.](chūn 天", "<span class='spot'>春</span>(chūn 天");
    // The first dot uses up 春; the second has no character of its own left and remains typed text.
    row("word table double dot", "ciYuThreeTextToHtml", "春[.][.]", "<span class='spot'>春</span>[.]");
    row("red span without close", "zcPyRedHtmlToPinYin", "<span class='zc-py'>学<i>xué</i>", "学(xué)");
    row("link tag cut off", "removeHrefTag", "<a href='x'>甲</a>乙<a href='y' 丙", "甲乙<a href='y' 丙");
    // A button that is never closed reports no name, while one without a name is passed over in
    // favour of the next, as the following row shows.
    row("button without close", "editBtnToTanKuang", "<span class='edit-btn' data-name='2'>秋", "");
    row("button without name", "editBtnToTanKuang", "<span class='edit-btn'>秋</span><span class='edit-btn' data-name='5'>五</span>", "5");
    row("span tag cut off", "haoCiHtmlToText", "<span class='a'>好<i>hǎo</i></span><span class='b' 词", "|好(hǎo)<span class='b' 词");
    row("style block cut off", "replaceZhanWeiFuValue", "<style>p{}\n<p>甲</p>", "甲");
    // Pinyin before the unfinished run is converted, the run itself keeps its tag and its
    // brackets.
    row("blue run without close", "ciYuOneTextToHtml", "<p>大(dà)<span style=\" color:#0000ff;\">学(xué)", "<span class='zc-py'>大<i>dà</i></span><span style=\" color:#0000ff;\">学(xué)");
    row("light-blue run without close", "tianYiTianTextToHtml", "<p>我(wǒ)<span style=\" color:#38adff;\">北(běi)", "|<span class=\"zc-py\">我<i>wǒ</i></span><span style=\" color:#38adff;\">北(běi)");
    row("fill-in anchor cut off", "tianKongTwoTextToHtml", "甲<a name='2'", "|甲<a name='2'");
    row("fill-in anchor without close", "tianKongTwoTextToHtml", "甲<a name='2'>乙", "|甲<a name='2'>乙");
    row("fill-in pinyin tag unterminated", "tianKongTwoHtmlToText", "<i>hǎo</i><i>hao", "(hǎo)<i>hao");
    row("fill-in answer without close", "tianKongTwoHtmlToText", "<span class=' r_line'>果", "<span style=' r_line'>果");
    row("fill-in dot tag cut off", "tianKongTwoHtmlToText", "<span class='spot", "<span style='spot");
    row("article highlight without close", "wenZhangTextToHtml", "<span class=' m_c'>春天", "<span class=' m_c'>春天");
    row("article highlighted pinyin cut off", "wenZhangTextToHtml", "<span class=' m_c'><span class='font_py'>春", "<span class=' m_c'><span class='font_py'>春");
    row("article back link cut off", "wenZhangHtmlToText", "<a href='javascript:;' class=' m_c' 春", "<a href='javascript:;' style=' m_c' 春");
}

void TstPageTextConverter::cutOffMarksKeepTheRest()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Audio is left out for the word table rows, since "0" would wrap their results in a link that
    // the expected strings do not have.
    const QString arg = function == "ciYuThreeTextToHtml" ? QString() : QStringLiteral("0");
    QCOMPARE(run(function, input, arg), expected);
}

// Each unit is a mark, or a piece of one, that many copies of could make a search start over from
// every position. Openings without closings and closings without openings are both covered.
void TstPageTextConverter::hostileInputEndsQuickly_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("open brackets") << u("学(");
    QTest::newRow("close brackets") << u(")学");
    QTest::newRow("dot marks") << u("[.](");
    QTest::newRow("dot after") << u(")[.]");
    QTest::newRow("bare dots") << u("[.]");
    QTest::newRow("span openings") << u("<span class='zc-py'>");
    QTest::newRow("style spans") << u("<span style=\" color:#0000ff;\">");
    QTest::newRow("cut tags") << u("<span");
    QTest::newRow("anchors") << u("<a name='2'></a>");
    QTest::newRow("anchor pictures") << u("<a name='2'></a><img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />");
    QTest::newRow("buttons") << u("<span class='edit-btn' data-name='2'>");
    QTest::newRow("links") << u("<a href='x'");
    QTest::newRow("highlights") << u("<span class=' m_c'><span class='font_py'>");
    QTest::newRow("dot words") << u("spot>");
    QTest::newRow("anchors after line breaks") << u("<br /><a name='1'></a>");
}

void TstPageTextConverter::hostileInputEndsQuickly()
{
    QFETCH(QString, unit);
    // Standing behind the repeated marks, this text shows that a converter reached the end without
    // losing what follows.
    const QString tail = QStringLiteral("END-OF-TEXT");
    // The unit "学(" gives 8,000 characters plus the 11 of the tail, long enough for repeated
    // rescanning to show up in the time.
    const QString input = unit.repeated(4000) + tail;
    QElapsedTimer timer;
    timer.start();
    for (const QString &f : kAllFunctions) {
        if (f == "tianKongTwoTextToHtml" || f == "wenZhangTextToHtml")
            continue; // below, without the per-mark log lines
        const QString out = run(f, input, QStringLiteral("0"));
        // editBtnToTanKuang returns only numbers, so the tail cannot appear in its result.
        QVERIFY2(out.contains(tail) || f == "editBtnToTanKuang", qPrintable(f));
    }
    // The pop-up steps log the whole text per mark; a short run keeps the log small.
    const QString shortInput = unit.repeated(200) + tail;
    QVERIFY(run("tianKongTwoTextToHtml", shortInput, "0").endsWith(tail));
    QVERIFY(run("wenZhangTextToHtml", shortInput, "0").endsWith(tail));
    // One limit covers all converters for a unit, including the two short runs. It is meant to
    // catch time growing with the square of the length, not small differences in speed.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

// expectedList holds the characters the look-up should be asked for, each followed by a comma. A
// null value means that it must not be called at all, while the last row's empty but non-null
// value expects a call with an empty list.
void TstPageTextConverter::selectionPinYin_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedList");
    QTest::newRow("two characters") << u("学习") << u("学习") << u("学(xué)习(xí)") << u("学,习,");
    // A letter is passed to the look-up like a Chinese character, but when no reading comes back
    // it gets no brackets, whereas 甲 in a later row gets empty ones.
    QTest::newRow("latin letter") << u("学a") << u("学a") << u("学(xué)a") << u("学,a,");
    // A selection that already has brackets is cleaned of them instead; the tool works as a switch
    // and needs no look-up for this.
    QTest::newRow("remove") << u("学(xué)习(xí)") << u("学(xué)习(xí)") << u("学习") << QString();
    // Removal takes any closed bracket, also one whose content is not pinyin. An unclosed one
    // stays, as the next row shows.
    QTest::newRow("remove non-pinyin") << u("学(xué) 甲(一)") << u("学(xué) 甲(一)") << u("学 甲") << QString();
    QTest::newRow("remove unterminated") << u("学(xué)习(xí") << u("学(xué)习(xí") << u("学习(xí") << QString();
    // A repeated character is asked for once, yet each occurrence gets its reading, and tags
    // between the characters are kept.
    QTest::newRow("repeated character") << u("学习学") << u("学<b>习</b>学") << u("学(xué)<b>习(xí)</b>学(xué)") << u("学,习,");
    QTest::newRow("unknown character") << u("学甲") << u("学甲") << u("学(xué)甲()") << u("学,甲,");
    QTest::newRow("character in markup") << u("宋") << u("<span style=\"font-family:'宋体'\">宋</span>")
                                         << u("<span style=\"font-family:'宋()体'\">宋()</span>") << u("宋,");
    QTest::newRow("empty selection") << QString() << QString() << QString() << QString("");
}

void TstPageTextConverter::selectionPinYin()
{
    QFETCH(QString, selection);
    QFETCH(QString, fragment);
    QFETCH(QString, expected);
    QFETCH(QString, expectedList);
    QString asked;
    bool called = false;
    // Stands in for the server and records what it was asked. It offers two readings for 学, and
    // the expected results hold the second, xué.
    const PageTextConverter::ReadingLookup lookup = [&](const QString &list) {
        called = true;
        asked = list;
        return QList<QPair<QString, QString>>{{u("学"), u("xue")}, {u("学"), u("xué")}, {u("习"), u("xí")}};
    };
    // Only the part between the markers is expected back; the html, body and paragraph tags round
    // it must not appear in the result.
    const QString html = QStringLiteral("<html><body><p><!--StartFragment-->") + fragment
                         + QStringLiteral("<!--EndFragment--></p></body></html>");
    QCOMPARE(PageTextConverter::addPinYinToFragment(selection, html, lookup), expected);
    QCOMPARE(called, !expectedList.isNull());
    if (called)
        QCOMPARE(asked, expectedList);
}

// Uses the form without a look-up argument, which falls back on the function installed with
// setReadingLookup.
void TstPageTextConverter::selectionPinYinLooksUpOnce()
{
    // Without a look-up (server failed), characters still get empty brackets.
    PageTextConverter::setReadingLookup({});
    QCOMPARE(PageTextConverter::addPinYinToFragment(u("学1"), u("<!--StartFragment-->学1<!--EndFragment-->")),
             u("学()1"));
    int calls = 0;
    PageTextConverter::setReadingLookup([&](const QString &) {
        ++calls;
        return QList<QPair<QString, QString>>{{u("习"), u("xí")}};
    });
    // Two equal characters must share one request, since each call may mean a trip to the server.
    QCOMPARE(PageTextConverter::addPinYinToFragment(u("习习"), u("<!--StartFragment-->习习<!--EndFragment-->")),
             u("习(xí)习(xí)"));
    QCOMPARE(calls, 1);
    // The installed function refers to the local counter, so it has to be taken out before that
    // variable ends with this test.
    PageTextConverter::setReadingLookup({});
}

// The selection column changes its meaning with the tool: for "colour" it carries the colour to be
// replaced, for the others the selected text.
void TstPageTextConverter::selectionTools_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dots") << "dot" << u("春天") << u("<span>春天</span>") << u("<span>春[.]天[.]</span>");
    // As with pinyin, a selection that already has dots loses them.
    QTest::newRow("dots removed") << "dot" << u("春[.]天[.]") << u("春[.]天[.]") << u("春天");
    // The selected text is looked for as one piece. A tag between the characters prevents a match,
    // and the fragment comes back without dots.
    QTest::newRow("dots split by format") << "dot" << u("春天") << u("春<b>天</b>") << u("春<b>天</b>");
    QTest::newRow("dots empty selection") << "dot" << QString() << u("春") << u("春");
    QTest::newRow("fade red") << "colour" << u("#ff0000") << u("<span style=\" color:#ff0000;\">红</span>")
                              << u("<span style=\" color:#828282;\">红</span>");
    // The result is built from the selected text alone, so the content of the fragment has no
    // influence.
    QTest::newRow("grey") << "grey" << u("hǎo") << u("ignored") << u("<span style='color:#999999;'>hǎo</span>");
}

void TstPageTextConverter::selectionTools()
{
    QFETCH(QString, tool);
    QFETCH(QString, selection);
    QFETCH(QString, fragment);
    QFETCH(QString, expected);
    const QString html = QStringLiteral("<p><!--StartFragment-->") + fragment + QStringLiteral("<!--EndFragment--></p>");
    QString out;
    if (tool == "dot")
        out = PageTextConverter::addYuanDianToFragment(selection, html);
    else if (tool == "colour")
        out = PageTextConverter::replaceFragmentColor(html, selection);
    else
        out = PageTextConverter::getGreySpanHtml(selection, html);
    QCOMPARE(out, expected);
}

// The two tests are not opposites. "hǎo1" passes both, as a letter with a tone mark is enough for
// pinyin in spite of the digit, while "ç" passes neither.
void TstPageTextConverter::textTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pinYin");
    QTest::addColumn<bool>("hanZiDigitOrSpace");
    QTest::newRow("hao") << u("hao") << true << false;
    QTest::newRow("tone") << u("hǎo") << true << false;
    QTest::newRow("tone and digit") << u("hǎo1") << true << true;
    // Without a tone mark the digit rules pinyin out, in contrast to "hǎo1" above.
    QTest::newRow("digit") << u("hao1") << false << true;
    QTest::newRow("hanzi") << u("汉字") << false << true;
    // Accepted as pinyin, which is why an empty bracket after a character is converted like a
    // filled one.
    QTest::newRow("empty") << QString() << true << false;
    QTest::newRow("space") << u("ni hao") << false << true;
    QTest::newRow("a macron") << u("ā") << true << false;
    QTest::newRow("latin-1 letter") << u("é") << true << false;
    QTest::newRow("latin-1 non-tone") << u("ç") << false << false;
}

void TstPageTextConverter::textTests()
{
    QFETCH(QString, text);
    QFETCH(bool, pinYin);
    QFETCH(bool, hanZiDigitOrSpace);
    QCOMPARE(PageTextConverter::isPinYin(text), pinYin);
    QCOMPARE(PageTextConverter::hasHanZiDigitOrSpace(text), hanZiDigitOrSpace);
}

void TstPageTextConverter::flattenDocument()
{
    Doc d;
    d.text(u("甲"));
    d.cursor.insertBlock();
    d.cursor.insertBlock();
    d.text(u("乙"));
    d.picture(":/main/resource/image/main/baocun.png");
    // Three breaks lie between the two characters: one for each of the two paragraph boundaries
    // and one exported by the empty paragraph itself. The em-space picture becomes an entity.
    QCOMPARE(PageTextConverter::replaceZhanWeiFuValue(d.doc.toHtml()), u("甲<br /><br /><br />乙&emsp;"));

    // A list item has no "<p": it is appended as it stands.
    Doc list;
    list.text(u("甲"));
    list.cursor.insertList(QTextListFormat::ListDisc);
    list.text(u("乙"));
    const QString flat = PageTextConverter::replaceZhanWeiFuValue(list.doc.toHtml());
    QVERIFY2(flat.startsWith(u("甲<br /><ul")), qPrintable(flat));
    QVERIFY2(flat.contains(u("<li ")) && flat.contains(u("乙</li>")), qPrintable(flat));
}

// A word as typed on word page three comes back as typed after any number of save and load
// rounds, with and without its audio link.
void TstPageTextConverter::wordTableRoundTrip_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("dot before pinyin") << u("春[.](chūn)天");
    QTest::newRow("dot after pinyin") << u("春(chūn)[.]天");
    QTest::newRow("dot alone") << u("春天[.]");
    QTest::newRow("two dots") << u("春[.]天[.]");
    QTest::newRow("every form") << u("春[.](chūn)天(tiān)[.]来(lái)了[.]");
    QTest::newRow("pinyin only") << u("春(chūn)天");
    QTest::newRow("plain") << u("春天");
    // There is no character for this dot to attach to, so it stays typed text in the page as well,
    // and the check in the test makes an exception for it.
    QTest::newRow("dot at start") << u("[.]春");
    QTest::newRow("unclosed bracket") << u("春[.](chūn");
}

void TstPageTextConverter::wordTableRoundTrip()
{
    QFETCH(QString, typed);
    // An empty audio name gives the page without a link, the other one wraps the word in a link
    // that loading has to remove.
    for (const QString &audio : {QString(), QStringLiteral("a.mp3")}) {
        QString word = typed;
        // The result of each round is the input of the next, so a mark that shifts only slightly
        // on loading would show up within three rounds.
        for (int round = 0; round < 3; ++round) {
            const QString page = PageTextConverter::ciYuThreeTextToHtml(word, audio);
            QVERIFY2(!page.contains(QStringLiteral("[.]")) || typed.startsWith(QStringLiteral("[.]")), qPrintable(page));
            word = PageTextConverter::ciYuThreeHtmlToText(page);
            QCOMPARE(word, typed);
        }
    }
}

void TstPageTextConverter::fillInRoundTrip()
{
    Doc d;
    d.text(u("春(chūn)天[.]"));
    d.text(u("红"), "#ff0000");
    d.text(u("的"));
    d.text(u("果实"), "#0000ff");
    d.picture(kAnswerPic);
    d.text(u("下"), QString(), true);
    d.picture(kPopupPic, "2");
    d.text(u("第(1)题……"));
    // Taken before conversion, so the reloaded text can be compared with what was typed, brackets
    // and dots included.
    const QString plainBefore = d.doc.toPlainText();

    // The pop-up is handed over directly, so this test does not depend on the global lists.
    struTanKuangInfo popup;
    popup.dataIndex = 2;
    popup.name = u("秋");
    const auto page = PageTextConverter::tianKongTwoTextToHtml(prepare(d.blockExport(), false), "0", {popup});
    QCOMPARE(page.first, QStringList{"2"});
    QCOMPARE(page.second,
             u("<span class='font_py'>春<i>chūn</i></span><span class='spot'>天</span>"
               "<span class=' main-color'>红</span>的<span class=' r_line'><i class='l_c'>果实</i></span>"
               "<span class=' underline'>下</span><span class='edit-btn' data-name='2' data-index='0'>秋</span>"
               "第(1)题<span class='letter_0'>……</span>"));

    // The marks are turned back first and the blanks after that; popupTitlesStayInTheirButtons
    // runs the two functions in the opposite order.
    const QString back = PageTextConverter::htmlToZhanWeiFu(PageTextConverter::tianKongTwoHtmlToText(page.second));
    Doc loaded;
    loaded.cursor.insertHtml(back);
    // Pictures appear in plain text as object replacement characters. They are taken out on both
    // sides here, and the pictures are checked by name further down.
    QCOMPARE(loaded.doc.toPlainText().remove(QChar::ObjectReplacementCharacter),
             QString(plainBefore).remove(QChar::ObjectReplacementCharacter));
    QCOMPARE(colourAt(loaded.doc, u("红")), QColor("#ff0000"));
    QCOMPARE(colourAt(loaded.doc, u("果")), QColor("#0000ff"));
    const QString again = loaded.doc.toHtml();
    QVERIFY2(again.contains(u("<a name=\"2\"></a><img src=\"") + kPopupPic), qPrintable(again));
    QVERIFY2(again.contains(kAnswerPic), qPrintable(again));
    QVERIFY2(again.contains(u("text-decoration: underline;\">下")), qPrintable(again));

    // And the second save gives the same page form.
    // (the answer comes back in an "<i>" element, so Qt adds an italic style to its run)
    QCOMPARE(PageTextConverter::tianKongTwoTextToHtml(prepare(loaded.blockExport(), false), "0", {popup})
                 .second.remove(QStringLiteral(" font-class:italic;")),
             page.second);
}

// Runs the same text once as a heading and once as body text, as the key decides which classes the
// converter writes and which ones the reverse step has to understand.
void TstPageTextConverter::articleRoundTrip()
{
    for (const QString key : {QStringLiteral("h1"), QStringLiteral("0")}) {
        Doc d;
        d.text(u("春[.](chūn)天"));
        d.text(u("花(huā)"), "#0000ff");
        d.text(u("和"));
        // The three blue runs cover the three link forms: a lone reading, plain text, and a
        // reading followed by more text. The uncoloured characters between them are needed,
        // because Qt exports neighbouring runs of equal format as one span.
        d.text(u("开心"), "#0000ff");
        d.text(u("，"));
        d.text(u("草(cǎo)绿"), "#0000ff");
        d.text(u("红"), "#ff0000");
        d.picture(kPopupPic, "5");
        d.text(u("词(名词)……"));
        const QString plainBefore = d.doc.toPlainText();

        struTanKuangInfo popup;
        popup.dataIndex = 5;
        popup.name = u("五");
        const QString page = PageTextConverter::wenZhangTextToHtml(prepare(d.blockExport(), true), key, {popup});
        const QString py = key == "h1" ? u("py_s") : u("font_py");
        const QString dot = key == "h1" ? u("spot_s") : u("spot");
        QCOMPARE(page, u("<span class='") + py + u(" ") + dot + u("'>春<i>chūn</i></span>天")
                           + u("<a href='javascript:;' class='") + py + u(" m_c'>花<i>huā</i></a>")
                           + u("和<a href=\"javascript:;\" class=\" m_c\">开心</a>，")
                           + u("<a href=\"javascript:;\" class=\" m_c\"><span class='") + py + u("'>草<i>cǎo</i></span>绿</a>")
                           + u("<span class=' main-color'>红</span>")
                           + u("<span class='edit-btn' data-name='5' data-index='") + key + u("'>五</span>")
                           + u("词(名词)<span class='letter_0'>……</span>"));

        Doc loaded;
        loaded.cursor.insertHtml(PageTextConverter::wenZhangHtmlToText(page, key));
        QCOMPARE(loaded.doc.toPlainText().remove(QChar::ObjectReplacementCharacter),
                 QString(plainBefore).remove(QChar::ObjectReplacementCharacter));
        QCOMPARE(colourAt(loaded.doc, u("红")), QColor("#ff0000"));
        QCOMPARE(colourAt(loaded.doc, u("花")), QColor("#0000ff"));
        QCOMPARE(colourAt(loaded.doc, u("开")), QColor("#0000ff"));
        QCOMPARE(colourAt(loaded.doc, u("绿")), QColor("#0000ff"));
        // Black between two highlights proves that the first one was closed and the second opened
        // in the right place.
        QCOMPARE(colourAt(loaded.doc, u("和")), QColor(Qt::black));
        QVERIFY(loaded.doc.toHtml().contains(u("<a name=\"5\"></a><img src=\"") + kPopupPic));
        // Saving the reloaded text must give the identical page, otherwise a page would change
        // each time it is opened.
        QCOMPARE(PageTextConverter::wenZhangTextToHtml(prepare(loaded.blockExport(), true), key, {popup}), page);
    }
}

// The two page forms take different paths for red: prepare() names the class for articles, while
// the fill-in converter has to recognise Qt's colour style by itself.
void TstPageTextConverter::redSurvivesBothForms_data()
{
    QTest::addColumn<bool>("article");
    QTest::newRow("fill-in") << false;
    QTest::newRow("article") << true;
}

void TstPageTextConverter::redSurvivesBothForms()
{
    // Red typed with the host's tool is exported by Qt without a space after the colon.
    QFETCH(bool, article);
    Doc d;
    d.text(u("甲"));
    d.text(u("红字"), "#ff0000");
    const QString exported = d.blockExport();
    QVERIFY(exported.contains(u("color:#ff0000;")));
    const QString page = article ? PageTextConverter::wenZhangTextToHtml(prepare(exported, true), "0", {})
                                 : PageTextConverter::tianKongTwoTextToHtml(prepare(exported, false), "0", {}).second;
    QCOMPARE(page, u("甲<span class=' main-color'>红字</span>"));
    const QString back = article ? PageTextConverter::wenZhangHtmlToText(page, "0")
                                 : PageTextConverter::tianKongTwoHtmlToText(page);
    Doc loaded;
    loaded.cursor.insertHtml(back);
    QCOMPARE(colourAt(loaded.doc, u("红")), QColor("#ff0000"));
    // The neighbour without a colour must stay black, so the red span may not start too early.
    QCOMPARE(colourAt(loaded.doc, u("甲")), QColor(Qt::black));
}

// Without a list argument each converter takes its titles from a global list. Both lists carry
// number 3 with different titles, so the title in the result tells which one was read: 填 for
// fill-in, 文 for articles.
void TstPageTextConverter::popupMarksReadTheGlobalLists()
{
    struTanKuangInfo fill;
    fill.dataIndex = 3;
    fill.name = u("填");
    struTanKuangInfo art;
    art.dataIndex = 3;
    art.name = u("文");
    g_tanKuangInfoList = {fill};
    g_wenZhangTanKuangList = {art};
    const QString block = u("<a name='3'></a><img src='") + kPopupPic + u("' />");
    QCOMPARE(PageTextConverter::tianKongTwoTextToHtml(block, "1").second,
             u("<span class='edit-btn' data-name='3' data-index='1'>填</span>"));
    QCOMPARE(PageTextConverter::wenZhangTextToHtml(block, "1"),
             u("<span class='edit-btn' data-name='3' data-index='1'>文</span>"));
    // A number no pop-up carries keeps its mark, without a title.
    g_tanKuangInfoList.clear();
    // The button is written all the same, with its number and an empty title, so the mark is still
    // there on the next load.
    QCOMPARE(PageTextConverter::tianKongTwoTextToHtml(block, "1").second,
             u("<span class='edit-btn' data-name='3' data-index='1'></span>"));
    // Emptied so that a later test without a list argument does not find these titles.
    g_wenZhangTanKuangList.clear();
}

// Each title holds something the converters treat as a mark in running text: blanks, class names,
// tags or the dot word. Seven titles in two page forms make fourteen rows.
void TstPageTextConverter::popupTitlesStayInTheirButtons_data()
{
    QTest::addColumn<bool>("article");
    QTest::addColumn<QString>("title");
    const QStringList titles = {u("注释……霜"), u("作者——李白"), u("填空__题"), u("......"), u("spot 点"),
                                u("font_py <i>拼</i>"), u("m_c class underline r_line")};
    for (const bool article : {true, false}) {
        for (const QString &title : titles)
            QTest::newRow(qPrintable((article ? u("article ") : u("fill-in ")) + title)) << article << title;
    }
}

// A page opened and left three times: the title of its pop-up never leaks into the text.
void TstPageTextConverter::popupTitlesStayInTheirButtons()
{
    QFETCH(bool, article);
    QFETCH(QString, title);
    struTanKuangInfo popup;
    popup.dataIndex = 1;
    popup.name = title;
    Doc d;
    d.text(u("床前明月光"));
    d.picture(kPopupPic, "1");
    d.text(u("疑是地上霜"));
    const QString plain = d.doc.toPlainText();

    QString first;
    // The underscore is needed because export is a C++ keyword.
    QString export_ = d.blockExport();
    for (int round = 0; round < 3; ++round) {
        const QString page = article ? PageTextConverter::wenZhangTextToHtml(prepare(export_, true), "0", {popup})
                                     : PageTextConverter::tianKongTwoTextToHtml(prepare(export_, false), "0", {popup})
                                           .second;
        if (round == 0)
            first = page;
        // Compares with the page of the first round, so a change that builds up a little each time
        // is caught, and not only a difference to the round before.
        QCOMPARE(page, first);
        // Still one button after reloading; a title cut in two or a doubled mark would change this
        // list.
        QCOMPARE(PageTextConverter::editBtnToTanKuang(page), QStringList{"1"});
        // For fill-in pages the blanks are turned back while the title is still in its button; the
        // pop-up step then removes button and title together.
        const QString back = article ? PageTextConverter::wenZhangHtmlToText(page, "0")
                                     : PageTextConverter::tianKongTwoHtmlToText(PageTextConverter::htmlToZhanWeiFu(page));
        Doc loaded;
        loaded.cursor.insertHtml(back);
        // The replacement character is not taken out here, so the text has to be the two lines
        // with exactly one picture between them. Any piece of the title left behind would show.
        QCOMPARE(loaded.doc.toPlainText(), plain);
        QVERIFY2(loaded.doc.toHtml().contains(u("<a name=\"1\"></a><img src=\"") + kPopupPic), qPrintable(back));
        export_ = loaded.blockExport();
    }
}

void TstPageTextConverter::storedButtonsEndAtTheirOwnClose_data()
{
    QTest::addColumn<bool>("article");
    QTest::addColumn<QString>("stored");
    // Buttons as a file written before holds them: the placeholder spans inside the title.
    const QString button = u("<span class='edit-btn' data-name='1' data-index='0'>注释<span class='letter_0'>——</span>"
                             "霜<span class='letter_0'>……</span>了</span>");
    // The button's own close is the third closing span, after the two that end the placeholders.
    // Ending at the first would leave 霜……了 in the text of the lesson.
    QTest::newRow("article") << true << u("床前明月光") + button;
    QTest::newRow("fill-in") << false << u("床前明月光") + button;
}

void TstPageTextConverter::storedButtonsEndAtTheirOwnClose()
{
    QFETCH(bool, article);
    QFETCH(QString, stored);
    QCOMPARE(PageTextConverter::editBtnToTanKuang(stored), QStringList{"1"});
    const QString back = article ? PageTextConverter::wenZhangHtmlToText(stored, "0")
                                 : PageTextConverter::tianKongTwoHtmlToText(PageTextConverter::htmlToZhanWeiFu(stored));
    Doc loaded;
    loaded.cursor.insertHtml(back);
    // The whole button, nested spans included, must shrink to one picture behind the sentence.
    QCOMPARE(loaded.doc.toPlainText(), u("床前明月光") + QChar(QChar::ObjectReplacementCharacter));
}

void TstPageTextConverter::benchmarkLinear()
{
    // Timing depends on the load of the machine, so the measurement runs only when asked for by
    // the environment variable.
    if (qEnvironmentVariableIsEmpty("VEMO_BENCHMARK"))
        QSKIP("run by hand: VEMO_BENCHMARK=1");
    // A lesson text of paragraphs with every kind of mark, converted block by block as the
    // page editors do, and once as one block.
    const QString paragraph = u("春[.](chūn)天(tiān)来了，<span class=' m_c'>花(huā)</span>开了[.]，"
                                "<span class=' m_c'>春天</span>第(1)题……<span class=' main-color'>红</span>"
                                "好(hǎo)词(名词)了。");
    // The size is given in bytes, while QString counts UTF-16 units of two bytes, hence the
    // halving: 200 KB means at least 102,400 units, exceeded by less than one paragraph.
    auto timeFor = [&](int bytes) {
        QStringList blocks;
        int size = 0;
        while (size < bytes / 2) {
            blocks << paragraph;
            size += paragraph.size();
        }
        const QString whole = blocks.join(QString());
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 5; ++i) {
            PageTextConverter::wenZhangTextToHtml(whole, "0", {});
            PageTextConverter::tianKongTwoTextToHtml(whole, "0", {});
            // The reverse step needs a page as input, so each round also pays for a second forward
            // conversion.
            PageTextConverter::wenZhangHtmlToText(PageTextConverter::wenZhangTextToHtml(whole, "0", {}), "0");
            PageTextConverter::ciYuThreeTextToHtml(whole, QString());
            PageTextConverter::pinYinToZcPyHtml(whole);
        }
        return t.elapsed();
    };
    const qint64 t200 = timeFor(200 * 1024);
    const qint64 t400 = timeFor(400 * 1024);
    const qint64 t800 = timeFor(800 * 1024);
    qInfo("200 KB: %lld ms, 400 KB: %lld ms, 800 KB: %lld ms (5 rounds each)", t200, t400, t800);
    // Four times the text may take at most four times as long plus 50 ms for timer noise. With 30
    // ms at 200 KB the limit is 170 ms, while quadratic growth would need about 480 ms. The middle
    // size is only reported.
    QVERIFY(t800 < 4 * t200 + 50);
}

void TstPageTextConverter::unitNames_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("name");
    // 0 and 21 lie just outside the range 1 to 20 and give an empty name. The rows from 10 to 20
    // cover the change of pattern, from 十 alone through 十二 to 二十.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "第一单元";
    QTest::newRow("9") << 9 << "第九单元";
    QTest::newRow("10") << 10 << "第十单元";
    QTest::newRow("12") << 12 << "第十二单元";
    QTest::newRow("19") << 19 << "第十九单元";
    QTest::newRow("20") << 20 << "第二十单元";
    QTest::newRow("21") << 21 << "";
}
void TstPageTextConverter::unitNames()
{
    QFETCH(int, n);
    // QTEST compares the result with the name column of the current row, so no separate fetch of
    // the expected value is needed.
    QTEST(PageTextConverter::danYuanName(n), "name");
}

void TstPageTextConverter::pinXiSections()
{
    QCOMPARE(PageTextConverter::getPinXiTitle("siweidaotu"), QStringLiteral("思维导图"));
    // The titles come from a table and cannot be worked out from the key: zici belongs to 生字.
    QCOMPARE(PageTextConverter::getPinXiTitle("zici"), QStringLiteral("生字"));
    QCOMPARE(PageTextConverter::getPinXiKey("作者简介"), QStringLiteral("zuozhejianjie"));
    // Keys are case-sensitive and titles must match to the character; a capital letter or an inner
    // space leads to an empty result.
    QCOMPARE(PageTextConverter::getPinXiTitle("Beisong"), QString());
    QCOMPARE(PageTextConverter::getPinXiKey("背 诵"), QString());
    const QStringList keys = {"beisong", "fandu", "ganzhi", "jiaoliu", "lianxi", "pinduan", "pinshi",
                              "shiyi", "sikao", "yuce", "siweidaotu", "shuoyishuo", "tuozhan",
                              "wenzhangticai", "xiezuobeijing", "zongjieguina", "zuozhejianjie", "pinju",
                              "zici", "tishi"};
    // Going from key to title and back must end at the same key, which also requires that no two
    // of these keys share a title.
    for (const QString &key : keys)
        QCOMPARE(PageTextConverter::getPinXiKey(PageTextConverter::getPinXiTitle(key)), key);
}

// Creates the application object before the tests run, which the fonts and text documents used
// here depend on.
QTEST_MAIN(TstPageTextConverter)
#include "tst_pagetextconverter.moc"
