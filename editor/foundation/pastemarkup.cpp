#include "pastemarkup.h"

#include "htmlscan.h"
#include "pastebound.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace {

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

// The high surrogates of the two private use planes whose characters mark pictures.
constexpr char16_t kMarksFrom = 0xDB80;
constexpr char16_t kMarksTo = 0xDBFF;
constexpr char32_t kFirstPlane = 0xF0000;
constexpr char32_t kSecondPlane = 0x100000;
constexpr int kPerPlane = 65534;   // each plane's last two are no characters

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


// Writes the markup a rich field takes, in one pass over the markup given (see PasteMarkup).
class MarkupWriter
{
public:
    MarkupWriter(QStringView html, const std::function<bool(const QString &)> &keepPicture,
                 const PasteMarkup::Limits &limits)
        : m_html(html)
        , m_keepPicture(keepPicture)
        , m_limits(limits)
    {
        m_out.reserve(int(html.size()) + 256);
    }

    PasteMarkup::Result write()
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

    // A run of text up to the next tag or reference, written as it is but for the characters that
    // mark pictures.
    void text()
    {
        int start = m_at;
        bool visible = false;
        for (; m_at < m_html.size(); ++m_at) {
            const QChar c = m_html.at(m_at);
            if (c == QLatin1Char('<') || c == QLatin1Char('&'))
                break;
            visible = visible || !HtmlScan::isSpace(c);
            if (m_hidden > 0)
                continue;
            if (isMarkStart(c)) {
                m_out.append(m_html.data() + start, m_at - start);
                start = m_at + 2;
                ++m_at;
            } else if (!runGoesOn(c)) {
                m_out.append(m_html.data() + start, m_at - (c.isLowSurrogate() ? 1 : 0) - start);
                m_at = int(m_html.size());
                shown();
                return;
            }
        }
        if (m_hidden > 0)
            return;
        if (m_at > start)
            m_out.append(m_html.data() + start, m_at - start);
        if (visible)
            shown();
    }

    // Whether the run of characters with no place to break a line, and the paragraph, may take
    // c; past the longest run or paragraph asked for, the markup ends before it.
    bool runGoesOn(QChar c)
    {
        m_run = PasteBound::breaksRun(c) ? 0 : m_run + 1;
        ++m_paragraph;
        if ((m_limits.run >= 0 && m_run > m_limits.run) || (m_limits.paragraph >= 0 && m_paragraph > m_limits.paragraph))
            m_markup.cut = true;
        return !m_markup.cut;
    }

    // What follows goes into a paragraph of its own.
    void paragraphEnds()
    {
        m_lineUsed = false;
        m_paragraph = 0;
    }

    static bool isMarkStart(QChar c) { return c.unicode() >= kMarksFrom && c.unicode() <= kMarksTo; }

    void reference()
    {
        int end = 0;
        const char32_t c = HtmlScan::referenceAt(m_html, m_at, &end);
        const bool known = c != 0;
        if (!known)
            end = m_at + 1;
        const QChar first = QChar::requiresSurrogates(c) ? QChar(QChar::highSurrogate(c)) : QChar(char16_t(c));
        if (m_hidden == 0 && !(QChar::requiresSurrogates(c) && isMarkStart(first))) {
            if (!runGoesOn(known ? first : QLatin1Char('&')))
                return;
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
        const HtmlScan::Tag tag = HtmlScan::tagAt(m_html, m_at);
        if (tag.type == HtmlScan::Tag::Text) {
            if (m_hidden == 0) {
                m_out += QLatin1String("&lt;");
                shown();
            }
            ++m_at;
            return;
        }
        m_at = tag.end;
        if (tag.type == HtmlScan::Tag::Skipped || tag.name.isEmpty())
            return;
        if (tag.closing)
            ends(tag.name);
        else
            starts(tag);
    }

    void starts(const HtmlScan::Tag &tag)
    {
        const Element element = elementOf(tag.name);
        switch (element.role) {
        case Role::RawHidden:
            if (!tag.selfClosing)
                m_at = HtmlScan::rawEnd(m_html, m_at, tag.name);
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
    QString writtenAs(const Element &element, const HtmlScan::Tag &tag)
    {
        const QString name = element.written ? QString::fromLatin1(element.written) : tag.name;
        const bool room = m_hidden == 0 && m_kept < PasteMarkup::maxDepth;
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
            const bool fits = room && m_kept + 3 <= PasteMarkup::maxDepth && m_keptTables < PasteMarkup::maxTableDepth
                              && (m_tables.isEmpty() || !m_tables.last());
            const bool kept = fits && m_pieces > 0;
            m_markup.tableAsText = m_markup.tableAsText || (fits && !kept);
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
        HtmlScan::forEachAttribute(attributes, [&cost](const QString &name, QStringView value) {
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
        m_markup.tableAsText = true;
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
            paragraphEnds();
    }

    // Whether a line (a paragraph, a cell or a line break) may start: past the lines asked for,
    // the markup ends before it.
    bool lineStarts()
    {
        m_lineUsed = false;
        m_run = 0;
        if (m_limits.lines >= 0 && ++m_lines > m_limits.lines)
            m_markup.cut = true;
        return !m_markup.cut;
    }

    void picture(QStringView attributes)
    {
        if (m_hidden > 0)
            return;
        QString source;
        HtmlScan::forEachAttribute(attributes, [&source](const QString &name, QStringView value) {
            if (name == QLatin1String("src") && source.isNull())
                source = HtmlScan::valueText(value);
        });
        if (source.isEmpty() || m_markup.pictures.size() >= PasteMarkup::maxPictures || !m_keepPicture(source)) {
            if (m_markup.droppedPictures++ == 0)
                m_markup.firstDropped = source;
            return;
        }
        m_out += PasteMarkup::pictureMark(m_markup.pictures.size());
        m_markup.pictures << QLatin1String("<img src=\"") + source.toHtmlEscaped() + QLatin1Char('"')
                                 + attributesOf(attributes) + QLatin1Char('>');
        shown();
    }

    void writeAttributes(QStringView attributes) { m_out += attributesOf(attributes); }

    // The attributes kept, as written.
    static QString attributesOf(QStringView attributes)
    {
        QString out;
        HtmlScan::forEachAttribute(attributes, [&out](const QString &name, QStringView value) {
            if (!keptAttribute(name))
                return;
            QString text = value.toString();
            if (name == QLatin1String("colspan") || name == QLatin1String("rowspan"))
                text = QString::number(qBound(1, text.trimmed().toInt(), kMaxSpan));
            text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
            out += QLatin1Char(' ') + name + QLatin1String("=\"") + text + QLatin1Char('"');
        });
        return out;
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
            paragraphEnds();
    }

    QStringView m_html;
    const std::function<bool(const QString &)> &m_keepPicture;
    PasteMarkup::Limits m_limits;
    int m_lines = 0;
    int m_run = 0;                  // characters since the last place a line may break
    int m_paragraph = 0;            // characters of the paragraph so far
    int m_at = 0;
    QString m_out;
    PasteMarkup::Result m_markup;
    QVector<Open> m_open;
    QHash<QString, int> m_counts;   // of the open elements, by name
    QVector<bool> m_tables;         // of the open tables, whether each goes on as text
    int m_kept = 0;                 // open elements written
    int m_keptTables = 0;
    int m_pieces = PasteMarkup::maxTablePieces;
    int m_hidden = 0;
    bool m_bodySeen = false;
    bool m_lineUsed = false;        // text or a picture since the last line's start
};

} // namespace

PasteMarkup::Result PasteMarkup::of(QStringView html, const std::function<bool(const QString &)> &keepPicture,
                                    const Limits &limits)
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
    Result markup = MarkupWriter(html, keepPicture, limits).write();
    if (ofAField && !markup.empty)
        markup.html.prepend(fieldMark);
    return markup;
}


PasteMarkup::Result PasteMarkup::of(QStringView html, const std::function<bool(const QString &)> &keepPicture)
{
    return of(html, keepPicture, Limits());
}

QString PasteMarkup::Result::withPictures() const
{
    QString out;
    out.reserve(html.size());
    for (int at = 0; at < html.size(); ++at) {
        const int index = pictureAt(html, at);
        if (index >= 0 && index < pictures.size()) {
            out += pictures.at(index);
            ++at;
        } else {
            out += html.at(at);
        }
    }
    return out;
}

QString PasteMarkup::pictureMark(int index)
{
    const char32_t c = index < kPerPlane ? kFirstPlane + index : kSecondPlane + (index - kPerPlane);
    return QString::fromUcs4(&c, 1);
}

int PasteMarkup::pictureAt(QStringView text, int at)
{
    if (at + 1 >= text.size() || !text.at(at).isHighSurrogate() || !text.at(at + 1).isLowSurrogate())
        return -1;
    const char32_t c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    if (c >= kFirstPlane && c < kFirstPlane + kPerPlane)
        return int(c - kFirstPlane);
    if (c >= kSecondPlane && c < kSecondPlane + kPerPlane)
        return kPerPlane + int(c - kSecondPlane);
    return -1;
}
