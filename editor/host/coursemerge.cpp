#include "coursemerge.h"

#include "courseidsource.h"
#include "coursemergeitems.h"
#include "coursetreefile.h"
#include "framefile.h"
#include "minframefile.h"
#include "scriptdatareader.h"

#include <QHash>

#include <algorithm>
#include <QStringList>

namespace {

using Event = CourseMerge::Event;
using Level = CourseMerge::Level;
using Place = CourseMerge::Place;
using Side = CourseMerge::Side;
using Lesson = CourseMergeItems::Lesson;

// One side's course as a tree: its units by key (base's "b<n>", a unit only this side has
// "<side><n>") in their order, its lessons by id text, and the unit each lesson stands in (its
// first place, where a file lists it twice).
struct Tree
{
    QStringList unitOrder;
    QHash<QString, CourseOutline::Unit> units;
    QHash<QString, Lesson> lessons;
    QHash<QString, QString> unitOf;
};

bool emptyUnit(const CourseOutline::Unit &unit)
{
    return unit.lessons.isEmpty() && unit.kept.isEmpty();
}

// Which of base's units each unit of a side is (-1: one the side added). A unit is base's of the
// same title (of several, the one sharing the most lessons), else the one holding the most of its
// lessons. The files name units by nothing else, so a unit sharing neither is one the side added
// (a unit the side removed may have stood at its place: never taken for it), except an empty
// unit where base has an empty one between the same matched units, which nothing else but its
// place could know after a rename.
QVector<int> matchUnits(const QList<CourseOutline::Unit> &base, const QList<CourseOutline::Unit> &side)
{
    QVector<int> match(side.size(), -1);
    QVector<bool> used(base.size(), false);
    const auto shared = [&](int b, int s) {
        int n = 0;
        for (const CourseOutline::Lesson &lesson : side.at(s).lessons) {
            for (const CourseOutline::Lesson &there : base.at(b).lessons) {
                if (there.idText == lesson.idText) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    };
    const auto best = [&](int s, bool byTitle, int least) {
        int found = -1;
        int most = least - 1;
        for (int b = 0; b < base.size(); ++b) {
            if (used.at(b) || (byTitle && base.at(b).title != side.at(s).title))
                continue;
            const int n = shared(b, s);
            if (n > most) {
                most = n;
                found = b;
            }
        }
        return found;
    };
    // A title shared with lessons first: of two units of one title, the one holding base's lessons.
    const QList<QPair<bool, int>> passes = {{true, 1}, {true, 0}, {false, 1}};
    for (const auto &pass : passes) {
        for (int s = 0; s < side.size(); ++s) {
            if (match.at(s) >= 0)
                continue;
            const int b = best(s, pass.first, pass.second);
            if (b >= 0) {
                match[s] = b;
                used[b] = true;
            }
        }
    }
    int before = -1;   // the base unit matched last, above s
    for (int s = 0; s < side.size(); ++s) {
        if (match.at(s) >= 0) {
            before = match.at(s);
            continue;
        }
        int after = base.size();   // the base unit matched next, below s
        for (int n = s + 1; n < side.size() && after == base.size(); ++n)
            after = match.at(n) >= 0 ? match.at(n) : after;
        if (!emptyUnit(side.at(s)))
            continue;
        for (int b = before + 1; b < after; ++b) {
            if (!used.at(b) && emptyUnit(base.at(b))) {
                match[s] = b;
                used[b] = true;
                before = b;
                break;
            }
        }
    }
    return match;
}

Tree treeOf(const CourseMerge::Course &course, const QVector<int> &match, const QString &side)
{
    Tree tree;
    QHash<int, int> recordOf;
    for (int i = course.lessons.size() - 1; i >= 0; --i)
        recordOf.insert(course.lessons.at(i).iKeWenId, i);
    for (int u = 0; u < course.outline.units.size(); ++u) {
        const CourseOutline::Unit &unit = course.outline.units.at(u);
        const QString key = match.value(u, -1) >= 0 ? QStringLiteral("b%1").arg(match.at(u)) : side + QString::number(u);
        tree.unitOrder << key;
        tree.units.insert(key, unit);
        for (const CourseOutline::Lesson &lesson : unit.lessons) {
            if (tree.lessons.contains(lesson.idText))
                continue;
            Lesson node;
            node.outline = lesson;
            const int record = recordOf.value(lesson.id(), -1);
            if (record >= 0)
                node.record = course.lessons.at(record);
            node.record.iKeWenId = lesson.id();
            tree.lessons.insert(lesson.idText, node);
            tree.unitOf.insert(lesson.idText, key);
        }
    }
    return tree;
}

QStringList lessonKeys(const CourseOutline::Unit &unit)
{
    QStringList keys;
    for (const CourseOutline::Lesson &lesson : unit.lessons)
        keys << lesson.idText;
    return keys;
}

// Whether a side changed base's unit at key: its title or kept entries, a lesson in it (changed,
// added, moved in) or their order. What left it (removed, moved out) changes nothing that stays.
bool changedUnit(const Tree &base, const QString &key, const Tree &side)
{
    const CourseOutline::Unit &was = base.units.value(key);
    const CourseOutline::Unit &now = side.units.value(key);
    if (was.title != now.title || !(was.kept == now.kept))
        return true;
    const QStringList before = lessonKeys(was);
    QStringList stayed;
    for (const QString &lesson : lessonKeys(now)) {
        if (!before.contains(lesson) || !CourseMergeItems::sameLesson(base.lessons.value(lesson), side.lessons.value(lesson)))
            return true;
        stayed << lesson;
    }
    QStringList order;
    for (const QString &lesson : before) {
        if (stayed.contains(lesson))
            order << lesson;
    }
    return order != stayed;
}

Place unitPlace(const CourseOutline::Unit &unit)
{
    Place place;
    place.level = Level::Unit;
    place.unitTitle = unit.title;
    return place;
}

Place lessonPlace(const Tree &tree, const QString &key)
{
    const Lesson &lesson = tree.lessons.value(key);
    Place place;
    place.level = Level::Lesson;
    place.unitTitle = tree.units.value(tree.unitOf.value(key)).title;
    place.lessonId = lesson.outline.id();
    place.lessonTitle = lesson.outline.title;
    return place;
}

QSet<int> columnIdsOf(const Tree &tree)
{
    QSet<int> ids;
    for (const Lesson &lesson : tree.lessons) {
        for (const struKeWenLanMu &column : lesson.record.lanMuList)
            ids.insert(column.iLanMuId);
    }
    return ids;
}

// Both sides added a lesson of one id, not alike: hers takes a new id, in every place of hers, and
// her columns whose ids the others use take new ones too.
void renumberLesson(Tree &mine, const QString &key, const QSet<int> &othersColumns, CourseMergeItems::Context &context)
{
    const Place was = lessonPlace(mine, key);
    const int id = context.take(was);
    const QString idText = QString::number(id);
    Lesson lesson = mine.lessons.take(key);
    lesson.outline.idText = idText;
    lesson.record.iKeWenId = id;
    QList<QPair<int, int>> columnIds;
    for (struKeWenLanMu &column : lesson.record.lanMuList) {
        column.iKeWenId = id;
        const int before = column.iLanMuId;
        if (othersColumns.contains(before)) {
            Place where = was;
            where.level = Level::Column;
            where.lessonId = id;
            where.columnId = before;
            where.columnName = column.strLanMuText;
            CourseMergeItems::giveColumnId(column, context.take(where));
        }
        columnIds << qMakePair(before, column.iLanMuId);
        column.strLanMuObjName = QStringLiteral("label_lanmu_%1_%2").arg(id).arg(column.iLanMuId);
        for (struKeWenNeiRongInfo &page : column.neiRongList)
            page.iKeWenId = id;
    }
    mine.lessons.insert(idText, lesson);
    mine.unitOf.insert(idText, mine.unitOf.take(key));
    for (CourseOutline::Unit &unit : mine.units) {
        for (CourseOutline::Lesson &listed : unit.lessons) {
            if (listed.idText == key)
                listed.idText = idText;
        }
    }
    Event &event = CourseMergeItems::tell(context, Event::Renumbered, Side::Mine, was);
    event.newId = id;
    event.columnIds = columnIds;
}

// A column id in two lessons (both sides added one apart): the column theirs has there keeps it
// (else the first), the others take new ids.
void columnsOnce(CourseMerge::Course &course, const Tree &theirs, CourseMergeItems::Context &context)
{
    const auto theirsHas = [&theirs](int lesson, int column) {
        const Lesson found = theirs.lessons.value(QString::number(lesson));
        return std::any_of(found.record.lanMuList.cbegin(), found.record.lanMuList.cend(),
                           [column](const struKeWenLanMu &c) { return c.iLanMuId == column; });
    };
    QHash<int, QList<QPair<int, int>>> places;   // column id -> (lesson index, column index)
    for (int l = 0; l < course.lessons.size(); ++l) {
        for (int c = 0; c < course.lessons.at(l).lanMuList.size(); ++c)
            places[course.lessons.at(l).lanMuList.at(c).iLanMuId] << qMakePair(l, c);
    }
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        QSet<int> lessons;
        for (const auto &at : it.value())
            lessons.insert(at.first);
        if (lessons.size() < 2)
            continue;
        int keeper = course.lessons.at(it.value().first().first).iKeWenId;
        for (const auto &at : it.value()) {
            if (theirsHas(course.lessons.at(at.first).iKeWenId, it.key())) {
                keeper = course.lessons.at(at.first).iKeWenId;
                break;
            }
        }
        for (const auto &at : it.value()) {
            struKeWenNeiRong &lesson = course.lessons[at.first];
            if (lesson.iKeWenId == keeper)
                continue;
            struKeWenLanMu &column = lesson.lanMuList[at.second];
            Place where;
            where.level = Level::Column;
            where.lessonId = lesson.iKeWenId;
            where.columnId = column.iLanMuId;
            where.columnName = column.strLanMuText;
            CourseMergeItems::giveColumnId(column, context.take(where));
            CourseMergeItems::tell(context, Event::Renumbered, Side::Mine, where).newId = column.iLanMuId;
        }
    }
}

// A side removed a unit that the other changed (a unit or a lesson in it): the unit stays whole,
// so the removing side is taken to have left it and its lessons as base had them (those it moved
// out before stay where it moved them), in its place. The lessons given back.
QStringList restoreUnit(Tree &removing, const Tree &base, const QString &key)
{
    CourseOutline::Unit unit = base.units.value(key);
    QList<CourseOutline::Lesson> lessons;
    QStringList back;
    for (const CourseOutline::Lesson &lesson : unit.lessons) {
        if (removing.lessons.contains(lesson.idText))
            continue;
        lessons << lesson;
        back << lesson.idText;
        removing.lessons.insert(lesson.idText, base.lessons.value(lesson.idText));
        removing.unitOf.insert(lesson.idText, key);
    }
    unit.lessons = lessons;
    removing.units.insert(key, unit);
    // In its place: after the unit before it in base that the removing side has.
    int place = 0;
    for (int i = base.unitOrder.indexOf(key) - 1; i >= 0 && place == 0; --i)
        place = removing.unitOrder.indexOf(base.unitOrder.at(i)) + 1;
    removing.unitOrder.insert(place, key);
    return back;
}

QStringList allKeys(const QStringList &a, const QStringList &b, const QStringList &c)
{
    QStringList keys = a + b + c;
    keys.removeDuplicates();
    return keys;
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

CourseMerge::Result CourseMerge::merge(const Course &base, const Course &mine, const Course &theirs, const NewId &newId)
{
    Result result;
    CourseMergeItems::Context context;
    context.events = &result.events;
    context.newId = newId ? newId : NewId([](const Place &, const QSet<int> &taken) { return CourseIdSource::nextIdAvoiding(taken); });
    for (const Course *course : {&base, &mine, &theirs})
        context.taken.unite(CourseIdSource::idsOf(course->lessons));
    for (const Course *course : {&base, &mine, &theirs}) {
        for (const CourseOutline::Unit &unit : course->outline.units) {
            for (const CourseOutline::Lesson &lesson : unit.lessons)
                context.taken.insert(lesson.id());
        }
    }

    const QVector<int> none;
    QVector<int> itself(base.outline.units.size());
    for (int i = 0; i < itself.size(); ++i)
        itself[i] = i;
    const Tree b = treeOf(base, itself, QStringLiteral("b"));
    Tree m = treeOf(mine, matchUnits(base.outline.units, mine.outline.units), QStringLiteral("m"));
    Tree t = treeOf(theirs, matchUnits(base.outline.units, theirs.outline.units), QStringLiteral("t"));

    // Lessons both added under one id, not alike, are two.
    const QSet<int> othersColumns = columnIdsOf(t) + columnIdsOf(b);
    for (const QString &key : m.lessons.keys()) {
        if (!b.lessons.contains(key) && t.lessons.contains(key)
            && !CourseMergeItems::sameLesson(m.lessons.value(key), t.lessons.value(key)))
            renumberLesson(m, key, othersColumns, context);
    }

    // Units: kept, removed, or kept whole where the other side changed what one removed (the
    // event then names the lessons it brings back, wherever they go).
    const QStringList unitKeys = allKeys(b.unitOrder, m.unitOrder, t.unitOrder);
    QSet<QString> keptUnits;
    QHash<int, QStringList> broughtBack;   // event index -> lessons given back with its unit
    for (const QString &key : unitKeys) {
        const bool inBase = b.units.contains(key);
        const bool inMine = m.units.contains(key);
        const bool inTheirs = t.units.contains(key);
        if (inMine && inTheirs) {
            keptUnits.insert(key);
        } else if (inMine || inTheirs) {
            const Side remover = inMine ? Side::Theirs : Side::Mine;
            Tree &keeper = inMine ? m : t;
            Tree &removing = inMine ? t : m;
            if (!inBase) {
                keptUnits.insert(key);
            } else if (!changedUnit(b, key, keeper)) {
                CourseMergeItems::tell(context, Event::Removed, remover, unitPlace(b.units.value(key)));
            } else {
                CourseMergeItems::tell(context, Event::KeptOverRemoval, remover, unitPlace(keeper.units.value(key)));
                broughtBack.insert(result.events.size() - 1, restoreUnit(removing, b, key));
                keptUnits.insert(key);
            }
        }
    }

    // Lessons: each once, wherever a side moved it.
    const QStringList keys = allKeys(b.lessons.keys(), m.lessons.keys(), t.lessons.keys());
    QHash<QString, Lesson> kept;
    QHash<QString, QString> placedIn;
    for (const QString &key : keys) {
        const bool inBase = b.lessons.contains(key);
        const bool inMine = m.lessons.contains(key);
        const bool inTheirs = t.lessons.contains(key);
        const Lesson *was = inBase ? &b.lessons.find(key).value() : nullptr;
        if (inMine && inTheirs) {
            kept.insert(key, CourseMergeItems::mergeLesson(was, m.lessons.value(key), t.lessons.value(key), context,
                                                           lessonPlace(m, key)));
        } else if (inMine || inTheirs) {
            const Tree &keeper = inMine ? m : t;
            const Side remover = inMine ? Side::Theirs : Side::Mine;
            // Moved to another unit, it is changed: kept where it was moved.
            if (!was) {
                kept.insert(key, keeper.lessons.value(key));
            } else if (CourseMergeItems::sameLesson(*was, keeper.lessons.value(key))
                       && keeper.unitOf.value(key) == b.unitOf.value(key)) {
                CourseMergeItems::tell(context, Event::Removed, remover, lessonPlace(b, key));
                continue;
            } else {
                CourseMergeItems::tell(context, Event::KeptOverRemoval, remover, lessonPlace(keeper, key));
                kept.insert(key, keeper.lessons.value(key));
            }
        } else {
            continue;
        }
        // Its unit: where one side moved it, there; else where base had it.
        const QString inB = b.unitOf.value(key);
        const QString inM = m.unitOf.value(key);
        const QString inT = t.unitOf.value(key);
        QStringList choices;
        if (!inM.isEmpty() && inM != inB)
            choices << inM;
        if (!inT.isEmpty() && inT != inB)
            choices << inT;
        choices << inB << inM << inT;
        QString unit;
        for (const QString &choice : qAsConst(choices)) {
            if (!choice.isEmpty() && keptUnits.contains(choice)) {
                unit = choice;
                break;
            }
        }
        placedIn.insert(key, unit);
    }

    for (auto it = broughtBack.cbegin(); it != broughtBack.cend(); ++it) {
        for (const QString &lesson : it.value()) {
            if (kept.contains(lesson))
                result.events[it.key()].lessonIds << lesson.toInt();
        }
    }

    // The tree: units in order, each with its fields merged and its lessons in order.
    const QStringList unitOrder = CourseMergeItems::order(b.unitOrder, m.unitOrder, t.unitOrder, keptUnits, context, Place());
    for (const QString &key : unitOrder) {
        const CourseOutline::Unit *inBase = b.units.contains(key) ? &b.units.find(key).value() : nullptr;
        const CourseOutline::Unit *inMine = m.units.contains(key) ? &m.units.find(key).value() : nullptr;
        const CourseOutline::Unit *inTheirs = t.units.contains(key) ? &t.units.find(key).value() : nullptr;
        CourseOutline::Unit unit = inMine ? *inMine : *inTheirs;
        if (inMine && inTheirs) {
            unit.title = CourseMergeItems::pickName(inBase ? &inBase->title : nullptr, inMine->title, inTheirs->title,
                                                   context, unitPlace(*inMine));
            unit.kept = CourseMergeItems::pick(inBase ? &inBase->kept : nullptr, inMine->kept, inTheirs->kept);
        }
        QSet<QString> here;
        for (auto it = placedIn.cbegin(); it != placedIn.cend(); ++it) {
            if (it.value() == key)
                here.insert(it.key());
        }
        Place list = unitPlace(unit);
        list.level = Level::Lesson;
        const QStringList order = CourseMergeItems::order(inBase ? lessonKeys(*inBase) : QStringList(),
                                                          inMine ? lessonKeys(*inMine) : QStringList(),
                                                          inTheirs ? lessonKeys(*inTheirs) : QStringList(), here, context, list);
        unit.lessons.clear();
        for (const QString &lessonKey : order) {
            const Lesson &lesson = kept.value(lessonKey);
            unit.lessons << lesson.outline;
            result.course.lessons << lesson.record;
        }
        result.course.outline.units << unit;
    }
    columnsOnce(result.course, t, context);
    result.course.bg = CourseMergeItems::pick(&base.bg, mine.bg, theirs.bg);
    result.course.aboutUs = CourseMergeItems::pick(&base.aboutUs, mine.aboutUs, theirs.aboutUs);
    return result;
}

CourseMerge::Course CourseMerge::renumbered(const Course &course, const QList<Event> &events)
{
    Course changed = course;
    for (const Event &event : events) {
        if (event.kind != Event::Renumbered || event.by != Side::Mine)
            continue;
        const Place &place = event.place;
        if (place.level == Level::Lesson) {
            for (CourseOutline::Unit &unit : changed.outline.units) {
                for (CourseOutline::Lesson &lesson : unit.lessons) {
                    if (lesson.id() == place.lessonId)
                        lesson.idText = QString::number(event.newId);
                }
            }
        }
        for (struKeWenNeiRong &lesson : changed.lessons) {
            if (lesson.iKeWenId != place.lessonId)
                continue;
            if (place.level == Level::Lesson) {
                lesson.iKeWenId = event.newId;
                for (struKeWenLanMu &column : lesson.lanMuList) {
                    for (const auto &ids : event.columnIds) {
                        if (ids.first == column.iLanMuId && ids.second != ids.first) {
                            CourseMergeItems::giveColumnId(column, ids.second);
                            break;
                        }
                    }
                    column.iKeWenId = event.newId;
                    for (struKeWenNeiRongInfo &page : column.neiRongList)
                        page.iKeWenId = event.newId;
                }
                continue;
            }
            for (struKeWenLanMu &column : lesson.lanMuList) {
                if (column.iLanMuId != place.columnId)
                    continue;
                if (place.level == Level::Column) {
                    CourseMergeItems::giveColumnId(column, event.newId);
                    continue;
                }
                for (struKeWenNeiRongInfo &page : column.neiRongList) {
                    if (page.strHtmlDir == place.pageDir)
                        CourseMergeItems::givePageFolder(page, event.newId, event.newDir);
                }
            }
        }
    }
    return changed;
}
