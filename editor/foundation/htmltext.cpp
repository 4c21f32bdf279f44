#include "htmltext.h"

#include <QHash>
#include <QSet>
#include <QStringList>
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


// What an element is to the markup a rich field takes.
enum class Role {
    Inline,      // kept: formatting of text
    Block,       // kept: a paragraph, a list, a heading
    Break,       // kept, no content
    Rule,        // kept, no content
    Picture,     // kept when the picture may be
    Table,
    Section,     // a table's head, body or foot: its tag left out
    Row,
    Cell,
    Body,        // kept once
    Wrapper,     // its tag left out, its content kept; any element not named here
    Hidden,      // the head: its text left out
    RawHidden,   // no markup inside; left out up to its end tag
    Void,        // no content, left out
};

struct Element
{
    Role role;
    const char *written;   // the name written, when another than its own
};

Element elementOf(const QString &name)
{
    static const QHash<QString, Element> elements{
        {QStringLiteral("b"), {Role::Inline, nullptr}},      {QStringLiteral("strong"), {Role::Inline, nullptr}},
        {QStringLiteral("i"), {Role::Inline, nullptr}},      {QStringLiteral("em"), {Role::Inline, nullptr}},
        {QStringLiteral("u"), {Role::Inline, nullptr}},      {QStringLiteral("s"), {Role::Inline, nullptr}},
        {QStringLiteral("strike"), {Role::Inline, "s"}},     {QStringLiteral("del"), {Role::Inline, "s"}},
        {QStringLiteral("ins"), {Role::Inline, "u"}},        {QStringLiteral("sub"), {Role::Inline, nullptr}},
        {QStringLiteral("sup"), {Role::Inline, nullptr}},    {QStringLiteral("span"), {Role::Inline, nullptr}},
        {QStringLiteral("font"), {Role::Inline, nullptr}},   {QStringLiteral("a"), {Role::Inline, nullptr}},
        {QStringLiteral("big"), {Role::Inline, nullptr}},    {QStringLiteral("small"), {Role::Inline, nullptr}},
        {QStringLiteral("code"), {Role::Inline, nullptr}},   {QStringLiteral("tt"), {Role::Inline, nullptr}},
        {QStringLiteral("kbd"), {Role::Inline, nullptr}},    {QStringLiteral("samp"), {Role::Inline, nullptr}},
        {QStringLiteral("var"), {Role::Inline, nullptr}},    {QStringLiteral("cite"), {Role::Inline, nullptr}},
        {QStringLiteral("dfn"), {Role::Inline, nullptr}},    {QStringLiteral("nobr"), {Role::Inline, nullptr}},
        {QStringLiteral("p"), {Role::Block, nullptr}},       {QStringLiteral("div"), {Role::Block, nullptr}},
        {QStringLiteral("h1"), {Role::Block, nullptr}},      {QStringLiteral("h2"), {Role::Block, nullptr}},
        {QStringLiteral("h3"), {Role::Block, nullptr}},      {QStringLiteral("h4"), {Role::Block, nullptr}},
        {QStringLiteral("h5"), {Role::Block, nullptr}},      {QStringLiteral("h6"), {Role::Block, nullptr}},
        {QStringLiteral("ul"), {Role::Block, nullptr}},      {QStringLiteral("ol"), {Role::Block, nullptr}},
        {QStringLiteral("li"), {Role::Block, nullptr}},      {QStringLiteral("dl"), {Role::Block, nullptr}},
        {QStringLiteral("dt"), {Role::Block, nullptr}},      {QStringLiteral("dd"), {Role::Block, nullptr}},
        {QStringLiteral("blockquote"), {Role::Block, nullptr}}, {QStringLiteral("center"), {Role::Block, nullptr}},
        {QStringLiteral("pre"), {Role::Block, nullptr}},     {QStringLiteral("address"), {Role::Block, nullptr}},
        {QStringLiteral("caption"), {Role::Block, nullptr}}, {QStringLiteral("br"), {Role::Break, nullptr}},
        {QStringLiteral("hr"), {Role::Rule, nullptr}},       {QStringLiteral("img"), {Role::Picture, nullptr}},
        {QStringLiteral("table"), {Role::Table, nullptr}},   {QStringLiteral("thead"), {Role::Section, nullptr}},
        {QStringLiteral("tbody"), {Role::Section, nullptr}}, {QStringLiteral("tfoot"), {Role::Section, nullptr}},
        {QStringLiteral("tr"), {Role::Row, nullptr}},        {QStringLiteral("td"), {Role::Cell, nullptr}},
        {QStringLiteral("th"), {Role::Cell, nullptr}},       {QStringLiteral("body"), {Role::Body, nullptr}},
        {QStringLiteral("head"), {Role::Hidden, nullptr}},   {QStringLiteral("script"), {Role::RawHidden, nullptr}},
        {QStringLiteral("style"), {Role::RawHidden, nullptr}}, {QStringLiteral("title"), {Role::RawHidden, nullptr}},
        {QStringLiteral("meta"), {Role::Void, nullptr}},     {QStringLiteral("link"), {Role::Void, nullptr}},
        {QStringLiteral("input"), {Role::Void, nullptr}},    {QStringLiteral("wbr"), {Role::Void, nullptr}},
        {QStringLiteral("col"), {Role::Void, nullptr}},      {QStringLiteral("area"), {Role::Void, nullptr}},
        {QStringLiteral("base"), {Role::Void, nullptr}},     {QStringLiteral("embed"), {Role::Void, nullptr}},
        {QStringLiteral("param"), {Role::Void, nullptr}},    {QStringLiteral("source"), {Role::Void, nullptr}},
        {QStringLiteral("track"), {Role::Void, nullptr}},    {QStringLiteral("basefont"), {Role::Void, nullptr}},
        {QStringLiteral("frame"), {Role::Void, nullptr}},    {QStringLiteral("keygen"), {Role::Void, nullptr}},
    };
    return elements.value(name, Element{Role::Wrapper, nullptr});
}

// The attributes kept: those that format alone. A picture's address is looked at by itself; a
// span of cells is kept within kMaxSpan.
bool keptAttribute(const QString &name)
{
    static const QSet<QString> kept{
        QStringLiteral("style"),   QStringLiteral("align"),  QStringLiteral("valign"),      QStringLiteral("color"),
        QStringLiteral("face"),    QStringLiteral("size"),   QStringLiteral("bgcolor"),     QStringLiteral("width"),
        QStringLiteral("height"),  QStringLiteral("colspan"), QStringLiteral("rowspan"),    QStringLiteral("border"),
        QStringLiteral("cellpadding"), QStringLiteral("cellspacing"), QStringLiteral("href"), QStringLiteral("name"),
        QStringLiteral("dir"),     QStringLiteral("type"),   QStringLiteral("start"),       QStringLiteral("value"),
    };
    return kept.contains(name);
}

constexpr int kMaxSpan = 64;

// An element that starts closes the open one it names, when it finds it before one it stops at
// (a paragraph, a list item or a cell left open, as a browser reads them).
struct ImpliedEnd
{
    QStringList closes;
    QStringList stops;
};

const ImpliedEnd *impliedEndOf(const QString &name, Role role)
{
    static const QStringList paragraphStops{QStringLiteral("table"), QStringLiteral("td"), QStringLiteral("th"),
                                            QStringLiteral("caption"), QStringLiteral("body")};
    static const ImpliedEnd paragraph{{QStringLiteral("p")}, paragraphStops};
    static const ImpliedEnd item{{QStringLiteral("li")},
                                 {QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("table"),
                                  QStringLiteral("td"), QStringLiteral("th")}};
    static const ImpliedEnd definition{{QStringLiteral("dt"), QStringLiteral("dd")},
                                       {QStringLiteral("dl"), QStringLiteral("table"), QStringLiteral("td"),
                                        QStringLiteral("th")}};
    static const ImpliedEnd cell{{QStringLiteral("td"), QStringLiteral("th")},
                                 {QStringLiteral("tr"), QStringLiteral("table")}};
    static const ImpliedEnd row{{QStringLiteral("tr")}, {QStringLiteral("table")}};
    static const ImpliedEnd section{{QStringLiteral("tr"), QStringLiteral("thead"), QStringLiteral("tbody"),
                                     QStringLiteral("tfoot")},
                                    {QStringLiteral("table")}};
    static const QHash<QString, const ImpliedEnd *> byName{
        {QStringLiteral("li"), &item}, {QStringLiteral("dt"), &definition}, {QStringLiteral("dd"), &definition}};
    if (const ImpliedEnd *named = byName.value(name))
        return named;
    switch (role) {
    case Role::Block:
    case Role::Rule:
    case Role::Table:
        return &paragraph;
    case Role::Cell:
        return &cell;
    case Role::Row:
        return &row;
    case Role::Section:
        return &section;
    default:
        return nullptr;
    }
}

bool isTablePart(const QString &name)
{
    static const QSet<QString> parts{QStringLiteral("table"), QStringLiteral("tr"),    QStringLiteral("td"),
                                     QStringLiteral("th"),    QStringLiteral("thead"), QStringLiteral("tbody"),
                                     QStringLiteral("tfoot"), QStringLiteral("caption")};
    return parts.contains(name);
}

// The text of an attribute's value, its references read.
QString valueText(QStringView value)
{
    QString text;
    for (int at = 0; at < value.size();) {
        int end = 0;
        const char32_t c = value.at(at) == QLatin1Char('&') ? referenceAt(value, at, &end) : 0;
        if (c == 0) {
            text += value.at(at++);
        } else {
            text += QString::fromUcs4(&c, 1);
            at = end;
        }
    }
    return text;
}

// Writes the markup a rich field takes, in one pass over the markup given (see richMarkup()).
class MarkupWriter
{
public:
    MarkupWriter(QStringView html, const std::function<bool(const QString &)> &keepPicture, int maxLines)
        : m_html(html)
        , m_keepPicture(keepPicture)
        , m_maxLines(maxLines)
    {
        m_out.reserve(int(html.size()) + 256);
    }

    HtmlText::Markup write()
    {
        while (m_at < m_html.size() && !m_markup.cut) {
            const QChar c = m_html.at(m_at);
            if (c == QLatin1Char('<'))
                tag();
            else if (c == QLatin1Char('&'))
                reference();
            else
                text();
        }
        while (!m_open.isEmpty())
            closeTop();
        m_markup.html = m_markup.empty ? QString() : m_out;
        return m_markup;
    }

private:
    struct Open
    {
        QString name;
        Role role;
        QString written;   // "" when its tag is left out
    };

    // A run of text up to the next tag or reference, written as it is.
    void text()
    {
        const int start = m_at;
        bool visible = false;
        for (; m_at < m_html.size(); ++m_at) {
            const QChar c = m_html.at(m_at);
            if (c == QLatin1Char('<') || c == QLatin1Char('&'))
                break;
            visible = visible || !isHtmlSpace(c);
        }
        if (m_hidden > 0)
            return;
        m_out.append(m_html.data() + start, m_at - start);
        if (visible)
            shown();
    }

    void reference()
    {
        int end = 0;
        const bool known = referenceAt(m_html, m_at, &end) != 0;
        if (!known)
            end = m_at + 1;
        if (m_hidden == 0) {
            if (known)
                m_out.append(m_html.data() + m_at, end - m_at);
            else
                m_out += QLatin1String("&amp;");
            shown();
        }
        m_at = end;
    }

    void shown()
    {
        m_lines = qMax(m_lines, 1);   // the first line of text
        m_markup.empty = false;
        m_lineUsed = true;
    }

    void tag()
    {
        const Tag tag = tagAt(m_html, m_at);
        if (tag.type == Tag::Text) {
            if (m_hidden == 0) {
                m_out += QLatin1String("&lt;");
                shown();
            }
            ++m_at;
            return;
        }
        m_at = tag.end;
        if (tag.type == Tag::Skipped || tag.name.isEmpty())
            return;
        if (tag.closing)
            ends(tag.name);
        else
            starts(tag);
    }

    void starts(const Tag &tag)
    {
        const Element element = elementOf(tag.name);
        switch (element.role) {
        case Role::RawHidden:
            if (!tag.selfClosing)
                m_at = rawEnd(m_html, m_at, tag.name);
            return;
        case Role::Void:
            return;
        case Role::Break:
        case Role::Rule:
            if (m_hidden == 0 && lineStarts()) {
                impliedEnd(tag.name, element.role);
                m_out += QLatin1Char('<') + tag.name + QLatin1Char('>');
            }
            return;
        case Role::Picture:
            picture(tag.attributes);
            return;
        default:
            break;
        }
        // An element closed at once is read as a document does: as nothing.
        if (tag.selfClosing)
            return;
        if (element.role == Role::Body && m_counts.value(QStringLiteral("head")) > 0)
            closeDownTo(find(QStringLiteral("head"), {}));   // a head left open ends here
        impliedEnd(tag.name, element.role);
        open(tag.name, element.role, writtenAs(element, tag), tag.attributes);
    }

    // The name an element that starts is written as ("": its tag is left out), and what it does
    // to the tables: a table beyond the depth or the pieces tables may have goes on as text.
    QString writtenAs(const Element &element, const Tag &tag)
    {
        const QString name = element.written ? QString::fromLatin1(element.written) : tag.name;
        const bool room = m_hidden == 0 && m_kept < HtmlText::maxDepth;
        switch (element.role) {
        case Role::Inline:
        case Role::Block:
            return room ? name : QString();
        case Role::Body:
            if (m_bodySeen || m_hidden > 0)
                return QString();
            m_bodySeen = true;
            return name;
        case Role::Table: {
            const bool kept = room && m_kept + 3 <= HtmlText::maxDepth && m_keptTables < HtmlText::maxTableDepth
                              && (m_tables.isEmpty() || !m_tables.last()) && m_pieces > 0;
            m_tables.append(!kept);
            return kept ? name : QString();
        }
        case Role::Row:
        case Role::Cell:
            return tablePiece(element.role, tag.attributes) ? name : textPiece(element.role, room);
        default:
            return QString();
        }
    }

    bool tablePiece(Role role, QStringView attributes)
    {
        if (m_hidden > 0 || m_tables.isEmpty() || m_tables.last())
            return false;
        const int cost = role == Role::Cell ? cellCost(attributes) : 1;
        if (cost <= m_pieces) {
            m_pieces -= cost;
            return true;
        }
        flattenTables();
        return false;
    }

    // A piece of a table written as text: a row a paragraph (or a line) of its own, cells apart.
    QString textPiece(Role role, bool room)
    {
        if (role == Role::Row) {
            if (room)
                return QStringLiteral("div");
            lineBreak();
        } else if (m_lineUsed && m_hidden == 0) {
            m_out += QLatin1Char(' ');
        }
        return QString();
    }

    // The places a cell takes in its table.
    int cellCost(QStringView attributes) const
    {
        int cost = 1;
        forEachAttribute(attributes, [&cost](const QString &name, QStringView value) {
            if (name == QLatin1String("colspan") || name == QLatin1String("rowspan"))
                cost *= qBound(1, value.toString().trimmed().toInt(), kMaxSpan);
        });
        return cost;
    }

    // Past the pieces tables may have, the tables open are closed where they are, and what
    // follows of them goes on as lines of text.
    void flattenTables()
    {
        int outermost = -1;
        for (int i = 0; i < m_open.size() && outermost < 0; ++i) {
            if (m_open.at(i).role == Role::Table && !m_open.at(i).written.isEmpty())
                outermost = i;
        }
        for (int i = m_open.size() - 1; i >= outermost && outermost >= 0; --i) {
            Open &open = m_open[i];
            if (open.written.isEmpty())
                continue;
            m_out += QLatin1String("</") + open.written + QLatin1Char('>');
            open.written.clear();
            --m_kept;
        }
        m_keptTables = 0;
        for (bool &flat : m_tables)
            flat = true;
        m_pieces = 0;
        m_lineUsed = false;
    }

    void lineBreak()
    {
        if (m_lineUsed && m_hidden == 0 && lineStarts())
            m_out += QLatin1String("<br>");
    }

    void open(const QString &name, Role role, const QString &written, QStringView attributes)
    {
        const bool line = role == Role::Block || role == Role::Cell || written == QLatin1String("div");
        if (!written.isEmpty() && line && !lineStarts())
            return;
        if (role == Role::Hidden)
            ++m_hidden;
        m_open.append(Open{name, role, written});
        ++m_counts[name];
        if (written.isEmpty())
            return;
        ++m_kept;
        if (role == Role::Table)
            ++m_keptTables;
        m_out += QLatin1Char('<') + written;
        writeAttributes(attributes);
        m_out += QLatin1Char('>');
        if (role != Role::Inline)
            m_lineUsed = false;
    }

    // Whether a line (a paragraph, a cell or a line break) may start: past the lines asked for,
    // the markup ends before it.
    bool lineStarts()
    {
        m_lineUsed = false;
        if (m_maxLines >= 0 && ++m_lines > m_maxLines)
            m_markup.cut = true;
        return !m_markup.cut;
    }

    void picture(QStringView attributes)
    {
        if (m_hidden > 0)
            return;
        QString source;
        forEachAttribute(attributes, [&source](const QString &name, QStringView value) {
            if (name == QLatin1String("src") && source.isNull())
                source = valueText(value);
        });
        if (source.isEmpty() || !m_keepPicture(source)) {
            if (m_markup.droppedPictures++ == 0)
                m_markup.firstDropped = source;
            return;
        }
        m_out += QLatin1String("<img src=\"") + source.toHtmlEscaped() + QLatin1Char('"');
        writeAttributes(attributes);
        m_out += QLatin1Char('>');
        shown();
    }

    void writeAttributes(QStringView attributes)
    {
        forEachAttribute(attributes, [this](const QString &name, QStringView value) {
            if (!keptAttribute(name))
                return;
            QString text = value.toString();
            if (name == QLatin1String("colspan") || name == QLatin1String("rowspan"))
                text = QString::number(qBound(1, text.trimmed().toInt(), kMaxSpan));
            text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
            m_out += QLatin1Char(' ') + name + QLatin1String("=\"") + text + QLatin1Char('"');
        });
    }

    // Calls f(name in lower case, value as written) for each attribute with a value.
    template<typename F>
    static void forEachAttribute(QStringView attributes, F f)
    {
        const int size = int(attributes.size());
        int at = 0;
        const auto skipSpace = [&] {
            while (at < size && (isHtmlSpace(attributes.at(at)) || attributes.at(at) == QLatin1Char('/')))
                ++at;
        };
        while (true) {
            skipSpace();
            const int nameStart = at;
            while (at < size && !isHtmlSpace(attributes.at(at)) && attributes.at(at) != QLatin1Char('=')
                   && attributes.at(at) != QLatin1Char('/'))
                ++at;
            if (at == nameStart)
                return;
            const QString name = attributes.mid(nameStart, at - nameStart).toString().toLower();
            while (at < size && isHtmlSpace(attributes.at(at)))
                ++at;
            if (at >= size || attributes.at(at) != QLatin1Char('='))
                continue;   // no value
            ++at;
            while (at < size && isHtmlSpace(attributes.at(at)))
                ++at;
            const QChar quote = at < size ? attributes.at(at) : QChar();
            int valueStart = at;
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const int end = attributes.indexOf(quote, ++valueStart);
                at = end < 0 ? size : end + 1;
                f(name, attributes.mid(valueStart, (end < 0 ? size : end) - valueStart));
            } else {
                while (at < size && !isHtmlSpace(attributes.at(at)))
                    ++at;
                f(name, attributes.mid(valueStart, at - valueStart));
            }
        }
    }

    void impliedEnd(const QString &name, Role role)
    {
        if (const ImpliedEnd *end = impliedEndOf(name, role)) {
            for (const QString &closed : end->closes) {
                if (m_counts.value(closed) > 0)
                    closeDownTo(find(closed, end->stops));
            }
        }
    }

    void ends(const QString &name)
    {
        if (m_counts.value(name) == 0)
            return;
        // An end tag reaches no further than its cell or table, as in a browser.
        static const QStringList cellStops{QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("table")};
        static const QStringList tableStops{QStringLiteral("table")};
        static const QStringList none;
        const QStringList &stops = name == QLatin1String("table") ? none : isTablePart(name) ? tableStops : cellStops;
        closeDownTo(find(name, stops));
    }

    // The place of the innermost open element named name, found before one named in stops and
    // among the last kSearched open; -1 when none.
    int find(const QString &name, const QStringList &stops) const
    {
        static constexpr int kSearched = 256;
        for (int i = m_open.size() - 1; i >= 0 && i >= m_open.size() - kSearched; --i) {
            const QString &open = m_open.at(i).name;
            if (open == name)
                return i;
            if (stops.contains(open))
                return -1;
        }
        return -1;
    }

    void closeDownTo(int index)
    {
        while (index >= 0 && m_open.size() > index)
            closeTop();
    }

    void closeTop()
    {
        const Open open = m_open.takeLast();
        --m_counts[open.name];
        if (open.role == Role::Hidden)
            --m_hidden;
        if (open.role == Role::Table) {
            const bool flat = m_tables.takeLast();
            if (flat)
                lineBreak();
        }
        if (open.written.isEmpty())
            return;
        --m_kept;
        if (open.role == Role::Table)
            --m_keptTables;
        m_out += QLatin1String("</") + open.written + QLatin1Char('>');
        if (open.role != Role::Inline)
            m_lineUsed = false;
    }

    QStringView m_html;
    const std::function<bool(const QString &)> &m_keepPicture;
    int m_maxLines;
    int m_lines = 0;
    int m_at = 0;
    QString m_out;
    HtmlText::Markup m_markup;
    QVector<Open> m_open;
    QHash<QString, int> m_counts;   // of the open elements, by name
    QVector<bool> m_tables;         // of the open tables, whether each goes on as text
    int m_kept = 0;                 // open elements written
    int m_keptTables = 0;
    int m_pieces = HtmlText::maxTablePieces;
    int m_hidden = 0;
    bool m_bodySeen = false;
    bool m_lineUsed = false;        // text or a picture since the last line's start
};

} // namespace

QString HtmlText::plainText(QStringView html, int maxLength, bool *cut)
{
    return Reader(html, maxLength).read(cut);
}

HtmlText::Markup HtmlText::richMarkup(QStringView html, const std::function<bool(const QString &)> &keepPicture,
                                      int maxLines)
{
    // What a document reads of markup that marks its fragment; a copy of a rich text field keeps
    // the mark of its markup, with which a document reads its white space as the field had it.
    const QLatin1String fieldMark("<meta name=\"qrichtext\" content=\"1\" />");
    const int start = html.indexOf(QLatin1String("<!--StartFragment-->"));
    const bool ofAField = start >= 0 && html.contains(fieldMark);
    if (start >= 0) {
        const int end = html.indexOf(QLatin1String("<!--EndFragment-->"), start);
        html = end > start ? html.mid(start, end - start) : html.mid(start);
    }
    HtmlText::Markup markup = MarkupWriter(html, keepPicture, maxLines).write();
    if (ofAField && !markup.empty)
        markup.html.prepend(fieldMark);
    return markup;
}
