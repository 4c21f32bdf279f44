/*
 * Converts the collection page between its parsed data and struJiHePage. Reading tolerates missing
 * lists, while writing emits the members in a fixed order, with each begin call matched by its end
 * call.
 */
#include "jihepagefile.h"

#include "scriptdatareader.h"

struJiHePage JiHePageFile::read(const DataValue &root)
{
    struJiHePage page;
    const DataValue content = ScriptDataReader::prop(root, QStringLiteral("content"));
    const DataValue txt = ScriptDataReader::prop(content, QStringLiteral("txt"));
    // A txt that is not an array leaves the paragraphs empty; the same goes for words and the
    // items.
    if (txt.isArray()) {
        for (int i = 0; i < txt.length(); ++i)
            page.paragraphs << ScriptDataReader::str(txt.at(i));
    }
    page.volume = ScriptDataReader::str(content, QStringLiteral("volume"));
    const DataValue words = ScriptDataReader::prop(root, QStringLiteral("words"));
    if (words.isArray()) {
        for (int i = 0; i < words.length(); ++i) {
            const DataValue element = words.at(i);
            struJiHeInfo item;
            item.img = ScriptDataReader::str(element, QStringLiteral("img"));
            item.font = ScriptDataReader::str(element, QStringLiteral("font"));
            item.vol = ScriptDataReader::str(element, QStringLiteral("vol"));
            page.items << item;
        }
    }
    return page;
}

PageLiteralWriter JiHePageFile::write(const struJiHePage &page)
{
    PageLiteralWriter w(QStringLiteral("findData"));
    // AfterEach puts a comma after the last member too, giving the "],}" at the end of the format;
    // the nested objects use the default.
    w.beginObject(PageLiteralWriter::AfterEach);
    w.key(QStringLiteral("content")).beginObject();
    // No paragraphs become one empty string, so such a page reads back with one paragraph.
    w.key(QStringLiteral("txt")).strings(page.paragraphs.isEmpty() ? QStringList{QString()} : page.paragraphs);
    w.member(QStringLiteral("volume"), page.volume);
    w.endObject();
    w.key(QStringLiteral("words")).beginArray();
    for (const struJiHeInfo &item : page.items) {
        w.beginObject();
        w.member(QStringLiteral("img"), item.img);
        w.member(QStringLiteral("font"), item.font);
        w.member(QStringLiteral("vol"), QString());
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}
