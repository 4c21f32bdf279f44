// The merge of two editors' course files works on the course as one tree: each item is kept or
// removed once with everything under it, two items added apart are two even with one id, a
// removal meets a change below it as a change of the whole (a lesson moved elsewhere included),
// a unit keeps its identity across a rename and a unit added is never taken for one removed, and
// the order of the side that reordered a list holds (hers, the later save, where both did). Each
// case runs in both orders (teacher A's save as hers, then teacher B's). What she is told says
// what was kept and what was not.

#include <QtTest>

#include "coursemerge.h"
#include "coursemergenotice.h"
#include "coursenotation.h"

namespace {

using Event = CourseMerge::Event;

// An event as a row names it: what, the item, and which teacher's save (A or B) did it.
QString described(const Event &event, bool aIsMine)
{
    // The tables are indexed by the enum values themselves, so the strings must stand in the order
    // of Event's kinds and of CourseMerge::Level. A kind or level inserted in the middle of either
    // enum would shift the words and make rows fail with misleading text.
    static const char *kinds[] = {"removed", "kept", "renumbered", "overridden", "order"};
    static const char *levels[] = {"unit", "lesson", "column", "page"};
    const CourseMerge::Place &p = event.place;
    // A unit is named by its title, a page by its folder, and lessons and columns by their number.
    // For a renumbered item the place still holds the old id, so a row reads "lesson 12 to 900".
    const QString item = p.level == CourseMerge::Level::Unit     ? p.unitTitle
                         : p.level == CourseMerge::Level::Lesson ? QString::number(p.lessonId)
                         : p.level == CourseMerge::Level::Column ? QString::number(p.columnId)
                                                                 : p.pageDir;
    // Event sides are relative to the merge (Mine or Theirs), while the rows name teachers. In the
    // second run B's save is Mine, so a removal by Theirs gives false == false, which is true, and
    // prints "by A", the same text as in the first run.
    const bool byA = (event.by == CourseMerge::Side::Mine) == aIsMine;
    // A list is no single item, so this case returns early with its own wording and no teacher:
    // the order that lost is that of whoever is Theirs in the run, which would differ between the
    // two runs.
    if (event.kind == Event::OrderOverridden) {
        // A list by its items' level and the item it lies in.
        const QString in = p.level == CourseMerge::Level::Unit     ? QString()
                           : p.level == CourseMerge::Level::Lesson ? " in " + p.unitTitle
                           : p.level == CourseMerge::Level::Column ? " in " + QString::number(p.lessonId)
                                                                   : " in " + QString::number(p.columnId);
        return QStringLiteral("order %1s").arg(QLatin1String(levels[int(p.level)])) + in;
    }
    // The three-argument form of arg() substitutes in one pass, so a title that happened to
    // contain a %1 would not be expanded again.
    QString text = QStringLiteral("%1 %2 %3").arg(QLatin1String(kinds[event.kind]), QLatin1String(levels[int(p.level)]), item);
    // Only these two kinds name a teacher. In both it is the one who removed the item: "kept
    // column 21 by A" means that A removed it and B's change kept it.
    if (event.kind == Event::Removed || event.kind == Event::KeptOverRemoval)
        text += byA ? " by A" : " by B";
    if (!event.lessonIds.isEmpty()) {
        QStringList ids;
        for (const int id : event.lessonIds)
            ids << QString::number(id);
        text += " with " + ids.join(',');
    }
    // A page is renamed by folder and the other levels by number, so a filled newDir is what tells
    // a page here, for instance "page line5 to line901".
    if (event.kind == Event::Renumbered)
        text += " to " + (event.newDir.isEmpty() ? QString::number(event.newId) : event.newDir);
    return text;
}

// Parses the three notations and merges them with a predictable source of new ids, so that the
// rows can spell out the ids a collision leads to.
CourseMerge::Result merged(const QString &base, const QString &mine, const QString &theirs)
{
    // Numbering starts at 900, above the ids used in the rows, so a renumbered item stands out.
    // The counter is local to the call, so both runs of a row start from 900 again.
    int next = 900;
    return CourseMerge::merge(Notation::parse(base), Notation::parse(mine), Notation::parse(theirs),
                              [&next](const CourseMerge::Place &, const QSet<int> &taken) {
                                  // The counter is not advanced after an id is handed out; it
                                  // moves on only when the merge reports that id as taken. A
                                  // second request in one merge gives 901 because 900 is in the
                                  // set by then.
                                  while (taken.contains(next))
                                      ++next;
                                  return next;
                              });
}

// The notation is unit[lesson#id{column#id(page@folder)}], with commas between siblings and
// semicolons between units. Here lesson 10 has two columns with three pages, while lessons 11 and
// 13 are empty, so rows can change something at any of the four levels.
const char kBase[] = "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]";

} // namespace

// Most cases are rows of oneTree, written in the course notation and run with the saves in both
// roles. The other two tests cover what follows a merge: bringing her own copy in line with the
// renumbering, and wording the notice.
class TstCourseMerge : public QObject
{
    Q_OBJECT

private slots:
    // Two teachers' saves of one course (base), A's and B's, each merged as hers and as theirs.
    // expected: the course when A's save is hers; swapped: when B's is ("" where the same).
    void oneTree_data()
    {
        // The values of a row follow the order of these columns, and oneTree() fetches them by the
        // same names and types. A column added or renamed here has to be changed there too, or the
        // fetch fails when the test runs.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("swapped");
        QTest::addColumn<QStringList>("events");   // as with A's save hers; swapped: the by's trade

        // Both sides used id 12 for different lessons. Hers takes the new id and theirs keeps 12,
        // so the renumbered lesson changes with the run: 春天 becomes 900 when A's save is hers, 夏天
        // when B's is. The event text is the same both times.
        QTest::newRow("lessons added in the same second are two")
            << kBase << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,春天#12{朗读#30(读@line12)}];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,夏天#12{写话#31(写@write12)}];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,春天#900{朗读#30(读@line12)},夏天#12{写话#31(写@write12)}];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,夏天#900{写话#31(写@write12)},春天#12{朗读#30(读@line12)}];第二单元[春雨#13]"
            << QStringList{"renumbered lesson 12 to 900"};
        // Only the id in collision changes: 12 and 13 stay, and 14 on her side becomes 900. At one
        // insertion point her new lessons come before theirs, in both runs.
        QTest::newRow("several lessons added, one of them in the other's second")
            << "第一单元[秋天#10]" << "第一单元[秋天#10,一#12,二#13,三#14]" << "第一单元[秋天#10,四#14]"
            << "第一单元[秋天#10,一#12,二#13,三#900,四#14]" << "第一单元[秋天#10,四#900,一#12,二#13,三#14]"
            << QStringList{"renumbered lesson 14 to 900"};
        // Columns and pages draw on the same run of numbers. Column 22 gets 900 first, so the page
        // gets 901, and its folder keeps its prefix: line5 becomes line901.
        QTest::newRow("columns and pages added apart under one id are two")
            << "第一单元[秋天#10{课文#20(连一连@line1)}]" << "第一单元[秋天#10{课文#20(连一连@line1,甲@line5),朗读#22}]"
            << "第一单元[秋天#10{课文#20(连一连@line1,乙@line5),写话#22}]"
            << "第一单元[秋天#10{课文#20(连一连@line1,甲@line901,乙@line5),朗读#900,写话#22}]"
            << "第一单元[秋天#10{课文#20(连一连@line1,乙@line901,甲@line5),写话#900,朗读#22}]"
            << QStringList{"renumbered column 22 to 900", "renumbered page line5 to line901"};
        // The column inside the renumbered lesson collides as well and becomes 901, yet only the
        // lesson is reported. An event for the column would make this row fail.
        QTest::newRow("lessons and their columns added apart under one id")
            << "一[甲#1]" << "一[甲#1,乙#2{朗读#5}]" << "一[甲#1,丙#2{写话#5}]" << "一[甲#1,乙#900{朗读#901},丙#2{写话#5}]"
            << "一[甲#1,丙#900{写话#901},乙#2{朗读#5}]" << QStringList{"renumbered lesson 2 to 900"};
        // Column ids must be unique across the whole course and not just within a lesson: column 5
        // in lesson 1 and column 5 in lesson 2 still collide.
        QTest::newRow("columns added apart under one id in two lessons")
            << "一[甲#1,乙#2]" << "一[甲#1{朗读#5},乙#2]" << "一[甲#1,乙#2{写话#5}]" << "一[甲#1{朗读#900},乙#2{写话#5}]"
            << "一[甲#1{朗读#5},乙#2{写话#900}]" << QStringList{"renumbered column 5 to 900"};
        // Equal id and equal content on both sides make one item, with no renumbering and nothing
        // to tell.
        QTest::newRow("the same lesson added by both is one")
            << "第一单元[秋天#10]" << "第一单元[秋天#10,春天#12{朗读#30}]" << "第一单元[秋天#10,春天#12{朗读#30}]"
            << "第一单元[秋天#10,春天#12{朗读#30}]" << "" << QStringList{};
        QTest::newRow("a column removed that the other renamed stays")
            << kBase << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练一练#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练一练#21(做一做@line3)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{"kept column 21 by A"};
        QTest::newRow("a page removed that the other renamed stays")
            << kBase << "第一单元[秋天#10{课文#20(连一连@line1),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{"kept page line2 by A"};
        // The change lies two levels below the removed lesson, on a page. The lesson comes back
        // with all its columns, and the event names the lesson, the item that was removed, and not
        // the page.
        QTest::newRow("a lesson removed whose page the other renamed stays whole")
            << kBase << "第一单元[冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连连看@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连连看@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{"kept lesson 10 by A"};
        QTest::newRow("a lesson removed that the other renamed stays whole")
            << kBase << "第一单元[冬天#11];第二单元[春雨#13]"
            << "第一单元[秋色#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋色#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{"kept lesson 10 by A"};
        QTest::newRow("a column added to a lesson the other removed")
            << kBase
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3),写话#22(写@write22)},冬天#11];第二单元[春雨#13]"
            << "第一单元[冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3),写话#22(写@write22)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{"kept lesson 10 by B"};
        // B's save equals base here, so nothing stands against the removal and it holds. This is
        // the counterpart of the rows above, where any change below the lesson keeps it.
        QTest::newRow("a lesson removed that the other left")
            << kBase << "第一单元[冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[冬天#11];第二单元[春雨#13]" << "" << QStringList{"removed lesson 10 by A"};
        QTest::newRow("a unit removed whose lesson the other renamed stays whole")
            << kBase << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春风#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春风#13]" << ""
            << QStringList{"kept unit 第二单元 by A with 13"};
        // Lesson 14 was added to another unit, so it does not count as a change of the removed
        // one. The unit and its lesson 13 are reported as separate removals, unlike a kept unit,
        // whose single event lists its lessons.
        QTest::newRow("a unit removed that the other left goes with its lessons")
            << kBase << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,大雪#14];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,大雪#14]" << ""
            << QStringList{"removed unit 第二单元 by A", "removed lesson 13 by A"};
        // The titles no longer match, but the units share lessons 10 and 11, so 第一组 is still
        // base's 第一单元 and receives the lesson B added to it.
        QTest::newRow("a unit renamed that the other added a lesson to")
            << kBase << "第一组[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,大雪#14];第二单元[春雨#13]"
            << "第一组[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11,大雪#14];第二单元[春雨#13]" << ""
            << QStringList{};
        // There are no lessons to recognise the renamed unit by. It still has to count as base's
        // 第一单元, while 新单元, which stands beside the old title in B's save, counts as added.
        QTest::newRow("an empty unit renamed, a unit added after it")
            << "第一单元[];第二单元[春雨#13]" << "第一组[];第二单元[春雨#13]" << "第一单元[];新单元[];第二单元[春雨#13]"
            << "第一组[];新单元[];第二单元[春雨#13]" << "" << QStringList{};
        // A unit that shares neither title nor lessons with base is one the side added: hers,
        // never base's unit that she removed at its place.
        const QString autumn = "秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)}";
        // The event lists 10 and 11 although only 10 was changed, because the unit returns whole.
        // It returns to its place before 第二单元, and the unit A added stays last.
        QTest::newRow("a unit removed and one added, a lesson in it renamed by the other")
            << kBase << "第二单元[春雨#13];第三单元[]" << "第一单元[秋色#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋色#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13];第三单元[]" << ""
            << QStringList{"kept unit 第一单元 by A with 10,11"};
        QTest::newRow("a unit removed and one added with a lesson, the other added a lesson to it")
            << kBase << "第二单元[春雨#13];第三单元[新课#15]" << "第一单元[" + autumn + ",冬天#11,大雪#14];第二单元[春雨#13]"
            << "第一单元[" + autumn + ",冬天#11,大雪#14];第二单元[春雨#13];第三单元[新课#15]" << ""
            << QStringList{"kept unit 第一单元 by A with 10,11"};
        QTest::newRow("a unit removed and one added above, the other renamed it")
            << kBase << "第三单元[];第二单元[春雨#13]" << "第一组[" + autumn + ",冬天#11];第二单元[春雨#13]"
            << "第一组[" + autumn + ",冬天#11];第三单元[];第二单元[春雨#13]" << ""
            << QStringList{"kept unit 第一组 by A with 10,11"};
        QTest::newRow("an empty unit removed and one added below, the other renamed it")
            << "第一单元[];第二单元[春雨#13]" << "第二单元[春雨#13];第三单元[]" << "第一组[];第二单元[春雨#13]"
            << "第一组[];第二单元[春雨#13];第三单元[]" << "" << QStringList{"kept unit 第一组 by A"};
        // Two units share a title in A's save, so the title alone cannot tell them apart. Lesson
        // 13 marks the second one as base's, and B's new title must go to that one and leave the
        // added empty unit alone.
        QTest::newRow("a unit added under a unit's title, the other renamed that unit")
            << "第一单元[秋天#10];第二单元[春雨#13]" << "第一单元[秋天#10];第二单元[];第二单元[春雨#13]"
            << "第一单元[秋天#10];第二组[春雨#13]" << "第一单元[秋天#10];第二单元[];第二组[春雨#13]" << "" << QStringList{};
        // What left a unit changes nothing that stays in it; a lesson moved is changed.
        QTest::newRow("a lesson moved out of a unit the other removed stays where it was moved")
            << kBase << "第一单元[冬天#11];第二单元[春雨#13," + autumn + "]" << "第二单元[春雨#13]"
            << "第二单元[春雨#13," + autumn + "]" << ""
            << QStringList{"kept lesson 10 by B", "removed unit 第一单元 by B", "removed lesson 11 by B"};
        // Lesson 10 stays in 第二单元, where A moved it, and is still listed in the kept unit's event,
        // which names the lessons the unit had in base. It gets no event of its own.
        QTest::newRow("a unit renamed and a lesson moved out of it, the other removed it")
            << kBase << "第一组[冬天#11];第二单元[春雨#13," + autumn + "]" << "第二单元[春雨#13]"
            << "第一组[冬天#11];第二单元[春雨#13," + autumn + "]" << "" << QStringList{"kept unit 第一组 by B with 10,11"};
        QTest::newRow("a lesson removed that the other moved stays where it was moved")
            << kBase << "第一单元[冬天#11];第二单元[春雨#13]" << "第一单元[冬天#11];第二单元[春雨#13," + autumn + "]"
            << "第一单元[冬天#11];第二单元[春雨#13," + autumn + "]" << "" << QStringList{"kept lesson 10 by A"};
        // Taking a lesson out is not a change that saves the unit from the other's removal. Lesson
        // 11 was removed by both sides and is not reported; lesson 10 went only through B's
        // removal and is.
        QTest::newRow("a lesson removed from a unit the other removed")
            << kBase << "第一单元[" + autumn + "];第二单元[春雨#13]" << "第二单元[春雨#13]" << "第二单元[春雨#13]" << ""
            << QStringList{"removed unit 第一单元 by B", "removed lesson 10 by B"};
        // A's unit is known by its lessons and B's, now empty, by its title. Both lead to the same
        // base unit, so the new title and the moves combine without an event.
        QTest::newRow("a unit renamed while the other moved its lessons out")
            << "第一单元[秋天#10,冬天#11];第二单元[春雨#13]" << "一[秋天#10,冬天#11];第二单元[春雨#13]"
            << "第一单元[];第二单元[春雨#13,秋天#10,冬天#11]" << "一[];第二单元[春雨#13,秋天#10,冬天#11]" << ""
            << QStringList{};
        QTest::newRow("a lesson moved to another unit that the other renamed")
            << kBase << "第一单元[冬天#11];第二单元[春雨#13,秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)}]"
            << "第一单元[秋色#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[冬天#11];第二单元[春雨#13,秋色#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)}]" << ""
            << QStringList{};
        // An added item follows the neighbour it was put after: 14 came after 10 in B's save, so
        // the reordered 11,10 becomes 11,10,14 and not 11,14,10.
        QTest::newRow("lessons reordered, a lesson added after the first")
            << "第一单元[秋天#10,冬天#11]" << "第一单元[冬天#11,秋天#10]" << "第一单元[秋天#10,大雪#14,冬天#11]"
            << "第一单元[冬天#11,秋天#10,大雪#14]" << "" << QStringList{};
        QTest::newRow("columns reordered, one renamed")
            << kBase << "第一单元[秋天#10{练习#21(做一做@line3),课文#20(连一连@line1,读一读@line2)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文朗读#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{练习#21(做一做@line3),课文朗读#20(连一连@line1,读一读@line2)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{};
        // The new page was last in B's save, but what counts is that it followed line2. With A's
        // order line2,line1 it lands between them.
        QTest::newRow("pages reordered, a page added at the end")
            << kBase << "第一单元[秋天#10{课文#20(读一读@line2,连一连@line1),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2,写一写@line4),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]"
            << "第一单元[秋天#10{课文#20(读一读@line2,写一写@line4,连一连@line1),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]" << ""
            << QStringList{};
        QTest::newRow("units reordered, one renamed")
            << kBase << "第二单元[春雨#13];第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11]"
            << "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二组[春雨#13]"
            << "第二组[春雨#13];第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11]" << ""
            << QStringList{};
        // Both reordered one list apart: hers holds (her save is the later), and she is told.
        const QString reorderBase = "一[甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2,丙#3];二[丁#4];三[]";
        // The two saves hold different rotations of the same three units, so no order satisfies
        // both. Expected and swapped are therefore each side's own order, and the event names only
        // the list.
        QTest::newRow("both reordered the units")
            << reorderBase << "二[丁#4];三[];一[甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2,丙#3]"
            << "三[];一[甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2,丙#3];二[丁#4]"
            << "二[丁#4];三[];一[甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2,丙#3]"
            << "三[];一[甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2,丙#3];二[丁#4]" << QStringList{"order units"};
        QTest::newRow("both reordered a unit's lessons")
            << reorderBase << "一[乙#2,丙#3,甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7}];二[丁#4];三[]"
            << "一[丙#3,甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2];二[丁#4];三[]"
            << "一[乙#2,丙#3,甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7}];二[丁#4];三[]"
            << "一[丙#3,甲#1{子#5(页一@line1,页二@line2,页三@line3),丑#6,寅#7},乙#2];二[丁#4];三[]" << QStringList{"order lessons in 一"};
        QTest::newRow("both reordered a lesson's columns")
            << reorderBase << "一[甲#1{丑#6,寅#7,子#5(页一@line1,页二@line2,页三@line3)},乙#2,丙#3];二[丁#4];三[]"
            << "一[甲#1{寅#7,子#5(页一@line1,页二@line2,页三@line3),丑#6},乙#2,丙#3];二[丁#4];三[]"
            << "一[甲#1{丑#6,寅#7,子#5(页一@line1,页二@line2,页三@line3)},乙#2,丙#3];二[丁#4];三[]"
            << "一[甲#1{寅#7,子#5(页一@line1,页二@line2,页三@line3),丑#6},乙#2,丙#3];二[丁#4];三[]" << QStringList{"order columns in 1"};
        QTest::newRow("both reordered a column's pages")
            << reorderBase << "一[甲#1{子#5(页二@line2,页三@line3,页一@line1),丑#6,寅#7},乙#2,丙#3];二[丁#4];三[]"
            << "一[甲#1{子#5(页三@line3,页一@line1,页二@line2),丑#6,寅#7},乙#2,丙#3];二[丁#4];三[]"
            << "一[甲#1{子#5(页二@line2,页三@line3,页一@line1),丑#6,寅#7},乙#2,丙#3];二[丁#4];三[]"
            << "一[甲#1{子#5(页三@line3,页一@line1,页二@line2),丑#6,寅#7},乙#2,丙#3];二[丁#4];三[]" << QStringList{"order pages in 5"};
        QTest::newRow("both reordered a list alike")
            << "一[甲#1,乙#2,丙#3]" << "一[丙#3,甲#1,乙#2]" << "一[丙#3,甲#1,乙#2]" << "一[丙#3,甲#1,乙#2]" << "" << QStringList{};
        // The orders are compared on what is left after the removal. Without lesson 3, A's 3,2,1
        // becomes 2,1, which is B's order too, so only the removal is told.
        QTest::newRow("both reordered a list that comes out alike after a removal")
            << "一[甲#1,乙#2,丙#3]" << "一[丙#3,乙#2,甲#1,丁#4]" << "一[乙#2,甲#1]" << "一[乙#2,甲#1,丁#4]" << ""
            << QStringList{"removed lesson 3 by B"};
        // When B's save is hers, the order 2,1,3 holds and lesson 4 follows 1, its neighbour in
        // A's save, giving 2,1,4,3.
        QTest::newRow("both reordered a list, hers with one added")
            << "一[甲#1,乙#2,丙#3]" << "一[丙#3,乙#2,甲#1,丁#4]" << "一[乙#2,甲#1,丙#3]" << "一[丙#3,乙#2,甲#1,丁#4]"
            << "一[乙#2,甲#1,丁#4,丙#3]" << QStringList{"order lessons in 一"};
        QTest::newRow("both renamed one column")
            << "第一单元[秋天#10{课文#20}]" << "第一单元[秋天#10{课文朗读#20}]" << "第一单元[秋天#10{课文诵读#20}]"
            << "第一单元[秋天#10{课文朗读#20}]" << "第一单元[秋天#10{课文诵读#20}]" << QStringList{"overridden column 20"};
    }
    void oneTree()
    {
        QFETCH(QString, base);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QFETCH(QString, swapped);
        QFETCH(QStringList, events);
        // Running both roles shows that an outcome does not depend on who saved last, except where
        // a row gives a swapped course of its own.
        for (const bool aIsMine : {true, false}) {
            const CourseMerge::Result result = aIsMine ? merged(base, a, b) : merged(base, b, a);
            QCOMPARE(Notation::print(result.course), aIsMine || swapped.isEmpty() ? expected : swapped);
            QStringList told;
            for (const Event &event : result.events)
                told << described(event, aIsMine);
            // Both lists are sorted because the order in which the merge reports its events is not
            // part of what the rows promise.
            told.sort();
            QStringList want = events;
            want.sort();
            QCOMPARE(told, want);
            // The lessons' records are the outline's, once each, in its order.
            QStringList outline;
            // The course holds its lessons twice, as outline entries and as content records. A
            // renumbering or removal that reached only one of the two would not show in the
            // printed course alone, so the ids are compared in order.
            for (const CourseOutline::Unit &unit : result.course.outline.units) {
                for (const CourseOutline::Lesson &lesson : unit.lessons)
                    outline << lesson.idText;
            }
            QStringList records;
            for (const struKeWenNeiRong &record : result.course.lessons)
                records << QString::number(record.iKeWenId);
            QCOMPARE(records, outline);
        }
    }

    // Hers as the merge left her items, for her next save before she reads the course again.
    void renumberedMovesHerItems()
    {
        // Both added a lesson 2, so hers becomes 900 in the merged course while her own copy still
        // says 2. Saving that copy again would make her lesson collide with the other side's
        // lesson 2.
        const CourseMerge::Result result = merged("一[甲#1]", "一[甲#1,乙#2{朗读#5(读@line5)}]", "一[甲#1,丙#2{写话#6}]");
        const CourseMerge::Course mine = CourseMerge::renumbered(Notation::parse("一[甲#1,乙#2{朗读#5(读@line5)}]"), result.events);
        QCOMPARE(Notation::print(mine), QStringLiteral("一[甲#1,乙#900{朗读#5(读@line5)}]"));
        // The page record carries its lesson's id as well, which the printed notation does not
        // show, so it is checked apart.
        QCOMPARE(mine.lessons.at(1).lanMuList.at(0).neiRongList.at(0).iKeWenId, 900);
        // A second merge of the same saves from there finds nothing new.
        const CourseMerge::Result again = merged(Notation::print(mine), Notation::print(mine), Notation::print(result.course));
        // Her renumbered copy now serves as both base and hers, so the only difference left is the
        // other side's lesson 2. It comes in as a plain addition, since 900 and 2 no longer
        // collide.
        QCOMPARE(Notation::print(again.course), Notation::print(result.course));
        QVERIFY(again.events.isEmpty());
    }

    // What she is told after a merge that kept an item over a removal without all of its folders
    // (she kept what could be had): the item is kept, not whole, and what of it was not kept is
    // named with it, once; an item lost whole is told alone. No line says of one item both that it
    // was kept whole and that something was not kept.
    void theNoticeSaysWhatWasKeptAndWhatWasNot_data()
    {
        QTest::addColumn<QString>("kept");      // the item kept over a removal: "lesson", "unit"
        QTest::addColumn<QString>("lost");      // what of the course was not kept: "column", "lesson", "other lesson"
        QTest::addColumn<QStringList>("told");  // what the notice says
        QTest::newRow("a lesson kept, a column of it lost")
            << "lesson" << "column"
            << QStringList{"课文“秋天”：另一边删除了它，但你改过它或它里面的内容，所以它保留了下来；其中课文“秋天”的栏目“读书”的文件找不到了，没有保留。"};
        // Here she is the one who removed the unit, so the wording turns round, and it also says
        // that the files which could be found were put back.
        QTest::newRow("a unit kept, a lesson of it lost")
            << "unit" << "lesson"
            << QStringList{"单元“第一单元”：你删除了它，但另一边改过它或它里面的内容，所以它保留了下来，找得到的文件也放回了原处；其中课文“冬天”的文件找不到了，没有保留。"};
        // The lost lesson lies in another unit, so it gets a line of its own and the kept lesson
        // may still be called whole.
        QTest::newRow("a lesson kept whole, another lost")
            << "lesson" << "other lesson"
            << QStringList{"课文“秋天”：另一边删除了它，但你改过它或它里面的内容，所以它整个保留了下来。",
                           "课文“冬天”：它的文件找不到了，没有保留。"};
    }
    void theNoticeSaysWhatWasKeptAndWhatWasNot()
    {
        QFETCH(QString, kept);
        QFETCH(QString, lost);
        QFETCH(QStringList, told);
        CourseMerge::Place autumn;
        autumn.level = CourseMerge::Level::Lesson;
        autumn.unitTitle = QStringLiteral("第一单元");
        autumn.lessonId = 10;
        autumn.lessonTitle = QStringLiteral("秋天");
        Event event;
        event.kind = Event::KeptOverRemoval;
        // The side decides the wording: Mine gives "you removed it, the other side changed it",
        // and Theirs gives the reverse.
        event.by = kept == "unit" ? CourseMerge::Side::Mine : CourseMerge::Side::Theirs;
        event.place = autumn;
        if (kept == "unit")
            event.place.level = CourseMerge::Level::Unit;
        // Starting from the kept lesson's place puts a lost column inside lesson 10 without
        // further fields; the other cases overwrite the lesson.
        CourseMerge::Place gone = autumn;
        if (lost == "column") {
            gone.level = CourseMerge::Level::Column;
            gone.columnId = 21;
            gone.columnName = QStringLiteral("读书");
        } else {
            gone.lessonId = 11;
            gone.lessonTitle = QStringLiteral("冬天");
            // With the unit title left alone, lesson 11 belongs to the kept 第一单元 and is told
            // within its line. Only the changed title takes it out of there.
            if (lost == "other lesson")
                gone.unitTitle = QStringLiteral("第二单元");
        }
        const QString notice = CourseMergeNotice::text(QStringLiteral("语文"), {event}, {gone});
        for (const QString &line : told)
            QVERIFY2(notice.contains(line), qPrintable(notice));
        // Counted over the whole notice, so a loss told both within the kept item's line and again
        // on its own would fail.
        QCOMPARE(notice.count("没有保留"), 1);
        for (const QString &line : notice.split('\n'))
            QVERIFY2(!(line.contains("整个保留") && line.contains("没有保留")), qPrintable(line));
    }
};

QTEST_MAIN(TstCourseMerge)
#include "tst_coursemerge.moc"
