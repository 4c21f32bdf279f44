/*
 * Turns typed text into text that can stand inside page markup, and back. Both directions go
 * through the text once from left to right and share no state; escaped has to run before a
 * converter adds tags, unescaped after the tags are gone.
 */
#include "picturetext.h"

QString PictureText::escaped(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString PictureText::unescaped(const QString &markup)
{
    if (!markup.contains(QLatin1Char('&')))
        return markup;
    QString out;
    out.reserve(markup.size());
    for (int i = 0; i < markup.size(); ++i) {
        if (markup.at(i) == QLatin1Char('&')) {
            const QStringRef rest = markup.midRef(i);
            if (rest.startsWith(QLatin1String("&lt;"))) {
                out += QLatin1Char('<');
                // The loop's own ++i takes the last character of the entity, so i moves by one
                // less than its length: 3 of 4 here, 4 of 5 for the ampersand's.
                i += 3;
                continue;
            }
            if (rest.startsWith(QLatin1String("&gt;"))) {
                out += QLatin1Char('>');
                i += 3;
                continue;
            }
            if (rest.startsWith(QLatin1String("&amp;"))) {
                out += QLatin1Char('&');
                i += 4;
                continue;
            }
        }
        // An ampersand that starts none of the three entities is kept as it stands.
        out += markup.at(i);
    }
    return out;
}

QString PictureText::withoutLineFeeds(QString text)
{
    text.remove(QLatin1Char('\n'));
    return text;
}
