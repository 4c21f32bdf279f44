#include "jsliteral.h"

namespace JsLiteral {

namespace {

QString quoted(const QString &text, QChar quoteChar, bool bothQuotes)
{
    static const QLatin1String closeScript("</script");
    QString out;
    out.reserve(text.size() + 2);
    out += quoteChar;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"':
        case '\'':
            if (bothQuotes || c == quoteChar)
                out += QLatin1Char('\\');
            out += c;
            break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 0: out += QLatin1String("\\u0000"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        case '<':
            // An HTML parser ends a script element at "</script" even inside a string.
            if (text.midRef(i, closeScript.size()).compare(closeScript, Qt::CaseInsensitive) == 0) {
                out += QLatin1String("<\\/");
                ++i; // the "/" is written; the rest follows as plain text
            } else {
                out += c;
            }
            break;
        default:
            // A lone surrogate has no UTF-8 form (it would be written as "?"): it is written as
            // the escape it was read from.
            if (c.isSurrogate()) {
                const bool pair = c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate();
                if (pair) {
                    out += c;
                    out += text.at(++i);
                } else {
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                }
                break;
            }
            // Any other quote character (a template literal's backtick) must not end the literal either;
            // inside backticks "${" would start a substitution.
            if (c == quoteChar || (quoteChar == QLatin1Char('`') && c == QLatin1Char('$')))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    out += quoteChar;
    return out;
}

} // namespace

QString quote(const QString &text, QChar quoteChar)
{
    return quoted(text, quoteChar, true);
}

QString quoteValue(const QString &text, QChar quoteChar)
{
    return quoted(text, quoteChar, false);
}

QString call(const QString &function, const QStringList &arguments)
{
    QString out = function;
    out += QLatin1Char('(');
    for (int i = 0; i < arguments.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += quote(arguments.at(i));
    }
    out += QLatin1Char(')');
    return out;
}

} // namespace JsLiteral
