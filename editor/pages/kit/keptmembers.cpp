#include "keptmembers.h"

#include "literalparser.h"
#include "pagedatatexts.h"
#include "pageliteralwriter.h"
#include "scriptdatareader.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxDepth = LiteralParser::kDefaultMaxDepth;
// Comparisons of items that moved within a list, at most (beyond: only items in place pair).
constexpr qint64 kPairWork = 250000;

// A place in a value: member names and item numbers, none a prefix of another.
QString memberPlace(const QString &name)
{
    return QLatin1Char('k') + QString::number(name.size()) + QLatin1Char(':') + name;
}

QString itemPlace(int index)
{
    return QLatin1Char('i') + QString::number(index) + QLatin1Char(';');
}

bool sameValue(const DataValue &a, const DataValue &b, int depth = 0)
{
    if (a.kind() != b.kind() || depth > kMaxDepth)
        return false;
    switch (a.kind()) {
    case DataValue::Undefined:
    case DataValue::Null: return true;
    case DataValue::Bool: return a.toBool() == b.toBool();
    case DataValue::Number:
        return a.toNumber() == b.toNumber() || (std::isnan(a.toNumber()) && std::isnan(b.toNumber()));
    case DataValue::String: return a.stringView() == b.stringView();
    case DataValue::Array: {
        const int n = a.length();
        if (n != b.length())
            return false;
        for (int i = 0; i < n; ++i) {
            if (!sameValue(a.at(i), b.at(i), depth + 1))
                return false;
        }
        return true;
    }
    case DataValue::Object: {
        const QStringList keys = a.keys();
        if (keys != b.keys())
            return false;
        for (const QString &key : keys) {
            if (!sameValue(a.property(key), b.property(key), depth + 1))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Whether the page's value is what the editor made of the file's: the members both have show
// the same texts (an editor may write a text otherwise, leave out empty items of a list, or
// add members of its own).
bool madeOf(const DataValue &page, const DataValue &file, int depth = 0)
{
    if (depth > kMaxDepth)
        return false;
    if (page.isObject() && file.isObject()) {
        for (const QString &key : page.keys()) {
            const DataValue from = file.property(key);
            if (!from.isUndefined() && !madeOf(page.property(key), from, depth + 1))
                return false;
        }
        return true;
    }
    if (page.isArray() && file.isArray()) {
        QStringList pageTexts;
        QStringList fileTexts;
        PageDataTexts::collect(page, pageTexts, 4096);
        PageDataTexts::collect(file, fileTexts, 4096);
        return pageTexts == fileTexts;
    }
    if (page.isArray() || page.isObject() || file.isArray() || file.isObject())
        return false;
    return PageDataTexts::shown(ScriptDataReader::str(page)) == PageDataTexts::shown(ScriptDataReader::str(file));
}

// For each item of the list a, the item of the list b it stands for, or -1: items that match
// where they are, then items that match elsewhere, then the rest in order when as many are
// left on both sides.
template <typename Match>
QVector<int> pairItems(const DataValue &a, const DataValue &b, Match match)
{
    const int na = a.length();
    const int nb = b.length();
    QVector<int> of(na, -1);
    QVector<bool> taken(nb, false);
    for (int i = 0; i < qMin(na, nb); ++i) {
        if (match(a.at(i), b.at(i))) {
            of[i] = i;
            taken[i] = true;
        }
    }
    if (qint64(na) * nb <= kPairWork) {
        for (int i = 0; i < na; ++i) {
            if (of[i] >= 0)
                continue;
            for (int j = 0; j < nb; ++j) {
                if (!taken[j] && match(a.at(i), b.at(j))) {
                    of[i] = j;
                    taken[j] = true;
                    break;
                }
            }
        }
    }
    QVector<int> leftA;
    QVector<int> leftB;
    for (int i = 0; i < na; ++i) {
        if (of[i] < 0)
            leftA << i;
    }
    for (int j = 0; j < nb; ++j) {
        if (!taken[j])
            leftB << j;
    }
    if (leftA.size() == leftB.size()) {
        for (int k = 0; k < leftA.size(); ++k)
            of[leftA[k]] = leftB[k];
    }
    return of;
}

QString memberName(const QString &name, const QString &member)
{
    return name.isEmpty() ? member : name + QLatin1Char('.') + member;
}

QString itemName(const QString &name, int index)
{
    return name + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

} // namespace

void KeptMembers::clear()
{
    m_page = DataValue();
    m_kept.clear();
    m_above.clear();
    m_keptNames.clear();
    m_droppedNames.clear();
}

void KeptMembers::take(const DataValue &file, const QByteArray &rendered)
{
    clear();
    if (!file.isObject() && !file.isArray())
        return;
    QString error;
    if (!LiteralParser::parse(QString::fromUtf8(rendered), m_page, error))
        m_page = DataValue();
    QStringList above;
    walk(file, m_page, QString(), QString(), above, 0);
}

void KeptMembers::walk(const DataValue &file, const DataValue &page, const QString &place, const QString &name,
                       QStringList &above, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (file.isObject()) {
        if (!page.isObject()) {
            drop(file, page, name, depth);
            return;
        }
        Members kept;
        above << place;
        for (const QString &key : file.keys()) {
            const DataValue pageMember = page.property(key);
            if (pageMember.isUndefined()) {
                kept << qMakePair(key, file.property(key));
                m_keptNames << memberName(name, key);
            } else {
                walk(file.property(key), pageMember, place + memberPlace(key), memberName(name, key), above, depth + 1);
            }
        }
        above.removeLast();
        if (!kept.isEmpty()) {
            m_kept.insert(place, kept);
            m_above.insert(place);
            for (const QString &on : qAsConst(above))
                m_above.insert(on);
        }
    } else if (file.isArray()) {
        // A list of texts or numbers has no members.
        const int n = file.length();
        bool containers = false;
        for (int j = 0; j < n && !containers; ++j)
            containers = file.at(j).isObject() || file.at(j).isArray();
        if (!containers)
            return;
        if (!page.isArray()) {
            drop(file, page, name, depth);
            return;
        }
        // Items of the file the page has none of are the editor's to leave out (an entry no
        // mark of the text names): they are no members it does not know.
        const QVector<int> of = pairItems(page, file, [](const DataValue &p, const DataValue &f) { return madeOf(p, f); });
        above << place;
        for (int i = 0; i < of.size(); ++i) {
            if (of[i] >= 0)
                walk(file.at(of[i]), page.at(i), place + itemPlace(i), itemName(name, of[i]), above, depth + 1);
        }
        above.removeLast();
    }
}

void KeptMembers::drop(const DataValue &file, const DataValue &page, const QString &name, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (file.isArray()) {
        for (int j = 0; j < file.length(); ++j)
            drop(file.at(j), page, itemName(name, j), depth + 1);
        return;
    }
    if (!file.isObject())
        return;
    // What the page shows of the object in another form (a text where the file has an object)
    // is no loss; anything else it holds is.
    QStringList pageTexts;
    PageDataTexts::collect(page, pageTexts, 4096);
    const QString shown = pageTexts.join(QString());
    for (const QString &key : file.keys()) {
        const DataValue member = file.property(key);
        if (!PageDataTexts::holdsSomething(member))
            continue;
        QStringList texts;
        PageDataTexts::collect(member, texts, 64);
        const bool allShown = !texts.isEmpty()
                              && std::all_of(texts.cbegin(), texts.cend(), [&shown](const QString &t) { return shown.contains(t); });
        if (!allShown)
            m_droppedNames << memberName(name, key);
    }
}

QByteArray KeptMembers::into(const QByteArray &rendered) const
{
    if (m_kept.isEmpty())
        return rendered;
    QString text = QString::fromUtf8(rendered);
    DataValue written;
    QString error;
    if (!LiteralParser::parse(text, written, error, LiteralParser::kDefaultMaxDepth, true))
        return rendered;
    QList<Insertion> insertions;
    walkInto(written, m_page, QString(), text, insertions, 0);
    if (insertions.isEmpty())
        return rendered;
    // From the end, so that every place stays where the parser found it.
    std::stable_sort(insertions.begin(), insertions.end(), [](const Insertion &x, const Insertion &y) { return x.at > y.at; });
    for (const Insertion &insertion : qAsConst(insertions))
        text.insert(insertion.at, insertion.text);
    DataValue check;
    if (!LiteralParser::parse(text, check, error))
        return rendered;
    return text.toUtf8();
}

void KeptMembers::walkInto(const DataValue &written, const DataValue &page, const QString &place, const QString &text,
                           QList<Insertion> &insertions, int depth) const
{
    if (depth > kMaxDepth || !m_above.contains(place))
        return;
    if (written.isObject()) {
        const auto kept = m_kept.constFind(place);
        if (kept != m_kept.constEnd()) {
            PageLiteralWriter members;
            members.beginObject();
            for (const auto &member : *kept) {
                if (written.property(member.first).isUndefined())
                    members.key(member.first).value(member.second);
            }
            members.endObject();
            QString inner = members.text();
            inner = inner.mid(1, inner.size() - 2);
            const int close = written.closedAt();
            int before = close - 1;
            while (before >= 0 && text.at(before).isSpace())
                --before;
            if (members.ok() && !inner.isEmpty() && close > 0 && before >= 0) {
                // In the comma style of the page's form.
                const QChar last = text.at(before);
                insertions << Insertion{close, last == QLatin1Char('{')   ? inner
                                               : last == QLatin1Char(',') ? inner + QLatin1Char(',')
                                                                          : QLatin1Char(',') + inner};
            }
        }
        if (!page.isObject())
            return;
        for (const QString &key : written.keys()) {
            const QString at = place + memberPlace(key);
            if (m_above.contains(at))
                walkInto(written.property(key), page.property(key), at, text, insertions, depth + 1);
        }
    } else if (written.isArray() && page.isArray()) {
        const QVector<int> of = pairItems(written, page, [](const DataValue &w, const DataValue &p) { return sameValue(w, p); });
        for (int i = 0; i < of.size(); ++i) {
            if (of[i] < 0)
                continue;
            const QString at = place + itemPlace(of[i]);
            if (m_above.contains(at))
                walkInto(written.at(i), page.at(of[i]), at, text, insertions, depth + 1);
        }
    }
}
