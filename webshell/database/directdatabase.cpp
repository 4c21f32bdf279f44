/*
 * Runs the shell's statements against MySQL, with one connection per thread. An operation gives
 * run() a statement, a binder and, for queries, a row reader; run() readies the connection,
 * prepares, binds, executes and feeds the rows, and stops at the first failing step with that
 * step's code. insertTaskStage walks the same steps itself because it needs two statements on one
 * connection. Queries gather rows locally and hand them over after SqlSucceed, so a failure leaves
 * the caller's data as it was. Values and columns go by position: statement, binder and reader
 * must change together.
 */
#include "directdatabase.h"

#include "cmethodjiexi.h"
#include "servicesettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadStorage>
#include <QVariant>

#include <functional>

// Invalid until the first operation on the GUI thread registers the connection; other threads
// reach theirs through connection().
QSqlDatabase g_database;

namespace {

// The GUI thread's connection carries this name as it is; other threads add their id to it.
const char kConnectionName[] = "mysql";
// The server's "utf8" holds three bytes a character; four-byte characters (rarer characters of
// the dictionary, emoji) need utf8mb4.
const char kSetNames[] = "set NAMES utf8mb4";

// The handle goes before the driver plug-ins are unloaded at exit.
void releaseConnection()
{
    // Qt expects no handle to be left when a connection is removed, so the global one is emptied
    // first.
    g_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QString::fromLatin1(kConnectionName));
}

// A connection serves only the thread that opened it: a thread other than the GUI thread has
// one of its own, which goes when the thread ends.
struct ThreadConnection
{
    QSqlDatabase db;
    ~ThreadConnection()
    {
        // The name has to be read before the handle is emptied, since an empty handle no longer
        // knows it. It is empty when the thread never registered a connection, and then there is
        // nothing to remove.
        const QString name = db.connectionName();
        db.close();
        // This handle counts as a user of the connection; removing the name while it lives would
        // make Qt warn that the connection is still in use.
        db = QSqlDatabase();
        if (!name.isEmpty())
            QSqlDatabase::removeDatabase(name);
    }
};

QThreadStorage<ThreadConnection *> &threadConnections()
{
    // Created on the first call from whichever thread comes first. Each thread sees its own
    // pointer in it.
    static QThreadStorage<ThreadConnection *> connections;
    return connections;
}

bool onGuiThread()
{
    // Before an application object exists there is no GUI thread to compare with, so the caller is
    // treated as being on it and uses g_database.
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The connection of the calling thread.
QSqlDatabase &connection()
{
    if (onGuiThread())
        return g_database;
    // The storage takes ownership: it deletes the object when the thread ends, and
    // ~ThreadConnection then closes and removes the connection.
    if (!threadConnections().hasLocalData())
        threadConnections().setLocalData(new ThreadConnection);
    return threadConnections().localData()->db;
}

QString connectionName()
{
    if (onGuiThread())
        return QString::fromLatin1(kConnectionName);
    // Qt's connection names are shared by the whole process, so the thread id keeps them apart: a
    // thread with id 4660 gets "mysql-4660".
    return QStringLiteral("%1-%2").arg(QLatin1String(kConnectionName)).arg(quintptr(QThread::currentThreadId()));
}

// Sets up a closed connection under the calling thread's name from the current settings. It opens
// nothing; openMySqlConnection does that next.
void registerConnection(QSqlDatabase *db)
{
    static bool cleanupAdded = false;
    if (!cleanupAdded && QCoreApplication::instance() && onGuiThread()) {
        // Added once, however often the GUI thread registers anew. Other threads skip it because
        // their connections go with ThreadConnection.
        qAddPostRoutine(releaseConnection);
        cleanupAdded = true;
    }
    // An earlier attempt that failed to open leaves its name registered. The handle is emptied and
    // the name removed before it is added again, in that order for the same reason as in
    // releaseConnection().
    const QString name = connectionName();
    *db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    *db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    const ServiceAccount account = ServiceSettings::instance().webShellDb();
    db->setHostName(account.host);
    db->setPort(account.port);
    // The database name is optional in the settings, unlike host and user, which accountGiven()
    // demands.
    db->setDatabaseName(account.database.isEmpty() ? QStringLiteral("resource_auto") : account.database);
    db->setUserName(account.user);
    db->setPassword(account.password);
    // A server that stops answering an open connection must not hold the shell: every read and
    // write has its deadline too. The statements are small; five silent seconds on the school's
    // network mean the server is not answering, and the program's end waits no longer for work
    // under way.
    db->setConnectOptions(
        QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=5;MYSQL_OPT_WRITE_TIMEOUT=5"));
}

// Host and user must come from the settings: there is no account of the program's own.
bool accountGiven(const ServiceAccount &account)
{
    // Trimming makes a value of blanks count as missing.
    return !account.host.trimmed().isEmpty() && !account.user.trimmed().isEmpty();
}

// A typed text inside a LIKE pattern: its "%" and "_" are letters, not wildcards. The escape
// character is named in the statement, so the server's backslash mode does not matter.
QString likeContaining(const QString &text)
{
    QString escaped = text;
    // The escape character must be doubled first; done later, it would also double the "!" put
    // before "%" and "_". Traced: "5%_a!" becomes "5%_a!!", then "5!%_a!!", then "5!%!_a!!", and
    // the pattern is "%5!%!_a!!%".
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("!%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Works on the calling thread's connection, which must already be open.
void setNames()
{
    QSqlQuery query(connection());
    query.exec(QString::fromLatin1(kSetNames));
}

using Binder = std::function<void(QSqlQuery &)>;
using RowReader = std::function<void(QSqlQuery &)>;

// One operation: connection, character set, prepare, bind, execute, rows. noRowsCode is 1107 for
// the queries that report an empty result, 0 for the others.
int run(const QString &statement, const Binder &bind, const RowReader &readRow = RowReader(), int noRowsCode = 0)
{
    if (!openMySqlConnection(&connection()))
        return SqlOpenFailed;
    // Needed for each operation: when openMySqlConnection() has just reopened a dropped
    // connection, the new session has the server's default character set again.
    setNames();
    QSqlQuery query(connection());
    if (!prepareSql(&query, statement))
        return SqlPrepareFailed;
    // The binder adds values in the order of the "?" marks, as many as the statement holds; a
    // different number makes the execution fail.
    if (bind)
        bind(query);
    if (!execSql(&query))
        return SqlExecFailed;
    // Updates and inserts pass no reader and are done here. The number of rows they touched is not
    // looked at, so a key that matches nothing still gives SqlSucceed.
    if (!readRow)
        return SqlSucceed;
    // Checked before any row is read, so the reader does not run for an empty result. Queries that
    // leave noRowsCode at 0 answer SqlSucceed with no rows instead.
    if (noRowsCode == SqlNoRows && query.size() <= 0)
        return SqlNoRows;
    // A fresh result stands before its first row, so next() comes before the first read.
    while (query.next())
        readRow(query);
    return SqlSucceed;
}

// A text is bound as text: an empty one as "", never as NULL.
QVariant textValue(const QString &value)
{
    // A QVariant made from a null QString is itself null and would reach the server as NULL.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// A NULL column reads as an empty text.
QString text(QSqlQuery &query, int column)
{
    return query.value(column).toString();
}

// A NULL column, or a text that is no number, reads as 0, so the caller can't tell it from a
// stored 0.
int number(QSqlQuery &query, int column)
{
    return query.value(column).toInt();
}

} // namespace

// An open handle is probed and, if the probe fails, reopened once; a handle that is not open is
// registered from the settings and opened. db must be the calling thread's own handle, because the
// connection name and the character set statement follow the thread, not the argument.
bool openMySqlConnection(QSqlDatabase *db)
{
    if (db->isOpen()) {
        // isOpen() tells what the handle last knew, not whether the server still answers; a
        // session the server has dropped shows up when a statement is run.
        QSqlQuery probe(*db);
        if (probe.exec(QStringLiteral("select 1")) && !probe.lastError().isValid())
            return true;
        db->close();
        // Reopens with the account and options registered before. If this fails the handle stays
        // closed, and the next call takes the path below, which reads the settings again; changed
        // settings therefore have no effect while a connection keeps working.
        const bool reopened = db->open();
        qDebug() << "g_database重新连接";
        return reopened;
    }
    // Checked before registering, so an incomplete account leaves the handle and the registered
    // name alone.
    if (!accountGiven(ServiceSettings::instance().webShellDb())) {
        const QString line = QStringLiteral("no database account in the settings ([mysql] host and user): not connected");
        CMethodJieXi::writeSystemLog(line);
        qWarning() << line;
        return false;
    }
    registerConnection(db);
    if (!db->open())
        return false;
    setNames();
    return true;
}

void closeThreadConnection()
{
    // Replacing the stored pointer deletes the old ThreadConnection, whose destructor closes and
    // removes the connection. On the GUI thread the call does nothing.
    if (!onGuiThread())
        threadConnections().setLocalData(nullptr);
}

bool prepareSql(QSqlQuery *query, QString statement)
{
    // The statement is logged with its "?" marks; the bound values are not in it.
    qDebug() << statement;
    if (query->prepare(statement))
        return true;
    // Both errors are logged: the query's own and that of the calling thread's connection, which
    // can show that the link and not the statement failed.
    CMethodJieXi::writeSystemLog(QStringLiteral("操作数据库的命令有误!%1-%2")
                                     .arg(query->lastError().text(), connection().lastError().text()));
    return false;
}

// The values must be bound by now. A result is left on the query for the caller to read.
bool execSql(QSqlQuery *query)
{
    if (query->exec())
        return true;
    const QString line = QStringLiteral("操作数据库的命令有误!%1").arg(query->lastError().text());
    CMethodJieXi::writeSystemLog(line);
    qDebug() << line;
    return false;
}

// Overwrites twelve columns at once, so course has to be a complete record: a field left at its
// default replaces the stored value. project_id is bound last, for the where clause.
int updateCourseInfo(struProjectCourse course)
{
    return run(QStringLiteral("update course_t set `name` = ?, summary = ?, complete_time= ?, plan_time= ?, `status`= ?, "
                              "pic= ?, create_time= ?, update_time= ?, created_user_id= ?, leader_user_id= ?, "
                              "leader_time= ?, project_path = ? where project_id = ? "),
               [&](QSqlQuery &q) {
                   q.addBindValue(textValue(course.name));
                   q.addBindValue(textValue(course.summary));
                   q.addBindValue(textValue(course.complete_time));
                   q.addBindValue(course.plan_time);
                   q.addBindValue(course.status);
                   q.addBindValue(textValue(course.pic));
                   q.addBindValue(textValue(course.create_time));
                   q.addBindValue(textValue(course.update_time));
                   q.addBindValue(course.created_user_id);
                   q.addBindValue(course.leader_user_id);
                   q.addBindValue(textValue(course.leader_time));
                   q.addBindValue(textValue(course.project_path));
                   q.addBindValue(course.project_id);
               });
}

// Changes the path alone, for callers that don't hold the whole course record.
int updateCourseProjectPath(QString projectPath, int projectId)
{
    return run(QStringLiteral("update course_t set project_path = ? where project_id = ? "), [&](QSqlQuery &q) {
        q.addBindValue(textValue(projectPath));
        q.addBindValue(projectId);
    });
}

int selectProjectCourseList(QList<struProjectCourse> &list, int atMost)
{
    QList<struProjectCourse> rows;
    // A negative atMost becomes 0, since MySQL rejects a negative limit: -5 gives SqlSucceed and
    // no rows, not SqlExecFailed. Rows whose status is NULL are left out too, because NULL <> 4 is
    // not true.
    const int code = run(
        QStringLiteral("select project_id, `name`, summary, complete_time, plan_time, `status`, pic, create_time, "
                       "update_time, created_user_id, leader_user_id, leader_time, project_path from course_t "
                       "where `status` <> 4 order by project_id desc limit ?"),
        [&](QSqlQuery &q) { q.addBindValue(qMax(0, atMost)); },
        [&](QSqlQuery &q) {
            // The indexes 0 to 12 follow the select list above; a column put in the middle shifts
            // those after it.
            struProjectCourse course;
            course.project_id = number(q, 0);
            course.name = text(q, 1);
            course.summary = text(q, 2);
            course.complete_time = text(q, 3);
            course.plan_time = number(q, 4);
            course.status = number(q, 5);
            course.pic = text(q, 6);
            course.create_time = text(q, 7);
            course.update_time = text(q, 8);
            course.created_user_id = number(q, 9);
            course.leader_user_id = number(q, 10);
            course.leader_time = text(q, 11);
            course.project_path = text(q, 12);
            rows.append(course);
        });
    if (code == SqlSucceed)
        list += rows;
    return code;
}

// Finds entries that contain word anywhere, with "%" and "_" taken literally. No match gives
// SqlSucceed and leaves list as it was.
int selectShengCiZaoJu(QString word, QList<struShengCi> &list)
{
    QList<struShengCi> rows;
    const int code = run(
        QStringLiteral(" select shengci, zaoju from shengci_sum where shengci like ? escape '!' "),
        [&](QSqlQuery &q) {
            // An empty word binds a null text, which matches nothing (not "%%", which is everything).
            q.addBindValue(word.isEmpty() ? QVariant(QVariant::String) : QVariant(likeContaining(word)));
        },
        [&](QSqlQuery &q) { rows.append({text(q, 0), text(q, 1)}); });
    if (code == SqlSucceed)
        list += rows;
    return code;
}

// Type 1 searches the titles in kw_ziliao, any other type the kw_name in kw_txt. An empty grade
// drops the grade condition. An empty word turns into the pattern "%%" and so matches every title
// that is not NULL, unlike in selectShengCiZaoJu.
int selectKeWenTitleList(QString grade, QString word, int type, QStringList &list)
{
    QString statement = type == 1
        ? QStringLiteral(" SELECT id, grade, kw_name, title, Content from kw_ziliao where title like ? escape '!' ")
        : QStringLiteral(" SELECT id, grade, kw_name, Content from kw_txt where kw_name like ? escape '!' ");
    if (!grade.isEmpty())
        statement += QStringLiteral(" and grade = ? ");
    QStringList rows;
    const int code = run(
        statement,
        [&](QSqlQuery &q) {
            // The word comes first because its mark precedes the grade's, which is appended to the
            // statement. The grade is bound under the same condition that appended its mark.
            q.addBindValue(likeContaining(word));
            if (!grade.isEmpty())
                q.addBindValue(textValue(grade));
        },
        [&](QSqlQuery &q) { rows.append(text(q, type == 1 ? 3 : 2)); });
    if (code == SqlSucceed)
        list += rows;
    return code;
}

// The inner joins demand that the kewen belongs to the grade: a valid kewenId under another
// gradeId gives SqlNoRows, just like a kewen without any kaodian. Columns 4 and 5, the kaodian's
// id and name, are what the caller gets.
int selectKaoDianInfo(int gradeId, int kewenId, QList<struIdName> &list)
{
    QList<struIdName> rows;
    const int code = run(
        QStringLiteral("SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName, "
                       "t3.id as kaodian_id, t3.`name` as kaodianName from nianji_info t1 INNER join kewen_info t2 "
                       "on t1.id = t2.grade_id INNER JOIN kaodian_info t3 on t2.id = t3.kewen_id where t1.id = ? "
                       "and t2.id = ?"),
        [&](QSqlQuery &q) {
            q.addBindValue(gradeId);
            q.addBindValue(kewenId);
        },
        [&](QSqlQuery &q) { rows.append({number(q, 4), text(q, 5)}); }, SqlNoRows);
    if (code == SqlSucceed)
        list += rows;
    return code;
}

// Columns 2 and 3 are the kewen's id and name. A grade without kewen entries gives SqlNoRows, as
// an unknown grade does.
int selectKeWenInfo(int gradeId, QList<struIdName> &list)
{
    QList<struIdName> rows;
    const int code = run(
        QStringLiteral("SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName "
                       "from nianji_info t1 INNER JOIN kewen_info t2 on t1.id = t2.grade_id where t1.id = ?"),
        [&](QSqlQuery &q) { q.addBindValue(gradeId); },
        [&](QSqlQuery &q) { rows.append({number(q, 2), text(q, 3)}); }, SqlNoRows);
    if (code == SqlSucceed)
        list += rows;
    return code;
}

int selectMuBanByTuPian(QString picture, struMuBanInfo &record)
{
    // Rows are written onto a copy, each over the one before, and the copy goes back once at the
    // end, so the caller's record changes as a whole or not at all.
    struMuBanInfo last = record;
    bool any = false;
    const int code = run(
        QStringLiteral("SELECT id, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, muban_url_1, "
                       "muban_url_2, muban_url_3, muban_dir from muban_xuanze where muban_tupian = ? "),
        [&](QSqlQuery &q) { q.addBindValue(textValue(picture)); },
        [&](QSqlQuery &q) {
            any = true;
            last.id = number(q, 0);
            last.muban_leixing_id = number(q, 1);
            last.muban_leixing = text(q, 2);
            last.muban_mingcheng = text(q, 3);
            last.muban_tupian = text(q, 4);
            last.muban_url_1 = text(q, 5);
            last.muban_url_2 = text(q, 6);
            last.muban_url_3 = text(q, 7);
            last.muban_dir = text(q, 8);
        },
        SqlNoRows);
    if (code == SqlSucceed && any)
        record = last;
    return code;
}

int selectNianJiInfo(QList<struIdName> &list)
{
    QList<struIdName> rows;
    // The statement has no "?" marks; run() skips the empty binder.
    const int code = run(QStringLiteral("select id, name from nianji_info"), Binder(),
                         [&](QSqlQuery &q) { rows.append({number(q, 0), text(q, 1)}); }, SqlNoRows);
    if (code == SqlSucceed)
        list += rows;
    return code;
}

// FIND_IN_SET takes characters as a list separated by commas: "天,地" finds the rows for 天 and for
// 地, while "天地" is a single entry and finds a row holding exactly that. Characters without a row
// are passed over, so the rows may be fewer than the entries asked for and need not follow their
// order.
int selectShengZiInfo(QString characters, QList<struShengZiInfo> &list)
{
    const QString statement = QStringLiteral(
        "SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, jiegou, jifa, "
        "shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET ( shengzi, ? )");
    QList<struShengZiInfo> rows;
    const int code = run(
        statement, [&](QSqlQuery &q) { q.addBindValue(textValue(characters)); },
        [&](QSqlQuery &q) {
            struShengZiInfo info;
            info.id = number(q, 0);
            info.shengzi = text(q, 1);
            info.duyin = text(q, 2);
            info.jieshi = text(q, 3);
            info.jinyizi = text(q, 4);
            info.fanyizi = text(q, 5);
            info.bianyongzi = text(q, 6);
            info.tongyinzi = text(q, 7);
            info.bihua = text(q, 8);
            info.bushou = text(q, 9);
            info.jiegou = text(q, 10);
            info.jifa = text(q, 11);
            info.shuxietishi = text(q, 12);
            info.zuci = text(q, 13);
            info.zaoju = text(q, 14);
            rows.append(info);
        },
        SqlNoRows);
    // Logged here when the query ran; prepareSql() and execSql() log the failures.
    if (code == SqlSucceed || code == SqlNoRows)
        qDebug() << statement << characters;
    if (code == SqlSucceed)
        list += rows;
    return code;
}

int selectYinBiaoInfo(QString symbol, QList<struYinBiaoInfo> &list)
{
    // "where 1=1" is true for each row and lets the optional condition follow with a plain "and".
    QString statement = QStringLiteral(" SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1  ");
    if (!symbol.isEmpty())
        statement += QStringLiteral(" and yinbiao = ?");
    QList<struYinBiaoInfo> rows;
    const int code = run(
        statement,
        [&](QSqlQuery &q) {
            // Bound under the same test that added the mark; an extra value would make the
            // execution fail.
            if (!symbol.isEmpty())
                q.addBindValue(textValue(symbol));
        },
        [&](QSqlQuery &q) { rows.append({number(q, 0), text(q, 1), text(q, 2)}); });
    if (code == SqlSucceed)
        list += rows;
    return code;
}

// The creator comes from userId, as the record has no field for it. The status is fixed at 1 and
// the new row's id is not reported.
int insertModuleInfo(int userId, struModuleRecord unit)
{
    return run(QStringLiteral("insert into module_t( project_id, course_id, `name`, remarks, create_time, "
                              "create_user_id, `status` ) values( ?,?,?,?,?,?,? )"),
               [&](QSqlQuery &q) {
                   q.addBindValue(unit.project_id);
                   q.addBindValue(unit.course_id);
                   q.addBindValue(textValue(unit.name));
                   q.addBindValue(textValue(unit.remarks));
                   q.addBindValue(textValue(unit.create_time));
                   q.addBindValue(userId);
                   q.addBindValue(1);
               });
}

// The marks follow the column list of the statement, not the order of the fields in
// struPageRecord: userId goes between create_time and stage_id.
int insertPageInfo(int userId, struPageRecord page)
{
    return run(QStringLiteral("insert into page_t( course_id, module_id, `name`,`status`,  remarks, create_time, "
                              "create_user_id, stage_id ) values( ?,?,?,?,?,?,?,? )"),
               [&](QSqlQuery &q) {
                   q.addBindValue(page.course_id);
                   q.addBindValue(page.module_id);
                   q.addBindValue(textValue(page.name));
                   q.addBindValue(page.status);
                   q.addBindValue(textValue(page.remarks));
                   q.addBindValue(textValue(page.create_time));
                   q.addBindValue(userId);
                   q.addBindValue(page.stage_id);
               });
}

// Stores the record as given, without checking that the module or the users exist.
int insertTaskDetail(struTaskDetail detail)
{
    return run(QStringLiteral("insert into task_detail_t(  module_id, user_id, to_user_id, remarks, pic_name, status, "
                              "create_time, detail_type  ) values( ?,?, ?,?,?,?,?,? )"),
               [&](QSqlQuery &q) {
                   q.addBindValue(detail.module_id);
                   q.addBindValue(detail.user_id);
                   q.addBindValue(detail.to_user_id);
                   q.addBindValue(textValue(detail.remarks));
                   q.addBindValue(textValue(detail.pic_name));
                   q.addBindValue(detail.status);
                   q.addBindValue(textValue(detail.create_time));
                   q.addBindValue(detail.detail_type);
               });
}

// Does not call run() twice because LAST_INSERT_ID() belongs to the server session: a second run()
// could find the connection dropped and reopen it, and the new session would answer 0. Nothing may
// come between the two statements that changes the connection.
int insertTaskStage(struTaskStageRecord stage, int *newId)
{
    if (!openMySqlConnection(&connection()))
        return SqlOpenFailed;
    setNames();
    QSqlQuery query(connection());
    if (!prepareSql(&query, QStringLiteral("insert into task_stage_t( stage_name, create_time  ) values( ?,? )")))
        return SqlPrepareFailed;
    query.addBindValue(textValue(stage.stage_name));
    query.addBindValue(textValue(stage.create_time));
    if (!execSql(&query))
        return SqlExecFailed;
    // The same query object is prepared again, which ends the insert and clears its bound values.
    if (!prepareSql(&query, QStringLiteral("select LAST_INSERT_ID() as id")))
        return SqlPrepareFailed;
    if (!execSql(&query))
        return SqlExecFailed;
    while (query.next()) {
        // newId may be null when the caller doesn't need the id; otherwise it is written once both
        // statements have worked.
        if (newId)
            *newId = query.value(0).toInt();
    }
    return SqlSucceed;
}

// The key is the course, not the unit: all module_t rows of courseId get this name and status.
int updateModuleInfo(QString name, int status, int courseId)
{
    return run(QStringLiteral("update module_t set `name` = ?, `status` = ? where course_id = ? "), [&](QSqlQuery &q) {
        q.addBindValue(textValue(name));
        q.addBindValue(status);
        q.addBindValue(courseId);
    });
}
