/*
 * Merges lists of course items three ways, matching them by key. The template mergeList does it
 * for columns and pages alike, led by a table of functions for each kind, and merging a column
 * calls it again for the column's pages, so control runs from lesson to column to page. Within a
 * list, clashing additions get new keys first, then each item is kept or dropped, and the order is
 * worked out last over what was kept. The Context handed down collects the events and the ids
 * already given out, so one Context has to serve the whole merge.
 */
#include "coursemergeitems.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace {

using Event = CourseMergeTypes::Event;
using Level = CourseMergeTypes::Level;
using Place = CourseMergeTypes::Place;
using Side = CourseMergeTypes::Side;
using Context = CourseMergeItems::Context;

// How the items of one list are merged: known by key, alike as the files hold them, made one
// where both sides have them, given a new key where both added one apart, and named in events.
template <typename T>
struct Items
{
    // The tables below fill these fields by position, so a field added or moved here must be added
    // or moved in both of them.
    Level level;
    std::function<QString(const T &)> key;
    std::function<bool(const T &, const T &)> same;
    // Base is null where both sides added the item. In mergeList that happens only for items that
    // are alike, because those that differ were given separate keys before.
    std::function<T(const T *base, const T &mine, const T &theirs, Context &, const Place &)> both;
    std::function<T(const T &mine, const QSet<QString> &inUse, Context &, const Place &)> renumbered;
    std::function<Place(const T &, const Place &parent)> place;
};

template <typename T>
QStringList keysOf(const QList<T> &list, const Items<T> &items)
{
    QStringList keys;
    for (const T &item : list)
        keys << items.key(item);
    return keys;
}

template <typename T>
bool sameList(const QList<T> &a, const QList<T> &b, const Items<T> &items)
{
    // Order and length count: a list with the same items in another order is not the same. A
    // column whose pages were merely reordered is therefore a changed column, and it survives the
    // other side's removal.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [&items](const T &x, const T &y) {
        return items.key(x) == items.key(y) && items.same(x, y);
    });
}

template <typename T>
QList<T> mergeList(const QList<T> &base, QList<T> mine, const QList<T> &theirs, const Items<T> &items, Context &context,
                   const Place &parent)
{
    const QStringList baseKeys = keysOf(base, items);
    const QStringList theirKeys = keysOf(theirs, items);
    // Both added one key, not alike: two items, hers under a new key.
    QSet<QString> inUse(baseKeys.cbegin(), baseKeys.cend());
    // Base's keys are barred along with those of both sides, so a new key cannot fall on an item
    // that one side has removed.
    inUse.unite(QSet<QString>(theirKeys.cbegin(), theirKeys.cend()));
    for (const T &item : qAsConst(mine))
        inUse.insert(items.key(item));
    for (T &item : mine) {
        const QString key = items.key(item);
        const int t = theirKeys.indexOf(key);
        if (!baseKeys.contains(key) && t >= 0 && !items.same(item, theirs.at(t))) {
            // The place is taken while the item still has its old key, so the event names what it
            // was. Mine's keys are gathered only after this loop, and the renumbered item then
            // counts as an addition of its own.
            item = items.renumbered(item, inUse, context, items.place(item, parent));
            inUse.insert(items.key(item));
        }
    }
    const QStringList mineKeys = keysOf(mine, items);

    QHash<QString, T> kept;
    // Only keys that a side still has are visited. What both removed is dropped without an event,
    // as there is nothing to tell either of them.
    for (const QString &key : theirKeys + mineKeys) {
        if (kept.contains(key))
            continue;
        const int b = baseKeys.indexOf(key);
        const int m = mineKeys.indexOf(key);
        const int t = theirKeys.indexOf(key);
        const T *inBase = b >= 0 ? &base.at(b) : nullptr;
        if (m >= 0 && t >= 0) {
            kept.insert(key, items.both(inBase, mine.at(m), theirs.at(t), context, items.place(mine.at(m), parent)));
            continue;
        }
        // Just one side has the item, so the other either removed it or never had it; base decides
        // which. Not in base, it is an addition and is kept. In base and unchanged, the removal
        // wins. In base and changed, it stays as the changing side has it, and the event names the
        // remover.
        const T &one = m >= 0 ? mine.at(m) : theirs.at(t);
        const Side remover = m >= 0 ? Side::Theirs : Side::Mine;
        if (!inBase) {
            kept.insert(key, one);
        } else if (items.same(*inBase, one)) {
            CourseMergeItems::tell(context, Event::Removed, remover, items.place(*inBase, parent));
        } else {
            CourseMergeItems::tell(context, Event::KeptOverRemoval, remover, items.place(one, parent));
            kept.insert(key, one);
        }
    }
    const QSet<QString> keep(kept.keyBegin(), kept.keyEnd());
    Place list = parent;
    list.level = items.level;
    QList<T> merged;
    for (const QString &key : CourseMergeItems::order(baseKeys, mineKeys, theirKeys, keep, context, list))
        merged << kept.value(key);
    return merged;
}

// ---- pages

QString pageKeyOf(const struKeWenNeiRongInfo &page)
{
    // Cuts the last part off the object name, so "a_b_7" and "a_b_9" compare as equal: that part
    // is the page's id, which says nothing about a change. A name without an underscore is
    // compared whole, since left() with -1 returns all of it.
    return page.strObjName.left(page.strObjName.lastIndexOf(QLatin1Char('_')));
}

const Items<struKeWenNeiRongInfo> &pages()
{
    static const Items<struKeWenNeiRongInfo> items{
        Level::Page,
        [](const struKeWenNeiRongInfo &p) { return p.strHtmlDir; },
        [](const struKeWenNeiRongInfo &a, const struKeWenNeiRongInfo &b) {
            return a.strNeiRongText == b.strNeiRongText && a.strHtmlSubDir == b.strHtmlSubDir && a.iVariant == b.iVariant
                   && pageKeyOf(a) == pageKeyOf(b);
        },
        [](const struKeWenNeiRongInfo *base, const struKeWenNeiRongInfo &mine, const struKeWenNeiRongInfo &theirs,
           Context &context, const Place &place) {
            struKeWenNeiRongInfo page = mine;
            page.strNeiRongText = CourseMergeItems::pickName(base ? &base->strNeiRongText : nullptr, mine.strNeiRongText,
                                                             theirs.strNeiRongText, context, place);
            // A page moved to another template folder: its folder and variant go together.
            const bool mineMoved = !base || mine.strHtmlSubDir != base->strHtmlSubDir || mine.iVariant != base->iVariant;
            if (!mineMoved) {
                page.strHtmlSubDir = theirs.strHtmlSubDir;
                page.iVariant = theirs.iVariant;
            }
            return page;
        },
        [](const struKeWenNeiRongInfo &mine, const QSet<QString> &inUse, Context &context, const Place &place) {
            // A folder "text7" gives the word "text", and with id 31 the new folder is "text31".
            // The id source is asked with the word, while the event keeps the full old folder.
            // Another id is drawn if that name is already used in the column.
            const QString word = CourseMergeItems::folderWord(mine.strHtmlDir);
            Place asked = place;
            asked.pageDir = word;
            int id = 0;
            QString dir;
            do {
                id = context.take(asked);
                dir = word + QString::number(id);
            } while (inUse.contains(dir));
            struKeWenNeiRongInfo page = mine;
            CourseMergeItems::givePageFolder(page, id, dir);
            Event &told = CourseMergeItems::tell(context, Event::Renumbered, Side::Mine, place);
            told.newId = id;
            told.newDir = dir;
            return page;
        },
        [](const struKeWenNeiRongInfo &page, const Place &parent) {
            Place place = parent;
            place.level = Level::Page;
            place.pageDir = page.strHtmlDir;
            place.pageTitle = page.strNeiRongText;
            return place;
        }};
    return items;
}

// ---- columns

const Items<struKeWenLanMu> &columns()
{
    static const Items<struKeWenLanMu> items{
        Level::Column,
        [](const struKeWenLanMu &c) { return QString::number(c.iLanMuId); },
        [](const struKeWenLanMu &a, const struKeWenLanMu &b) {
            // The stamp and the object name are not compared, as they are made from the ids and
            // not edited by themselves.
            return a.strLanMuText == b.strLanMuText && a.strLanMuImg == b.strLanMuImg && sameList(a.neiRongList, b.neiRongList, pages());
        },
        [](const struKeWenLanMu *base, const struKeWenLanMu &mine, const struKeWenLanMu &theirs, Context &context,
           const Place &place) {
            // Name, picture and pages are merged each by itself, so a rename on one side and a new
            // page on the other both end up in the column.
            struKeWenLanMu column = mine;
            column.strLanMuText = CourseMergeItems::pickName(base ? &base->strLanMuText : nullptr, mine.strLanMuText,
                                                             theirs.strLanMuText, context, place);
            column.strLanMuImg = CourseMergeItems::pick(base ? &base->strLanMuImg : nullptr, mine.strLanMuImg, theirs.strLanMuImg);
            column.neiRongList = mergeList(base ? base->neiRongList : QList<struKeWenNeiRongInfo>(), mine.neiRongList,
                                           theirs.neiRongList, pages(), context, place);
            return column;
        },
        [](const struKeWenLanMu &mine, const QSet<QString> &inUse, Context &context, const Place &place) {
            int id = 0;
            do
                id = context.take(place);
            while (inUse.contains(QString::number(id)));
            struKeWenLanMu column = mine;
            CourseMergeItems::giveColumnId(column, id);
            CourseMergeItems::tell(context, Event::Renumbered, Side::Mine, place).newId = id;
            return column;
        },
        [](const struKeWenLanMu &column, const Place &parent) {
            Place place = parent;
            place.level = Level::Column;
            place.columnId = column.iLanMuId;
            place.columnName = column.strLanMuText;
            return place;
        }};
    return items;
}

// The keys of list that other has too (and kept, where given), each once, in list's order.
QStringList common(const QStringList &list, const QStringList &other, const QSet<QString> *kept = nullptr)
{
    const QSet<QString> inOther(other.cbegin(), other.cend());
    QStringList keys;
    for (const QString &key : list) {
        if (inOther.contains(key) && (!kept || kept->contains(key)) && !keys.contains(key))
            keys << key;
    }
    return keys;
}

// Whether list's keys that base has too stand in another order than base's.
bool reordered(const QStringList &base, const QStringList &list)
{
    // Only the keys found in both lists are compared, so adding or removing is no reordering. With
    // base A B C D, a list A X D is in order, while C A is not: it gives C A against A C.
    return common(list, base) != common(base, list);
}

} // namespace

int CourseMergeItems::Context::take(const CourseMergeTypes::Place &where)
{
    int id = newId(where, taken);
    // A zero, negative or used id is refused, and the source is asked again with that id among the
    // taken ones. The id that passes is recorded at once, so the next item cannot get it.
    while (id <= 0 || taken.contains(id))
        id = newId(where, taken + QSet<int>{id});
    taken.insert(id);
    return id;
}

CourseMergeTypes::Event &CourseMergeItems::tell(Context &context, CourseMergeTypes::Event::Kind kind, CourseMergeTypes::Side by,
                                          const CourseMergeTypes::Place &place)
{
    Event event;
    event.kind = kind;
    event.by = by;
    event.place = place;
    context.events->append(event);
    // The reference is for filling in the new id or the other name right away. It should not be
    // held past the next call, as appending may move the events.
    return context.events->last();
}

bool CourseMergeItems::sameLesson(const Lesson &a, const Lesson &b)
{
    // The unit the lesson stands in is not part of the comparison, so a lesson moved elsewhere but
    // otherwise untouched counts as the same here.
    return a.outline.title == b.outline.title && a.record.keptItems == b.record.keptItems
           && sameList(a.record.lanMuList, b.record.lanMuList, columns());
}

CourseMergeItems::Lesson CourseMergeItems::mergeLesson(const Lesson *base, const Lesson &mine, const Lesson &theirs,
                                                       Context &context, const CourseMergeTypes::Place &place)
{
    // Starting from mine, whatever is not merged field by field below stays as mine has it.
    Lesson lesson = mine;
    lesson.outline.title = pickName(base ? &base->outline.title : nullptr, mine.outline.title, theirs.outline.title,
                                    context, place);
    lesson.record.keptItems = pick(base ? &base->record.keptItems : nullptr, mine.record.keptItems, theirs.record.keptItems);
    lesson.record.lanMuList = mergeList(base ? base->record.lanMuList : QList<struKeWenLanMu>(), mine.record.lanMuList,
                                        theirs.record.lanMuList, columns(), context, place);
    return lesson;
}

QString CourseMergeItems::pickName(const QString *base, const QString &mine, const QString &theirs, Context &context,
                                   const CourseMergeTypes::Place &place)
{
    // An event is due only if both sides left base's name and arrived at different ones. The same
    // rename on both sides, or an item without a base, raises none.
    if (base && mine != *base && theirs != *base && mine != theirs)
        tell(context, Event::NameOverridden, Side::Mine, place).otherName = theirs;
    return pick(base, mine, theirs);
}

QStringList CourseMergeItems::order(const QStringList &base, const QStringList &mine, const QStringList &theirs,
                                    const QSet<QString> &kept, Context &context, const CourseMergeTypes::Place &list)
{
    const bool mineOrder = reordered(base, mine);
    // Only kept items are weighed, so two orders that differ just in where a dropped item stood
    // raise no event.
    if (mineOrder && reordered(base, theirs) && common(mine, theirs, &kept) != common(theirs, mine, &kept))
        tell(context, Event::OrderOverridden, Side::Mine, list);
    // The leading list is mine if mine reordered, else theirs, also when neither did. The other
    // list then only adds what the leading one lacks.
    const QStringList &first = mineOrder ? mine : theirs;
    const QStringList &second = mineOrder ? theirs : mine;
    QStringList order;
    for (const QString &key : first) {
        if (kept.contains(key) && !order.contains(key))
            order << key;
    }
    for (int i = 0; i < second.size(); ++i) {
        const QString &key = second.at(i);
        if (!kept.contains(key) || order.contains(key))
            continue;
        // Each added key goes right behind its nearest predecessor already placed, or to the front
        // if there is none. With theirs A B X C and mine A Y B C, Y lands behind A: A Y B X C. A
        // run of additions keeps its order, because each one finds the one before it.
        int place = 0;
        for (int j = i - 1; j >= 0; --j) {
            const int at = order.indexOf(second.at(j));
            if (at >= 0) {
                place = at + 1;
                break;
            }
        }
        order.insert(place, key);
    }
    // What neither side lists here (kept by the merge, placed here) follows base's order.
    for (const QString &key : base) {
        if (kept.contains(key) && !order.contains(key))
            order << key;
    }
    return order;
}

// A name without trailing digits comes back unchanged, and one made of digits alone gives an empty
// word.
QString CourseMergeItems::folderWord(const QString &pageDir)
{
    int end = pageDir.size();
    while (end > 0 && pageDir.at(end - 1).isDigit())
        --end;
    return pageDir.left(end);
}

void CourseMergeItems::giveColumnId(struKeWenLanMu &column, int id)
{
    column.iLanMuId = id;
    column.strLanMuStamp = QString::number(id);
    // The name is built from the lesson id the column has at this moment: lesson 12 and id 61 give
    // "label_lanmu_12_61". If the lesson's id changes too, it must be set in the column
    // beforehand. The pages carry the column's id as well and have to follow.
    column.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(column.iKeWenId).arg(id);
    for (struKeWenNeiRongInfo &page : column.neiRongList)
        page.iLanMuId = id;
}

void CourseMergeItems::givePageFolder(struKeWenNeiRongInfo &page, int id, const QString &dir)
{
    page.iNeiRongId = id;
    page.strHtmlDir = dir;
    const int cut = page.strObjName.lastIndexOf(QLatin1Char('_'));
    // Only the part behind the last underscore is replaced by the new id; a name without one is
    // left as it is.
    if (cut >= 0)
        page.strObjName = page.strObjName.left(cut + 1) + QString::number(id);
}
