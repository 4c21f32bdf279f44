/*
 * Converts the cards of a fill-one-fill page to the "lx_Data" literal and back. The page style
 * picks both the key of the card array and the way a card's options are cut into single answers,
 * so read settles the style before it joins any options. The right answers are not stored in the
 * cards but in the separate "result" list, matched to them by position.
 */
#include "fillonefillpagefile.h"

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

QStringList FillOneFillPageFile::characters(const QString &options)
{
    QStringList out;
    for (int i = 0; i < options.size(); ++i) {
        // A surrogate pair is taken as one option of width 2, and the loop then skips its second
        // half. In "A", a pair, "B" (size 4) the steps start at 0, 1 and 3. A lone surrogate stays
        // an option of its own.
        const int width = options.at(i).isHighSurrogate() && i + 1 < options.size()
                                  && options.at(i + 1).isLowSurrogate()
                              ? 2
                              : 1;
        out << options.mid(i, width);
        i += width - 1;
    }
    return out;
}

PageLiteralWriter FillOneFillPageFile::write(const Page &page)
{
    const bool pinYin = page.style == kPinYinGe;
    PageLiteralWriter w(QStringLiteral("lx_Data"));
    w.beginObject();
    // Every card ends with a comma.
    w.key(pinYin ? QStringLiteral("fill_py") : QStringLiteral("fill_txt"), QStringLiteral(": "))
        .beginArray(PageLiteralWriter::AfterEach);
    QStringList results;
    for (int i = 0; i < page.cards.size(); ++i) {
        const struTianYiTianInfo &card = page.cards.at(i);
        // "a,b" gives two options in the pinyin grid; in the character grid the comma would itself
        // become an option.
        const QStringList options = pinYin ? card.options.split(QLatin1Char(',')) : characters(card.options);
        w.beginObject();
        w.quotedKey(QStringLiteral("answer"), QLatin1Char('\'')).strings(options);
        w.quotedKey(QStringLiteral("content"), QLatin1Char('\'')).strings(card.content, QLatin1Char('\''));
        w.endObject();
        // The second card with answers 天 and 地 becomes "2：天、地"; read takes it apart by the same
        // two full-width signs.
        results << QString::number(i + 1) + QStringLiteral("：") + card.answer.join(QStringLiteral("、"));
    }
    w.endArray();
    w.key(QStringLiteral("result")).strings(results);
    w.endObject();
    return w;
}

FillOneFillPageFile::Page FillOneFillPageFile::read(const DataValue &value)
{
    Page page;
    // "fill_txt" is tried first, so a file holding both arrays reads as the character grid.
    DataValue cards = value.property(u"fill_txt");
    if (cards.isArray()) {
        page.style = kTianZiGe;
    } else {
        cards = value.property(u"fill_py");
        page.style = kPinYinGe;
    }
    for (int i = 0; i < cards.length(); ++i) {
        const DataValue element = cards.at(i);
        struTianYiTianInfo card;
        const QStringList options = texts(element.property(u"answer"));
        card.options = options.join(page.style == kPinYinGe ? QStringLiteral(",") : QString());
        card.content = texts(element.property(u"content"));
        page.cards << card;
    }
    const DataValue results = value.property(u"result");
    QList<QStringList> answers;
    for (int i = 0; i < results.length(); ++i) {
        const QString result = ScriptDataReader::str(results.at(i));
        // Only the first colon ends the number, so a later one stays in the answer. Without a
        // colon indexOf gives -1 and mid(0) keeps the whole text. "1：" gives one empty answer, not
        // an empty list.
        const int colon = result.indexOf(QStringLiteral("："));
        answers << result.mid(colon + 1).split(QStringLiteral("、"));
    }
    // The number in front of a result is not read, so position is the only link to a card. With
    // differing counts no card gets answers, rather than some getting another card's.
    if (answers.size() == page.cards.size()) {
        for (int i = 0; i < answers.size(); ++i)
            page.cards[i].answer = answers.at(i);
    }
    return page;
}
