#include "filelock.h"

#include "filewatch.h"
#include "grouprights.h"
#include "mountabilities.h"
#include "ownworkfiles.h"
#include "tidying.h"
#include "wholewrite.h"
#include "workfilewriter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QDateTime>
#include <QThread>

#include <algorithm>
#include <memory>
#include <utility>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

bool &nativeLocks()
{
    static bool enabled = true;
    return enabled;
}

std::function<void()> &breakStep()
{
    static std::function<void()> step;
    return step;
}

std::function<void()> &clearStep()
{
    static std::function<void()> step;
    return step;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class LockState { Free, Held, Unknown };

// Whether a process of this computer holds a lock on the file, by the system's table of locks
// (its device as major:minor in hex, and its inode number). A lock on a file of the same number
// on another device makes the answer "unknown", never "held": a subvolume or an overlay reports
// another device through stat than the table does, and an unrelated file is never taken for it.
LockState lockState(const struct stat &file, qint64 *pid)
{
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return LockState::Unknown;
    LockState state = LockState::Free;
    for (;;) {
        const QByteArray line = table.readLine(512);
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.simplified().split(' ');
        for (int i = 1; i < fields.size(); ++i) {
            const QList<QByteArray> parts = fields.at(i).split(':');
            bool ok = false;
            if (parts.size() != 3 || parts.at(2).toULongLong(&ok) != quint64(file.st_ino) || !ok)
                continue;
            bool majorOk = false;
            bool minorOk = false;
            if (parts.at(0).toUInt(&majorOk, 16) == ::major(file.st_dev) && majorOk
                && parts.at(1).toUInt(&minorOk, 16) == ::minor(file.st_dev) && minorOk) {
                *pid = fields.at(i - 1).toLongLong();
                return LockState::Held;
            }
            state = LockState::Unknown;
        }
    }
    return state;
}

// How long a lock file whose holder nobody here can tell about is kept (another computer, another
// view of the folder, one being made): a holder keeps its file fresher than that.
qint64 heldAgeMs(int staleAgeMs)
{
    return staleAgeMs > 0 ? staleAgeMs : WorkFileWriter::kUntoldAgeSecs * 1000;
}

// An open descriptor, closed when it goes.
struct Pin
{
    int fd = -1;
    Pin() = default;
    Pin(const Pin &) = delete;
    Pin &operator=(const Pin &) = delete;
    ~Pin() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// The file moved aside is the one judged: the same content, size and time of the same mount. Its
// number is compared only where names keep it (a FUSE mount that goes by paths numbers a file
// anew at each name), and its change time never (a rename changes it).
bool sameFile(const LockHolder::Stamp &a, const LockHolder::Stamp &b, bool byNumber)
{
    return a.device == b.device && (!byNumber || a.inode == b.inode) && a.size == b.size && a.text == b.text
           && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// The private names this process moved something to and has not removed or put back yet: its own
// sweep leaves them (another of its threads may be looking at what lies there).
class Aside
{
public:
    explicit Aside(const QString &name)
        : m_name(name)
    {
        QMutexLocker locker(&mutex());
        names().insert(m_name);
    }
    ~Aside()
    {
        QMutexLocker locker(&mutex());
        names().remove(m_name);
    }
    Aside(const Aside &) = delete;
    Aside &operator=(const Aside &) = delete;
    static bool inUse(const QString &name)
    {
        QMutexLocker locker(&mutex());
        return names().contains(name);
    }

private:
    static QMutex &mutex()
    {
        static QMutex shared;
        return shared;
    }
    static QSet<QString> &names()
    {
        static QSet<QString> moved;   // each holds a random tag: one name for one folder
        return moved;
    }
    QString m_name;
};

// When this process last swept each folder of locks, and which it left something in (a removal the
// share refused): a take there sweeps the first time, then once in a guard's age (what is watched
// needs as long), and whenever this process left something there.
class Sweeps
{
public:
    static Sweeps &instance()
    {
        static Sweeps *const sweeps = new Sweeps;   // used until the process ends
        return *sweeps;
    }
    bool due(const QString &folder, qint64 everyMs)
    {
        const qint64 now = FileWatch::now();
        QMutexLocker locker(&m_mutex);
        const auto last = m_last.constFind(folder);
        if (!m_left.remove(folder) && last != m_last.constEnd() && now - *last < everyMs)
            return false;
        m_last.insert(folder, now);
        return true;
    }
    void leftIn(const QString &folder)
    {
        QMutexLocker locker(&m_mutex);
        m_left.insert(folder);
    }

private:
    QMutex m_mutex;
    QHash<QString, qint64> m_last;
    QSet<QString> m_left;
};

// A process holds the guard "<lock>.taking" only while it makes or replaces the lock file: one
// that stays this long was left by a process killed meanwhile.
const int kGuardStaleMs = 10000;
// On a disk of this computer a taker holds its guard's flock from the moment it made it: one whose
// flock stays free this long, dated where no taker's of now can be, was left by a killed one.
const int kGuardLeftMs = 250;
// A file system dates what it makes by this computer's clock, a little behind it at most.
const int kDatedAheadMs = 1000;
const int kAttempts = 16;
// How often a file just made is tried to be locked while others look at it (a millisecond apart).
const int kMadeTries = 100;
const int kPollMs = 20;

} // namespace

FileLock::FileLock(const QString &path)
    : m_path(path)
{
}

FileLock::~FileLock()
{
    unlock();
}

void FileLock::setListed(const QStringList &names)
{
    m_listed = names;
    m_listedAll = true;
}

void FileLock::setNativeLocksForTests(bool enabled)
{
    nativeLocks() = enabled;
}

void FileLock::setBreakStepForTests(std::function<void()> step)
{
    breakStep() = std::move(step);
}

void FileLock::setClearStepForTests(std::function<void()> step)
{
    clearStep() = std::move(step);
}

FileLock::Holder FileLock::readHolder(const QString &path)
{
    const QFileInfo info(path);
    return LockHolder::readIn(InsideFolder(info.absolutePath()), info.fileName());
}

FileLock::Attempt FileLock::fail(Error error, const QString &text)
{
    m_error = error;
    m_errorString = text;
    m_errorCause = 0;
    return Attempt::Failed;
}

FileLock::Attempt FileLock::cannotMake(int cause, const QString &text)
{
    fail(cause == EROFS ? ReadOnlyError : CannotMakeError, text + QStringLiteral(": ") + systemError(cause));
    m_errorCause = cause;
    return Attempt::Failed;
}

int FileLock::makeExclusive(const QString &name)
{
    // Written for, never read back through this descriptor: a share that opens no file for reading
    // and writing at once (gvfs) makes it all the same.
    const int fd = m_folder.open(name, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0644);
    if (fd < 0)
        return -1;
    // The folder's group and rights as this computer holds them since it reached the folder a
    // moment ago: asked anew they would cost a round trip to a share's server at each take, and
    // they decide only who may read the holder's name (the guard decides who holds it).
    struct stat folder;
    if (InsideFolder::lookAtOpened(m_folder.fd(), &folder, InsideFolder::Look::AsHeld))
        GroupRights::takeFrom(folder, fd);
    // Locked where the system has locks: a second lock of this process, and another user's process
    // that reads no text of ours, find it held.
    if (nativeLocks())
        lockMade(fd);
    if (!WholeWrite::writeAll(fd, LockHolder::textOfThisProcess())) {
        const int cause = errno;
        removeAndClose(name, fd);
        errno = cause;
        return -1;
    }
    return fd;
}

void FileLock::lockMade(int fd)
{
    for (int tries = 1;; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || MountAbilities::learnt(fd, MountAbilities::Ability::Flocks, errno))
            return;
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries == kMadeTries)
            return;
        QThread::msleep(1);
    }
}

bool FileLock::removeAndClose(const QString &name, int fd, bool looked)
{
    struct stat opened;
    struct stat named;
    const bool same = !looked || (::fstat(fd, &opened) == 0 && m_folder.stat(name, &named) && sameEntry(opened, named));
    if (!same) {
        ::close(fd);
        errno = ENOENT;
        return false;
    }
    // Closed first: an SMB share removes no file that is open, and whoever looks at a file whose
    // text names a running process keeps away from it all the same. Nothing else is looked at: a
    // client's hidden copy is asked of the file itself.
    if (m_folder.closeAndRemove(name, fd))
        return true;
    const int cause = errno;
    // One that cannot go names nobody from now on (a folder that lets us make no file).
    const int again = m_folder.open(name, O_WRONLY | O_TRUNC | O_NONBLOCK);
    if (again >= 0)
        ::close(again);
    errno = cause;
    return false;
}

FileLock::Attempt FileLock::attempt()
{
    // Not among what the caller just listed: free, as far as a look would tell.
    if (std::exchange(m_listedFirst, false) && !m_listed.contains(m_name))
        return takeGuarded(nullptr);
    struct stat found;
    if (!m_folder.stat(m_name, &found)) {
        const int cause = errno;
        if (passing(cause))
            return Attempt::Again;
        if (cause != ENOENT)
            return cannotMake(cause, QStringLiteral("cannot look at the lock file %1").arg(m_path));
        return takeGuarded(nullptr);
    }
    if (!S_ISREG(found.st_mode))
        return setAside(m_name, found);
    return judge(found);
}

FileLock::Attempt FileLock::judge(const struct stat &found)
{
    // The file judged is kept open while it is judged: a file put at the name since, even one given
    // its inode number again, is never taken for it.
    Pin pin;
    pin.fd = m_folder.open(m_name, O_RDONLY | O_NONBLOCK);
    if (pin.fd < 0 && errno == EACCES)
        return notOurs(found);
    // Let go since: a view of the folder (bindfs) may still show the name for a moment.
    if (pin.fd < 0 && errno == ENOENT)
        return takeGuarded(nullptr);
    if (pin.fd < 0)
        return notOpened(errno);
    struct stat opened;
    if (!InsideFolder::lookAtOpened(pin.fd, &opened) || !S_ISREG(opened.st_mode) || !sameEntry(opened, found))
        return Attempt::Again;
    // A flock held here is a holder.
    int flocked = -1;
    if (nativeLocks() && MountAbilities::has(pin.fd, MountAbilities::Ability::Flocks)) {
        if (::flock(pin.fd, LOCK_EX | LOCK_NB) == 0) {
            flocked = 1;
        } else if (errno == EWOULDBLOCK || errno == EINTR) {
            flocked = 0;
        } else {
            // No flocks here, or none through a descriptor for reading (NFS): the text decides.
            MountAbilities::learnt(pin.fd, MountAbilities::Ability::Flocks, errno);
        }
    }
    // Read once: what is judged is what is replaced (a holder's text read again a moment later may
    // be whole where the first read found it being made).
    const LockHolder judged = LockHolder::read(pin.fd, opened);
    if (flocked == 0)
        return busy(judged);
    if (keeps(judged, flocked, heldAgeMs(m_staleAgeMs)))
        return Attempt::Busy;
    // Nothing can be made on a file system mounted read-only: the lock on the file found holds.
    struct statvfs fs;
    if (::fstatvfs(m_folder.fd(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) {
        m_fd = std::exchange(pin.fd, -1);
        return Attempt::Taken;
    }
    // Kept open while it is replaced where that keeps its number from any other file (its flock let
    // go: held in place, it is locked anew); closed on a share, which renames no file that is open.
    if (flocked == 1)
        ::flock(pin.fd, LOCK_UN);
    if (m_shared)
        pin.close();
    return takeGuarded(&judged.stamp(), pin.fd);
}

bool FileLock::keeps(LockHolder holder, int flocked, qint64 staleAgeMs)
{
    // One that names nobody: on a disk of this computer being made, or left empty or cut by a
    // killed maker, looked at again under the guard, where nobody makes one. On a share its
    // holder's text may come to this computer after the guard was let go (its client keeps what it
    // saw of the file a while): a holder not named yet, judged by its file.
    if (!holder.known) {
        if (m_local)
            return false;
    } else if (!holder.mayRun() || (flocked == 1 && holder.writer == WorkFileWriter::thisProcess())) {
        // Gone as this computer tells, or this process's own that none of its locks holds. A free
        // flock says no more of anyone else: another view of the folder (bindfs) has flocks of its
        // own.
        return false;
    }
    // Any other keeps it while its file changes.
    if (!holder.keepsFresh(staleAgeMs))
        return false;
    m_holder = holder;
    return true;
}

FileLock::Attempt FileLock::takeGuarded(const LockHolder::Stamp *judged, int judgedFd)
{
    // Whoever makes the guard folder (a mkdir, which the server of a share decides alone) makes or
    // replaces the lock file: an exclusive create alone is not one step on every share (smbnetfs
    // opens an existing file for it).
    const QString guard = OwnWorkFiles::name(OwnWorkFiles::Kind::LockTaking, m_name);
    if (!makeBare(guard)) {
        const int cause = errno;
        if (cause == EEXIST)
            return guardFound(guard);
        if (passing(cause))
            return Attempt::Again;
        if (judged && cause == EACCES)
            return holdInPlace(*judged);
        return cannotMake(cause, QStringLiteral("cannot make %1").arg(m_folder.filePath(guard)));
    }
    QElapsedTimer holding;
    holding.start();
    const Guard held = hold(guard);
    const Attempt result = underGuard(judged, judgedFd);
    release(guard, held, holding);
    return result;
}

void FileLock::release(const QString &name, const Guard &held, const QElapsedTimer &holding)
{
    // Gone already where another took it for stale meanwhile (a stop past its age): nobody can
    // have seen it unchanged that long after a shorter hold. Held longer where nothing tells it is
    // still this one's, it is left to whoever sees it next (stale to them after its age).
    if (holding.elapsed() < kGuardStaleMs * 9 / 10 || held.isAt(m_folder, name))
        letGoOf(name);
    else
        qWarning().noquote() << m_folder.filePath(name) << "was held" << holding.elapsed() << "ms: left to be cleared";
}

bool FileLock::makeBare(const QString &name) const
{
    // Only its name counts: no rights of its own (renaming and removing it takes the folder's).
    return ::mkdirat(m_folder.fd(), QFile::encodeName(name).constData(), 0777) == 0;
}

FileLock::Attempt FileLock::underGuard(const LockHolder::Stamp *judged, int judgedFd)
{
    if (breakStep())
        breakStep()();
    // Seen free a moment ago: made at once, by an exclusive create that refuses one made since.
    if (!judged)
        return makeHeld();
    struct stat found;
    if (m_folder.stat(m_name, &found)) {
        // Only the file judged, as it was judged, goes: one made or changed since is judged anew.
        if (!S_ISREG(found.st_mode))
            return Attempt::Again;
        struct stat pinned;
        const LockHolder now = LockHolder::readIn(m_folder, m_name);
        if (!sameFile(now.stamp(), *judged, !m_shared)
            || (judgedFd >= 0 && (::fstat(judgedFd, &pinned) != 0 || !sameEntry(pinned, found))))
            return Attempt::Again;
        if (!takeAway(m_name, *judged, judgedFd)) {
            if (errno == EBUSY) {
                // In use at a share's server by a computer that stopped keeping it fresh.
                m_holder = now;
                return Attempt::Busy;
            }
            if (errno == ENOENT || errno == EAGAIN)
                return Attempt::Again;
            const int cause = errno;
            return cannotMake(cause, QStringLiteral("cannot replace the lock file %1").arg(m_path));
        }
    } else if (errno != ENOENT) {
        const int cause = errno;
        if (passing(cause))
            return Attempt::Again;
        return cannotMake(cause, QStringLiteral("cannot look at the lock file %1").arg(m_path));
    }
    return makeHeld();
}

bool FileLock::shownButGone() const
{
    const int fd = m_folder.open(m_name, O_RDONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    return fd < 0 && errno == ENOENT;
}

FileLock::Attempt FileLock::makeHeld()
{
    int fd = makeExclusive(m_name);
    // A view of the folder (bindfs) or a share's client may still show a file removed a moment ago.
    struct stat shown;
    if (fd < 0 && errno == EEXIST && m_folder.stat(m_name, &shown) && S_ISREG(shown.st_mode) && shownButGone())
        fd = makeExclusive(m_name);
    if (fd < 0) {
        const int cause = errno;
        // Made by a program that takes no guard, or a share that still shows a file removed a
        // moment ago.
        if (cause == EEXIST || passing(cause))
            return Attempt::Again;
        return cannotMake(cause, QStringLiteral("cannot make the lock file %1").arg(m_path));
    }
    m_fd = fd;
    return Attempt::Taken;
}

FileLock::Attempt FileLock::holdInPlace(const LockHolder::Stamp &judged)
{
    // The folder lets us make nothing (not even the guard), but the file there may be written:
    // held in place, named ours, where it is still the one judged and nobody here locked it
    // meanwhile. Nothing replaces a file here, so no guard is needed.
    Pin pin;
    pin.fd = m_folder.open(m_name, O_RDWR | O_NONBLOCK);
    struct stat opened;
    if (pin.fd < 0 || ::fstat(pin.fd, &opened) != 0)
        return pin.fd < 0 && errno != ENOENT ? cannotMake(errno, QStringLiteral("cannot make the lock file %1").arg(m_path))
                                             : Attempt::Again;
    if (nativeLocks() && ::flock(pin.fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR))
        return busy(LockHolder::read(pin.fd, opened));
    if (!sameFile(LockHolder::read(pin.fd, opened).stamp(), judged, true))
        return Attempt::Again;
    m_error = NoError;
    m_errorCause = 0;
    m_errorString.clear();
    if (::ftruncate(pin.fd, 0) != 0 || !WholeWrite::writeAll(pin.fd, LockHolder::textOfThisProcess()))
        qWarning().noquote() << "the lock file" << m_path << "names its old holder:" << systemError(errno);
    m_fd = std::exchange(pin.fd, -1);
    return Attempt::Taken;
}

FileLock::Attempt FileLock::busy(const LockHolder &holder)
{
    m_holder = holder;
    return Attempt::Busy;
}

bool FileLock::passing(int cause)
{
    // A share answers so for a moment while its server lets go of a file or folder another computer
    // removed or made just now (gvfs: EINVAL, EOPNOTSUPP; smbnetfs: EIO, and ENOTDIR for a mkdir
    // of a name renamed that moment; both: EBUSY). One that lasts the whole wait is told as what
    // it is.
    if (cause == EBUSY || (m_shared && (cause == EIO || cause == EINVAL || cause == EOPNOTSUPP || cause == ENOTDIR))) {
        m_passingCause = cause;
        return true;
    }
    return false;
}

FileLock::Attempt FileLock::notOpened(int cause)
{
    // Changed since the look, or going (a share's file that another computer removes is busy a
    // moment).
    if (cause == ENOENT || cause == ELOOP || cause == EISDIR || cause == ENXIO || passing(cause))
        return Attempt::Again;
    return fail(CannotMakeError, QStringLiteral("cannot open the lock file %1: %2").arg(m_path, systemError(cause)));
}

bool FileLock::takeAway(const QString &name, const LockHolder::Stamp &judged, int judgedFd)
{
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLookedAt, name);
    const Aside moving(aside);
    if (!m_folder.rename(name, aside, InsideFolder::Rename::IfFree))
        return false;
    // The one judged: by its number where it is held open (no other file gets it meanwhile), else
    // by what it holds and when it was written.
    struct stat moved;
    struct stat pinned;
    const bool same = judgedFd >= 0 ? m_folder.stat(aside, &moved) && ::fstat(judgedFd, &pinned) == 0 && sameEntry(moved, pinned)
                                    : sameFile(LockHolder::readIn(m_folder, aside).stamp(), judged, !m_shared);
    if (!same) {
        // Another one came meanwhile: it goes back.
        m_folder.rename(aside, name, InsideFolder::Rename::IfFree);
        errno = EAGAIN;
        return false;
    }
    m_folder.remove(aside);
    return true;
}

FileLock::Attempt FileLock::guardFound(const QString &guard)
{
    // Held for a moment by whoever makes or replaces the lock file. One left by a process killed
    // meanwhile goes (isStale).
    const Guard found = guardAt(guard);
    if (!found.known)
        return Attempt::Again;
    // Anything but an empty folder is no guard of ours: looked into at once on a disk of this
    // computer, elsewhere (each look a round trip) only where it would go.
    if (!S_ISDIR(found.entry.st_mode))
        return setAside(guard, found.entry);
    if (m_shared && !isStale(found))
        return Attempt::Again;
    QStringList inside;
    if (InsideFolder(m_folder, guard).list(&inside) && !inside.isEmpty())
        return setAside(guard, found.entry);
    if (m_shared || isStale(found))
        clearStale(guard, found);
    return Attempt::Again;
}

void FileLock::clearStale(const QString &guard, const Guard &found)
{
    // Only the process that made "<guard>.clearing" clears it: a stale guard moved aside by two
    // would take a fresh one made meanwhile with it. One left by a clearer that was killed goes
    // once it is as old as a stale guard, whoever sees it (two kills in a moment's window).
    const QString clearing = OwnWorkFiles::name(OwnWorkFiles::Kind::LockClearing, m_name);
    if (!makeBare(clearing)) {
        const Guard other = guardAt(clearing);
        if (errno == EEXIST && other.isAt(m_folder, clearing) && isStale(other))
            takeAwayFolder(clearing, other);
        return;
    }
    QElapsedTimer holding;
    holding.start();
    const Guard held = hold(clearing);
    if (clearStep())
        clearStep()();
    if (found.isAt(m_folder, guard))
        takeAwayFolder(guard, found);
    release(clearing, held, holding);
}

void FileLock::letGoOf(const QString &name)
{
    // Renamed away first, then removed: the name is free at once, and a share never keeps it
    // while its server deletes the folder (smbnetfs then answers for it, and for the folder it
    // lies in, with EIO for a while; a plain removal made saves of another computer through gvfs
    // fail so). Under its name of a guard let go, whoever comes next removes it where this
    // removal fails: nobody looks at it again.
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLetGo, name);
    const QString gone = m_folder.rename(name, aside, InsideFolder::Rename::NoLook) ? aside : name;
    const auto remove = [gone, key = sweepKey()](const InsideFolder &folder) {
        if (!folder.removeEmptyFolder(gone))
            Sweeps::instance().leftIn(key);
    };
    // Under its name of a guard let go it is nobody's: removed once the work has told its result.
    if (gone == aside)
        Tidying::later([remove, folder = std::make_shared<InsideFolder>(m_folder.again())] { remove(*folder); });
    else
        remove(m_folder);
}

bool FileLock::isStale(const Guard &guard)
{
    // Elsewhere (a share), or held by a taker of this computer (one stopped that long counts as
    // gone), only what this process saw tells: unchanged for the guard's age.
    LockHolder taking = LockHolder::ofEntry(guard.entry);
    if (!m_local || guard.heldHere())
        return !taking.keepsFresh(kGuardStaleMs);
    // On a disk of this computer its time is this computer's clock's: a guard a taker made just now
    // is dated within the last moment, and it holds its flock. Dated further back, or ahead (made
    // by another clock, a stick's, a copy's, or before this clock was set back), it is no taker's
    // of now once its flock stayed free a moment.
    const qint64 age = taking.written.msecsTo(QDateTime::currentDateTime());
    if (age >= -kDatedAheadMs && age <= kGuardStaleMs)
        return false;
    return !taking.keepsFresh(kGuardLeftMs);
}

void FileLock::takeAwayFolder(const QString &name, const Guard &found)
{
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLookedAt, name);
    const Aside moving(aside);
    if (!m_folder.rename(name, aside, InsideFolder::Rename::IfFree))
        return;
    if (found.isAt(m_folder, aside) && m_folder.removeEmptyFolder(aside))
        return;
    // Another's, made meanwhile, or more than an empty folder: back, or kept aside for a look.
    if (!m_folder.rename(aside, name, InsideFolder::Rename::IfFree))
        qWarning().noquote() << "what lay at" << m_folder.filePath(name) << "was set aside as" << m_folder.filePath(aside);
}

FileLock::Guard FileLock::guardAt(const QString &guard) const
{
    Guard found;
    // Held open on a disk of this computer, where that keeps its number from any other folder while
    // it is looked at and its flock tells a taker of this computer; a share keeps its own numbers,
    // and may refuse to rename what is open; a FUSE mount would take each a round trip.
    if (!m_shared)
        found.fd = m_folder.open(guard, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    found.known = found.fd >= 0 ? ::fstat(found.fd, &found.entry) == 0 : m_folder.stat(guard, &found.entry);
    return found;
}

FileLock::Guard FileLock::hold(const QString &guard) const
{
    // Elsewhere nothing is looked at: after a hold shorter than a guard's age nobody can have taken
    // it for stale, and a longer one is rare enough to leave to whoever sees it next.
    if (m_shared)
        return Guard();
    Guard made = guardAt(guard);
    // Tried again a moment while another process looks whether a taker holds it.
    if (made.fd >= 0 && nativeLocks() && MountAbilities::has(made.fd, MountAbilities::Ability::Flocks)) {
        for (int tries = 1; ::flock(made.fd, LOCK_EX | LOCK_NB) != 0 && tries < kMadeTries; ++tries) {
            if (MountAbilities::learnt(made.fd, MountAbilities::Ability::Flocks, errno) || (errno != EWOULDBLOCK && errno != EINTR))
                break;
            QThread::msleep(1);
        }
    }
    return made;
}

bool FileLock::Guard::heldHere() const
{
    if (fd < 0 || !nativeLocks() || !MountAbilities::has(fd, MountAbilities::Ability::Flocks))
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK || errno == EINTR;
}

bool FileLock::Guard::isAt(const InsideFolder &folder, const QString &name) const
{
    struct stat now;
    return known && folder.stat(name, &now) && S_ISDIR(now.st_mode) && now.st_dev == entry.st_dev && now.st_ino == entry.st_ino
           && now.st_mtim.tv_sec == entry.st_mtim.tv_sec && now.st_mtim.tv_nsec == entry.st_mtim.tv_nsec;
}

FileLock::Guard::~Guard()
{
    if (fd >= 0)
        ::close(fd);
}

FileLock::Attempt FileLock::setAside(const QString &name, const struct stat &found)
{
    const QString path = m_folder.filePath(name);
    for (int n = 0; n < 100; ++n) {
        const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::NotALock, name, n);
        if (m_folder.rename(name, aside, InsideFolder::Rename::IfFree)) {
            // Renamed, whatever it is, without following it; a lock put there meanwhile goes back.
            struct stat moved;
            if (!m_folder.stat(aside, &moved) || !sameEntry(moved, found)) {
                m_folder.rename(aside, name, InsideFolder::Rename::IfFree);
                return Attempt::Again;
            }
            qWarning().noquote() << "no lock file at" << path << "(a folder, a link or a device): set aside as" << aside;
            return Attempt::Again;
        }
        if (errno == ENOENT)
            return Attempt::Again;
        if (errno != EEXIST) {
            const int cause = errno;
            return cannotMake(cause, QStringLiteral("%1 is no lock file and cannot be set aside").arg(path));
        }
    }
    return fail(CannotMakeError, QStringLiteral("%1 is no lock file and cannot be set aside").arg(path));
}

FileLock::Attempt FileLock::notOurs(const struct stat &found)
{
    m_holder = LockHolder::readIn(m_folder, m_name);
    m_holder.othersLock = true;
    qint64 pid = 0;
    // Where the folder lies on a share, the locks that other computers hold on its files are not in
    // this computer's table of locks.
    const LockState state = m_shared ? LockState::Unknown : lockState(found, &pid);
    if (state == LockState::Held) {
        m_holder.othersLock = false;
        if (!m_holder.known && pid > 0)
            m_holder.nameProcessHere(pid);
        return Attempt::Busy;
    }
    // Nobody here can tell: what the text says of this computer, and the age, decide.
    if (state == LockState::Unknown) {
        const bool ended = m_holder.known && m_holder.endedHere();
        if (!ended && m_holder.keepsFresh(heldAgeMs(m_staleAgeMs)))
            return Attempt::Busy;
    }
    // No process holds it through this view of the folder; one elsewhere may.
    if (state == LockState::Free && m_holder.known && m_holder.mayRun()
        && m_holder.writer != WorkFileWriter::thisProcess() && m_holder.keepsFresh(heldAgeMs(m_staleAgeMs))) {
        m_holder.othersLock = false;
        return Attempt::Busy;
    }
    // Nobody holds it: it goes where the folder lets us. Under a private name it is looked at once
    // more; a process that locked it meanwhile gets it back.
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLookedAt, m_name);
    const Aside moving(aside);
    QString why;
    if (!m_folder.rename(m_name, aside, InsideFolder::Rename::IfFree, &why)) {
        if (errno == ENOENT)
            return Attempt::Again;
        return fail(OtherUserError, QStringLiteral("the lock file %1 of user %2 can neither be read nor locked by "
                                                   "this user, nor replaced: %3")
                                        .arg(m_path, m_holder.owner, why));
    }
    struct stat moved;
    if (!m_folder.stat(aside, &moved) || !sameEntry(moved, found)
        || (state == LockState::Free && lockState(found, &pid) != LockState::Free)) {
        m_folder.rename(aside, m_name, InsideFolder::Rename::IfFree);
        return Attempt::Again;
    }
    m_folder.remove(aside);
    qWarning().noquote() << "the lock file" << m_path << "of user" << m_holder.owner << "that nobody held was replaced";
    m_holder = Holder();
    return Attempt::Again;
}

bool FileLock::tryLock(int waitMs)
{
    return tryLock(waitMs, Told());
}

bool FileLock::tryLock(int waitMs, const Told &told)
{
    if (isLocked())
        return true;
    m_error = NoError;
    m_errorString.clear();
    m_errorCause = 0;
    m_holder = Holder();
    m_passingCause = 0;
    // What the caller listed serves this take alone.
    m_listedFirst = std::exchange(m_listedAll, false);
    m_listedSweep = m_listedFirst;
    const QFileInfo info(m_path);
    m_folder = InsideFolder(info.absolutePath());
    m_name = info.fileName();
    if (!m_folder.isOpen() || !InsideFolder::isInsideName(m_name)) {
        m_errorCause = m_folder.isOpen() ? EINVAL : errno;
        m_error = CannotMakeError;
        m_errorString = QStringLiteral("cannot make the lock file %1: %2").arg(m_path, m_folder.openError());
        return false;
    }
    m_shared = MountAbilities::mayBeShared(m_folder.fd());
    m_local = MountAbilities::place(m_folder.fd()) == MountAbilities::Place::Local;
    QElapsedTimer waited;
    waited.start();
    int again = 0;
    // The holder's file as the wait's first busy round saw it (when this process first saw it so).
    qint64 firstSeen = -1;
    bool busyBefore = false;
    // Between two looks: told's round, or a pause. False: told ends the wait.
    const auto pause = [&] {
        QElapsedTimer round;
        round.start();
        if (told && !told(m_holder, waited.elapsed()))
            return false;
        const qint64 left = kPollMs - round.elapsed();
        if (left > 0)
            QThread::msleep(left);
        return true;
    };
    for (;;) {
        switch (attempt()) {
        case Attempt::Taken:
            m_taken.start();
            m_error = NoError;
            m_errorString.clear();
            m_holder = Holder();
            LockHolder::keepFresh(m_fd, heldAgeMs(m_staleAgeMs));
            sweepLeftovers();
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Again:
            if (++again < kAttempts)
                continue;
            // Others keep making and letting go of it: looked at again after a pause, within the wait.
            if (waited.elapsed() < waitMs && pause()) {
                again = 0;
                continue;
            }
            if (m_passingCause != 0) {
                cannotMake(m_passingCause, QStringLiteral("cannot make the lock file %1").arg(m_path));
                return false;
            }
            // Taken and let go by others all the wait, or held by one this computer cannot name
            // yet (its guard, its file being made): busy, as for a holder named.
            m_error = BusyError;
            m_holder.held = true;
            m_errorString = QStringLiteral("the lock file %1 keeps changing").arg(m_path);
            return false;
        case Attempt::Busy:
            break;
        }
        if (!std::exchange(busyBefore, true))
            firstSeen = m_holder.seenSinceMs;
        const bool stopped = m_holder.judgedByItsFile() && m_holder.staleAfterMs > 0 && m_holder.seenSinceMs == firstSeen;
        if ((waited.elapsed() >= waitMs && !(told && stopped)) || !pause())
            return refuseBusy();
    }
}

bool FileLock::refuseBusy()
{
    if (m_holder.othersLock) {
        m_error = OtherUserError;
        m_errorString = QStringLiteral("the lock file %1 belongs to user %2; it cannot be locked here, and "
                                       "nobody can tell whether it is held")
                            .arg(m_path, m_holder.owner);
        return false;
    }
    m_error = BusyError;
    m_holder.held = true;
    if (!m_holder.known) {
        m_errorString = QStringLiteral("%1 is being made by a process that does not name itself yet").arg(m_path);
        return false;
    }
    m_errorString = QStringLiteral("%1 is held by process %2 (%3) of %4 on %5")
                        .arg(m_path)
                        .arg(m_holder.pid)
                        .arg(m_holder.program, m_holder.user, m_holder.host);
    return false;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    LockHolder::letGo(m_fd);
    // Taken over only where another saw it unchanged for the stale age: after a shorter hold it is
    // this one's without a look. Where it cannot go (a folder that lets us make no file, a file
    // system mounted read-only), it names nobody from now on: then a file we may only read names
    // someone else.
    const bool looked = !m_taken.isValid() || m_taken.elapsed() >= heldAgeMs(m_staleAgeMs) / 2;
    if (!removeAndClose(m_name, m_fd, looked) && errno != ENOENT && errno != EBUSY && errno != EROFS)
        qWarning().noquote() << "the lock file" << m_path << "cannot be removed; it names nobody now:" << systemError(errno);
    m_fd = -1;
}

void FileLock::sweepLeftovers()
{
    if (!Sweeps::instance().due(sweepKey(), kGuardStaleMs))
        return;
    QStringList names = std::exchange(m_listed, QStringList());
    if (!std::exchange(m_listedSweep, false) && !m_folder.list(&names))
        return;
    // A file or guard under a private name is a process's for a moment; what it leaves goes once
    // it is certainly unused (leftUnused), a guard let go at once.
    const QString breaker = OwnWorkFiles::name(OwnWorkFiles::Kind::LockBreaker, m_name);
    const QString guard = OwnWorkFiles::name(OwnWorkFiles::Kind::LockTaking, m_name);
    const QString clearing = OwnWorkFiles::name(OwnWorkFiles::Kind::LockClearing, m_name);
    QList<QPair<OwnWorkFiles::Kind, OwnWorkFiles::Matcher>> privates;
    for (const QString &of : {m_name, breaker, guard, clearing}) {
        for (const OwnWorkFiles::Kind kind : {OwnWorkFiles::Kind::LockMaking, OwnWorkFiles::Kind::LockLookedAt,
                                              OwnWorkFiles::Kind::LockLetGo, OwnWorkFiles::Kind::EarlierLockMaking,
                                              OwnWorkFiles::Kind::EarlierLockLookedAt})
            privates.append(qMakePair(kind, OwnWorkFiles::Matcher(kind, of)));
    }
    for (const QString &name : qAsConst(names)) {
        QString writer;
        const auto matched = std::find_if(privates.cbegin(), privates.cend(), [&](const auto &matcher) {
            return matcher.second.matches(name, &writer);
        });
        struct stat entry;
        if (matched == privates.cend() || !m_folder.stat(name, &entry))
            continue;
        const bool folder = S_ISDIR(entry.st_mode);
        const bool left = matched->first == OwnWorkFiles::Kind::LockLetGo ? folder
                                                                         : leftUnused(matched->first, writer, name, folder);
        // An empty guard only; a removal refused now is tried again at the next take.
        if (left && !(folder ? m_folder.removeEmptyFolder(name) : !S_ISREG(entry.st_mode) || m_folder.remove(name)))
            Sweeps::instance().leftIn(sweepKey());
    }
}

QString FileLock::sweepKey() const
{
    // The folder itself where it was reached through a descriptor of this process (/proc/self/fd).
    const QString path = m_folder.path();
    if (!path.startsWith(QLatin1String("/proc/self/fd/")))
        return path;
    // The link read alone: a look at the folder it leads to would ask a share's server.
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 && size_t(length) < sizeof target ? QFile::decodeName(QByteArray(target, int(length))) : path;
}

bool FileLock::leftUnused(OwnWorkFiles::Kind kind, const QString &writer, const QString &name, bool folder) const
{
    // This process's own moved aside, but where it is looking at it now.
    if (kind == OwnWorkFiles::Kind::LockLookedAt && writer == WorkFileWriter::thisProcess())
        return !Aside::inUse(name);
    // Another computer's, whose process nobody here can tell about: once this process has seen it
    // unchanged as long as a holder keeps its file fresh (a lock file moved aside by a taker that
    // was wrong goes back to its holder, who keeps it fresh there too), or a taker holds a guard.
    return WorkFileWriter::isGone(writer, m_folder.fd(), name, folder ? kGuardStaleMs : heldAgeMs(m_staleAgeMs));
}
