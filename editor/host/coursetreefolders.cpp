#include "coursetreefolders.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "grouprights.h"
#include "pagetemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString htmlFolder(const QString &projectPath)
{
    return QDir::cleanPath(QDir(projectPath).absolutePath()) + QStringLiteral("/vemoyw/html");
}

bool isPositiveId(const QString &idText)
{
    bool ok = false;
    const int id = idText.toInt(&ok);
    return ok && id > 0 && idText == QString::number(id);
}

} // namespace

QString CourseTreeFolders::itemFolder(const QString &projectPath, const QString &idText)
{
    if (projectPath.trimmed().isEmpty() || !isPositiveId(idText))
        return QString();
    return htmlFolder(projectPath) + QLatin1Char('/') + idText;
}

bool CourseTreeFolders::removeItemFolder(const QString &projectPath, const QString &idText)
{
    const QString folder = itemFolder(projectPath, idText);
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(folder);
    return CMethodJieXi::deleteDir(folder);
}

QString CourseTreeFolders::pageFolderRoot(const QString &projectPath, int lessonId, int columnId,
                                          const QString &dirPart1)
{
    if (projectPath.trimmed().isEmpty() || lessonId <= 0 || columnId <= 0 || !CourseFolderName::isPlainName(dirPart1))
        return QString();
    return htmlFolder(projectPath) + QLatin1Char('/') + QString::number(lessonId) + QLatin1Char('/')
           + QString::number(columnId) + QLatin1Char('/') + dirPart1;
}

int CourseTreeFolders::copyPageFolder(const QString &from, const QString &to)
{
    if (to.isEmpty())
        return 0;
    GroupRights::makePath(to);
    if (from.isEmpty() || QFileInfo(from).isSymLink() || !QFileInfo(from).isDir())
        return 0;
    return PageTemplates::copyTree(from, to, false);
}
