#include "insidefolder.h"

#include "filereplace.h"
#include "grouprights.h"
#include "localcause.h"
#include "mountabilities.h"
#include "ownworkfiles.h"
#include "sha256.h"
#include "wholewrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> &walkOnly()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

std::function<void()> &inUseForTests()
{
    static std::function<void()> step;
    return step;
}

std::function<void()> &renameToFreeStep()
{
    static std::function<void()> step;
    return step;
}

std::function<int(const QString &)> &folderRemovalAnswer()
{
    static std::function<int(const QString &)> answer;
    return answer;
}

// Whether the kernel has openat2; learnt at the first call.
std::atomic<int> &haveOpenat2()
{
    static std::atomic<int> known{-1};
    return known;
}

// An entry as getdents64 gives it.
struct Entry
{
    quint64 ino;
    qint64 off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Calls each(fd, name, type) for every entry of the folder at folderFd (an O_PATH handle too: the
// folder is opened for reading through it, fd) until each says false; type as the listing gives it
// (DT_UNKNOWN where it gives none). Read with getdents64 itself: fdopendir() would look at the
// folder once more, one more round trip on a share. False with errno where it cannot be read.
template<typename Each>
bool eachEntry(int folderFd, Each each)
{
    const int fd = folderFd < 0 ? -1 : ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errno = folderFd < 0 ? EBADF : errno;
        return false;
    }
    alignas(8) char buffer[32768];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0) {
            const int cause = got < 0 ? errno : 0;
            ::close(fd);
            errno = cause;
            return cause == 0;
        }
        for (long at = 0; at < got;) {
            const Entry *entry = reinterpret_cast<const Entry *>(buffer + at);
            at += entry->reclen;
            if (!each(fd, entry->name, entry->type)) {
                ::close(fd);
                errno = 0;
                return true;
            }
        }
    }
}

int openBeneath(int root, const QByteArray &name, int flags, mode_t mode)
{
    // openat2 refuses with O_PATH any flag that open(2) would ignore.
    flags |= O_NOFOLLOW | O_CLOEXEC | ((flags & O_PATH) ? 0 : O_NOCTTY);
    if (!walkOnly() && haveOpenat2() != 0) {
        open_how how{};
        how.flags = quint64(flags);
        how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        for (;;) {
            const long fd = ::syscall(SYS_openat2, root, name.constData(), &how, sizeof how);
            if (fd >= 0) {
                haveOpenat2() = 1;
                return int(fd);
            }
            if (errno == EAGAIN || errno == EINTR)   // a rename elsewhere raced the lookup
                continue;
            if (errno != ENOSYS && errno != EPERM)   // EPERM: a seccomp filter that refuses it
                return -1;
            if (haveOpenat2() == 1)
                return -1;
            haveOpenat2() = 0;
            break;
        }
    }
    // The walk: each folder opened by its own name in the one before, never through a link.
    const QList<QByteArray> parts = name.split('/');
    int dir = root;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(dir, parts.at(i).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int cause = errno;
        if (dir != root)
            ::close(dir);
        if (next < 0) {
            errno = cause;
            return -1;
        }
        dir = next;
    }
    const int fd = ::openat(dir, parts.constLast().constData(), flags, mode);
    const int cause = errno;
    if (dir != root)
        ::close(dir);
    errno = cause;
    return fd;
}

// Both names lie in the same folder beneath (the same parts before their last one).
bool sameFolder(const QString &a, const QString &b)
{
    const int slashA = a.lastIndexOf(QLatin1Char('/'));
    const int slashB = b.lastIndexOf(QLatin1Char('/'));
    return slashA == slashB && (slashA < 0 || a.leftRef(slashA) == b.leftRef(slashB));
}

struct stat fromStatx(const struct statx &x)
{
    struct stat st = {};
    st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_ino = x.stx_ino;
    st.st_mode = x.stx_mode;
    st.st_nlink = x.stx_nlink;
    st.st_uid = x.stx_uid;
    st.st_gid = x.stx_gid;
    st.st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
    st.st_size = off_t(x.stx_size);
    st.st_blksize = blksize_t(x.stx_blksize);
    st.st_blocks = blkcnt_t(x.stx_blocks);
    st.st_atim = {time_t(x.stx_atime.tv_sec), long(x.stx_atime.tv_nsec)};
    st.st_mtim = {time_t(x.stx_mtime.tv_sec), long(x.stx_mtime.tv_nsec)};
    st.st_ctim = {time_t(x.stx_ctime.tv_sec), long(x.stx_ctime.tv_nsec)};
    return st;
}

// What a look asks: all a stat tells but the access time. A read marks a file's access time
// stale, and a share's client (FUSE) would ask the server for the attributes again for it alone.
constexpr unsigned kLookMask = STATX_BASIC_STATS & ~STATX_ATIME;

// One statx for what a stat tells (mask: of it, what is asked): false with errno where it failed,
// ENODATA where the file system told less than that.
bool statxBasic(int dirFd, const char *name, int flags, struct stat *st, unsigned mask = STATX_BASIC_STATS)
{
    struct statx x;
    if (::statx(dirFd, name, flags, mask, &x) != 0)
        return false;
    if ((x.stx_mask & mask) != mask) {
        errno = ENODATA;
        return false;
    }
    *st = fromStatx(x);
    return true;
}

QString systemError(int cause)
{
    if (cause == ELOOP || cause == EXDEV)
        return QStringLiteral("a link lies on the way");
    return QString::fromLocal8Bit(std::strerror(cause));
}

} // namespace

namespace {

// The folders walked to once for a piece of work (InsideFolder::WalkOnce), by their clean paths.
struct Walked
{
    int scopes = 0;
    int fd = -1;   // opened by the first InsideFolder of the folder within the scope
};
QMutex g_walkedMutex;
QHash<QString, Walked> g_walked;

// The folder at the path (O_PATH): a second handle on the one opened within a scope of it, and
// one beneath such a folder reached from it (as the path would reach it: the rest is followed
// as open(2) follows it).
int openWalked(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    bool scoped = false;
    int from = -1;
    QByteArray rest;
    {
        QMutexLocker locker(&g_walkedMutex);
        const auto walked = g_walked.constFind(path);
        if (walked != g_walked.constEnd() && walked->fd >= 0)
            return ::fcntl(walked->fd, F_DUPFD_CLOEXEC, 0);
        scoped = walked != g_walked.constEnd();
        int longest = -1;
        int source = -1;
        for (auto above = g_walked.constBegin(); above != g_walked.constEnd(); ++above) {
            const QString &folder = above.key();
            const int length = folder.endsWith(QLatin1Char('/')) ? folder.size() - 1 : folder.size();
            if (above->fd >= 0 && length > longest && path.startsWith(folder) && path.size() > length + 1
                && path.at(length) == QLatin1Char('/')) {
                longest = length;
                source = above->fd;
                rest = QFile::encodeName(path.mid(length + 1));
            }
        }
        if (source >= 0)
            from = ::fcntl(source, F_DUPFD_CLOEXEC, 0);
    }
    // Walked outside the lock: on a share that is round trips.
    int fd = -1;
    if (from >= 0) {
        fd = ::openat(from, rest.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int cause = errno;
        ::close(from);
        errno = cause;
    } else {
        fd = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0 || !scoped)
        return fd;
    const int cause = errno;
    QMutexLocker locker(&g_walkedMutex);
    const auto walked = g_walked.find(path);
    if (walked != g_walked.end() && walked->fd < 0)
        walked->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    errno = cause;
    return fd;
}

} // namespace

InsideFolder::WalkOnce::WalkOnce(const QString &folder)
    : m_path(QDir::cleanPath(folder))
{
    // A relative path names another folder once the working folder changes.
    if (!QDir::isAbsolutePath(m_path)) {
        m_path.clear();
        return;
    }
    QMutexLocker locker(&g_walkedMutex);
    ++g_walked[m_path].scopes;
}

InsideFolder::WalkOnce::~WalkOnce()
{
    if (m_path.isEmpty())
        return;
    QMutexLocker locker(&g_walkedMutex);
    const auto walked = g_walked.find(m_path);
    if (walked == g_walked.end() || --walked->scopes > 0)
        return;
    if (walked->fd >= 0)
        ::close(walked->fd);
    g_walked.erase(walked);
}

// The folders held for an operation, by their names beneath; the digests of a set run on
// several threads at once.
struct InsideFolder::Held
{
    QMutex mutex;
    int depth = 0;
    QHash<QByteArray, int> fds;

    void closeAll()
    {
        for (const int fd : qAsConst(fds))
            ::close(fd);
        fds.clear();
    }
};

// The folder's own look, made at its first use.
struct InsideFolder::Self
{
    std::once_flag once;
    struct stat st;
    bool looked = false;
};

InsideFolder::Hold::Hold(const InsideFolder &folder)
    : m_folder(folder)
{
    if (!m_folder.m_held)
        m_folder.m_held.reset(new Held);
    ++m_folder.m_held->depth;
}

InsideFolder::Hold::~Hold()
{
    if (--m_folder.m_held->depth == 0) {
        QMutexLocker locker(&m_folder.m_held->mutex);
        m_folder.m_held->closeAll();
    }
}

InsideFolder::InsideFolder() = default;

InsideFolder::InsideFolder(const QString &folder)
    : m_path(QDir::cleanPath(folder))
{
    m_fd = openWalked(m_path);
    if (m_fd < 0) {
        m_openCause = errno;
        m_openError = QStringLiteral("cannot open %1: %2").arg(m_path, systemError(m_openCause));
    } else {
        m_self.reset(new Self);
    }
}

InsideFolder::InsideFolder(const InsideFolder &parent, const QString &name)
    : m_path(parent.filePath(name))
{
    if (!parent.isOpen() || !isInsideName(name)) {
        m_openCause = parent.isOpen() ? EINVAL : parent.openCause();
        m_openError = QStringLiteral("cannot open %1: no name inside %2").arg(m_path, parent.path());
        errno = parent.isOpen() ? EINVAL : EBADF;
        return;
    }
    m_fd = openBeneath(parent.m_fd, QFile::encodeName(name), O_PATH | O_DIRECTORY, 0);
    if (m_fd < 0) {
        m_openCause = errno;
        m_openError = QStringLiteral("cannot open %1: %2").arg(m_path, systemError(m_openCause));
    } else {
        m_self.reset(new Self);
    }
}

InsideFolder InsideFolder::again() const
{
    InsideFolder second;
    second.m_path = m_path;
    second.m_openCause = m_openCause;
    second.m_openError = m_openError;
    if (m_fd < 0)
        return second;
    second.m_fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (second.m_fd < 0) {
        second.m_openCause = errno;
        second.m_openError = QStringLiteral("cannot open %1 again: %2").arg(m_path, systemError(errno));
    } else {
        second.m_self.reset(new Self);
    }
    return second;
}

InsideFolder::~InsideFolder()
{
    if (m_held)
        m_held->closeAll();
    if (m_fd >= 0)
        ::close(m_fd);
}

InsideFolder::InsideFolder(InsideFolder &&other) noexcept
    : m_fd(other.m_fd)
    , m_path(std::move(other.m_path))
    , m_openError(std::move(other.m_openError))
    , m_openCause(other.m_openCause)
    , m_held(std::move(other.m_held))
    , m_self(std::move(other.m_self))
{
    other.m_fd = -1;
}

InsideFolder &InsideFolder::operator=(InsideFolder &&other) noexcept
{
    if (this != &other) {
        if (m_held)
            m_held->closeAll();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        m_openError = std::move(other.m_openError);
        m_openCause = other.m_openCause;
        m_held = std::move(other.m_held);
        m_self = std::move(other.m_self);
        other.m_fd = -1;
    }
    return *this;
}

void InsideFolder::setWalkOnlyForTests(bool enabled)
{
    walkOnly() = enabled;
}

void InsideFolder::setInUseForTests(std::function<void()> step)
{
    inUseForTests() = std::move(step);
}

// A file of a share that another computer holds open for a moment is refused by the server (SMB: a
// sharing violation, EBUSY): it is neither renamed nor removed while that one reads it, nor opened
// while that one's save removes or replaces it. A rename over it is refused so with EEXIST
// (smbnetfs), where the caller asked to replace it.
int InsideFolder::whileInUse(int folderFd, const std::function<int()> &act, bool replacing)
{
    const int kTries = 30;
    for (int tries = 1;; ++tries) {
        const int result = act();
        const int cause = errno;
        if (result >= 0 || !(LocalCause::of(cause) == LocalCause::Kind::InUse || (replacing && cause == EEXIST))
            || tries == kTries || !MountAbilities::mayBeShared(folderFd)) {
            errno = cause;
            return result;
        }
        if (inUseForTests())
            inUseForTests()();
        ::usleep(10000);
        errno = cause;
    }
}

bool InsideFolder::lookAtSelf(struct stat *st) const
{
    if (!m_self) {
        errno = EBADF;
        return false;
    }
    std::call_once(m_self->once, [this] { m_self->looked = lookAtOpened(m_fd, &m_self->st, Look::AsHeld); });
    if (!m_self->looked) {
        errno = EIO;
        return false;
    }
    *st = m_self->st;
    return true;
}

void InsideFolder::setRenameToFreeStepForTests(std::function<void()> step)
{
    renameToFreeStep() = std::move(step);
}

void InsideFolder::setFolderRemovalAnswerForTests(std::function<int(const QString &name)> answer)
{
    folderRemovalAnswer() = std::move(answer);
}

QString InsideFolder::filePath(const QString &name) const
{
    return name.isEmpty() ? m_path : m_path + QLatin1Char('/') + name;
}

bool InsideFolder::isInsideName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)))
        return false;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString InsideFolder::nameBeneath(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return QString();
    const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (root == QLatin1String("/"))
        return clean.mid(1);
    return clean.startsWith(root + QLatin1Char('/')) ? clean.mid(root.size() + 1) : QString();
}

InsideFolder InsideFolder::reach(const QString &root, const QString &path, QString *name, bool make)
{
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString folder;
    if (!root.isEmpty()) {
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(root));
        *name = nameBeneath(folder, clean);
        if (name->isEmpty() && clean != folder)
            folder.clear();
    }
    if (folder.isEmpty()) {
        const int slash = clean.lastIndexOf(QLatin1Char('/'));
        *name = clean.mid(slash + 1);
        folder = slash > 0 ? clean.left(slash) : QStringLiteral("/");
    }
    InsideFolder reached(folder);
    if (!reached.isOpen() && make && GroupRights::makePath(folder))
        reached = InsideFolder(folder);
    return reached;
}

bool InsideFolder::fail(QString *error, const QString &what, const QString &name) const
{
    const int cause = errno;
    if (error)
        *error = QStringLiteral("%1 %2: %3").arg(what, filePath(name), systemError(cause));
    errno = cause;
    return false;
}

int InsideFolder::open(const QString &name, int flags, mode_t mode) const
{
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    if (!isInsideName(name)) {
        errno = EINVAL;
        return -1;
    }
    if (m_held && m_held->depth > 0 && !(flags & O_PATH)) {
        // In the held folder, by the last part alone (never followed).
        QByteArray leaf;
        const int parent = openParent(name, &leaf);
        if (parent < 0)
            return -1;
        return ::openat(parent, leaf.constData(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    }
    return openBeneath(m_fd, QFile::encodeName(name), flags, mode);
}

int InsideFolder::heldFolder(const QByteArray &folder) const
{
    if (folder.isEmpty())
        return m_fd;
    QMutexLocker locker(&m_held->mutex);
    const auto found = m_held->fds.constFind(folder);
    if (found != m_held->fds.constEnd())
        return *found;
    const int fd = openBeneath(m_fd, folder, O_PATH | O_DIRECTORY, 0);
    if (fd >= 0)
        m_held->fds.insert(folder, fd);
    return fd;
}

void InsideFolder::letGo(const QString &name) const
{
    if (!m_held)
        return;
    const QByteArray native = QFile::encodeName(name);
    QMutexLocker locker(&m_held->mutex);
    for (auto it = m_held->fds.begin(); it != m_held->fds.end();) {
        if (it.key() == native || it.key().startsWith(native + '/')) {
            ::close(it.value());
            it = m_held->fds.erase(it);
        } else {
            ++it;
        }
    }
}

int InsideFolder::openParent(const QString &name, QByteArray *leaf) const
{
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    if (!isInsideName(name)) {
        errno = EINVAL;
        return -1;
    }
    const QByteArray native = QFile::encodeName(name);
    const int slash = native.lastIndexOf('/');
    *leaf = native.mid(slash + 1);
    if (slash < 0)
        return m_fd;
    if (m_held && m_held->depth > 0)
        return heldFolder(native.left(slash));
    return openBeneath(m_fd, native.left(slash), O_PATH | O_DIRECTORY, 0);
}

void InsideFolder::closeParent(int fd) const
{
    if (fd < 0 || fd == m_fd)
        return;
    if (m_held && m_held->depth > 0) {
        QMutexLocker locker(&m_held->mutex);
        for (const int held : qAsConst(m_held->fds)) {
            if (held == fd)
                return;
        }
    }
    ::close(fd);
}

bool InsideFolder::statEntry(const QString &name, struct stat *st, int flags, unsigned mask) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0)
        return false;
    bool ok = statxBasic(parent, leaf.constData(), AT_SYMLINK_NOFOLLOW | flags, st, mask);
    if (!ok && errno == ENODATA)
        ok = ::fstatat(parent, leaf.constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
    const int cause = errno;
    closeParent(parent);
    errno = cause;
    return ok;
}

bool InsideFolder::stat(const QString &name, struct stat *st) const
{
    // As fresh as lstat(2), but for the access time (kLookMask).
    return statEntry(name, st, 0, kLookMask);
}

bool InsideFolder::statAsHeld(const QString &name, struct stat *st) const
{
    return statEntry(name, st, AT_STATX_DONT_SYNC, STATX_BASIC_STATS);
}

bool InsideFolder::exists(const QString &name) const
{
    struct stat st;
    return stat(name, &st);
}

bool InsideFolder::isFile(const QString &name) const
{
    struct stat st;
    return stat(name, &st) && S_ISREG(st.st_mode);
}

bool InsideFolder::isFolder(const QString &name) const
{
    struct stat st;
    return stat(name, &st) && S_ISDIR(st.st_mode);
}

bool InsideFolder::lookAtPath(const QString &path, struct stat *st)
{
    const QByteArray name = QFile::encodeName(path);
    if (statxBasic(AT_FDCWD, name.constData(), 0, st, kLookMask))
        return true;
    return errno == ENODATA && ::stat(name.constData(), st) == 0;
}

bool InsideFolder::lookAtOpened(int fd, struct stat *st, Look look)
{
    // In one call: on a share each look is a round trip (a local file system answers it as any look).
    return statxBasic(fd, "", AT_EMPTY_PATH | (look == Look::Anew ? AT_STATX_FORCE_SYNC : AT_STATX_DONT_SYNC), st)
           || ::fstat(fd, st) == 0;
}

int InsideFolder::openToRead(const QString &name, qint64 maxBytes, struct stat *st, QString *error, Look look,
                             struct stat *lookedUp) const
{
    // Non-blocking: a pipe at the name opens at once and is then refused, never waited on.
    const int fd = whileInUse(m_fd, [&] { return open(name, O_RDONLY | O_NONBLOCK); });
    if (fd < 0) {
        fail(error, QStringLiteral("cannot open"), name);
        return -1;
    }
    struct stat seen;
    if ((lookedUp && look == Look::Anew && !InsideFolder::lookAtOpened(fd, lookedUp, Look::AsHeld))
        || !InsideFolder::lookAtOpened(fd, &seen, look)) {
        fail(error, QStringLiteral("cannot look at"), name);
        const int cause = errno;
        ::close(fd);
        errno = cause;
        return -1;
    }
    const bool regular = S_ISREG(seen.st_mode);
    if (!regular || (maxBytes >= 0 && seen.st_size > maxBytes)) {
        ::close(fd);
        errno = regular ? EFBIG : EINVAL;
        if (error)
            *error = regular ? QStringLiteral("%1 is larger than %2 bytes").arg(filePath(name)).arg(maxBytes)
                             : QStringLiteral("%1 is no file").arg(filePath(name));
        return -1;
    }
    if (st)
        *st = seen;
    return fd;
}

bool InsideFolder::read(const QString &name, qint64 maxBytes, QByteArray *bytes, QString *error, struct stat *seen,
                        Look look) const
{
    struct stat st;
    const int fd = openToRead(name, maxBytes, &st, error, look);
    if (fd < 0)
        return false;
    // Read to its end, whatever size was told: a size a cache gave may be another version's.
    QByteArray content(int(std::min<qint64>(qMax<qint64>(st.st_size, 0) + 1, maxBytes + 1)), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == content.size()) {
            if (done > maxBytes)
                break;
            content.resize(int(std::min<qint64>(qMax<qint64>(done * 2, 4096), maxBytes + 1)));
        }
        const ssize_t got = ::read(fd, content.data() + done, size_t(content.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const bool ok = fail(error, QStringLiteral("cannot read"), name);
            ::close(fd);
            return ok;
        }
        if (got == 0)
            break;   // its end, or cut meanwhile: what is there
        done += got;
    }
    ::close(fd);
    if (done > maxBytes) {
        errno = EFBIG;
        if (error)
            *error = QStringLiteral("%1 is larger than %2 bytes").arg(filePath(name)).arg(maxBytes);
        return false;
    }
    content.truncate(int(done));
    *bytes = content;
    if (seen)
        *seen = st;
    return true;
}

bool InsideFolder::digest(const QString &name, qint64 *size, QByteArray *sha256Hex, QString *error) const
{
    const int fd = openToRead(name, -1, nullptr, error);
    if (fd < 0)
        return false;
    qint64 read = 0;
    const QByteArray hex = Sha256::hexOfFd(fd, &read);
    const int cause = errno;
    ::close(fd);
    if (hex.isEmpty()) {
        errno = cause;
        return fail(error, QStringLiteral("cannot read"), name);
    }
    if (size)
        *size = read;
    *sha256Hex = hex;
    return true;
}

int InsideFolder::createFile(const QString &name, mode_t mode, struct stat *made) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0)
        return -1;
    int fd = ::openat(parent, leaf.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    int cause = errno;
    // One look at the new file, for its rights and for the caller: its write makes the file
    // system ask for it anew.
    struct stat own;
    struct stat folder;
    const bool looked = fd >= 0 && ::fstat(fd, &own) == 0;
    if (looked && (parent == m_fd ? lookAtSelf(&folder) : lookAtOpened(parent, &folder, Look::AsHeld)))
        GroupRights::takeFrom(folder, fd, own);
    if (looked && made) {
        *made = own;
    } else if (fd >= 0 && made) {
        cause = errno;
        ::close(fd);
        ::unlinkat(parent, leaf.constData(), 0);
        fd = -1;
    }
    closeParent(parent);
    errno = cause;
    return fd;
}

bool InsideFolder::writeFile(const QString &name, const QByteArray &bytes, mode_t mode, QString *error,
                             int *unsynced, struct stat *made) const
{
    const int fd = createFile(name, mode, made);
    if (fd < 0)
        return fail(error, QStringLiteral("cannot create"), name);
    if (!WholeWrite::writeAll(fd, bytes)) {
        const int cause = errno;
        ::close(fd);
        remove(name);
        errno = cause;
        return fail(error, QStringLiteral("cannot write"), name);
    }
    if (unsynced) {
        // The blocks are placed now, so that the first sync of the batch commits them all.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        *unsynced = fd;
        return true;
    }
    if (!syncAndClose(fd, name, error)) {
        const int cause = errno;
        remove(name);
        errno = cause;
        return false;
    }
    return true;
}

bool InsideFolder::syncAndClose(int fd, const QString &name, QString *error) const
{
    const bool ok = ::fsync(fd) == 0;
    const int cause = errno;
    ::close(fd);
    errno = cause;
    if (!ok)
        return fail(error, QStringLiteral("cannot write"), name);
    FileReplace::fileSynced(filePath(name));
    return true;
}

bool InsideFolder::copy(const QString &from, const QString &to, QByteArray *sha256Hex, QString *error) const
{
    const int in = whileInUse(m_fd, [&] { return open(from, O_RDONLY | O_NONBLOCK); });
    if (in < 0)
        return fail(error, QStringLiteral("cannot open"), from);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        errno = EINVAL;
        if (error)
            *error = QStringLiteral("%1 is no file").arg(filePath(from));
        return false;
    }
    const int out = createFile(to, st.st_mode & 07777);
    if (out < 0) {
        const int cause = errno;
        ::close(in);
        errno = cause;
        return fail(error, QStringLiteral("cannot create"), to);
    }
    Sha256::Hasher hash;
    const bool ok = WholeWrite::copyAll(in, out, [&hash](const char *data, qint64 size) { hash.add(data, size); })
                    && ::fsync(out) == 0;
    const int cause = errno;
    ::close(in);
    ::close(out);
    if (!ok) {
        remove(to);
        errno = cause;
        return fail(error, QStringLiteral("cannot copy to"), to);
    }
    FileReplace::fileSynced(filePath(to));
    if (sha256Hex)
        *sha256Hex = hash.hex();
    return true;
}

bool InsideFolder::betweenTwoNames(const QString &from, const QString &to, const char *verb, QString *error,
                                   const std::function<int(int, const char *, int, const char *)> &act) const
{
    QByteArray fromLeaf;
    QByteArray toLeaf;
    const int fromParent = openParent(from, &fromLeaf);
    if (fromParent < 0)
        return fail(error, QStringLiteral("cannot reach"), from);
    // Two names in one folder: the folder is reached once, and both are entries of that one.
    const int toParent = isInsideName(to) && sameFolder(from, to) ? fromParent : openParent(to, &toLeaf);
    if (toParent == fromParent)
        toLeaf = QFile::encodeName(to.mid(to.lastIndexOf(QLatin1Char('/')) + 1));
    if (toParent < 0) {
        const int cause = errno;
        closeParent(fromParent);
        errno = cause;
        return fail(error, QStringLiteral("cannot reach"), to);
    }
    const int result = act(fromParent, fromLeaf.constData(), toParent, toLeaf.constData());
    const int cause = errno;
    closeParent(fromParent);
    if (toParent != fromParent)
        closeParent(toParent);
    errno = cause;
    if (result != 0) {
        if (error)
            *error = QStringLiteral("cannot %1 %2 to %3: %4")
                         .arg(QLatin1String(verb), filePath(from), filePath(to), systemError(cause));
        return false;
    }
    return true;
}

namespace {

// A rename that takes to only where nothing lies there, on a file system without RENAME_NOREPLACE
// (smbnetfs): to is claimed first by what every file system decides at one place (an exclusive
// create, a mkdir), and the rename then replaces only that claim. A file the caller says is its
// own is not looked at first (on a share each look is a round trip).
int renameOverClaim(int fromParent, const char *fromLeaf, int toParent, const char *toLeaf, bool ownFile)
{
    struct stat from;
    if (!ownFile && ::fstatat(fromParent, fromLeaf, &from, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    const bool folder = !ownFile && S_ISDIR(from.st_mode);
    if (folder) {
        if (::mkdirat(toParent, toLeaf, 0700) != 0)
            return -1;
    } else {
        const int claim = ::openat(toParent, toLeaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (claim < 0)
            return -1;
        ::close(claim);   // a share renames nothing over a file that is open
    }
    struct stat claimed;
    const bool stamped = ::fstatat(toParent, toLeaf, &claimed, AT_SYMLINK_NOFOLLOW) == 0;
    if (renameToFreeStep())
        renameToFreeStep()();
    if (::renameat(fromParent, fromLeaf, toParent, toLeaf) == 0)
        return 0;
    const int cause = errno;
    // The claim goes again where it is still the one made: by its number where names keep numbers;
    // a share's client numbers a file anew when it looks it up again, so there by its size and time.
    struct stat now;
    if (stamped && ::fstatat(toParent, toLeaf, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_size == claimed.st_size
        && S_ISDIR(now.st_mode) == folder && now.st_mtim.tv_sec == claimed.st_mtim.tv_sec
        && now.st_mtim.tv_nsec == claimed.st_mtim.tv_nsec
        && (MountAbilities::mayBeShared(toParent) || now.st_ino == claimed.st_ino))
        InsideFolder::whileInUse(toParent, [&] { return ::unlinkat(toParent, toLeaf, folder ? AT_REMOVEDIR : 0); });
    // Refused as a folder over the file claimed, or a file over the folder claimed: what lies at
    // from now is not what was looked at (another computer put another kind there, or a share's
    // client told the kind wrong while it did). Gone as it was looked at. A folder still there may
    // be a server's refusal of any folder over another (below).
    struct stat again;
    if ((cause == ENOTDIR && !folder)
        || (cause == EISDIR && folder
            && (::fstatat(fromParent, fromLeaf, &again, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(again.st_mode)))) {
        errno = ENOENT;
        return -1;
    }
    // A server that renames no folder over another, even an empty one: a plain rename there never
    // replaces one, the claim gone again.
    if (folder && (cause == ENOTEMPTY || cause == EEXIST || cause == EISDIR))
        return ::renameat(fromParent, fromLeaf, toParent, toLeaf);
    errno = cause;
    return -1;
}

// The name a FUSE client (libfuse) gives a file it is asked to remove while it still counts it open
// (its release may come a moment after the close that ended it), removing it under that name once
// it counts it closed. A share refuses that removal while another computer has the file open, and
// the copy then stays for good.
bool isHiddenCopyName(const char *name)
{
    return std::strncmp(name, ".fuse_hidden", 12) == 0;
}

// The hidden copy in folder of the file that was, by its kind, size and time ("" where none).
QByteArray hiddenCopyOf(int folder, const struct stat &was)
{
    QByteArray found;
    eachEntry(folder, [&](int, const char *name, unsigned char) {
        struct stat st;
        if (isHiddenCopyName(name) && ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_size == was.st_size && st.st_mtim.tv_sec == was.st_mtim.tv_sec && st.st_mtim.tv_nsec == was.st_mtim.tv_nsec)
            found = name;
        return found.isEmpty();
    });
    return found;
}

// After a file of a share was removed: its hidden copy is given the client's own removal a moment,
// then removed here; one that some process still holds open stays, as the client keeps it for it.
void removeHiddenCopy(int folder, const struct stat &was)
{
    const int kLetClientMs = 100;
    const int kGiveUpMs = 1000;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QByteArray copy = hiddenCopyOf(folder, was);
        if (copy.isEmpty() || waited.elapsed() >= kGiveUpMs)
            return;
        if (waited.elapsed() >= kLetClientMs)
            InsideFolder::whileInUse(folder, [&] { return ::unlinkat(folder, copy.constData(), 0); });
        ::usleep(10000);
    }
}

int renameOnce(InsideFolder::Rename how, int fromParent, const char *fromLeaf, int toParent, const char *toLeaf)
{
    using Rename = InsideFolder::Rename;
    struct stat st;
    if (how == Rename::Replace && ::fstatat(toParent, toLeaf, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;   // a folder is never replaced by this
        return -1;
    }
    if (how == Rename::Replace || how == Rename::NoLook)
        return ::renameat(fromParent, fromLeaf, toParent, toLeaf);
    const bool ifFree = how == Rename::IfFree || how == Rename::FileIfFree;
    const auto ability = ifFree ? MountAbilities::Ability::RenameIfFree : MountAbilities::Ability::RenameExchange;
    if (MountAbilities::has(fromParent, ability)) {
        const int result = ::renameat2(fromParent, fromLeaf, toParent, toLeaf, ifFree ? RENAME_NOREPLACE : RENAME_EXCHANGE);
        const int cause = errno;
        if (result == 0 || !MountAbilities::learnt(fromParent, ability, cause)) {
            errno = cause;
            return result;
        }
    }
    if (how == Rename::Exchange) {
        errno = EINVAL;   // the caller goes another way
        return -1;
    }
    return renameOverClaim(fromParent, fromLeaf, toParent, toLeaf, how == Rename::FileIfFree);
}

} // namespace

bool InsideFolder::rename(const QString &from, const QString &to, Rename how, QString *error) const
{
    const bool renamed = betweenTwoNames(from, to, "rename", error, [how](int fromParent, const char *fromLeaf,
                                                                         int toParent, const char *toLeaf) {
        return whileInUse(fromParent, [&] { return renameOnce(how, fromParent, fromLeaf, toParent, toLeaf); },
                          how == Rename::Replace || how == Rename::NoLook);
    });
    if (renamed) {
        const int cause = errno;
        letGo(from);
        letGo(to);
        errno = cause;
    }
    return renamed;
}

bool InsideFolder::link(const QString &from, const QString &to, QString *error) const
{
    return betweenTwoNames(from, to, "link", error, [](int fromParent, const char *fromLeaf, int toParent,
                                                       const char *toLeaf) {
        struct stat st;
        if (::fstatat(fromParent, fromLeaf, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            errno = EINVAL;   // a second name only for a file, never for a link or a pipe
            return -1;
        }
        if (!MountAbilities::has(fromParent, MountAbilities::Ability::HardLinks)) {
            errno = EPERM;   // learnt on this mount: no request for it
            return -1;
        }
        const int result = ::linkat(fromParent, fromLeaf, toParent, toLeaf, 0);
        const int cause = errno;
        if (result != 0)
            MountAbilities::learnt(fromParent, MountAbilities::Ability::HardLinks, cause);
        errno = cause;
        return result;
    });
}

bool InsideFolder::remove(const QString &name, QString *error, Removed removed) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0)
        return fail(error, QStringLiteral("cannot reach"), name);
    struct stat was;
    const bool shared = removed == Removed::MaybeOpenHere && MountAbilities::mayBeShared(parent)
                        && ::fstatat(parent, leaf.constData(), &was, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(was.st_mode);
    const bool ok = whileInUse(parent, [&] { return ::unlinkat(parent, leaf.constData(), 0); }) == 0;
    const int cause = errno;
    if (ok && shared)
        removeHiddenCopy(parent, was);
    closeParent(parent);
    errno = cause;
    return ok || fail(error, QStringLiteral("cannot remove"), name);
}

bool InsideFolder::closeAndRemove(const QString &name, int fd, QString *error) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0) {
        ::close(fd);
        return fail(error, QStringLiteral("cannot reach"), name);
    }
    // The file itself, held without an open of it (a FUSE client counts none for O_PATH), and
    // reached through fd's own link: no look at the share. Without /proc it is looked at as
    // remove() does, and its copy looked for.
    const bool shared = MountAbilities::mayBeShared(parent);
    const int file = shared ? ::open(("/proc/self/fd/" + QByteArray::number(fd)).constData(), O_PATH | O_CLOEXEC) : -1;
    struct stat was = {};
    bool look = shared && file < 0 && ::fstat(fd, &was) == 0;
    ::close(fd);
    const bool ok = whileInUse(parent, [&] { return ::unlinkat(parent, leaf.constData(), 0); }) == 0;
    const int cause = errno;
    // Removed for good, the file is gone for its client too, which says so without asking the
    // server (smbnetfs: ENOENT, gvfs: ESTALE); one it hid because it still counted it open is
    // still there for it, under its hidden name (gvfs tells no link of it).
    struct statx left;
    if (ok && file >= 0
        && ::statx(file, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE | STATX_MTIME, &left) == 0
        && S_ISREG(left.stx_mode)) {
        was.st_mode = left.stx_mode;
        was.st_size = off_t(left.stx_size);
        was.st_mtim = {time_t(left.stx_mtime.tv_sec), long(left.stx_mtime.tv_nsec)};
        look = true;
    }
    if (ok && look)
        removeHiddenCopy(parent, was);
    if (file >= 0)
        ::close(file);
    closeParent(parent);
    errno = cause;
    return ok || fail(error, QStringLiteral("cannot remove"), name);
}

bool InsideFolder::removeEmptyFolder(const QString &name, QString *error) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0)
        return fail(error, QStringLiteral("cannot reach"), name);
    const int answered = folderRemovalAnswer() ? folderRemovalAnswer()(name) : 0;
    const bool ok = answered == 0 && whileInUse(parent, [&] { return ::unlinkat(parent, leaf.constData(), AT_REMOVEDIR); }) == 0;
    if (answered != 0)
        errno = answered;
    const int cause = errno;
    closeParent(parent);
    letGo(name);
    errno = cause;
    return ok || fail(error, QStringLiteral("cannot remove"), name);
}

bool InsideFolder::setAside(const QString &name, QString *aside, QString *error) const
{
    for (int n = 0; n < 100; ++n) {
        const QString to = OwnWorkFiles::name(OwnWorkFiles::Kind::Unexpected, name, n);
        if (rename(name, to, Rename::IfFree, error)) {
            if (aside)
                *aside = to;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return fail(error, QStringLiteral("cannot set aside"), name);
}

bool InsideFolder::makeFolder(const QString &name, mode_t mode, QString *error) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0)
        return fail(error, QStringLiteral("cannot reach"), name);
    const bool ok = GroupRights::makeFolder(parent, leaf, mode);
    const int cause = errno;
    if (ok)
        letGo(name);
    closeParent(parent);
    errno = cause;
    return ok || fail(error, QStringLiteral("cannot create"), name);
}

bool InsideFolder::makePath(const QString &folder, mode_t mode, QString *error) const
{
    // A folder's name may be written with a "/" at its end.
    QString name = folder;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (!isInsideName(name)) {
        errno = EINVAL;
        return fail(error, QStringLiteral("cannot create"), name);
    }
    QString at;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        at = at.isEmpty() ? part : at + QLatin1Char('/') + part;
        struct stat st;
        if (stat(at, &st) && S_ISDIR(st.st_mode))
            continue;
        if (makeFolder(at, mode, error))
            continue;
        if (errno == EEXIST && stat(at, &st)) {
            if (S_ISDIR(st.st_mode))
                continue;   // made meanwhile
            errno = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
            return fail(error, QStringLiteral("cannot create"), at);
        }
        return false;
    }
    return true;
}

QString InsideFolder::linkOnTheWay(const QString &name) const
{
    if (!isInsideName(name))
        return QString();
    QString at;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        at = at.isEmpty() ? part : at + QLatin1Char('/') + part;
        struct stat st;
        if (!stat(at, &st))
            return QString();
        if (S_ISLNK(st.st_mode))
            return at;
    }
    return QString();
}

bool InsideFolder::syncFolder(const QString &name, QString *error) const
{
    if (MountAbilities::place(m_fd) == MountAbilities::Place::Share) {
        FileReplace::folderSynced(filePath(name));
        return true;
    }
    // Under a hold, the folder the renames were made in.
    const int folder = name.isEmpty() ? m_fd : m_held && m_held->depth > 0 && isInsideName(name) ? heldFolder(QFile::encodeName(name)) : -1;
    const int fd = folder >= 0 ? ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                               : open(name, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return fail(error, QStringLiteral("cannot open"), name);
    // A file system that cannot sync folders counts as synced.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int cause = errno;
    ::close(fd);
    FileReplace::folderSynced(filePath(name));
    errno = cause;
    return ok || fail(error, QStringLiteral("cannot sync"), name);
}

bool InsideFolder::list(QStringList *names, QString *error, bool filesOnly) const
{
    names->clear();
    const bool listed = eachEntry(m_fd, [&](int dirFd, const char *name, unsigned char type) {
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            return true;
        // The listing's type, looked up only where the file system gives none.
        struct stat st;
        const bool wanted = !filesOnly || type == DT_REG
                            || (type == DT_UNKNOWN && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode));
        if (wanted)
            names->append(QFile::decodeName(name));
        return true;
    });
    return listed || fail(error, QStringLiteral("cannot list"), QString());
}
