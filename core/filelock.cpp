#include "filelock.h"

#include "grouprights.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <QSysInfo>
#include <QThread>
#include <QVector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

bool &nativeLocks()
{
    static bool enabled = true;
    return enabled;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString userNameOf(uid_t uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

QString userName()
{
    // Looked up once (the user database is files read anew at each lookup), again only for
    // another user.
    static QMutex mutex;
    static uid_t known = uid_t(-1);
    static QString name;
    const uid_t uid = ::geteuid();
    QMutexLocker locker(&mutex);
    if (uid != known || name.isEmpty()) {
        name = userNameOf(uid);
        known = uid;
    }
    return name;
}

QString programName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("vemo") : name;
}

// The first line of /proc/<pid>/comm: the program's name as the system keeps it (15 bytes).
QString commandOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (pid <= 0 || !comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.read(64)).trimmed();
}

// The process runs and, as far as the system tells, is that program (a number used again after
// a restart is another program's).
bool processRuns(qint64 pid, const QString &program)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    const QString name = commandOf(pid);
    return name.isEmpty() || program.left(15) == name;
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// File systems that answer a flock with these have no locks of their own.
bool noNativeLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

// Where the folder lies on a file system shared over the network, the locks that other computers
// hold on its files are not in this computer's table of locks.
bool locksSeenHere(int folderFd)
{
    struct statfs fs;
    if (::fstatfs(folderFd, &fs) != 0)
        return false;
    switch (quint32(fs.f_type)) {
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x65735546:   // FUSE (sshfs and the like)
    case 0x00C36400:   // Ceph
    case 0x01021997:   // 9P
    case 0x5346414F:   // AFS
    case 0x73757245:   // Coda
    case 0x7461636F:   // OCFS2
    case 0x01161970:   // GFS2
    case 0x0BD00BD0:   // Lustre
        return false;
    default:
        return true;
    }
}

enum class LockState { Free, Held, Unknown };

// Whether a process of this computer holds a lock on the file of that inode number, by the
// system's table of locks. The device is not compared: the table gives the device of the file
// system's super block, which a subvolume or an overlay reports otherwise through stat. A lock
// on another file of the same number makes the answer "held", never "free".
LockState lockState(ino_t inode, qint64 *pid)
{
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return LockState::Unknown;
    for (;;) {
        const QByteArray line = table.readLine(512);
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.simplified().split(' ');
        for (int i = 1; i < fields.size(); ++i) {
            const QList<QByteArray> parts = fields.at(i).split(':');
            bool ok = false;
            if (parts.size() == 3 && parts.at(2).toULongLong(&ok) == quint64(inode) && ok) {
                *pid = fields.at(i - 1).toLongLong();
                return LockState::Held;
            }
        }
    }
    return LockState::Free;
}

// What a lock file says: "<pid>\n<program>\n<computer>\n<user>\n".
QByteArray holderText()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + programName().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + userName().toUtf8() + '\n';
}

// More is no holder's text.
const qint64 kMaxHolderBytes = 4096;

FileLock::Holder readHolderIn(const InsideFolder &folder, const QString &name)
{
    FileLock::Holder holder;
    struct stat found;
    if (!folder.stat(name, &found))
        return holder;
    holder.owner = FileLock::shownField(userNameOf(found.st_uid));
    holder.since = QDateTime::fromMSecsSinceEpoch(qint64(found.st_mtim.tv_sec) * 1000 + found.st_mtim.tv_nsec / 1000000);
    // A pipe or a device is never opened: a look at the entry first, the descriptor checked after.
    if (!S_ISREG(found.st_mode))
        return holder;
    const int fd = folder.open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return holder;
    QByteArray text(int(kMaxHolderBytes), Qt::Uninitialized);
    qint64 done = 0;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sameEntry(opened, found)) {
        while (done < kMaxHolderBytes) {
            const ssize_t got = ::pread(fd, text.data() + done, size_t(kMaxHolderBytes - done), done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
    }
    ::close(fd);
    text.truncate(int(done));
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (lines.size() < 4)
        return holder;
    bool ok = false;
    holder.pid = lines.at(0).toLongLong(&ok);
    holder.program = FileLock::shownField(lines.at(1));
    holder.host = FileLock::shownField(lines.at(2));
    holder.user = FileLock::shownField(lines.at(3));
    holder.known = ok && holder.pid > 0 && !holder.host.isEmpty() && !holder.user.isEmpty();
    return holder;
}

// A holder of this computer and user whose process runs, as far as its text tells.
bool runsHere(const FileLock::Holder &holder)
{
    return holder.known && holder.host == FileLock::shownField(QSysInfo::machineHostName())
           && holder.user == FileLock::shownField(userName()) && processRuns(holder.pid, holder.program);
}

bool olderThan(const FileLock::Holder &holder, int ms)
{
    return ms > 0 && holder.since.msecsTo(QDateTime::currentDateTime()) > ms;
}

QString privateName(const QString &name, const char *kind)
{
    return name + QLatin1String(kind) + QString::number(qint64(::getpid())) + QLatin1Char('-')
           + QString::number(QRandomGenerator::global()->generate(), 16);
}

const QLatin1String kAsideInfix(".notalock-");
const QLatin1String kBreakerSuffix(".breaking");
// A process holds "<lock>.breaking" only while it replaces a stale lock file: a mark older than
// this was left by a process killed meanwhile.
const int kBreakerStaleMs = 10000;
const int kAttempts = 16;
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

QString FileLock::shownField(const QString &text)
{
    QString shown;
    int count = 0;
    for (const uint c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:   // direction overrides and isolates, invisible marks
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            break;
        }
        if (c == '<' || c == '>')   // a message box would take the text for markup
            continue;
        if (count == kMaxFieldLength) {
            shown += QChar(0x2026);
            break;
        }
        shown += QString::fromUcs4(&c, 1);
        ++count;
    }
    return shown;
}

FileLock::Holder FileLock::readHolder(const QString &path)
{
    const QFileInfo info(path);
    return readHolderIn(InsideFolder(info.absolutePath()), info.fileName());
}

FileLock::Attempt FileLock::fail(Error error, const QString &text)
{
    m_error = error;
    m_errorString = text;
    return Attempt::Failed;
}

int FileLock::makeWhole(const QString &name, InsideFolder::Rename how, bool lockIt)
{
    const QString temp = privateName(name, ".new-");
    const int fd = m_folder.open(temp, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return -1;
    GroupRights::takeFrom(m_folder.fd(), fd);
    const QByteArray text = holderText();
    bool ok = ::pwrite(fd, text.constData(), size_t(text.size()), 0) == text.size();
    // Locked before anyone can see it; a file system without locks has the text alone.
    if (ok && lockIt && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && !noNativeLocks(errno))
        ok = false;
    if (ok && how == InsideFolder::Rename::IfFree) {
        ok = m_folder.link(temp, name);
        if (!ok && errno != EEXIST)   // no hard links here (FAT): a rename that keeps what is there
            ok = m_folder.rename(temp, name, InsideFolder::Rename::IfFree);
    } else if (ok) {
        ok = m_folder.rename(temp, name, how);
    }
    const int cause = errno;
    m_folder.remove(temp);
    if (!ok) {
        ::close(fd);
        errno = cause;
        return -1;
    }
    return fd;
}

bool FileLock::removeIfSame(const QString &name, int fd)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && m_folder.stat(name, &named) && sameEntry(opened, named)
           && m_folder.remove(name);
}

FileLock::Attempt FileLock::attempt()
{
    struct stat found;
    if (!m_folder.stat(m_name, &found)) {
        const int cause = errno;
        if (cause != ENOENT)
            return fail(CannotMakeError, QStringLiteral("cannot look at the lock file %1: %2").arg(m_path, systemError(cause)));
        const int fd = makeWhole(m_name, InsideFolder::Rename::IfFree, nativeLocks());
        if (fd >= 0) {
            m_fd = fd;
            return Attempt::Taken;
        }
        if (errno == EEXIST)
            return Attempt::Again;
        return fail(CannotMakeError, QStringLiteral("cannot make the lock file %1: %2").arg(m_path, systemError(errno)));
    }
    if (!S_ISREG(found.st_mode))
        return setAside(found);
    if (!nativeLocks())
        return attemptWithoutNativeLocks(found);

    bool writable = true;
    int fd = m_folder.open(m_name, O_RDWR | O_NONBLOCK);
    if (fd < 0 && errno == EACCES) {
        writable = false;
        fd = m_folder.open(m_name, O_RDONLY | O_NONBLOCK);
    }
    if (fd < 0) {
        const int cause = errno;
        if (cause == EACCES)
            return notOurs(found, false);
        if (cause == ENOENT || cause == ELOOP || cause == EISDIR || cause == ENXIO)
            return Attempt::Again;   // changed since the look
        return fail(CannotMakeError, QStringLiteral("cannot open the lock file %1: %2").arg(m_path, systemError(cause)));
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !sameEntry(opened, found)) {
        ::close(fd);
        return Attempt::Again;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK || cause == EINTR) {
            m_holder = readHolderIn(m_folder, m_name);
            return Attempt::Busy;
        }
        if (noNativeLocks(cause))
            return attemptWithoutNativeLocks(found);
        if (!writable)   // NFS: an exclusive lock needs a descriptor open for writing
            return notOurs(found, true);
        return fail(CannotMakeError, QStringLiteral("cannot lock %1: %2").arg(m_path, systemError(cause)));
    }
    // The holder before us may have removed or replaced the file as it let go: then ours is no lock.
    struct stat named;
    if (!m_folder.stat(m_name, &named) || !sameEntry(named, found)) {
        ::close(fd);
        return Attempt::Again;
    }
    // Held now, so nobody else uses it: a file with this process's text takes its place.
    const int fresh = makeWhole(m_name, InsideFolder::Rename::Replace, true);
    if (fresh >= 0) {
        ::close(fd);
        m_fd = fresh;
        return Attempt::Taken;
    }
    // The folder lets us make no file: the lock on the file found holds as well.
    if (writable) {
        const QByteArray text = holderText();
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size())
            qWarning().noquote() << "the lock file" << m_path << "names its old holder:" << systemError(errno);
    }
    m_fd = fd;
    return Attempt::Taken;
}

FileLock::Attempt FileLock::attemptWithoutNativeLocks(const struct stat &found)
{
    const Holder holder = readHolderIn(m_folder, m_name);
    if (runsHere(holder) && !olderThan(holder, m_staleAgeMs)) {
        m_holder = holder;
        return Attempt::Busy;
    }
    return breakStale(found);
}

FileLock::Attempt FileLock::breakStale(const struct stat &found)
{
    // Only the process that holds the mark replaces the stale file: two that both found it stale
    // would otherwise each put a file of their own in its place, the later one over the other's.
    const QString breaker = m_name + kBreakerSuffix;
    const int mark = makeWhole(breaker, InsideFolder::Rename::IfFree, false);
    if (mark < 0) {
        if (errno != EEXIST)
            return fail(CannotMakeError, QStringLiteral("cannot make %1: %2").arg(m_folder.filePath(breaker), systemError(errno)));
        struct stat other;
        if (!m_folder.stat(breaker, &other))
            return Attempt::Again;
        const Holder breaking = readHolderIn(m_folder, breaker);
        if (S_ISREG(other.st_mode) && runsHere(breaking) && !olderThan(breaking, kBreakerStaleMs)) {
            m_holder = breaking;
            return Attempt::Busy;
        }
        // Left by a process killed while it replaced the lock file (or no mark of ours at all).
        const QString aside = privateName(breaker, ".stale-");
        if (m_folder.rename(breaker, aside, InsideFolder::Rename::IfFree)) {
            struct stat moved;
            if (m_folder.stat(aside, &moved) && sameEntry(moved, other) && S_ISREG(moved.st_mode))
                m_folder.remove(aside);
            else
                m_folder.rename(aside, breaker, InsideFolder::Rename::IfFree);
        }
        return Attempt::Again;
    }
    Attempt result = Attempt::Again;
    struct stat now;
    if (m_folder.stat(m_name, &now) && sameEntry(now, found)) {
        const int fd = makeWhole(m_name, InsideFolder::Rename::Replace, false);
        if (fd >= 0) {
            m_fd = fd;
            result = Attempt::Taken;
        } else {
            result = fail(CannotMakeError, QStringLiteral("cannot replace the lock file %1: %2").arg(m_path, systemError(errno)));
        }
    }
    removeIfSame(breaker, mark);
    ::close(mark);
    return result;
}

FileLock::Attempt FileLock::setAside(const struct stat &found)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString aside = m_name + kAsideInfix + stamp + (n > 0 ? QStringLiteral("-%1").arg(n) : QString());
        QString why;
        if (m_folder.rename(m_name, aside, InsideFolder::Rename::IfFree, &why)) {
            // Renamed, whatever it is, without following it; a lock put there meanwhile goes back.
            struct stat moved;
            if (!m_folder.stat(aside, &moved) || !sameEntry(moved, found)) {
                m_folder.rename(aside, m_name, InsideFolder::Rename::IfFree);
                return Attempt::Again;
            }
            qWarning().noquote() << "no lock file at" << m_path << "(a folder, a link or a device): set aside as" << aside;
            return Attempt::Again;
        }
        if (errno == ENOENT)
            return Attempt::Again;
        if (errno != EEXIST)
            return fail(CannotMakeError, QStringLiteral("%1 is no lock file and cannot be set aside: %2").arg(m_path, why));
    }
    return fail(CannotMakeError, QStringLiteral("%1 is no lock file and cannot be set aside").arg(m_path));
}

FileLock::Attempt FileLock::notOurs(const struct stat &found, bool opened)
{
    m_holder = readHolderIn(m_folder, m_name);
    m_holder.othersLock = true;
    const bool seen = locksSeenHere(m_folder.fd());
    qint64 pid = 0;
    LockState state = seen ? lockState(found.st_ino, &pid) : LockState::Unknown;
    if (state == LockState::Held) {
        m_holder.othersLock = false;
        if (!m_holder.known && pid > 0) {
            m_holder.pid = pid;
            m_holder.program = shownField(commandOf(pid));
            m_holder.host = shownField(QSysInfo::machineHostName());
            m_holder.user = m_holder.owner;
            m_holder.known = !m_holder.program.isEmpty();
        }
        return Attempt::Busy;
    }
    // Nobody here can tell: what the text says of this computer, and the age, decide.
    if (state == LockState::Unknown) {
        const bool ended = m_holder.known && m_holder.host == shownField(QSysInfo::machineHostName())
                           && !processRuns(m_holder.pid, m_holder.program);
        if (!ended && !olderThan(m_holder, m_staleAgeMs))
            return Attempt::Busy;
    }
    // Nobody holds it: it goes where the folder lets us. Under a private name it is looked at once
    // more; a process that locked it meanwhile gets it back.
    const QString aside = privateName(m_name, ".stale-");
    QString why;
    if (!m_folder.rename(m_name, aside, InsideFolder::Rename::IfFree, &why)) {
        if (errno == ENOENT)
            return Attempt::Again;
        return fail(OtherUserError, QStringLiteral("the lock file %1 of user %2 can %3 be locked by this user, nor "
                                                   "replaced: %4")
                                        .arg(m_path, m_holder.owner,
                                             opened ? QStringLiteral("be read but not") : QStringLiteral("neither be read nor"),
                                             why));
    }
    struct stat moved;
    if (!m_folder.stat(aside, &moved) || !sameEntry(moved, found)
        || (seen && lockState(found.st_ino, &pid) == LockState::Held)) {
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
    if (isLocked())
        return true;
    m_error = NoError;
    m_errorString.clear();
    m_holder = Holder();
    const QFileInfo info(m_path);
    m_folder = InsideFolder(info.absolutePath());
    m_name = info.fileName();
    if (!m_folder.isOpen() || !InsideFolder::isInsideName(m_name)) {
        m_error = CannotMakeError;
        m_errorString = QStringLiteral("cannot make the lock file %1: %2").arg(m_path, m_folder.openError());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    int again = 0;
    for (;;) {
        switch (attempt()) {
        case Attempt::Taken:
            m_error = NoError;
            m_errorString.clear();
            m_holder = Holder();
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Again:
            if (++again < kAttempts)
                continue;
            m_error = BusyError;
            m_errorString = QStringLiteral("the lock file %1 keeps changing").arg(m_path);
            return false;
        case Attempt::Busy:
            break;
        }
        if (waited.elapsed() >= waitMs) {
            if (m_holder.othersLock) {
                m_error = OtherUserError;
                m_errorString = QStringLiteral("the lock file %1 belongs to user %2; it cannot be locked here, and "
                                               "nobody can tell whether it is held")
                                    .arg(m_path, m_holder.owner);
                return false;
            }
            m_error = BusyError;
            m_holder.held = true;
            m_errorString = QStringLiteral("%1 is held by process %2 (%3) of %4 on %5")
                                .arg(m_path)
                                .arg(m_holder.pid)
                                .arg(m_holder.program, m_holder.user, m_holder.host);
            return false;
        }
        QThread::msleep(kPollMs);
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that no one takes a lock on a file that is going.
    removeIfSame(m_name, m_fd);
    ::close(m_fd);
    m_fd = -1;
}
