#include "folderswap.h"

#include "filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderSwap {

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Whether anything is at path, a dangling link included.
bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// Removes path itself: a link or file is unlinked, a real folder removed with its content
// (links inside are removed, never followed).
bool removeEntry(const QString &path)
{
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return QDir(path).removeRecursively();
    return ::unlink(nativePath(path).constData()) == 0;
}

QString systemError(const char *what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

namespace {

const QLatin1String kLockSuffix(".lock");

// The lock of a work folder; held by its process however long the work takes.
std::unique_ptr<FileLock> folderLock(const QString &folder)
{
    auto lock = std::make_unique<FileLock>(folder + kLockSuffix);
    lock->setStaleAge(0);
    return lock;
}

} // namespace

QString makeWorkFolder(const QString &parent, const QString &prefix, std::unique_ptr<FileLock> *lock)
{
    if (!QDir().mkpath(parent))
        return QString();
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters.at(QRandomGenerator::global()->bounded(letters.size()));
        const QString folder = QDir(parent).filePath(name);
        // The lock before the folder: no moment shows the folder without its owner.
        std::unique_ptr<FileLock> held = folderLock(folder);
        if (!held->tryLock(0) || !QDir().mkdir(folder))
            continue;
        *lock = std::move(held);
        return folder;
    }
    return QString();
}

int removeWorkFolders(const QString &parent, const QString &prefix)
{
    if (prefix.isEmpty())
        return 0;
    const QDir dir(parent);
    QStringList names;
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')},
                                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.endsWith(QLatin1String(".rmlock")))   // QLockFile's own, while it takes a lock over
            continue;
        const QString base = name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name;
        if (!names.contains(base))
            names << base;
    }
    int removed = 0;
    for (const QString &name : names) {
        const QString folder = dir.filePath(name);
        // A running process holds its folder's lock.
        const std::unique_ptr<FileLock> lock = folderLock(folder);
        if (!lock->tryLock(0))
            continue;
        if (pathExists(folder) && removeEntry(folder))
            ++removed;
    }
    return removed;
}

bool replaceFolder(const QString &newFolder, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString cleanTarget = QDir::cleanPath(QDir(target).absolutePath());
    const QString cleanNew = QDir::cleanPath(QDir(newFolder).absolutePath());
    if (QDir(cleanTarget).isRoot() || cleanNew == cleanTarget || cleanNew.startsWith(cleanTarget + QLatin1Char('/')))
        return fail(QStringLiteral("refusing to replace %1 by %2").arg(target, newFolder));
    const QByteArray from = nativePath(cleanNew);
    const QByteArray to = nativePath(cleanTarget);

    if (!pathExists(cleanTarget)) {
        // No old one: one rename, which fails rather than replace one made meanwhile.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return fail(systemError("cannot move to", cleanTarget, errno));
        if (pathExists(cleanTarget))
            return fail(QStringLiteral("%1 appeared meanwhile").arg(cleanTarget));
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
        return fail(systemError("cannot move to", cleanTarget, errno));
    }

    // The old one ends up at newFolder's name and goes last.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        removeEntry(cleanNew);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(systemError("cannot exchange with", cleanTarget, errno));

    // A file system without the exchange: for a moment the target's name is free.
    const QString aside = cleanNew + QStringLiteral("-old");
    if (pathExists(aside) && !removeEntry(aside))
        return fail(QStringLiteral("cannot clear %1").arg(aside));
    if (::rename(to.constData(), nativePath(aside).constData()) != 0)
        return fail(systemError("cannot move aside", cleanTarget, errno));
    if (::rename(from.constData(), to.constData()) != 0) {
        const int cause = errno;
        ::rename(nativePath(aside).constData(), to.constData());
        return fail(systemError("cannot move to", cleanTarget, cause));
    }
    removeEntry(aside);
    return true;
}

} // namespace FolderSwap
