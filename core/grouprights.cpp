#include "grouprights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace {

// The mode an entry of entryMode gets in the folder: its owner's part as it is, the group's
// (where the entry has the folder's group) and others' as the folder grants them.
mode_t modeIn(const struct stat &folder, mode_t entryMode, bool isFolder, bool inGroup)
{
    // Rights for a group the entry cannot have would go to whatever group it has now: its group
    // part then stays as it is, and others still get what the folder grants them.
    const mode_t parts = inGroup ? (S_IRWXG | S_IRWXO) : S_IRWXO;
    mode_t granted = folder.st_mode & parts & (isFolder ? 0777 : 0666);
    // Others may not replace each other's entries in a sticky folder: nothing made in it lets them.
    if (folder.st_mode & S_ISVTX)
        granted &= ~S_IWOTH;
    if (!isFolder)
        granted |= entryMode & parts & 0111 & (granted >> 2);   // run by whoever may read it
    mode_t mode = (entryMode & 07777 & ~parts) | granted;
    // Whoever shares the user's group would otherwise be shut out of what everyone may use.
    if (!inGroup)
        mode |= (granted & S_IRWXO) << 3;
    if (inGroup && isFolder && (folder.st_mode & S_ISGID))
        mode |= S_ISGID;   // what is made in it later takes the group by itself
    return mode;
}

bool memberOf(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

enum class Made { Yes, No, NotThisWay };

// mkdirat with the folder's rights given by the mode itself, so that no change of mode follows.
// The umask belongs to the whole process: only a thread that unshares it may set it aside.
Made makeWithoutUmask(int folderFd, const struct stat &folder, const char *leaf, mode_t mode)
{
    Made made = Made::NotThisWay;
    int cause = 0;
    try {
        std::thread maker([&] {
            if (::unshare(CLONE_FS) != 0)
                return;   // a sandbox that refuses it
            const mode_t mask = ::umask(0);
            const mode_t rights = modeIn(folder, mode & ~mask & 07777, true, true);
            made = ::mkdirat(folderFd, leaf, rights & 01777) == 0 ? Made::Yes : Made::No;   // set-group-ID comes by itself
            cause = errno;
        });
        maker.join();
    } catch (const std::system_error &) {
        return Made::NotThisWay;
    }
    errno = cause;
    return made;
}

} // namespace

bool GroupRights::takeFrom(const struct stat &folder, int fd, int owner)
{
    struct stat entry;
    return ::fstat(fd, &entry) == 0 && takeFrom(folder, fd, entry, owner);
}

bool GroupRights::takeFrom(const struct stat &folder, int fd, const struct stat &entry, int owner)
{
    if (!S_ISDIR(folder.st_mode))
        return false;
    const bool isFolder = S_ISDIR(entry.st_mode);
    if (!isFolder && !S_ISREG(entry.st_mode))
        return false;
    const bool regrouped = entry.st_gid != folder.st_gid;
    const bool inGroup = !regrouped || ::fchown(fd, uid_t(-1), folder.st_gid) == 0;
    const mode_t own = owner < 0 ? entry.st_mode : (entry.st_mode & ~S_IRWXU) | (mode_t(owner) & S_IRWXU);
    const mode_t mode = modeIn(folder, own, isFolder, inGroup);
    // A change of group may have cleared bits: the mode is then set again whatever it was.
    const bool changed = (regrouped && inGroup) || (entry.st_mode & 07777) != mode;
    return (!changed || ::fchmod(fd, mode) == 0) && inGroup;
}

bool GroupRights::takeFrom(int folderFd, int fd)
{
    struct stat folder;
    return ::fstat(folderFd, &folder) == 0 && takeFrom(folder, fd);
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

bool GroupRights::makeFolder(int folderFd, const QByteArray &leaf, mode_t mode)
{
    struct stat folder;
    const bool known = ::fstat(folderFd, &folder) == 0 && S_ISDIR(folder.st_mode);
    Made made = Made::NotThisWay;
    if (known && (folder.st_mode & S_ISGID) && !memberOf(folder.st_gid))
        made = makeWithoutUmask(folderFd, folder, leaf.constData(), mode);
    if (made == Made::NotThisWay)
        made = ::mkdirat(folderFd, leaf.constData(), mode) == 0 ? Made::Yes : Made::No;
    if (made == Made::No)
        return false;
    // Also where it was made with its rights: a file system may have given it others.
    const int fd = ::openat(folderFd, leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (known)
            takeFrom(folder, fd);
        ::close(fd);
    }
    return true;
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
    for (const QString &folder : qAsConst(missing)) {
        const QFileInfo info(folder);
        const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool made = parent >= 0 && makeFolder(parent, QFile::encodeName(info.fileName()));
        const int cause = errno;
        if (parent >= 0)
            ::close(parent);
        if (!made && cause != EEXIST)
            return false;
    }
    return ::stat(QFile::encodeName(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
