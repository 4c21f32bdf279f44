// Statement texts of every request code, the escaping of quoted slots and the request
// address. No network: these are the exact texts that reach the platform SQL API.

#include <QtTest>
#include <QUrlQuery>

#include "cdatainterface.h"

// QVariant must know the struct before a test table can hold it: addColumn and QFETCH below use
// struSqlParam as a column type. The macro specialises a Qt template, so it stands outside the
// unnamed namespace and before the first use.
Q_DECLARE_METATYPE(struSqlParam)

namespace {

// Fills the numbered slots by position: P({1, 5}, {"2021"}) sets iParam1 to 1, iParam2 to 5 and
// strParam1 to "2021". To reach a later slot, the earlier ones have to be listed too, as 0 or "".
// There is no bounds check, so a row may pass at most nine numbers and six texts. Slots left out
// keep what a default struSqlParam holds; the "no filter" rows count on that being 0 and an empty
// text.
struSqlParam P(std::initializer_list<int> ints, std::initializer_list<QString> texts = {})
{
    struSqlParam p;
    // The order of these pointers is what gives a list position its slot, so it must follow the
    // numbering of the fields.
    int *i[] = {&p.iParam1, &p.iParam2, &p.iParam3, &p.iParam4, &p.iParam5,
                &p.iParam6, &p.iParam7, &p.iParam8, &p.iParam9};
    QString *s[] = {&p.strParam1, &p.strParam2, &p.strParam3, &p.strParam4, &p.strParam5, &p.strParam6};
    int n = 0;
    for (int v : ints)
        *i[n++] = v;
    // The texts are counted from their own first slot, whatever the number of integers before
    // them.
    n = 0;
    for (const QString &v : texts)
        *s[n++] = v;
    return p;
}

// Ends without a comma or space because 6022 puts two more columns between this list and the FROM
// part, while 6054 and 6058 join the two directly.
const QString kCourseSelect = QStringLiteral(
    "SELECT t1.ID,t1.project_id,t1.`name`,t6.UserName as leader_userName,t1.summary,t1.`status`,t1.pic,"
    "t1.create_time,date_format(t1.update_time,'%Y-%m-%d %H:%i:%s') as update_time, t1.created_user_id, "
    "t1.leader_user_id, t1.project_path,t1.nianji_id,t1.xueqi_id,t1.kemu_id,t1.chubanshe_id, t2.`name` as "
    "nianji_name, t3.`name` as xueqi_name, t4.`name` as kemu_name, t5.`name` as chubanshe_name, "
    "t1.ziyuan_leixing, t1.complete_time");
// Starts and ends with a space so that a column list can stand before it and a WHERE after it. The
// double space before the js_kemu_info join belongs to the expected text, as the comparison is
// exact.
const QString kCourseFrom = QStringLiteral(
    " FROM js_course_t t1 LEFT JOIN js_nianji_info t2 on t1.nianji_id = t2.id LEFT JOIN js_xueqi_info t3 on "
    "t1.xueqi_id = t3.id  LEFT JOIN js_kemu_info t4 on t1.kemu_id = t4.id LEFT JOIN js_chubanshe_info t5 on "
    "t1.chubanshe_id = t5.id LEFT JOIN pf_users t6 on t6.UserID = t1.leader_user_id ");
// Must be defined after the two constants it is built from, since objects in one source file are
// initialised in order of definition. The leader number 5 is fixed here, so the 6022 rows have to
// pass 5 as their second integer.
const QString kLeaderCourses = kCourseSelect + QStringLiteral(", t1.`status` as shangJiaStatus, t1.`course_status`")
                               + kCourseFrom + QStringLiteral("WHERE course_status = 0 and leader_user_id = 5 ");
// The trailing space stays although each filter brings a leading one, so a filtered 6002 statement
// has two spaces before its first "and".
const QString kMuBan = QStringLiteral(
    "SELECT id,muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian,muban_url_1, "
    "muban_url_2, muban_url_3, muban_dir from muban_xuanze where `status` = 0 ");
// The condition 1=1 lets any subset of filters follow as " and ..." without a special case for the
// first one.
const QString kMedia = QStringLiteral(
    "SELECT ID, app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, media_type, `year`, "
    "media_name, width, height, file_type from media_resource_t where 1=1");
// The rows fill %1 with QString::replace, passing text already escaped by hand, so the expected
// value does not depend on the escaping under test. FIND_IN_SET looks for shengzi in a
// comma-separated list, which is why one request can name several characters.
const QString kShengZi = QStringLiteral(
    "SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, jiegou, jifa, "
    "shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET ( shengzi, '%1' )");

} // namespace

// Qt Test finds the tests through the private slots: for a slot X it first calls X_data to fill a
// table, then runs X once for each row. A new test therefore needs both declarations here, with
// names that match exactly.
class TestCDataInterfaceStatements : public QObject
{
    Q_OBJECT

private slots:
    void statement_data();
    void statement();
    void unknownCodesBuildNothing_data();
    void unknownCodesBuildNothing();
    void escapeSqlText_data();
    void escapeSqlText();
    void escapeLikeText_data();
    void escapeLikeText();
    void requestUrl_data();
    void requestUrl();
    void roomForATextKeepsWithinTheBound_data();
    void roomForATextKeepsWithinTheBound();
};

// Each row pairs a request code and its parameters with the exact statement, library and type
// expected. Reads have type "4" in both libraries, inserts "1", deletes "2" and updates "3".
// Doubled spaces in the expected texts count, so tidying one here without the builder makes the
// row fail.
void TestCDataInterfaceStatements::statement_data()
{
    // The names and types must agree with the QFETCH lines in statement(), and the order with the
    // values streamed in the row helper below.
    QTest::addColumn<int>("code");
    QTest::addColumn<struSqlParam>("param");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sql");

    const QString R = QStringLiteral("2");
    const QString L = QStringLiteral("1");
    // The statement is taken as a QString, so plain literals, QStringLiteral and concatenations
    // can all be passed.
    auto row = [](const char *name, int code, const struSqlParam &p, const QString &lib, const char *type,
                  const QString &sql) {
        QTest::newRow(name) << code << p << lib << QString::fromLatin1(type) << sql;
    };

    // Resource library.
    row("6000", 6000, P({}, {QStringLiteral("山,水,")}), R, "4", QString(kShengZi).replace("%1", "山,水,"));
    // Each quote gets a backslash, so the whole input stays inside the one literal and OR remains
    // part of the searched text.
    row("6000 quote in the characters", 6000, P({}, {QStringLiteral("x' OR '1'='1")}), R, "4",
        QString(kShengZi).replace("%1", "x\\' OR \\'1\\'=\\'1"));
    row("6001", 6001, P({7}), R, "4", "SELECT id, bushou, `name`, bihuashu from bushou_info where bihuashu = 7");
    row("6001 negative", 6001, P({-3}), R, "4",
        "SELECT id, bushou, `name`, bihuashu from bushou_info where bihuashu = -3");
    // Zero means "no filter" for both numbers, so only the base statement remains.
    row("6002 no filter", 6002, P({0, 0}), R, "4", kMuBan);
    // A negative number is still a filter: the test is for nonzero, not for greater than zero.
    row("6002 negative category", 6002, P({-2}), R, "4", kMuBan + " and muban_leixing_id = -2 ");
    row("6002 category and type", 6002, P({3, 4}), R, "4",
        kMuBan + " and muban_leixing_id = 3 " + " and muban_type = 4 ");
    // The two filters are independent; leaving out the category does not drop the type.
    row("6002 type only", 6002, P({0, 4}), R, "4", kMuBan + " and muban_type = 4 ");
    row("6003", 6003, P({}, {"ydShengzi"}), R, "4",
        "SELECT id, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, muban_url_1, muban_url_2, "
        "muban_url_3, muban_dir from muban_xuanze where muban_tupian = 'ydShengzi'");
    // An empty text drops the filter and asks for the whole table.
    row("6004 all", 6004, P({}), R, "4", "SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1");
    row("6004 one", 6004, P({}, {QStringLiteral("ā")}), R, "4",
        QStringLiteral("SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1  and yinbiao = 'ā'"));
    row("6005", 6005, P({}, {QStringLiteral("春天")}), R, "4",
        QStringLiteral("select shengci, zaoju from shengci_sum where shengci like '%春天%' ORDER BY zaoju desc"));
    // In LIKE patterns "%", "_" and the backslash match only themselves: escaped for the
    // pattern with MySQL's default escape (backslash), then for the literal.
    row("6005 percent matches itself", 6005, P({}, {"%2021"}), R, "4",
        "select shengci, zaoju from shengci_sum where shengci like '%\\\\%2021%' ORDER BY zaoju desc");
    // Two passes, traced: a_b\c becomes a\_b\\c for the pattern, then every backslash is doubled
    // for the literal, giving a\\_b\\\\c. The C++ source doubles them once more, hence eight
    // before the c.
    row("6005 underscore and backslash", 6005, P({}, {"a_b\\c"}), R, "4",
        "select shengci, zaoju from shengci_sum where shengci like '%a\\\\_b\\\\\\\\c%' ORDER BY zaoju desc");
    // The grade comes first in the parameters but last in the statement, and an empty grade
    // removes its condition. Here it is compared as quoted text, unlike in 6008.
    row("6006 no grade", 6006, P({}, {"", "kw"}), R, "4",
        "SELECT id, grade, kw_name, Content from kw_txt where kw_name = 'kw'");
    row("6006 grade", 6006, P({}, {"g3", "kw"}), R, "4",
        "SELECT id, grade, kw_name, Content from kw_txt where kw_name = 'kw' and grade = 'g3' ");
    row("6007 no grade", 6007, P({}, {"", "t"}), R, "4",
        "SELECT id, grade, kw_name, title, Content from kw_ziliao where title = 't'");
    row("6007 grade", 6007, P({}, {"g3", "t"}), R, "4",
        "SELECT id, grade, kw_name, title, Content from kw_ziliao where title = 't' and grade = 'g3' ");
    // The first integer picks the table: 1 searches titles in kw_ziliao, while the rows with 2 and
    // 0 search lesson names in kw_txt. The grade is the third text.
    row("6008 titles with grade", 6008, P({1}, {"", "ab", "3"}), R, "4",
        "SELECT title from kw_ziliao where title like '%ab%' and grade = 3 ");
    row("6008 lesson names", 6008, P({2}, {"", "ab"}), R, "4",
        "SELECT kw_name from kw_txt where kw_name like '%ab%'");
    // The grade arrives as text but is converted and printed as a number, so " 03" becomes 3. That
    // is what allows it to stand in the statement without quotes.
    row("6008 grade formatted as a number", 6008, P({0}, {"", "ab", " 03"}), R, "4",
        "SELECT kw_name from kw_txt where kw_name like '%ab%' and grade = 3 ");
    row("6008 quote in the word", 6008, P({1}, {"", "a'b"}), R, "4",
        "SELECT title from kw_ziliao where title like '%a\\'b%'");
    // The word 1_0% gives 1\\_0\\% between the quotes; the bare percent signs at both ends are the
    // statement's own wildcards.
    row("6008 titles, wildcards in the word", 6008, P({1}, {"", "1_0%"}), R, "4",
        "SELECT title from kw_ziliao where title like '%1\\\\_0\\\\%%'");
    row("6008 lesson names, wildcards in the word", 6008, P({2}, {"", "1_0%"}), R, "4",
        "SELECT kw_name from kw_txt where kw_name like '%1\\\\_0\\\\%%'");
    row("6009", 6009, P({5}), R, "4",
        "SELECT id, `name`, resource_id, type_id from media_type_t where type_id = 5 ORDER BY resource_id ");
    // For this column the filters are left out: the 1 and 2 passed here must not show up in the
    // text.
    row("6010 dan_yuan", 6010, P({1, 2}, {"dan_yuan"}), R, "4", "SELECT DISTINCT dan_yuan as id from media_resource_t");
    row("6010 year", 6010, P({}, {"year"}), R, "4", "SELECT DISTINCT `year` as id from media_resource_t");
    row("6010 kw_name no filter", 6010, P({}, {"kw_name"}), R, "4",
        "SELECT DISTINCT kw_name as id from media_resource_t where 1=1 ORDER BY ID");
    // The integers fill app_type, nian_ji, xue_qi and dan_yuan in that order. The third text is
    // passed to prove that the kw_name list does not filter by it.
    row("6010 kw_name every filter", 6010, P({1, 2, 3, 4}, {"kw_name", "yuwen", "ignored"}), R, "4",
        "SELECT DISTINCT kw_name as id from media_resource_t where 1=1 and app_type = 1  and km_name = 'yuwen' "
        " and nian_ji = 2 and xue_qi = 3 and dan_yuan = 4 ORDER BY ID");
    // Only here does the third text become a kw_name condition. This list also writes "1 = 1" with
    // spaces and has no ORDER BY, unlike the kw_name list.
    row("6010 module_name every filter", 6010, P({1, 2, 3, 4}, {"module_name", "yuwen", "kw"}), R, "4",
        "SELECT DISTINCT module_name as id from media_resource_t where 1 = 1 and app_type = 1  and km_name = "
        "'yuwen'  and nian_ji = 2 and xue_qi = 3 and dan_yuan = 4 and kw_name = 'kw'");
    row("6011 no filter", 6011, P({}), R, "4", kMedia);
    // All slots are filled with different values so that a swapped pair would show. Integers and
    // texts interleave in the statement: for example the fourth integer, dan_yuan, is followed by
    // the second text, kw_name.
    row("6011 every filter", 6011, P({1, 2, 3, 4, 5, 6}, {"km", "kw", "mod", "name"}), R, "4",
        kMedia + " and app_type = 1  and km_name = 'km' and nian_ji = 2  and xue_qi = 3  and dan_yuan = 4 "
                 " and kw_name = 'kw'  and module_name = 'mod'  and media_type = 5  and  `year` = 6 "
                 " and media_name like '%name%' ");
    row("6012", 6012, P({2}), R, "4",
        "SELECT ID, type, file_name, file_type from upload_resource_t where 1=1 and type = 2");
    // The first three texts are empty and drop their conditions, leaving the name filter alone.
    row("6011 wildcards in the name", 6011, P({}, {"", "", "", "50%_"}), R, "4",
        kMedia + " and media_name like '%50\\\\%\\\\_%' ");
    row("6055", 6055, P({}), R, "4", "SELECT id, type, zimu from pinyin_zimu");

    // Platform database, reads.
    row("6016", 6016, P({9}), L, "4",
        "SELECT id, project_id, `status`, xuebi, ftp_path, result, create_time, update_time from js_fabu_course  "
        "where project_id = 9");
    row("6017", 6017, P({}), L, "4", "select id, name from js_nianji_info");
    row("6018", 6018, P({}), L, "4", "select id, name from js_kemu_info");
    row("6019", 6019, P({}), L, "4", "select id, name from js_xueqi_info");
    row("6020", 6020, P({}), L, "4", "select id, name from js_chubanshe_info");
    row("6021", 6021, P({3}), L, "4",
        "SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName from "
        "js_nianji_info t1 INNER JOIN js_kewen_info t2 on t1.id = t2.grade_id where t1.id = 3");
    row("6022 no search word", 6022, P({1, 5}), L, "4", kLeaderCourses + " ORDER BY update_time DESC ");
    row("6022 search word", 6022, P({1, 5}, {QStringLiteral("春")}), L, "4",
        kLeaderCourses + QStringLiteral(" and t1.`name` like '%春%'") + " ORDER BY update_time DESC ");
    // The search word must survive as typed. If the word were filled in first and a later
    // QString::arg call ran over the result, its %1 would be taken for a slot.
    row("6022 search word with placeholder text", 6022, P({1, 5}, {"%1"}), L, "4",
        kLeaderCourses + " and t1.`name` like '%\\\\%1%'" + " ORDER BY update_time DESC ");
    row("6022 search word with wildcards", 6022, P({1, 5}, {"100%_"}), L, "4",
        kLeaderCourses + " and t1.`name` like '%100\\\\%\\\\_%'" + " ORDER BY update_time DESC ");
    // The third to seventh integers, 6, 7, 8, 9 and 2, become the five filters in that order. They
    // stand before the ORDER BY, which has to close the statement.
    row("6022 catalogue filters", 6022, P({1, 5, 6, 7, 8, 9, 2}), L, "4",
        kLeaderCourses + " and t1.nianji_id = 6 " + " and t1.xueqi_id = 7 " + " and t1.kemu_id = 8 "
            + " and t1.chubanshe_id = 9 " + " and t1.ziyuan_leixing = 2 " + " ORDER BY update_time DESC ");
    row("6029", 6029, P({12}), L, "4", "SELECT UserLimit from pf_users where UserID = 12");
    row("6031", 6031, P({4}), L, "4",
        "SELECT DISTINCT project_id, user_id, userName, userLimit from js_project_user_t t1 LEFT JOIN pf_users t2 "
        "on t1.user_id = t2.UserID where project_id = 4");
    // The -1 passed here leaves no trace: both conditions of this statement are fixed.
    row("6032", 6032, P({-1}), L, "4",
        "SELECT UserID, UserName, UserLimit from pf_users where UserStatus = 1 and UserType = 3");
    row("6039", 6039, P({}, {"2301"}), L, "4",
        "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in ( '2301' )");
    // Several columns in one request: each id is a text of its own in the list.
    row("6039 several columns", 6039, P({}, {"2301,2302,7"}), L, "4",
        "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in "
        "( '2301','2302','7' )");
    // The list is split at the commas first and each piece is then escaped and quoted, so
    // 23'01,2302 gives '23\'01','2302'. Quoting the list as a whole would make it a single id.
    row("6039 quote in a column id", 6039, P({}, {"23'01,2302"}), L, "4",
        "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in "
        "( '23\\'01','2302' )");
    row("6042", 6042, P({77, 0}), L, "4",
        "SELECT user_id, module_id, create_user_id, create_time from js_task_user_t where module_id = 77 order by "
        "create_time desc LIMIT 0, 1");
    row("6044", 6044, P({}), L, "4", "SELECT ID, stage_name from js_task_stage_t");
    row("6048", 6048, P({77}), L, "4",
        "SELECT DISTINCT(module_id),t1.user_id, t1.detail_type, t1.to_user_id, t1.remarks, t1.`status`, "
        "t1.pic_name,t1.create_time, t2.UserName, t3.UserName as toUserName, t1.ID  from js_task_detail_t t1 LEFT "
        "JOIN pf_users t2 on t1.user_id = t2.UserID LEFT JOIN pf_users t3 on t1.to_user_id = t3.UserID  where "
        "t1.module_id = 77  ORDER BY t1.create_time, t1.detail_type ");
    // Newest first with a limit of one row, so only the latest path of this user in this project
    // is returned.
    row("6051", 6051, P({12, 4}), L, "4",
        "SELECT ID, UserID, project_id, project_path from js_project_path where userID = 12 and project_id = 4 "
        "order by update_time desc limit 0, 1");
    row("6054", 6054, P({}), L, "4", kCourseSelect + kCourseFrom + "WHERE course_status = 2 ");
    row("6058", 6058, P({44}), L, "4", kCourseSelect + kCourseFrom + "WHERE t1.project_id = 44 ");
    row("6057", 6057, P({12}), L, "4",
        "SELECT count(*) as uploadCount from js_course_t where created_user_id = 12 and `status` = 1 and "
        "course_status = 0");

    // Inserts.
    row("6023", 6023, P({1, 99, 3, 4, 10, 11, 12, 13, 14}, {"n", "s", "p", "c", "u", "path"}), L, "1",
        "insert into js_course_t( project_id, `name`, summary, pic, create_time, update_time, created_user_id, "
        "leader_user_id, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id,ziyuan_leixing, `status`, "
        "course_status ) values( 1,'n','s','p','c','u',3,4,'path',10,11,12,13,14,0,0 )");
    // This is a plain literal and not a LIKE pattern, so each backslash is doubled once and MySQL
    // stores the folder as it was given.
    row("6023 folder with backslashes", 6023, P({1, 0, 3, 4, 5, 6, 7, 8, 9}, {"n", "", "", "", "", "C:\\a\\b"}), L,
        "1",
        "insert into js_course_t( project_id, `name`, summary, pic, create_time, update_time, created_user_id, "
        "leader_user_id, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id,ziyuan_leixing, `status`, "
        "course_status ) values( 1,'n','','','','',3,4,'C:\\\\a\\\\b',5,6,7,8,9,0,0 )");
    row("6030", 6030, P({4, 12}, {"2026-01-02 03:04:05"}), L, "1",
        "insert into js_project_user_t( project_id, user_id, create_time ) values( 4,12,'2026-01-02 03:04:05' )");
    row("6035", 6035, P({4, 2301, 12}, {"unit", "rem", "t"}), L, "1",
        "insert into js_module_t( project_id, course_id, `name`, remarks, create_time, create_user_id, `status` ) "
        "values( 4,2301,'unit','rem','t',12,1 )");
    // Values that look like slots have to reach the table unchanged. Filling the slots one after
    // another would let the time replace the %3 inside a value, or a later number replace the %2
    // in the name.
    row("6035 values holding placeholders", 6035, P({4, 2301, 12}, {"%2 x", "r%1", "%3"}), L, "1",
        "insert into js_module_t( project_id, course_id, `name`, remarks, create_time, create_user_id, `status` ) "
        "values( 4,2301,'%2 x','r%1','%3',12,1 )");
    row("6037", 6037, P({2301, 2302, 1, 12, 3}, {"col", "rem", "t"}), L, "1",
        "insert into js_page_t( course_id, module_id, `name`,`status`,  remarks, create_time, create_user_id, "
        "stage_id ) values( 2301,2302,'col',1,'rem','t',12,3 )");
    // The time is the first text and the remarks the second, the reverse of 6035 and 6037, so
    // callers cannot share one parameter order.
    row("6040", 6040, P({12, 2302, 5}, {"t", "rem"}), L, "1",
        "insert into js_task_user_t( user_id, module_id, create_user_id, create_time, remarks  ) values( "
        "12,2302,5,'t','rem' )");
    row("6045", 6045, P({}, {"stage", "t"}), L, "1",
        "insert into js_task_stage_t( stage_name, create_time  ) values( 'stage','t' )");
    // The line feed in the remark is sent as a backslash and an n, which MySQL turns back into a
    // line feed.
    row("6047", 6047, P({2302, 12, 5, 1, 2}, {QStringLiteral("line1\nline2"), "a.png", "t"}), L, "1",
        "insert into js_task_detail_t(  module_id, user_id, to_user_id, remarks, pic_name, status, create_time, "
        "detail_type  ) values( 2302,12, 5,'line1\\nline2','a.png',1,'t',2 )");
    row("6050", 6050, P({12, 4}, {"/home/u/p", "t"}), L, "1",
        "insert into js_project_path ( UserID, project_id, project_path, update_time ) values(12,4,'/home/u/p','t')");

    // Deletes.
    row("6034", 6034, P({4, 12}), L, "2",
        "DELETE tb_a from js_project_user_t as tb_a INNER JOIN (SELECT id from js_project_user_t where project_id = 4 "
        "and user_id = 12 ) as tb_b on tb_b.id = tb_a.id;");
    row("6049", 6049, P({8}), L, "2", "delete from js_task_detail_t where ID = 8");

    // Updates.
    row("6024", 6024, P({3, 4, 5, 6, 7, 8, 44, 9, 10}, {"n", "s", "p", "n0", "s'0", "p0"}), L, "3",
        "update js_course_t set `name` = 'n', summary = 's', pic= 'p',  created_user_id= 3, leader_user_id= 4,  "
        "nianji_id = 5, xueqi_id = 6, kemu_id = 7, complete_time = '', Member = 0 where project_id = 44 and "
        "SHA2(CONVERT(IFNULL(`name`, '') USING utf8mb4), 256) = "
        "'820d5d8baf762ec66dcd56fed15c78bf2798d4f9bd492f4553e99b4684865498' and "
        "SHA2(CONVERT(IFNULL(summary, '') USING utf8mb4), 256) = "
        "'b6ac5c72c2869b8cb5bec3c87d640d845cbeeb0c0797453656394f23542f9e12' and "
        "SHA2(CONVERT(IFNULL(pic, '') USING utf8mb4), 256) = "
        "'169b5b823c62b64ca7e5f8456a13c8d5d06f4ece522a58bc2b8a784dcf3609b0' and IFNULL(nianji_id, 0) = 8 and "
        "IFNULL(xueqi_id, 0) = 9 and IFNULL(kemu_id, 0) = 10 ");
    row("6025", 6025, P({44}, {"/p"}), L, "3", "update js_course_t set project_path = '/p' where project_id = 44 ");
    row("6033", 6033, P({12, 44}, {"t"}), L, "3",
        "update js_course_t set leader_user_id = 12, leader_time = 't' where project_id = 44");
    row("6036", 6036, P({1, 2301}, {"unit"}), L, "3",
        "update js_module_t set `name` = 'unit', `status` = 1 where course_id = 2301 ");
    // A stage of 0 means a rename: status and name are written and stage_id is left alone.
    row("6038 rename", 6038, P({1, 0, 2302}, {"col"}), L, "3",
        "update js_page_t set  `status` = 1 ,`name` = 'col'  where module_id = 2302 ");
    // With a nonzero stage the name is not written, even though "col" is passed here as well.
    row("6038 stage", 6038, P({1, 3, 2302}, {"col"}), L, "3",
        "update js_page_t set  `status` = 1  , stage_id = 3  where module_id = 2302 ");
    row("6041", 6041, P({12, 2302}), L, "3", "update js_task_user_t set user_id = 12 where module_id = 2302");
    row("6052", 6052, P({44}, {"2026-01-02 03:04:05"}), L, "3",
        "update js_course_t set update_time = '2026-01-02 03:04:05' where project_id = 44");
    row("6056", 6056, P({1, 2, 44}, {"c"}), L, "3",
        "update js_course_t set `status` = 1 , `course_status` = 2, complete_time = 'c' where project_id = 44");
}

// Building a statement needs no server. QCOMPARE leaves the function at the first mismatch, so a
// wrong text hides a wrong library or type in the same row.
void TestCDataInterfaceStatements::statement()
{
    QFETCH(int, code);
    QFETCH(struSqlParam, param);
    QFETCH(QString, library);
    QFETCH(QString, type);
    QFETCH(QString, sql);

    const CDataInterface::Statement st = CDataInterface::buildStatement(code, param);
    QCOMPARE(st.sql, sql);
    QCOMPARE(st.library, library);
    QCOMPARE(st.type, type);
}

// Two kinds of input must give an empty statement: codes that have none, and known codes whose
// argument cannot be used.
void TestCDataInterfaceStatements::unknownCodesBuildNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<struSqlParam>("param");
    QTest::newRow("gap in the range") << 6013 << P({1});
    QTest::newRow("another gap") << 6043 << P({1});
    QTest::newRow("below the range") << 5999 << P({});
    // A column name cannot be quoted like a value, so only exact names are accepted; the capital K
    // is enough to refuse this one.
    QTest::newRow("6010 unknown column") << 6010 << P({}, {"Kw_name"});
    // An unusable grade cancels the whole statement. Dropping just the filter would return rows of
    // every grade to a caller who asked for one.
    QTest::newRow("6008 grade that is no number") << 6008 << P({1}, {"", "a", "3 or 1=1"});
    QTest::newRow("6008 lesson names, grade that is no number") << 6008 << P({2}, {"", "a", "3'"});
    QTest::newRow("6010 no column") << 6010 << P({1, 2}, {"", "yuwen"});
}

void TestCDataInterfaceStatements::unknownCodesBuildNothing()
{
    QFETCH(int, code);
    QFETCH(struSqlParam, param);
    QVERIFY(CDataInterface::buildStatement(code, param).sql.isEmpty());
    // Nothing is sent for them: the request fails at once without any server.
    QVERIFY(CDataInterface::executePlatformSql(code, param).isEmpty());
}

// These are the rules for ordinary literals, so the percent sign in the first row stays as it is.
void TestCDataInterfaceStatements::escapeSqlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QStringLiteral("汉字 abc 50%") << QStringLiteral("汉字 abc 50%");
    QTest::newRow("single quote") << "x' OR '1'='1" << "x\\' OR \\'1\\'=\\'1";
    QTest::newRow("double quote") << "a\"b" << "a\\\"b";
    // Both characters are escaped: a\' becomes a\\\'. With only the quote escaped the result would
    // be a\\', where the two backslashes form a pair and the quote ends the literal.
    QTest::newRow("backslash before quote") << "a\\' --" << "a\\\\\\' --";
    QTest::newRow("line ends") << "a\r\nb" << "a\\r\\nb";
    // The length 3 is given because the conversion would otherwise stop at the NUL.
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << "a\\0b";
    // The literal is split because b is a hex digit: written together, \x1ab would be read as one
    // character.
    QTest::newRow("Ctrl-Z") << QString::fromUtf16(u"a\x1a" "b") << "a\\Zb";
}

void TestCDataInterfaceStatements::escapeSqlText()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(CDataInterface::escapeSqlText(text), escaped);
}

// The pattern pass has to come before the literal pass. In the other order the backslash that
// protects a quote would be doubled, and the quote would end the literal.
void TestCDataInterfaceStatements::escapeLikeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");   // as it stands between the statement's quotes
    QTest::newRow("plain") << QStringLiteral("汉字 abc") << QStringLiteral("汉字 abc");
    QTest::newRow("percent") << "100%" << "100\\\\%";
    QTest::newRow("underscore") << "a_b" << "a\\\\_b";
    // One backslash becomes two for the pattern and four for the literal.
    QTest::newRow("backslash") << "c\\d" << "c\\\\\\\\d";
    QTest::newRow("quote still escaped") << "x' OR '1'='1" << "x\\' OR \\'1\\'=\\'1";
    QTest::newRow("backslash before quote") << "a\\'" << "a\\\\\\\\\\'";
    // The line feed goes through the literal pass only, so it gets one backslash where the percent
    // sign gets two.
    QTest::newRow("line end") << "a%\n" << "a\\\\%\\n";
}

void TestCDataInterfaceStatements::escapeLikeText()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(CDataInterface::escapeLikeText(text), escaped);
}

// Reads go to QueryList and carry no Type, shown by the null QString; inserts, deletes and updates
// go to ChangeData with their type number.
void TestCDataInterfaceStatements::requestUrl_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<struSqlParam>("param");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");

    // The statement contains '%2021%'. If its percent sign were sent bare, the server would decode
    // %20 as a space and search for something else.
    QTest::newRow("read: search word 2021") << 6022 << P({1, 5}, {"2021"}) << "/api/Platform/QueryList" << QString();
    // Each of these characters has a meaning in an address: & would start a new item, # would end
    // the query, + may be read as a space and %41 would turn into A.
    QTest::newRow("read: hex digits, +, &, #, =") << 6005 << P({}, {"ab+c&d#e=f %41"})
                                                  << "/api/Platform/QueryList" << QString();
    QTest::newRow("read: Chinese and spaces") << 6000 << P({}, {QStringLiteral("春 天,")})
                                              << "/api/Platform/QueryList" << QString();
    QTest::newRow("insert") << 6045 << P({}, {"s", "t"}) << "/api/Platform/ChangeData" << "1";
    QTest::newRow("delete") << 6049 << P({3}) << "/api/Platform/ChangeData" << "2";
    QTest::newRow("update") << 6052 << P({3}, {"t"}) << "/api/Platform/ChangeData" << "3";
}

void TestCDataInterfaceStatements::requestUrl()
{
    QFETCH(int, code);
    QFETCH(struSqlParam, param);
    QFETCH(QString, path);
    QFETCH(QString, type);

    const CDataInterface::Statement st = CDataInterface::buildStatement(code, param);
    // The address is only built and inspected, never requested, so nothing has to listen there.
    const QUrl url = CDataInterface::requestUrl(st, QStringLiteral("http://127.0.0.1:1"));
    QVERIFY(url.isValid());
    QCOMPARE(url.path(), path);

    // Decode the query as a server does (split at "&" and "=", then percent-decode).
    QMap<QString, QString> items;
    // The encoded bytes are taken because a decoded form could hide whether the characters were
    // escaped at all.
    const QByteArray query = url.toEncoded(QUrl::FullyEncoded).split('?').value(1);
    for (const QByteArray &pair : query.split('&')) {
        // The pair is cut at its first equals sign, which must have a name before it.
        const int eq = pair.indexOf('=');
        QVERIFY(eq > 0);
        // Percent-decoding comes before the UTF-8 conversion because one Chinese character is
        // spread over several encoded bytes.
        items.insert(QString::fromUtf8(pair.left(eq)), QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
        QVERIFY2(!pair.contains('+') && !pair.contains(' ') && !pair.contains('#'), pair.constData());
    }
    QCOMPARE(items.value("Sql"), st.sql);
    QCOMPARE(items.value("Library"), st.library);
    QCOMPARE(items.contains("Type"), !type.isEmpty());
    if (!type.isEmpty())
        QCOMPARE(items.value("Type"), type);
    // Sql and Library, plus Type for changes; any further item fails the row.
    QCOMPARE(items.size(), type.isEmpty() ? 2 : 3);
}

// How much of a long text a request carries: the longest beginning whose address keeps within the
// bound, never half a surrogate pair; a text that fits is carried whole.
void TestCDataInterfaceStatements::roomForATextKeepsWithinTheBound_data()
{
    QTest::addColumn<QString>("text");
    // The rows differ in what one character costs in the address: a letter takes 1, this Chinese
    // character 9 (three UTF-8 bytes as %XX) and the emoji 12. The emoji also fills two QChars, so
    // 8000 of them make a text of size 16000.
    QTest::newRow("letters") << QString(70000, QLatin1Char('a'));
    QTest::newRow("Chinese") << QString(9000, QChar(0x8BFE));
    QTest::newRow("emoji") << QStringLiteral("\U0001F600").repeated(8000);
    QTest::newRow("Chinese, then emoji") << QString(7000, QChar(0x8BFE)) + QStringLiteral("\U0001F600").repeated(100);
    QTest::newRow("fits") << QStringLiteral("短\n概述");
}

void TestCDataInterfaceStatements::roomForATextKeepsWithinTheBound()
{
    QFETCH(QString, text);
    struSqlParam p;
    p.strParam1 = QStringLiteral("课程");
    p.strParam2 = text;
    // The member pointer says which field may be shortened. The other fields are already set
    // because they use up part of the same address. The result counts QChars, not characters or
    // bytes.
    const int room = CDataInterface::roomFor(KEY_SQL_INSERTPROJECTCOURSE, p, &struSqlParam::strParam2);
    // This check has to come first: the next line reads the character at room - 1, which needs a
    // room of at least 1.
    QVERIFY(room > 0 && room <= text.size());
    QVERIFY(!text.at(room - 1).isHighSurrogate());
    p.strParam2 = text.left(room);
    QVERIFY(CDataInterface::fits(KEY_SQL_INSERTPROJECTCOURSE, p));
    // A text that fits whole has no next character, and text.at(room) below would be out of range.
    if (room == text.size())
        return;
    // Adds exactly one more character to show that the room was the largest possible. For an emoji
    // that is two QChars: with a room of 4 the text tried is 6 long, since 5 would end in half a
    // pair.
    p.strParam2 = text.left(room + (text.at(room).isHighSurrogate() ? 2 : 1));
    QVERIFY(!CDataInterface::fits(KEY_SQL_INSERTPROJECTCOURSE, p));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCDataInterfaceStatements)
#include "tst_cdatainterface_statements.moc"
