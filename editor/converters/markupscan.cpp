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

} // namespace

int MarkupScan::charBefore(const QString &text, int pos, int floor)
{
    int start = pos - 1;
    if (start < floor || start < 0)
        return -1;
    if (text.at(start).isLowSurrogate() && start - 1 >= floor
        && text.at(start - 1).isHighSurrogate())
        --start;
    return start;
}

QString MarkupScan::wrapBrackets(const QString &text, const QString &mark, const QString &open,
                                 const QString &close, bool stopAtStart, const Accept &accept)
{
    QString out;
    out.reserve(text.size() + text.size() / 2);
    int from = 0;
    int search = 0;
    for (;;) {
        const int m = text.indexOf(mark, search);
        if (m < 0 || (m == 0 && stopAtStart))
            break;
        const int contentStart = m + mark.size();
        const int end = text.indexOf(QLatin1Char(')'), contentStart);
        if (end < 0)
            break;
        const int c = charBefore(text, m, from);
        const QString content = text.mid(contentStart, end - contentStart);
        if (c < 0 || (accept && !accept(content))) {
            search = end + 1;
            continue;
        }
        out += text.midRef(from, c - from);
        out += open;
        out += text.midRef(c, m - c);
        out += kI;
        out += content;
        out += kEndI;
        out += close;
        from = search = end + 1;
    }
    out += text.midRef(from);
    return out;
}

QString MarkupScan::wrapDotAfterPinYin(const QString &text, const QString &open)
{
    static const QString mark = QStringLiteral(")[.]");
    QString out;
    out.reserve(text.size() + text.size() / 2);
    int from = 0;
    int search = 0;
    int floor = 0; // no usable "(" before this point
    for (;;) {
        const int m = text.indexOf(mark, search);
        if (m < 0)
            break;
        int p = m - 1;
        const int low = std::max(from, floor);
        while (p >= low && text.at(p) != QLatin1Char('('))
            --p;
        const int c = p >= low ? charBefore(text, p, from) : -1;
        if (c < 0) {
            search = floor = m + mark.size();
            continue;
        }
        out += text.midRef(from, c - from);
        out += open;
        out += text.midRef(c, p - c);
        out += kI;
        out += text.midRef(p + 1, m - p - 1);
        out += kEndI;
        out += kEndSpan;
        from = search = floor = m + mark.size();
    }
    out += text.midRef(from);
    return out;
}

QString MarkupScan::wrapDotAlone(const QString &text, const QString &open)
{
    QString out;
    out.reserve(text.size() + text.size() / 2);
    int from = 0;
    int search = 0;
    for (;;) {
        const int m = text.indexOf(kDot, search);
        if (m <= 0)
            break;
        const int c = charBefore(text, m, from);
        if (c < 0) {
            search = m + kDot.size();
            continue;
        }
        out += text.midRef(from, c - from);
        out += open;
        out += text.midRef(c, m - c);
        out += kEndSpan;
        from = search = m + kDot.size();
    }
    out += text.midRef(from);
    return out;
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
        const int gt = text.indexOf(QLatin1Char('>'), o + openStart.size() - 1);
        if (gt < 0)
            break;
        const int tagEnd = gt + 1;
        int c = -1;
        if (!closeTag.isEmpty() && closesLeft) {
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
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int from = 0;
    int cutAt = -1;
    for (;;) {
        const int s = text.indexOf(start, from);
        if (s < 0)
            break;
        const int contentStart = s + start.size();
        const int e = text.indexOf(end, contentStart);
        if (e < 0) {
            cutAt = s;
            break;
        }
        out += text.midRef(from, s - from);
        out += transform(text.mid(contentStart, e - contentStart));
        from = e + end.size();
    }
    if (cut && cutAt >= 0) {
        out += text.midRef(from, cutAt - from);
        *cut = cutAt;
    } else {
        out += text.midRef(from);
        if (cut)
            *cut = -1;
    }
    return out;
}

QString MarkupScan::removeRuns(const QString &text, const QString &start, const QString &end,
                               const std::function<void(const QString &)> &onRemoved)
{
    QString out;
    out.reserve(text.size());
    int from = 0;
    for (;;) {
        const int s = text.indexOf(start, from);
        if (s < 0)
            break;
        const int e = text.indexOf(end, s + start.size());
        if (e < 0)
            break;
        out += text.midRef(from, s - from);
        from = e + end.size();
        if (onRemoved)
            onRemoved(out + text.midRef(from));
    }
    out += text.midRef(from);
    return out;
}

QString MarkupScan::dotsBack(const QString &text, const QString &word, bool tagsOnly)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    TagState tags(text);
    int from = 0;
    int search = 0;
    for (;;) {
        const int s = text.indexOf(word, search);
        if (s < 0)
            break;
        if (tagsOnly && !tags.inside(s)) {
            search = s + 1;
            continue;
        }
        const int gt = text.indexOf(QLatin1Char('>'), s + word.size());
        if (gt < 0 || gt + 1 >= text.size())
            break;
        const int insertAt = gt + 1 + charLength(text, gt + 1);
        out += text.midRef(from, s - from);
        QString segment = text.mid(s + word.size(), insertAt - s - word.size());
        segment.remove(word); // the same word again inside one tag shares this dot
        out += segment;
        out += kDot;
        from = search = insertAt;
    }
    out += text.midRef(from);
    return out;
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
        QString tag = text.mid(lt, end - lt);
        tag.replace(from, to);
        out += tag;
        pos = end;
    }
    return out;
}

bool MarkupScan::TagState::inside(int at)
{
    for (; m_pos < at && m_pos < m_text.size(); ++m_pos) {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('<'))
            m_in = true;
        else if (c == QLatin1Char('>'))
            m_in = false;
    }
    return m_in;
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
        while (i < size && !text.at(i).isSpace() && text.at(i) != QLatin1Char('>') && text.at(i) != QLatin1Char('=')
               && !(text.at(i) == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('>')))
            ++i;
        attribute.name = text.mid(attribute.start, i - attribute.start).toLower();
        int j = i;
        while (j < size && text.at(j).isSpace())
            ++j;
        if (j < size && text.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < size && text.at(j).isSpace())
                ++j;
            if (j < size && (text.at(j) == QLatin1Char('\'') || text.at(j) == QLatin1Char('"'))) {
                const int close = text.indexOf(text.at(j), j + 1);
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
    for (const Attribute &attribute : attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return QString();
}
