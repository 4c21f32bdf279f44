#include "lessoncopy.h"

#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "courserowrequests.h"
#include "coursetreefolders.h"
#include "editorglobals.h"
#include "gatewayrecords.h"
#include "templatepagemaker.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcCopy, "vemo.editor.copy", QtInfoMsg)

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

                const QString from =
                    CourseTreeFolders::pageFolderRoot(projectPath, oldLessonId, oldColumn.iLanMuId, oldPage.strHtmlDir);
                const QString to = CourseTreeFolders::pageFolderRoot(projectPath, newLesson.iKeWenId, column.iLanMuId,
                                                                     page.strHtmlDir);
                const int copied = CourseTreeFolders::copyPageFolder(from, to);
                qCDebug(lcCopy) << "page folder copied:" << from << to << copied;
            }
            columns.append(column);
        }
    }
    newLesson.lanMuList = columns;
    return newLesson;
}
