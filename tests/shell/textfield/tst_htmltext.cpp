// The text of pasted HTML, read in one pass: the same text a rich text document gives for what
// is copied from a web page or a document, bounded by the length asked.
#include "htmltext.h"
#include "pastedtext.h"

#include <QRandomGenerator>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace PastedText;

// Qt Test runs each slot once for every row its "_data" partner adds, so a new case needs only a
// row. The last slot has no rows and builds its own page.
class TstHtmlText : public QObject
{
    Q_OBJECT

private slots:
    void textOfPastes_data();
    void textOfPastes();
    void stopsAtTheLengthAsked_data();
    void stopsAtTheLengthAsked();
    void webPageOfHundredsOfKilobytes();
};

// The "text" column is compared with the result exactly, blank lines and trailing spaces included.
// The last column adds a second comparison with a document's text, where outer empty lines and
// trailing spaces don't count.
void TstHtmlText::textOfPastes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asDocument");   // a rich text document gives the same text

    QTest::newRow("paragraphs") << "<p>春天<b>来了</b></p><p>小草绿了</p>" << "春天来了\n小草绿了" << true;
    QTest::newRow("paragraphs between lines of markup") << "<div>\n<p>one</p>\n<p>two</p>\n</div>" << "one\ntwo" << true;
    QTest::newRow("white space collapsed") << "<p>  lots   of\n\tspace</p>" << "lots of space" << true;
    QTest::newRow("words across inline elements") << "<span>in</span> <b> bold </b><i>it</i>" << "in bold it" << true;
    QTest::newRow("line breaks") << "a<br>b<br/>c<br />  d" << "a\nb\nc\nd" << true;
    // The break gives one line feed and the paragraph's end another, so an empty line stands
    // between a and b. A break that ends a paragraph is not swallowed.
    QTest::newRow("line break at a paragraph's end") << "<p>a<br></p><p>b</p>" << "a\n\nb" << true;
    // Three line feeds: the end of x's paragraph, the break itself, and the start of y's paragraph
    // after the line the break stands on.
    QTest::newRow("line break between paragraphs") << "<p>x</p><br><p>y</p>" << "x\n\n\ny" << true;
    // A paragraph with nothing in it leaves no line at all. The next row differs because a
    // non-breaking space counts as content and keeps its line.
    QTest::newRow("empty paragraph") << "<p>x</p><p></p><p>y</p>" << "x\ny" << true;
    QTest::newRow("paragraph of a space") << "<p>x</p><p>&nbsp;</p><p>y</p>" << "x\n \ny" << true;
    QTest::newRow("unclosed paragraphs") << "<P>x<P>y" << "x\ny" << true;
    QTest::newRow("text after a paragraph") << "<p>x</p>tail" << "x\ntail" << true;
    QTest::newRow("headings") << "<h1>Title</h1><h2>Part</h2><p>para</p>" << "Title\nPart\npara" << true;
    QTest::newRow("lists") << "<ul>\n<li>one</li>\n<li>two</li>\n</ul><ol><li>three</li></ol>" << "one\ntwo\nthree"
                           << true;
    QTest::newRow("definitions and quotes") << "<dl><dt>t</dt><dd>d</dd></dl><blockquote>q</blockquote>r"
                                            << "t\nd\nq\nr" << true;
    // A rule takes a line of its own with no text on it, hence two line feeds.
    QTest::newRow("rule") << "a<hr>b" << "a\n\nb" << true;
    QTest::newRow("table") << "<table>\n<tr>\n<td>a</td>\n<td>b</td>\n</tr>\n<tr><td>c</td><td>d</td></tr>\n</table>"
                           << "a\nb\nc\nd" << true;
    QTest::newRow("table with head, body and caption")
        << "<table><caption>cap</caption><thead><tr><th>h1</th><th>h2</th></tr></thead>"
           "<tbody><tr><td>1</td><td>2</td></tr></tbody></table>"
        << "cap\nh1\nh2\n1\n2" << true;
    // After a table comes an empty line when a block follows, here between b and y. In the next
    // row bare text follows and takes up that line itself, so "after" comes directly below a.
    QTest::newRow("table between paragraphs") << "<p>x</p><table><tr><td>a</td><td>b</td></tr></table><p>y</p>"
                                              << "x\na\nb\n\ny" << true;
    QTest::newRow("table in a line") << "before<table><tr><td>a</td></tr></table>after" << "before\na\nafter" << true;
    // An empty cell keeps its line, unlike an empty paragraph: a, nothing, b.
    QTest::newRow("empty cell") << "x<table><tr><td>a</td><td></td><td>b</td></tr></table>" << "x\na\n\nb" << true;
    QTest::newRow("paragraphs in a cell") << "<table><tr><td><p>p1</p><p>p2</p></td></tr></table>" << "p1\np2" << true;
    // The second table is a block after a table too, so the empty line stands between a and b.
    QTest::newRow("two tables") << "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>" << "a\n\nb"
                                << true;
    QTest::newRow("named references")
        << "a &amp; b &lt;c&gt; &quot;d&quot; &copy; &hellip; &mdash; &euro; &ldquo;e&rdquo;"
        << "a & b <c> \"d\" \u00a9 \u2026 \u2014 \u20ac \u201ce\u201d" << true;
    // The last reference lies above U+FFFF and becomes two QChars, a surrogate pair, which matters
    // where a length is counted.
    QTest::newRow("numeric references") << "&#39;e&#39; &#x4e2d;&#25991; &#x1F600;" << "'e' 中文 \U0001F600" << true;
    // A name that isn't known, or one without its semicolon, stays as it was written.
    QTest::newRow("unknown or unfinished references") << "<p>&unknown; &amp</p>" << "&unknown; &amp" << true;
    // Between a and b stand an ordinary space, the reference and another ordinary space. The
    // reference keeps the two from collapsing into one, so three blanks remain.
    QTest::newRow("non-breaking spaces kept") << "<p>a &nbsp; b&nbsp;&nbsp;c</p>" << "a   b  c" << true;
    // Inside a script neither "a<b" nor the quoted closing tag is markup; only the script's own
    // end tag ends it. The texts on both sides join without a break.
    QTest::newRow("scripts and styles dropped")
        << "<script>if (a<b) alert('</p>')</script>text<style>p{color:red}</style>more" << "textmore" << true;
    QTest::newRow("comments dropped") << "<!--StartFragment--><p>frag</p><!-- <p>not</p> --><!--EndFragment-->"
                                      << "frag" << true;
    // The title is dropped with the rest of the head, and the line feeds between elements add no
    // lines.
    QTest::newRow("whole document")
        << "<html>\n<head>\n<meta charset=\"utf-8\"><title>T</title>\n<style>\nbody{}\n</style>\n</head>\n"
           "<body>\n<!--StartFragment--><p>a</p>\n<p>b</p><!--EndFragment-->\n</body>\n</html>"
        << "a\nb" << true;
    // The first conditional is a real comment and goes with all it holds. The one around "1." is a
    // pair of bare declarations, so only the marks go and the list number stays.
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
    QTest::newRow("quoted > in an attribute") << "<p title=\"a>b\" data-x='c>d'>t</p>" << "t" << true;
    // The line feed right after the opening tag is dropped; all other white space stays, up to the
    // tab and space before the end tag. The text after it starts a new line.
    QTest::newRow("preformatted") << "<pre>\n  keep\n\n  this\t </pre>after" << "  keep\n\n  this\t \nafter" << true;
    QTest::newRow("inline elements it does not know") << "<section>a</section><noscript>b</noscript><o:p>c</o:p>"
                                                      << "abc" << true;
    // Where a document reads markup otherwise than a browser shows it, the text is the browser's.
    QTest::newRow("indent of ideographic spaces") << "<p>　　段落</p>" << "　　段落" << false;
    // A "<" followed by a space opens no tag and is kept as text.
    QTest::newRow("a lone <") << "a < b" << "a < b" << false;
    // The end of the inner block breaks the line, so c doesn't run on after b.
    QTest::newRow("text after a block inside a block") << "<div>a<div>b</div>c</div>" << "a\nb\nc" << false;
    // Markup cut short, as at the bound of a paste.
    QTest::newRow("comment cut short") << "text<!-- never closed <p>x</p>" << "text" << true;
    QTest::newRow("script cut short") << "text<script>never closed <p>x</p>" << "text" << true;
    // A tag that never closes is dropped whole and doesn't start a new line.
    QTest::newRow("tag cut short") << "text<p class=\"a" << "text" << true;
}

void TstHtmlText::textOfPastes()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, asDocument);
    // Set to the wrong answer first, so the check below fails if plainText leaves the flag
    // untouched.
    bool cut = true;
    // A length of -1 means no limit: each row expects its whole text and no cut.
    QCOMPARE(HtmlText::plainText(html, -1, &cut), text);
    QVERIFY(!cut);
    // Edges are taken off both sides, since the expected text may itself end a line with a space,
    // as in the preformatted row.
    if (asDocument)
        QCOMPARE(withoutEdges(documentText(html)), withoutEdges(text));
}

// Lengths count QChars of the resulting text, not of the markup, and a line feed counts as one.
// "cut" tells whether text was left out, not whether the limit was reached.
void TstHtmlText::stopsAtTheLengthAsked_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits exactly") << "<p>abc</p>" << 3 << "abc" << false;
    QTest::newRow("cut in a word") << "<p>abcdef</p>" << 4 << "abcd" << true;
    // The line feed is left out along with "cd": a text cut between paragraphs doesn't end in an
    // empty line.
    QTest::newRow("cut at a line break") << "<p>ab</p><p>cd</p>" << 2 << "ab" << true;
    QTest::newRow("line break counts") << "<p>ab</p><p>cd</p>" << 4 << "ab\nc" << true;
    // The pair needs two places and only one is left after a, so the result stays one short of the
    // limit.
    QTest::newRow("never half a pair") << "a&#x1F600;b" << 2 << "a" << true;
    // Zero is a real limit, unlike -1. The next row has no text to lose, so nothing counts as cut
    // there.
    QTest::newRow("no room") << "<p>a</p>" << 0 << "" << true;
    QTest::newRow("no text, no room") << "<p> </p><!-- x -->" << 0 << "" << false;
}

void TstHtmlText::stopsAtTheLengthAsked()
{
    QFETCH(QString, html);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    // Starts as the opposite of what is expected, so a flag that is never written fails in both
    // kinds of rows.
    bool wasCut = !cut;
    QCOMPARE(HtmlText::plainText(html, maxLength, &wasCut), text);
    QCOMPARE(wasCut, cut);
}

// What a teacher copies from a long web page or document: a few hundred kilobytes of markup,
// paragraphs and tables with styles on every element. The same text as a document gives.
void TstHtmlText::webPageOfHundredsOfKilobytes()
{
    // A fixed seed builds the same page at each run, so a failure can be repeated.
    QRandomGenerator random(20261214);
    const QStringList words{QStringLiteral("春天"), QStringLiteral("来了"), QStringLiteral("小草"),
                            QStringLiteral("the"), QStringLiteral("quick"), QStringLiteral("fox &amp; dog"),
                            QStringLiteral("花儿&nbsp;开了"), QStringLiteral("&ldquo;引&rdquo;")};
    // Joins count random pieces, with a space after about one in three. Runs can end in a space
    // just before a tag, which is where collapsing white space is easy to get wrong.
    const auto words_ = [&](int count) {
        QString run;
        for (int i = 0; i < count; ++i)
            run += words.at(int(random.bounded(words.size()))) + (random.bounded(3) == 0 ? QStringLiteral(" ") : QString());
        return run;
    };
    QString html = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>\n<!--StartFragment-->");
    // The size is checked before a block is added, so the page ends somewhat above 300,000
    // characters.
    for (int block = 0; html.size() < 300'000; ++block) {
        // Blocks 9, 19, 29 and so on are tables of five rows and four cells; the others are
        // paragraphs.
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
            // The percent sign of "150%" has no digit after it, so arg() doesn't take it for a
            // place marker.
            html += QStringLiteral("<p class=\"MsoNormal\" style=\"line-height:150%\"><span style=\"color:#333\">%1</span>"
                                   "<b>%2</b><br>%3</p>\n")
                        .arg(words_(30), words_(5), words_(10));
        }
    }
    html += QStringLiteral("<!--EndFragment-->\n</body></html>");
    const QString text = HtmlText::plainText(html);
    // Keeps the comparison below from passing on two texts that are both empty or nearly so.
    QVERIFY(text.size() > 50'000);
    // Only outer empty lines are removed, so the empty lines after tables within the page must
    // match as well.
    QCOMPARE(withoutEdges(text), withoutEdges(documentText(html)));
}

QTEST_MAIN(TstHtmlText)
#include "tst_htmltext.moc"
