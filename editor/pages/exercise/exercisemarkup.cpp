/*
 * Escapes typed text for use inside page markup and turns it back into its typed form. Both
 * directions make a single pass, so escaping "a<b" gives "a&lt;b" and unescaping restores it, and
 * text that already looked like an entity survives the round trip.
 */
#include "exercisemarkup.h"

QString ExerciseMarkup::htmlEscaped(const QString &text)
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

QString ExerciseMarkup::htmlUnescaped(const QString &text)
{
    // Each known entity starts with "&", so text without one needs no copy.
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
            for (const auto &e : entities) {
                const QLatin1String entity(e.entity);
                if (text.midRef(i, entity.size()) == entity) {
                    out += QLatin1Char(e.c);
                    // The loop adds one more step itself, so this lands on the first character
                    // after the entity.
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
