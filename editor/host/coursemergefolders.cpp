/*
 * Carries out on disk what a merge decided, taking the result's events in their order and turning
 * the place each one names into folders beneath vemoyw/html. Renumbered items have their folders
 * moved or copied to the new ids, removed ones are put away again, and items kept over a removal
 * are listed from the outermost folder inwards so that those not on disk can be fetched from
 * RemovedFolders. The look-ahead walks the same listing without touching anything, and its places
 * can be given to withoutMissing to trim the course. A folder that cannot be moved, put away or
 * fetched is logged, and the remaining events still run.
 */
#include "coursemergefolders.h"

#include "cmethodjiexi.h"
#include "coursetreefolders.h"
#include "insidefolder.h"
#include "removedfolders.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

namespace {

using Event = CourseMerge::Event;
using Level = CourseMerge::Level;
using Place = CourseMerge::Place;

QString lessonFolder(int lessonId)
{
    return QStringLiteral("vemoyw/html/%1").arg(lessonId);
}

QString columnFolder(int lessonId, int columnId)
{
    return QStringLiteral("vemoyw/html/%1/%2").arg(lessonId).arg(columnId);
}

// The pointer leads into the course's own list, so it holds just as long as that course lives and
// its lessons are not changed. Null says the course has no record of that id.
const struKeWenNeiRong *lessonIn(const CourseMerge::Course &course, int id)
{
    for (const struKeWenNeiRong &lesson : course.lessons) {
        if (lesson.iKeWenId == id)
            return &lesson;
    }
    return nullptr;
}

// A null lesson is let through as "no column", so the result of lessonIn can be handed straight on
// without a check between.
const struKeWenLanMu *columnIn(const struKeWenNeiRong *lesson, int id)
{
    if (!lesson)
        return nullptr;
    for (const struKeWenLanMu &column : lesson->lanMuList) {
        if (column.iLanMuId == id)
            return &column;
    }
    return nullptr;
}

bool hasPage(const struKeWenLanMu *column, const QString &dir)
{
    return column && std::any_of(column->neiRongList.cbegin(), column->neiRongList.cend(),
                                 [&dir](const struKeWenNeiRongInfo &page) { return page.strHtmlDir == dir; });
}

// Read from the outline, where the titles stand, not from the lesson records. A lesson that no
// unit lists gives an empty title.
QString titleOf(const CourseMerge::Course &course, int lessonId)
{
    for (const CourseOutline::Unit &unit : course.outline.units) {
        for (const CourseOutline::Lesson &lesson : unit.lessons) {
            if (lesson.id() == lessonId)
                return lesson.title;
        }
    }
    return QString();
}

// The lessons an item kept over a removal brings back (a unit: those it names, wherever they
// went in the course).
QList<int> lessonsOf(const Event &event)
{
    return event.place.level == Level::Unit ? event.lessonIds : QList<int>{event.place.lessonId};
}

// Every folder an item kept over a removal and what lies under it need, outermost first, with
// their places.
QList<QPair<QString, Place>> foldersUnder(const CourseMerge::Course &course, const Event &event)
{
    const Place &place = event.place;
    QList<QPair<QString, Place>> folders;
    for (const int lessonId : lessonsOf(event)) {
        const struKeWenNeiRong *lesson = lessonIn(course, lessonId);
        Place at = place;
        at.lessonId = lessonId;
        if (place.level == Level::Unit)
            at.lessonTitle = titleOf(course, lessonId);
        // The lesson's folder is listed even where the course has no record of the lesson; without
        // a record there is just nothing to list under it. For a column or a page the lesson's
        // folder is left out, since the event is about what lies deeper.
        if (place.level == Level::Unit || place.level == Level::Lesson) {
            at.level = Level::Lesson;
            folders << qMakePair(lessonFolder(lessonId), at);
        }
        if (!lesson)
            continue;
        for (const struKeWenLanMu &column : lesson->lanMuList) {
            // The comparison leans on the order of Level's values: Page must come after Column, so
            // that an event on either one is held to its single column. A unit or a lesson takes
            // all the columns of the lesson.
            if (place.level >= Level::Column && column.iLanMuId != place.columnId)
                continue;
            Place inColumn = at;
            inColumn.level = Level::Column;
            inColumn.columnId = column.iLanMuId;
            inColumn.columnName = column.strLanMuText;
            if (place.level != Level::Page)
                folders << qMakePair(columnFolder(lessonId, column.iLanMuId), inColumn);
            for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                if (place.level == Level::Page && page.strHtmlDir != place.pageDir)
                    continue;
                Place inPage = inColumn;
                inPage.level = Level::Page;
                inPage.pageDir = page.strHtmlDir;
                inPage.pageTitle = page.strNeiRongText;
                folders << qMakePair(CourseTreeFolders::pageFolderName(lessonId, column.iLanMuId, page.strHtmlDir), inPage);
            }
        }
    }
    return folders;
}

// The folder from goes to to (made empty for it by the id's claim), or, shared (both sides had
// one of that name), a copy of it does.
void giveFolder(const InsideFolder &project, const QString &from, const QString &to, bool shared)
{
    // An item may have no folder on disk, and then nothing is made for it. This also covers a move
    // that was already done: the old folder is gone, so a second call ends here.
    if (!project.isFolder(from))
        return;
    QString why;
    bool done = false;
    QStringList inTarget;
    // A move needs a free target, and an empty folder standing there counts as free: it is removed
    // first because the rename refuses a name in use. The parent is made before the rename, for
    // vemoyw/html/40/61 that is vemoyw/html/40.
    if (!shared && (!project.exists(to) || (InsideFolder(project, to).list(&inTarget) && inTarget.isEmpty()))) {
        if (project.exists(to))
            project.removeTree(to);
        done = project.makePath(to.left(to.lastIndexOf(QLatin1Char('/'))), 0777, &why)
               && project.rename(from, to, InsideFolder::Rename::IfFree, &why);
    } else {
        const InsideFolder source(project, from);
        // Copying serves two cases. Shared, the source stays, as it is still the other side's
        // folder. Not shared, but with something already in the target, the copy stands in for a
        // move, and the source is removed only after the copy went through, so a failed copy loses
        // nothing.
        done = project.copyTree(source, to, nullptr, &why) && (shared || project.removeTree(from, &why));
    }
    if (!done)
        CMethodJieXi::writeSystemLog(QStringLiteral("folder of a renumbered item not given: %1 -> %2: %3").arg(from, to, why));
}

// Her column's folder under its new lesson or id: whole where theirs has no column of its old id
// there, else page by page (a page theirs has too copied, hers alone moved).
void giveColumn(const InsideFolder &project, int fromLesson, int fromColumn, int toLesson, const struKeWenLanMu &hers,
                const struKeWenLanMu *theirs)
{
    // With no column of theirs under the old id, the whole folder is hers, and moving it in one go
    // also takes along files that belong to no listed page.
    if (!theirs) {
        giveFolder(project, columnFolder(fromLesson, fromColumn), columnFolder(toLesson, hers.iLanMuId), false);
        return;
    }
    // The column's folder is made by itself first, so a column without pages has one too.
    project.makePath(columnFolder(toLesson, hers.iLanMuId));
    for (const struKeWenNeiRongInfo &page : hers.neiRongList)
        giveFolder(project, CourseTreeFolders::pageFolderName(fromLesson, fromColumn, page.strHtmlDir),
                   CourseTreeFolders::pageFolderName(toLesson, hers.iLanMuId, page.strHtmlDir), hasPage(theirs, page.strHtmlDir));
}

void renumber(const InsideFolder &project, const CourseMerge::Course &course, const Event &event)
{
    const Place &was = event.place;
    // event.columnIds pairs each old column id with its new one. When lesson 12 became 40 and its
    // column 5 became 61, her column is looked up as 61 in lesson 40 of the merged course, theirs
    // as 5 in lesson 12, and vemoyw/html/12/5 goes to vemoyw/html/40/61. If theirs has a column 5
    // as well, it goes page by page.
    if (was.level == Level::Lesson) {
        const struKeWenNeiRong *theirs = lessonIn(course, was.lessonId);
        const struKeWenNeiRong *hers = lessonIn(course, event.newId);
        for (const auto &ids : event.columnIds) {
            if (const struKeWenLanMu *column = columnIn(hers, ids.second))
                giveColumn(project, was.lessonId, ids.first, event.newId, *column, columnIn(theirs, ids.first));
        }
        // What else lay in the lesson's folder stays theirs.
    } else if (was.level == Level::Column) {
        const struKeWenNeiRong *lesson = lessonIn(course, was.lessonId);
        if (const struKeWenLanMu *hers = columnIn(lesson, event.newId))
            giveColumn(project, was.lessonId, was.columnId, was.lessonId, *hers, columnIn(lesson, was.columnId));
    } else if (was.level == Level::Page) {
        // Both pages sat in one folder name of the same column, so hers gets a copy and the old
        // folder stays with theirs.
        giveFolder(project, CourseTreeFolders::pageFolderName(was.lessonId, was.columnId, was.pageDir),
                   CourseTreeFolders::pageFolderName(was.lessonId, was.columnId, event.newDir), true);
    }
}

} // namespace

bool CourseMergeFolders::holds(const CourseMerge::Course &course, const Place &place)
{
    if (place.level == Level::Unit)
        return std::any_of(course.outline.units.cbegin(), course.outline.units.cend(),
                           [&place](const CourseOutline::Unit &unit) { return unit.title == place.unitTitle; });
    // The lookups pass null on, so a page whose lesson or column is gone is answered with false
    // without further checks.
    const struKeWenNeiRong *lesson = lessonIn(course, place.lessonId);
    if (place.level == Level::Lesson)
        return lesson != nullptr;
    const struKeWenLanMu *column = columnIn(lesson, place.columnId);
    return place.level == Level::Column ? column != nullptr : hasPage(column, place.pageDir);
}

QString CourseMergeFolders::folderOf(const Place &place)
{
    switch (place.level) {
    case Level::Unit:
        return QString();
    case Level::Lesson:
        return lessonFolder(place.lessonId);
    case Level::Column:
        return columnFolder(place.lessonId, place.columnId);
    case Level::Page:
        return CourseTreeFolders::pageFolderName(place.lessonId, place.columnId, place.pageDir);
    }
    return QString();
}

CourseMergeFolders::Done CourseMergeFolders::apply(const QString &projectPath, const CourseMerge::Result &result)
{
    Done done;
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen())
        return done;
    for (const Event &event : result.events) {
        if (event.kind == Event::Renumbered) {
            renumber(project, result.course, event);
        } else if (event.kind == Event::Removed) {
            // Made again since (a page saved into it): it goes where the removal put the rest.
            const QString folder = folderOf(event.place);
            // A unit has no folder of its own and gives an empty path, which is skipped here.
            // Usually the removal has already cleared the folder, and then there is nothing to put
            // away.
            if (!folder.isEmpty() && project.exists(folder)) {
                QString why;
                if (!RemovedFolders::put(project.path(), {folder}, &why))
                    CMethodJieXi::writeSystemLog(QStringLiteral("folder of a removed item kept: %1: %2").arg(folder, why));
            }
        } else if (event.kind == Event::KeptOverRemoval) {
            QStringList absent;
            for (const auto &folder : foldersUnder(result.course, event)) {
                // Under a folder that is not there nothing is looked for: it came back whole or not.
                if (std::any_of(absent.cbegin(), absent.cend(),
                                [&folder](const QString &gone) { return folder.first.startsWith(gone + QLatin1Char('/')); }))
                    continue;
                // A folder on disk is left as it is. Those under it are still checked one by one,
                // as a single column or page may be lacking in a lesson that is there.
                if (project.isFolder(folder.first))
                    continue;
                QString why;
                if (RemovedFolders::bringBack(project.path(), folder.first, &why) != RemovedFolders::Back::BroughtBack) {
                    CMethodJieXi::writeSystemLog(QStringLiteral("folder not brought back: %1 %2").arg(folder.first, why));
                    absent << folder.first;
                    done.missing << folder.second;
                }
            }
            // Columns and pages report no lesson, for theirs was not the removed item. A lesson is
            // reported even when some of its folders are in done.missing, as long as the course
            // still holds it.
            if (event.place.level == Level::Unit || event.place.level == Level::Lesson) {
                for (const int id : lessonsOf(event)) {
                    // A lesson whose folders could not be had and that she let go has no row back.
                    Place lesson = event.place;
                    lesson.level = Level::Lesson;
                    lesson.lessonId = id;
                    if (holds(result.course, lesson))
                        done.lessonsBack << qMakePair(id, titleOf(result.course, id));
                }
            }
        }
    }
    return done;
}

QList<Place> CourseMergeFolders::missing(const QString &projectPath, const CourseMerge::Result &result)
{
    QList<Place> missing;
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen())
        return missing;
    for (const Event &event : result.events) {
        if (event.kind != Event::KeptOverRemoval)
            continue;
        QStringList absent;
        for (const auto &folder : foldersUnder(result.course, event)) {
            if (std::any_of(absent.cbegin(), absent.cend(),
                            [&folder](const QString &gone) { return folder.first.startsWith(gone + QLatin1Char('/')); }))
                continue;
            // The same walk as in apply(), but bringing back is replaced by asking whether it
            // could be done, so the disk stays unchanged and the answer can be had before anything
            // is written.
            if (project.isFolder(folder.first) || RemovedFolders::holds(project.path(), folder.first))
                continue;
            absent << folder.first;
            missing << folder.second;
        }
    }
    return missing;
}

void CourseMergeFolders::letGo(const QString &projectPath, const CourseMerge::Result &result)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    for (const Event &event : result.events) {
        if (event.kind != Event::Renumbered)
            continue;
        // The event's place still has the old id or folder. Putting in the new one gives the
        // folder that was made for her item, not the one theirs goes on using.
        Place made = event.place;
        if (made.level == Level::Lesson)
            made.lessonId = event.newId;
        else if (made.level == Level::Column)
            made.columnId = event.newId;
        else
            made.pageDir = event.newDir;
        const QString folder = folderOf(made);
        QStringList names;
        // The listing must succeed and be empty: a folder that cannot be read, or that already has
        // content moved or copied into it, is left standing.
        if (!folder.isEmpty() && InsideFolder(project, folder).list(&names) && names.isEmpty())
            project.removeTree(folder);
    }
}

CourseMerge::Course CourseMergeFolders::withoutMissing(const QString &projectPath, const CourseMerge::Course &course,
                                                       const QList<Place> &missing, bool removeItems)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    // The ids and the folder are compared at each level, not just the one the place is about. A
    // lesson's place therefore matches only if its column id and page folder are as unset as in a
    // new Place.
    const auto gone = [&](const Place &place) {
        for (const Place &m : missing) {
            if (m.level == place.level && m.lessonId == place.lessonId && m.columnId == place.columnId
                && m.pageDir == place.pageDir)
                return true;
        }
        return false;
    };
    CourseMerge::Course kept = course;
    QSet<int> lessonsGone;
    QSet<QString> unitsGone;
    for (const Place &place : missing) {
        if (removeItems && place.level == Level::Unit)
            unitsGone.insert(place.unitTitle);
    }
    // The lessons of the units that go are noted before the units are erased below, since
    // afterwards nothing would tell which records belonged to them.
    for (const CourseOutline::Unit &unit : kept.outline.units) {
        for (const CourseOutline::Lesson &lesson : unit.lessons) {
            if (unitsGone.contains(unit.title))
                lessonsGone.insert(lesson.id());
        }
    }
    kept.outline.units.erase(std::remove_if(kept.outline.units.begin(), kept.outline.units.end(),
                                            [&](const CourseOutline::Unit &u) { return unitsGone.contains(u.title); }),
                             kept.outline.units.end());
    for (struKeWenNeiRong &lesson : kept.lessons) {
        Place at;
        at.level = Level::Lesson;
        at.lessonId = lesson.iKeWenId;
        // With removeItems the lesson goes because it was named. Otherwise it goes only if its
        // folder is really not on disk now, and a lesson that stays is still searched for missing
        // columns and pages.
        if (gone(at) && (removeItems || !project.isFolder(lessonFolder(lesson.iKeWenId)))) {
            lessonsGone.insert(lesson.iKeWenId);
            continue;
        }
        QList<struKeWenLanMu> columns;
        for (struKeWenLanMu column : lesson.lanMuList) {
            at.level = Level::Column;
            at.columnId = column.iLanMuId;
            // The pages of the column before left their last folder in this place. Uncleared, a
            // missing second column would be compared with that folder and not be recognised.
            at.pageDir.clear();
            if (gone(at))
                continue;
            QList<struKeWenNeiRongInfo> pages;
            for (const struKeWenNeiRongInfo &page : qAsConst(column.neiRongList)) {
                at.level = Level::Page;
                at.pageDir = page.strHtmlDir;
                if (!gone(at))
                    pages << page;
            }
            column.neiRongList = pages;
            columns << column;
        }
        lesson.lanMuList = columns;
    }
    // Lessons go from the records here and from the units below by the same set, so that neither
    // list names a lesson the other has lost.
    kept.lessons.erase(std::remove_if(kept.lessons.begin(), kept.lessons.end(),
                                      [&](const struKeWenNeiRong &l) { return lessonsGone.contains(l.iKeWenId); }),
                       kept.lessons.end());
    for (CourseOutline::Unit &unit : kept.outline.units) {
        unit.lessons.erase(std::remove_if(unit.lessons.begin(), unit.lessons.end(),
                                          [&](const CourseOutline::Lesson &l) { return lessonsGone.contains(l.id()); }),
                           unit.lessons.end());
    }
    return kept;
}
