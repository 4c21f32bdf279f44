/*
 * Rewrites lesson markup by finding markers and copying everything between them unchanged. The
 * wrapping, run and dot converters hand splice() a callback that sees one marker and answers with
 * a replacement, a skip or a stop, while splice() keeps the copy and search positions.
 * rewriteTagPairs() gathers edits instead and applies them sorted at the end. No state is kept
 * between calls. A tag ends at the next ">" for these steps, but tagAttributes() reads quotation
 * marks and so passes over a ">" inside a quoted value.
 */
#include "markupscan.h"

#include <QVector>

#include <algorithm>

namespace {

const QString kI = QStringLiteral("<i>");
const QString kEndI = QStringLiteral("</i>");
const QString kEndSpan = QStringLiteral("</span>");
const QString kDot = QStringLiteral("[.]");

// Length of the character starting at pos (2 for a surrogate pair).
int charLength(const QString &text, int pos)
{
    if (pos + 1 < text.size() && text.at(pos).isHighSurrogate()
        && text.at(pos + 1).isLowSurrogate())
        return 2;
    return 1;
}

struct Edit
{
    int pos;
    int len;
    QString replacement;
};

QString applyEdits(const QString &text, QVector<Edit> &edits)
{
    // rewriteTagPairs() appends an opening tag and its closing tag together, so with nested tags
    // the positions come out of order. They all refer to the original text, which is why no edit
    // has to be shifted by the ones before it.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &a, const Edit &b) { return a.pos < b.pos; });
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int from = 0;
    for (const Edit &e : edits) {
        if (e.pos < from)
            continue; // overlapping edits only arise from malformed tags; keep the first
        out += text.midRef(from, e.pos - from);
        out += e.replacement;
        from = e.pos + e.len;
    }
    out += text.midRef(from);
    return out;
}

// Whether positions of a text lie inside a tag, asked in increasing order: one pass over the
// text however many positions are asked.
class TagState
{
public:
    explicit TagState(const QString &text) : m_text(text) {}

    bool inside(int at)
    {
        // The character at the asked position is not read yet, so a marker beginning with "<" does
        // not count as inside the tag it opens. m_pos never goes back: an earlier position asked
        // later would get the state of the later one.
        for (; m_pos < at && m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('<'))
                m_in = true;
            else if (c == QLatin1Char('>'))
                m_in = false;
        }
        return m_in;
    }

private:
    const QString &m_text;
    int m_pos = 0;
    bool m_in = false;
};

} // namespace

QString MarkupScan::splice(const QString &text, const QString &marker, const CutAt &cut, Where where,
                           const std::function<void(const QString &)> &onEach)
{
    if (marker.isEmpty())
        return text;
    QString out;
    TagState tags(text);
    bool replaced = false;
    int from = 0;
    int search = 0;
    for (;;) {
        const int at = text.indexOf(marker, search);
        if (at < 0)
            break;
        if (where == Where::InTags && !tags.inside(at)) {
            search = at + 1;
            continue;
        }
        // Positions given and returned refer to text, never to out, so a callback can search text
        // freely after earlier replacements.
        const Cut c = cut(at, from);
        if (c.kind == Cut::Stop)
            break;
        if (c.kind == Cut::Skip) {
            search = std::max(c.end, at + 1);
            continue;
        }
        if (!replaced) {
            out.reserve(text.size() + text.size() / 4);
            replaced = true;
        }
        out += text.midRef(from, c.start - from);
        out += c.text;
        from = c.end;
        search = std::max(c.end, at + marker.size());
        if (onEach)
            onEach(out + text.midRef(from));
    }
    if (!replaced)
        return text;
    out += text.midRef(from);
    return out;
}

int MarkupScan::charBefore(const QString &text, int pos, int floor)
{
    int start = pos - 1;
    if (start < floor || start < 0)
        return -1;
    // Both halves of the pair must lie at or after floor, otherwise a replacement would begin in
    // text already copied.
    if (text.at(start).isLowSurrogate() && start - 1 >= floor
        && text.at(start - 1).isHighSurrogate())
        --start;
    return start;
}

QString MarkupScan::wrapBrackets(const QString &text, const QString &mark, const QString &open,
                                 const QString &close, bool stopAtStart, const Accept &accept)
{
    return splice(text, mark, [&](int m, int copied) {
        if (m == 0 && stopAtStart)
            return Cut::stop();
        const int contentStart = m + mark.size();
        const int end = text.indexOf(QLatin1Char(')'), contentStart);
        if (end < 0)
            return Cut::stop();
        // In "好(hǎo)" the mark is at 1, the ")" at 5 and c is 0, so [0, 6) is replaced. In
        // "好(a)(b)" the second mark stands right where copied does, so c is -1 and "(b)" stays.
        const int c = charBefore(text, m, copied);
        const QString content = text.mid(contentStart, end - contentStart);
        if (c < 0 || (accept && !accept(content)))
            return Cut::skip(end + 1);
        QString wrapped = open;
        wrapped += text.midRef(c, m - c);
        wrapped += kI;
        wrapped += content;
        wrapped += kEndI;
        wrapped += close;
        return Cut::replace(c, end + 1, wrapped);
    });
}

QString MarkupScan::wrapDotAfterPinYin(const QString &text, const QString &open)
{
    static const QString mark = QStringLiteral(")[.]");
    int floor = 0; // no usable "(" before this point
    return splice(text, mark, [&](int m, int copied) {
        int p = m - 1;
        // The backward search stops at the end of the last conversion or of the last mark passed
        // over, so no stretch is searched twice and a "(" belonging to an earlier mark is not
        // taken.
        const int low = std::max(copied, floor);
        while (p >= low && text.at(p) != QLatin1Char('('))
            --p;
        const int c = p >= low ? charBefore(text, p, copied) : -1;
        floor = m + mark.size();
        if (c < 0)
            return Cut::skip(floor);
        QString wrapped = open;
        wrapped += text.midRef(c, p - c);
        wrapped += kI;
        wrapped += text.midRef(p + 1, m - p - 1);
        wrapped += kEndI;
        wrapped += kEndSpan;
        return Cut::replace(c, floor, wrapped);
    });
}

QString MarkupScan::wrapDotAlone(const QString &text, const QString &open)
{
    return splice(text, kDot, [&](int m, int copied) {
        if (m == 0)
            return Cut::stop();
        // The character is whatever stands before the "[.]", even a ")": in "好(hǎo)[.]" that
        // bracket would be wrapped. Where both forms occur, wrapDotAfterPinYin() therefore has to
        // run first.
        const int c = charBefore(text, m, copied);
        if (c < 0)
            return Cut::skip(m + kDot.size());
        QString wrapped = open;
        wrapped += text.midRef(c, m - c);
        wrapped += kEndSpan;
        return Cut::replace(c, m + kDot.size(), wrapped);
    });
}

QString MarkupScan::rewriteTagPairs(const QString &text, const QString &openStart,
                                    const std::function<QString(const QString &)> &makeOpen,
                                    const QString &closeTag, const QString &closeReplacement,
                                    bool keepLoneOpen)
{
    QVector<Edit> edits;
    int search = 0;
    int closeFrom = 0;     // closing tags before this point are taken
    bool closesLeft = true;
    for (;;) {
        const int o = text.indexOf(openStart, search);
        if (o < 0)
            break;
        // Starting at the last character of openStart finds a ">" that openStart itself ends with;
        // starting after it would run on to the next tag's ">".
        const int gt = text.indexOf(QLatin1Char('>'), o + openStart.size() - 1);
        if (gt < 0)
            break;
        const int tagEnd = gt + 1;
        int c = -1;
        if (!closeTag.isEmpty() && closesLeft) {
            // closeFrom keeps two opening tags from claiming one closing tag, and closesLeft saves
            // searching to the end of the text again for each later opening tag.
            c = text.indexOf(closeTag, std::max(closeFrom, tagEnd));
            if (c < 0)
                closesLeft = false; // none later either
        }
        if (!closeTag.isEmpty() && c < 0 && !keepLoneOpen)
            break;
        edits.append({o, tagEnd - o, makeOpen(text.mid(o, tagEnd - o))});
        if (c >= 0) {
            edits.append({c, closeTag.size(), closeReplacement});
            closeFrom = c + closeTag.size();
        }
        search = tagEnd;
    }
    return applyEdits(text, edits);
}

QString MarkupScan::replaceRuns(const QString &text, const QString &start, const QString &end,
                                const std::function<QString(const QString &)> &transform,
                                int *cut)
{
    int cutAt = -1;
    QString out = splice(text, start, [&](int s, int) {
        const int contentStart = s + start.size();
        const int e = text.indexOf(end, contentStart);
        if (e < 0) {
            cutAt = s;
            return Cut::stop();
        }
        return Cut::replace(s, e + end.size(), transform(text.mid(contentStart, e - contentStart)));
    });
    if (cut) {
        *cut = cutAt;
        // splice() copied the tail from cutAt on unchanged, so it is just as long in out: with 10
        // characters and a cut at 7, the last 3 go, however much the runs before grew or shrank.
        if (cutAt >= 0)
            out.chop(text.size() - cutAt); // the copied rest ends with the cut-off run
    }
    return out;
}

QString MarkupScan::removeRuns(const QString &text, const QString &start, const QString &end,
                               const std::function<void(const QString &)> &onRemoved)
{
    return splice(
        text, start,
        [&](int s, int) {
            const int e = text.indexOf(end, s + start.size());
            return e < 0 ? Cut::stop() : Cut::replace(s, e + end.size(), QString());
        },
        Where::Anywhere, onRemoved);
}

QString MarkupScan::dotsBack(const QString &text, const QString &word, bool tagsOnly)
{
    return splice(
        text, word,
        [&](int s, int) {
            const int gt = text.indexOf(QLatin1Char('>'), s + word.size());
            if (gt < 0 || gt + 1 >= text.size())
                return Cut::stop();
            // Taking the word " w" out of "<b w>好</b>": it stands at 2, the ">" at 4, and insertAt
            // is 6, so the segment ">好" gets "[.]" and the result is "<b>好[.]</b>".
            const int insertAt = gt + 1 + charLength(text, gt + 1);
            QString segment = text.mid(s + word.size(), insertAt - s - word.size());
            segment.remove(word); // the same word again inside one tag shares this dot
            segment += kDot;
            return Cut::replace(s, insertAt, segment);
        },
        tagsOnly ? Where::InTags : Where::Anywhere);
}

QString MarkupScan::replaceInTags(const QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty() || !text.contains(from))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int pos = 0;
    while (pos < text.size()) {
        const int lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0) {
            out += text.midRef(pos);
            break;
        }
        out += text.midRef(pos, lt - pos);
        const int gt = text.indexOf(QLatin1Char('>'), lt + 1);
        const int end = gt < 0 ? text.size() : gt + 1;
        // Replacing in a copy of one tag at a time means a match cannot reach over the tag's edge
        // into typed text.
        QString tag = text.mid(lt, end - lt);
        tag.replace(from, to);
        out += tag;
        pos = end;
    }
    return out;
}

QString MarkupScan::firstParagraph(const QString &html)
{
    int start = 0;
    const int p = html.indexOf(QLatin1String("<p"));
    if (p >= 0) {
        const int gt = html.indexOf(QLatin1Char('>'), p);
        if (gt >= 0)
            start = gt + 1;
    }
    const int end = html.indexOf(QLatin1String("</p>"), start);
    return end < 0 ? html.mid(start) : html.mid(start, end - start);
}

int MarkupScan::spanClose(const QString &text, int from)
{
    static const QString open = QStringLiteral("<span");
    int depth = 0;
    int pos = from;
    // nextOpen holds the next opening span found so far: -2 before the first search, -1 once none
    // is left. It is searched anew only when pos has passed it. In "a<span>b</span></span>" from
    // 0, the opening at 1 raises depth, the close at 8 lowers it and the close at 15 is returned.
    int nextOpen = -2;
    for (;;) {
        const int close = text.indexOf(kEndSpan, pos);
        if (close < 0)
            return -1;
        if (nextOpen != -1 && nextOpen < pos) {
            nextOpen = text.indexOf(open, pos);
            // "<spanner" is no span
            while (nextOpen >= 0 && nextOpen + open.size() < text.size()
                   && !text.at(nextOpen + open.size()).isSpace()
                   && text.at(nextOpen + open.size()) != QLatin1Char('>'))
                nextOpen = text.indexOf(open, nextOpen + 1);
        }
        if (nextOpen >= 0 && nextOpen < close) {
            ++depth;
            pos = nextOpen + open.size();
            continue;
        }
        if (depth == 0)
            return close;
        --depth;
        pos = close + kEndSpan.size();
    }
}

QVector<MarkupScan::Attribute> MarkupScan::tagAttributes(const QString &text, int pos, int *end)
{
    QVector<Attribute> attributes;
    const int size = text.size();
    int i = pos + 1;
    while (i < size && !text.at(i).isSpace() && text.at(i) != QLatin1Char('>') && text.at(i) != QLatin1Char('/'))
        ++i;   // the tag's name
    *end = -1;
    for (;;) {
        while (i < size && (text.at(i).isSpace() || text.at(i) == QLatin1Char('/')))
            ++i;
        if (i >= size)
            return attributes;
        if (text.at(i) == QLatin1Char('>')) {
            *end = i + 1;
            return attributes;
        }
        Attribute attribute;
        attribute.start = i;
        // A "/" ends the name only right before ">", so "checked/>" gives "checked"; elsewhere it
        // is part of the name.
        while (i < size && !text.at(i).isSpace() && text.at(i) != QLatin1Char('>') && text.at(i) != QLatin1Char('=')
               && !(text.at(i) == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('>')))
            ++i;
        attribute.name = text.mid(attribute.start, i - attribute.start).toLower();
        // j looks ahead over spaces for a "=" while i stays at the end of the name, so that an
        // attribute without a value ends there and not after the spaces.
        int j = i;
        while (j < size && text.at(j).isSpace())
            ++j;
        if (j < size && text.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < size && text.at(j).isSpace())
                ++j;
            if (j < size && (text.at(j) == QLatin1Char('\'') || text.at(j) == QLatin1Char('"'))) {
                const int close = text.indexOf(text.at(j), j + 1);
                // *end is still -1 here, which tells the caller that the tag has no end; the
                // attributes read before are returned, this one is not.
                if (close < 0)
                    return attributes;   // cut off inside a value
                attribute.value = text.mid(j + 1, close - j - 1);
                i = close + 1;
            } else {
                const int valueStart = j;
                while (j < size && !text.at(j).isSpace() && text.at(j) != QLatin1Char('>'))
                    ++j;
                attribute.value = text.mid(valueStart, j - valueStart);
                i = j;
            }
        }
        // An attribute without a value gets an empty string, not a null one, since null from
        // attributeValue() means the attribute is absent.
        if (attribute.value.isNull())
            attribute.value = QLatin1String("");
        attribute.end = i;
        if (!attribute.name.isEmpty())
            attributes << attribute;
        else if (i == attribute.start)
            ++i;   // a stray "=" or quotation mark
    }
}

QString MarkupScan::attributeValue(const QVector<Attribute> &attributes, const QString &name)
{
    // Names were lowered when read, so name has to be lower case; of a repeated attribute the
    // first one counts.
    for (const Attribute &attribute : attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return QString();
}
