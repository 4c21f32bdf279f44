#include "filelock.h"

#include "grouprights.h"
#include "mountabilities.h"
#include "ownworkfiles.h"
#include "wholewrite.h"
#include "workfilewriter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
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

// A process holds "<lock>.breaking" only while it replaces a stale lock file: a mark stale after
// this long (judged as a lock's holder is) was left by a process killed meanwhile.
const int kBreakerStaleMs = 10000;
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

void FileLock::setNativeLocksForTests(bool enabled)
{
    nativeLocks() = enabled;
}

void FileLock::setBreakStepForTests(std::function<void()> step)
{
    breakStep() = std::move(step);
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

bool FileLock::flocksDecide() const
{
    return nativeLocks() && !m_shared && MountAbilities::has(m_folder.fd(), MountAbilities::Ability::Flocks);
}

int FileLock::makeExclusive(const QString &name)
{
    // Written for, never read back through this descriptor: a share that opens no file for reading
    // and writing at once (gvfs) makes it all the same.
    const int fd = m_folder.open(name, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0644);
    if (fd < 0)
        return -1;
    GroupRights::takeFrom(m_folder.fd(), fd);
    // Locked before it is written: where flocks decide, a file being made is never taken for one
    // left empty by a killed maker.
    bool ours = !nativeLocks() || lockMade(fd);
    if (ours && !WholeWrite::writeAll(fd, LockHolder::textOfThisProcess())) {
        const int cause = errno;
        removeAndClose(name, fd);
        errno = cause;
        return -1;
    }
    // Whoever judged it left empty in the moment before the lock took it away: then it is no lock.
    struct stat opened;
    struct stat named;
    ours = ours && ::fstat(fd, &opened) == 0 && m_folder.stat(name, &named) && sameEntry(opened, named);
    if (!ours) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    return fd;
}

bool FileLock::lockMade(int fd)
{
    for (int tries = 1;; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (MountAbilities::learnt(fd, MountAbilities::Ability::Flocks, errno))
            return true;   // no flocks here: the text alone names the holder
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries == kMadeTries)
            return false;
        QThread::msleep(1);
    }
}

bool FileLock::removeAndClose(const QString &name, int fd)
{
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) != 0 || !m_folder.stat(name, &named) || !sameEntry(opened, named)) {
        ::close(fd);
        errno = ENOENT;
        return false;
    }
    // Removed while still open where the file system lets us, so that no one here takes a file
    // that is going; an SMB share removes no file that is open.
    if (m_folder.remove(name)) {
        ::close(fd);
        return true;
    }
    const int cause = errno;
    if (cause != EBUSY) {
        (void)::ftruncate(fd, 0);
        ::close(fd);
        errno = cause;
        return false;
    }
    ::close(fd);
    if (m_folder.stat(name, &named) && sameEntry(opened, named))
        return m_folder.remove(name);
    errno = ENOENT;
    return false;
}

FileLock::Attempt FileLock::attempt()
{
    const int fd = makeExclusive(m_name);
    if (fd >= 0) {
        m_fd = fd;
        return Attempt::Taken;
    }
    const int cause = errno;
    struct stat found;
    if (!m_folder.stat(m_name, &found)) {
        const int looked = errno;
        if (looked != ENOENT)
            return cannotMake(looked, QStringLiteral("cannot look at the lock file %1").arg(m_path));
        // Let go since, or a view that still showed it for a moment: looked at again.
        if (cause == EEXIST)
            return Attempt::Again;
        return cannotMake(cause, QStringLiteral("cannot make the lock file %1").arg(m_path));
    }
    if (!S_ISREG(found.st_mode))
        return setAside(m_name, found);
    if (cause == EEXIST)
        return judge(found, Then::Replace);
    if (cause == EROFS)
        return judge(found, Then::ReadOnly);
    return cannotMake(cause, QStringLiteral("cannot make the lock file %1").arg(m_path));
}

FileLock::Attempt FileLock::judge(const struct stat &found, Then then)
{
    // The file judged is kept open while it is judged: a file put at the name since, even one given
    // its inode number again, is never taken for it.
    Pin pin;
    pin.fd = m_folder.open(m_name, O_RDONLY | O_NONBLOCK);
    if (pin.fd < 0 && errno == EACCES)
        return then == Then::ReadOnly ? cannotMake(EROFS, QStringLiteral("cannot lock %1").arg(m_path)) : notOurs(found);
    if (pin.fd < 0)
        return notOpened(errno);
    struct stat opened;
    if (::fstat(pin.fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !sameEntry(opened, found))
        return Attempt::Again;
    // A flock held here is a holder. Got, it is ours while the file is judged: nobody else here
    // judges it at the same time.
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
    if (flocked == 0)
        return busy(LockHolder::read(pin.fd, opened));
    if (keeps(pin.fd, opened, flocked, heldAgeMs(m_staleAgeMs)))
        return Attempt::Busy;
    if (then == Then::ReadOnly) {
        m_fd = std::exchange(pin.fd, -1);   // nothing can be made here: the lock on the file found holds
        return Attempt::Taken;
    }
    const LockHolder judged = LockHolder::read(pin.fd, opened);
    // Closed before it goes: a share renames no file that is open.
    pin.close();
    const Attempt broken = breakStale(judged.stamp());
    if (broken == Attempt::Failed && (m_errorCause == EACCES || m_errorCause == EPERM))
        return holdInPlace(found, judged.stamp());
    return broken;
}

bool FileLock::keeps(int fd, const struct stat &entry, int flocked, qint64 staleAgeMs)
{
    LockHolder holder = LockHolder::read(fd, entry);
    if (!holder.known) {
        // Being made, or left empty or cut by a killed maker: where every process here sees flocks,
        // a free one tells the latter (a maker locks its file before it writes it).
        if (flocked == 1 && flocksDecide())
            return false;
    } else if (!holder.mayRun() || (flocked == 1 && holder.writer == WorkFileWriter::thisProcess())) {
        // Gone as this computer tells, or this process's own that none of its locks holds. A free
        // flock says no more of anyone else: another view of the folder (bindfs) has flocks of
        // its own.
        return false;
    }
    // Any other keeps it while its file changes.
    if (!holder.keepsFresh(staleAgeMs))
        return false;
    m_holder = holder;
    return true;
}

FileLock::Attempt FileLock::holdInPlace(const struct stat &found, const LockHolder::Stamp &judged)
{
    // The folder lets us make no file (not even the mark), but the one there may be written: held
    // in place, named ours, where it is still the one judged and nobody here locked it meanwhile.
    Pin pin;
    pin.fd = m_folder.open(m_name, O_RDWR | O_NONBLOCK);
    struct stat opened;
    if (pin.fd < 0 || ::fstat(pin.fd, &opened) != 0 || !sameEntry(opened, found))
        return pin.fd < 0 && errno != ENOENT ? cannotMake(errno, QStringLiteral("cannot make the lock file %1").arg(m_path))
                                             : Attempt::Again;
    if (nativeLocks() && ::flock(pin.fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR))
        return busy(LockHolder::read(pin.fd, opened));
    if (!sameFile(LockHolder::read(pin.fd, opened).stamp(), judged, true))
        return Attempt::Again;
    m_error = NoError;
    m_errorCause = 0;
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

FileLock::Attempt FileLock::notOpened(int cause)
{
    if (cause == ENOENT || cause == ELOOP || cause == EISDIR || cause == ENXIO)
        return Attempt::Again;   // changed since the look
    return fail(CannotMakeError, QStringLiteral("cannot open the lock file %1: %2").arg(m_path, systemError(cause)));
}

bool FileLock::takeAway(const QString &name, const LockHolder::Stamp &judged)
{
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLookedAt, name);
    if (!m_folder.rename(name, aside, InsideFolder::Rename::IfFree))
        return false;
    LockHolder moved = LockHolder::readIn(m_folder, aside);
    if (!sameFile(moved.stamp(), judged, !m_shared)) {
        // Another one came meanwhile: it goes back.
        m_folder.rename(aside, name, InsideFolder::Rename::IfFree);
        errno = EAGAIN;
        return false;
    }
    m_folder.remove(aside);
    return true;
}

FileLock::Attempt FileLock::breakStale(const LockHolder::Stamp &judged)
{
    // Only the process that made the mark replaces the stale file: two that both found it stale
    // would otherwise each put a file of their own in its place, the later one over the other's.
    const QString breaker = OwnWorkFiles::name(OwnWorkFiles::Kind::LockBreaker, m_name);
    const int mark = makeExclusive(breaker);
    if (mark < 0) {
        if (errno != EEXIST) {
            const int cause = errno;
            return cannotMake(cause, QStringLiteral("cannot make %1").arg(m_folder.filePath(breaker)));
        }
        return markFound(breaker);
    }
    if (breakStep())
        breakStep()();
    Attempt result = Attempt::Again;
    struct stat ours;
    struct stat marked;
    // Never a rename over the name: a breaker that stalled past the mark's age finds another's lock
    // there by now. The file goes aside and is looked at; only the stale one found goes, and ours
    // takes the free name while the mark is still ours.
    if (!(::fstat(mark, &ours) == 0 && m_folder.stat(breaker, &marked) && sameEntry(ours, marked))) {
        result = Attempt::Again;   // stalled past the mark's age: another breaker goes on
    } else if (!sameFile(LockHolder::readIn(m_folder, m_name).stamp(), judged, !m_shared)) {
        result = Attempt::Again;   // replaced since it was judged (by a breaker before us)
    } else if (takeAway(m_name, judged)) {
        const int fd = makeExclusive(m_name);
        if (fd >= 0) {
            m_fd = fd;
            result = Attempt::Taken;
        } else if (errno != EEXIST) {
            const int cause = errno;
            result = cannotMake(cause, QStringLiteral("cannot make the lock file %1").arg(m_path));
        }
    } else if (errno == EBUSY) {
        // In use at a share's server by a computer that stopped keeping it fresh: it is kept.
        m_holder = LockHolder::readIn(m_folder, m_name);
        result = Attempt::Busy;
    } else if (errno != ENOENT && errno != EAGAIN) {
        const int cause = errno;
        result = cannotMake(cause, QStringLiteral("cannot replace the lock file %1").arg(m_path));
    }
    removeAndClose(breaker, mark);
    return result;
}

FileLock::Attempt FileLock::markFound(const QString &breaker)
{
    struct stat other;
    if (!m_folder.stat(breaker, &other))
        return Attempt::Again;
    if (!S_ISREG(other.st_mode))
        return setAside(breaker, other);
    Pin pin;
    pin.fd = m_folder.open(breaker, O_RDONLY | O_NONBLOCK);
    struct stat opened;
    if (pin.fd < 0 || ::fstat(pin.fd, &opened) != 0 || !sameEntry(opened, other))
        return pin.fd < 0 && errno != ENOENT ? notOpened(errno) : Attempt::Again;
    int flocked = -1;
    if (nativeLocks() && MountAbilities::has(pin.fd, MountAbilities::Ability::Flocks))
        flocked = ::flock(pin.fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
    // Judged by the text of the mark that is there now: a live process's mark is never moved.
    if (flocked == 0)
        return busy(LockHolder::read(pin.fd, opened));
    if (keeps(pin.fd, opened, flocked, kBreakerStaleMs))
        return Attempt::Busy;
    // Left by a process killed while it replaced the lock file (or no mark of ours at all): it goes
    // once it is looked at under a private name; one made meanwhile goes back.
    const LockHolder::Stamp judged = LockHolder::read(pin.fd, opened).stamp();
    pin.close();
    takeAway(breaker, judged);
    return Attempt::Again;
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
            m_error = BusyError;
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
    // Where it cannot go (a folder that lets us make no file, a file system mounted read-only), it
    // names nobody from now on: then a file we may only read names someone else.
    if (!removeAndClose(m_name, m_fd) && errno != ENOENT && errno != EBUSY && errno != EROFS)
        qWarning().noquote() << "the lock file" << m_path << "cannot be removed; it names nobody now:" << systemError(errno);
    m_fd = -1;
}

void FileLock::sweepLeftovers() const
{
    QStringList names;
    if (!m_folder.list(&names, nullptr, true))
        return;
    // A file under a private name is a process's for a moment: it goes once that process is gone
    // (a version before's, which named the process alone, once it was left for long).
    const QString breaker = OwnWorkFiles::name(OwnWorkFiles::Kind::LockBreaker, m_name);
    QList<OwnWorkFiles::Matcher> privates;
    for (const QString &of : {m_name, breaker}) {
        for (const OwnWorkFiles::Kind kind : {OwnWorkFiles::Kind::LockMaking, OwnWorkFiles::Kind::LockLookedAt,
                                              OwnWorkFiles::Kind::EarlierLockMaking, OwnWorkFiles::Kind::EarlierLockLookedAt})
            privates.append(OwnWorkFiles::Matcher(kind, of));
    }
    for (const QString &name : qAsConst(names)) {
        QString writer;
        if (std::any_of(privates.cbegin(), privates.cend(),
                        [&](const OwnWorkFiles::Matcher &matcher) { return matcher.matches(name, &writer); })
            && WorkFileWriter::isGone(writer, m_folder.fd(), name))
            m_folder.remove(name);
    }
}
