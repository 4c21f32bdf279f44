#include "coursemerge.h"

#include "coursetreefile.h"
#include "framefile.h"
#include "minframefile.h"
#include "scriptdatareader.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// How the items of one kind are merged: known by key, the same where the files hold them alike,
// and made one where both sides have them (base null where base has none).
template <typename T>
struct Items
{
    std::function<QString(const T &)> key;
    std::function<bool(const T &, const T &)> same;
    std::function<T(const T *base, const T &mine, const T &theirs)> both;
};

// The value one side changed since base; hers where both did (or base has none).
template <typename V>
V pick(const V *base, const V &mine, const V &theirs)
{
    return !base || !(mine == *base) ? mine : theirs;
}

template <typename T>
QStringList keysOf(const QList<T> &list, const Items<T> &items)
{
    QStringList keys;
    for (const T &item : list)
        keys << items.key(item);
    return keys;
}

// Whether list's keys that base has too stand in another order than base's.
bool reordered(const QStringList &base, const QStringList &list)
{
    const QSet<QString> inBase(base.cbegin(), base.cend());
    const QSet<QString> inList(list.cbegin(), list.cend());
    QStringList a;
    QStringList b;
    for (const QString &key : list) {
        if (inBase.contains(key))
            a << key;
    }
    for (const QString &key : base) {
        if (inList.contains(key))
            b << key;
    }
    return a != b;
}

template <typename T>
QList<T> mergeList(const QList<T> &base, const QList<T> &mine, const QList<T> &theirs, const Items<T> &items)
{
    const QStringList baseKeys = keysOf(base, items);
    const QStringList mineKeys = keysOf(mine, items);
    const QStringList theirKeys = keysOf(theirs, items);
    QHash<QString, T> kept;
    QStringList all = theirKeys + mineKeys;
    all.removeDuplicates();
    for (const QString &key : qAsConst(all)) {
        const int b = baseKeys.indexOf(key);
        const int m = mineKeys.indexOf(key);
        const int t = theirKeys.indexOf(key);
        const T *inBase = b >= 0 ? &base.at(b) : nullptr;
        if (m >= 0 && t >= 0)
            kept.insert(key, items.both(inBase, mine.at(m), theirs.at(t)));
        // Added by one side, or removed by the other after this one changed it: it stays.
        else if (m >= 0 && (!inBase || !items.same(*inBase, mine.at(m))))
            kept.insert(key, mine.at(m));
        else if (t >= 0 && (!inBase || !items.same(*inBase, theirs.at(t))))
            kept.insert(key, theirs.at(t));
    }
    // The order of the side that reordered (theirs where both or neither did); what the other
    // side alone has follows the item it follows there.
    const bool mineOrder = reordered(baseKeys, mineKeys) && !reordered(baseKeys, theirKeys);
    const QStringList &first = mineOrder ? mineKeys : theirKeys;
    const QStringList &second = mineOrder ? theirKeys : mineKeys;
    QStringList order;
    for (const QString &key : first) {
        if (kept.contains(key))
            order << key;
    }
    for (int i = 0; i < second.size(); ++i) {
        const QString &key = second.at(i);
        if (!kept.contains(key) || order.contains(key))
            continue;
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
    QList<T> merged;
    for (const QString &key : qAsConst(order))
        merged << kept.value(key);
    return merged;
}

// Two lists of the same items, in the same order, alike as the files hold them.
template <typename T>
bool sameList(const QList<T> &a, const QList<T> &b, const Items<T> &items)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [&items](const T &x, const T &y) {
        return items.key(x) == items.key(y) && items.same(x, y);
    });
}

// ---- pages, columns, lessons

const Items<struKeWenNeiRongInfo> &pages()
{
    static const Items<struKeWenNeiRongInfo> items{
        [](const struKeWenNeiRongInfo &p) { return p.strHtmlDir; },
        [](const struKeWenNeiRongInfo &a, const struKeWenNeiRongInfo &b) {
            return a.strNeiRongText == b.strNeiRongText && a.strHtmlSubDir == b.strHtmlSubDir && a.iVariant == b.iVariant;
        },
        [](const struKeWenNeiRongInfo *base, const struKeWenNeiRongInfo &mine, const struKeWenNeiRongInfo &theirs) {
            struKeWenNeiRongInfo page = mine;
            page.strNeiRongText = pick(base ? &base->strNeiRongText : nullptr, mine.strNeiRongText, theirs.strNeiRongText);
            // A page moved to another template folder: its folder and variant go together.
            const bool mineMoved = !base || mine.strHtmlSubDir != base->strHtmlSubDir || mine.iVariant != base->iVariant;
            if (!mineMoved) {
                page.strHtmlSubDir = theirs.strHtmlSubDir;
                page.iVariant = theirs.iVariant;
            }
            return page;
        }};
    return items;
}

const Items<struKeWenLanMu> &columns()
{
    static const Items<struKeWenLanMu> items{
        [](const struKeWenLanMu &c) { return QString::number(c.iLanMuId); },
        [](const struKeWenLanMu &a, const struKeWenLanMu &b) {
            return a.strLanMuText == b.strLanMuText && a.strLanMuImg == b.strLanMuImg && sameList(a.neiRongList, b.neiRongList, pages());
        },
        [](const struKeWenLanMu *base, const struKeWenLanMu &mine, const struKeWenLanMu &theirs) {
            struKeWenLanMu column = mine;
            column.strLanMuText = pick(base ? &base->strLanMuText : nullptr, mine.strLanMuText, theirs.strLanMuText);
            column.strLanMuImg = pick(base ? &base->strLanMuImg : nullptr, mine.strLanMuImg, theirs.strLanMuImg);
            column.neiRongList = mergeList(base ? base->neiRongList : QList<struKeWenNeiRongInfo>(), mine.neiRongList,
                                           theirs.neiRongList, pages());
            return column;
        }};
    return items;
}

const Items<struKeWenNeiRong> &lessons()
{
    static const Items<struKeWenNeiRong> items{
        [](const struKeWenNeiRong &l) { return QString::number(l.iKeWenId); },
        [](const struKeWenNeiRong &a, const struKeWenNeiRong &b) {
            return a.keptItems == b.keptItems && sameList(a.lanMuList, b.lanMuList, columns());
        },
        [](const struKeWenNeiRong *base, const struKeWenNeiRong &mine, const struKeWenNeiRong &theirs) {
            struKeWenNeiRong lesson = mine;
            lesson.keptItems = pick(base ? &base->keptItems : nullptr, mine.keptItems, theirs.keptItems);
            lesson.lanMuList = mergeList(base ? base->lanMuList : QList<struKeWenLanMu>(), mine.lanMuList,
                                         theirs.lanMuList, columns());
            return lesson;
        }};
    return items;
}

// ---- the tree: units and their lessons

bool sameLesson(const CourseOutline::Lesson &a, const CourseOutline::Lesson &b)
{
    return a.title == b.title && a.idText == b.idText;
}

const Items<CourseOutline::Lesson> &outlineLessons()
{
    static const Items<CourseOutline::Lesson> items{
        [](const CourseOutline::Lesson &l) { return l.idText; },
        &sameLesson,
        [](const CourseOutline::Lesson *base, const CourseOutline::Lesson &mine, const CourseOutline::Lesson &theirs) {
            CourseOutline::Lesson lesson = mine;
            lesson.title = pick(base ? &base->title : nullptr, mine.title, theirs.title);
            return lesson;
        }};
    return items;
}

const Items<CourseOutline::Unit> &units()
{
    static const Items<CourseOutline::Unit> items{
        [](const CourseOutline::Unit &u) { return u.title; },
        [](const CourseOutline::Unit &a, const CourseOutline::Unit &b) { return sameList(a.lessons, b.lessons, outlineLessons()) && a.kept == b.kept; },
        [](const CourseOutline::Unit *base, const CourseOutline::Unit &mine, const CourseOutline::Unit &theirs) {
            CourseOutline::Unit unit = mine;
            unit.kept = pick(base ? &base->kept : nullptr, mine.kept, theirs.kept);
            unit.lessons = mergeList(base ? base->lessons : QList<CourseOutline::Lesson>(), mine.lessons, theirs.lessons,
                                     outlineLessons());
            return unit;
        }};
    return items;
}

// A lesson moved to another unit (or a unit renamed) by one side while the other changed the
// unit it was in would stand twice: it stays where it comes first, and a unit left without any
// of its lessons (the same unit under its old title) goes.
void listEachLessonOnce(CourseOutline &outline)
{
    QSet<QString> listed;
    QList<CourseOutline::Unit> once;
    for (CourseOutline::Unit unit : qAsConst(outline.units)) {
        const bool had = !unit.lessons.isEmpty();
        QList<CourseOutline::Lesson> lessons;
        for (const CourseOutline::Lesson &lesson : qAsConst(unit.lessons)) {
            if (!listed.contains(lesson.idText)) {
                listed.insert(lesson.idText);
                lessons << lesson;
            }
        }
        unit.lessons = lessons;
        if (had && lessons.isEmpty() && unit.kept.isEmpty())
            continue;
        once << unit;
    }
    outline.units = once;
}

} // namespace

CourseMerge::Course CourseMerge::read(const QString &tree, const QString &frame, const QString &minFrame, int muBanType,
                                      bool *whole)
{
    if (whole) {
        *whole = true;
        for (const QString *text : {&tree, &frame, &minFrame}) {
            ScriptDataReader reader;
            *whole = *whole && reader.loadText(*text);
        }
    }
    Course course;
    const CourseTreeFile::Content content = CourseTreeFile::readText(tree);
    course.bg = content.bg;
    course.aboutUs = content.aboutUs;
    for (const CourseTreeFile::Unit &unit : content.units) {
        CourseOutline::Unit outlineUnit;
        outlineUnit.title = unit.title;
        outlineUnit.kept = unit.kept;
        for (const CourseTreeFile::Lesson &lesson : unit.lessons)
            outlineUnit.lessons << CourseOutline::Lesson{lesson.title, QString::number(lesson.id)};
        course.outline.units << outlineUnit;
    }
    const FrameFile::Variant variant = FrameFile::variantOf(muBanType);
    course.lessons = FrameFile::readText(variant, frame, [](int) { return 0; });
    FrameFile::mergeMinFrame(variant, course.lessons, MinFrameFile::readText(minFrame));
    return course;
}

CourseMerge::Course CourseMerge::merge(const Course &base, const Course &mine, const Course &theirs)
{
    Course merged;
    merged.bg = pick(&base.bg, mine.bg, theirs.bg);
    merged.aboutUs = pick(&base.aboutUs, mine.aboutUs, theirs.aboutUs);
    merged.outline.units = mergeList(base.outline.units, mine.outline.units, theirs.outline.units, units());
    listEachLessonOnce(merged.outline);
    merged.lessons = mergeList(base.lessons, mine.lessons, theirs.lessons, lessons());
    return merged;
}
