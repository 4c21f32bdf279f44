// The lesson text with marked characters: what a text field's HTML becomes in the page (anchors
// numbered over the fields in order, readings in italics, a reading between the character and
// its mark moved behind it), what the page's markup becomes in a field, the two paragraph keys,
// paragraphs holding ",", missing keys, and unmatched brackets.

#include "lessontextfile.h"
#include "scriptdatareader.h"

#include <QTextEdit>
#include <QtTest>

namespace {

// A field holding the paragraphs, "M" standing for the marker picture.
QString fieldHtml(const QStringList &paragraphs)
{
    // Passing through a real QTextEdit gives the full document markup that Qt writes, which is
    // what editToPage() has to cope with, not the short markup built here.
    QTextEdit edit;
    QString html;
    for (const QString &p : paragraphs) {
        QString escaped = p.toHtmlEscaped();
        // Put in after escaping, since the other order would escape the picture element too. A
        // capital M can therefore not be used as plain text in a test paragraph.
        escaped.replace("M", LessonTextFile::markerElement());
        html += "<p>" + escaped + "</p>";
    }
    edit.setHtml(html);
    return edit.toHtml();
}

// Builds the expected anchor. The inner text goes in as it is, so callers pass it already escaped,
// as with "&gt;".
QString a(int n, const QString &inner)
{
    return QString("<a href='javascript:;' class='font_py' data_index='%1'>%2</a>").arg(n).arg(inner);
}

// Parses the script text and reads it for one page kind, which decides the paragraph key: szTxt
// for 1, content for 2.
LessonTextFile::Content readText(const QString &text, int kind)
{
    ScriptDataReader reader;
    reader.loadText(text);
    return LessonTextFile::read(reader.value(), kind);
}

} // namespace

class TstLessonTextFile : public QObject
{
    Q_OBJECT

private slots:
    void editToPage_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("page");
        // The mark belongs to the character in front of the brackets, so the anchor holds the
        // character and its reading, not the closing bracket.
        QTest::newRow("character with reading before the mark") << "我爱山(shān)M水" << "我爱" + a(0, "山<i>shān</i>") + "水";
        QTest::newRow("reading after the mark") << "山M(shān)水" << a(0, "山<i>shān</i>") + "水";
        QTest::newRow("two marks") << "天M地M" << a(0, "天") + a(1, "地");
        // The first mark has no character before it, and the whole paragraph is then left without
        // anchors, the second mark included.
        QTest::newRow("paragraph beginning with the mark keeps it") << "M天M"
                                                                    << "<img src=':/pinxi/resource/image/pinxi/shizi_icon.png' />天<img src=':/pinxi/resource/image/pinxi/shizi_icon.png' />";
        QTest::newRow("typed marker word stays text") << "shengzi天M" << "shengzi" + a(0, "天");
        // Without a closing bracket there is no reading: the anchor holds the character alone and
        // the rest stays text behind it.
        QTest::newRow("unclosed reading after the mark") << "山M(shān" << a(0, "山") + "(shān";
        // A closing bracket with no opening one counts as an ordinary character and is itself
        // wrapped.
        QTest::newRow("close without open before the mark") << "山)M" << "山" + a(0, ")");
        QTest::newRow("empty paragraph") << "" << "";
        // The marked character is a typed ">", which is four characters when escaped; the anchor
        // must take the whole entity and not just its last character.
        QTest::newRow("markup typed stays escaped") << "<b>天</b>M" << "&lt;b&gt;天&lt;/b" + a(0, "&gt;");
    }
    void editToPage()
    {
        QFETCH(QString, paragraph);
        QFETCH(QString, page);
        int anchor = 0;
        const QStringList paragraphs = LessonTextFile::editToPage(fieldHtml({paragraph}), &anchor);
        // One paragraph in gives one out, even for the empty row, where the list holds a single
        // empty text.
        QCOMPARE(paragraphs, QStringList{page});
    }

    // The counter is read and moved on by each call, so the fields must be converted in page
    // order. The title uses 0, 1 and 2, the body gets 3, and 4 is left as the next free number.
    void anchorsCountOverTheFields()
    {
        int anchor = 0;
        const QStringList title = LessonTextFile::editToPage(fieldHtml({"天M地M", "人M"}), &anchor);
        const QStringList body = LessonTextFile::editToPage(fieldHtml({"山M"}), &anchor);
        QCOMPARE(title.value(0), a(0, "天") + a(1, "地"));
        QCOMPARE(title.value(1), a(2, "人"));
        QCOMPARE(body, QStringList{a(3, "山")});
        QCOMPARE(anchor, 4);
    }

    void pageToEditAndBack()
    {
        const QString page = "我爱" + a(0, "山<i>shān</i>") + "水";
        const QString edit = LessonTextFile::pageToEdit(page);
        // In the field the mark stands right behind the character with the reading after it,
        // whichever order was typed at first.
        QCOMPARE(edit, "我爱山" + LessonTextFile::markerElement() + "(shān)水");
        QTextEdit field;
        field.setHtml("<p>" + edit + "</p>");
        // The picture counts as one object replacement character in plain text, so the marker's
        // markup has not ended up as visible text.
        QCOMPARE(field.toPlainText(), QString("我爱山") + QChar(QChar::ObjectReplacementCharacter) + "(shān)水");
        int anchor = 0;
        QCOMPARE(LessonTextFile::editToPage(field.toHtml(), &anchor), QStringList{page});
    }

    void writerAndKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The writer's output is compared character by character, including the space after
        // "szTxt:" that the mobile kind's "content:" does not have.
        QTest::newRow("PC kind") << 1 << "szData = {title:\"T\",caption:\"C\",author:\"A\",szTxt: [\"p1\",\"p,2\"],data_arr:[]}";
        QTest::newRow("mobile kind") << 2 << "szData = {title:\"T\",caption:\"C\",author:\"A\",content:[\"p1\",\"p,2\"],data_arr:[]}";
    }
    void writerAndKeys()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        LessonTextFile::Content content;
        content.title = "T";
        content.caption = "C";
        content.author = "A";
        content.paragraphs = QStringList{"p1", "p,2"};
        QCOMPARE(LessonTextFile::text(content, kind), text);
        // A paragraph holding "," stays one paragraph.
        const LessonTextFile::Content back = readText(text, kind);
        QCOMPARE(back.paragraphs, content.paragraphs);
        QCOMPARE(back.title, QStringLiteral("T"));
        // The other kind's key holds nothing.
        QVERIFY(readText(text, kind == 1 ? 2 : 1).paragraphs.isEmpty());
    }

    void otherKindsAndMissingKeys()
    {
        // Starts as true, so the false checked below can only have been set by read().
        bool known = true;
        const LessonTextFile::Content none = readText("szData = {title:\"T\",szTxt: [\"p\"]}", 3);
        Q_UNUSED(none);
        LessonTextFile::read(DataValue(), 0, &known);
        QVERIFY(!known);
        // Missing keys read as empty texts and do not stop the paragraphs from being read.
        const LessonTextFile::Content missing = readText("szData = {szTxt: [\"p\"]}", 1);
        QCOMPARE(missing.title, QString());
        QCOMPARE(missing.author, QString());
        QCOMPARE(missing.paragraphs, QStringList{"p"});
    }

    void hostileTextRoundTrip()
    {
        LessonTextFile::Content content;
        // The title holds a quote, a closing script tag and a backslash. Unescaped, the quote
        // would end the string and the tag would end the script block in a page.
        content.title = "\"</script>\\";
        content.paragraphs << "a\nb";
        const QString text = LessonTextFile::text(content, 1);
        QVERIFY(!text.contains("</script"));
        // A raw line break is not allowed inside a quoted script string, so the writer has to
        // escape it.
        QVERIFY(!text.contains('\n'));
        // Reading must undo each escape exactly, giving back the same title and a single paragraph
        // with its line break.
        const LessonTextFile::Content back = readText(text, 1);
        QCOMPARE(back.title, content.title);
        QCOMPARE(back.paragraphs, content.paragraphs);
    }
};

QTEST_MAIN(TstLessonTextFile)
#include "tst_lessontextfile.moc"
