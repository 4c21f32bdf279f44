/*
 * Converts the card page's data between its script literal and a list of records. Reading takes
 * only the cards, whereas writing puts out the fixed letter groups and tables again before them,
 * so edits to those parts in a data file do not survive a save.
 */
#include "pinyinkapagefile.h"

#include "scriptdatareader.h"

namespace {

const QChar kQuote = QLatin1Char('\'');

QStringList split(const char *letters)
{
    // The letters are decoded as UTF-8 because some hold ü. Exactly one space must separate them,
    // since a double space would add an empty letter.
    return QString::fromUtf8(letters).split(QLatin1Char(' '));
}

} // namespace

const QList<QStringList> &PinYinKaPageFile::letterGroups()
{
    // Built on the first call and shared afterwards, so callers can hold the reference. The order
    // here is the order written to the file.
    static const QList<QStringList> groups = {
        split("a o e"),         split("i u ü y w"),      split("b p m f"),        split("d t n l"),
        split("g k h"),         split("j q x"),          split("z c s"),          split("zh ch sh r"),
        split("ai ei ui"),      split("ao ou iu"),       split("ie üe er"),       split("an en in un ün"),
        split("ang eng ing ong"), split("zhi chi shi ri"), split("zi ci si"),     split("yi wu yu"),
        split("ye yue yuan"),   split("yin yun ying"),
    };
    return groups;
}

const QList<PinYinKaPageFile::LetterTable> &PinYinKaPageFile::letterTables()
{
    static const QList<LetterTable> tables = {
        {QStringLiteral("images/sm.png"), split("b p m f d t n l g k h j q x zh ch sh r z c s y w")},
        {QStringLiteral("images/ym.png"),
         split("a o e i u ü ai ei ui ao ou iu ie üe er an en in un ün ang eng ing ong")},
        {QStringLiteral("images/ztrd.png"), split("zhi chi shi ri zi ci si yi wu yu ye yue yuan yin yun ying")},
    };
    return tables;
}

QList<struPinYinKaInfo> PinYinKaPageFile::read(const DataValue &value)
{
    QList<struPinYinKaInfo> cards;
    const DataValue items = ScriptDataReader::prop(value, QStringLiteral("itemTxt"));
    // Without an itemTxt array the page simply has no cards.
    if (!items.isArray())
        return cards;
    const int count = ScriptDataReader::length(items);
    for (int i = 0; i < count; ++i) {
        const DataValue element = ScriptDataReader::at(items, i);
        struPinYinKaInfo card;
        card.symbols = ScriptDataReader::str(element, QStringLiteral("symbols"));
        const QString img = ScriptDataReader::str(element, QStringLiteral("img"));
        // Cutting at the first slash undoes the prefix added by write: "images/a.png" becomes
        // "a.png", while "images/x/a.png" keeps "x/a.png". A name without a slash is kept whole.
        const int slash = img.indexOf(QLatin1Char('/'));
        card.img = slash < 0 ? img : img.mid(slash + 1);
        card.txt = ScriptDataReader::str(element, QStringLiteral("txt"));
        card.songs = ScriptDataReader::str(element, QStringLiteral("songs"));
        cards << card;
    }
    return cards;
}

PageLiteralWriter PinYinKaPageFile::write(const QList<struPinYinKaInfo> &cards)
{
    PageLiteralWriter w(QStringLiteral("pyJson"), QStringLiteral("="));
    w.beginObject();
    // The groups and cards ask for a separator after each element, the last included; the content
    // array below uses the writer's default instead.
    w.key(QStringLiteral("itemList")).beginArray(PageLiteralWriter::AfterEach);
    for (const QStringList &group : letterGroups())
        w.beginObject().key(QStringLiteral("itemContent")).strings(group, kQuote).endObject();
    w.endArray();
    w.key(QStringLiteral("content")).beginArray();
    for (const LetterTable &table : letterTables()) {
        w.beginObject()
            .member(QStringLiteral("img"), table.img, kQuote)
            .key(QStringLiteral("smContent"))
            .strings(table.letters, kQuote)
            .endObject();
    }
    w.endArray();
    w.key(QStringLiteral("itemTxt")).beginArray(PageLiteralWriter::AfterEach);
    for (const struPinYinKaInfo &card : cards) {
        // A card with an empty picture is written as "images/", which read turns back into an
        // empty name.
        w.beginObject()
            .member(QStringLiteral("symbols"), card.symbols, kQuote)
            .member(QStringLiteral("img"), QStringLiteral("images/") + card.img, kQuote)
            .member(QStringLiteral("txt"), card.txt, kQuote)
            .member(QStringLiteral("songs"), card.songs, kQuote)
            .endObject();
    }
    w.endArray();
    w.endObject();
    return w;
}
