/*
 * Builds a copy of one lesson as new course records, platform requests and page folders, and words
 * the messages for when that fails. Work runs in two phases: notWhole() first looks for removed
 * page folders, then copy() walks the old lesson's columns and pages, sending requests and copying
 * each folder as it goes. A folder that vanishes during the walk stops it and undoes the new
 * lesson's folder and row; a folder copied only in part is counted and reported instead. The
 * caller must already have given the new lesson its id, because records, label names and folder
 * paths are built from it.
 */
#include "lessoncopy.h"

#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "courseplace.h"
#include "courserowrequests.h"
#include "coursetreefolders.h"
#include "editorglobals.h"
#include "gatewayrecords.h"
#include "insidefolder.h"
#include "templatepagemaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCopy, "vemo.editor.copy", QtInfoMsg)

namespace {

// The teacher's words for what the copy of the page folders left out.
QStringList copyProblems(const QString &projectPath, const QStringList &linksLeft, int pagesNotWhole)
{
    // Stays empty when nothing was left out, so the caller can append the result unconditionally.
    // Both messages can appear together.
    QStringList problems;
    if (!linksLeft.isEmpty()) {
        QStringList names;
        for (const QString &link : linksLeft)
            names << CoursePlace::of(projectPath, link);
        // Links can come down to the same displayed place; the teacher sees each place once, while
        // the log gets the list as it was collected.
        names.removeDuplicates();
        CMethodJieXi::writeSystemLog(QStringLiteral("links not copied: %1").arg(linksLeft.join(QStringLiteral(", "))));
        problems << QCoreApplication::translate("LessonCopy", "课文已复制，但下面这些是指向课程以外的链接，没有复制，复制出的页面里缺少它们。"
                                                              "需要它们时，请把链接换成真正的文件夹或文件（它们在课程文件夹里的位置写在当天的日志里），"
                                                              "删除这份复制，再复制一次：\n%1")
                        .arg(names.join(QLatin1Char('\n')));
    }
    if (pagesNotWhole > 0)
        problems << QCoreApplication::translate("LessonCopy", "课文已复制，但有 %1 个页面的文件没能全部复制（磁盘可能已满，或者没有写入权限）。"
                                                              "请腾出磁盘空间或取得写入权限后，删除这份复制，再复制一次。")
                        .arg(pagesNotWhole);
    return problems;
}

} // namespace

struKeWenNeiRong LessonCopy::copy(int oldLessonId, struKeWenNeiRong newLesson, const QList<struKeWenNeiRong> &course,
                                  const QString &projectPath, QStringList *problems, bool *made)
{
    // Set before the first return, so both early exits report false without setting it themselves.
    if (made)
        *made = false;
    // The new lesson's folder (its id's claim) goes with a copy not made.
    const auto letGo = [&projectPath, &newLesson] {
        // For id 12 this is vemoyw/html/12. The id test below keeps an unset id from removing
        // anything, and a folder that cannot be removed is only logged.
        const QString folder = QStringLiteral("vemoyw/html/%1").arg(newLesson.iKeWenId);
        QString why;
        if (newLesson.iKeWenId > 0 && !InsideFolder(QDir::cleanPath(projectPath)).removeTree(folder, &why))
            CMethodJieXi::writeSystemLog(QStringLiteral("folder of a copy not made left: %1: %2").arg(folder, why));
    };
    // Runs before the first request, so on this exit there is a folder to remove but no row to
    // retire. An id without a record in course passes this test.
    if (!notWhole({oldLessonId}, course, projectPath).isEmpty()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("lesson %1 not copied: a page folder of it is gone").arg(oldLessonId));
        letGo();
        return newLesson;
    }
    newLesson.iProjectId = projectCourse.project_id;
    newLesson.strCreateTime = CourseRowRequests::now();
    CourseRowRequests::insertLesson(newLesson.iKeWenId, newLesson.strKeWenName, newLesson.strCreateTime);

    // Fresh ids avoid every id of the course, the new lesson's included; the open course is
    // walked once, not for every id.
    QSet<int> taken = CourseIdSource::idsOf(course);
    // The list passed in need not be the open course's list, so the ids of both are avoided.
    taken.unite(CourseIdSource::idsOf(keWenNeiRongList));
    taken.insert(newLesson.iKeWenId);
    // Columns and pages draw from this one pool. Each id is added as it is given out; otherwise
    // the next call could return it again, since the new records are not in either list yet.
    auto nextId = [&taken] {
        const int id = CourseIdSource::nextIdAvoiding(taken);
        taken.insert(id);
        return id;
    };

    // Points into course, which must stay unchanged during the walk. If it stays null, the loops
    // are skipped and the lesson is returned without columns, with made set to true.
    const struKeWenNeiRong *old = nullptr;
    for (const struKeWenNeiRong &keWen : course) {
        qCDebug(lcCopy) << "addLanMu:" << keWen.iKeWenId << oldLessonId << (keWen.iKeWenId == oldLessonId);
        if (keWen.iKeWenId == oldLessonId) {
            old = &keWen;
            break;
        }
    }

    QList<struKeWenLanMu> columns;
    QStringList linksLeft;
    int pagesNotWhole = 0;
    bool gone = false;
    if (old) {
        qCDebug(lcCopy) << "oldKeWenLanMuList:" << old->lanMuList.size();
        for (const struKeWenLanMu &oldColumn : old->lanMuList) {
            // The flag is tested at the head of both loops because the break inside the switch
            // leaves only the switch.
            if (gone)
                break;
            struKeWenLanMu column;
            column.iKeWenId = newLesson.iKeWenId;
            column.iLanMuId = nextId();
            column.strLanMuText = oldColumn.strLanMuText;
            column.strLanMuImg = oldColumn.strLanMuImg;
            column.strLanMuObjName =
                QStringLiteral("label_lanmu_%1_%2").arg(newLesson.iKeWenId).arg(column.iLanMuId);
            column.iStatus = 2;
            column.strCreateTime = CourseRowRequests::now();
            column.iStageId = 1;
            CourseRowRequests::insertColumn(column);
            CourseRowRequests::insertCreationNote(column.iLanMuId, column.strCreateTime);
            CourseRowRequests::insertTaskUser(column.iLanMuId, column.strCreateTime);

            for (const struKeWenNeiRongInfo &oldPage : oldColumn.neiRongList) {
                if (gone)
                    break;
                struKeWenNeiRongInfo page;
                page.iNeiRongId = nextId();
                page.iVariant = 1;
                page.iKeWenId = newLesson.iKeWenId;
                page.iLanMuId = column.iLanMuId;
                page.strNeiRongText = oldPage.strNeiRongText;
                page.strHtmlSubDir = oldPage.strHtmlSubDir;
                // The last part of the name is swapped for the new id: "a_b_57" with new id 90
                // becomes "a_b_90". Without an underscore the cut is -1, nothing is kept and the
                // name is the bare id.
                const int cut = oldPage.strObjName.lastIndexOf(QLatin1Char('_'));
                page.strObjName = oldPage.strObjName.left(cut + 1) + QString::number(page.iNeiRongId);

                // The template is looked up by the old page's name. The folder word stays empty
                // both when no row is found, which adds no message, and when the row has a
                // problem, which does.
                const QString pageKey = CMethodJieXi::getPageKey(oldPage.strObjName);
                struMuBanInfo row;
                QString word;
                if (CourseRowRequests::templateRow(pageKey, row)) {
                    const QString problem = TemplatePageMaker::folderProblem(row);
                    if (problem.isEmpty())
                        word = row.muban_dir;
                    else if (problems)
                        problems->append(problem);
                }
                page.strHtmlDir = word + QString::number(page.iNeiRongId);
                // Appended before its folder is copied, so a page whose folder fails to copy whole
                // still has its record in the new lesson.
                column.neiRongList.append(page);

                const QString from = CourseTreeFolders::pageFolderName(oldLessonId, oldColumn.iLanMuId, oldPage.strHtmlDir);
                const QString to = CourseTreeFolders::pageFolderName(newLesson.iKeWenId, column.iLanMuId, page.strHtmlDir);
                QString reason;
                switch (CourseTreeFolders::copyPageFolder(projectPath, from, to, &linksLeft, &reason)) {
                case CourseTreeFolders::PageCopy::Copied:
                    break;
                case CourseTreeFolders::PageCopy::Gone:
                    gone = true;
                    break;
                case CourseTreeFolders::PageCopy::Failed:
                    CMethodJieXi::writeSystemLog(QStringLiteral("page folder not copied whole: %1").arg(reason));
                    // Unlike a folder that is gone, this does not stop the copy: the walk goes on
                    // and the teacher gets the number of such pages at the end.
                    ++pagesNotWhole;
                    break;
                }
                qCDebug(lcCopy) << "page folder copied:" << from << to;
            }
            columns.append(column);
        }
    }
    // The columns built so far are dropped: they are assigned to the lesson only further down, so
    // the returned record has none. Template messages already appended to problems stay there, but
    // skipped links and incomplete pages are not reported.
    if (gone) {
        // Removed while it was being copied: what was made of the copy goes again.
        CMethodJieXi::writeSystemLog(QStringLiteral("lesson %1 not copied: a page folder of it went meanwhile").arg(oldLessonId));
        letGo();
        CourseRowRequests::retireLesson(newLesson.iKeWenId, newLesson.strKeWenName);
        return newLesson;
    }
    newLesson.lanMuList = columns;
    if (problems)
        problems->append(copyProblems(projectPath, linksLeft, pagesNotWhole));
    // True also when some pages were not copied whole or links were skipped; only problems tells
    // the caller about those.
    if (made)
        *made = true;
    return newLesson;
}

// The result follows the order of course, not of lessonIds. Ids without a record there are
// ignored, and a lesson without pages is not listed.
QList<int> LessonCopy::notWhole(const QList<int> &lessonIds, const QList<struKeWenNeiRong> &course,
                                const QString &projectPath)
{
    QList<int> lessons;
    for (const struKeWenNeiRong &lesson : course) {
        if (!lessonIds.contains(lesson.iKeWenId) || lessons.contains(lesson.iKeWenId))
            continue;
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            const auto removed = [&](const struKeWenNeiRongInfo &page) {
                return CourseTreeFolders::pageFolderRemoved(
                    projectPath, CourseTreeFolders::pageFolderName(lesson.iKeWenId, column.iLanMuId, page.strHtmlDir));
            };
            // One removed folder settles it: the search stops at that page, and the break skips
            // the lesson's remaining columns so its id is added once.
            if (std::any_of(column.neiRongList.cbegin(), column.neiRongList.cend(), removed)) {
                lessons << lesson.iKeWenId;
                break;
            }
        }
    }
    return lessons;
}

QString LessonCopy::lessonNotMadeText(const QString &lesson)
{
    return QCoreApplication::translate("LessonCopy", "没有复制课文“%1”：它的页面文件已经不在课程文件夹里了，可能另一个程序删除了它。"
                                                     "复制出的页面会是空的，所以什么也没有复制。请先保存课程，看两边的修改合在一起以后的样子；"
                                                     "它还在的话，再复制一次。")
        .arg(lesson);
}

QString LessonCopy::unitNotMadeText(const QString &unit, const QStringList &lessons)
{
    QStringList named;
    for (const QString &lesson : lessons)
        named << QCoreApplication::translate("LessonCopy", "课文“%1”").arg(lesson);
    // Both values go in through one arg() call, so a unit name that itself contains "%2" is not
    // taken for the place of the lesson list.
    return QCoreApplication::translate("LessonCopy", "没有复制单元“%1”：其中%2的页面文件已经不在课程文件夹里了，可能另一个程序删除了它们。"
                                                     "复制出的页面会是空的，所以什么也没有复制。请先保存课程，看两边的修改合在一起以后的样子；"
                                                     "它们还在的话，再复制一次。")
        .arg(unit, named.join(QCoreApplication::translate("LessonCopy", "、")));
}
