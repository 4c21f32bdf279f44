#pragma once

#include "courserecords.h"

// Assigning a column of the open course to a teacher as a team task, recorded on the
// platform (requests 6042, then 6041 or 6040, then 6038) and in the course model.
class ColumnTaskAssignment
{
public:
    ColumnTaskAssignment() = delete;

    // Refused, with a notice naming the column, when the column's task was taken already,
    // unless the signed-in user leads the course and the selected column's newest assignment
    // is the leader's own. claim: the teacher takes the column (status 2) rather than being
    // given it (status 1). Returns whether the assignment went ahead.
    static bool updateProjectTaskUser(struKeWenLanMu column, int stageId, int userId, bool claim);
};
