// The character table's data file: the empty page, groups and rows in the writer's form, a row's
// word in page markup (readings as spans, typed markup escaped), missing keys, and the address a
// picked page gives as a link in PC and mobile courses.

#include "scriptdatareader.h"
#include "shizibiaofile.h"

#include <QTextDocument>
#include <QtTest>

namespace {

// Checks ShiZiBiaoFile in both directions without touching the disk. Groups of rows become the
// text of a szData assignment, and readText loads such text through ScriptDataReader and passes
// the parsed value to ShiZiBiaoFile::read. Words come back as rich text, so they are compared
// through plainOf. The link address is tested apart from this, from a page record and a template
// type.
QList<struShiZiFenZu> readText(const QString &text)
{
    ScriptDataReader reader;
    reader.loadText(text);
    return ShiZiBiaoFile::read(reader.value());
}

// Lets QTextDocument drop the tags and decode the entities, so a test compares what a reader would
// see and not the exact markup.
QString plainOf(const QString &richText)
{
    QTextDocument doc;
    doc.setHtml(richText);
    return doc.toPlainText();
}

} // namespace

class TstShiZiBiaoFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyPage()
    {
        QCOMPARE(ShiZiBiaoFile::text({}), QStringLiteral("szData = {content:[]}"));
        QVERIFY(readText("szData = {content:[]}").isEmpty());
    }

    void groupsAndRows()
    {
        struShiZiFenZu group;
        group.title = "会认的字";
        // The initializers go order, url, word, name, while the file puts name before word;
        // swapping the last two here would still compile.
        group.rows << struShiZiHang{"1", "", "山(shān)水", "打开链接"}
                   << struShiZiHang{"二", "../../../../../html/1001/2001/wNull13102/wNull1/dialog.html", "天", "填空"};
        struShiZiFenZu empty;
        empty.title = "会写的字";
        const QString text = ShiZiBiaoFile::text({group, empty});
        // The exact text matters: each row and group ends with a comma, even the last, and a group
        // without rows still gets an empty txt array.
        QCOMPARE(text, QStringLiteral("szData = {content:[{title:\"会认的字\",txt:["
                                      "{order:\"1\",url:\"\",name:\"打开链接\",word:\"<span class='zc-py'>山<i>shān</i></span>水\"},"
                                      "{order:\"二\",url:\"../../../../../html/1001/2001/wNull13102/wNull1/dialog.html\","
                                      "name:\"填空\",word:\"天\"},]},{title:\"会写的字\",txt:[]},]}"));
        const QList<struShiZiFenZu> back = readText(text);
        // A failed QCOMPARE leaves the test function, so the size checks keep the at() calls below
        // within range.
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).title, group.title);
        QCOMPARE(back.at(0).rows.size(), 2);
        // The reading is written as an i element inside a span, and must come back in the typed
        // bracket form.
        QCOMPARE(plainOf(back.at(0).rows.at(0).word), QStringLiteral("山(shān)水"));
        QCOMPARE(back.at(0).rows.at(1).url, group.rows.at(1).url);
        QCOMPARE(back.at(0).rows.at(1).name, QStringLiteral("填空"));
        QCOMPARE(back.at(1).rows.size(), 0);
    }

    void typedWordRoundTrip_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("markup") << "<img src=x onerror=alert(1)>";
        QTest::newRow("double quote and backslash") << "\"山\"\\";
        QTest::newRow("script end") << "</script>";
    }
    void typedWordRoundTrip()
    {
        QFETCH(QString, word);
        struShiZiFenZu group;
        // The same text goes into order and word because they return differently: order as the
        // plain string, word as markup.
        group.rows << struShiZiHang{word, "", word, "打开链接"};
        const QString text = ShiZiBiaoFile::text({group});
        QVERIFY(!text.contains("word:\"<img"));
        QVERIFY(!text.contains("</script"));
        // value() gives a default row when nothing was read, so a parse failure shows as a
        // mismatch instead of an out-of-range access.
        const struShiZiHang back = readText(text).value(0).rows.value(0);
        QCOMPARE(back.order, word);
        QCOMPARE(plainOf(back.word), word);
    }

    void missingKeysReadEmpty()
    {
        // The first group lacks title, order and url, the second lacks txt; both must still count
        // as groups.
        const QList<struShiZiFenZu> back = readText("szData = {content:[{txt:[{word:\"天\"}]},{title:\"t\"}]}");
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.at(0).title, QString());
        QCOMPARE(back.at(0).rows.value(0).order, QString());
        QCOMPARE(back.at(0).rows.value(0).url, QString());
        QCOMPARE(back.at(1).rows.size(), 0);
        // A content that is a string, not an array, gives no groups.
        QVERIFY(readText("szData = {content:\"x\"}").isEmpty());
    }

    void linkUrl_data()
    {
        QTest::addColumn<QString>("part1");
        QTest::addColumn<QString>("part2");
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("url");
        QTest::newRow("PC course") << "wNull13102" << "/wNull1/" << 1
                                   << "../../../../../html/1001/2001/wNull13102/wNull1/dialog.html";
        // Type 2 ends the address in index.html, where type 1 ends it in dialog.html.
        QTest::newRow("mobile course") << "ydSpoken3103" << "/ydSpoken/kewen/" << 2
                                       << "../../../../../html/1001/2001/ydSpoken3103/ydSpoken/kewen/index.html";
        QTest::newRow("empty part 1") << "" << "/wNull1/" << 1 << "";
        QTest::newRow("part 1 not plain") << "../x" << "/wNull1/" << 1 << "";
        // Slashes are fine in part 2, as the rows above show, but a step up to a parent folder
        // yields an empty address.
        QTest::newRow("part 2 not plain") << "a" << "/../../" << 1 << "";
    }
    void linkUrl()
    {
        QFETCH(QString, part1);
        QFETCH(QString, part2);
        QFETCH(int, muBanType);
        QFETCH(QString, url);
        struKeWenNeiRongInfo page;
        page.iKeWenId = 1001;
        page.iLanMuId = 2001;
        page.strHtmlDir = part1;
        page.strHtmlSubDir = part2;
        QCOMPARE(ShiZiBiaoFile::linkUrl(page, muBanType), url);
    }
};

QTEST_MAIN(TstShiZiBiaoFile)
#include "tst_shizibiaofile.moc"
