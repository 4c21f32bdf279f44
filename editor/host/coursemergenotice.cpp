/*
 * Turns the events of a merge and the places whose files could not be had into the text the
 * teacher reads. text() filters the events, gives each lost place to the kept item it lies in, and
 * has line() word each event; place() names the items for all of them, and missingQuestion()
 * builds its question from the same names. Nothing is stored between calls, so the order of the
 * lines follows the order of the events, with the lost places no event claimed at the end.
 */
#include "coursemergenotice.h"

#include "removedfolders.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

using Event = CourseMerge::Event;
using Level = CourseMerge::Level;
using Place = CourseMerge::Place;
using Side = CourseMerge::Side;

// The two texts arrive as untranslated literals and are looked up here, so the caller marks them
// with QT_TRANSLATE_NOOP under the context that tr() uses, or the translation tools would not find
// them.
QString quoted(const QString &name, const char *withName, const char *without)
{
    return name.isEmpty() ? CourseMergeNotice::tr(without) : CourseMergeNotice::tr(withName).arg(name);
}

// A lesson told gone with its unit is told as the unit.
bool goneWithItsUnit(const Event &event, const QList<Event> &events)
{
    // The unit's own event has to be by the same side: a lesson one side removed is still told
    // when it was the other side that removed the unit.
    return event.kind == Event::Removed && event.place.level == Level::Lesson
           && std::any_of(events.cbegin(), events.cend(), [&event](const Event &other) {
                  return other.kind == Event::Removed && other.by == event.by && other.place.level == Level::Unit
                         && other.place.unitTitle == event.place.unitTitle;
              });
}

// A list by its items and the item it lies in ("课文“秋天”里栏目的顺序").
QString listName(const Place &list)
{
    // Raising the level of a copy is enough to name the parent, since a place carries the titles
    // of the items it lies in: a Column list becomes its Lesson, "课文“秋天”里栏目的顺序".
    Place parent = list;
    switch (list.level) {
    case Level::Unit:
        return CourseMergeNotice::tr("单元的顺序");
    case Level::Lesson:
        parent.level = Level::Unit;
        return CourseMergeNotice::tr("%1里课文的顺序").arg(CourseMergeNotice::place(parent));
    case Level::Column:
        parent.level = Level::Lesson;
        return CourseMergeNotice::tr("%1里栏目的顺序").arg(CourseMergeNotice::place(parent));
    case Level::Page:
        parent.level = Level::Column;
        return CourseMergeNotice::tr("%1里页面的顺序").arg(CourseMergeNotice::place(parent));
    }
    return QString();
}

// Whether inner lies in outer (a lesson in its unit, a column in its lesson, a page in its column).
bool liesIn(const Place &inner, const Place &outer)
{
    // Relies on Level being declared from the outside in (Unit, Lesson, Column, Page). An item
    // does not lie in itself, nor in another of its own level.
    if (inner.level <= outer.level)
        return false;
    switch (outer.level) {
    case Level::Unit:
        return inner.unitTitle == outer.unitTitle;
    case Level::Lesson:
        return inner.lessonId == outer.lessonId;
    case Level::Column:
        // A column is matched by its lesson's id as well, so an equal column id in another lesson
        // does not count.
        return inner.lessonId == outer.lessonId && inner.columnId == outer.columnId;
    case Level::Page:
        break;
    }
    return false;
}

// lost: what of it was not kept, its folders not to be had.
QString line(const Event &event, const QStringList &lost)
{
    const QString where = CourseMergeNotice::place(event.place);
    switch (event.kind) {
    case Event::KeptOverRemoval:
        if (!lost.isEmpty()) {
            // A non-empty list changes the sentence from kept whole to kept except for these
            // parts.
            const QString parts = lost.join(CourseMergeNotice::tr("、"));
            return (event.by == Side::Mine
                        ? CourseMergeNotice::tr("%1：你删除了它，但另一边改过它或它里面的内容，所以它保留了下来，找得到的文件也放回了原处；"
                                                "其中%2的文件找不到了，没有保留。")
                        : CourseMergeNotice::tr("%1：另一边删除了它，但你改过它或它里面的内容，所以它保留了下来；"
                                                "其中%2的文件找不到了，没有保留。"))
                .arg(where, parts);
        }
        return (event.by == Side::Mine ? CourseMergeNotice::tr("%1：你删除了它，但另一边改过它或它里面的内容，所以它整个保留了下来，文件也放回了原处。")
                                       : CourseMergeNotice::tr("%1：另一边删除了它，但你改过它或它里面的内容，所以它整个保留了下来。"))
            .arg(where);
    case Event::Removed:
        // Worded for a removal by the other side only; text() drops her own removals before they
        // get here.
        return CourseMergeNotice::tr("%1：另一边删除了它，这里也去掉了。它的文件放在课程文件夹里存放删除内容的地方（位置写在当天的日志里），%2天内可以找回。")
            .arg(where)
            .arg(RemovedFolders::kKeepDays);
    case Event::Renumbered:
        return CourseMergeNotice::tr("%1：两边各自新建了编号相同的一项，现在两项都在，你的这一项换了新的编号和文件夹。").arg(where);
    case Event::NameOverridden:
        // Both values go into one arg() call, which fills the markers in a single pass, so a "%2"
        // typed in a name stays as it is.
        return CourseMergeNotice::tr("%1：两边都改了名字，用的是你的，另一边改成的是“%2”。").arg(where, event.otherName);
    case Event::OrderOverridden:
        return CourseMergeNotice::tr("%1：两边都调整了顺序，而且调得不一样，用的是你刚保存的顺序，另一边调好的顺序没有用上。")
            .arg(listName(event.place));
    }
    return QString();
}

} // namespace

QString CourseMergeNotice::place(const Place &place)
{
    const QString unit = quoted(place.unitTitle, QT_TRANSLATE_NOOP("CourseMergeNotice", "单元“%1”"),
                                QT_TRANSLATE_NOOP("CourseMergeNotice", "一个单元"));
    const QString lesson = quoted(place.lessonTitle, QT_TRANSLATE_NOOP("CourseMergeNotice", "课文“%1”"),
                                  QT_TRANSLATE_NOOP("CourseMergeNotice", "一个课文"));
    const QString column = quoted(place.columnName, QT_TRANSLATE_NOOP("CourseMergeNotice", "栏目“%1”"),
                                  QT_TRANSLATE_NOOP("CourseMergeNotice", "一个栏目"));
    const QString page = quoted(place.pageTitle, QT_TRANSLATE_NOOP("CourseMergeNotice", "页面“%1”"),
                                QT_TRANSLATE_NOOP("CourseMergeNotice", "一个页面"));
    switch (place.level) {
    case Level::Unit:
        return unit;
    case Level::Lesson:
        return lesson;
    case Level::Column:
        // The unit is left out from the lesson level down; a page reads "课文“秋天”栏目“练习”的页面“…”".
        return tr("%1的%2").arg(lesson, column);
    case Level::Page:
        return tr("%1%2的%3").arg(lesson, column, page);
    }
    return QString();
}

bool CourseMergeNotice::tellsMore(const QList<Event> &events)
{
    // Her own removals do not count, as she knows of them: a list holding just those, or an empty
    // one, gives false.
    return std::any_of(events.cbegin(), events.cend(),
                       [](const Event &event) { return !(event.kind == Event::Removed && event.by == Side::Mine); });
}

QString CourseMergeNotice::text(const QString &course, const QList<Event> &events, const QList<Place> &lost)
{
    const QString opening = tr("你打开课程“%1”以后，另一个程序也保存了它的课程文件。").arg(course);
    // Lost places alone are enough to rule out this sentence, even with no event to tell.
    if (!tellsMore(events) && lost.isEmpty())
        return opening + tr("两边对课文、栏目和页面的修改都保留下来了，课程会按保存后的样子重新读入。");
    // What was not kept of an item kept over a removal is told with it: kept, but not whole.
    QList<Place> untold = lost;
    QStringList lines;
    for (const Event &event : events) {
        if ((event.kind == Event::Removed && event.by == Side::Mine) || goneWithItsUnit(event, events))
            continue;
        QStringList lostOfIt;
        if (event.kind == Event::KeptOverRemoval) {
            // A place is taken out once claimed, so it is told once: a lost page goes to the first
            // kept item in the events that contains it, be that its unit, lesson or column.
            for (auto it = untold.begin(); it != untold.end();) {
                if (liesIn(*it, event.place)) {
                    lostOfIt << place(*it);
                    it = untold.erase(it);
                } else {
                    ++it;
                }
            }
        }
        lines << line(event, lostOfIt);
    }
    // What is left lies in no kept item told above, which includes a lost place that is itself the
    // kept item, since liesIn() wants a deeper level.
    for (const Place &item : qAsConst(untold))
        lines << tr("%1：它的文件找不到了，没有保留。").arg(place(item));
    return opening + tr("两边的修改合在了一起，课程会按保存后的样子重新读入：") + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

QString CourseMergeNotice::missingQuestion(const QString &course, const QList<Place> &missing)
{
    QStringList items;
    for (const Place &item : missing)
        items << place(item);
    // Different places can come out in the same words, such as two untitled pages of one column;
    // the question names them once.
    items.removeDuplicates();
    return tr("你打开课程“%1”以后，另一个程序也保存了它的课程文件。一边删除了%2，另一边改过它，"
              "本应整个保留下来，但它的文件找不到了。保留还找得到的部分，还是把它删除？")
        .arg(course, items.join(tr("、")));
}
