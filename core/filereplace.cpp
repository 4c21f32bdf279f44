/*
 * Puts a finished file under another file's name with one rename, then syncs the folder holding
 * it. swapIn runs the sequence: look at both paths, copy the old permissions, renameOver,
 * syncFolder. Two process-wide hooks, set and called without a lock, hear of syncs, including
 * those other code reports through fileSynced and folderSynced.
 */
#include "filereplace.h"

#include "progressmark.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace FileReplace {

namespace {
std::function<void(const QString &)> &folderSyncHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
std::function<void(const QString &)> &fileSyncHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
} // namespace

void setFileSyncHook(std::function<void(const QString &)> hook)
{
    fileSyncHook() = std::move(hook);
}

void fileSynced(const QString &file)
{
    ProgressMark::mark();
    if (fileSyncHook())
        fileSyncHook()(file);
}

void setFolderSyncHook(std::function<void(const QString &)> hook)
{
    folderSyncHook() = std::move(hook);
}

void folderSynced(const QString &folder)
{
    ProgressMark::mark();
    if (folderSyncHook())
        folderSyncHook()(folder);
}

bool syncFolder(const QString &folder, QString *error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Keeps fsync's errno, since close and the hook may overwrite it before the message is built.
    // EINVAL and EROFS leave it 0 and so count as success.
    int cause = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        cause = errno;
    ::close(fd);
    // Reported even when fsync failed, but not when the folder could not be opened.
    folderSynced(folder);
    if (cause && error)
        *error = QStringLiteral("cannot sync %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(cause)));
    return cause == 0;
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    // QFile::rename refuses an existing target, and removing it first opens the gap this
    // avoids: the system's rename replaces in one step.
    if (QFileInfo(to).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is a folder").arg(to);
        return false;
    }
    // With an error code passed in, a failed rename is returned as false instead of thrown.
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), code);
    if (code && error)
        *error = QString::fromLocal8Bit(code.message().c_str());
    return !code;
}

Result swapIn(const QString &newPath, const QString &oldPath, WithoutOld withoutOld)
{
    Result result;
    const QFileInfo newInfo(newPath);
    result.newExists = newInfo.exists();
    if (!result.newExists)
        return result;
    result.oldExisted = QFileInfo::exists(oldPath);
    // Nothing moves here and error stays empty, so callers tell this case by oldExisted and
    // replaced both being false.
    if (!result.oldExisted && withoutOld == WithoutOld::KeepName)
        return result;
    if (newInfo.isDir()) {
        result.error = QStringLiteral("%1 is a folder").arg(newPath);
        return result;
    }
    // Set before the rename, so the target's name does not show the new file with other
    // permissions first.
    if (result.oldExisted)
        QFile::setPermissions(newPath, QFile::permissions(oldPath));
    result.replaced = renameOver(newPath, oldPath, &result.error);
    // A failed sync does not change the result: replaced speaks of the rename alone.
    if (result.replaced)
        syncFolder(QFileInfo(oldPath).absolutePath());
    return result;
}

} // namespace FileReplace
