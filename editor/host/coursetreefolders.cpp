#include "coursetreefolders.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "courseplace.h"
#include "insidefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString kLessons = QStringLiteral("vemoyw/html");

bool isPositiveId(const QString &idText)
{
    bool ok = false;
    const int id = idText.toInt(&ok);
    return ok && id > 0 && idText == QString::number(id);
}

QString projectFolder(const QString &projectPath)
{
    return QDir::cleanPath(QDir(projectPath).absolutePath());
}

CourseTreeFolders::Removal removeBeneath(const QString &projectPath, const QString &name)
{
    CourseTreeFolders::Removal removal;
    const InsideFolder project(projectFolder(projectPath));
    if (!project.isOpen() && !QFileInfo::exists(project.path())) {
        removal.done = true;   // the course's folder itself is gone
        return removal;
    }
    QString reason;
    if (project.removeTree(name, &reason) || errno == ENOENT) {
        removal.done = true;
        return removal;
    }
    removal.link = project.linkOnTheWay(name);
    // Nothing there even beyond the link: nothing to remove.
    if (!removal.link.isEmpty() && !QFileInfo::exists(project.filePath(name)) && !QFileInfo(project.filePath(name)).isSymLink()) {
        removal.done = true;
        removal.link.clear();
        return removal;
    }
    removal.reason = project.isOpen() ? reason : project.openError();
    if (!removal.link.isEmpty()) {
        removal.reason = QStringLiteral("%1 lies beyond the link %2").arg(project.filePath(name), project.filePath(removal.link));
        removal.linkPlace = CoursePlace::of(project.path(), removal.link);
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("folder not removed: %1").arg(removal.reason));
    return removal;
}

} // namespace

QString CourseTreeFolders::itemFolder(const QString &projectPath, const QString &idText)
{
    if (projectPath.trimmed().isEmpty() || !isPositiveId(idText))
        return QString();
    return projectFolder(projectPath) + QLatin1Char('/') + kLessons + QLatin1Char('/') + idText;
}

CourseTreeFolders::Removal CourseTreeFolders::removeItemFolder(const QString &projectPath, const QString &idText)
{
    if (itemFolder(projectPath, idText).isEmpty())
        return Removal();
    return removeBeneath(projectPath, kLessons + QLatin1Char('/') + idText);
}

CourseTreeFolders::Removal CourseTreeFolders::removeColumnFolder(const QString &projectPath, int lessonId, int columnId)
{
    if (projectPath.trimmed().isEmpty() || lessonId <= 0 || columnId <= 0)
        return Removal();
    return removeBeneath(projectPath, QStringLiteral("%1/%2/%3").arg(kLessons).arg(lessonId).arg(columnId));
}

QString CourseTreeFolders::refusedText(const QString &what, const Removal &removal)
{
    if (!removal.link.isEmpty())
        return QCoreApplication::translate("CourseTreeFolders",
                                           "%1没有删除：%2是一个链接，指向课程以外的地方，删除会删掉那里的文件。"
                                           "请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再删除。")
            .arg(what, removal.linkPlace);
    return QCoreApplication::translate("CourseTreeFolders",
                                       "%1没有全部删除，课程里仍保留着它：有些文件删不掉，文件夹可能是只读的，或者没有写入权限。"
                                       "请向文件夹的管理者要写入权限，或把课程复制到自己能写入的文件夹后再删除。")
        .arg(what);
}

QString CourseTreeFolders::linkOnTheWay(const QString &projectPath, int lessonId, int columnId)
{
    if (projectPath.trimmed().isEmpty())
        return QString();
    QString folder = kLessons;
    if (lessonId > 0)
        folder += QLatin1Char('/') + QString::number(lessonId);
    if (lessonId > 0 && columnId > 0)
        folder += QLatin1Char('/') + QString::number(columnId);
    const QString link = InsideFolder(projectFolder(projectPath)).linkOnTheWay(folder);
    if (!link.isEmpty())
        CMethodJieXi::writeSystemLog(QStringLiteral("nothing made in %1: it lies beyond the link %2").arg(folder, link));
    return link;
}

QString CourseTreeFolders::makingRefusedText(Making making, const QString &projectPath, const QString &link)
{
    const QString place = CoursePlace::of(projectFolder(projectPath), link);
    if (making == Making::Copy)
        return QCoreApplication::translate("CourseTreeFolders",
                                           "没有复制：%1是一个链接，指向课程以外的地方，复制出的文件会写到那里。"
                                           "请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再复制。")
            .arg(place);
    return QCoreApplication::translate("CourseTreeFolders",
                                       "没有新建：%1是一个链接，指向课程以外的地方，新建的栏目和页面会写到那里。"
                                       "请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再新建。")
        .arg(place);
}

QString CourseTreeFolders::pageFolderName(int lessonId, int columnId, const QString &dirPart1)
{
    if (lessonId <= 0 || columnId <= 0 || !CourseFolderName::isPlainName(dirPart1))
        return QString();
    return QStringLiteral("%1/%2/%3/%4").arg(kLessons).arg(lessonId).arg(columnId).arg(dirPart1);
}

bool CourseTreeFolders::copyPageFolder(const QString &projectPath, const QString &from, const QString &to,
                                       QStringList *linksLeft, QString *reason)
{
    if (projectPath.trimmed().isEmpty() || to.isEmpty())
        return true;
    const InsideFolder project(projectFolder(projectPath));
    if (!project.makePath(to, 0777, reason))
        return false;
    const InsideFolder source = from.isEmpty() ? InsideFolder() : InsideFolder(project, from);
    if (!source.isOpen()) {
        const QString link = from.isEmpty() ? QString() : project.linkOnTheWay(from);
        if (!link.isEmpty() && linksLeft)
            linksLeft->append(link);
        return true;   // nothing of it to copy
    }
    InsideFolder::TreeCopy done;
    const bool copied = project.copyTree(source, to, &done, reason);
    if (linksLeft) {
        for (const QString &link : qAsConst(done.linksLeft))
            linksLeft->append(from + QLatin1Char('/') + link);
    }
    return copied;
}
