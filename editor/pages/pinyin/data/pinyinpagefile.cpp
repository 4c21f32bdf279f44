/*
 * Converts the picture page's cards between an array literal and records, keeping their order.
 * Syllables are matched by position in the py array, so reading and writing must agree on it.
 */
#include "pinyinpagefile.h"

#include "scriptdatareader.h"

QList<struPinYinInfo> PinYinPageFile::read(const DataValue &value)
{
    QList<struPinYinInfo> cards;
    if (!value.isArray())
        return cards;
    const int count = ScriptDataReader::length(value);
    for (int i = 0; i < count; ++i) {
        const DataValue element = ScriptDataReader::at(value, i);
        struPinYinInfo card;
        card.img = ScriptDataReader::str(element, QStringLiteral("img"));
        const DataValue py = ScriptDataReader::prop(element, QStringLiteral("py"));
        // A py that is not an array leaves both syllables empty, but the card is still added.
        // Syllables after the second are not read, so a later save drops them.
        if (py.isArray()) {
            const int syllables = ScriptDataReader::length(py);
            if (syllables > 0)
                card.py1 = ScriptDataReader::str(ScriptDataReader::at(py, 0));
            if (syllables > 1)
                card.py2 = ScriptDataReader::str(ScriptDataReader::at(py, 1));
        }
        cards << card;
    }
    return cards;
}

PageLiteralWriter PinYinPageFile::write(const QList<struPinYinInfo> &cards)
{
    PageLiteralWriter w(QStringLiteral("pData"));
    w.beginArray(PageLiteralWriter::AfterEach);
    for (const struPinYinInfo &card : cards) {
        // The first syllable is written even when empty. This keeps the second in its place: ""
        // and "ma" give ["","ma"], which reads back the same.
        QStringList syllables{card.py1};
        if (!card.py2.isEmpty())
            syllables << card.py2;
        w.beginObject().member(QStringLiteral("img"), card.img).key(QStringLiteral("py")).strings(syllables).endObject();
    }
    w.endArray();
    return w;
}
