#include "matchingpagefile.h"

#include "coursefoldername.h"
#include "exerciseliteral.h"
#include "scriptdatareader.h"

namespace {

QString q(const QString &text)
{
    return ExerciseLiteral::quoted(text);
}

QString quotedList(const QStringList &list)
{
    QString out;
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += q(list.at(i));
    }
    return out;
}

QStringList texts(const DataValue &array)
{
    QStringList out;
    for (int i = 0; i < array.length(); ++i)
        out << ScriptDataReader::str(array.at(i));
    return out;
}

} // namespace

QString MatchingPageFile::write(const Page &page)
{
    QStringList left, right, third, results;
    bool threeColumns = false;
    for (const Row &row : page.rows)
        threeColumns = threeColumns || row.hasThird;
    for (int i = 0; i < page.rows.size(); ++i) {
        const Row &row = page.rows.at(i);
        left << row.left;
        right << row.right;
        if (threeColumns)
            third << row.third;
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

    QString text = QStringLiteral("lineData = {sort:") + q(page.storedOrder ? QStringLiteral("0") : QStringLiteral("1"));
    text += QStringLiteral(",lineTxt:{two:{left:[") + quotedList(left) + QStringLiteral("],right:[")
            + quotedList(right) + QStringLiteral("],},thr:[") + quotedList(third) + QStringLiteral("]},bc:");
    if (lines.isEmpty() && page.picture.isEmpty())
        text += QStringLiteral("\"\"");
    else
        text += QStringLiteral("{title:\"\",txt:[") + quotedList(lines) + QStringLiteral("],img:") + q(page.picture)
                + QLatin1Char('}');
    text += QStringLiteral(",result:[") + quotedList(results) + QStringLiteral("]}");
    return text;
}

MatchingPageFile::Page MatchingPageFile::read(const DataValue &value, bool *refusedPicture)
{
    Page page;
    page.storedOrder = ScriptDataReader::str(value, QStringLiteral("sort")) == QLatin1String("0");
    const DataValue lineTxt = value.property(u"lineTxt");
    const QStringList left = texts(lineTxt.property(u"two").property(u"left"));
    const QStringList right = texts(lineTxt.property(u"two").property(u"right"));
    const QStringList third = texts(lineTxt.property(u"thr"));
    const bool threeColumns = !third.join(QString()).isEmpty();
    for (int i = 0; i < left.size(); ++i) {
        Row row;
        row.left = left.at(i);
        row.right = right.value(i);
        row.hasThird = threeColumns;
        row.third = threeColumns ? third.value(i) : QString();
        page.rows << row;
    }
    const DataValue bc = value.property(u"bc");
    page.popupLines = texts(bc.property(u"txt"));
    const QString picture = ScriptDataReader::str(bc, QStringLiteral("img"));
    const bool plain = picture.isEmpty() || CourseFolderName::isPlainName(picture);
    page.picture = plain ? picture : QString();
    if (refusedPicture)
        *refusedPicture = !plain;
    return page;
}
