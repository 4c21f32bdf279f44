/*
 * Turns a request code and its parameter struct into the SQL statement the platform is sent, by
 * looking the code up in a fixed table of rows. statement() asks find() for the row, places the
 * row's field values into its pattern with slotValue() and fill(), then appends the fragments
 * whose condition holds(). The table is built once, on first use, and is only read after that, so
 * a request is changed or added by editing makeRows() alone. An unknown code, or a value that
 * cannot be placed, gives a default-made Statement instead of partly built SQL.
 */
#include "requesttable.h"

#include <QVector>
#include <QtDebug>

#include <algorithm>

namespace {

using Field = RequestTable::Field;
using Put = RequestTable::Put;
using Slot = RequestTable::Slot;
using When = RequestTable::When;
using Fragment = RequestTable::Fragment;

// These makers choose how a field is written into a statement. The quotes belong to the pattern
// and are not added here: num and integer go where the pattern has no quotes, the other four where
// it has them.
Slot num(Field f) { return {f, Put::Number}; }
Slot text(Field f) { return {f, Put::Text}; }
Slot like(Field f) { return {f, Put::Like}; }
Slot integer(Field f) { return {f, Put::Integer}; }
Slot textList(Field f) { return {f, Put::TextList}; }
Slot digest(Field f) { return {f, Put::Digest}; }

// Rests on the order of the Field enumeration: None and the int fields come before S1, the text
// fields from S1 on.
bool isTextField(Field f)
{
    return f >= RequestTable::S1;
}

// Appended when the slot's field is set: an int above 0, a text not empty.
Fragment ifSet(const char *fragment, Slot slot)
{
    // The field tested is also the field placed. An int of 0 or -1 adds nothing here, so a filter
    // that must accept negative numbers needs ifNonZero.
    return {isTextField(slot.field) ? When::NotEmpty : When::Positive, slot.field, fragment, slot};
}

// Appended when an int field is not 0 (negative values count as set).
Fragment ifNonZero(const char *fragment, Slot slot)
{
    // For int fields: intField gives 0 for a text field, so with a text slot the fragment would be
    // left out whatever the text. In 6002 an iParam2 of -1 adds " and muban_type = -1 ", where
    // ifSet would add nothing.
    return {When::NonZero, slot.field, fragment, slot};
}

// Unlike ifSet, this tests one field and may place another. 6038 looks at iParam2 to decide
// whether strParam1 is written.
Fragment unlessPositive(Field test, const char *fragment, Slot slot)
{
    return {When::NotPositive, test, fragment, slot};
}

// For text that has to follow the optional fragments, such as a closing ORDER BY or where. Without
// a slot the fragment goes in as it stands.
Fragment always(const char *fragment, Slot slot = {})
{
    return {When::Always, RequestTable::None, fragment, slot};
}

// Reads an int parameter by its field; a field outside I1 to I9, None included, reads as 0 instead
// of failing.
int intField(const struSqlParam &p, Field f)
{
    // The field's distance from I1 is the index, so the entries must keep the enumeration's order
    // without gaps: I3 gives index 2, which is iParam3.
    static int struSqlParam::*const ints[] = {
        &struSqlParam::iParam1, &struSqlParam::iParam2, &struSqlParam::iParam3,
        &struSqlParam::iParam4, &struSqlParam::iParam5, &struSqlParam::iParam6,
        &struSqlParam::iParam7, &struSqlParam::iParam8, &struSqlParam::iParam9};
    // The range test comes first, because a text field or None would give an index outside the
    // table.
    return f >= RequestTable::I1 && f <= RequestTable::I9 ? p.*ints[f - RequestTable::I1] : 0;
}

// Reads a text parameter by its field; an int field or None reads as an empty text.
QString textField(const struSqlParam &p, Field f)
{
    // In the order of S1 to S6, so S4 gives index 3, strParam4. Only the lower bound is tested
    // below, so a text field added to the enumeration needs its entry here as well.
    static QString struSqlParam::*const texts[] = {
        &struSqlParam::strParam1, &struSqlParam::strParam2, &struSqlParam::strParam3,
        &struSqlParam::strParam4, &struSqlParam::strParam5, &struSqlParam::strParam6};
    return isTextField(f) ? p.*texts[f - RequestTable::S1] : QString();
}

// The field as the statement compares it: an int in decimal, a text as it is.
QString fieldText(const struSqlParam &p, Field f)
{
    // Gives find() one form to compare with a row's choice: an iParam1 of 1 becomes "1", which is
    // how the first 6008 row writes it.
    return isTextField(f) ? textField(p, f) : QString::number(intField(p, f));
}

// Decides whether a fragment joins the statement. For -1, NonZero and NotPositive hold and
// Positive does not. Positive and NotPositive are exact opposites, so of two fragments testing the
// same field with them just one is added, as 6038 needs.
bool holds(When when, Field test, const struSqlParam &p)
{
    switch (when) {
    case When::Always: return true;
    case When::Positive: return intField(p, test) > 0;
    case When::NotPositive: return intField(p, test) <= 0;
    case When::NonZero: return intField(p, test) != 0;
    case When::NotEmpty: return !textField(p, test).isEmpty();
    }
    // A condition without a case above leaves its fragment out.
    return false;
}

// The slot's value as it goes into the statement; false when it cannot be placed safely.
bool slotValue(const Slot &slot, const struSqlParam &p, QString &out)
{
    // Each case writes the bare value, without surrounding quotes. Number cannot fail, since an
    // int in decimal form is always a valid literal, and the text cases cannot be refused either;
    // a false result comes from Integer or from a way of placing that has no case here.
    switch (slot.put) {
    case Put::Number:
        out = QString::number(intField(p, slot.field));
        return true;
    case Put::Text:
        out = CDataInterface::escapeSqlText(textField(p, slot.field));
        return true;
    case Put::Like:
        out = CDataInterface::escapeLikeText(textField(p, slot.field));
        return true;
    case Put::Integer: {
        // Nothing but a number may stand without quotes; written back as the program formats it.
        bool ok = false;
        // Surrounding spaces are dropped and the rest must be a decimal int as a whole: " 07 " is
        // written as 7, while "7a", "0x10", a blank text or a number too large for int leaves ok
        // false.
        const int value = textField(p, slot.field).trimmed().toInt(&ok, 10);
        if (ok)
            out = QString::number(value);
        // A false here makes statement() give up the whole request. Leaving out the filter instead
        // would return rows of every grade.
        return ok;
    }
    case Put::TextList: {
        // Each item is escaped by itself and then joined with quote, comma, quote; the pattern
        // brings the outermost quotes. "12,15" becomes 12','15 and stands in the statement as
        // '12','15'. Escaping after the join would also alter the quotes that separate the items.
        // Spaces around an item are kept, and an empty text still gives one empty item, so the
        // list in the statement is not left without an element.
        QStringList items;
        for (const QString &item : textField(p, slot.field).split(QLatin1Char(',')))
            items << CDataInterface::escapeSqlText(item);
        out = items.join(QStringLiteral("','"));
        return true;
    }
    case Put::Digest:
        // No escaping is applied, because the digest goes in and not the text. 6024 compares it
        // with the SHA2 value the server computes from the stored column, so both sides must be
        // made from the same bytes in the same way.
        out = CDataInterface::textDigest(textField(p, slot.field));
        return true;
    }
    return false;
}

// Fills %1..%99 in one pass: the lowest placeholder number takes the first value, the next
// the second, and so on (so a fragment's single placeholder takes its value whatever its
// number). Text brought in by a value is never scanned again.
QString fill(const QString &pattern, const QStringList &values)
{
    // pos is the place of the "%", and length counts the "%" and its digits, so "%10" has length 3
    // and number 10.
    struct Place { int pos; int length; int number; };
    QVector<Place> places;
    // First pass: finds the placeholders in the pattern before any value is in it, which is why a
    // value containing "%2" stays as it is.
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('%'))
            continue;
        int j = i + 1;
        int number = 0;
        // Takes at most two digits, so "%10" is ten and not one followed by a 0, and "%123" would
        // be number 12 followed by a plain 3.
        while (j < pattern.size() && j - i <= 2 && pattern.at(j).isDigit()) {
            number = number * 10 + pattern.at(j).digitValue();
            ++j;
        }
        // A "%" without a digit after it, or with number 0, remains ordinary text. That is how a
        // like pattern works: in '%%1%' the first "%" is followed by another "%" and stays, "%1"
        // is the placeholder, and the last "%" stays, so the value ab gives '%ab%'.
        if (j > i + 1 && number > 0) {
            places.append({i, j - i, number});
            // The loop's own ++i then continues just after the digits.
            i = j - 1;
        }
    }
    // The distinct numbers in ascending order; a number's position in this list is the index of
    // its value. 6024 has 1 to 15, so "%10" takes the tenth value, while a fragment holding just
    // "%6" has one number and takes the first.
    QVector<int> numbers;
    for (const Place &s : places) {
        if (!numbers.contains(s.number))
            numbers.append(s.number);
    }
    // Sorted as ints, since the order of the values follows the numbers and not the places where
    // they appear in the pattern.
    std::sort(numbers.begin(), numbers.end());

    QString out;
    int last = 0;
    // Second pass: copies the text between the placeholders and puts the values in. The places are
    // in ascending position, so last only moves forward.
    for (const Place &s : places) {
        out += pattern.midRef(last, s.pos - last);
        // A number used twice gets the same value in both places. When there are fewer values than
        // numbers, the placeholder is written back unchanged; surplus values are ignored. Neither
        // case is reported, so a row's slots must match its numbers.
        const int index = numbers.indexOf(s.number);
        if (index < values.size())
            out += values.at(index);
        else
            out += pattern.midRef(s.pos, s.length);
        last = s.pos + s.length;
    }
    // The text after the last placeholder, or the whole pattern when it has none.
    out += pattern.midRef(last);
    return out;
}

// The date_format patterns carry no digit after "%", so filling leaves them alone.
const char kCourseColumns[] =
    "SELECT t1.ID,t1.project_id,t1.`name`,t6.UserName as leader_userName,t1.summary,t1.`status`,t1.pic,"
    "t1.create_time,date_format(t1.update_time,'%Y-%m-%d %H:%i:%s') as update_time, t1.created_user_id, "
    "t1.leader_user_id, t1.project_path,t1.nianji_id,t1.xueqi_id,t1.kemu_id,t1.chubanshe_id, t2.`name` as "
    "nianji_name, t3.`name` as xueqi_name, t4.`name` as kemu_name, t5.`name` as chubanshe_name, "
    "t1.ziyuan_leixing, t1.complete_time";

// Left joins keep a course in the result when its grade, term, subject, publisher or leader has no
// matching row; the joined name is then NULL. The leading and trailing spaces matter, because the
// rows add this directly between the columns and a WHERE.
const char kCourseJoins[] =
    " FROM js_course_t t1 LEFT JOIN js_nianji_info t2 on t1.nianji_id = t2.id LEFT JOIN js_xueqi_info t3 on "
    "t1.xueqi_id = t3.id  LEFT JOIN js_kemu_info t4 on t1.kemu_id = t4.id LEFT JOIN js_chubanshe_info t5 on "
    "t1.chubanshe_id = t5.id LEFT JOIN pf_users t6 on t6.UserID = t1.leader_user_id ";

// A row holds code, library, kind, choice, pattern, the pattern's slots, the fragments and, where
// given, how line breaks of the reply are treated. Slots follow the pattern's numbers, not the
// order of the parameter fields. Fragments are appended in the order listed with nothing put
// between them, so each starts with a space and a closing ORDER BY or where comes last. "where
// 1=1" lets every optional filter begin with "and", whichever of them is present.
QVector<RequestTable::Row> makeRows()
{
    using L = RequestTable::Library;
    using K = RequestTable::Kind;
    using C = RequestTable::Choice;
    using F = RequestTable::Field;
    const L Resource = L::Resource;
    const L Platform = L::Platform;
    const K Select = K::Select;
    // For rows that are taken whatever the parameters hold. Among rows of one code such a row must
    // stand last, since find() takes the first match.
    const C any;

    // The filters that 6010 shares between its "kw_name" and "module_name" forms.
    const QVector<Fragment> mediaFilters = {
        ifSet(" and app_type = %1", num(F::I1)),
        ifSet("  and km_name = '%2' ", text(F::S2)),
        ifSet(" and nian_ji = %3", num(F::I2)),
        ifSet(" and xue_qi = %4", num(F::I3)),
        ifSet(" and dan_yuan = %5", num(F::I4)),
    };
    const QString courses = QLatin1String(kCourseColumns);
    const QString joins = QLatin1String(kCourseJoins);
    // A course row's texts go back into 6024's comparison: they are read as the platform holds them.
    const auto asStored = CDataInterface::LineBreaks::AsStored;

    // As an example of fragments, take 6038 with iParam1 = 1 and iParam3 = 40. With iParam2 = 3 it
    // sets `status` = 1 and stage_id = 3 where module_id = 40, and strParam1 is not used. With
    // iParam2 = 0 it sets `status` = 1 and `name` to strParam1 for the same module_id, and the
    // stage is left alone. The where is a fragment because it has to follow whichever of the two
    // was added; in the pattern it would come before them.
    return {
        // ---- resource library, reads ----
        {KEY_SQL_QUERYSHENGZI, Resource, Select, any,
         "SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, jiegou, jifa, "
         "shuxietishi,zuci,zaoju FROM shengzi_sum  where FIND_IN_SET ( shengzi, '%1' )",
         {text(F::S1)}, {}},
        {KEY_SQL_QUERYBUSHOU, Resource, Select, any,
         "SELECT id, bushou, `name`, bihuashu from bushou_info where bihuashu = %1",
         {num(F::I1)}, {}},
        // Both filters are tested against 0, not for being positive.
        {KEY_SQL_QUERYMUBAN, Resource, Select, any,
         "SELECT id,muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian,muban_url_1, "
         "muban_url_2, muban_url_3, muban_dir from muban_xuanze where `status` = 0 ",
         {},
         {ifNonZero(" and muban_leixing_id = %1 ", num(F::I1)), ifNonZero(" and muban_type = %1 ", num(F::I2))}},
        {KEY_SQL_QUERYMUBANBYPIC, Resource, Select, any,
         "SELECT id, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, muban_url_1, muban_url_2, "
         "muban_url_3, muban_dir from muban_xuanze where muban_tupian = '%1'",
         {text(F::S1)}, {}},
        {KEY_SQL_QUERYYINBIAO, Resource, Select, any,
         "SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1",
         {}, {ifSet("  and yinbiao = '%1'", text(F::S1))}},
        {KEY_SQL_QUERYSHENGCI, Resource, Select, any,
         "select shengci, zaoju from shengci_sum where shengci like '%%1%' ORDER BY zaoju desc",
         {like(F::S1)}, {}},
        {KEY_SQL_QUERYKEWENTXT, Resource, Select, any,
         "SELECT id, grade, kw_name, Content from kw_txt where kw_name = '%1'",
         {text(F::S2)}, {ifSet(" and grade = '%2' ", text(F::S1))}},
        {KEY_SQL_QUERYKEWENZILIAO, Resource, Select, any,
         "SELECT id, grade, kw_name, title, Content from kw_ziliao where title = '%1'",
         {text(F::S2)}, {ifSet(" and grade = '%1' ", text(F::S1))}},
        // Kind 1 completes material titles, any other kind lesson names; the grade stands
        // without quotes.
        {KEY_SQL_QUERYIMPORTDATA, Resource, Select, {F::I1, "1"},
         "SELECT title from kw_ziliao where title like '%%1%'",
         {like(F::S2)}, {ifSet(" and grade = %1 ", integer(F::S3))}},
        {KEY_SQL_QUERYIMPORTDATA, Resource, Select, any,
         "SELECT kw_name from kw_txt where kw_name like '%%1%'",
         {like(F::S2)}, {ifSet(" and grade = %1 ", integer(F::S3))}},
        {KEY_SQL_QUERYMEDIATYPE, Resource, Select, any,
         "SELECT id, `name`, resource_id, type_id from media_type_t where type_id = %1 ORDER BY resource_id ",
         {num(F::I1)}, {}},
        // The column named by strParam1, compared exactly; any other name builds nothing.
        {KEY_SQL_QUERYMEDIADISTINCT, Resource, Select, {F::S1, "dan_yuan"},
         "SELECT DISTINCT dan_yuan as id from media_resource_t", {}, {}},
        {KEY_SQL_QUERYMEDIADISTINCT, Resource, Select, {F::S1, "year"},
         "SELECT DISTINCT `year` as id from media_resource_t", {}, {}},
        {KEY_SQL_QUERYMEDIADISTINCT, Resource, Select, {F::S1, "kw_name"},
         "SELECT DISTINCT kw_name as id from media_resource_t where 1=1",
         {}, mediaFilters + QVector<Fragment>{always(" ORDER BY ID")}},
        {KEY_SQL_QUERYMEDIADISTINCT, Resource, Select, {F::S1, "module_name"},
         "SELECT DISTINCT module_name as id from media_resource_t where 1 = 1",
         {}, mediaFilters + QVector<Fragment>{ifSet(" and kw_name = '%6'", text(F::S3))}},
        {KEY_SQL_QUERYMEDIARESOURCE, Resource, Select, any,
         "SELECT ID, app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, media_type, `year`, "
         "media_name, width, height, file_type from media_resource_t where 1=1",
         {},
         {ifSet(" and app_type = %1 ", num(F::I1)), ifSet(" and km_name = '%1'", text(F::S1)),
          ifSet(" and nian_ji = %1 ", num(F::I2)), ifSet(" and xue_qi = %1 ", num(F::I3)),
          ifSet(" and dan_yuan = %1 ", num(F::I4)), ifSet(" and kw_name = '%1' ", text(F::S2)),
          ifSet(" and module_name = '%1' ", text(F::S3)), ifSet(" and media_type = %1 ", num(F::I5)),
          ifSet(" and  `year` = %1 ", num(F::I6)), ifSet(" and media_name like '%%1%' ", like(F::S4))}},
        {KEY_SQL_QUERYUPLOADRESOURCE, Resource, Select, any,
         "SELECT ID, type, file_name, file_type from upload_resource_t where 1=1 and type = %1",
         {num(F::I1)}, {}},
        {KEY_SQL_QUERYPINYINZIMU, Resource, Select, any,
         "SELECT id, type, zimu from pinyin_zimu", {}, {}},

        // ---- platform database, reads ----
        {KEY_SQL_QUERYFABUCOURSE, Platform, Select, any,
         "SELECT id, project_id, `status`, xuebi, ftp_path, result, create_time, update_time from js_fabu_course  "
         "where project_id = %1",
         {num(F::I1)}, {}},
        {KEY_SQL_QUERYNIANJI, Platform, Select, any, "select id, name from js_nianji_info", {}, {}},
        {KEY_SQL_QUERYKEMU, Platform, Select, any, "select id, name from js_kemu_info", {}, {}},
        {KEY_SQL_QUERYXUEQI, Platform, Select, any, "select id, name from js_xueqi_info", {}, {}},
        {KEY_SQL_QUERYCHUBANSHE, Platform, Select, any, "select id, name from js_chubanshe_info", {}, {}},
        {KEY_SQL_QUERYKEWEN, Platform, Select, any,
         "SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName from "
         "js_nianji_info t1 INNER JOIN js_kewen_info t2 on t1.id = t2.grade_id where t1.id = %1",
         {num(F::I1)}, {}},
        // The catalogue filters are tested against 0.
        {KEY_SQL_QUERYPROJECTCOURSE, Platform, Select, any,
         courses + QStringLiteral(", t1.`status` as shangJiaStatus, t1.`course_status`") + joins
             + QStringLiteral("WHERE course_status = 0 and leader_user_id = %1 "),
         {num(F::I2)},
         {ifNonZero(" and t1.nianji_id = %1 ", num(F::I3)), ifNonZero(" and t1.xueqi_id = %1 ", num(F::I4)),
          ifNonZero(" and t1.kemu_id = %1 ", num(F::I5)), ifNonZero(" and t1.chubanshe_id = %1 ", num(F::I6)),
          ifNonZero(" and t1.ziyuan_leixing = %1 ", num(F::I7)),
          ifSet(" and t1.`name` like '%%1%'", like(F::S1)), always(" ORDER BY update_time DESC ")},
         asStored},
        {KEY_SQL_QUERYUSERLIMIT, Platform, Select, any, "SELECT UserLimit from pf_users where UserID = %1",
         {num(F::I1)}, {}},
        {KEY_SQL_QUERYPROJECTUSER, Platform, Select, any,
         "SELECT DISTINCT project_id, user_id, userName, userLimit from js_project_user_t t1 LEFT JOIN pf_users t2 "
         "on t1.user_id = t2.UserID where project_id = %1",
         {num(F::I1)}, {}},
        {KEY_SQL_QUERYUSER, Platform, Select, any,
         "SELECT UserID, UserName, UserLimit from pf_users where UserStatus = 1 and UserType = 3", {}, {}},
        // Column ids separated by ",", each its own text in the list.
        {KEY_SQL_QUERYPROJECTPAGE, Platform, Select, any,
         "select  course_id, module_id, `name`, `status`, stage_id from js_page_t where module_id in ( '%1' )",
         {textList(F::S1)}, {}},
        {KEY_SQL_QUERYTASKUSER, Platform, Select, any,
         "SELECT user_id, module_id, create_user_id, create_time from js_task_user_t where module_id = %1 order by "
         "create_time desc LIMIT 0, 1",
         {num(F::I1)}, {}},
        {KEY_SQL_QUERYTASKSTAGE, Platform, Select, any, "SELECT ID, stage_name from js_task_stage_t", {}, {}},
        {KEY_SQL_QUERYTASKDETAIL, Platform, Select, any,
         "SELECT DISTINCT(module_id),t1.user_id, t1.detail_type, t1.to_user_id, t1.remarks, t1.`status`, "
         "t1.pic_name,t1.create_time, t2.UserName, t3.UserName as toUserName, t1.ID  from js_task_detail_t t1 LEFT "
         "JOIN pf_users t2 on t1.user_id = t2.UserID LEFT JOIN pf_users t3 on t1.to_user_id = t3.UserID  where "
         "t1.module_id = %1  ORDER BY t1.create_time, t1.detail_type ",
         {num(F::I1)}, {}},
        {KEY_SQL_QUERYPROJECTPATH, Platform, Select, any,
         "SELECT ID, UserID, project_id, project_path from js_project_path where userID = %1 and project_id = %2 "
         "order by update_time desc limit 0, 1",
         {num(F::I1), num(F::I2)}, {}},
        {KEY_SQL_QUERYMUBANCOURSE, Platform, Select, any,
         courses + joins + QStringLiteral("WHERE course_status = 2 "), {}, {}, asStored},
        {KEY_SQL_QUERYCOURSEROW, Platform, Select, any,
         courses + joins + QStringLiteral("WHERE t1.project_id = %1 "), {num(F::I1)}, {}, asStored},
        {KEY_SQL_QUERYUPLOADCOUNT, Platform, Select, any,
         "SELECT count(*) as uploadCount from js_course_t where created_user_id = %1 and `status` = 1 and "
         "course_status = 0",
         {num(F::I1)}, {}},

        // ---- platform database, inserts ----
        {KEY_SQL_INSERTPROJECTCOURSE, Platform, K::Insert, any,
         "insert into js_course_t( project_id, `name`, summary, pic, create_time, update_time, created_user_id, "
         "leader_user_id, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id,ziyuan_leixing, `status`, "
         "course_status ) values( %1,'%2','%3','%4','%5','%6',%7,%8,'%9',%10,%11,%12,%13,%14,0,0 )",
         {num(F::I1), text(F::S1), text(F::S2), text(F::S3), text(F::S4), text(F::S5), num(F::I3), num(F::I4),
          text(F::S6), num(F::I5), num(F::I6), num(F::I7), num(F::I8), num(F::I9)},
         {}},
        {KEY_SQL_INSERTPROJECTUSER, Platform, K::Insert, any,
         "insert into js_project_user_t( project_id, user_id, create_time ) values( %1,%2,'%3' )",
         {num(F::I1), num(F::I2), text(F::S1)}, {}},
        // A new item's state is always 1.
        {KEY_SQL_INSERTPROJECTDANYUAN, Platform, K::Insert, any,
         "insert into js_module_t( project_id, course_id, `name`, remarks, create_time, create_user_id, `status` ) "
         "values( %1,%2,'%3','%4','%5',%6,1 )",
         {num(F::I1), num(F::I2), text(F::S1), text(F::S2), text(F::S3), num(F::I3)}, {}},
        {KEY_SQL_INSERTPROJECTPAGE, Platform, K::Insert, any,
         "insert into js_page_t( course_id, module_id, `name`,`status`,  remarks, create_time, create_user_id, "
         "stage_id ) values( %1,%2,'%3',%4,'%5','%6',%7,%8 )",
         {num(F::I1), num(F::I2), text(F::S1), num(F::I3), text(F::S2), text(F::S3), num(F::I4), num(F::I5)}, {}},
        {KEY_SQL_INSERTTASKUSER, Platform, K::Insert, any,
         "insert into js_task_user_t( user_id, module_id, create_user_id, create_time, remarks  ) values( "
         "%1,%2,%3,'%4','%5' )",
         {num(F::I1), num(F::I2), num(F::I3), text(F::S1), text(F::S2)}, {}},
        {KEY_SQL_INSERTTASKSTAGE, Platform, K::Insert, any,
         "insert into js_task_stage_t( stage_name, create_time  ) values( '%1','%2' )",
         {text(F::S1), text(F::S2)}, {}},
        {KEY_SQL_INSERTTASKDETAIL, Platform, K::Insert, any,
         "insert into js_task_detail_t(  module_id, user_id, to_user_id, remarks, pic_name, status, create_time, "
         "detail_type  ) values( %1,%2, %3,'%4','%5',%6,'%7',%8 )",
         {num(F::I1), num(F::I2), num(F::I3), text(F::S1), text(F::S2), num(F::I4), text(F::S3), num(F::I5)}, {}},
        {KEY_SQL_INSERTPROJECTPATH, Platform, K::Insert, any,
         "insert into js_project_path ( UserID, project_id, project_path, update_time ) values(%1,%2,'%3','%4')",
         {num(F::I1), num(F::I2), text(F::S1), text(F::S2)}, {}},

        // ---- platform database, deletes ----
        {KEY_SQL_DELETEPROJECTUSER, Platform, K::Delete, any,
         "DELETE tb_a from js_project_user_t as tb_a INNER JOIN (SELECT id from js_project_user_t where project_id = "
         "%1 and user_id = %2 ) as tb_b on tb_b.id = tb_a.id;",
         {num(F::I1), num(F::I2)}, {}},
        {KEY_SQL_DELETETASKDETAIL, Platform, K::Delete, any, "delete from js_task_detail_t where ID = %1",
         {num(F::I1)}, {}},

        // ---- platform database, updates ----
        // Written only over the settings as they were read (the second three texts and ints): a
        // row changed since is left as it is. Texts are compared by the digest of their UTF-8,
        // byte for byte, case and spaces too, whatever the column's character set (a collation
        // named here would fail on another); and a long summary travels once, not twice.
        {KEY_SQL_UPDATEPROJECTCOURSE, Platform, K::Update, any,
         "update js_course_t set `name` = '%1', summary = '%2', pic= '%3',  created_user_id= %4, leader_user_id= "
         "%5,  nianji_id = %6, xueqi_id = %7, kemu_id = %8, complete_time = '', Member = 0 where project_id = "
         "%9 and SHA2(CONVERT(IFNULL(`name`, '') USING utf8mb4), 256) = '%10' and "
         "SHA2(CONVERT(IFNULL(summary, '') USING utf8mb4), 256) = '%11' and "
         "SHA2(CONVERT(IFNULL(pic, '') USING utf8mb4), 256) = '%12' and IFNULL(nianji_id, 0) = %13 and "
         "IFNULL(xueqi_id, 0) = %14 and IFNULL(kemu_id, 0) = %15 ",
         {text(F::S1), text(F::S2), text(F::S3), num(F::I1), num(F::I2), num(F::I3), num(F::I4), num(F::I5),
          num(F::I7), digest(F::S4), digest(F::S5), digest(F::S6), num(F::I6), num(F::I8), num(F::I9)},
         {}},
        {KEY_SQL_UPDATEPROJECTPATH, Platform, K::Update, any,
         "update js_course_t set project_path = '%1' where project_id = %2 ", {text(F::S1), num(F::I1)}, {}},
        {KEY_SQL_UPDATEPROJECTLEADER, Platform, K::Update, any,
         "update js_course_t set leader_user_id = %1, leader_time = '%2' where project_id = %3",
         {num(F::I1), text(F::S1), num(F::I2)}, {}},
        {KEY_SQL_UPDATEPROJECTDANYUAN, Platform, K::Update, any,
         "update js_module_t set `name` = '%1', `status` = %2 where course_id = %3 ",
         {text(F::S1), num(F::I1), num(F::I2)}, {}},
        // A stage given sets the stage and keeps the name; without one the column is renamed.
        {KEY_SQL_UPDATEPROJECTPAGE, Platform, K::Update, any, "update js_page_t set  `status` = %1", {num(F::I1)},
         {ifSet("  , stage_id = %1 ", num(F::I2)), unlessPositive(F::I2, " ,`name` = '%1' ", text(F::S1)),
          always(" where module_id = %1 ", num(F::I3))}},
        {KEY_SQL_UPDATETASKUSER, Platform, K::Update, any,
         "update js_task_user_t set user_id = %1 where module_id = %2", {num(F::I1), num(F::I2)}, {}},
        {KEY_SQL_UPDATECOURSETIME, Platform, K::Update, any,
         "update js_course_t set update_time = '%1' where project_id = %2", {text(F::S1), num(F::I1)}, {}},
        {KEY_SQL_UPDATECOURSESTATUS, Platform, K::Update, any,
         "update js_course_t set `status` = %1 , `course_status` = %2, complete_time = '%3' where project_id = %4",
         {num(F::I1), num(F::I2), text(F::S1), num(F::I3)}, {}},
    };
}

} // namespace

// Hands out the one shared table by const reference.
const QVector<RequestTable::Row> &RequestTable::rows()
{
    // Built on the first call and kept until the program ends, so the row pointers find() returns
    // stay valid. C++ makes this initialisation run once even when several threads call at the
    // same time.
    static const QVector<Row> table = makeRows();
    return table;
}

// Returns the first row whose code matches and whose choice holds, or null when there is none. The
// row belongs to the table and is not to be deleted. For 6008 an iParam1 of 1 finds the title row,
// and 2 passes it by and ends at the kw_name row. 6010 has no row for other cases, so a strParam1
// of "Year" finds nothing.
const RequestTable::Row *RequestTable::find(int code, const struSqlParam &param)
{
    for (const Row &row : rows()) {
        if (row.code != code)
            continue;
        // A row without a choice field matches at once, and its equals text is not looked at.
        // Otherwise the comparison is exact, case included.
        if (row.choice.field == None || fieldText(param, row.choice.field) == QLatin1String(row.choice.equals))
            return &row;
    }
    return nullptr;
}

// Lists the codes in table order, each once, though 6008 has two rows and 6010 has four.
QList<int> RequestTable::codes()
{
    QList<int> out;
    for (const Row &row : rows()) {
        if (!out.contains(row.code))
            out << row.code;
    }
    return out;
}

// Builds the complete statement for one request. The caller must be ready for a default-made
// Statement, which stands both for a code or choice without a row and for a refused value; the
// refusal is also logged.
CDataInterface::Statement RequestTable::statement(int code, const struSqlParam &param)
{
    const Row *row = find(code, param);
    if (!row)
        return CDataInterface::Statement();

    // Shared by the pattern's values and the fragments' values. The log line names the request
    // code but not the value that was refused.
    auto refused = [code]() {
        qDebug().noquote() << "CDataInterface: a value for an unquoted place is no number, request" << code
                           << "not sent";
        return CDataInterface::Statement();
    };
    QStringList values;
    // All values are collected before filling, because fill() assigns them by rank among the
    // pattern's numbers and needs the full list in one call.
    for (const Slot &slot : row->values) {
        QString value;
        if (!slotValue(slot, param, value))
            return refused();
        values << value;
    }
    QString sql = fill(row->pattern, values);
    for (const Fragment &fragment : row->fragments) {
        // The condition is tested before the value is read. An optional grade left empty in 6008
        // is therefore skipped and does not refuse the request, while a grade of "abc" passes the
        // condition and does refuse it.
        if (!holds(fragment.when, fragment.test, param))
            continue;
        QStringList fragmentValues;
        // A fragment without a slot is filled from an empty list and so keeps its text.
        if (fragment.slot.field != None) {
            QString value;
            if (!slotValue(fragment.slot, param, value))
                return refused();
            fragmentValues << value;
        }
        // Each fragment is filled by itself and then appended, so its numbering starts afresh and
        // may reuse "%1". Appending first and filling the whole afterwards would take a "%1"
        // inside an already placed value for a placeholder.
        sql += fill(QLatin1String(fragment.text), fragmentValues);
    }

    CDataInterface::Statement st;
    st.sql = sql;
    // Library and kind travel as the decimal text of their enumeration values, so renumbering
    // either enumeration changes what is sent.
    st.library = QString::number(int(row->library));
    st.type = QString::number(int(row->kind));
    // The three reads of course rows, 6022, 6054 and 6058, ask for line breaks as stored. 6024
    // later compares digests of those texts, and a summary whose line breaks had been converted
    // would give another digest, so the update would match no row.
    st.replyBreaks = row->replyBreaks;
    return st;
}
