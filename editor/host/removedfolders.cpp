#include "removedfolders.h"

#include "cmethodjiexi.h"
#include "insidefolder.h"
#include "ownworkfiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace {

const QString kCourse = QStringLiteral("vemoyw/");

QString parentOf(const QString &name)
{
    return name.left(qMax(0, name.lastIndexOf(QLatin1Char('/'))));
}

// The entries of the program's making, newest first.
QStringList entries(const InsideFolder &project)
{
    const InsideFolder bin(project, RemovedFolders::folderName());
    QStringList names;
    if (!bin.isOpen() || !bin.list(&names))
        return {};
    const OwnWorkFiles::Matcher ours(OwnWorkFiles::Kind::RemovedEntry, QString());
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString &name) { return !ours.matches(name) || !bin.isFolder(name); }),
                names.end());
    std::sort(names.begin(), names.end(), std::greater<QString>());
    return names;
}

// Moves from to its place to: where a folder lies there already, what from holds joins it and
// what is there stays.
bool moveBack(const InsideFolder &project, const QString &from, const QString &to, QString *error)
{
    struct stat there;
    if (!project.stat(to, &there)) {
        if (errno != ENOENT)
            return false;
        if (!parentOf(to).isEmpty() && !project.makePath(parentOf(to), 0777, error))
            return false;
        if (project.rename(from, to, InsideFolder::Rename::IfFree, error))
            return true;
        if (errno != EEXIST || !project.stat(to, &there))
            return false;
    }
    if (!S_ISDIR(there.st_mode) || !project.isFolder(from))
        return true;
    const InsideFolder source(project, from);
    QStringList names;
    if (!source.list(&names, error))
        return false;
    for (const QString &name : qAsConst(names)) {
        if (!moveBack(project, from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, error))
            return false;
    }
    QStringList left;
    if (source.list(&left) && left.isEmpty())
        project.removeTree(from);
    return true;
}

QDateTime entryTime(const QString &entry)
{
    return QDateTime::fromString(entry.left(14), QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace

QString RemovedFolders::folderName()
{
    return kCourse + OwnWorkFiles::name(OwnWorkFiles::Kind::RemovedItems);
}

bool RemovedFolders::put(const QString &projectPath, const QStringList &names, QString *error)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen()) {
        if (error)
            *error = project.openError();
        return false;
    }
    QString entry;
    for (const QString &name : names) {
        struct stat st;
        if (!project.stat(name, &st)) {
            if (errno == ENOENT && project.linkOnTheWay(name).isEmpty())
                continue;
            if (error)
                *error = QStringLiteral("cannot reach %1").arg(project.filePath(name));
            errno = project.linkOnTheWay(name).isEmpty() ? errno : ELOOP;
            return false;
        }
        // A link at the item's place points elsewhere: it goes itself, nothing beyond it.
        if (S_ISLNK(st.st_mode)) {
            if (!project.remove(name, error))
                return false;
            continue;
        }
        if (entry.isEmpty()) {
            if (!project.makePath(folderName(), 0777, error))
                return false;
            for (int n = 0; entry.isEmpty(); ++n) {
                const QString made = folderName() + QLatin1Char('/') + OwnWorkFiles::name(OwnWorkFiles::Kind::RemovedEntry, QString(), n);
                if (project.makeFolder(made, 0777, error))
                    entry = made;
                else if (errno != EEXIST || n > 100)
                    return false;
            }
        }
        const QString to = entry + QLatin1Char('/') + name.mid(kCourse.size());
        if (!name.startsWith(kCourse) || !project.makePath(parentOf(to), 0777, error))
            return false;
        if (project.rename(name, to, InsideFolder::Rename::IfFree, error))
            continue;
        // Another file system at the item's place (a mount) keeps nothing for a while.
        if (errno != EXDEV || !project.removeTree(name, error))
            return false;
        CMethodJieXi::writeSystemLog(QStringLiteral("removed at once, it lies on another file system: %1").arg(project.filePath(name)));
    }
    if (!entry.isEmpty())
        CMethodJieXi::writeSystemLog(QStringLiteral("removed folders kept in %1: %2")
                                         .arg(QDir::toNativeSeparators(project.filePath(entry)), names.join(QStringLiteral(", "))));
    prune(project, QDateTime::currentDateTime());
    return true;
}

RemovedFolders::Back RemovedFolders::bringBack(const QString &projectPath, const QString &name, QString *error)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen() || !name.startsWith(kCourse) || !InsideFolder::isInsideName(name))
        return Back::Missing;
    for (const QString &entry : entries(project)) {
        const QString from = folderName() + QLatin1Char('/') + entry + QLatin1Char('/') + name.mid(kCourse.size());
        if (!project.isFolder(from))
            continue;
        if (!moveBack(project, from, name, error))
            return Back::Failed;
        CMethodJieXi::writeSystemLog(QStringLiteral("folder brought back from %1: %2").arg(project.filePath(from), name));
        return Back::BroughtBack;
    }
    return Back::Missing;
}

bool RemovedFolders::holds(const QString &projectPath, const QString &name)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen() || !name.startsWith(kCourse) || !InsideFolder::isInsideName(name))
        return false;
    const QStringList all = entries(project);
    return std::any_of(all.cbegin(), all.cend(), [&](const QString &entry) {
        return project.isFolder(folderName() + QLatin1Char('/') + entry + QLatin1Char('/') + name.mid(kCourse.size()));
    });
}

void RemovedFolders::prune(const InsideFolder &project, const QDateTime &now)
{
    const QDateTime oldest = now.addDays(-kKeepDays);
    for (const QString &entry : entries(project)) {
        const QString name = folderName() + QLatin1Char('/') + entry;
        struct stat st;
        const QDateTime named = entryTime(entry);
        if (!named.isValid() || named > oldest || !project.stat(name, &st)
            || QDateTime::fromSecsSinceEpoch(st.st_mtime) > oldest)
            continue;
        QString why;
        if (!project.removeTree(name, &why))
            CMethodJieXi::writeSystemLog(QStringLiteral("removed folders not let go: %1").arg(why));
    }
}
