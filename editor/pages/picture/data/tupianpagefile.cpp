/*
 * Reads and writes the cards of both kinds of picture page. Title and name pass through toMarkup
 * on the way out and fromMarkup on the way in, while the picture's file name is not markup and is
 * not escaped. The caller picks the kind for write, usually what isSlidePage answers for the path;
 * read needs no such flag.
 */
#include "tupianpagefile.h"

#include "pagetextconverter.h"
#include "picturetext.h"
#include "scriptdatareader.h"

bool TuPianPageFile::isSlidePage(const QString &dataFile)
{
    return dataFile.contains(QLatin1String("imgslide"));
}

QString TuPianPageFile::toMarkup(const QString &typed)
{
    // Escaping comes before the pinyin conversion; the other way round, the spans it adds would be
    // escaped as well and show as text.
    return PageTextConverter::pinYinToZcPyHtml(PictureText::escaped(PictureText::withoutLineFeeds(typed)));
}

QString TuPianPageFile::fromMarkup(const QString &markup)
{
    // The reverse order: spans are turned back first, so that a typed "<" is still an entity then
    // and cannot be taken for a tag.
    return PictureText::unescaped(PageTextConverter::zcPyHtmlToPinYin(markup));
}

QList<struTuPianInfo> TuPianPageFile::read(const DataValue &root)
{
    QList<struTuPianInfo> cards;
    // Both keys are tried, so a file of either kind can be read; an absent one is skipped.
    for (const char *array : {"imgArr", "slideArr"}) {
        const DataValue list = ScriptDataReader::prop(root, QLatin1String(array));
        if (!list.isArray())
            continue;
        for (int i = 0; i < list.length(); ++i) {
            const DataValue element = list.at(i);
            struTuPianInfo card;
            card.title = fromMarkup(ScriptDataReader::str(element, QStringLiteral("title")));
            card.img = ScriptDataReader::str(element, QStringLiteral("img"));
            card.name = fromMarkup(ScriptDataReader::str(element, QStringLiteral("name")));
            cards << card;
        }
    }
    return cards;
}

PageLiteralWriter TuPianPageFile::write(const QList<struTuPianInfo> &cards, bool slide)
{
    // The flag decides the variable name, its separator and the array key below, which belong
    // together.
    PageLiteralWriter w(slide ? QStringLiteral("slide_data") : QStringLiteral("imgShow_data"),
                        slide ? QStringLiteral(" = ") : QStringLiteral("="));
    w.beginObject(PageLiteralWriter::AfterEach);
    w.key(slide ? QStringLiteral("slideArr") : QStringLiteral("imgArr"), QStringLiteral(": "));
    w.beginArray(PageLiteralWriter::AfterEach);
    for (const struTuPianInfo &card : cards) {
        w.beginObject();
        w.member(QStringLiteral("title"), toMarkup(card.title));
        w.member(QStringLiteral("img"), PictureText::withoutLineFeeds(card.img));
        w.member(QStringLiteral("name"), toMarkup(card.name));
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}
