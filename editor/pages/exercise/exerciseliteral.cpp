/*
 * Turns text into a script string literal and converts between typed text and HTML entities. Each
 * method walks its input once from left to right and appends to a new string, so characters it has
 * just produced are not processed again. The literal form and the entity form are independent of
 * each other.
 */
#include "exerciseliteral.h"

QString ExerciseLiteral::quoted(const QString &text, QChar quote)
{
    static const QLatin1String closeScript("</script");
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        // The four-digit form stays unambiguous when a digit follows; a short "\0" before "1"
        // would read as the octal escape "\01".
        case 0: out += QLatin1String("\\u0000"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        case '<':
            // A page that puts the file into a script element would end it at "</script".
            out += c;
            // The "<" is already out, so only the slash is replaced and skipped: "</SCRIPT>"
            // becomes "<\/SCRIPT>", which a script reads back as the same text.
            if (text.midRef(i, closeScript.size()).compare(closeScript, Qt::CaseInsensitive) == 0) {
                out += QLatin1String("\\/");
                ++i;
            }
            break;
        default:
            // Only the chosen quote character is escaped, so it's becomes it\'s between single
            // quotes and stays as it is between double quotes.
            if (c == quote)
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    out += quote;
    return out;
}

QString ExerciseLiteral::htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString ExerciseLiteral::htmlUnescaped(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const struct
    {
        const char *entity;
        char c;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        bool matched = false;
        if (text.at(i) == QLatin1Char('&')) {
            // Decoding one level per pass keeps typed entities intact: "&amp;lt;" yields "&lt;",
            // not "<". An "&" that starts none of the five entities is copied as it stands.
            for (const auto &e : entities) {
                const QLatin1String entity(e.entity);
                if (text.midRef(i, entity.size()) == entity) {
                    out += QLatin1Char(e.c);
                    i += entity.size() - 1;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            out += text.at(i);
    }
    return out;
}
