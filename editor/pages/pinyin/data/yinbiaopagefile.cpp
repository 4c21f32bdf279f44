/*
 * Turns the phonetic symbol page's data value into a Page and a Page back into its literal. Both
 * directions share the span and folder texts defined here, so what write adds around a symbol or
 * before the video, read takes off again. In between, a Page holds bare symbols and bare names,
 * and the audio and the mobile flag decide at writing time what is put back.
 */
#include "yinbiaopagefile.h"

#include "scriptdatareader.h"

namespace {

const QString &spanStart()
{
    static const QString start = QStringLiteral("<span class='sz_idx'>");
    return start;
}

const QString &spanEnd()
{
    static const QString end = QStringLiteral("</span>");
    return end;
}

const QString &mediaFolder()
{
    static const QString folder = QStringLiteral("media/");
    return folder;
}

} // namespace

QString YinBiaoPageFile::wrapFont(const QString &font, bool withAudio)
{
    return withAudio ? spanStart() + font + spanEnd() : font;
}

// Takes the symbol by value because remove edits it in place. Each occurrence of the two texts
// goes, so a symbol wrapped twice also comes out bare.
QString YinBiaoPageFile::unwrapFont(QString font)
{
    font.remove(spanStart());
    font.remove(spanEnd());
    return font;
}

YinBiaoPageFile::Page YinBiaoPageFile::read(const DataValue &value)
{
    Page page;
    const DataValue pictures = ScriptDataReader::prop(value, QStringLiteral("ybImg"));
    if (pictures.isArray()) {
        const int count = ScriptDataReader::length(pictures);
        for (int i = 0; i < count; ++i)
            page.pictures << ScriptDataReader::str(ScriptDataReader::at(pictures, i));
    } else {
        // The empty check matters because splitting an empty text gives one empty name, not an
        // empty list. Empty parts inside a text are kept: "a.png,,b.png" gives three entries, so
        // later pictures keep their position.
        const QString text = ScriptDataReader::str(pictures);
        if (!text.isEmpty())
            page.pictures = text.split(QLatin1Char(','));
    }

    const DataValue words = ScriptDataReader::prop(value, QStringLiteral("words"));
    const int groupCount = ScriptDataReader::length(words);
    for (int g = 0; g < groupCount; ++g) {
        const DataValue element = ScriptDataReader::at(words, g);
        struYinBiaoGroup group;
        const DataValue py = ScriptDataReader::prop(element, QStringLiteral("py"));
        const int entries = ScriptDataReader::length(py);
        for (int i = 0; i < entries; ++i) {
            const DataValue entry = ScriptDataReader::at(py, i);
            struZiCiInfo symbol;
            // The wrapping is dropped here because write decides it afresh from vol; a symbol left
            // wrapped would be wrapped a second time.
            symbol.font = unwrapFont(ScriptDataReader::str(entry, QStringLiteral("font")));
            symbol.vol = ScriptDataReader::str(entry, QStringLiteral("vol"));
            group.py << symbol;
        }
        group.volume = ScriptDataReader::str(element, QStringLiteral("volume"));
        page.groups << group;
    }

    page.video = ScriptDataReader::str(value, QStringLiteral("modal"));
    page.video.remove(mediaFolder());
    page.background = ScriptDataReader::str(value, QStringLiteral("bg"));
    return page;
}

PageLiteralWriter YinBiaoPageFile::write(const Page &page, bool mobile)
{
    PageLiteralWriter w(QStringLiteral("findData"), QStringLiteral("="));
    w.beginObject(PageLiteralWriter::AfterEach);

    bool anyPicture = false;
    // One named picture is enough to write the whole list, gaps included: "" and "b.png" are both
    // written, while "" and "" give an empty list.
    for (const QString &name : page.pictures)
        anyPicture = anyPicture || !name.isEmpty();
    w.key(QStringLiteral("ybImg")).strings(anyPicture ? page.pictures : QStringList());

    w.key(QStringLiteral("words")).beginArray(PageLiteralWriter::AfterEach);
    for (const struYinBiaoGroup &group : page.groups) {
        w.beginObject().key(QStringLiteral("py")).beginArray(PageLiteralWriter::AfterEach);
        for (const struZiCiInfo &symbol : group.py) {
            w.beginObject()
                .member(QStringLiteral("font"), wrapFont(symbol.font, !symbol.vol.isEmpty()))
                .member(QStringLiteral("vol"), symbol.vol)
                .endObject();
        }
        w.endArray().member(QStringLiteral("volume"), group.volume).endObject();
    }
    w.endArray();

    // For a mobile course, or without a video, the key is still written, with an empty value and
    // without the folder.
    const bool video = !mobile && !page.video.isEmpty();
    w.member(QStringLiteral("modal"), video ? mediaFolder() + page.video : QString());
    // A name holding "upload_image" counts as no background and is written empty.
    const bool background = !mobile && !page.background.contains(QLatin1String("upload_image"));
    w.member(QStringLiteral("bg"), background ? page.background : QString());
    w.endObject();
    return w;
}
