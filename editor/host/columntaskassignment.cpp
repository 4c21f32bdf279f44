/*
 * Hands a column's task to a user through a fixed run of platform requests. A column already at
 * status 2 is refused first, before anything is sent. Then the task's present record is queried:
 * if it belongs to this column its user is updated, otherwise a record is inserted and the
 * column's status set. The stage request follows in both cases, and the column becomes the current
 * one.
 */
#include "columntaskassignment.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "courserecordupdater.h"
#include "dialogrunner.h"
#include "editorglobals.h"

#include <QCoreApplication>
#include <QDateTime>

bool ColumnTaskAssignment::updateProjectTaskUser(struKeWenLanMu column, int stageId, int userId, bool claim)
{
    if (column.iStatus == 2) {
        // Compares with the selected column in curKeWenLanMu, not with the one passed in, so the
        // selection must be up to date before the call.
        const bool leadersOwn = g_curUser.UserID == curKeWenLanMu.iTaskUserId
                                && curKeWenLanMu.iTaskUserId == projectCourse.leader_user_id;
        if (!leadersOwn) {
            DialogRunner::showNotice(QCoreApplication::translate("ColumnTaskAssignment", "%1任务已经被领取,不能重新分配")
                                         .arg(column.strLanMuText));
            return false;
        }
    }

    const int lanMuId = column.iLanMuId;
    struSqlParam query;
    query.iParam1 = lanMuId;
    query.iParam2 = 0;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKUSER, query);
    struTaskUser current;
    if (!reply.isEmpty())
        CDataInterface::QueryTaskUserList(reply, current);

    if (current.module_id == lanMuId && lanMuId != 0) {
        CMethodJieXi::writeSystemLog(
            QStringLiteral("updateProjectTaskUser:iUserID:%1 iModuleID:%2").arg(userId).arg(lanMuId));
        struSqlParam update;
        update.iParam1 = userId;
        update.iParam2 = lanMuId;
        CDataInterface::executePlatformSql(KEY_SQL_UPDATETASKUSER, update);
    } else {
        struSqlParam insert;
        insert.iParam1 = userId;
        insert.iParam2 = lanMuId;
        insert.iParam3 = projectCourse.leader_user_id;
        insert.strParam1 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        insert.strParam2 = QString();
        CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKUSER, insert);

        // Carries just the title and the new status; the column's id is passed separately.
        struKeWenLanMu status;
        status.strLanMuText = column.strLanMuText;
        status.iStatus = claim ? 2 : 1;
        CourseRecordUpdater::updateKeWenLanMuInfo(status, lanMuId);
    }

    struSqlParam stage;
    stage.iParam1 = 1;
    stage.iParam2 = stageId;
    stage.iParam3 = lanMuId;
    stage.strParam1 = QString();
    CDataInterface::executePlatformSql(KEY_SQL_UPDATEPROJECTPAGE, stage);

    curKeWenLanMu = column;
    return true;
}
