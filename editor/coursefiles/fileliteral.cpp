/*
 * Turns a parsed value back into JavaScript literal text. of() calls itself for the elements of
 * arrays and the members of objects and hands the same quote character down, so the whole literal
 * can stand among entries quoted that way. Undefined has no literal and gives an empty text.
 */
#include "fileliteral.h"

#include "jsliteral.h"

namespace {

// Tells whether a key may stand without quotes: ASCII letters, "_", "$", and digits anywhere but
// first. "a1" stays bare, while "1a" and keys with other letters are quoted, which reads back as
// the same key.
bool isPlainKey(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_')
                            || c == QLatin1Char('$');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

} // namespace

QString FileLiteral::of(const DataValue &value, QChar quote)
{
    switch (value.kind()) {
    case DataValue::Null:
        return QStringLiteral("null");
    case DataValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case DataValue::Number:
        return DataValue::numberToString(value.toNumber());
    case DataValue::String:
        return JsLiteral::quote(value.toString(), quote);
    case DataValue::Array: {
        QString text = QStringLiteral("[");
        const int count = value.length();
        for (int i = 0; i < count; ++i) {
            // The comma is written before the hole test, so [1,,2] comes out as [1,,2] and later
            // elements keep their index.
            if (i > 0)
                text += QLatin1Char(',');
            const DataValue element = value.at(i);
            if (!element.isUndefined())   // a hole stays a hole
                text += of(element, quote);
        }
        return text + QLatin1Char(']');
    }
    case DataValue::Object: {
        QString text = QStringLiteral("{");
        bool first = true;
        for (const QString &key : value.keys()) {
            if (!first)
                text += QLatin1Char(',');
            first = false;
            text += (isPlainKey(key) ? key : JsLiteral::quote(key, quote)) + QLatin1Char(':')
                    + of(value.property(key), quote);
        }
        return text + QLatin1Char('}');
    }
    case DataValue::Undefined:
        break;
    }
    return QString();
}
