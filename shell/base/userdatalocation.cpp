/*
 * Picks the folder for user data and closes folders and files to everyone but their owner, judging
 * each path by its owner, link state and permission bits. path() feeds the real locations into
 * choose(), which only looks at the disk; makePrivateFolder() creates or tightens, and
 * privateSubFolder() builds on it. No result is kept between calls, so each call sees the disk as
 * it is then.
 */
#include "userdatalocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions othersMayWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions anyOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool ownedByMe(const QFileInfo &info)
{
    // The effective user is compared because files this process creates belong to that user.
    return info.ownerId() == uint(::geteuid());
}

QString programDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}
} // namespace

bool UserDataLocation::isPrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && ownedByMe(info) && !(info.permissions() & othersMayWrite);
}

QString UserDataLocation::choose(const QString &programDir, const QString &appDataDir)
{
    const QFileInfo program(programDir);
    const QString beside = QDir(programDir).filePath(QStringLiteral("userdata"));
    // The program's folder must be ours and closed to others: otherwise anyone who may write
    // it could put a folder or link of their own in place of ours.
    if (isPrivateFolder(programDir) && (program.permissions() & QFileDevice::WriteOwner)) {
        const QFileInfo data(beside);
        // exists() follows links, so a link to nowhere counts as missing; isSymLink() keeps it
        // from being taken for a free name.
        if (!data.exists() && !data.isSymLink())
            return beside;
        if (data.isDir() && !data.isSymLink() && ownedByMe(data))
            return beside;
    }
    return appDataDir;
}

QString UserDataLocation::path()
{
    return choose(programDir(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool UserDataLocation::makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        const QString parent = info.absolutePath();
        if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
            return false;
        // Mode 0700 applies from the first moment, so the folder is never open to others. When
        // mkdir fails but a folder is there by now, someone else made it in between, and the
        // checks below judge it.
        if (::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), 0700) != 0 && !QFileInfo(path).isDir())
            return false;
    }
    // Looked up afresh, since info may still hold what it read before mkdir.
    const QFileInfo made(path);
    if (!made.isDir() || made.isSymLink() || !ownedByMe(made))
        return false;
    // 0755 has rights for others and 0500 lacks the owner's write right: both become 0700.
    if ((made.permissions() & anyOthers) || (made.permissions() & ownerOnlyFolder) != ownerOnlyFolder)
        return QFile::setPermissions(path, ownerOnlyFolder);
    return true;
}

QString UserDataLocation::privateSubFolder(const QString &parent, const QString &name)
{
    const QString sub = QDir(parent).filePath(name);
    if (makePrivateFolder(sub) && QDir(sub).isReadable())
        return QDir(sub).absolutePath();
    return parent;
}

bool UserDataLocation::restrictToOwner(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile() || info.isSymLink() || !ownedByMe(info))
        return false;
    // 0644 becomes 0600 and 0755 becomes 0700, as the owner's execute right stays. 0400 has
    // nothing to take off and is left read-only.
    if (info.permissions() & anyOthers)
        return QFile::setPermissions(filePath, (info.permissions() & ~anyOthers) | ownerOnlyFile);
    return true;
}
