#include "htmltext.h"

#include "htmlscan.h"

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
        if (!HtmlScan::isSpace(c)) {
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
        const char32_t c = HtmlScan::referenceAt(m_html, m_at, &end);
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
        const HtmlScan::Tag tag = HtmlScan::tagAt(m_html, m_at);
        if (tag.type == HtmlScan::Tag::Text) {
            character(QLatin1Char('<'));
            ++m_at;
            return;
        }
        m_at = tag.end;
        if (tag.type == HtmlScan::Tag::Skipped || tag.name.isEmpty())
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
            m_at = HtmlScan::rawEnd(m_html, m_at, name);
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
