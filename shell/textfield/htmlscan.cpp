/*
 * Finds tags and decodes character references in HTML text without building a document. A caller
 * walks the text by position: tagAt reads what starts at a "<" and gives in end the place to go on
 * from, and rawEnd finds where an element's raw content stops. valueText decodes a value through
 * referenceAt, which turns to the name table for references that are not numeric. Broken input
 * raises no error: what does not end runs to the end of the text, and an unknown reference stays
 * as written.
 */
#include "htmlscan.h"

#include <QHash>

namespace {

// The HTML 4 character references by name, and "apos".
const struct
{
    const char *name;
    char32_t character;
} kCharacters[] = {
    {"apos", 0x27},
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2}, {"Omega", 0x3A9},
    {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6}, {"Pi", 0x3A0},
    {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE},
    {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5},
    {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135}, {"alpha", 0x3B1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"aring", 0xE5}, {"asymp", 0x2248}, {"atilde", 0xE3},
    {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brvbar", 0xA6}, {"bull", 0x2022}, {"cap", 0x2229},
    {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7}, {"circ", 0x2C6}, {"clubs", 0x2663},
    {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0xA4}, {"dArr", 0x21D3},
    {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4}, {"diams", 0x2666}, {"divide", 0xF7},
    {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8}, {"empty", 0x2205}, {"emsp", 0x2003}, {"ensp", 0x2002},
    {"epsilon", 0x3B5}, {"equiv", 0x2261}, {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB}, {"euro", 0x20AC},
    {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC}, {"frac34", 0xBE},
    {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4}, {"harr", 0x2194},
    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1}, {"igrave", 0xEC},
    {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF}, {"isin", 0x2208},
    {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329}, {"laquo", 0xAB},
    {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A}, {"lowast", 0x2217},
    {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C}, {"macr", 0xAF},
    {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212}, {"mu", 0x3BC}, {"nabla", 0x2207},
    {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0xAC}, {"notin", 0x2209},
    {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4}, {"oelig", 0x153},
    {"ograve", 0xF2}, {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295}, {"or", 0x2228},
    {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297}, {"ouml", 0xF6},
    {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6}, {"pi", 0x3C0},
    {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F}, {"prop", 0x221D},
    {"psi", 0x3C8}, {"quot", 0x22}, {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A}, {"raquo", 0xBB},
    {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE}, {"rfloor", 0x230B},
    {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"scaron", 0x161},
    {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2}, {"sim", 0x223C},
    {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283}, {"sup1", 0xB9},
    {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4}, {"there4", 0x2234},
    {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC}, {"times", 0xD7},
    {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB}, {"ugrave", 0xF9},
    {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC}, {"weierp", 0x2118}, {"xi", 0x3BE},
    {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6}, {"zwj", 0x200D}, {"zwnj", 0x200C},
};

// Names match by exact case, as the table needs: "Dagger" is U+2021 and "dagger" U+2020. An
// unknown name gives 0, a value no entry has.
char32_t namedCharacter(QStringView name)
{
    // Built at the first call and then only read; the language has a local static initialised
    // once, even when several threads arrive together.
    static const QHash<QString, char32_t> characters = [] {
        QHash<QString, char32_t> all;
        for (const auto &character : kCharacters)
            all.insert(QString::fromLatin1(character.name), character.character);
        return all;
    }();
    return characters.value(name.toString(), 0);
}

bool isNameCharacter(QChar c)
{
    // The colon lets prefixed names such as "o:p" through whole.
    return c.isLetterOrNumber() || c == QLatin1Char(':') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

} // namespace

bool HtmlScan::isSpace(QChar c)
{
    // QChar::isSpace would take more, such as the no-break space, which in HTML is text and no
    // separator.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

QStringView HtmlScan::part(QStringView html, int from, int n)
{
    // Clamping from first keeps the remaining length from going negative: in 6 characters, from 10
    // becomes 6 and the part is empty.
    from = qMin(from, int(html.size()));
    return html.mid(from, qMin(n, int(html.size()) - from));
}

char32_t HtmlScan::referenceAt(QStringView html, int at, int *end)
{
    // The semicolon is sought only in the 12 characters after the "&", so a lone "&" in long text
    // costs little; the longest name in the table, "thetasym", has 8. When none is found,
    // indexOf's -1 makes semicolon equal to at, and *end stays untouched.
    const int semicolon = part(html, at + 1, 12).indexOf(QLatin1Char(';')) + at + 1;
    if (semicolon <= at)
        return 0;
    const QStringView name = html.mid(at + 1, semicolon - at - 1);
    char32_t c = 0;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
        // For "&#x41;" at 0 the semicolon is at 5, the name is "#x41", and "41" read in base 16
        // gives "A", with *end at 6. No digits, or a number too big for a uint, leave ok false and
        // the result 0.
        const uint value = name.mid(hex ? 2 : 1).toString().toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and values past U+10FFFF become the replacement character, which also
        // keeps 0 free to mean "no reference".
        if (ok)
            c = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    } else {
        c = namedCharacter(name);
    }
    *end = semicolon + 1;
    // For an unknown name this is 0 although *end has been set, so a caller must go by the result
    // and not by *end.
    return c;
}

// Decodes in one pass and never looks at its own output again: "&amp;lt;" gives "&lt;", not "<".
// In "a&amp;b&c" the first "&" ends at 6, where "b" follows; the second has no semicolon and is
// copied as it is.
QString HtmlScan::valueText(QStringView value)
{
    QString text;
    for (int at = 0; at < value.size();) {
        int end = 0;
        const char32_t c = value.at(at) == QLatin1Char('&') ? referenceAt(value, at, &end) : 0;
        if (c == 0) {
            text += value.at(at++);
        } else {
            // fromUcs4 writes a character above U+FFFF as a surrogate pair, which a single QChar
            // could not hold.
            text += QString::fromUcs4(&c, 1);
            at = end;
        }
    }
    return text;
}

// Expects a "<" at start and does not check for it. On every path end lies past start, so a caller
// that goes on from end always moves forward.
HtmlScan::Tag HtmlScan::tagAt(QStringView html, int start)
{
    Tag tag;
    const int size = int(html.size());
    // A "<" that ends the text leaves next null and comes out below as plain text.
    const QChar next = start + 1 < size ? html.at(start + 1) : QChar();
    if (next == QLatin1Char('!') && part(html, start, 4) == QLatin1String("<!--")) {
        // A comment may hold ">", so only "-->" ends it: in "<!--a-->" it is found at 5 and end
        // becomes 8.
        const int end = html.indexOf(QLatin1String("-->"), start + 4);
        tag.type = Tag::Skipped;
        tag.end = end < 0 ? size : end + 3;
        return tag;
    }
    if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
        // Declarations and processing instructions simply end at the first ">", with no regard to
        // quotes.
        const int end = html.indexOf(QLatin1Char('>'), start);
        tag.type = Tag::Skipped;
        tag.end = end < 0 ? size : end + 1;
        return tag;
    }
    tag.closing = next == QLatin1Char('/');
    int i = start + (tag.closing ? 2 : 1);
    const int nameStart = i;
    while (i < size && isNameCharacter(html.at(i)))
        ++i;
    // "a < b": a "<" of the text.
    if ((i == nameStart || !html.at(nameStart).isLetter()) && !tag.closing) {
        // Only the "<" itself is passed over and type keeps its default, so what follows is
        // scanned as text.
        tag.end = start + 1;
        return tag;
    }
    tag.type = Tag::Element;
    // Lower case, so that "<BR>" and "<br>" compare equal; the attributes keep their spelling and
    // their references undecoded.
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    // The attributes, whose quoted values may hold ">".
    const int attributesStart = i;
    // Null outside quotes, else the mark that opened the value; the other kind of mark inside it
    // is plain text. In <a title="x>y"> the ">" at 11 is passed over and the loop stops at 14, so
    // end is 15.
    QChar quote;
    for (; i < size; ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
    }
    // In "<br/>" the loop stops at the ">" at 4 and the "/" at 3 sets the flag; that "/" also
    // stays in attributes.
    tag.selfClosing = i > start && i < size && html.at(i - 1) == QLatin1Char('/');
    tag.attributes = html.mid(attributesStart, i - attributesStart);
    tag.end = i < size ? i + 1 : size;
    return tag;
}

// Raw content, such as a script's, may hold "<" that opens no tag, so only the element's own
// closing tag is sought, in either case. The result is the position of its "<", where tagAt can go
// on, or the text's size when there is none.
int HtmlScan::rawEnd(QStringView html, int at, const QString &name)
{
    const int end = html.indexOf(QString(QLatin1String("</") + name), at, Qt::CaseInsensitive);
    return end < 0 ? int(html.size()) : end;
}
