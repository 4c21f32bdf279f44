// The markup a rich field takes of pasted HTML, read in one pass: the text and formatting a
// document takes, without what a document would load or spend its time on; pictures as marks
// of their own, put back in their order.
#include "htmltext.h"
#include "pastemarkup.h"
#include "pastedtext.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace PastedText;

namespace {

// Feeds HTML to PasteMarkup::of and checks the returned markup, its pictures and the flags that
// tell what was left out, mostly by loading the markup into a Qt text document and comparing the
// text. Rows come from the _data slots, and each test slot runs once per row. Calls share this
// predicate, which decides the pictures kept: it compares the whole name, so "/abs/own.png" is
// refused although it ends in own.png, and it gets names with references already resolved, since
// "a&amp;b.png" has to match "a&b.png" here.
bool keepOwn(const QString &name)
{
    return name == QLatin1String("own.png") || name == QLatin1String("a&b.png");
}

} // namespace

// Qt Test finds the private slots by itself and pairs a slot with the one of the same name plus
// _data. A column name there has to equal the variable name in QFETCH, and the types have to
// agree, or the row fails when it runs.
class TstPasteMarkup : public QObject
{
    Q_OBJECT

private slots:
    void markupOfPastes_data();
    void markupOfPastes();
    void picturesStandAsTheirMarks();
    void webPageComesWhole();
    void markupOfDeepAndLargeTables_data();
    void markupOfDeepAndLargeTables();
    void markupEndsAtTheLinesAsked_data();
    void markupEndsAtTheLinesAsked();
};

// Entries of "written" and "left" are searched as plain substrings of the whole markup, so a row's
// text must not hold a word listed in "left", and "written" is sensitive to quotes and spacing.
void TstPasteMarkup::markupOfPastes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");         // a document's text of the markup ("-": nothing kept)
    QTest::addColumn<QStringList>("written");   // in the markup
    QTest::addColumn<QStringList>("left");      // not in the markup
    QTest::addColumn<int>("dropped");           // pictures left out

    QTest::newRow("formatting kept")
        << "<p><b>粗</b><strong>强</strong><i>斜</i><u>下</u><span style=\"color:#ff0000\">红</span>"
           "<font size=\"5\" color=\"blue\" face=\"SimSun\">大</font><sub>2</sub></p>"
        << "粗强斜下红大2"
        << QStringList{"<b>", "<strong>", "<i>", "<u>", "style=\"color:#ff0000\"", "size=\"5\"", "color=\"blue\"",
                       "face=\"SimSun\"", "<sub>"}
        << QStringList() << 0;
    QTest::newRow("lists, headings, quotes")
        << "<h1>T</h1><ol start=\"3\"><li>a</li><li>b</li></ol><blockquote>q</blockquote>" << "T\na\nb\nq"
        << QStringList{"<h1>", "<ol start=\"3\">", "<li>", "<blockquote>"} << QStringList() << 0;
    // The style comes in single quotes and is expected in double ones: attributes are written
    // anew, not copied from the paste.
    QTest::newRow("attributes that do not format left out")
        << "<p class=\"MsoNormal\" id=\"x\" onclick=\"alert(1)\" style='color:red' data-x=\"y\">t</p>"
           "<table background=\"/etc/pic.png\"><tr><td background=\"x.png\">c</td></tr></table>"
        << "t\nc" << QStringList{"style=\"color:red\""}
        << QStringList{"class", "id=", "onclick", "data-x", "background"} << 0;
    // The script holds a <p> inside a string. Were its content read as tags, "no" would show up in
    // the text and a paragraph would part a from b; "ab" proves that neither happens.
    QTest::newRow("styles, scripts, comments and the head left out")
        << "<html><head><title>T</title><style>p{color:red}</style><meta charset=\"utf-8\"></head><body>"
           "<script>document.write('<p>no</p>')</script><!-- <p>hidden</p> -->a<style>b{}</style>b</body></html>"
        << "ab" << QStringList() << QStringList{"<style", "<script", "<!--", "<title", "<meta", "hidden"} << 0;
    // Three of the four pictures count as dropped: the absolute path, the web address and the
    // <img> without a source. The one kept shows in the document's text as U+FFFC, the character
    // Qt puts for an object.
    QTest::newRow("pictures outside the page left out")
        << "a<img src=\"/abs/own.png\">b<img src=\"https://example.invalid/own.png\"><img src=\"own.png\" "
           "width=\"20\" onerror=\"x()\">c<img>"
        << "ab\uFFFCc" << QStringList{"<img src=\"own.png\" width=\"20\">"}
        << QStringList{"/abs", "example.invalid", "onerror"} << 3;
    QTest::newRow("picture named with a reference") << "<img src=\"a&amp;b.png\">" << "\uFFFC"
                                                    << QStringList{"src=\"a&amp;b.png\""} << QStringList() << 0;
    // A < with a space behind it opens no tag, and a bare & starts no reference. Both are written
    // as references, so reading the markup again gives the same text.
    QTest::newRow("a lone < and &") << "a < b & c &amp; d" << "a < b & c & d" << QStringList{"&lt;", "&amp;"}
                                    << QStringList() << 0;
    // The end tags come in reverse order of opening, </i> before </b>, so the elements stay
    // nested.
    QTest::newRow("elements left open are closed") << "<b>bold<i>both" << "boldboth"
                                                   << QStringList{"</i></b>"} << QStringList() << 0;
    QTest::newRow("paragraphs and items left open")
        << "<ul><li>a<li>b</ul><p>c<p>d<dl><dt>e<dd>f</dl>" << "a\nb\nc\nd\ne\nf"
        << QStringList{"<li>a</li><li>b</li>", "<p>c</p><p>d</p>"} << QStringList() << 0;
    // The <b> was opened outside the table. If </b> closed everything down to it, the cell, row
    // and table would end after x, and z would lose its cell; instead y stays beside x.
    QTest::newRow("end tag beyond its cell ignored")
        << "<b><table><tr><td>x</b>y</td><td>z</td></tr></table>" << "xy\nz"
        << QStringList{"<td>x", "<td>z</td>"} << QStringList() << 0;
    // A colspan of 100000 becomes 64, while the rowspan of 2 is within bounds and only gains its
    // quotes.
    QTest::newRow("span of cells kept within bounds")
        << "<table><tr><td colspan=\"100000\" rowspan=2>x</td></tr></table>" << "x"
        << QStringList{"colspan=\"64\"", "rowspan=\"2\""} << QStringList{"100000"} << 0;
    QTest::newRow("fragment of a web page")
        << "<html><body><p>before</p><!--StartFragment--><p>in</p><!--EndFragment--><p>after</p></body></html>"
        << "in" << QStringList() << QStringList{"before", "after"} << 0;
    QTest::newRow("styles alone") << "<style>p{color:red}</style>  \n<!-- x -->" << "-" << QStringList()
                                  << QStringList() << 0;
    // Dropping its only picture leaves a paste empty, yet the picture is still counted, so a
    // caller can tell this from a paste that held nothing.
    QTest::newRow("a picture outside alone") << "<p><img src=\"/etc/own.png\"></p>" << "-" << QStringList()
                                             << QStringList() << 1;
    QTest::newRow("a word processor's markup")
        << "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><style>\n<!-- p.MsoNormal {margin:0cm;} "
           "-->\n</style></head><body lang=ZH-CN>\n<div class=WordSection1>\n<p class=MsoNormal><span lang=EN-US "
           "style='font-size:12.0pt'>第一段<o:p></o:p></span></p>\n</div>\n</body></html>"
        << "第一段" << QStringList{"style=\"font-size:12.0pt\""} << QStringList{"MsoNormal", "o:p", "lang"} << 0;
}

void TstPasteMarkup::markupOfPastes()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QStringList, written);
    QFETCH(QStringList, left);
    QFETCH(int, dropped);
    // No limits are passed, so these rows run with the defaults of PasteMarkup::of.
    const PasteMarkup::Result markup = PasteMarkup::of(html, keepOwn);
    const QString written_ = markup.withPictures();
    // The flag is checked first because the two cases differ: an empty result must carry no markup
    // at all, not even the tags of an empty paragraph.
    QCOMPARE(markup.empty, text == QLatin1String("-"));
    if (markup.empty)
        QCOMPARE(markup.html, QString());
    else
        QCOMPARE(withoutEdges(QTextDocumentFragment::fromHtml(written_).toPlainText()), text);
    for (const QString &part : written)
        QVERIFY2(written_.contains(part), qPrintable(part + QLatin1String(" in ") + written_));
    for (const QString &part : left)
        QVERIFY2(!written_.contains(part), qPrintable(part + QLatin1String(" in ") + written_));
    // Each picture kept stands as its mark; the tag is apart.
    QVERIFY(!markup.html.contains(QLatin1String("<img")));
    // Equal counts mean that withPictures() puts back a tag for every picture in the list, losing
    // none and doubling none.
    QCOMPARE(markup.pictures.size(), written_.count(QLatin1String("<img")));
    QCOMPARE(markup.droppedPictures, dropped);
}

// A picture kept stands in the markup as its own mark, in its order; the pasted text keeps no
// character that would read as such a mark.
void TstPasteMarkup::picturesStandAsTheirMarks()
{
    // The mark of picture 0 is pasted as a raw character and another private use character as a
    // numeric reference. Both must vanish, as a mark left in the text would be replaced by a
    // picture the paste never had there.
    const QString html = QStringLiteral("a<img src=\"own.png\">b<img src='own.png' width=5>c")
                         + PasteMarkup::pictureMark(0) + QStringLiteral("d&#xF0001;e");
    const PasteMarkup::Result markup = PasteMarkup::of(html, keepOwn);
    QCOMPARE(markup.pictures, QStringList({"<img src=\"own.png\">", "<img src=\"own.png\" width=\"5\">"}));
    QList<int> marks;
    // A mark takes two UTF-16 units, a surrogate pair. The at++ in the body steps over the first
    // and the loop's own ++at over the second, so no mark is looked at from its middle.
    for (int at = 0; at < markup.html.size(); ++at) {
        if (PasteMarkup::pictureAt(markup.html, at) >= 0)
            marks << PasteMarkup::pictureAt(markup.html, at++);
    }
    QCOMPARE(marks, QList<int>({0, 1}));
    QCOMPARE(documentText(markup.withPictures()), QStringLiteral("abcde"));
    // The private use characters U+F0000 to U+FFFFD number 65,534, enough for indexes 0 to 65533;
    // index 65534 is the first to need another plane. The two neighbours and the last index
    // allowed must all survive the round trip.
    for (const int index : {0, 65533, 65534, PasteMarkup::maxPictures - 1})
        QCOMPARE(PasteMarkup::pictureAt(PasteMarkup::pictureMark(index), 0), index);
    // U+FFFFE is a Unicode noncharacter at the end of its plane, just behind the private use
    // range, and must not read as a picture.
    const char32_t noCharacter = 0xFFFFE;
    QCOMPARE(PasteMarkup::pictureAt(QString::fromUcs4(&noCharacter, 1), 0), -1);
}

// What a teacher copies from a long web page: a few hundred kilobytes of paragraphs and tables
// with styles on every element, taken whole, tables and bold as they were.
void TstPasteMarkup::webPageComesWhole()
{
    QString html = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>\n<!--StartFragment-->");
    // The size counts UTF-16 units, not bytes. Blocks 9, 19, 29 and so on are tables of five rows
    // with two cells, the others paragraphs.
    for (int block = 0; html.size() < 300'000; ++block) {
        if (block % 10 == 9) {
            html += QStringLiteral("<table style=\"border:1px solid\">");
            for (int row = 0; row < 5; ++row)
                html += QStringLiteral("<tr><td style=\"padding:2px\"><span>春天 %1</span></td><td>来了</td></tr>\n").arg(row);
            html += QStringLiteral("</table>\n");
        } else {
            // In "150%" the percent sign is followed by a quote, not a digit, so arg() replaces %1
            // alone.
            html += QStringLiteral("<p class=\"MsoNormal\" style=\"line-height:150%\"><span style=\"color:#333\">小草 "
                                   "fox &amp; dog %1</span><b>花儿&nbsp;开了</b><br>&ldquo;引&rdquo;</p>\n")
                        .arg(block);
        }
    }
    html += QStringLiteral("<!--EndFragment-->\n</body></html>");
    const PasteMarkup::Result markup = PasteMarkup::of(html, keepOwn);
    // With no limits given, a page of this size must not reach any default bound.
    QVERIFY(!markup.cut);
    QCOMPARE(withoutEdges(documentText(markup.html)), withoutEdges(documentText(html)));
    // "<td" is searched without its closing bracket because the cells carry a style. Below, "<b>"
    // is searched with it, or <br> and <body> would count as bold.
    QCOMPARE(markup.html.count(QLatin1String("<td")), html.count(QLatin1String("<td")));
    QCOMPARE(markup.html.count(QLatin1String("<b>")), html.count(QLatin1String("<b>")));
}

// Tables nested deeper than a few, and more rows and cells than a document lays out quickly, go
// on as text: each row a paragraph; elements nested deeper than the bound lose their tags alone.
void TstPasteMarkup::markupOfDeepAndLargeTables_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("tables");    // tables written
    QTest::addColumn<int>("pieces");    // rows and cells written at most
    QTest::addColumn<bool>("asText");   // told: a table's pieces past the bound went on as text

    QString nested;
    for (int i = 0; i < 2000; ++i)
        nested += QStringLiteral("<table><tr><td>x%1").arg(i);
    for (int i = 0; i < 2000; ++i)
        nested += QStringLiteral("</td></tr></table>");
    // Each table here has one row and one cell, hence two pieces for each table written. The flag
    // stays false although most tables lose their tags: it reports the bound on pieces, not the
    // one on depth.
    QTest::newRow("tables nested 2,000 deep") << nested << PasteMarkup::maxTableDepth << 2 * PasteMarkup::maxTableDepth
                                              << false;
    QString many = QStringLiteral("<table>");
    // A row starts at every tenth cell and is never closed, so the next <tr> or the end of the
    // table has to close it.
    for (int i = 0; i < 3 * PasteMarkup::maxTablePieces; ++i)
        many += (i % 10 == 0 ? QStringLiteral("<tr><td>x%1</td>") : QStringLiteral("<td>x%1</td>")).arg(i);
    many += QStringLiteral("</table>");
    QTest::newRow("more cells than tables may have") << many << 1 << PasteMarkup::maxTablePieces << true;
    QString unclosed = QStringLiteral("<table>");
    // Neither cells nor rows are closed here, so each new <tr> must end the ones before it;
    // otherwise the table would grow in depth and not in rows.
    for (int i = 0; i < 3 * PasteMarkup::maxTablePieces; ++i)
        unclosed += QStringLiteral("<tr><td>x%1").arg(i);
    QTest::newRow("cells left open") << unclosed << 1 << PasteMarkup::maxTablePieces << true;
    // A table that takes the last pieces whole, then one more table.
    QString exact = QStringLiteral("<table>");
    // Each round writes a row and a cell, so half the bound in rounds uses up the bound exactly.
    // The second table then finds no piece left and goes on as text.
    for (int i = 0; i < PasteMarkup::maxTablePieces / 2; ++i)
        exact += QStringLiteral("<tr><td>x%1</td>").arg(i);
    exact += QStringLiteral("</table><table><tr><td>after</td></tr></table>");
    QTest::newRow("a table after the last pieces") << exact << 1 << PasteMarkup::maxTablePieces << true;
    // The same table without the one after it: reaching the bound exactly is not going past it, so
    // the flag must stay false.
    QTest::newRow("tables within the pieces") << exact.left(exact.lastIndexOf(QLatin1String("<table>"))) << 1
                                              << PasteMarkup::maxTablePieces << false;
    QString divs;
    // Two elements are opened in each of the 10,000 rounds and none is closed.
    for (int i = 0; i < 10000; ++i)
        divs += QStringLiteral("<div><span>x%1").arg(i);
    QTest::newRow("elements nested 20,000 deep") << divs << 0 << 0 << false;
}

void TstPasteMarkup::markupOfDeepAndLargeTables()
{
    QFETCH(QString, html);
    QFETCH(int, tables);
    QFETCH(int, pieces);
    QFETCH(bool, asText);
    const PasteMarkup::Result markup = PasteMarkup::of(html, keepOwn);
    QCOMPARE(markup.html.count(QLatin1String("<table")), tables);
    QCOMPARE(markup.tableAsText, asText);
    // The sum is a ceiling, not an exact count, as the rows and cells that fit depend on how the
    // paste mixes them.
    QVERIFY(markup.html.count(QLatin1String("<tr")) + markup.html.count(QLatin1String("<td")) <= pieces);
    // Every word of the paste is kept, in its order.
    const QString text = HtmlText::plainText(markup.html);
    int at = 0;
    for (const QString &word : HtmlText::plainText(html).split(QRegularExpression(QStringLiteral("\\s+")),
                                                               Qt::SkipEmptyParts)) {
        // Each search starts where the last word was found, so a word that occurs only before that
        // place gives -1 and fails. The check below returns from the test then, and -1 is never
        // used as a start.
        at = text.indexOf(word, at);
        QVERIFY2(at >= 0, qPrintable(word));
    }
    // Open elements of the markup are no deeper than the bound.
    int depth = 0;
    int deepest = 0;
    // A < of the text is written as &lt;, so what matches here is a start or an end tag.
    QRegularExpressionMatchIterator tags = QRegularExpression(QStringLiteral("<(/?)([a-z0-9]+)")).globalMatch(markup.html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        // These two have no end tag and would push the depth up for good.
        if (tag.captured(2) == QLatin1String("br") || tag.captured(2) == QLatin1String("img"))
            continue;
        depth += tag.captured(1).isEmpty() ? 1 : -1;
        deepest = qMax(deepest, depth);
    }
    // As many end tags as start tags; names are not compared, only the balance.
    QCOMPARE(depth, 0);
    QVERIFY2(deepest <= PasteMarkup::maxDepth, qPrintable(QString::number(deepest)));
}

// The markup ends before the lines asked for, and before a run of characters with no place to
// break a line that is longer than asked for (a document lays it out in a time that grows with
// its square).
void TstPasteMarkup::markupEndsAtTheLinesAsked_data()
{
    // In the three bounds -1 stands for no bound, so each row tries one bound alone, or none.
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("maxParagraph");
    QTest::addColumn<int>("maxRun");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("paragraphs within") << "<p>1</p><p>2</p>" << 2 << -1 << -1 << "1\n2" << false;
    QTest::newRow("paragraphs beyond") << "<p>1</p><p>2</p><p>3</p>" << 2 << -1 << -1 << "1\n2" << true;
    QTest::newRow("line breaks beyond") << "1<br>2<br>3<br>4" << 2 << -1 << -1 << "1\n2" << true;
    // Each cell counts as a line, although all three stand in one row.
    QTest::newRow("cells beyond") << "<table><tr><td>1</td><td>2</td><td>3</td></tr></table>" << 2 << -1 << -1
                                  << "1\n2" << true;
    QTest::newRow("no bound") << "<p>1</p><p>2</p><p>3</p>" << -1 << -1 << -1 << "1\n2\n3" << false;
    QTest::newRow("words within the run") << "<p>abcd efgh</p><p>ijkl</p>" << -1 << -1 << 4 << "abcd efgh\nijkl" << false;
    // The space ends the run "ab"; "cdefgh" then starts at zero and is cut after its fourth
    // character. What came before is kept.
    QTest::newRow("a word beyond the run") << "<p>ab cdefgh</p>" << -1 << -1 << 4 << "ab cdef" << true;
    QTest::newRow("a run goes on across tags") << "<b>abc</b><i>de</i>" << -1 << -1 << 4 << "abcd" << true;
    // A reference counts as the one character it stands for: a, b, & and < make four, and c is
    // beyond.
    QTest::newRow("a run goes on across references") << "ab&amp;&lt;cd" << -1 << -1 << 4 << "ab&<" << true;
    // A line may break between ideographs, so eight of them in a row never make a run longer than
    // 1.
    QTest::newRow("ideographs break") << "<p>春天来了小草绿了</p>" << -1 << -1 << 1 << "春天来了小草绿了" << false;
    QTest::newRow("a line starts a run") << "abcd<br>efgh" << -1 << -1 << 4 << "abcd\nefgh" << false;
    QTest::newRow("paragraphs within their length") << "<p>ab cd</p><div>ef gh</div>" << -1 << 5 << -1
                                                    << "ab cd\nef gh" << false;
    // The space counts towards the length: "ef gh" is five characters, and the cut comes before
    // the next space.
    QTest::newRow("a paragraph beyond its length") << "<p>ab cd</p><p>ef gh i</p>" << -1 << 5 << -1 << "ab cd\nef gh"
                                                   << true;
    // The break neither resets the length nor adds to it: ab, cd and e make 2 + 2 + 1 = 5, and f
    // is beyond.
    QTest::newRow("a line break goes on in its paragraph") << "<p>ab<br>cd<br>ef</p>" << -1 << 5 << -1 << "ab\ncd\ne"
                                                           << true;
}

void TstPasteMarkup::markupEndsAtTheLinesAsked()
{
    QFETCH(QString, html);
    QFETCH(int, maxLines);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QFETCH(int, maxParagraph);
    QFETCH(int, maxRun);
    // The limits are plain ints matched by position, so swapping two would compile unnoticed and
    // test another bound.
    const PasteMarkup::Result markup = PasteMarkup::of(html, keepOwn, {maxLines, maxParagraph, maxRun});
    QCOMPARE(markup.cut, cut);
    // These rows hold no pictures, so the markup is read without withPictures(). It is cut markup,
    // and must still load as a document.
    QCOMPARE(withoutEdges(QTextDocumentFragment::fromHtml(markup.html).toPlainText()), text);
}

// Makes a QApplication before the tests run, which the text documents need for their fonts. The
// .moc file is included because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_MAIN(TstPasteMarkup)
#include "tst_pastemarkup.moc"
