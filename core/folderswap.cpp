#include "folderswap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

QString makeWorkFolder(const QString &parent, const QString &prefix)
{
    if (!QDir().mkpath(parent))
        return QString();
    QTemporaryDir folder(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!folder.isValid())
        return QString();
    folder.setAutoRemove(false);
    return folder.path();
}

void removeWorkFolders(const QString &parent, const QString &prefix)
{
    if (prefix.isEmpty())
        return;
    const QDir dir(parent);
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')},
                                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        removeEntry(dir.filePath(name));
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
