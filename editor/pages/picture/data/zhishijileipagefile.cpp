/*
 * Reads and writes the word cards of the knowledge accumulation page, keeping their order. A word
 * changes between typed form and markup on the way, and the two directions run the same steps in
 * opposite order; the picture's file name only loses its line feeds on writing.
 */
#include "zhishijileipagefile.h"

#include "pagetextconverter.h"
#include "picturetext.h"
#include "scriptdatareader.h"

QList<struZhiShiJiLei> ZhiShiJiLeiPageFile::read(const DataValue &root)
{
    QList<struZhiShiJiLei> words;
    const DataValue list = ScriptDataReader::prop(root, QStringLiteral("spokenArr"));
    // Without the array there are no words, and the caller gets an empty list.
    if (!list.isArray())
        return words;
    for (int i = 0; i < list.length(); ++i) {
        const DataValue element = list.at(i);
        struZhiShiJiLei word;
        // Entities are turned back last, so a typed "<" cannot be mistaken for a tag while the
        // pinyin spans are read.
        word.content = PictureText::unescaped(
            PageTextConverter::fontPyHtmlToPinYin(ScriptDataReader::str(element, QStringLiteral("content"))));
        word.img = ScriptDataReader::str(element, QStringLiteral("img"));
        words << word;
    }
    return words;
}

PageLiteralWriter ZhiShiJiLeiPageFile::write(const QList<struZhiShiJiLei> &words)
{
    PageLiteralWriter w(QStringLiteral("spokenArrData"));
    w.beginObject();
    w.key(QStringLiteral("spokenArr")).beginArray(PageLiteralWriter::AfterEach);
    for (const struZhiShiJiLei &word : words) {
        w.beginObject();
        w.member(QStringLiteral("content"),
                 PageTextConverter::pinYinToFontPyHtml(PictureText::escaped(PictureText::withoutLineFeeds(word.content))));
        w.member(QStringLiteral("img"), PictureText::withoutLineFeeds(word.img));
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}
