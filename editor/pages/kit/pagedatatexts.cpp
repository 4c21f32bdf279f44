/*
 * Walks a page's data value to gather the texts a reader would see in it, or to tell whether it
 * holds anything. Both walks go depth first through arrays and objects by their keys. The
 * gathering walk passes each string through a filter that drops tags, decodes character references
 * and removes white space, and skips strings left empty.
 */
#include "pagedatatexts.h"

#include <QHash>

namespace {

void collectTexts(const DataValue &value, QStringList &texts, int limit, int depth)
{
    // Texts already in the list when the walk starts count towards the limit too. Values nested
    // deeper than 64 are passed over, which bounds the recursion.
    if (texts.size() >= limit || depth > 64)
        return;
    switch (value.kind()) {
    case DataValue::String: {
        const QString text = PageDataTexts::shown(value.toString());
        if (!text.isEmpty())
            texts << text;
        break;
    }
    case DataValue::Array:
    case DataValue::Object:
        for (const QString &key : value.keys()) {
            collectTexts(value.property(key), texts, limit, depth + 1);
            if (texts.size() >= limit)
                return;
        }
        break;
    default:
        break;
    }
}

// Looks at raw strings, so "<br>" counts as something here though it yields no text above; 0 and
// false count too.
bool holds(const DataValue &value, int depth)
{
    switch (value.kind()) {
    case DataValue::String: return !value.stringView().isEmpty();
    case DataValue::Number:
    case DataValue::Bool: return true;
    case DataValue::Array:
    case DataValue::Object:
        // Too deep to look into: taken as holding something, so unseen data is not reported as
        // empty.
        if (depth > 64)
            return true;
        for (const QString &key : value.keys()) {
            if (holds(value.property(key), depth + 1))
                return true;
        }
        return false;
    default: return false;
    }
}

} // namespace

QString PageDataTexts::shown(const QString &value)
{
    static const QHash<QString, QChar> named = {
        {QStringLiteral("nbsp"), QChar::Nbsp}, {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')}, {QStringLiteral("amp"), QLatin1Char('&')},
        {QStringLiteral("quot"), QLatin1Char('"')}, {QStringLiteral("apos"), QLatin1Char('\'')},
    };
    QString out;
    out.reserve(value.size());
    const int n = value.size();
    for (int i = 0; i < n; ++i) {
        QChar c = value.at(i);
        if (c == QLatin1Char('<')) {
            const int end = value.indexOf(QLatin1Char('>'), i);
            // A "<" with no ">" after it stays as text.
            if (end > i) {
                i = end;
                continue;
            }
        } else if (c == QLatin1Char('&')) {
            const int end = value.indexOf(QLatin1Char(';'), i);
            if (end > i + 1 && end - i <= 10) {
                const QString name = value.mid(i + 1, end - i - 1);
                bool ok = false;
                uint code = 0;
                if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
                    code = name.midRef(2).toUInt(&ok, 16);
                else if (name.startsWith(QLatin1Char('#')))
                    code = name.midRef(1).toUInt(&ok, 10);
                // One QChar holds no code above 0xFFFF; such a reference stays as written.
                // "&#x41;" gives "A".
                if (ok && code > 0 && code < 0x10000) {
                    c = QChar(char16_t(code));
                    i = end;
                } else if (named.contains(name)) {
                    c = named.value(name);
                    i = end;
                }
            }
        }
        // Decoded characters are filtered too, so "a&nbsp;b" becomes "ab".
        if (!c.isSpace() && c != QChar::Nbsp && c != QChar::ObjectReplacementCharacter)
            out += c;
    }
    return out;
}

void PageDataTexts::collect(const DataValue &value, QStringList &texts, int limit)
{
    collectTexts(value, texts, limit, 0);
}

bool PageDataTexts::holdsSomething(const DataValue &value)
{
    return holds(value, 0);
}
