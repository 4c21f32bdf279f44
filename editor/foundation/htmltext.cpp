#include "htmltext.h"

#include <QHash>
#include <QVector>

namespace {

// What an element does to the text, as a rich text document reads it: an element it does not
// know is inline. RawHidden: its content is no markup and is skipped up to its end tag; Hidden:
// its tags are read, its text dropped.
enum class Kind { Inline, Block, Table, Cell, Break, Rule, Pre, RawHidden, Hidden };

Kind kindOf(const QString &name)
{
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("p"), Kind::Block},          {QStringLiteral("div"), Kind::Block},
        {QStringLiteral("h1"), Kind::Block},         {QStringLiteral("h2"), Kind::Block},
        {QStringLiteral("h3"), Kind::Block},         {QStringLiteral("h4"), Kind::Block},
        {QStringLiteral("h5"), Kind::Block},         {QStringLiteral("h6"), Kind::Block},
        {QStringLiteral("li"), Kind::Block},         {QStringLiteral("ul"), Kind::Block},
        {QStringLiteral("ol"), Kind::Block},         {QStringLiteral("dl"), Kind::Block},
        {QStringLiteral("dt"), Kind::Block},         {QStringLiteral("dd"), Kind::Block},
        {QStringLiteral("blockquote"), Kind::Block}, {QStringLiteral("center"), Kind::Block},
        {QStringLiteral("body"), Kind::Block},       {QStringLiteral("caption"), Kind::Block},
        {QStringLiteral("table"), Kind::Table},      {QStringLiteral("tr"), Kind::Block},
        {QStringLiteral("td"), Kind::Cell},          {QStringLiteral("th"), Kind::Cell},
        {QStringLiteral("br"), Kind::Break},         {QStringLiteral("hr"), Kind::Rule},
        {QStringLiteral("pre"), Kind::Pre},          {QStringLiteral("script"), Kind::RawHidden},
        {QStringLiteral("style"), Kind::RawHidden},  {QStringLiteral("title"), Kind::RawHidden},
        {QStringLiteral("head"), Kind::Hidden},
    };
    return kinds.value(name, Kind::Inline);
}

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

char32_t namedCharacter(QStringView name)
{
    static const QHash<QString, char32_t> characters = [] {
        QHash<QString, char32_t> all;
        for (const auto &character : kCharacters)
            all.insert(QString::fromLatin1(character.name), character.character);
        return all;
    }();
    return characters.value(name.toString(), 0);
}

bool isHtmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(':') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// At most n characters of html from from.
QStringView part(QStringView html, int from, int n)
{
    from = qMin(from, int(html.size()));
    return html.mid(from, qMin(n, int(html.size()) - from));
}

// The character of the reference "&name;", "&#digits;" or "&#xhex;" at at (the longest name has
// 8 letters), *end just past it; 0 for anything else (an ampersand of the text).
char32_t referenceAt(QStringView html, int at, int *end)
{
    const int semicolon = part(html, at + 1, 12).indexOf(QLatin1Char(';')) + at + 1;
    if (semicolon <= at)
        return 0;
    const QStringView name = html.mid(at + 1, semicolon - at - 1);
    char32_t c = 0;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
        const uint value = name.mid(hex ? 2 : 1).toString().toUInt(&ok, hex ? 16 : 10);
        if (ok)
            c = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    } else {
        c = namedCharacter(name);
    }
    *end = semicolon + 1;
    return c;
}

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

Tag tagAt(QStringView html, int start)
{
    Tag tag;
    const int size = int(html.size());
    const QChar next = start + 1 < size ? html.at(start + 1) : QChar();
    if (next == QLatin1Char('!') && part(html, start, 4) == QLatin1String("<!--")) {
        const int end = html.indexOf(QLatin1String("-->"), start + 4);
        tag.type = Tag::Skipped;
        tag.end = end < 0 ? size : end + 3;
        return tag;
    }
    if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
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
        tag.end = start + 1;
        return tag;
    }
    tag.type = Tag::Element;
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    // The attributes, whose quoted values may hold ">".
    const int attributesStart = i;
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
    tag.selfClosing = i > start && i < size && html.at(i - 1) == QLatin1Char('/');
    tag.attributes = html.mid(attributesStart, i - attributesStart);
    tag.end = i < size ? i + 1 : size;
    return tag;
}

// Where the content of a raw element (a script, a style) that starts at at ends: at its end tag
// alone, as it is no markup.
int rawEnd(QStringView html, int at, const QString &name)
{
    const int end = html.indexOf(QString(QLatin1String("</") + name), at, Qt::CaseInsensitive);
    return end < 0 ? int(html.size()) : end;
}

// Stands for a line break and a non-breaking space while the text is made (neither collapses
// with the white space beside it); the text has a line break and a space in their place.
constexpr char16_t kLineBreak = 0x2028;
constexpr char16_t kNoBreakSpace = 0xA0;

class Reader
{
public:
    Reader(QStringView html, int maxLength)
        : m_html(html)
        , m_max(maxLength)
    {
    }

    QString read(bool *cut)
    {
        while (m_at < m_html.size() && !m_full) {
            const QChar c = m_html.at(m_at);
            if (c == QLatin1Char('<'))
                tag();
            else if (c == QLatin1Char('&'))
                reference();
            else {
                character(c);
                ++m_at;
            }
        }
        if (cut)
            *cut = m_full;
        for (QChar &c : m_text) {
            if (c == QChar(kLineBreak))
                c = QLatin1Char('\n');
            else if (c == QChar(kNoBreakSpace))
                c = QLatin1Char(' ');
        }
        return m_text;
    }

private:
    struct Table
    {
        int cells = 0;
        bool cellEmpty = true;   // the last cell so far
        bool empty = true;       // the whole table so far
    };

    // One character of the markup's text.
    void character(QChar c)
    {
        if (m_pre > 0) {
            if (c == QLatin1Char('\n')) {
                // Each line of a <pre> a block of its own, an empty one kept.
                if (m_hidden == 0) {
                    ++m_pending;
                    m_blockEmpty = true;
                }
            } else if (c != QLatin1Char('\r')) {
                put(c.unicode());
            }
            return;
        }
        if (!isHtmlSpace(c)) {
            put(c.unicode());
            return;
        }
        // White space: one space between words, none at the start of a block or a line.
        if (m_hidden > 0 || m_blockEmpty || m_pending > 0 || m_text.isEmpty())
            return;
        const QChar last = m_text.back();
        if (last != QLatin1Char(' ') && last != QChar(kLineBreak))
            put(' ');
    }

    void put(char32_t c)
    {
        if (m_hidden > 0 || m_full)
            return;
        if (!m_text.isEmpty()) {
            for (; m_pending > 0; --m_pending) {
                if (!room(1))
                    return;
                m_text += QLatin1Char('\n');
            }
        }
        m_pending = 0;
        const int units = QChar::requiresSurrogates(c) ? 2 : 1;
        if (!room(units))
            return;
        if (units == 2) {
            m_text += QChar(QChar::highSurrogate(c));
            m_text += QChar(QChar::lowSurrogate(c));
        } else {
            m_text += QChar(char16_t(c));
        }
        m_blockEmpty = false;
        m_afterTable = false;
        if (!m_tables.isEmpty()) {
            m_tables.last().cellEmpty = false;
            m_tables.last().empty = false;
        }
    }

    bool room(int units)
    {
        if (m_max >= 0 && m_text.size() + units > m_max)
            m_full = true;
        return !m_full;
    }

    // A block starts or ends here: what follows goes on a line of its own.
    void boundary()
    {
        if (!m_blockEmpty) {
            m_pending = qMax(m_pending, 1);
            m_blockEmpty = true;
        }
    }

    void blockOpens()
    {
        if (m_afterTable && m_hidden == 0) {
            // A document puts an empty line between a table and a block after it.
            boundary();
            ++m_pending;
            m_afterTable = false;
        }
        boundary();
    }

    void reference()
    {
        int end = 0;
        const char32_t c = referenceAt(m_html, m_at, &end);
        if (c == 0) {
            character(QLatin1Char('&'));
            ++m_at;
            return;
        }
        m_at = end;
        if (c < 0x10000)
            character(QChar(char16_t(c)));
        else
            put(c);
    }

    void tag()
    {
        const Tag tag = tagAt(m_html, m_at);
        if (tag.type == Tag::Text) {
            character(QLatin1Char('<'));
            ++m_at;
            return;
        }
        m_at = tag.end;
        if (tag.type == Tag::Skipped || tag.name.isEmpty())
            return;
        const Kind kind = kindOf(tag.name);
        if (tag.closing)
            closes(kind);
        else
            opens(kind, tag.name, tag.selfClosing);
    }

    void opens(Kind kind, const QString &name, bool selfClosing)
    {
        switch (kind) {
        case Kind::Inline:
            return;
        case Kind::Block:
            if (name == QLatin1String("body"))
                m_hidden = 0;   // a head left open ends here
            blockOpens();
            return;
        case Kind::Table:
            blockOpens();
            m_tables.append(Table());
            return;
        case Kind::Cell:
            boundary();
            if (!m_tables.isEmpty()) {
                Table &table = m_tables.last();
                // Each cell a block of its own, an empty one kept.
                if (table.cells > 0 && table.cellEmpty && m_hidden == 0)
                    ++m_pending;
                ++table.cells;
                table.cellEmpty = true;
            }
            return;
        case Kind::Break:
            put(kLineBreak);
            return;
        case Kind::Rule:
            blockOpens();
            if (m_hidden == 0)
                ++m_pending;
            return;
        case Kind::Pre:
            blockOpens();
            ++m_pre;
            // The line break just after <pre> is not the text's.
            if (m_at < m_html.size() && m_html.at(m_at) == QLatin1Char('\n'))
                ++m_at;
            return;
        case Kind::Hidden:
            if (!selfClosing)
                ++m_hidden;
            return;
        case Kind::RawHidden: {
            if (selfClosing)
                return;
            m_at = rawEnd(m_html, m_at, name);
            return;
        }
        }
    }

    void closes(Kind kind)
    {
        switch (kind) {
        case Kind::Inline:
        case Kind::Break:
        case Kind::Rule:
        case Kind::RawHidden:
            return;
        case Kind::Block:
        case Kind::Cell:
            boundary();
            return;
        case Kind::Table:
            boundary();
            if (!m_tables.isEmpty() && !m_tables.takeLast().empty && !m_tables.isEmpty()) {
                m_tables.last().cellEmpty = false;
                m_tables.last().empty = false;
            }
            m_afterTable = true;
            return;
        case Kind::Pre:
            boundary();
            m_pre = qMax(0, m_pre - 1);
            return;
        case Kind::Hidden:
            m_hidden = qMax(0, m_hidden - 1);
            return;
        }
    }

    QStringView m_html;
    int m_at = 0;
    int m_max;
    QString m_text;
    bool m_full = false;
    int m_pending = 0;         // line breaks owed before the next character (none at the start)
    bool m_blockEmpty = true;  // nothing in the block so far
    bool m_afterTable = false;
    int m_pre = 0;
    int m_hidden = 0;
    QVector<Table> m_tables;
};

} // namespace

QString HtmlText::plainText(QStringView html, int maxLength, bool *cut)
{
    return Reader(html, maxLength).read(cut);
}
