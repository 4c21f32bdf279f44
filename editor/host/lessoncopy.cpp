#include "lessoncopy.h"

#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "courseplace.h"
#include "courserowrequests.h"
#include "coursetreefolders.h"
#include "editorglobals.h"
#include "gatewayrecords.h"
#include "templatepagemaker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcCopy, "vemo.editor.copy", QtInfoMsg)

namespace {

// The teacher's words for what the copy of the page folders left out.
QStringList copyProblems(const QString &projectPath, const QStringList &linksLeft, int pagesNotWhole)
{
    QStringList problems;
    if (!linksLeft.isEmpty()) {
        QStringList names;
        for (const QString &link : linksLeft)
            names << CoursePlace::of(projectPath, link);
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
                                  const QString &projectPath, QStringList *problems)
{
    newLesson.iProjectId = projectCourse.project_id;
    newLesson.strCreateTime = CourseRowRequests::now();
    CourseRowRequests::insertLesson(newLesson.iKeWenId, newLesson.strKeWenName, newLesson.strCreateTime);

    // Fresh ids avoid every id of the course, the new lesson's included; the open course is
    // walked once, not for every id.
    QSet<int> taken = CourseIdSource::idsOf(course);
    taken.unite(CourseIdSource::idsOf(keWenNeiRongList));
    taken.insert(newLesson.iKeWenId);
    auto nextId = [&taken] {
        const int id = CourseIdSource::nextIdAvoiding(taken);
        taken.insert(id);
        return id;
    };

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
    if (old) {
        qCDebug(lcCopy) << "oldKeWenLanMuList:" << old->lanMuList.size();
        for (const struKeWenLanMu &oldColumn : old->lanMuList) {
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
                struKeWenNeiRongInfo page;
                page.iNeiRongId = nextId();
                page.iVariant = 1;
                page.iKeWenId = newLesson.iKeWenId;
                page.iLanMuId = column.iLanMuId;
                page.strNeiRongText = oldPage.strNeiRongText;
                page.strHtmlSubDir = oldPage.strHtmlSubDir;
                const int cut = oldPage.strObjName.lastIndexOf(QLatin1Char('_'));
                page.strObjName = oldPage.strObjName.left(cut + 1) + QString::number(page.iNeiRongId);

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
                column.neiRongList.append(page);

                const QString from = CourseTreeFolders::pageFolderName(oldLessonId, oldColumn.iLanMuId, oldPage.strHtmlDir);
                const QString to = CourseTreeFolders::pageFolderName(newLesson.iKeWenId, column.iLanMuId, page.strHtmlDir);
                QString reason;
                if (!CourseTreeFolders::copyPageFolder(projectPath, from, to, &linksLeft, &reason)) {
                    CMethodJieXi::writeSystemLog(QStringLiteral("page folder not copied whole: %1").arg(reason));
                    ++pagesNotWhole;
                }
                qCDebug(lcCopy) << "page folder copied:" << from << to;
            }
            columns.append(column);
        }
    }
    newLesson.lanMuList = columns;
    if (problems)
        problems->append(copyProblems(projectPath, linksLeft, pagesNotWhole));
    return newLesson;
}
