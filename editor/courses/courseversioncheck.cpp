#include "courseversioncheck.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "coursecopyrecord.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "insidefolder.h"
#include "projectcourserecord.h"

#include <QFileInfo>
#include <QPushButton>
#include <QtDebug>

#include <cerrno>

namespace {

// What the copy was made from, in the teacher's words.
QString copyMadeFrom(const std::optional<QString> &madeFrom)
{
    if (!madeFrom)
        return CourseVersionCheck::tr("本机这份是在开始记录版本之前取得的");
    if (madeFrom->isEmpty())
        return CourseVersionCheck::tr("本机这份取得时，平台上还没有发布过这门课程");
    return CourseVersionCheck::tr("本机这份是按 %1 发布的版本取得或发布的").arg(*madeFrom);
}

// A two-way question whose default (Enter, Escape, the close mark) is the cancel button. The
// button texts stay short: the pills hold six characters.
bool ask(const QString &text, const QString &yes, const QString &no)
{
    g_messageBoxCode = -1;   // no action of its own: the answer is read below
    FrmMessageBoxDialog box;
    box.setMessage(text, 0);
    box.setButtonText(yes);
    box.setCancelButtonText(no);
    auto *ok = box.findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
    auto *cancel = box.findChild<QPushButton *>(QStringLiteral("pushButton_cancel"));
    if (ok && cancel) {
        ok->setAutoDefault(false);
        cancel->setDefault(true);
        cancel->setFocus();
    }
    DialogRunner::exec(&box);
    return box.confirmed();
}

// Moves the copy to a free name beside it, base or base-<n>; its new path, "" when it could
// not be moved.
QString keepAside(const QString &folder, const QString &base)
{
    const QFileInfo info(folder);
    const InsideFolder parent(info.absolutePath());
    QString error = parent.openError();
    for (int n = 1; parent.isOpen() && n <= 20; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (parent.rename(info.fileName(), name, InsideFolder::Rename::IfFree, &error))
            return parent.filePath(name);
        if (errno != EEXIST)
            break;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy not kept aside: %1").arg(error));
    return QString();
}

} // namespace

QString CourseVersionCheck::platformPublication(const struProjectCourse &course)
{
    struSqlParam param;
    param.iParam1 = 1;
    param.iParam2 = ProjectCourseRecord::userIdNumber(strCurUserId);
    param.strParam1 = course.name;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTCOURSE, param);
    QList<struProjectCourse> rows;
    if (!reply.isEmpty())
        CDataInterface::QueryCourseList(reply, rows);
    for (const struProjectCourse &row : qAsConst(rows)) {
        if (row.project_id == course.project_id)
            return row.complete_time;
    }
    return course.complete_time;
}

bool CourseVersionCheck::offerNewer(struProjectCourse &course, const QString &folder, QString *keptAside)
{
    const QString platform = platformPublication(course);
    const std::optional<QString> madeFrom = CourseCopyRecord::madeFrom(folder, course.project_id);
    if (CourseCopyRecord::standing(madeFrom, platform) != CourseCopyRecord::Standing::PlatformNewer)
        return false;
    qDebug() << "offerNewer:" << folder << "made from" << madeFrom.value_or(QString()) << "platform" << platform;
    const QString aside = asideName(QFileInfo(folder).fileName(), QDateTime::currentDateTime());
    const QString text =
        tr("平台上有这门课程更新的版本（%1 发布），比本机这份新：%2。\n\n要取回平台上的版本吗？本机这份不会删除，"
           "会改名为“%3”留在同一个文件夹里。")
            .arg(platform, copyMadeFrom(madeFrom), aside);
    if (!ask(text, tr("取回平台版本"), tr("打开本机这份")))
        return false;
    const QString kept = keepAside(folder, aside);
    if (kept.isEmpty()) {
        DialogRunner::showNotice(tr("没能把本机这份改名保留，所以没有取回平台上的版本；课程按本机这份打开。"));
        return false;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy %1 kept aside as %2 to fetch the publication of %3")
                                     .arg(folder, kept, platform));
    course.complete_time = platform;
    *keptAside = kept;
    return true;
}

bool CourseVersionCheck::mayReplace(const struProjectCourse &course, const QString &folder)
{
    const QString platform = platformPublication(course);
    const std::optional<QString> madeFrom = CourseCopyRecord::madeFrom(folder, course.project_id);
    const CourseCopyRecord::Standing standing = CourseCopyRecord::standing(madeFrom, platform);
    if (standing == CourseCopyRecord::Standing::Current || standing == CourseCopyRecord::Standing::NothingPublished)
        return true;
    const QString text =
        standing == CourseCopyRecord::Standing::PlatformNewer
            ? tr("平台上这门课程的版本是 %1 发布的，比本机这份新：%2。\n\n发布会用本机这份替换平台上的版本，"
                 "那次发布的修改会从平台上消失。")
                  .arg(platform, copyMadeFrom(madeFrom))
            : tr("平台上这门课程的版本是 %1 发布的；%2，无法确定它是否包含那次发布。\n\n发布会用本机这份替换平台上的"
                 "版本，平台上版本中本机没有的修改会从平台上消失。")
                  .arg(platform, copyMadeFrom(madeFrom));
    const bool replace = ask(text, tr("仍然发布"), tr("保留平台版本"));
    const QString chosen = replace ? QStringLiteral("replaced") : QStringLiteral("kept");
    CMethodJieXi::writeSystemLog(
        QStringLiteral("publishing %1 over the publication of %2: %3").arg(folder, platform, chosen));
    return replace;
}

bool CourseVersionCheck::putBack(const QString &keptAside, const QString &folder)
{
    const QFileInfo info(folder);
    const InsideFolder parent(info.absolutePath());
    QString error;
    if (parent.isOpen()
        && parent.rename(QFileInfo(keptAside).fileName(), info.fileName(), InsideFolder::Rename::IfFree, &error))
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy %1 stays aside: %2").arg(keptAside, error));
    return false;
}

QString CourseVersionCheck::asideName(const QString &name, const QDateTime &when)
{
    QString kept = name;
    QString aside;
    // A folder name holds at most 255 bytes: a long course name gives way to the words.
    do {
        aside = tr("%1（本机旧副本 %2）").arg(kept, when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
        kept.chop(1);
    } while (aside.toUtf8().size() > 255 && !kept.isEmpty());
    return aside;
}
