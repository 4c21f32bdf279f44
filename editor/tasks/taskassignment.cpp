/*
 * Reads teachers and stages from the platform and writes the assignment of a column to a user,
 * together with its thread entry and the project's first member. Each reading is tested with
 * answered() before it is parsed, so silence is reported separately from an empty result and does
 * not lead to a write. assignColumn decides from the column's status and its newest assignment,
 * then writes, and keeps the status in keWenNeiRongList in step through setModelStatus. Callers
 * get a positive stage id from stageIdFor first and add the thread entry and membership after an
 * assignment succeeded.
 */
#include "taskassignment.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "columnstatuslookup.h"
#include "editorglobals.h"
#include "taskreplies.h"

// No value means the platform did not answer; an empty list is an answer and means that it named
// no teachers.
std::optional<QList<struUserInfo>> TaskAssignment::loadTeachers()
{
    struSqlParam param;
    param.iParam1 = -1;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYUSER, param);
    if (!CDataInterface::answered(reply))
        return std::nullopt;
    QList<struUserInfo> teachers;
    CDataInterface::QueryUserList(reply, teachers);
    return teachers;
}

std::optional<QList<struTaskStage>> TaskAssignment::loadStages()
{
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKSTAGE, struSqlParam());
    if (!CDataInterface::answered(reply))
        return std::nullopt;
    QList<struTaskStage> stages;
    CDataInterface::QueryTaskStageList(reply, stages);
    return stages;
}

// Finds the stage by exact name and adds it if it is missing. A positive result is its id, 0 means
// an empty name or no usable id, and no value means the re-reading went unanswered. The caller's
// list is replaced when the stages are read again.
std::optional<int> TaskAssignment::stageIdFor(const QString &name, QList<struTaskStage> &stages)
{
    auto find = [&]() -> const struTaskStage * {
        for (const struTaskStage &stage : qAsConst(stages)) {
            if (stage.stage_name == name)
                return &stage;
        }
        return nullptr;
    };
    if (name.isEmpty())
        return 0;
    if (!find()) {
        // The server does not hand back the new row's id: read the stages again.
        struSqlParam insert;
        insert.strParam1 = name;
        insert.strParam2 = TaskReplies::now();
        // The reply is not evaluated; whether the stage exists now is decided by the reading that
        // follows.
        CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKSTAGE, insert);
        const std::optional<QList<struTaskStage>> again = loadStages();
        if (!again)
            return std::nullopt;
        stages = *again;
    }
    // Searched afresh, because a pointer found earlier would refer to the list that was just
    // replaced.
    const struTaskStage *stage = find();
    return stage && stage->ID > 0 ? stage->ID : 0;
}

// Status 2 and an unknown status count as taken, with one exception: the project leader whose own
// assignment is the newest. With user and leader both 5, a newest assignment of 5 is free to move
// and one of 8 is not. The test me > 0 stops zero ids from matching each other when nobody is
// assigned.
bool TaskAssignment::isTakenByOthers(const struKeWenLanMu &column, int newestTaskUserId)
{
    if (column.iStatus != 2 && column.iStatus != ColumnStatusLookup::kUnknown)
        return false;
    const int me = g_curUser.UserID;
    return !(me > 0 && me == projectCourse.leader_user_id && me == newestTaskUserId);
}

// All checks come before the first write, so Refused and Unknown leave the platform unchanged.
TaskAssignment::Outcome TaskAssignment::assignColumn(const struKeWenLanMu &column, int stageId, int userId,
                                                     bool claim)
{
    const int columnId = column.iLanMuId;
    struKeWenLanMu known = column;
    if (known.iStatus == ColumnStatusLookup::kUnknown) {
        // A silent platform left the status unread at the opening: it is not taken to be free.
        known.iStatus = ColumnStatusLookup::fromPlatform({columnId}).value(columnId, 0);
        if (known.iStatus == ColumnStatusLookup::kUnknown) {
            CMethodJieXi::writeSystemLog(QStringLiteral("column %1 not assigned: its status is unknown").arg(columnId));
            return Unknown;
        }
        setModelStatus(columnId, known.iStatus);
    }
    struSqlParam query;
    query.iParam1 = columnId;
    struTaskUser newest;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKUSER, query);
    // Without the newest assignment neither the refusal nor the kind of write can be decided.
    if (!CDataInterface::answered(reply)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("column %1 not assigned: its assignment is unknown").arg(columnId));
        return Unknown;
    }
    CDataInterface::QueryTaskUserList(reply, newest);
    // The record starts out blank when no assignment came back, so its column id is compared;
    // column id 0 is excluded because it could match a blank record.
    const bool assignedBefore = columnId != 0 && newest.module_id == columnId;

    if (isTakenByOthers(known, assignedBefore ? newest.user_id : 0))
        return Refused;

    if (assignedBefore) {
        CMethodJieXi::writeSystemLog(
            QStringLiteral("updateProjectTaskUser:iUserID:%1 iModuleID:%2").arg(userId).arg(columnId));
        struSqlParam move;
        move.iParam1 = userId;
        move.iParam2 = columnId;
        if (!TaskReplies::writeSucceeded(CDataInterface::executePlatformSql(KEY_SQL_UPDATETASKUSER, move)))
            return Failed;
    } else {
        struSqlParam add;
        add.iParam1 = userId;
        add.iParam2 = columnId;
        add.iParam3 = projectCourse.leader_user_id;
        add.strParam1 = TaskReplies::now();
        if (!TaskReplies::writeSucceeded(CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKUSER, add)))
            return Failed;
        // A first assignment sets the model's status to 2 for a claim and 1 otherwise; moving an
        // existing one leaves the status as it was.
        setModelStatus(columnId, claim ? 2 : 1);
    }

    // Comes after the assignment, so Failed from here means that the assignment itself is already
    // stored. A stage id of 0 or less skips this write.
    if (stageId > 0) {
        struSqlParam page;
        page.iParam1 = 1;
        page.iParam2 = stageId;
        page.iParam3 = columnId;
        if (!TaskReplies::writeSucceeded(CDataInterface::executePlatformSql(KEY_SQL_UPDATEPROJECTPAGE, page)))
            return Failed;
    }
    if (columnId == iCurLanMuId)
        curKeWenLanMu = known;
    return Assigned;
}

// The text says just "assigns the task to"; who assigned and who received travel as user ids.
bool TaskAssignment::addAssignmentEntry(int columnId, int fromUserId, int toUserId)
{
    struSqlParam entry;
    entry.iParam1 = columnId;
    entry.iParam2 = fromUserId;
    entry.iParam3 = toUserId;
    entry.iParam4 = 0;
    entry.iParam5 = 2;
    entry.strParam1 = QStringLiteral("指派任务给");
    entry.strParam3 = TaskReplies::now();
    return TaskReplies::writeSucceeded(CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKDETAIL, entry));
}

// Adds the user to a project without members. An unanswered query is not read as "no members", as
// that could add someone to a project that has some.
TaskAssignment::Membership TaskAssignment::addMemberIfNone(int projectId, int userId)
{
    struSqlParam query;
    query.iParam1 = projectId;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTUSER, query);
    if (!CDataInterface::answered(reply)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("project %1 members unknown, %2 not added").arg(projectId).arg(userId));
        return MemberUnknown;
    }
    QList<struUserInfo> members;
    CDataInterface::QueryProjectUserList(reply, members);
    if (!members.isEmpty())
        return HasMembers;
    struSqlParam member;
    member.iParam1 = projectId;
    member.iParam2 = userId;
    member.strParam1 = TaskReplies::now();
    return TaskReplies::writeSucceeded(CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTUSER, member))
               ? MemberAdded
               : MemberFailed;
}

// Changes a copy and assigns it back as a whole. Column lists copied out earlier, such as the
// dialog's, keep their old status until they are taken from the model again.
void TaskAssignment::setModelStatus(int columnId, int status)
{
    QList<struKeWenNeiRong> lessons = keWenNeiRongList;
    for (struKeWenNeiRong &lesson : lessons) {
        for (struKeWenLanMu &column : lesson.lanMuList) {
            if (column.iLanMuId == columnId)
                column.iStatus = status;
        }
    }
    keWenNeiRongList = lessons;
}
