#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QList>
#include <QString>

#include <optional>

// The server work of handing columns of the open course to teachers as tasks: the teachers
// and stages to choose from, a column's assignment and stage, the entry in its remark thread
// and the project membership. Plain functions over the remote-data gateway; GUI thread only.
class TaskAssignment
{
public:
    TaskAssignment() = delete;

    enum Outcome { Assigned, Refused, Failed, Unknown };
    // The project membership after addMemberIfNone.
    enum Membership { MemberAdded, HasMembers, MemberFailed, MemberUnknown };

    // Active teachers (request 6032) and all task stages (6044), in reply order; none when the
    // platform gave no answer (an empty list is its answer that there are none).
    static std::optional<QList<struUserInfo>> loadTeachers();
    static std::optional<QList<struTaskStage>> loadStages();

    // Id of the first stage named exactly name in stages (the platform's answer). A name the
    // server does not know is inserted (6045) and the stages are read again into stages, so
    // the id is always one the server gave. 0 when the server has no such stage even then;
    // none when it did not answer the reading again.
    static std::optional<int> stageIdFor(const QString &name, QList<struTaskStage> &stages);

    // Whether the column is someone's task already and may not be handed on: it is taken
    // (status 2), unless the signed-in user leads the project and was the last to get it. A
    // status nobody read (ColumnStatusLookup::kUnknown) may be a taken one: it counts so.
    static bool isTakenByOthers(const struKeWenLanMu &column, int newestTaskUserId);

    // Makes the column userId's task under the stage: its assignment row (a new one, or the
    // newest moved to the user: 6042, then 6040 or 6041), in the course model its status (2
    // when the user claims it, else 1, for a new assignment) and on the server its page row's
    // status and stage (6038; never with a stage of 0, which would blank the row's name).
    // Refused, without a write, when the column is taken: decided on this column's own newest
    // assignment, not on the selected column. A status nobody read (the platform was silent
    // when the course opened) is asked of the platform again (6039) first. Unknown, without a
    // write, when the platform did not answer what the writes depend on (the status, the
    // newest assignment). Failed when a write did not go through. The selected column's record
    // becomes the column when it is that column.
    static Outcome assignColumn(const struKeWenLanMu &column, int stageId, int userId, bool claim);

    // The "指派任务给" entry of the column's remark thread (6047).
    static bool addAssignmentEntry(int columnId, int fromUserId, int toUserId);

    // Adds the user to the project (6030) when the platform answers that the project has no
    // member yet (6031); nothing is written without that answer (MemberUnknown).
    static Membership addMemberIfNone(int projectId, int userId);

private:
    static void setModelStatus(int columnId, int status);
};
