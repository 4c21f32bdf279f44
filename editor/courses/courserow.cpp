#include "courserow.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "coursepackagepaths.h"
#include "courseversioncheck.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "projectcourserecord.h"

#include <QDateTime>
#include <QtDebug>

#include <algorithm>
#include <iterator>

namespace {

enum class Write { Insert, Update };

// What the teacher is told of a course row the platform did not take, by what came back, or of
// one not sent: its summary longer than the platform's request carries. No answer is no word
// either way: the row may have been written all the same.
struct Refusal
{
    Write write;
    const char *log;        // %1: the course, %2: why
    const char *noAnswer;
    const char *refused;
    const char *tooLong;    // %1: the characters that fit, %2: the summary's
};

const Refusal kRefusals[] = {
    {Write::Insert, "course row not inserted: %1 (%2)",
     QT_TRANSLATE_NOOP("CourseRow", "新课程可能没有登记到平台：平台没有回应，课程列表中可能没有它。请检查网络后再试。"),
     QT_TRANSLATE_NOOP("CourseRow", "新课程未能登记到平台：平台没有接受这门课程的登记（它的回答已记在日志里），"
                                    "课程列表中不会有它。请告诉学校的平台管理员。"),
     QT_TRANSLATE_NOOP("CourseRow", "新课程未能登记到平台：课程详情太长，平台一次最多收下%1个字，它有%2个字。"
                                    "请删减课程详情后再试。")},
    {Write::Update, "course row not updated: %1 (%2)",
     QT_TRANSLATE_NOOP("CourseRow", "课程信息可能没有保存到平台：平台没有回应。请检查网络后再修改一次。"),
     QT_TRANSLATE_NOOP("CourseRow", "课程信息未能保存到平台：平台没有接受这次修改（它的回答已记在日志里）。"
                                    "请告诉学校的平台管理员。"),
     QT_TRANSLATE_NOOP("CourseRow", "课程信息没有保存到平台：课程详情太长，平台一次最多收下%1个字，它有%2个字。"
                                    "请删减课程详情后再按“确认”。")},
};

// The settings the course box edits, as the teacher knows them: a list's entry compared by its
// id, shown by its name.
struct Setting
{
    const char *label;
    QString struProjectCourse::*shown;
    int struProjectCourse::*id;   // compared instead of the text where set
};

const Setting kSettings[] = {
    {QT_TRANSLATE_NOOP("CourseRow", "课程名称"), &struProjectCourse::name, nullptr},
    {QT_TRANSLATE_NOOP("CourseRow", "课程详情"), &struProjectCourse::summary, nullptr},
    {QT_TRANSLATE_NOOP("CourseRow", "课程封面"), &struProjectCourse::pic, nullptr},
    {QT_TRANSLATE_NOOP("CourseRow", "所属年级"), &struProjectCourse::nianji_name, &struProjectCourse::nianji_id},
    {QT_TRANSLATE_NOOP("CourseRow", "学期"), &struProjectCourse::xueqi_name, &struProjectCourse::xueqi_id},
    {QT_TRANSLATE_NOOP("CourseRow", "所选科目"), &struProjectCourse::kemu_name, &struProjectCourse::kemu_id},
};

bool differs(const Setting &setting, const struProjectCourse &a, const struProjectCourse &b)
{
    return setting.id ? a.*setting.id != b.*setting.id : a.*setting.shown != b.*setting.shown;
}

// A setting's value in a line of the box: quoted, a long one cut short.
QString shown(const Setting &setting, const struProjectCourse &course)
{
    QString text = (course.*setting.shown).simplified();
    if (text.isEmpty() && setting.id)
        text = QString::number(course.*setting.id);
    if (text.isEmpty())
        return CourseRow::tr("（空）");
    const int kShownLength = 40;
    if (text.size() > kShownLength)
        text = text.left(kShownLength) + QStringLiteral("…");
    return QStringLiteral("“%1”").arg(text);
}

enum class Found { Row, Gone, NoAnswer };

// The row the platform holds for the course now. Where it has none the teacher is told the course
// is gone; where it does not answer, she is told noAnswer.
Found readRow(int projectId, struProjectCourse *row, const char *noAnswer)
{
    struSqlParam param;
    param.iParam1 = projectId;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYCOURSEROW, param);
    QList<struProjectCourse> rows;
    if (CDataInterface::answered(reply))
        CDataInterface::QueryCourseList(reply, rows);
    if (!rows.isEmpty()) {
        *row = rows.first();
        return Found::Row;
    }
    const bool gone = CDataInterface::answered(reply);
    CMethodJieXi::writeSystemLog(QStringLiteral("course row %1 not read (%2)")
                                     .arg(projectId)
                                     .arg(gone ? QStringLiteral("no row") : CDataInterface::refusalNote(reply)));
    DialogRunner::showNotice(gone ? CourseRow::tr("课程信息未能保存到平台：平台上已经没有这门课程了。")
                                  : CourseRow::tr(noAnswer));
    return gone ? Found::Gone : Found::NoAnswer;
}

// Told where the row is not read before a write that follows an unanswered one.
const char *const kNotSettled = QT_TRANSLATE_NOOP(
    "CourseRow", "课程信息没有保存到平台：平台没有回应，上一次的修改是否已经保存还不知道，所以这次没有写入。"
                 "请检查网络后再按“确认”。");

// A setting of from's in to.
void take(const Setting &setting, struProjectCourse *to, const struProjectCourse &from)
{
    to->*setting.shown = from.*setting.shown;
    if (setting.id)
        to->*setting.id = from.*setting.id;
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const Refusal &refusal(Write write)
{
    return *std::find_if(std::begin(kRefusals), std::end(kRefusals),
                         [write](const Refusal &told) { return told.write == write; });
}

enum class Sent { Answered, Refused, Unanswered, TooLong };

// The characters of a text as she counts them (a pair of surrogates is one).
int characters(const QString &text)
{
    return text.toUcs4().size();
}

// Runs the row's request (its summary in strParam2); a reply that is no answer is logged and
// told, and so is a request not sent because its summary is longer than the request can carry.
Sent write(Write write, int code, const struSqlParam &param, int projectId)
{
    const Refusal &told = refusal(write);
    const int room = CDataInterface::roomFor(code, param, &struSqlParam::strParam2);
    if (room < param.strParam2.size()) {
        CMethodJieXi::writeSystemLog(QString::fromLatin1(told.log)
                                         .arg(projectId)
                                         .arg(QStringLiteral("not sent: a summary of %1 characters, %2 fit")
                                                  .arg(param.strParam2.size())
                                                  .arg(room)));
        DialogRunner::showNotice(CourseRow::tr(told.tooLong)
                                     .arg(characters(param.strParam2.left(room)))
                                     .arg(characters(param.strParam2)));
        return Sent::TooLong;
    }
    const QString reply = CDataInterface::executePlatformSql(code, param);
    if (CDataInterface::answered(reply))
        return Sent::Answered;
    CMethodJieXi::writeSystemLog(QString::fromLatin1(told.log).arg(projectId).arg(CDataInterface::refusalNote(reply)));
    DialogRunner::showNotice(reply.isEmpty() ? CourseRow::tr(told.noAnswer) : CourseRow::tr(told.refused));
    return reply.isEmpty() ? Sent::Unanswered : Sent::Refused;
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
    return write(Write::Insert, KEY_SQL_INSERTPROJECTCOURSE, param, course.project_id) == Sent::Answered;
}

CourseRow::Edit CourseRow::update(const struProjectCourse &read, const struProjectCourse &course, int userId,
                                  struProjectCourse *now)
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
    param.iParam7 = course.project_id;
    qDebug() << "update info: nianjiID" << course.nianji_id << "strpicName:" << course.pic;
    struProjectCourse over = read;
    // Nothing written, or not known whether: the row as last known is the one written over.
    const auto asKnown = [&](Edit edit) {
        if (now)
            *now = withChanges(read, read, over);
        return edit;
    };
    for (;;) {
        param.strParam4 = over.name;
        param.strParam5 = over.summary;
        param.strParam6 = over.pic;
        param.iParam6 = over.nianji_id;
        param.iParam8 = over.xueqi_id;
        param.iParam9 = over.kemu_id;
        switch (write(Write::Update, KEY_SQL_UPDATEPROJECTCOURSE, param, course.project_id)) {
        case Sent::Answered: break;
        case Sent::Refused: return asKnown(Edit::NotSaved);
        case Sent::Unanswered: return asKnown(Edit::Unknown);
        case Sent::TooLong: return Edit::TooLong;
        }
        // The platform's answer to a change does not say whether a row matched: the row does.
        struProjectCourse row;
        switch (readRow(course.project_id, &row, refusal(Write::Update).noAnswer)) {
        case Found::Row: break;
        case Found::Gone: return asKnown(Edit::NotSaved);
        case Found::NoAnswer: return asKnown(Edit::Unknown);
        }
        QStringList changed;
        bool written = true;
        for (const Setting &setting : kSettings) {
            written = written && !differs(setting, row, course);
            if (differs(setting, row, over))
                changed << tr("%1：现在是%2，您打开时是%3")
                               .arg(tr(setting.label), shown(setting, row), shown(setting, over));
        }
        if (written)
            return Edit::Saved;
        if (changed.isEmpty()) {
            // Not written though nothing changed: the platform's own doing.
            CMethodJieXi::writeSystemLog(QStringLiteral("course row %1 not updated over an unchanged row")
                                             .arg(course.project_id));
            DialogRunner::showNotice(tr(refusal(Write::Update).refused));
            return asKnown(Edit::NotSaved);
        }
        CMethodJieXi::writeSystemLog(QStringLiteral("course row %1 changed on the platform since it was read")
                                         .arg(course.project_id));
        const bool mine = CourseVersionCheck::ask(
            tr("在您打开这门课程的设置之后，有人在平台上修改了它：\n%1\n\n您的修改还没有保存。\n"
               "“保留对方的修改”：平台上留着对方的版本，设置框里换上对方改过的项，您改过的项仍在框里，"
               "再按“确认”才保存。\n“用我的设置替换”：用框里您的全部设置替换对方的版本。")
                .arg(changed.join(QLatin1Char('\n'))),
            tr("用我的设置替换"), tr("保留对方的修改"));
        if (!mine) {
            if (now)
                *now = withChanges(read, read, row);
            return Edit::KeptTheirs;
        }
        over = row;
    }
}

bool CourseRow::settle(const struProjectCourse &read, const Unanswered &unanswered, struProjectCourse *over,
                       struProjectCourse *course)
{
    struProjectCourse row;
    if (readRow(course->project_id, &row, kNotSettled) != Found::Row)
        return false;
    *over = read;
    for (const Setting &setting : kSettings) {
        const bool known = !differs(setting, row, read) || !differs(setting, row, unanswered.over)
                           || !differs(setting, row, unanswered.sent);
        if (!known)
            continue;
        if (!differs(setting, *course, read))
            take(setting, course, row);
        take(setting, over, row);
    }
    return true;
}

struProjectCourse CourseRow::withChanges(const struProjectCourse &base, const struProjectCourse &read,
                                          const struProjectCourse &changed)
{
    struProjectCourse out = base;
    for (const Setting &setting : kSettings) {
        if (differs(setting, changed, read))
            take(setting, &out, changed);
    }
    return out;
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
