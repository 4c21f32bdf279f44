#include "cdatainterface.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QVector>
#include <QtDebug>

#include <algorithm>
#include <functional>

#include "scriptdatareader.h"
#include "servicesettings.h"

namespace {

const int kDefaultTimeoutMs = 15000;

// Replies are read whole; the bound only keeps a runaway answer from exhausting memory.
const qint64 kReplyMaxChars = qint64(512) * 1024 * 1024;

// The reply object as the parsers read it; undefined when the text is no data literal.
DataValue replyObject(const QString &reply)
{
    ScriptDataReader reader;
    reader.setMaxBytes(kReplyMaxChars);
    reader.loadText(reply);
    return reader.value();
}

// The rows: the reply's "Info", which a reply of the server's form holds as an array.
DataValue replyRows(const DataValue &reply)
{
    return reply.property(QStringLiteral("Info"));
}

DataValue replyRows(const QString &reply)
{
    return replyRows(replyObject(reply));
}

QString num(int value)
{
    return QString::number(value);
}

QString quoted(const QString &text)
{
    return CDataInterface::escapeSqlText(text);
}

QString likeQuoted(const QString &text)
{
    return CDataInterface::escapeLikeText(text);
}

// Fills %1..%99 in one pass: the lowest placeholder number takes the first value, the next
// the second, and so on (so a fragment's single placeholder takes its value whatever its
// number). Text brought in by a value is never scanned again.
QString fill(const QString &pattern, const QStringList &values)
{
    struct Slot { int pos; int length; int number; };
    QVector<Slot> places;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('%'))
            continue;
        int j = i + 1;
        int number = 0;
        while (j < pattern.size() && j - i <= 2 && pattern.at(j).isDigit()) {
            number = number * 10 + pattern.at(j).digitValue();
            ++j;
        }
        if (j > i + 1 && number > 0) {
            places.append({i, j - i, number});
            i = j - 1;
        }
    }
    QVector<int> numbers;
    for (const Slot &s : places) {
        if (!numbers.contains(s.number))
            numbers.append(s.number);
    }
    std::sort(numbers.begin(), numbers.end());

    QString out;
    int last = 0;
    for (const Slot &s : places) {
        out += pattern.midRef(last, s.pos - last);
        const int index = numbers.indexOf(s.number);
        if (index < values.size())
            out += values.at(index);
        else
            out += pattern.midRef(s.pos, s.length);
        last = s.pos + s.length;
    }
    out += pattern.midRef(last);
    return out;
}

// A text that the statement places without quotes must be a decimal integer; it is
// written back as the program formats it.
bool integerText(const QString &text, QString &out)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (ok)
        out = num(value);
    return ok;
}

const char kCourseColumns[] =
    "SELECT t1.ID,t1.project_id,t1.`name`,t6.UserName as leader_userName,t1.summary,t1.`status`,t1.pic,"
    "t1.create_time,date_format(t1.update_time,'%Y-%m-%d %H:%i:%s') as update_time, t1.created_user_id, "
    "t1.leader_user_id, t1.project_path,t1.nianji_id,t1.xueqi_id,t1.kemu_id,t1.chubanshe_id, t2.`name` as "
    "nianji_name, t3.`name` as xueqi_name, t4.`name` as kemu_name, t5.`name` as chubanshe_name, "
    "t1.ziyuan_leixing, t1.complete_time";

const char kCourseJoins[] =
    " FROM js_course_t t1 LEFT JOIN js_nianji_info t2 on t1.nianji_id = t2.id LEFT JOIN js_xueqi_info t3 on "
    "t1.xueqi_id = t3.id  LEFT JOIN js_kemu_info t4 on t1.kemu_id = t4.id LEFT JOIN js_chubanshe_info t5 on "
    "t1.chubanshe_id = t5.id LEFT JOIN pf_users t6 on t6.UserID = t1.leader_user_id ";

// The five optional filters that 6010 shares between its "kw_name" and "module_name" forms.
void appendMediaFilters(QString &sql, const struSqlParam &p)
{
    if (p.iParam1 > 0)
        sql += fill(QStringLiteral(" and app_type = %1"), {num(p.iParam1)});
    if (!p.strParam2.isEmpty())
        sql += fill(QStringLiteral("  and km_name = '%2' "), {quoted(p.strParam2)});
    if (p.iParam2 > 0)
        sql += fill(QStringLiteral(" and nian_ji = %3"), {num(p.iParam2)});
    if (p.iParam3 > 0)
        sql += fill(QStringLiteral(" and xue_qi = %4"), {num(p.iParam3)});
    if (p.iParam4 > 0)
        sql += fill(QStringLiteral(" and dan_yuan = %5"), {num(p.iParam4)});
}

} // namespace

QString CDataInterface::escapeSqlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x0000: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case 0x001A: out += QLatin1String("\\Z"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        default: out += c; break;
        }
    }
    return out;
}

QString CDataInterface::escapeLikeText(const QString &text)
{
    // Backslash is MySQL's default LIKE escape: "%", "_" and the backslash itself are
    // escaped for the pattern first, then the pattern is escaped as any literal.
    QString pattern;
    pattern.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return escapeSqlText(pattern);
}

CDataInterface::Statement CDataInterface::buildStatement(int code, const struSqlParam &p)
{
    Statement st;
    const QString resource = QStringLiteral("2");
    QString &sql = st.sql;

    switch (code) {
    // ---- resource library, reads ----
    case KEY_SQL_QUERYSHENGZI:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, "
                                  "bushou, jiegou, jifa, shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET "
                                  "( shengzi, '%1' )"),
                   {quoted(p.strParam1)});
        break;
    case KEY_SQL_QUERYBUSHOU:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT id, bushou, `name`, bihuashu from bushou_info where bihuashu = %1"),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYMUBAN:
        st.library = resource;
        sql = QStringLiteral("SELECT id,muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, "
                             "muban_tupian,muban_url_1, muban_url_2, muban_url_3, muban_dir from muban_xuanze where "
                             "`status` = 0 ");
        // Both filters are tested against 0, not for being positive.
        if (p.iParam1 != 0)
            sql += fill(QStringLiteral(" and muban_leixing_id = %1 "), {num(p.iParam1)});
        if (p.iParam2 != 0)
            sql += fill(QStringLiteral(" and muban_type = %1 "), {num(p.iParam2)});
        break;
    case KEY_SQL_QUERYMUBANBYPIC:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT id, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, "
                                  "muban_url_1, muban_url_2, muban_url_3, muban_dir from muban_xuanze where "
                                  "muban_tupian = '%1'"),
                   {quoted(p.strParam1)});
        break;
    case KEY_SQL_QUERYYINBIAO:
        st.library = resource;
        sql = QStringLiteral("SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1");
        if (!p.strParam1.isEmpty())
            sql += fill(QStringLiteral("  and yinbiao = '%1'"), {quoted(p.strParam1)});
        break;
    case KEY_SQL_QUERYSHENGCI:
        st.library = resource;
        sql = QStringLiteral("select shengci, zaoju from shengci_sum where shengci like '%") + likeQuoted(p.strParam1)
              + QStringLiteral("%' ORDER BY zaoju desc");
        break;
    case KEY_SQL_QUERYKEWENTXT:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT id, grade, kw_name, Content from kw_txt where kw_name = '%1'"),
                   {quoted(p.strParam2)});
        if (!p.strParam1.isEmpty())
            sql += fill(QStringLiteral(" and grade = '%2' "), {quoted(p.strParam1)});
        break;
    case KEY_SQL_QUERYKEWENZILIAO:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT id, grade, kw_name, title, Content from kw_ziliao where title = '%1'"),
                   {quoted(p.strParam2)});
        if (!p.strParam1.isEmpty())
            sql += fill(QStringLiteral(" and grade = '%1' "), {quoted(p.strParam1)});
        break;
    case KEY_SQL_QUERYIMPORTDATA:
        st.library = resource;
        if (p.iParam1 == 1)
            sql = QStringLiteral("SELECT title from kw_ziliao where title like '%") + likeQuoted(p.strParam2)
                  + QStringLiteral("%'");
        else
            sql = QStringLiteral("SELECT kw_name from kw_txt where kw_name like '%") + likeQuoted(p.strParam2)
                  + QStringLiteral("%'");
        if (!p.strParam3.isEmpty()) {
            // The grade stands without quotes: only a number may go there.
            QString grade;
            if (!integerText(p.strParam3, grade)) {
                qDebug().noquote() << "CDataInterface: grade is no number, request" << code << "not sent";
                return Statement();
            }
            sql += fill(QStringLiteral(" and grade = %1 "), {grade});
        }
        break;
    case KEY_SQL_QUERYMEDIATYPE:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT id, `name`, resource_id, type_id from media_type_t where type_id = %1 "
                                  "ORDER BY resource_id "),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYMEDIADISTINCT:
        st.library = resource;
        if (p.strParam1 == QLatin1String("dan_yuan")) {
            sql = QStringLiteral("SELECT DISTINCT dan_yuan as id from media_resource_t");
        } else if (p.strParam1 == QLatin1String("year")) {
            sql = QStringLiteral("SELECT DISTINCT `year` as id from media_resource_t");
        } else if (p.strParam1 == QLatin1String("kw_name")) {
            sql = QStringLiteral("SELECT DISTINCT kw_name as id from media_resource_t where 1=1");
            appendMediaFilters(sql, p);
            sql += QStringLiteral(" ORDER BY ID");
        } else if (p.strParam1 == QLatin1String("module_name")) {
            sql = QStringLiteral("SELECT DISTINCT module_name as id from media_resource_t where 1 = 1");
            appendMediaFilters(sql, p);
            if (!p.strParam3.isEmpty())
                sql += fill(QStringLiteral(" and kw_name = '%6'"), {quoted(p.strParam3)});
        }
        break;
    case KEY_SQL_QUERYMEDIARESOURCE:
        st.library = resource;
        sql = QStringLiteral("SELECT ID, app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, "
                             "media_type, `year`, media_name, width, height, file_type from media_resource_t where "
                             "1=1");
        if (p.iParam1 > 0)
            sql += fill(QStringLiteral(" and app_type = %1 "), {num(p.iParam1)});
        if (!p.strParam1.isEmpty())
            sql += fill(QStringLiteral(" and km_name = '%1'"), {quoted(p.strParam1)});
        if (p.iParam2 > 0)
            sql += fill(QStringLiteral(" and nian_ji = %1 "), {num(p.iParam2)});
        if (p.iParam3 > 0)
            sql += fill(QStringLiteral(" and xue_qi = %1 "), {num(p.iParam3)});
        if (p.iParam4 > 0)
            sql += fill(QStringLiteral(" and dan_yuan = %1 "), {num(p.iParam4)});
        if (!p.strParam2.isEmpty())
            sql += fill(QStringLiteral(" and kw_name = '%1' "), {quoted(p.strParam2)});
        if (!p.strParam3.isEmpty())
            sql += fill(QStringLiteral(" and module_name = '%1' "), {quoted(p.strParam3)});
        if (p.iParam5 > 0)
            sql += fill(QStringLiteral(" and media_type = %1 "), {num(p.iParam5)});
        if (p.iParam6 > 0)
            sql += fill(QStringLiteral(" and  `year` = %1 "), {num(p.iParam6)});
        if (!p.strParam4.isEmpty())
            sql += fill(QStringLiteral(" and media_name like '%%1%' "), {likeQuoted(p.strParam4)});
        break;
    case KEY_SQL_QUERYUPLOADRESOURCE:
        st.library = resource;
        sql = fill(QStringLiteral("SELECT ID, type, file_name, file_type from upload_resource_t where 1=1 and type = %1"),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYPINYINZIMU:
        st.library = resource;
        sql = QStringLiteral("SELECT id, type, zimu from pinyin_zimu");
        break;

    // ---- platform database, reads ----
    case KEY_SQL_QUERYFABUCOURSE:
        sql = fill(QStringLiteral("SELECT id, project_id, `status`, xuebi, ftp_path, result, create_time, update_time "
                                  "from js_fabu_course  where project_id = %1"),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYNIANJI:
        sql = QStringLiteral("select id, name from js_nianji_info");
        break;
    case KEY_SQL_QUERYKEMU:
        sql = QStringLiteral("select id, name from js_kemu_info");
        break;
    case KEY_SQL_QUERYXUEQI:
        sql = QStringLiteral("select id, name from js_xueqi_info");
        break;
    case KEY_SQL_QUERYCHUBANSHE:
        sql = QStringLiteral("select id, name from js_chubanshe_info");
        break;
    case KEY_SQL_QUERYKEWEN:
        sql = fill(QStringLiteral("SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as "
                                  "kewenName from js_nianji_info t1 INNER JOIN js_kewen_info t2 on t1.id = "
                                  "t2.grade_id where t1.id = %1"),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYPROJECTCOURSE:
        // The date_format patterns carry no digit after "%", so filling leaves them alone.
        sql = fill(QLatin1String(kCourseColumns)
                       + QStringLiteral(", t1.`status` as shangJiaStatus, t1.`course_status`")
                       + QLatin1String(kCourseJoins)
                       + QStringLiteral("WHERE course_status = 0 and leader_user_id = %1 "),
                   {num(p.iParam2)});
        if (p.iParam3 != 0)
            sql += fill(QStringLiteral(" and t1.nianji_id = %1 "), {num(p.iParam3)});
        if (p.iParam4 != 0)
            sql += fill(QStringLiteral(" and t1.xueqi_id = %1 "), {num(p.iParam4)});
        if (p.iParam5 != 0)
            sql += fill(QStringLiteral(" and t1.kemu_id = %1 "), {num(p.iParam5)});
        if (p.iParam6 != 0)
            sql += fill(QStringLiteral(" and t1.chubanshe_id = %1 "), {num(p.iParam6)});
        if (p.iParam7 != 0)
            sql += fill(QStringLiteral(" and t1.ziyuan_leixing = %1 "), {num(p.iParam7)});
        if (!p.strParam1.isEmpty())
            sql += fill(QStringLiteral(" and t1.`name` like '%%1%'"), {likeQuoted(p.strParam1)});
        sql += QStringLiteral(" ORDER BY update_time DESC ");
        break;
    case KEY_SQL_QUERYUSERLIMIT:
        sql = fill(QStringLiteral("SELECT UserLimit from pf_users where UserID = %1"), {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYPROJECTUSER:
        sql = fill(QStringLiteral("SELECT DISTINCT project_id, user_id, userName, userLimit from js_project_user_t t1 "
                                  "LEFT JOIN pf_users t2 on t1.user_id = t2.UserID where project_id = %1"),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYUSER:
        sql = QStringLiteral("SELECT UserID, UserName, UserLimit from pf_users where UserStatus = 1 and UserType = 3");
        break;
    case KEY_SQL_QUERYPROJECTPAGE: {
        // Column ids separated by ",", each its own text in the list.
        QStringList ids;
        for (const QString &id : p.strParam1.split(QLatin1Char(',')))
            ids << quoted(id);
        sql = fill(QStringLiteral("select  course_id, module_id, `name`, `status`, stage_id from js_page_t where "
                                  "module_id in ( '%1' )"),
                   {ids.join(QStringLiteral("','"))});
        break;
    }
    case KEY_SQL_QUERYTASKUSER:
        sql = fill(QStringLiteral("SELECT user_id, module_id, create_user_id, create_time from js_task_user_t where "
                                  "module_id = %1"),
                   {num(p.iParam1)})
              + QStringLiteral(" order by create_time desc LIMIT 0, 1");
        break;
    case KEY_SQL_QUERYTASKSTAGE:
        sql = QStringLiteral("SELECT ID, stage_name from js_task_stage_t");
        break;
    case KEY_SQL_QUERYTASKDETAIL:
        sql = fill(QStringLiteral("SELECT DISTINCT(module_id),t1.user_id, t1.detail_type, t1.to_user_id, t1.remarks, "
                                  "t1.`status`, t1.pic_name,t1.create_time, t2.UserName, t3.UserName as toUserName, "
                                  "t1.ID  from js_task_detail_t t1 LEFT JOIN pf_users t2 on t1.user_id = t2.UserID "
                                  "LEFT JOIN pf_users t3 on t1.to_user_id = t3.UserID  where t1.module_id = %1  "
                                  "ORDER BY t1.create_time, t1.detail_type "),
                   {num(p.iParam1)});
        break;
    case KEY_SQL_QUERYPROJECTPATH:
        sql = fill(QStringLiteral("SELECT ID, UserID, project_id, project_path from js_project_path where userID = %1 "
                                  "and project_id = %2 order by update_time desc limit 0, 1"),
                   {num(p.iParam1), num(p.iParam2)});
        break;
    case KEY_SQL_QUERYMUBANCOURSE:
        sql = QLatin1String(kCourseColumns) + QLatin1String(kCourseJoins) + QStringLiteral("WHERE course_status = 2 ");
        break;
    case KEY_SQL_QUERYUPLOADCOUNT:
        sql = fill(QStringLiteral("SELECT count(*) as uploadCount from js_course_t where created_user_id = %1 and "
                                  "`status` = 1 and course_status = 0"),
                   {num(p.iParam1)});
        break;

    // ---- platform database, inserts ----
    case KEY_SQL_INSERTPROJECTCOURSE:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_course_t( project_id, `name`, summary, pic, create_time, update_time, "
                                  "created_user_id, leader_user_id, project_path, nianji_id, xueqi_id, kemu_id, "
                                  "chubanshe_id,ziyuan_leixing, `status`, course_status ) values( "
                                  "%1,'%2','%3','%4','%5','%6',%7,%8,'%9',%10,%11,%12,%13,%14,0,0 )"),
                   {num(p.iParam1), quoted(p.strParam1), quoted(p.strParam2), quoted(p.strParam3),
                    quoted(p.strParam4), quoted(p.strParam5), num(p.iParam3), num(p.iParam4), quoted(p.strParam6),
                    num(p.iParam5), num(p.iParam6), num(p.iParam7), num(p.iParam8), num(p.iParam9)});
        break;
    case KEY_SQL_INSERTPROJECTUSER:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_project_user_t( project_id, user_id, create_time ) values( "
                                  "%1,%2,'%3' )"),
                   {num(p.iParam1), num(p.iParam2), quoted(p.strParam1)});
        break;
    case KEY_SQL_INSERTPROJECTDANYUAN:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_module_t( project_id, course_id, `name`, remarks, create_time, "
                                  "create_user_id, `status` ) values( %1,%2,'%3','%4','%5',%6,%7 )"),
                   {num(p.iParam1), num(p.iParam2), quoted(p.strParam1), quoted(p.strParam2), quoted(p.strParam3),
                    num(p.iParam3), num(1)});
        break;
    case KEY_SQL_INSERTPROJECTPAGE:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_page_t( course_id, module_id, `name`,`status`,  remarks, "
                                  "create_time, create_user_id, stage_id ) values( %1,%2,'%3',%4,'%5','%6',%7,%8 )"),
                   {num(p.iParam1), num(p.iParam2), quoted(p.strParam1), num(p.iParam3), quoted(p.strParam2),
                    quoted(p.strParam3), num(p.iParam4), num(p.iParam5)});
        break;
    case KEY_SQL_INSERTTASKUSER:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_task_user_t( user_id, module_id, create_user_id, create_time, "
                                  "remarks  ) values( %1,%2,%3,'%4','%5' )"),
                   {num(p.iParam1), num(p.iParam2), num(p.iParam3), quoted(p.strParam1), quoted(p.strParam2)});
        break;
    case KEY_SQL_INSERTTASKSTAGE:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_task_stage_t( stage_name, create_time  ) values( '%1','%2' )"),
                   {quoted(p.strParam1), quoted(p.strParam2)});
        break;
    case KEY_SQL_INSERTTASKDETAIL:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_task_detail_t(  module_id, user_id, to_user_id, remarks, pic_name, "
                                  "status, create_time, detail_type  ) values( %1,%2, %3,'%4','%5',%6,'%7',%8 )"),
                   {num(p.iParam1), num(p.iParam2), num(p.iParam3), quoted(p.strParam1), quoted(p.strParam2),
                    num(p.iParam4), quoted(p.strParam3), num(p.iParam5)});
        break;
    case KEY_SQL_INSERTPROJECTPATH:
        st.type = QStringLiteral("1");
        sql = fill(QStringLiteral("insert into js_project_path ( UserID, project_id, project_path, update_time ) "
                                  "values(%1,%2,'%3','%4')"),
                   {num(p.iParam1), num(p.iParam2), quoted(p.strParam1), quoted(p.strParam2)});
        break;

    // ---- platform database, deletes ----
    case KEY_SQL_DELETEPROJECTUSER:
        st.type = QStringLiteral("2");
        sql = fill(QStringLiteral("DELETE tb_a from js_project_user_t as tb_a INNER JOIN (SELECT id from "
                                  "js_project_user_t where project_id = %1 and user_id = %2 ) as tb_b on tb_b.id = "
                                  "tb_a.id;"),
                   {num(p.iParam1), num(p.iParam2)});
        break;
    case KEY_SQL_DELETETASKDETAIL:
        st.type = QStringLiteral("2");
        sql = fill(QStringLiteral("delete from js_task_detail_t where ID = %1"), {num(p.iParam1)});
        break;

    // ---- platform database, updates ----
    case KEY_SQL_UPDATEPROJECTCOURSE:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_course_t set `name` = '%1', summary = '%2', pic= '%3',  created_user_id= "
                                  "%4, leader_user_id= %5,  nianji_id = %6, xueqi_id = %7, kemu_id = %8, "
                                  "complete_time = '%9', Member = %10 where project_id = %11 "),
                   {quoted(p.strParam1), quoted(p.strParam2), quoted(p.strParam3), num(p.iParam1), num(p.iParam2),
                    num(p.iParam3), num(p.iParam4), num(p.iParam5), quoted(p.strParam4), num(p.iParam6),
                    num(p.iParam7)});
        break;
    case KEY_SQL_UPDATEPROJECTPATH:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_course_t set project_path = '%1' where project_id = %2 "),
                   {quoted(p.strParam1), num(p.iParam1)});
        break;
    case KEY_SQL_UPDATEPROJECTLEADER:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_course_t set leader_user_id = %1, leader_time = '%2' where project_id = "
                                  "%3"),
                   {num(p.iParam1), quoted(p.strParam1), num(p.iParam2)});
        break;
    case KEY_SQL_UPDATEPROJECTDANYUAN:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_module_t set `name` = '%1', `status` = %2 where course_id = %3 "),
                   {quoted(p.strParam1), num(p.iParam1), num(p.iParam2)});
        break;
    case KEY_SQL_UPDATEPROJECTPAGE:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_page_t set  `status` = %1"), {num(p.iParam1)});
        if (p.iParam2 > 0)
            sql += fill(QStringLiteral("  , stage_id = %1 "), {num(p.iParam2)});
        else
            sql += fill(QStringLiteral(" ,`name` = '%1' "), {quoted(p.strParam1)});
        sql += fill(QStringLiteral(" where module_id = %1 "), {num(p.iParam3)});
        break;
    case KEY_SQL_UPDATETASKUSER:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_task_user_t set user_id = %1 where module_id = %2"),
                   {num(p.iParam1), num(p.iParam2)});
        break;
    case KEY_SQL_UPDATECOURSETIME:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_course_t set update_time = '%1' where project_id = %2"),
                   {quoted(p.strParam1), num(p.iParam1)});
        break;
    case KEY_SQL_UPDATECOURSESTATUS:
        st.type = QStringLiteral("3");
        sql = fill(QStringLiteral("update js_course_t set `status` = %1 , `course_status` = %2, complete_time = '%3' "
                                  "where project_id = %4"),
                   {num(p.iParam1), num(p.iParam2), quoted(p.strParam1), num(p.iParam3)});
        break;
    default:
        break;
    }
    return st;
}

QUrl CDataInterface::requestUrl(const Statement &statement, const QString &apiBase)
{
    const bool read = statement.type == QLatin1String("4");
    QUrl url(apiBase + (read ? QStringLiteral("/api/Platform/QueryList") : QStringLiteral("/api/Platform/ChangeData")));
    // Every value goes in fully percent-encoded, so "%", "+", "&", "#" and the like reach
    // the server as typed and cannot end a value early.
    auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Sql"), encoded(statement.sql));
    query.addQueryItem(QStringLiteral("Library"), encoded(statement.library));
    if (!read)
        query.addQueryItem(QStringLiteral("Type"), encoded(statement.type));
    url.setQuery(query);
    return url;
}

QString CDataInterface::unwrapReply(const QByteArray &body, QString *codeNote)
{
    if (codeNote)
        codeNote->clear();
    // The body is one JSON string literal; wrapping it in an array lets the JSON reader
    // take it apart exactly, quotes and backslashes inside values included.
    QJsonParseError error;
    const QJsonDocument outer = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || outer.array().size() != 1 || !outer.array().at(0).isString())
        return QString();
    const QString inner = outer.array().at(0).toString();

    // Newlines inside values become "<br>" (the page texts show them as such); every
    // other escape stays, so the text is still valid JSON.
    QString text;
    text.reserve(inner.size());
    bool inString = false;
    for (int i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (!inString) {
            if (c == QLatin1Char('"'))
                inString = true;
            text += c;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < inner.size()) {
            if (inner.at(i + 1) == QLatin1Char('n'))
                text += QLatin1String("<br>");
            else
                text += inner.midRef(i, 2);
            ++i;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            text += QLatin1String("<br>");
            continue;
        }
        if (c == QLatin1Char('"'))
            inString = false;
        text += c;
    }

    // Decided as the parsers read it: a reply is one whose "Info" is an array of rows. What
    // a "Code" other than 0 means is not known, so it does not decide; it goes to the log.
    const DataValue reply = replyObject(text);
    if (!replyRows(reply).isArray())
        return QString();
    if (codeNote) {
        const QString code = ScriptDataReader::str(reply, QStringLiteral("Code"));
        if (!code.isEmpty() && code != QLatin1String("0")) {
            *codeNote = QStringLiteral("Code %1").arg(code);
            const QString message = ScriptDataReader::str(reply, QStringLiteral("Message"));
            if (!message.isEmpty())
                *codeNote += QStringLiteral(": ") + message;
        }
    }
    return text;
}

int CDataInterface::requestTimeoutMs()
{
    bool ok = false;
    const int ms = ServiceSettings::instance()
                       .value(QStringLiteral("platform"), QStringLiteral("request_timeout_ms"))
                       .trimmed()
                       .toInt(&ok);
    return ok && ms > 0 ? ms : kDefaultTimeoutMs;
}

namespace {
CDataInterface::ReplySource &replySource()
{
    static CDataInterface::ReplySource source;
    return source;
}
} // namespace

void CDataInterface::setReplySource(const ReplySource &source)
{
    replySource() = source;
}

QString CDataInterface::executePlatformSql(const int &code, const struSqlParam &param)
{
    return executePlatformSqlAll({Request{code, param}}).value(0);
}

namespace {

// The reply text of a finished request, as executePlatformSql gives it.
QString replyText(int code, QNetworkReply *reply, bool timedOut)
{
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "CDataInterface: request" << code << "failed:"
                           << (timedOut ? QStringLiteral("no answer within the time limit") : reply->errorString());
        return QString();
    }
    const QByteArray body = reply->readAll();
    qDebug() << "test:" << code;
    QString codeNote;
    const QString result = CDataInterface::unwrapReply(body, &codeNote);
    if (result.isEmpty() && !body.isEmpty())
        qDebug() << "CDataInterface: reply of request" << code << "is not in the server's form";
    if (!codeNote.isEmpty())
        qDebug().noquote() << "CDataInterface: reply of request" << code << "carries" << codeNote;
    return result;
}

} // namespace

QStringList CDataInterface::executePlatformSqlAll(const QList<Request> &requests)
{
    QStringList results;
    for (const Request &r : requests)
        qDebug() << "iType:" << r.code;
    if (replySource()) {
        for (const Request &r : requests)
            results << replySource()(r.code, r.param);
        return results;
    }
    QNetworkAccessManager manager;
    QVector<QNetworkReply *> replies(requests.size(), nullptr);
    int pending = 0;
    QEventLoop loop;
    for (int i = 0; i < requests.size(); ++i) {
        const Request &r = requests.at(i);
        const Statement statement = buildStatement(r.code, r.param);
        if (statement.sql.isEmpty()) {
            // An unknown code or a value that cannot be placed: nothing worth sending.
            qDebug() << "CDataInterface: no statement for request" << r.code;
            continue;
        }
        const QUrl url = requestUrl(statement, ServiceSettings::instance().apiBase());
        qDebug().noquote() << "str_msg:" << url.toString(QUrl::RemoveQuery) << "Sql=" + statement.sql
                           << "Library=" + statement.library << "Type=" + statement.type << r.code;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.get(request);
        replies[i] = reply;
        ++pending;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&pending, &loop]() {
            if (--pending == 0)
                loop.quit();
        });
    }

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&replies]() {
        for (QNetworkReply *reply : qAsConst(replies)) {
            if (reply && !reply->isFinished())
                reply->abort();
        }
    });
    limit.start(requestTimeoutMs());
    if (pending > 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool timedOut = !limit.isActive();
    limit.stop();

    for (int i = 0; i < requests.size(); ++i)
        results << (replies.at(i) ? replyText(requests.at(i).code, replies.at(i), timedOut) : QString());
    return results;
}

// ---------------------------------------------------------------------------------------
// Reply parsers

namespace {

using Row = DataValue;

// Walks the rows of the reply's "Info" array in order; false when there is no array.
bool forEachRow(const QString &reply, const std::function<void(const Row &)> &visit)
{
    const DataValue info = replyRows(reply);
    if (!info.isArray())
        return false;
    const int count = ScriptDataReader::length(info);
    for (int i = 0; i < count; ++i)
        visit(ScriptDataReader::at(info, i));
    return true;
}

QString text(const Row &row, const char *key)
{
    return ScriptDataReader::str(row, QLatin1String(key));
}

// The value's text as a base-10 int; 0 for a missing key, a fraction or an out-of-range number.
int number(const Row &row, const char *key)
{
    bool ok = false;
    const int value = text(row, key).toInt(&ok, 10);
    return ok ? value : 0;
}

QString withBreaks(QString content)
{
    return content.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

void CDataInterface::QueryUserList(const QString &reply, QList<struUserInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struUserInfo r;
        r.UserID = number(row, "UserID");
        r.UserName = text(row, "UserName");
        r.UserLimit = number(row, "UserLimit");
        out.append(r);
    });
}

void CDataInterface::QueryProjectUserList(const QString &reply, QList<struUserInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struUserInfo r;
        r.UserID = number(row, "user_id");
        r.UserName = text(row, "userName");
        r.UserLimit = number(row, "userLimit");
        out.append(r);
    });
}

void CDataInterface::QueryIdNameList(const QString &reply, QList<struIdName> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struIdName r;
        // The lesson rows of a grade carry the lesson beside the grade's own id and name.
        if (!ScriptDataReader::prop(row, QStringLiteral("kewen_id")).isUndefined()) {
            r.id = number(row, "kewen_id");
            r.name = text(row, "kewenName");
        } else {
            r.id = number(row, "id");
            r.name = text(row, "name");
        }
        out.append(r);
    });
}

void CDataInterface::QueryShengCiList(const QString &reply, QList<struShengCi> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struShengCi r;
        r.shengci = text(row, "shengci");
        r.zaoju = text(row, "zaoju");
        out.append(r);
    });
}

void CDataInterface::QueryFaBuCourseList(const QString &reply, struFaBuCourse &out)
{
    forEachRow(reply, [&](const Row &row) {
        struFaBuCourse r;
        r.id = number(row, "id");
        r.project_id = number(row, "project_id");
        r.status = number(row, "status");
        r.xuebi = number(row, "xuebi");
        r.result = text(row, "result");
        r.create_time = text(row, "create_time");
        r.update_time = text(row, "update_time");
        out = r;
    });
}

void CDataInterface::QueryImportDataList(const QString &reply, const int &kind, QStringList &out)
{
    const char *key = kind == 1 ? "title" : "kw_name";
    const bool isArray = forEachRow(reply, [&](const Row &row) { out.append(text(row, key)); });
    qDebug() << "QueryImportDataList:" << isArray;
}

void CDataInterface::QueryKeWenTxtList(const QString &reply, QList<struKeWenZiLiao> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struKeWenZiLiao r;
        r.id = number(row, "id");
        r.grade = text(row, "grade");
        r.kw_name = text(row, "kw_name");
        r.Content = withBreaks(text(row, "Content"));
        out.append(r);
    });
}

void CDataInterface::QueryKeWenZiLiaoList(const QString &reply, QList<struKeWenZiLiao> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struKeWenZiLiao r;
        r.id = number(row, "id");
        r.grade = text(row, "grade");
        r.kw_name = text(row, "kw_name");
        r.title = text(row, "title");
        r.Content = withBreaks(text(row, "Content"));
        out.append(r);
    });
}

void CDataInterface::QueryMediaResourceList(const QString &reply, QList<struMediaResource> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMediaResource r;
        r.ID = number(row, "ID");
        r.app_type = number(row, "app_type");
        r.km_name = text(row, "km_name");
        r.nian_ji = number(row, "nian_ji");
        r.xue_qi = number(row, "xue_qi");
        r.dan_yuan = number(row, "dan_yuan");
        r.kw_name = text(row, "kw_name");
        r.module_name = text(row, "module_name");
        r.media_type = number(row, "media_type");
        r.year = number(row, "year");
        r.media_name = text(row, "media_name");
        r.width = number(row, "width");
        r.height = number(row, "height");
        r.file_type = text(row, "file_type");
        out.append(r);
    });
}

void CDataInterface::QueryUploadResourceList(const QString &reply, QList<struMediaResource> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMediaResource r;
        r.ID = number(row, "ID");
        r.app_type = number(row, "type");
        r.media_name = text(row, "file_name");
        r.file_type = text(row, "file_type");
        out.append(r);
    });
}

void CDataInterface::QueryMediaTypeList(const QString &reply, QList<struMediaType> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMediaType r;
        r.id = number(row, "id");
        r.name = text(row, "name");
        r.resource_id = number(row, "resource_id");
        out.append(r);
    });
}

void CDataInterface::QueryMuBanList(const QString &reply, QList<struMuBanInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struMuBanInfo r;
        r.id = number(row, "id");
        r.muban_type = number(row, "muban_type");
        r.muban_leixing_id = number(row, "muban_leixing_id");
        r.muban_leixing = text(row, "muban_leixing");
        r.muban_mingcheng = text(row, "muban_mingcheng");
        r.muban_tupian = text(row, "muban_tupian");
        r.muban_url_1 = text(row, "muban_url_1");
        r.muban_url_2 = text(row, "muban_url_2");
        r.muban_url_3 = text(row, "muban_url_3");
        r.muban_dir = text(row, "muban_dir");
        out.append(r);
    });
}

void CDataInterface::QueryMuBanByPicList(const QString &reply, struMuBanInfo &out)
{
    forEachRow(reply, [&](const Row &row) {
        // 6003 does not select muban_type: the caller's value stays.
        struMuBanInfo r;
        r.muban_type = out.muban_type;
        r.id = number(row, "id");
        r.muban_leixing_id = number(row, "muban_leixing_id");
        r.muban_leixing = text(row, "muban_leixing");
        r.muban_mingcheng = text(row, "muban_mingcheng");
        r.muban_tupian = text(row, "muban_tupian");
        r.muban_url_1 = text(row, "muban_url_1");
        r.muban_url_2 = text(row, "muban_url_2");
        r.muban_url_3 = text(row, "muban_url_3");
        r.muban_dir = text(row, "muban_dir");
        out = r;
    });
}

void CDataInterface::QueryPageList(const QString &reply, QList<struKeWenLanMu> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struKeWenLanMu r;
        r.iKeWenId = number(row, "course_id");      // the tree item above the column
        r.iLanMuId = number(row, "module_id");
        r.strLanMuText = text(row, "name");
        r.iStatus = number(row, "status");
        r.iStageId = number(row, "stage_id");
        out.append(r);
    });
}

void CDataInterface::QueryBuShouList(const QString &reply, QList<struBuShouInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struBuShouInfo r;
        r.id = number(row, "id");
        r.bushou = text(row, "bushou");
        r.name = text(row, "name");
        r.bihuashu = number(row, "bihuashu");
        out.append(r);
    });
}

void CDataInterface::QueryShengZiList(const QString &reply, QList<struShengZiInfo> &out)
{
    qDebug().noquote() << "strTemp:" << reply;
    forEachRow(reply, [&](const Row &row) {
        struShengZiInfo r;
        r.id = number(row, "id");
        r.shengzi = text(row, "shengzi");
        r.duyin = text(row, "duyin");
        r.jieshi = text(row, "jieshi");
        r.jinyizi = text(row, "jinyizi");
        r.fanyizi = text(row, "fanyizi");
        r.bianyongzi = text(row, "bianyongzi");
        r.tongyinzi = text(row, "tongyinzi");
        r.bihua = text(row, "bihua");
        r.bushou = text(row, "bushou");
        r.jiegou = text(row, "jiegou");
        r.jifa = text(row, "jifa");
        r.shuxietishi = text(row, "shuxietishi");
        r.zuci = text(row, "zuci");
        r.zaoju = text(row, "zaoju");
        out.append(r);
    });
}

void CDataInterface::QueryPinYinZiMuList(const QString &reply, QList<struPinYinZiMu> &out)
{
    qDebug().noquote() << "strTemp:" << reply;
    forEachRow(reply, [&](const Row &row) {
        struPinYinZiMu r;
        r.id = number(row, "id");
        r.type = number(row, "type");
        r.zimu = text(row, "zimu");
        out.append(r);
    });
}

void CDataInterface::QueryCourseList(const QString &reply, QList<struProjectCourse> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struProjectCourse r;
        r.ID = number(row, "ID");
        r.project_id = number(row, "project_id");
        r.name = text(row, "name");
        r.leader_userName = text(row, "leader_userName");
        r.summary = text(row, "summary");
        r.shangJiaStatus = number(row, "shangJiaStatus");
        r.pic = text(row, "pic");
        r.create_time = text(row, "create_time");
        r.update_time = text(row, "update_time");
        r.created_user_id = number(row, "created_user_id");
        r.leader_user_id = number(row, "leader_user_id");
        r.project_path = text(row, "project_path");
        r.nianji_id = number(row, "nianji_id");
        r.xueqi_id = number(row, "xueqi_id");
        r.kemu_id = number(row, "kemu_id");
        r.chubanshe_id = number(row, "chubanshe_id");
        r.nianji_name = text(row, "nianji_name");
        r.xueqi_name = text(row, "xueqi_name");
        r.kemu_name = text(row, "kemu_name");
        r.chubanshe_name = text(row, "chubanshe_name");
        r.ziyuan_leixing = number(row, "ziyuan_leixing");
        r.complete_time = text(row, "complete_time");
        r.course_status = number(row, "course_status");
        out.append(r);
    });
}

void CDataInterface::QueryIdList(const QString &reply, QStringList &out)
{
    forEachRow(reply, [&](const Row &row) { out.append(text(row, "id")); });
}

void CDataInterface::QueryTaskDetailList(const QString &reply, QList<struTaskDetail> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struTaskDetail r;
        r.module_id = number(row, "module_id");
        r.user_id = number(row, "user_id");
        r.detail_type = number(row, "detail_type");
        r.to_user_id = number(row, "to_user_id");
        r.remarks = text(row, "remarks");
        r.status = number(row, "status");
        r.pic_name = text(row, "pic_name");
        r.create_time = text(row, "create_time");
        r.UserName = text(row, "UserName");
        r.toUserName = text(row, "toUserName");
        r.ID = number(row, "ID");
        out.append(r);
    });
}

void CDataInterface::QueryTaskStageList(const QString &reply, QList<struTaskStage> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struTaskStage r;
        r.ID = number(row, "ID");
        r.stage_name = text(row, "stage_name");
        out.append(r);
    });
}

void CDataInterface::QueryTaskUserList(const QString &reply, struTaskUser &out)
{
    forEachRow(reply, [&](const Row &row) {
        struTaskUser r;
        r.user_id = number(row, "user_id");
        r.module_id = number(row, "module_id");
        r.create_user_id = number(row, "create_user_id");
        out = r;
    });
}

void CDataInterface::QueryUserLimit(const QString &reply, int &out)
{
    forEachRow(reply, [&](const Row &row) { out = number(row, "UserLimit"); });
}

void CDataInterface::QueryProjectPathList(const QString &reply, struProjectPath &out)
{
    forEachRow(reply, [&](const Row &row) {
        struProjectPath r;
        r.ID = number(row, "ID");
        r.project_id = number(row, "project_id");
        r.UserID = number(row, "UserID");
        r.project_path = text(row, "project_path");
        out = r;
    });
}

void CDataInterface::QueryUploadCount(const QString &reply, int &out)
{
    forEachRow(reply, [&](const Row &row) { out = number(row, "uploadCount"); });
}

void CDataInterface::QueryYinBiaoList(const QString &reply, QList<struYinBiaoInfo> &out)
{
    forEachRow(reply, [&](const Row &row) {
        struYinBiaoInfo r;
        r.id = number(row, "id");
        r.yinbiao = text(row, "yinbiao");
        r.shengdiao = text(row, "shengdiao");
        out.append(r);
    });
}
