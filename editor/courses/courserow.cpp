#include "courserow.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "coursepackagepaths.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "projectcourserecord.h"

#include <QDateTime>
#include <QtDebug>

namespace {

enum class Write { Insert, Update };

// What the teacher is told of a course row the platform did not take, by what came back.
struct Refusal
{
    Write write;
    const char *log;        // %1: the course, %2: why
    const char *noAnswer;
    const char *refused;
};

const Refusal kRefusals[] = {
    {Write::Insert, "course row not inserted: %1 (%2)",
     QT_TRANSLATE_NOOP("CourseRow", "新课程未能登记到平台：平台没有回应，课程列表中不会有它。请检查网络后再试。"),
     QT_TRANSLATE_NOOP("CourseRow", "新课程未能登记到平台：平台没有接受这门课程的登记（它的回答已记在日志里），"
                                    "课程列表中不会有它。请告诉学校的平台管理员。")},
    {Write::Update, "course row not updated: %1 (%2)",
     QT_TRANSLATE_NOOP("CourseRow", "课程信息未能保存到平台：平台没有回应。请检查网络后再修改一次。"),
     QT_TRANSLATE_NOOP("CourseRow", "课程信息未能保存到平台：平台没有接受这次修改（它的回答已记在日志里）。"
                                    "请告诉学校的平台管理员。")},
};

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Runs the row's request; a reply that is no answer is logged and told.
bool write(Write write, int code, const struSqlParam &param, int projectId)
{
    const QString reply = CDataInterface::executePlatformSql(code, param);
    if (CDataInterface::answered(reply))
        return true;
    for (const Refusal &told : kRefusals) {
        if (told.write != write)
            continue;
        CMethodJieXi::writeSystemLog(
            QString::fromLatin1(told.log).arg(projectId).arg(CDataInterface::refusalNote(reply)));
        DialogRunner::showNotice(reply.isEmpty() ? CourseRow::tr(told.noAnswer) : CourseRow::tr(told.refused));
    }
    return false;
}

} // namespace

bool CourseRow::insert(const struProjectCourse &course)
{
    struSqlParam param;
    param.iParam1 = course.project_id;
    param.strParam1 = course.name;
    param.strParam2 = course.summary;
    param.strParam3 = course.pic;
    param.strParam4 = course.create_time;
    param.strParam5 = course.update_time;
    param.iParam3 = course.created_user_id;
    param.iParam4 = course.leader_user_id;
    param.strParam6 = course.project_path;
    param.iParam5 = course.nianji_id;
    param.iParam6 = course.xueqi_id;
    param.iParam7 = course.kemu_id;
    param.iParam8 = 1;
    param.iParam9 = course.ziyuan_leixing;
    return write(Write::Insert, KEY_SQL_INSERTPROJECTCOURSE, param, course.project_id);
}

bool CourseRow::update(const struProjectCourse &course, int userId)
{
    struSqlParam param;
    param.strParam1 = course.name;
    param.strParam2 = course.summary;
    param.strParam3 = course.pic;
    param.iParam1 = userId;
    param.iParam2 = userId;
    param.iParam3 = course.nianji_id;
    param.iParam4 = course.xueqi_id;
    param.iParam5 = course.kemu_id;
    param.strParam4 = QString();
    param.iParam6 = 0;
    param.iParam7 = course.project_id;
    qDebug() << "update info: nianjiID" << course.nianji_id << "strpicName:" << course.pic;
    return write(Write::Update, KEY_SQL_UPDATEPROJECTCOURSE, param, course.project_id);
}

bool CourseRow::markPublished(const struProjectCourse &course, bool published)
{
    struSqlParam param;
    param.iParam1 = published ? 1 : 0;
    param.iParam3 = course.project_id;
    if (published) {
        param.iParam2 = 0;
        param.strParam1 = now();
    } else {
        param.iParam2 = course.course_status;
        param.strParam1 = course.complete_time;
    }
    return CDataInterface::answered(CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, param));
}

void CourseRow::recordFolder(int projectId, const QString &projectFolder)
{
    struSqlParam param;
    param.iParam1 = ProjectCourseRecord::userIdNumber(strCurUserId);
    param.iParam2 = projectId;
    param.strParam1 = CoursePackagePaths::withoutLastPart(projectFolder);
    param.strParam2 = now();
    CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTPATH, param);
}
