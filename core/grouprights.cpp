#include "grouprights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool GroupRights::takeFrom(int folderFd, int fd)
{
    struct stat folder;
    struct stat entry;
    if (::fstat(folderFd, &folder) != 0 || ::fstat(fd, &entry) != 0 || !S_ISDIR(folder.st_mode))
        return false;
    const bool isFolder = S_ISDIR(entry.st_mode);
    if (!isFolder && !S_ISREG(entry.st_mode))
        return false;
    // Rights for a group the entry cannot have would go to whatever group it has now: its group
    // part then stays as it is, and others still get what the folder grants them.
    const bool regrouped = entry.st_gid != folder.st_gid;
    const bool inGroup = !regrouped || ::fchown(fd, uid_t(-1), folder.st_gid) == 0;
    const mode_t parts = inGroup ? (S_IRWXG | S_IRWXO) : S_IRWXO;
    mode_t granted = folder.st_mode & parts & (isFolder ? 0777 : 0666);
    // Others may not replace each other's entries in a sticky folder: nothing made in it lets them.
    if (folder.st_mode & S_ISVTX)
        granted &= ~S_IWOTH;
    if (!isFolder)
        granted |= entry.st_mode & parts & 0111 & (granted >> 2);   // run by whoever may read it
    mode_t mode = (entry.st_mode & 07777 & ~parts) | granted;
    if (inGroup && isFolder && (folder.st_mode & S_ISGID))
        mode |= S_ISGID;   // what is made in it later takes the group by itself
    // A change of group may have cleared bits: the mode is then set again whatever it was.
    const bool changed = (regrouped && inGroup) || (entry.st_mode & 07777) != mode;
    return (!changed || ::fchmod(fd, mode) == 0) && inGroup;
}

bool GroupRights::takeFrom(const QString &folder, int fd)
{
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    const bool ok = takeFrom(folderFd, fd);
    ::close(folderFd);
    return ok;
}

bool GroupRights::takeFromFolder(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray leaf = QFile::encodeName(info.fileName());
    if (leaf.isEmpty())
        return false;
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    // Never through a link; a pipe opens at once and is then refused.
    const int fd = ::openat(folderFd, leaf.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool ok = fd >= 0 && takeFrom(folderFd, fd);
    if (fd >= 0)
        ::close(fd);
    ::close(folderFd);
    return ok;
}

bool GroupRights::makePath(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    struct stat st;
    for (QString at = clean; ::lstat(QFile::encodeName(at).constData(), &st) != 0; at = QFileInfo(at).absolutePath()) {
        if (errno != ENOENT || at == QLatin1String("/"))
            return false;
        missing.prepend(at);
    }
    for (const QString &folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
            takeFromFolder(folder);
        else if (errno != EEXIST)
            return false;
    }
    return ::stat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
