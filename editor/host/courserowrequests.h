#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QString>

// The platform rows that building a course's structure writes: a lesson (js_module_t), a
// column (js_page_t) with its creation note and its task user, and the page template a page
// key is made from. Plain functions over the remote-data gateway, GUI thread only. Write
// replies are only logged: the course files and folders are made whatever the server says.
class CourseRowRequests
{
public:
    CourseRowRequests() = delete;

    // The time written into the rows, "yyyy-MM-dd HH:mm:ss".
    static QString now();

    // Lesson row of the open course (request 6035), made by the signed-in user, status 1.
    static QString insertLesson(int lessonId, const QString &name, const QString &createTime);
    // The lesson row keeps its name and is marked 0 (request 6036).
    static QString retireLesson(int lessonId, const QString &name);
    // A lesson brought back: its row marked 1 again, under its name (request 6036).
    static QString restoreLesson(int lessonId, const QString &name);
    // Column row (request 6037) from the record's lesson, id, name, status, remarks,
    // creation time and stage, made by the signed-in user.
    static QString insertColumn(const struKeWenLanMu &column);
    // The "创建任务" entry that opens the column's remark thread (request 6047).
    static QString insertCreationNote(int columnId, const QString &createTime);
    // The signed-in user becomes the column's task user (request 6040).
    static QString insertTaskUser(int columnId, const QString &createTime);

    // The template row of a page key (request 6003; the last row wins). False when the
    // server has none or could not be asked.
    static bool templateRow(const QString &pageKey, struMuBanInfo &row);
};
