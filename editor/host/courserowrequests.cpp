/*
 * Turns lesson, column and task changes into platform requests: each call fills the numbered slots
 * of a struSqlParam and passes it with a request key to CDataInterface::executePlatformSql. A slot
 * has no fixed meaning; iParam1 is the project id for one key and a status for another, so slots
 * must match their key. Write replies go back unparsed, while the template look-up reads its own.
 * The user and open course come from globals at call time.
 */
#include "courserowrequests.h"

#include "cdatainterface.h"
#include "editorglobals.h"

#include <QDateTime>
#include <QDebug>
#include <QLoggingCategory>

// With the threshold at QtInfoMsg, the qCDebug reply in insertLesson stays silent unless logging
// rules enable this category's debug level.
Q_LOGGING_CATEGORY(lcRows, "vemo.editor.rows", QtInfoMsg)

QString CourseRowRequests::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CourseRowRequests::insertLesson(int lessonId, const QString &name, const QString &createTime)
{
    struSqlParam param;
    param.iParam1 = projectCourse.project_id;
    param.iParam2 = lessonId;
    param.strParam1 = name;
    param.strParam2 = QString();
    param.strParam3 = createTime;
    param.iParam3 = g_curUser.UserID;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTDANYUAN, param);
    qCDebug(lcRows) << "KEY_SQL_INSERTPROJECTDANYUAN strInfo:" << reply;
    return reply;
}

namespace {

// Both status changes share this request, which also carries the name: restoreLesson(12, "A")
// sends "A", status 1 and id 12.
QString markLesson(int lessonId, const QString &name, int status)
{
    struSqlParam param;
    param.strParam1 = name;
    param.iParam1 = status;
    param.iParam2 = lessonId;
    return CDataInterface::executePlatformSql(KEY_SQL_UPDATEPROJECTDANYUAN, param);
}

} // namespace

QString CourseRowRequests::retireLesson(int lessonId, const QString &name)
{
    return markLesson(lessonId, name, 0);
}

QString CourseRowRequests::restoreLesson(int lessonId, const QString &name)
{
    return markLesson(lessonId, name, 1);
}

QString CourseRowRequests::insertColumn(const struKeWenLanMu &column)
{
    struSqlParam param;
    param.iParam1 = column.iKeWenId;
    param.iParam2 = column.iLanMuId;
    param.strParam1 = column.strLanMuText;
    param.iParam3 = column.iStatus;
    param.strParam2 = column.strRemarks;
    param.strParam3 = column.strCreateTime;
    param.iParam4 = g_curUser.UserID;
    param.iParam5 = column.iStageId;
    return CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTPAGE, param);
}

QString CourseRowRequests::insertCreationNote(int columnId, const QString &createTime)
{
    struSqlParam param;
    param.iParam1 = columnId;
    param.iParam2 = g_curUser.UserID;
    param.iParam3 = 0;
    param.strParam1 = QStringLiteral("创建任务");
    param.strParam2 = QString();
    param.iParam4 = 0;
    param.strParam3 = createTime;
    param.iParam5 = 1;
    return CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKDETAIL, param);
}

QString CourseRowRequests::insertTaskUser(int columnId, const QString &createTime)
{
    struSqlParam param;
    // The user's id fills two slots, on either side of the column id.
    param.iParam1 = g_curUser.UserID;
    param.iParam2 = columnId;
    param.iParam3 = g_curUser.UserID;
    param.strParam1 = createTime;
    param.strParam2 = QString();
    return CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKUSER, param);
}

bool CourseRowRequests::templateRow(const QString &pageKey, struMuBanInfo &row)
{
    struSqlParam param;
    param.strParam1 = pageKey;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYMUBANBYPIC, param);
    if (reply.isEmpty())
        return false;
    struMuBanInfo found;
    // Marks "nothing found": if parsing leaves -1 here, the look-up fails.
    found.id = -1;
    CDataInterface::QueryMuBanByPicList(reply, found);
    if (found.id == -1)
        return false;
    // Copied only on success, so a failed look-up leaves the caller's row untouched.
    row = found;
    return true;
}
