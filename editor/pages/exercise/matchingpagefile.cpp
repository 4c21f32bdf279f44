/*
 * Converts the rows, order and supplement pop-up of a matching page to the "lineData" literal and
 * back. The file stores columns, not rows: write spreads each row over parallel lists, and read
 * rebuilds the rows by index. The lists must therefore stay in step, including the third one when
 * any row uses it. The "result" lines are derived from the rows on writing, and read ignores them.
 */
#include "matchingpagefile.h"

#include "mediafilecopy.h"
#include "scriptdatareader.h"

namespace {

QStringList texts(const DataValue &array)
{
    QStringList out;
    for (int i = 0; i < array.length(); ++i)
        out << ScriptDataReader::str(array.at(i));
    return out;
}

} // namespace

PageLiteralWriter MatchingPageFile::write(const Page &page)
{
    QStringList left, right, third, results;
    // Settled over all rows before the lists are filled, since one late row with a third field
    // makes the earlier rows need an entry too.
    bool threeColumns = false;
    for (const Row &row : page.rows)
        threeColumns = threeColumns || row.hasThird;
    for (int i = 0; i < page.rows.size(); ++i) {
        const Row &row = page.rows.at(i);
        left << row.left;
        right << row.right;
        if (threeColumns)
            third << row.third;
        // Rows a, b and c, d, e give "1、a－b" and "2、c－d－e"; the third part follows the row's own
        // hasThird, not the page's.
        QString result = QString::number(i + 1) + QStringLiteral("、") + row.left + QStringLiteral("－") + row.right;
        if (row.hasThird)
            result += QStringLiteral("－") + row.third;
        results << result;
    }
    QStringList lines;
    for (const QString &line : page.popupLines) {
        if (!line.isEmpty())
            lines << line;
    }

    PageLiteralWriter w(QStringLiteral("lineData"));
    w.beginObject();
    // A page without a title keeps the form it always had.
    if (!page.title.isEmpty())
        w.member(QStringLiteral("title"), page.title);
    w.member(QStringLiteral("sort"), page.storedOrder ? QStringLiteral("0") : QStringLiteral("1"));
    w.key(QStringLiteral("lineTxt")).beginObject();
    // The two columns' object ends each of its arrays with a comma.
    w.key(QStringLiteral("two")).beginObject(PageLiteralWriter::AfterEach);
    w.key(QStringLiteral("left")).strings(left);
    w.key(QStringLiteral("right")).strings(right);
    w.endObject();
    w.key(QStringLiteral("thr")).strings(third);
    w.endObject();
    w.key(QStringLiteral("bc"));
    // A pop-up whose lines are all empty and which has no picture is written as an empty string
    // instead of an object.
    if (lines.isEmpty() && page.picture.isEmpty()) {
        w.string(QString());
    } else {
        w.beginObject().member(QStringLiteral("title"), QString());
        w.key(QStringLiteral("txt")).strings(lines);
        w.member(QStringLiteral("img"), page.picture).endObject();
    }
    w.key(QStringLiteral("result")).strings(results);
    w.endObject();
    return w;
}

MatchingPageFile::Page MatchingPageFile::read(const DataValue &value, bool *refusedPicture)
{
    Page page;
    page.title = ScriptDataReader::str(value, QStringLiteral("title"));
    // Any other value, or none, reads as random order.
    page.storedOrder = ScriptDataReader::str(value, QStringLiteral("sort")) == QLatin1String("0");
    const DataValue lineTxt = value.property(u"lineTxt");
    const QStringList left = texts(lineTxt.property(u"two").property(u"left"));
    const QStringList right = texts(lineTxt.property(u"two").property(u"right"));
    const QStringList third = texts(lineTxt.property(u"thr"));
    // Decided by text, not by length: a third column of only empty texts reads as two columns.
    const bool threeColumns = !third.join(QString()).isEmpty();
    for (int i = 0; i < left.size(); ++i) {
        Row row;
        row.left = left.at(i);
        // The left column sets the number of rows: a shorter right column gives empty texts, and
        // surplus entries on the right are dropped.
        row.right = right.value(i);
        // Set for all rows alike, so a row written without a third field comes back with one,
        // empty, if another row had text there.
        row.hasThird = threeColumns;
        row.third = threeColumns ? third.value(i) : QString();
        page.rows << row;
    }
    const DataValue bc = value.property(u"bc");
    page.popupLines = texts(bc.property(u"txt"));
    const QString picture = ScriptDataReader::str(bc, QStringLiteral("img"));
    const bool plain = picture.isEmpty() || MediaFileCopy::isBareFileName(picture);
    page.picture = plain ? picture : QString();
    if (refusedPicture)
        *refusedPicture = !plain;
    return page;
}
