#pragma once

// The web shell's direct database layer over the database "resource_auto": free functions over
// one process-wide connection. Every operation makes sure the connection is usable (a quick
// "select 1", reopening it once when that fails), sets the connection's character set, runs one
// prepared statement with values bound by position, hands rows to the caller and returns a
// SqlResultCode. Nothing is cached. The connection is the GUI thread's (g_database); any other
// thread that calls the layer gets a connection of its own, closed when that thread ends.
//
// The account comes from the settings only ([mysql]: host, port, user, password, database; without
// host and user nothing connects and every operation answers 1100); the
// connection is named "mysql" and uses the driver "QMYSQL".

#include "courserecords.h"
#include "gatewayrecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

enum SqlResultCode {
    SqlSucceed = 0,              // the statement ran; a query's rows were delivered
    SqlExecFailed = 1000,        // the statement did not execute
    SqlPrepareFailed = 1001,     // preparing the statement failed
    SqlOpenFailed = 1100,        // no connection: nothing else happened
    SqlNoRows = 1107             // the query ran but gave no row (only the operations that say so)
};

extern QSqlDatabase g_database;

// One unit (module_t row) to insert.
struct struModuleRecord
{
    int project_id = 0;
    int course_id = 0;
    QString name;
    QString remarks;
    QString create_time;
};

// One page (page_t row) to insert.
struct struPageRecord
{
    int course_id = 0;
    int module_id = 0;
    QString name;
    int status = 0;
    QString remarks;
    QString create_time;
    int stage_id = 0;
};

// One task stage (task_stage_t row) to insert.
struct struTaskStageRecord
{
    QString stage_name;
    QString create_time;
};

// Makes g_database usable; true when it is open afterwards.
bool openMySqlConnection(QSqlDatabase *db);
// Closes the calling thread's own connection (not the GUI thread's): its next call connects anew.
void closeThreadConnection();
// Prepares the statement; false (after logging the errors) when that fails.
bool prepareSql(QSqlQuery *query, QString statement);
// Executes the prepared query; false (after logging) when that fails.
bool execSql(QSqlQuery *query);

// The back office's two course updates (table course_t); a statement that matches no row is
// no error. 0, 1000, 1001 or 1100.
int updateCourseInfo(struProjectCourse course);
int updateCourseProjectPath(QString projectPath, int projectId);
// The back office's course projects (course_t), those not deleted (status 4), the newest (the
// highest project id) first, at most atMost of them; appended to list. 0, 1000, 1001 or 1100.
int selectProjectCourseList(QList<struProjectCourse> &list, int atMost);

// Look-ups: rows are appended to the caller's list (selectMuBanByTuPian writes every row over
// its one record, so the last row stays). 1107 leaves the output untouched.
int selectShengCiZaoJu(QString word, QList<struShengCi> &list);              // no 1107; an empty word finds nothing
int selectKeWenTitleList(QString grade, QString word, int type, QStringList &list);   // no 1107
int selectKaoDianInfo(int gradeId, int kewenId, QList<struIdName> &list);
int selectKeWenInfo(int gradeId, QList<struIdName> &list);
int selectMuBanByTuPian(QString picture, struMuBanInfo &record);
int selectNianJiInfo(QList<struIdName> &list);
int selectShengZiInfo(QString characters, QList<struShengZiInfo> &list);
int selectYinBiaoInfo(QString symbol, QList<struYinBiaoInfo> &list);   // no 1107; an empty symbol: every row

// Inserts and the unit update. 0, 1000, 1001 or 1100.
int insertModuleInfo(int userId, struModuleRecord unit);
int insertPageInfo(int userId, struPageRecord page);
int insertTaskDetail(struTaskDetail detail);
int insertTaskStage(struTaskStageRecord stage, int *newId);
int updateModuleInfo(QString name, int status, int courseId);
