/*
 * Reads, extends and trims one column's remark thread through the platform gateway, and prepares
 * stored rows for display. rowKind decides what an entry is; holdsRemark and canDelete both rely
 * on it, so assignments and notes never pass as posts or become deletable. When store ends in
 * Unknown, loading the thread again and asking holdsRemark tells whether the post arrived. Picture
 * names are kept as one comma-joined string, which pictureNames splits and filters.
 */
#include "taskdetailthread.h"

#include "cdatainterface.h"
#include "editorglobals.h"
#include "taskreplies.h"

#include <QDir>

TaskDetailThread::RowKind TaskDetailThread::rowKind(const struTaskDetail &entry)
{
    // Status is tested first: an entry with status 1 and detail_type 2 is a remark, not an
    // assignment.
    if (entry.status == 1)
        return RemarkRow;
    if (entry.detail_type == 2)
        return AssignmentRow;
    return NoteRow;
}

std::optional<QList<struTaskDetail>> TaskDetailThread::load(int columnId)
{
    struSqlParam query;
    query.iParam1 = columnId;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKDETAIL, query);
    if (!CDataInterface::answered(reply))
        return std::nullopt;
    QList<struTaskDetail> entries;
    CDataInterface::QueryTaskDetailList(reply, entries);
    return entries;
}

TaskDetailThread::Stored TaskDetailThread::store(int columnId, const QString &text, const QStringList &pictureNames)
{
    struSqlParam remark;
    remark.iParam1 = columnId;
    remark.iParam2 = g_curUser.UserID;
    remark.iParam3 = 0;
    remark.iParam4 = 1;
    remark.iParam5 = 0;
    remark.strParam1 = text;
    // No name may hold a comma, or pictureNames would later split it: "a,b.png" comes back as "a"
    // and "b.png".
    remark.strParam2 = pictureNames.join(QLatin1Char(','));
    remark.strParam3 = TaskReplies::now();
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKDETAIL, remark);
    if (TaskReplies::writeSucceeded(reply))
        return Stored::Yes;
    // Only an error code proves that nothing was inserted. After Unknown, a blind retry could post
    // the remark twice.
    return TaskReplies::writeRefused(reply) ? Stored::Refused : Stored::Unknown;
}

bool TaskDetailThread::sameRemark(const struTaskDetail &a, const struTaskDetail &b)
{
    // Texts are compared after plainRemark, so "a<br>b" from the gateway equals "a\nb" typed
    // locally. pic_name is compared whole, so the order of the pictures counts.
    return a.module_id == b.module_id && a.user_id == b.user_id && plainRemark(a.remarks) == plainRemark(b.remarks)
           && a.pic_name == b.pic_name;
}

bool TaskDetailThread::holdsRemark(const QList<struTaskDetail> &thread, const struTaskDetail &remark)
{
    for (const struTaskDetail &entry : thread) {
        if (rowKind(entry) == RemarkRow && sameRemark(entry, remark))
            return true;
    }
    return false;
}

bool TaskDetailThread::canDelete(const struTaskDetail &entry)
{
    // Both ids must be above 0, so a user id of 0 cannot match a row whose user_id is 0.
    return entry.ID > 0 && g_curUser.UserID > 0 && entry.user_id == g_curUser.UserID
           && rowKind(entry) == RemarkRow;
}

bool TaskDetailThread::remove(int entryId)
{
    struSqlParam param;
    param.iParam1 = entryId;
    return TaskReplies::writeSucceeded(CDataInterface::executePlatformSql(KEY_SQL_DELETETASKDETAIL, param));
}

QStringList TaskDetailThread::pictureNames(const QString &picName)
{
    QStringList names;
    // For example, "a.png,,x/b.png" gives only "a.png": the empty part is skipped and the slash
    // rules out the last.
    for (const QString &part : picName.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (isUsablePictureName(part))
            names.append(part);
    }
    return names;
}

bool TaskDetailThread::isUsablePictureName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char(','))
            return false;
    }
    return true;
}

bool TaskDetailThread::exceedsPictureLimit(int picked, int pending)
{
    // Exactly ten passes: 3 picked beside 7 pending are allowed, 4 beside 7 are not.
    return picked > kMaxPictures || picked + pending > kMaxPictures;
}

QString TaskDetailThread::localPictureFolder(int columnId)
{
    // Follows the process's current folder, so changing that folder moves this path too.
    return QDir::currentPath() + QStringLiteral("/work/project_detail/") + QString::number(columnId)
           + QLatin1Char('/');
}

QString TaskDetailThread::remotePictureRoot()
{
    return QStringLiteral("/work/project_detail/");
}

QString TaskDetailThread::styleUrl(const QString &path)
{
    QString quoted;
    quoted.reserve(path.size() + 8);
    for (const QChar c : path) {
        if (c.unicode() < 0x20)
            continue;
        // A backslash goes before each quote or backslash, so a"b becomes url("a\"b") and the
        // string stays open until its real end.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QStringLiteral("url(\"%1\")").arg(quoted);
}

QString TaskDetailThread::plainRemark(const QString &remarks)
{
    QString text = remarks;
    text.replace(QLatin1String("<br>"), QLatin1String("\n"));
    return text;
}
