/*
 * Reads and writes the page that joins paragraphs, one audio file and a row of pictures.
 * Paragraphs and audio sit in the nested content object, the pictures beside it at the top level.
 * Texts pass through as they are in both directions, so the caller hands over paragraphs in the
 * form the file is to hold.
 */
#include "tupianthreepagefile.h"

#include "scriptdatareader.h"

namespace {

QStringList strings(const DataValue &array)
{
    QStringList list;
    if (!array.isArray())
        return list;
    // Empty strings are kept, so paragraphs keep their number and places.
    for (int i = 0; i < array.length(); ++i)
        list << ScriptDataReader::str(array.at(i));
    return list;
}

} // namespace

struTuPianThreeInfo TuPianThreePageFile::read(const DataValue &root)
{
    struTuPianThreeInfo page;
    const DataValue content = ScriptDataReader::prop(root, QStringLiteral("content"));
    page.paragraphs = strings(ScriptDataReader::prop(content, QStringLiteral("txt")));
    page.volume = ScriptDataReader::str(content, QStringLiteral("volume"));
    page.slides = strings(ScriptDataReader::prop(root, QStringLiteral("slideArr")));
    return page;
}

PageLiteralWriter TuPianThreePageFile::write(const struTuPianThreeInfo &page)
{
    PageLiteralWriter w(QStringLiteral("slide_data"));
    w.beginObject();
    w.key(QStringLiteral("content")).beginObject();
    w.key(QStringLiteral("txt")).strings(page.paragraphs);
    w.member(QStringLiteral("volume"), page.volume);
    w.endObject();
    w.key(QStringLiteral("slideArr")).strings(page.slides, QLatin1Char('\''));
    w.endObject();
    return w;
}
