/*
 * Splits, filters and escapes text without keeping any state. characters and wordCharacters step
 * by firstLength, so a surrogate pair is never cut there; the look-up keys and addReadings build
 * on characters and isHanZi, while splitEntry and removeBracketedPinYin search for the brackets by
 * index. escapeMarkup and escapeRowField write entities that unescapeMarkup turns back. A
 * look-alike row has to go through splitRow before its fields are unescaped, since unescaping
 * brings back the "," and "-" that the split looks for.
 */
#include "newchartext.h"

#include <QRegularExpression>

namespace {

const QChar kOpen(QLatin1Char('('));
const QChar kClose(QLatin1Char(')'));

} // namespace

bool NewCharText::isHanZi(const QString &character)
{
    // size() counts UTF-16 units, so this refuses a surrogate pair as well as an empty text, and
    // at(0) below is valid.
    if (character.size() != 1)
        return false;
    const ushort u = character.at(0).unicode();
    return u >= 0x4E00 && u <= 0x9FA5;
}

int NewCharText::firstLength(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // A lone surrogate counts as one character; the result is 0 only for an empty text, which
    // keeps the loops built on it moving.
    return text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
}

QStringList NewCharText::characters(const QString &text)
{
    QStringList list;
    for (int i = 0; i < text.size();) {
        const int n = firstLength(text.mid(i, 2));
        list << text.mid(i, n);
        i += n;
    }
    return list;
}

QString NewCharText::typedLookupKey(const QString &text)
{
    // Tells a text with a character from one of commas alone: "山,水" comes back unchanged, ",,"
    // gives "" and so does "山a".
    bool any = false;
    for (const QString &c : characters(text)) {
        if (c == QLatin1String(","))
            continue;
        if (!isHanZi(c))
            return QString();
        any = true;
    }
    return any ? text : QString();
}

QString NewCharText::charactersKey(const QString &text)
{
    QStringList keys;
    for (const QString &c : characters(text)) {
        if (isHanZi(c))
            keys << c;
    }
    return keys.join(QLatin1Char(','));
}

bool NewCharText::isOneHanZi(const QString &text)
{
    return isHanZi(text);
}

QString NewCharText::addReadings(const QString &text, const QList<struShengZiInfo> &records)
{
    QString out;
    for (const QString &c : characters(text)) {
        if (!isHanZi(c)) {
            out += c;
            continue;
        }
        QString reading;
        for (const struShengZiInfo &r : records) {
            if (r.shengzi == c)
                reading = r.duyin;
        }
        out += c + kOpen + reading + kClose;
    }
    return out;
}

QString NewCharText::removeBracketedPinYin(QString text)
{
    for (;;) {
        const int open = text.indexOf(kOpen);
        const bool leadingClose = text.startsWith(kClose);
        // Goes on while a "(" stands after the first character or the text begins with ")".
        // "(shān)山" has its "(" at 0 and stays whole; ")山" becomes "山" in the branch below.
        if (!(open > 0 || leadingClose))
            break;
        if (open < 0) {
            text.remove(kClose);
            break;
        }
        const int close = text.indexOf(kClose, open);
        // An unmatched "(" takes the rest of the text. The removal below cuts every equal piece,
        // so "山(a)水(a)" is done in one round.
        const QString piece = close < 0 ? text.mid(open) : text.mid(open, close - open + 1);
        // The piece starts with "(", so every round makes the text shorter.
        text.remove(piece);
    }
    return text;
}

// "山(shān)水(shuǐ)" gives the characters "山水" and the readings "shān", "shuǐ". The readings do not
// tell which character they followed: "山水(shuǐ)" gives just one. Where the place matters,
// wordCharacters keeps it.
NewCharText::Split NewCharText::splitEntry(const QString &text)
{
    Split split;
    QString rest = text;
    for (;;) {
        const int open = rest.indexOf(kOpen);
        if (open <= 0)
            break;
        const int close = rest.indexOf(kClose, open);
        if (close < 0) {
            split.readings << rest.mid(open + 1);
            rest.truncate(open);
            break;
        }
        split.readings << rest.mid(open + 1, close - open - 1);
        rest.remove(open, close - open + 1);
    }
    split.characters = rest;
    return split;
}

QList<QPair<QString, QString>> NewCharText::wordCharacters(const QString &showText)
{
    QList<QPair<QString, QString>> list;
    QString rest = showText;
    // The body runs at least once, so an empty text gives one pair of empty strings. One character
    // is taken before the bracket test, so a "(" at the very start is itself a character.
    do {
        const int n = firstLength(rest);
        const QString c = rest.left(n);
        rest.remove(0, n);
        QString reading;
        if (rest.startsWith(kOpen)) {
            const int close = rest.indexOf(kClose);
            if (close < 0) {
                reading = rest.mid(1);
                rest.clear();
            } else {
                // The "(" is at 0 here: in "(shān)水" close is 5, the reading is the 4 units from
                // 1, and 6 units are removed.
                reading = rest.mid(1, close - 1);
                rest.remove(0, close + 1);
            }
        }
        list << qMakePair(c, reading);
    } while (!rest.isEmpty());
    return list;
}

QString NewCharText::jieXiPreview(const QString &jieXi)
{
    QString flat = jieXi;
    flat.remove(QLatin1Char('\n'));
    // Ten units or more become 7 plus "...", nine are shown whole, so the preview is never longer
    // than 10.
    if (flat.size() > 9)
        return flat.left(7) + QStringLiteral("...");
    return flat;
}

QString NewCharText::escapeMarkup(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QString NewCharText::escapeRowField(const QString &text)
{
    // This has to come first: run after the replacements, it would turn the "&" of "&#44;" into
    // "&amp;".
    QString out = escapeMarkup(text);
    out.replace(QLatin1Char(','), QStringLiteral("&#44;"));
    out.replace(QLatin1Char('-'), QStringLiteral("&#45;"));
    return out;
}

QString NewCharText::splitRow(const QString &row, QStringList *words)
{
    const QStringList parts = row.split(QStringLiteral("---"));
    QString character;
    QStringList found;
    if (parts.size() == 2) {
        character = parts.at(0);
        // Splitting an empty text would give one empty word instead of none.
        if (!parts.at(1).isEmpty())
            found = parts.at(1).split(QLatin1Char(','));
    }
    // Set for a refused row too, so words left from an earlier row do not stay in the caller's
    // list.
    if (words)
        *words = found;
    return character;
}

QString NewCharText::unescapeMarkup(QString text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // One pass, so "&amp;lt;" gives "&lt;" and not "<".
    static const QList<QPair<QString, QString>> entities = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},   {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},    {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&#44;"), QStringLiteral(",")},   {QStringLiteral("&#45;"), QStringLiteral("-")},
    };
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        bool matched = false;
        if (text.at(i) == QLatin1Char('&')) {
            // An "&" that starts none of these entities, as in "&nbsp;", is copied as it is and
            // the scan goes on behind it.
            for (const auto &e : entities) {
                if (text.midRef(i, e.first.size()) == e.first) {
                    out += e.second;
                    i += e.first.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            out += text.at(i++);
    }
    return out;
}

QString NewCharText::strokeCount(const QString &strokes)
{
    const QString text = strokes.trimmed();
    bool number = false;
    text.toInt(&number);
    if (text.isEmpty() || number)
        return text;
    // Stroke names, separated by "、" or a comma in the rows seen so far.
    static const QRegularExpression separators(QStringLiteral("[、,，\\s]+"));
    // Empty parts are skipped, so a separator at the end adds no stroke: "横、竖、" gives "2".
    const QStringList names = text.split(separators, Qt::SkipEmptyParts);
    return QString::number(names.size());
}
