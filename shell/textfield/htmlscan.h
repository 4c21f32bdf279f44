#pragma once

#include <QString>
#include <QStringView>

// What the readers of pasted HTML share, read as a browser reads it: white space, character
// references, tags and the attributes of a tag. Each step reads no further than it needs.
class HtmlScan
{
public:
    HtmlScan() = delete;

    static bool isSpace(QChar c);
    // At most n characters of html from from.
    static QStringView part(QStringView html, int from, int n);
    // The character of the reference "&name;", "&#digits;" or "&#xhex;" at at (the longest name
    // has 8 letters), *end just past it; 0 for anything else (an ampersand of the text).
    static char32_t referenceAt(QStringView html, int at, int *end);
    // The text of an attribute's value, its references read.
    static QString valueText(QStringView value);

    // A tag of the markup, read from its "<".
    struct Tag
    {
        enum Type { Text, Skipped, Element };   // Text: a "<" of the text; Skipped: a comment or declaration
        Type type = Text;
        QString name;   // in lower case
        bool closing = false;
        bool selfClosing = false;
        QStringView attributes;
        int end = 0;   // just past the tag
    };
    static Tag tagAt(QStringView html, int start);
    // Where the content of a raw element (a script, a style) that starts at at ends: at its end
    // tag alone, as it is no markup.
    static int rawEnd(QStringView html, int at, const QString &name);

    // Calls f(name in lower case, value as written) for each attribute with a value.
    template<typename F>
    static void forEachAttribute(QStringView attributes, F f)
    {
        const int size = int(attributes.size());
        int at = 0;
        const auto skipSpace = [&] {
            while (at < size && (isSpace(attributes.at(at)) || attributes.at(at) == QLatin1Char('/')))
                ++at;
        };
        while (true) {
            skipSpace();
            const int nameStart = at;
            while (at < size && !isSpace(attributes.at(at)) && attributes.at(at) != QLatin1Char('=')
                   && attributes.at(at) != QLatin1Char('/'))
                ++at;
            if (at == nameStart)
                return;
            const QString name = attributes.mid(nameStart, at - nameStart).toString().toLower();
            while (at < size && isSpace(attributes.at(at)))
                ++at;
            if (at >= size || attributes.at(at) != QLatin1Char('='))
                continue;   // no value
            ++at;
            while (at < size && isSpace(attributes.at(at)))
                ++at;
            const QChar quote = at < size ? attributes.at(at) : QChar();
            int valueStart = at;
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const int end = attributes.indexOf(quote, ++valueStart);
                at = end < 0 ? size : end + 1;
                f(name, attributes.mid(valueStart, (end < 0 ? size : end) - valueStart));
            } else {
                while (at < size && !isSpace(attributes.at(at)))
                    ++at;
                f(name, attributes.mid(valueStart, at - valueStart));
            }
        }
    }
};
