/*
 * Copies the letter reading items between the page's data value and a list of records, three texts
 * an item, unchanged and in list order both ways.
 */
#include "zimufandupagefile.h"

#include "scriptdatareader.h"

QList<struZiMuFanDuInfo> ZiMuFanDuPageFile::read(const DataValue &value)
{
    QList<struZiMuFanDuInfo> items;
    const DataValue list = ScriptDataReader::prop(value, QStringLiteral("item"));
    // Without an array under "item" the page simply has no items.
    if (!list.isArray())
        return items;
    const int count = ScriptDataReader::length(list);
    for (int i = 0; i < count; ++i) {
        const DataValue element = ScriptDataReader::at(list, i);
        // The texts are passed by position, so their order here must follow the one
        // struZiMuFanDuInfo expects.
        items << struZiMuFanDuInfo{ScriptDataReader::str(element, QStringLiteral("txt")),
                                   ScriptDataReader::str(element, QStringLiteral("readingSource")),
                                   ScriptDataReader::str(element, QStringLiteral("readingSourceMp3"))};
    }
    return items;
}

PageLiteralWriter ZiMuFanDuPageFile::write(const QList<struZiMuFanDuInfo> &items)
{
    const QChar quote = QLatin1Char('\'');
    PageLiteralWriter w(QStringLiteral("readingJson"), QStringLiteral("="));
    // The trailing separator is asked for on the array alone; the objects use the writer's
    // default.
    w.beginObject().key(QStringLiteral("item")).beginArray(PageLiteralWriter::AfterEach);
    for (const struZiMuFanDuInfo &item : items) {
        w.beginObject()
            .member(QStringLiteral("txt"), item.txt, quote)
            .member(QStringLiteral("readingSource"), item.readingSource, quote)
            .member(QStringLiteral("readingSourceMp3"), item.readingSourceMp3, quote)
            .endObject();
    }
    w.endArray().endObject();
    return w;
}
