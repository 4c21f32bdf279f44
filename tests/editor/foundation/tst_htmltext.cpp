// The text of pasted HTML, read in one pass: the same text a rich text document gives for what
// is copied from a web page or a document, bounded by the length asked; and the markup a rich
// field takes of it, read in the same way: the text and formatting a document takes, without
// what a document would load or spend its time on.
#include "htmltext.h"

#include <QRandomGenerator>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// A document marks the start and the end of a table with a line of its own, also at the very
// start or end of the text, and keeps a space before a line's end where the markup had white
// space there; a field's text is the same without them.
QString withoutEdges(const QString &text)
{
    // Trailing spaces go first, so that a line of spaces alone counts as empty when the ends are
    // trimmed. Empty lines between texts stay: "\na \n\nb\n" becomes "a\n\nb".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    // The test for an empty list comes first because a text without any words loses all its lines
    // here, and first() needs at least one.
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

QString documentText(const QString &html)
{
    // A document puts an object replacement character where a picture stands, while plainText()
    // writes nothing there, so it is removed before the two are compared.
    return QTextDocumentFragment::fromHtml(html).toPlainText().remove(QChar::ObjectReplacementCharacter);
}

} // namespace

// Two functions are under test: plainText(), which gives the words, and richMarkup(), which gives
// markup cleaned for a rich field. Qt's own QTextDocumentFragment reads the same pastes as the
// reference, so most expected texts are checked against a second reader and not just against the
// table.
class TstHtmlText : public QObject
{
    Q_OBJECT

private slots:
    void textOfPastes_data();
    void textOfPastes();
    void stopsAtTheLengthAsked_data();
    void stopsAtTheLengthAsked();
    void webPageOfHundredsOfKilobytes();
    void markupOfPastes_data();
    void markupOfPastes();
    void markupOfDeepAndLargeTables_data();
    void markupOfDeepAndLargeTables();
    void markupEndsAtTheLinesAsked_data();
    void markupEndsAtTheLinesAsked();
};

void TstHtmlText::textOfPastes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // False marks the rows where the two readers differ on purpose; the text is then checked
    // against the table alone.
    QTest::addColumn<bool>("asDocument");   // a rich text document gives the same text

    QTest::newRow("paragraphs") << "<p>春天<b>来了</b></p><p>小草绿了</p>" << "春天来了\n小草绿了" << true;
    QTest::newRow("paragraphs between lines of markup") << "<div>\n<p>one</p>\n<p>two</p>\n</div>" << "one\ntwo" << true;
    QTest::newRow("white space collapsed") << "<p>  lots   of\n\tspace</p>" << "lots of space" << true;
    QTest::newRow("words across inline elements") << "<span>in</span> <b> bold </b><i>it</i>" << "in bold it" << true;
    QTest::newRow("line breaks") << "a<br>b<br/>c<br />  d" << "a\nb\nc\nd" << true;
    // The break ends the line of "a" and leaves an empty one, and the next paragraph then starts a
    // line of its own: two line ends, not one.
    QTest::newRow("line break at a paragraph's end") << "<p>a<br></p><p>b</p>" << "a\n\nb" << true;
    // The break stands in a line of its own between the paragraphs and opens another, so two empty
    // lines separate x and y.
    QTest::newRow("line break between paragraphs") << "<p>x</p><br><p>y</p>" << "x\n\n\ny" << true;
    QTest::newRow("empty paragraph") << "<p>x</p><p></p><p>y</p>" << "x\ny" << true;
    // Unlike the empty paragraph above, which leaves no line, a non-breaking space is content and
    // holds its line.
    QTest::newRow("paragraph of a space") << "<p>x</p><p>&nbsp;</p><p>y</p>" << "x\n \ny" << true;
    QTest::newRow("unclosed paragraphs") << "<P>x<P>y" << "x\ny" << true;
    QTest::newRow("text after a paragraph") << "<p>x</p>tail" << "x\ntail" << true;
    QTest::newRow("headings") << "<h1>Title</h1><h2>Part</h2><p>para</p>" << "Title\nPart\npara" << true;
    QTest::newRow("lists") << "<ul>\n<li>one</li>\n<li>two</li>\n</ul><ol><li>three</li></ol>" << "one\ntwo\nthree"
                           << true;
    QTest::newRow("definitions and quotes") << "<dl><dt>t</dt><dd>d</dd></dl><blockquote>q</blockquote>r"
                                            << "t\nd\nq\nr" << true;
    // The rule takes a line of its own, which stays empty in the text.
    QTest::newRow("rule") << "a<hr>b" << "a\n\nb" << true;
    QTest::newRow("table") << "<table>\n<tr>\n<td>a</td>\n<td>b</td>\n</tr>\n<tr><td>c</td><td>d</td></tr>\n</table>"
                           << "a\nb\nc\nd" << true;
    QTest::newRow("table with head, body and caption")
        << "<table><caption>cap</caption><thead><tr><th>h1</th><th>h2</th></tr></thead>"
           "<tbody><tr><td>1</td><td>2</td></tr></tbody></table>"
        << "cap\nh1\nh2\n1\n2" << true;
    // A cell is a line of its own. A paragraph after the table leaves an empty line in between,
    // while bare text after a table, as in the next row, goes on in the very next line.
    QTest::newRow("table between paragraphs") << "<p>x</p><table><tr><td>a</td><td>b</td></tr></table><p>y</p>"
                                              << "x\na\nb\n\ny" << true;
    QTest::newRow("table in a line") << "before<table><tr><td>a</td></tr></table>after" << "before\na\nafter" << true;
    // The empty cell still counts as a line, or "b" would move up into its place.
    QTest::newRow("empty cell") << "x<table><tr><td>a</td><td></td><td>b</td></tr></table>" << "x\na\n\nb" << true;
    QTest::newRow("paragraphs in a cell") << "<table><tr><td><p>p1</p><p>p2</p></td></tr></table>" << "p1\np2" << true;
    QTest::newRow("two tables") << "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>" << "a\n\nb"
                                << true;
    QTest::newRow("named references")
        << "a &amp; b &lt;c&gt; &quot;d&quot; &copy; &hellip; &mdash; &euro; &ldquo;e&rdquo;"
        << "a & b <c> \"d\" \u00a9 \u2026 \u2014 \u20ac \u201ce\u201d" << true;
    // Decimal and hexadecimal forms are both read. The last one lies beyond 16 bits and takes two
    // QChars, a surrogate pair.
    QTest::newRow("numeric references") << "&#39;e&#39; &#x4e2d;&#25991; &#x1F600;" << "'e' 中文 \U0001F600" << true;
    // A reference that is unknown or lacks its semicolon is kept letter by letter, so no typed
    // text is lost.
    QTest::newRow("unknown or unfinished references") << "<p>&unknown; &amp</p>" << "&unknown; &amp" << true;
    QTest::newRow("non-breaking spaces kept") << "<p>a &nbsp; b&nbsp;&nbsp;c</p>" << "a   b  c" << true;
    // The script holds both a "<" and a quoted "</p>". Neither may be read as markup: the content
    // runs on to the script's own end tag. Nothing is left in its place either, so "text" and
    // "more" join.
    QTest::newRow("scripts and styles dropped")
        << "<script>if (a<b) alert('</p>')</script>text<style>p{color:red}</style>more" << "textmore" << true;
    QTest::newRow("comments dropped") << "<!--StartFragment--><p>frag</p><!-- <p>not</p> --><!--EndFragment-->"
                                      << "frag" << true;
    QTest::newRow("whole document")
        << "<html>\n<head>\n<meta charset=\"utf-8\"><title>T</title>\n<style>\nbody{}\n</style>\n</head>\n"
           "<body>\n<!--StartFragment--><p>a</p>\n<p>b</p><!--EndFragment-->\n</body>\n</html>"
        << "a\nb" << true;
    // Two kinds of conditional markup meet here. The one in the head is a real comment and goes
    // with all its content; "<![if ...]>" is a lone declaration, so just the tag goes and the "1."
    // behind it stays.
    QTest::newRow("a word processor's markup")
        << "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><!--[if gte mso 9]><xml><o:x>1</o:x>"
           "</xml><![endif]--><style>\n<!-- p.MsoNormal {margin:0cm;} -->\n</style></head><body lang=ZH-CN>\n"
           "<div class=WordSection1>\n<p class=MsoNormal><span lang=EN-US\nstyle='font-size:12.0pt'>第一段"
           "<o:p></o:p></span></p>\n\n<p class=MsoListParagraph><![if !supportLists]><span>1.</span><![endif]>"
           "第二段</p>\n</div>\n</body></html>"
        << "第一段\n1.第二段" << true;
    QTest::newRow("a browser's markup") << "<meta charset='utf-8'><p style=\"margin: 0px;\">春眠不觉晓，</p>"
                                            "<p style=\"margin: 0px;\">处处闻啼鸟。</p>"
                                        << "春眠不觉晓，\n处处闻啼鸟。" << true;
    QTest::newRow("picture leaves nothing") << "<p><img src=\"x.png\" alt=\"x\">pic</p>" << "pic" << true;
    // The end of a tag must be looked for outside quotes of both kinds, or "b\"" and "d'" would
    // leak into the text.
    QTest::newRow("quoted > in an attribute") << "<p title=\"a>b\" data-x='c>d'>t</p>" << "t" << true;
    // White space is kept as written, except for the line end right after the opening tag, which
    // is dropped. The text that follows begins a new line.
    QTest::newRow("preformatted") << "<pre>\n  keep\n\n  this\t </pre>after" << "  keep\n\n  this\t \nafter" << true;
    QTest::newRow("inline elements it does not know") << "<section>a</section><noscript>b</noscript><o:p>c</o:p>"
                                                      << "abc" << true;
    // Where a document reads markup otherwise than a browser shows it, the text is the browser's.
    QTest::newRow("indent of ideographic spaces") << "<p>　　段落</p>" << "　　段落" << false;
    // A "<" opens a tag only when something like a name follows; here a space does, so it is text.
    QTest::newRow("a lone <") << "a < b" << "a < b" << false;
    // Closing the inner block also ends its line, so "c" does not join "b".
    QTest::newRow("text after a block inside a block") << "<div>a<div>b</div>c</div>" << "a\nb\nc" << false;
    // Markup cut short, as at the bound of a paste.
    QTest::newRow("comment cut short") << "text<!-- never closed <p>x</p>" << "text" << true;
    // What is opened and not closed swallows the rest, so half a script or half a tag does not
    // show up as text.
    QTest::newRow("script cut short") << "text<script>never closed <p>x</p>" << "text" << true;
    QTest::newRow("tag cut short") << "text<p class=\"a" << "text" << true;
}

void TstHtmlText::textOfPastes()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, asDocument);
    // Starts as true so that the check below fails unless plainText() itself writes false. The
    // length -1 means no bound.
    bool cut = true;
    QCOMPARE(HtmlText::plainText(html, -1, &cut), text);
    QVERIFY(!cut);
    if (asDocument)
        QCOMPARE(withoutEdges(documentText(html)), withoutEdges(text));
}

void TstHtmlText::stopsAtTheLengthAsked_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    // Reaching the bound is not a cut; there must be text left over.
    QTest::newRow("fits exactly") << "<p>abc</p>" << 3 << "abc" << false;
    QTest::newRow("cut in a word") << "<p>abcdef</p>" << 4 << "abcd" << true;
    // The line break that would come next finds no room, so the text ends at "ab" without a
    // trailing break.
    QTest::newRow("cut at a line break") << "<p>ab</p><p>cd</p>" << 2 << "ab" << true;
    // Two letters, one line break and one more letter make up the 4.
    QTest::newRow("line break counts") << "<p>ab</p><p>cd</p>" << 4 << "ab\nc" << true;
    // The emoji takes two QChars, so "a" and the emoji need 3. With room for 2 the text stops
    // after "a" and does not keep a lone surrogate.
    QTest::newRow("never half a pair") << "a&#x1F600;b" << 2 << "a" << true;
    QTest::newRow("no room") << "<p>a</p>" << 0 << "" << true;
    // White space and comments are not text, so nothing was cut even though there was no room at
    // all.
    QTest::newRow("no text, no room") << "<p> </p><!-- x -->" << 0 << "" << false;
}

void TstHtmlText::stopsAtTheLengthAsked()
{
    QFETCH(QString, html);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    // Starts as the opposite of what is expected, so plainText() has to write the flag in both
    // cases.
    bool wasCut = !cut;
    QCOMPARE(HtmlText::plainText(html, maxLength, &wasCut), text);
    QCOMPARE(wasCut, cut);
}

// What a teacher copies from a long web page or document: a few hundred kilobytes of markup,
// paragraphs and tables with styles on every element. The same text as a document gives.
void TstHtmlText::webPageOfHundredsOfKilobytes()
{
    // The fixed seed builds the same page on each run of the program, so a failure can be
    // repeated.
    QRandomGenerator random(20261214);
    const QStringList words{QStringLiteral("春天"), QStringLiteral("来了"), QStringLiteral("小草"),
                            QStringLiteral("the"), QStringLiteral("quick"), QStringLiteral("fox &amp; dog"),
                            QStringLiteral("花儿&nbsp;开了"), QStringLiteral("&ldquo;引&rdquo;")};
    // Joins count words picked at random, with a space after about one in three, so that runs
    // without a break and references next to other words both occur.
    const auto words_ = [&](int count) {
        QString run;
        for (int i = 0; i < count; ++i)
            run += words.at(int(random.bounded(words.size()))) + (random.bounded(3) == 0 ? QStringLiteral(" ") : QString());
        return run;
    };
    QString html = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>\n<!--StartFragment-->");
    // Counts characters, not bytes. Every tenth block is a table of 5 rows by 4 cells; the others
    // are paragraphs of 30, 5 and 10 words in a span, in bold and after a line break.
    for (int block = 0; html.size() < 300'000; ++block) {
        if (block % 10 == 9) {
            html += QStringLiteral("<table style=\"border:1px solid\">");
            for (int row = 0; row < 5; ++row) {
                html += QStringLiteral("<tr>");
                for (int cell = 0; cell < 4; ++cell)
                    html += QStringLiteral("<td style=\"padding:2px\"><span style=\"font-size:12pt\">%1</span></td>").arg(words_(3));
                html += QStringLiteral("</tr>\n");
            }
            html += QStringLiteral("</table>\n");
        } else {
            // arg() with three strings fills in %1 to %3 in one pass. The % of "150%" has no digit
            // after it and so is left alone.
            html += QStringLiteral("<p class=\"MsoNormal\" style=\"line-height:150%\"><span style=\"color:#333\">%1</span>"
                                   "<b>%2</b><br>%3</p>\n")
                        .arg(words_(30), words_(5), words_(10));
        }
    }
    html += QStringLiteral("<!--EndFragment-->\n</body></html>");
    const QString text = HtmlText::plainText(html);
    // Guards the comparison below, which two texts that were both almost empty would also pass.
    QVERIFY(text.size() > 50'000);
    QCOMPARE(withoutEdges(text), withoutEdges(documentText(html)));
    // A rich field takes it whole, tables and bold as they were.
    const HtmlText::Markup markup = HtmlText::richMarkup(html, [](const QString &) { return true; });
    // The cleaned markup and the original are both read by a document, so anything lost or added
    // in cleaning shows up here.
    QCOMPARE(withoutEdges(documentText(markup.html)), withoutEdges(documentText(html)));
    // Equal counts show that no cell went on as plain text, so the page has to stay within the
    // bound on table rows and cells. In the line after, the closing bracket in "<b>" keeps <body>
    // and <br> out of the count.
    QCOMPARE(markup.html.count(QLatin1String("<td")), html.count(QLatin1String("<td")));
    QCOMPARE(markup.html.count(QLatin1String("<b>")), html.count(QLatin1String("<b>")));
}

// Stands in for the caller's choice of which pictures may stay. The whole name is compared, so
// "/abs/own.png" is refused, and it has to arrive with its references already read: "a&b.png", not
// "a&amp;b.png".
bool keepOwn(const QString &name)
{
    return name == QLatin1String("own.png") || name == QLatin1String("a&b.png");
}

void TstHtmlText::markupOfPastes_data()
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
    // The style comes in with single quotes and goes out with double ones: attributes are written
    // anew, not copied. The words that must be missing are searched for in the whole markup, so
    // the sample text must not contain them.
    QTest::newRow("attributes that do not format left out")
        << "<p class=\"MsoNormal\" id=\"x\" onclick=\"alert(1)\" style='color:red' data-x=\"y\">t</p>"
           "<table background=\"/etc/pic.png\"><tr><td background=\"x.png\">c</td></tr></table>"
        << "t\nc" << QStringList{"style=\"color:red\""}
        << QStringList{"class", "id=", "onclick", "data-x", "background"} << 0;
    QTest::newRow("styles, scripts, comments and the head left out")
        << "<html><head><title>T</title><style>p{color:red}</style><meta charset=\"utf-8\"></head><body>"
           "<script>document.write('<p>no</p>')</script><!-- <p>hidden</p> -->a<style>b{}</style>b</body></html>"
        << "ab" << QStringList() << QStringList{"<style", "<script", "<!--", "<title", "<meta", "hidden"} << 0;
    QTest::newRow("pictures outside the page left out")
        << "a<img src=\"/abs/own.png\">b<img src=\"https://example.invalid/own.png\"><img src=\"own.png\" "
           "width=\"20\" onerror=\"x()\">c<img>"
        << "ab\uFFFCc" << QStringList{"<img src=\"own.png\" width=\"20\">"}
        << QStringList{"/abs", "example.invalid", "onerror"} << 3;
    // The reference is read before keepOwn() is asked and written again afterwards; a bare & would
    // not match the expected markup.
    QTest::newRow("picture named with a reference") << "<img src=\"a&amp;b.png\">" << "\uFFFC"
                                                    << QStringList{"src=\"a&amp;b.png\""} << QStringList() << 0;
    QTest::newRow("a lone < and &") << "a < b & c &amp; d" << "a < b & c & d" << QStringList{"&lt;", "&amp;"}
                                    << QStringList() << 0;
    // End tags are added in reverse order of opening, the inner element first.
    QTest::newRow("elements left open are closed") << "<b>bold<i>both" << "boldboth"
                                                   << QStringList{"</i></b>"} << QStringList() << 0;
    // A new item or paragraph closes the open one of its kind, so the two become neighbours and
    // not nested.
    QTest::newRow("paragraphs and items left open")
        << "<ul><li>a<li>b</ul><p>c<p>d<dl><dt>e<dd>f</dl>" << "a\nb\nc\nd\ne\nf"
        << QStringList{"<li>a</li><li>b</li>", "<p>c</p><p>d</p>"} << QStringList() << 0;
    // The <b> was opened outside the table. Obeying its end tag inside the cell would have to
    // close the cell and the table too, and "y" would fall out of its place.
    QTest::newRow("end tag beyond its cell ignored")
        << "<b><table><tr><td>x</b>y</td><td>z</td></tr></table>" << "xy\nz"
        << QStringList{"<td>x", "<td>z</td>"} << QStringList() << 0;
    // A span is held to 64 columns. The row span was written without quotes and gets them.
    QTest::newRow("span of cells kept within bounds")
        << "<table><tr><td colspan=\"100000\" rowspan=2>x</td></tr></table>" << "x"
        << QStringList{"colspan=\"64\"", "rowspan=\"2\""} << QStringList{"100000"} << 0;
    // When the markers are there, just the part between them is taken; the text around it is the
    // page, not the copy.
    QTest::newRow("fragment of a web page")
        << "<html><body><p>before</p><!--StartFragment--><p>in</p><!--EndFragment--><p>after</p></body></html>"
        << "in" << QStringList() << QStringList{"before", "after"} << 0;
    QTest::newRow("styles alone") << "<style>p{color:red}</style>  \n<!-- x -->" << "-" << QStringList()
                                  << QStringList() << 0;
    // Nothing is left to paste, yet the dropped picture is still counted, so a caller can tell
    // this from a paste that had nothing in it.
    QTest::newRow("a picture outside alone") << "<p><img src=\"/etc/own.png\"></p>" << "-" << QStringList()
                                             << QStringList() << 1;
    QTest::newRow("a word processor's markup")
        << "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head><style>\n<!-- p.MsoNormal {margin:0cm;} "
           "-->\n</style></head><body lang=ZH-CN>\n<div class=WordSection1>\n<p class=MsoNormal><span lang=EN-US "
           "style='font-size:12.0pt'>第一段<o:p></o:p></span></p>\n</div>\n</body></html>"
        << "第一段" << QStringList{"style=\"font-size:12.0pt\""} << QStringList{"MsoNormal", "o:p", "lang"} << 0;
}

void TstHtmlText::markupOfPastes()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QStringList, written);
    QFETCH(QStringList, left);
    QFETCH(int, dropped);
    const HtmlText::Markup markup = HtmlText::richMarkup(html, keepOwn);
    QCOMPARE(markup.empty, text == QLatin1String("-"));
    // An empty result has to be the empty string, not tags without content. Otherwise the
    // document's text is compared directly and not through documentText(), which would remove the
    // mark of a kept picture.
    if (markup.empty)
        QCOMPARE(markup.html, QString());
    else
        QCOMPARE(withoutEdges(QTextDocumentFragment::fromHtml(markup.html).toPlainText()), text);
    for (const QString &part : written)
        QVERIFY2(markup.html.contains(part), qPrintable(part + QLatin1String(" in ") + markup.html));
    for (const QString &part : left)
        QVERIFY2(!markup.html.contains(part), qPrintable(part + QLatin1String(" in ") + markup.html));
    QCOMPARE(markup.droppedPictures, dropped);
}

// Tables nested deeper than a few, and more rows and cells than a document lays out quickly, go
// on as text: each row a paragraph; elements nested deeper than the bound lose their tags alone.
void TstHtmlText::markupOfDeepAndLargeTables_data()
{
    QTest::addColumn<QString>("html");
    // An exact number, unlike the next column, which is an upper bound.
    QTest::addColumn<int>("tables");    // tables written
    QTest::addColumn<int>("pieces");    // rows and cells written at most

    // Each level is one table with one row and one cell, so the tables that are kept bring two
    // pieces each: 2 * maxTableDepth.
    QString nested;
    for (int i = 0; i < 2000; ++i)
        nested += QStringLiteral("<table><tr><td>x%1").arg(i);
    for (int i = 0; i < 2000; ++i)
        nested += QStringLiteral("</td></tr></table>");
    QTest::newRow("tables nested 2,000 deep") << nested << HtmlText::maxTableDepth << 2 * HtmlText::maxTableDepth;
    // One flat table with ten cells a row and three times as many cells as allowed. It stays one
    // table; the cells beyond the bound lose their tags.
    QString many = QStringLiteral("<table>");
    for (int i = 0; i < 3 * HtmlText::maxTablePieces; ++i)
        many += (i % 10 == 0 ? QStringLiteral("<tr><td>x%1</td>") : QStringLiteral("<td>x%1</td>")).arg(i);
    many += QStringLiteral("</table>");
    QTest::newRow("more cells than tables may have") << many << 1 << HtmlText::maxTablePieces;
    // A row and a cell per word, none of them closed, so the bound must also hold where rows end
    // only because the next one begins.
    QString unclosed = QStringLiteral("<table>");
    for (int i = 0; i < 3 * HtmlText::maxTablePieces; ++i)
        unclosed += QStringLiteral("<tr><td>x%1").arg(i);
    QTest::newRow("cells left open") << unclosed << 1 << HtmlText::maxTablePieces;
    // Two elements a step, 10,000 steps, and no table at all.
    QString divs;
    for (int i = 0; i < 10000; ++i)
        divs += QStringLiteral("<div><span>x%1").arg(i);
    QTest::newRow("elements nested 20,000 deep") << divs << 0 << 0;
}

void TstHtmlText::markupOfDeepAndLargeTables()
{
    QFETCH(QString, html);
    QFETCH(int, tables);
    QFETCH(int, pieces);
    const HtmlText::Markup markup = HtmlText::richMarkup(html, keepOwn);
    QCOMPARE(markup.html.count(QLatin1String("<table")), tables);
    QVERIFY(markup.html.count(QLatin1String("<tr")) + markup.html.count(QLatin1String("<td")) <= pieces);
    // Every word of the paste is kept, in its order.
    const QString text = HtmlText::plainText(markup.html);
    int at = 0;
    for (const QString &word : HtmlText::plainText(html).split(QRegularExpression(QStringLiteral("\\s+")),
                                                               Qt::SkipEmptyParts)) {
        // The search starts where the last word was found, so a word that stands only earlier in
        // the text does not count. A missing word gives -1.
        at = text.indexOf(word, at);
        QVERIFY2(at >= 0, qPrintable(word));
    }
    // Open elements of the markup are no deeper than the bound.
    int depth = 0;
    int deepest = 0;
    QRegularExpressionMatchIterator tags = QRegularExpression(QStringLiteral("<(/?)([a-z0-9]+)")).globalMatch(markup.html);
    while (tags.hasNext()) {
        // An opening tag adds one and an end tag takes one away: <div><span>x</span></div> runs 1,
        // 2, 1, 0, with 2 as the deepest. Line breaks and pictures have no end tag and would leave
        // the count too high.
        const QRegularExpressionMatch tag = tags.next();
        if (tag.captured(2) == QLatin1String("br") || tag.captured(2) == QLatin1String("img"))
            continue;
        depth += tag.captured(1).isEmpty() ? 1 : -1;
        deepest = qMax(deepest, depth);
    }
    // Zero at the end means that as many elements were closed as opened, also for the pastes that
    // leave theirs open.
    QCOMPARE(depth, 0);
    QVERIFY2(deepest <= HtmlText::maxDepth, qPrintable(QString::number(deepest)));
}

void TstHtmlText::markupEndsAtTheLinesAsked_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    // Two paragraphs fill the two lines exactly, which is not a cut; the third one in the next row
    // is.
    QTest::newRow("paragraphs within") << "<p>1</p><p>2</p>" << 2 << "1\n2" << false;
    QTest::newRow("paragraphs beyond") << "<p>1</p><p>2</p><p>3</p>" << 2 << "1\n2" << true;
    QTest::newRow("line breaks beyond") << "1<br>2<br>3<br>4" << 2 << "1\n2" << true;
    // A cell counts as a line, as it does in the plain text, so the bound can fall in the middle
    // of a row.
    QTest::newRow("cells beyond") << "<table><tr><td>1</td><td>2</td><td>3</td></tr></table>" << 2 << "1\n2" << true;
    QTest::newRow("no bound") << "<p>1</p><p>2</p><p>3</p>" << -1 << "1\n2\n3" << false;
}

void TstHtmlText::markupEndsAtTheLinesAsked()
{
    QFETCH(QString, html);
    QFETCH(int, maxLines);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    const HtmlText::Markup markup = HtmlText::richMarkup(html, keepOwn, maxLines);
    QCOMPARE(markup.cut, cut);
    // The shortened markup is read back by a document, so it has to be usable where it was cut,
    // inside a table row too.
    QCOMPARE(withoutEdges(QTextDocumentFragment::fromHtml(markup.html).toPlainText()), text);
}

QTEST_MAIN(TstHtmlText)
#include "tst_htmltext.moc"
