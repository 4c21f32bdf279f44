#include "keptmembers.h"

#include "literalparser.h"
#include "pagedatatexts.h"
#include "pageliteralwriter.h"
#include "scriptdatareader.h"

#include <QMap>
#include <QVector>

#include <functional>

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

// How many members two objects share with a value that holds something: what an edit of one
// of them into the other kept.
int sharedMembers(const DataValue &a, const DataValue &b)
{
    if (!a.isObject() || !b.isObject())
        return 0;
    int shared = 0;
    for (const QString &key : a.keys()) {
        const DataValue mine = a.property(key);
        const DataValue theirs = b.property(key);
        if (!theirs.isUndefined() && PageDataTexts::holdsSomething(mine) && sameValue(mine, theirs))
            ++shared;
    }
    return shared;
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
    m_nameAt.clear();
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
            m_nameAt.insert(place, name);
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

QByteArray KeptMembers::into(const QByteArray &rendered, QStringList *setAside) const
{
    if (setAside)
        setAside->clear();
    if (m_kept.isEmpty())
        return rendered;
    QString text = QString::fromUtf8(rendered);
    DataValue written;
    QString error;
    if (!LiteralParser::parse(text, written, error, LiteralParser::kDefaultMaxDepth, true))
        return rendered;
    QList<Insertion> insertions;
    QStringList aside;
    walkInto(written, m_page, QString(), text, insertions, aside, 0);
    if (setAside) {
        // In the order the file has them.
        std::stable_sort(aside.begin(), aside.end(), [this](const QString &x, const QString &y) {
            return m_keptNames.indexOf(x) < m_keptNames.indexOf(y);
        });
        aside.removeDuplicates();
        *setAside = aside;
    }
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
                           QList<Insertion> &insertions, QStringList &aside, int depth) const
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
                walkInto(written.property(key), page.property(key), at, text, insertions, aside, depth + 1);
        }
    } else if (written.isArray() && page.isArray()) {
        const Following following = follow(written, page, place);
        for (int i = 0; i < following.of.size(); ++i) {
            if (following.of[i] < 0)
                continue;
            const QString at = place + itemPlace(following.of[i]);
            if (m_above.contains(at))
                walkInto(written.at(i), page.at(following.of[i]), at, text, insertions, aside, depth + 1);
        }
        for (const int j : following.aside)
            aside << keptNamesBeneath(place + itemPlace(j));
    }
}

// Which written item of a list is which item of the page, told in steps over one state: the
// pairs found so far, the page items whose writer cannot be told, and the written items that
// are no newcomers.
class KeptMembers::Follower
{
public:
    Follower(const KeptMembers &kept, const DataValue &written, const DataValue &page, const QString &place)
        : m_kept(kept)
        , m_written(written)
        , m_page(page)
        , m_place(place)
        , m_n(written.length())
        , m_m(page.length())
        , m_writer(m_m, -1)
        , m_known(m_n, false)
    {
        m_result.of.fill(-1, m_n);
    }

    Following run()
    {
        findUnchanged();
        for (const auto &anchor : qAsConst(m_anchors))
            pair(anchor.first, anchor.second);
        doubtRunsOfEqualItems();
        pairMovedItems();
        for (int k = 0; k <= m_anchors.size(); ++k)
            pairChangedItems(between(k - 1, k));
        setAsideWhatIsLeft();
        return m_result;
    }

private:
    // A page item whose written item cannot be told.
    static constexpr int kDoubt = -2;

    // The items strictly between two unchanged pairs (anchors by number; -1 and the number of
    // anchors stand for the list's ends).
    struct Gap
    {
        int wLow, pLow, wHigh, pHigh;
    };

    Gap between(int lowAnchor, int highAnchor) const
    {
        const bool low = lowAnchor >= 0;
        const bool high = highAnchor < m_anchors.size();
        return {low ? m_anchors[lowAnchor].first : -1, low ? m_anchors[lowAnchor].second : -1,
                high ? m_anchors[highAnchor].first : m_n, high ? m_anchors[highAnchor].second : m_m};
    }
    bool keeps(int j) const { return m_kept.m_above.contains(m_place + itemPlace(j)); }
    void pair(int i, int j)
    {
        m_result.of[i] = j;
        m_writer[j] = i;
        m_known[i] = true;
    }
    bool sameKeptItems(const QVector<int> &items) const
    {
        for (const int j : items) {
            if (!m_kept.sameKept(m_place + itemPlace(j), m_place + itemPlace(items.first())))
                return false;
        }
        return true;
    }
    // Neither side's items can be told apart: the page's have no writer, the written are known.
    void doubt(const QVector<int> &pages, const QVector<int> &writtens, bool unpair)
    {
        for (const int j : pages) {
            if (unpair && m_writer[j] >= 0)
                m_result.of[m_writer[j]] = -1;
            m_writer[j] = kDoubt;
        }
        for (const int i : writtens)
            m_known[i] = true;
    }

    // Unchanged items in their order: the common start and end, then the longest common
    // sequence of what lies between (within a bound of work).
    void findUnchanged()
    {
        int head = 0;
        while (head < m_n && head < m_m && sameValue(m_written.at(head), m_page.at(head)))
            ++head;
        int tail = 0;
        while (tail < m_n - head && tail < m_m - head
               && sameValue(m_written.at(m_n - 1 - tail), m_page.at(m_m - 1 - tail)))
            ++tail;
        for (int k = 0; k < head; ++k)
            m_anchors << qMakePair(k, k);
        commonSequence(head, m_n - head - tail, m_m - head - tail);
        for (int k = tail; k > 0; --k)
            m_anchors << qMakePair(m_n - k, m_m - k);
    }
    void commonSequence(int head, int wn, int pn)
    {
        if (wn <= 0 || pn <= 0 || qint64(wn) * pn > kPairWork)
            return;
        QVector<char> equal(wn * pn);
        for (int i = 0; i < wn; ++i) {
            for (int j = 0; j < pn; ++j)
                equal[i * pn + j] = sameValue(m_written.at(head + i), m_page.at(head + j));
        }
        QVector<int> common((wn + 1) * (pn + 1), 0);
        const auto at = [&](int i, int j) -> int & { return common[i * (pn + 1) + j]; };
        for (int i = wn - 1; i >= 0; --i) {
            for (int j = pn - 1; j >= 0; --j)
                at(i, j) = equal[i * pn + j] ? at(i + 1, j + 1) + 1 : qMax(at(i + 1, j), at(i, j + 1));
        }
        for (int i = 0, j = 0; i < wn && j < pn;) {
            if (equal[i * pn + j]) {
                m_anchors << qMakePair(head + i, head + j);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }

    // Equal items between the same neighbours are told apart only by their order: when their
    // number changed there, which of them stayed cannot be told, unless they keep the same.
    void doubtRunsOfEqualItems()
    {
        for (int k = 0; k < m_anchors.size();) {
            const DataValue value = m_page.at(m_anchors[k].second);
            int last = k;
            while (last + 1 < m_anchors.size() && sameValue(m_page.at(m_anchors[last + 1].second), value))
                ++last;
            const Gap gap = between(k - 1, last + 1);
            QVector<int> pages;
            QVector<int> writtens;
            for (int j = gap.pLow + 1; j < gap.pHigh; ++j) {
                if (sameValue(m_page.at(j), value))
                    pages << j;
            }
            for (int i = gap.wLow + 1; i < gap.wHigh; ++i) {
                if (sameValue(m_written.at(i), value))
                    writtens << i;
            }
            const bool same = sameKeptItems(pages);
            const bool anyKept = std::any_of(pages.cbegin(), pages.cend(), [this](int j) { return keeps(j); });
            if (pages.size() != writtens.size() && (!same || (writtens.size() > pages.size() && anyKept)))
                doubt(pages, writtens, true);
            k = last + 1;
        }
    }

    // Items that moved: an item left over on both sides with the same value.
    void pairMovedItems()
    {
        QVector<int> leftWritten;
        QVector<int> leftPage;
        for (int i = 0; i < m_n; ++i) {
            if (!m_known[i])
                leftWritten << i;
        }
        for (int j = 0; j < m_m; ++j) {
            if (m_writer[j] == -1)
                leftPage << j;
        }
        if (qint64(leftWritten.size()) * leftPage.size() > kPairWork)
            return;
        for (const int i : qAsConst(leftWritten)) {
            if (m_known[i])
                continue;
            QVector<int> pages;
            QVector<int> writtens;
            for (const int j : qAsConst(leftPage)) {
                if (m_writer[j] == -1 && sameValue(m_page.at(j), m_written.at(i)))
                    pages << j;
            }
            if (pages.isEmpty())
                continue;
            for (const int other : qAsConst(leftWritten)) {
                if (!m_known[other] && sameValue(m_written.at(other), m_written.at(i)))
                    writtens << other;
            }
            if (pages.size() == 1 && writtens.size() == 1) {
                pair(i, pages.first());
            } else if (sameKeptItems(pages) && writtens.size() <= pages.size()) {
                for (int k = 0; k < writtens.size(); ++k)
                    pair(writtens[k], pages[k]);
            } else {
                doubt(pages, writtens, false);
            }
        }
    }

    // Changed items between two unchanged neighbours: as many as before are the ones that were
    // there, edited; otherwise an item is the one it alone shares a member's value with.
    void pairChangedItems(const Gap &gap)
    {
        QVector<int> writtens;
        QVector<int> pages;
        for (int i = gap.wLow + 1; i < gap.wHigh; ++i) {
            if (!m_known[i])
                writtens << i;
        }
        for (int j = gap.pLow + 1; j < gap.pHigh; ++j) {
            if (m_writer[j] == -1)
                pages << j;
        }
        if (writtens.isEmpty() || pages.isEmpty())
            return;
        if (writtens.size() == pages.size()) {
            for (int x = 0; x < writtens.size(); ++x)
                pair(writtens[x], pages[x]);
            return;
        }
        if (qint64(writtens.size()) * pages.size() > kPairWork)
            return;
        const auto score = [this](int i, int j) { return sharedMembers(m_written.at(i), m_page.at(j)); };
        const auto scoreBack = [this](int j, int i) { return sharedMembers(m_written.at(i), m_page.at(j)); };
        for (const int i : qAsConst(writtens)) {
            const int j = onlyBest(i, pages, score);
            if (j >= 0 && m_writer[j] == -1 && onlyBest(j, writtens, scoreBack) == i)
                pair(i, j);
        }
    }
    // The one item of the other side that shares the most, when no other shares as much.
    static int onlyBest(int of, const QVector<int> &among, const std::function<int(int, int)> &score)
    {
        int found = -1;
        int top = 0;
        bool tie = false;
        for (const int other : among) {
            const int s = score(of, other);
            if (s > top) {
                top = s;
                found = other;
                tie = false;
            } else if (s == top && s > 0) {
                tie = true;
            }
        }
        return tie ? -1 : found;
    }

    // What is left: an item gone while nothing new came went with its members; otherwise it
    // may be one of the new items, and its members go into none.
    void setAsideWhatIsLeft()
    {
        const bool newcomers = std::find(m_known.cbegin(), m_known.cend(), false) != m_known.cend();
        for (int j = 0; j < m_m; ++j) {
            if (keeps(j) && (m_writer[j] == kDoubt || (m_writer[j] == -1 && newcomers)))
                m_result.aside << j;
        }
    }

    const KeptMembers &m_kept;
    const DataValue &m_written;
    const DataValue &m_page;
    const QString &m_place;
    const int m_n;
    const int m_m;
    Following m_result;
    QVector<int> m_writer;   // for each page item: the written item that is it, -1 none yet, or kDoubt
    QVector<bool> m_known;   // written items that are a page item or one of equal items: no newcomers
    QVector<QPair<int, int>> m_anchors;   // unchanged items, (written, page) in order
};

KeptMembers::Following KeptMembers::follow(const DataValue &written, const DataValue &page, const QString &place) const
{
    return Follower(*this, written, page, place).run();
}

bool KeptMembers::sameKept(const QString &a, const QString &b) const
{
    if (a == b)
        return true;
    QMap<QString, const Members *> underA;
    QMap<QString, const Members *> underB;
    for (auto it = m_kept.constBegin(); it != m_kept.constEnd(); ++it) {
        if (it.key().startsWith(a))
            underA.insert(it.key().mid(a.size()), &it.value());
        if (it.key().startsWith(b))
            underB.insert(it.key().mid(b.size()), &it.value());
    }
    if (underA.keys() != underB.keys())
        return false;
    for (auto it = underA.constBegin(); it != underA.constEnd(); ++it) {
        const Members &x = *it.value();
        const Members &y = *underB.value(it.key());
        if (x.size() != y.size())
            return false;
        for (int k = 0; k < x.size(); ++k) {
            if (x[k].first != y[k].first || !sameValue(x[k].second, y[k].second))
                return false;
        }
    }
    return true;
}

QStringList KeptMembers::keptNamesBeneath(const QString &place) const
{
    QStringList names;
    for (auto it = m_kept.constBegin(); it != m_kept.constEnd(); ++it) {
        if (!it.key().startsWith(place))
            continue;
        for (const auto &member : it.value())
            names << memberName(m_nameAt.value(it.key()), member.first);
    }
    return names;
}
