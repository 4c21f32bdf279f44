#include "filelock.h"

#include "grouprights.h"
#include "ownworkfiles.h"
#include "wholewrite.h"
#include "workfilewriter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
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
    return !WorkFileWriter::mayBeShared(folderFd);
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

// What a lock file says: "<pid>\n<program>\n<computer>\n<user>\n<word>\n<writer>\n<since>\n". The
// random word tells one making of the file from every other (a process makes many; two computers
// may share a name); the writer (WorkFileWriter) tells whether this computer can judge the holder;
// since is when it was made, in ms after 1970 (the file's time is kept fresh while it is held).
// Versions before wrote the first five lines.
QByteArray holderText()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + programName().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + userName().toUtf8() + '\n'
           + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '\n'
           + WorkFileWriter::thisProcess().toLatin1() + '\n'
           + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
}

// How long a lock file whose flock is free is kept for a holder that may still hold it elsewhere
// (another computer, another view of the folder): a holder keeps its file fresher than that.
qint64 heldAgeMs(int staleAgeMs)
{
    return staleAgeMs > 0 ? staleAgeMs : WorkFileWriter::kUntoldAgeSecs * 1000;
}

// Keeps the file of each lock this process holds fresh, a third of its age at a time, so that
// whoever cannot see its flock takes it by age only once it is let go. Never destroyed: its
// thread may still run while the process ends; it ends whenever no lock is held. A child made
// by fork() keeps none of its parent's (they are the parent's to keep).
class Freshener
{
public:
    static Freshener &instance()
    {
        static Freshener *const keeper = new Freshener;
        return *keeper;
    }

    void keep(int fd, qint64 ageMs)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        const auto period = std::chrono::milliseconds(std::max<qint64>(ageMs / 3, 100));
        m_kept[fd] = {period, Clock::now() + period};
        if (!m_running) {
            m_running = true;
            std::thread([this] { run(); }).detach();
        }
        m_changed.notify_all();
    }

    // Before fd is closed: no touch of it is under way, or follows.
    void forget(int fd)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_kept.erase(fd);
        m_changed.notify_all();
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Kept
    {
        Clock::duration period;
        Clock::time_point next;
    };

    Freshener()
    {
        ::pthread_atfork([] { instance().m_mutex.lock(); }, [] { instance().m_mutex.unlock(); },
                         [] {
                             Freshener &self = instance();
                             self.m_kept.clear();
                             self.m_running = false;
                             self.m_mutex.unlock();
                         });
    }

    void run()
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        while (!m_kept.empty()) {
            Clock::time_point next = Clock::time_point::max();
            for (auto &kept : m_kept) {
                if (kept.second.next <= Clock::now()) {
                    // Its time, not its text: a file we may only read keeps the time it had.
                    ::futimens(kept.first, nullptr);
                    kept.second.next = Clock::now() + kept.second.period;
                }
                next = std::min(next, kept.second.next);
            }
            m_changed.wait_until(locker, next);
        }
        m_running = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Kept> m_kept;
    bool m_running = false;
};

// More is no holder's text.
const qint64 kMaxHolderBytes = 4096;

// An open descriptor, closed when it goes.
struct Pin
{
    int fd = -1;
    Pin() = default;
    Pin(const Pin &) = delete;
    Pin &operator=(const Pin &) = delete;
    ~Pin()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The holder the regular file open at fd names, found as entry.
// What the entry of a lock file tells of its holder: its owner and when it was last written.
FileLock::Holder entryHolder(const struct stat &entry)
{
    FileLock::Holder holder;
    holder.owner = FileLock::shownField(userNameOf(entry.st_uid));
    holder.written = QDateTime::fromMSecsSinceEpoch(qint64(entry.st_mtim.tv_sec) * 1000 + entry.st_mtim.tv_nsec / 1000000);
    holder.since = holder.written;
    return holder;
}

FileLock::Holder holderOf(int fd, const struct stat &entry)
{
    FileLock::Holder holder = entryHolder(entry);
    QByteArray text(int(kMaxHolderBytes), Qt::Uninitialized);
    qint64 done = 0;
    while (done < kMaxHolderBytes) {
        const ssize_t got = ::pread(fd, text.data() + done, size_t(kMaxHolderBytes - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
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
    // A writer's text that is none is read as a version before's file.
    static const QRegularExpression writer(QStringLiteral("^(?:%1)$").arg(WorkFileWriter::pattern()));
    if (writer.match(lines.value(5)).hasMatch())
        holder.writer = lines.at(5);
    bool timed = false;
    const qint64 since = lines.value(6).toLongLong(&timed);
    if (timed && since > 0)
        holder.since = QDateTime::fromMSecsSinceEpoch(since);
    return holder;
}

// With pinned, the file read stays open there: while it is, no other file gets its inode
// number, so (device, inode) tells it from whatever lies at the name later.
FileLock::Holder readHolderIn(const InsideFolder &folder, const QString &name, Pin *pinned = nullptr)
{
    struct stat found;
    if (!folder.stat(name, &found))
        return FileLock::Holder();
    FileLock::Holder holder = entryHolder(found);
    // A pipe or a device is never opened: a look at the entry first, the descriptor checked after.
    if (!S_ISREG(found.st_mode))
        return holder;
    int fd = folder.open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return holder;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sameEntry(opened, found)) {
        holder = holderOf(fd, found);
        if (pinned && pinned->fd < 0) {
            pinned->fd = fd;
            fd = -1;
        }
    }
    if (fd >= 0)
        ::close(fd);
    return holder;
}

// A holder of this computer and user whose process runs, as far as its text tells.
bool runsHere(const FileLock::Holder &holder)
{
    return holder.known && holder.host == FileLock::shownField(QSysInfo::machineHostName())
           && holder.user == FileLock::shownField(userName()) && processRuns(holder.pid, holder.program);
}

// The holder's process ended as far as this computer tells: by its writer's text, or a version
// before's by its host name and process.
bool endedHere(const FileLock::Holder &holder)
{
    if (!holder.writer.isEmpty())
        return WorkFileWriter::knownHere(holder.writer) == WorkFileWriter::Known::Gone;
    return holder.host == FileLock::shownField(QSysInfo::machineHostName()) && !processRuns(holder.pid, holder.program);
}

// A holder whose process may still run: one of this computer as the system tells (by its writer's
// text: computer, boot, pid namespace, process and its start; a version before's by its host name,
// user and process), any other always (nobody here can tell).
bool mayRun(const FileLock::Holder &holder)
{
    if (!holder.known)
        return false;
    if (!holder.writer.isEmpty())
        return WorkFileWriter::knownHere(holder.writer) != WorkFileWriter::Known::Gone;
    return holder.host != FileLock::shownField(QSysInfo::machineHostName()) || runsHere(holder);
}

// The holder's file was last written more than ms back. A time that cannot be read, or that lies
// further ahead than ms and an hour (a clock set wrong, a forged file), counts as no time and
// proves no fresh holder: a date never keeps a lock for ever. Less ahead (another computer's
// clock) counts as now.
bool olderThan(const FileLock::Holder &holder, qint64 ms)
{
    if (ms <= 0)
        return false;
    if (!holder.written.isValid())
        return true;
    const qint64 age = holder.written.msecsTo(QDateTime::currentDateTime());
    return age > ms || age < -std::max(ms, WorkFileWriter::kUntoldAgeSecs * 1000);
}

// A process holds "<lock>.breaking" only while it replaces a stale lock file: a mark older than
// this was left by a process killed meanwhile.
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
    m_errorCause = 0;
    return Attempt::Failed;
}

FileLock::Attempt FileLock::cannotMake(int cause, const QString &text)
{
    fail(cause == EROFS ? ReadOnlyError : CannotMakeError, text + QStringLiteral(": ") + systemError(cause));
    m_errorCause = cause;
    return Attempt::Failed;
}

int FileLock::makeWhole(const QString &name, InsideFolder::Rename how, bool lockIt)
{
    const QString temp = OwnWorkFiles::name(OwnWorkFiles::Kind::LockMaking, name);
    const QByteArray text = holderText();
    if (!writePrivate(temp, text))
        return -1;
    const bool ok = giveName(temp, name, how);
    const int cause = errno;
    m_folder.remove(temp);
    if (!ok) {
        errno = cause;
        return -1;
    }
    return openMade(name, text, lockIt);
}

bool FileLock::giveName(const QString &temp, const QString &name, InsideFolder::Rename how)
{
    if (how == InsideFolder::Rename::IfFree && m_hardLinks) {
        if (m_folder.link(temp, name))
            return true;
        if (errno == EEXIST)
            return false;
        m_hardLinks = false;   // none here (FAT)
    }
    return m_folder.rename(temp, name, how);
}

bool FileLock::writePrivate(const QString &temp, const QByteArray &text)
{
    const int fd = m_folder.open(temp, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    GroupRights::takeFrom(m_folder.fd(), fd);
    const bool ok = WholeWrite::writeAll(fd, text);   // a new file: written from its start
    const int cause = ok ? 0 : errno;
    ::close(fd);
    if (!ok) {
        m_folder.remove(temp);
        errno = cause;
    }
    return ok;
}

int FileLock::openMade(const QString &name, const QByteArray &text, bool lockIt)
{
    // On a FUSE mount that goes by paths (ntfs-3g, bindfs) each name of a hard link is a node of
    // its own: only a lock on what the lock's name opens excludes anyone. A process may lock the
    // file in the moment before we do: one that only looks lets go at once (it finds us fresh),
    // one that takes the file over (this process's own, or a version before's) keeps it, and we
    // take nothing.
    const int fd = m_folder.open(name, O_RDWR | O_NONBLOCK);
    bool ours = fd >= 0 && (!lockIt || lockMade(fd) || noNativeLocks(errno));
    if (ours) {
        QByteArray found(text.size() + 1, Qt::Uninitialized);
        struct stat opened;
        struct stat named;
        ours = ::pread(fd, found.data(), size_t(found.size()), 0) == text.size() && found.startsWith(text)
               && ::fstat(fd, &opened) == 0 && m_folder.stat(name, &named) && sameEntry(opened, named);
    }
    if (!ours) {
        if (fd >= 0)
            ::close(fd);
        errno = EEXIST;   // the name holds another's file, or another holds ours
        return -1;
    }
    return fd;
}

bool FileLock::lockMade(int fd)
{
    for (int tries = 1;; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries == kMadeTries)
            return false;
        QThread::msleep(1);
    }
}

bool FileLock::removeIfSame(const QString &name, int fd)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && m_folder.stat(name, &named) && sameEntry(opened, named)
           && m_folder.remove(name);
}

void FileLock::chooseWay()
{
    struct statvfs fs;
    if (!nativeLocks())
        m_way = &FileLock::byText;
    else if (::fstatvfs(m_folder.fd(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        m_way = &FileLock::byFlockReadOnly;
    else
        m_way = &FileLock::byFlock;
    m_hardLinks = true;
}

FileLock::Attempt FileLock::switchWay(Way way, const struct stat &found)
{
    m_way = way;
    return (this->*way)(found);
}

FileLock::Attempt FileLock::attempt()
{
    struct stat found;
    if (!m_folder.stat(m_name, &found)) {
        const int cause = errno;
        if (cause != ENOENT)
            return cannotMake(cause, QStringLiteral("cannot look at the lock file %1").arg(m_path));
        return makeFirst();
    }
    if (!S_ISREG(found.st_mode))
        return setAside(m_name, found);
    return (this->*m_way)(found);
}

FileLock::Attempt FileLock::makeFirst()
{
    const int fd = makeWhole(m_name, InsideFolder::Rename::IfFree, m_way != &FileLock::byText);
    if (fd >= 0) {
        m_fd = fd;
        return Attempt::Taken;
    }
    const int made = errno;
    if (made == EEXIST)
        return Attempt::Again;
    return cannotMake(made, QStringLiteral("cannot make the lock file %1").arg(m_path));
}

FileLock::Attempt FileLock::byFlock(const struct stat &found)
{
    const int fd = m_folder.open(m_name, O_RDWR | O_NONBLOCK);
    if (fd < 0 && errno == EROFS)   // mounted read-only meanwhile
        return switchWay(&FileLock::byFlockReadOnly, found);
    if (fd < 0 && errno == EACCES)
        return othersFile(found);
    // Gone since the look: a FUSE view (bindfs) still shows for a second a name removed below it,
    // where the name is free all the same.
    if (fd < 0 && errno == ENOENT)
        return makeFirst();
    if (fd < 0)
        return notOpened(errno);
    return lockFound(fd, found, [this](int held) { return holdLocked(held, true); },
                     [this](int cause) { return cannotMake(cause, QStringLiteral("cannot lock %1").arg(m_path)); });
}

FileLock::Attempt FileLock::byFlockReadOnly(const struct stat &found)
{
    return lockForReading(
        found,
        [this](int held) {
            m_fd = held;   // nothing can be made here: the lock on the file found holds
            return Attempt::Taken;
        },
        [this](int) {
            return cannotMake(EROFS, QStringLiteral("cannot lock %1 on a file system mounted read-only").arg(m_path));
        });
}

FileLock::Attempt FileLock::othersFile(const struct stat &found)
{
    return lockForReading(found, [this](int held) { return holdLocked(held, false); },
                          // NFS: an exclusive lock needs a descriptor open for writing
                          [this, &found](int) { return notOurs(found, true); });
}

FileLock::Attempt FileLock::lockForReading(const struct stat &found, const Locked &locked, const Refused &refused)
{
    const int fd = m_folder.open(m_name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES ? notOurs(found, false) : notOpened(errno);
    return lockFound(fd, found, locked, refused);
}

FileLock::Attempt FileLock::lockFound(int fd, const struct stat &found, const Locked &locked, const Refused &refused)
{
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !sameEntry(opened, found)) {
        ::close(fd);
        return Attempt::Again;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK || cause == EINTR)
            return busy();
        if (noNativeLocks(cause))
            return switchWay(&FileLock::byText, found);
        return refused(cause);
    }
    // The holder before us may have removed or replaced the file as it let go: then ours is no lock.
    struct stat named;
    if (!m_folder.stat(m_name, &named) || !sameEntry(named, found)) {
        ::close(fd);
        return Attempt::Again;
    }
    // A free flock proves only that nobody holds the file through this view of the folder.
    if (mayHoldElsewhere(holderOf(fd, opened))) {
        ::close(fd);
        return Attempt::Busy;
    }
    return locked(fd);
}

bool FileLock::mayHoldElsewhere(const Holder &holder)
{
    // This process's own file (another of its locks would hold it through this view, as the flock
    // tells), and one whose holder this computer tells gone, are taken.
    if (holder.writer == WorkFileWriter::thisProcess() || !mayRun(holder))
        return false;
    if (olderThan(holder, heldAgeMs(m_staleAgeMs)))
        return false;
    m_holder = holder;
    return true;
}

FileLock::Attempt FileLock::holdLocked(int fd, bool writable)
{
    // Held now, so nobody else uses it: a file with this process's text takes its place.
    const int fresh = makeWhole(m_name, InsideFolder::Rename::Replace, true);
    if (fresh >= 0 || errno == EEXIST) {   // ours, or another process took ours over
        ::close(fd);
        m_fd = fresh;
        return fresh >= 0 ? Attempt::Taken : Attempt::Again;
    }
    // The folder lets us make no file: the lock on the file found holds as well.
    if (writable) {   // nothing was read or written through fd yet: it writes from the start
        if (::ftruncate(fd, 0) != 0 || !WholeWrite::writeAll(fd, holderText()))
            qWarning().noquote() << "the lock file" << m_path << "names its old holder:" << systemError(errno);
    }
    m_fd = fd;
    return Attempt::Taken;
}

FileLock::Attempt FileLock::busy()
{
    m_holder = readHolderIn(m_folder, m_name);
    return Attempt::Busy;
}

FileLock::Attempt FileLock::notOpened(int cause)
{
    if (cause == ENOENT || cause == ELOOP || cause == EISDIR || cause == ENXIO)
        return Attempt::Again;   // changed since the look
    return fail(CannotMakeError, QStringLiteral("cannot open the lock file %1: %2").arg(m_path, systemError(cause)));
}

FileLock::Attempt FileLock::byText(const struct stat &found)
{
    // The file judged is kept open until it is replaced: a file put at the name since, even one
    // given its inode number again, is never taken for it.
    Pin pin;
    const Holder holder = readHolderIn(m_folder, m_name, &pin);
    if (mayRun(holder) && !olderThan(holder, m_staleAgeMs)) {
        m_holder = holder;
        return Attempt::Busy;
    }
    struct stat judged;
    if (pin.fd >= 0 && ::fstat(pin.fd, &judged) == 0)
        return breakStale(judged);
    return breakStale(found);   // a file we may not read: judged by its entry
}

FileLock::Attempt FileLock::breakStale(const struct stat &found)
{
    // Only the process that holds the mark replaces the stale file: two that both found it stale
    // would otherwise each put a file of their own in its place, the later one over the other's.
    const QString breaker = OwnWorkFiles::name(OwnWorkFiles::Kind::LockBreaker, m_name);
    const int mark = makeWhole(breaker, InsideFolder::Rename::IfFree, false);
    if (mark < 0) {
        if (errno != EEXIST) {
            const int cause = errno;
            return cannotMake(cause, QStringLiteral("cannot make %1").arg(m_folder.filePath(breaker)));
        }
        return markFound(breaker);
    }
    const Attempt result = replaceStale(found, breaker, mark);
    removeIfSame(breaker, mark);
    ::close(mark);
    return result;
}

FileLock::Attempt FileLock::markFound(const QString &breaker)
{
    struct stat other;
    if (!m_folder.stat(breaker, &other))
        return Attempt::Again;
    if (!S_ISREG(other.st_mode))
        return setAside(breaker, other);
    // Judged by the text of the mark that is there now; one changed since the look is looked at
    // again (a live process's mark is never moved for a stale one's sake).
    Pin pin;
    const Holder breaking = readHolderIn(m_folder, breaker, &pin);
    struct stat now;
    if (pin.fd >= 0 ? ::fstat(pin.fd, &other) != 0 : !m_folder.stat(breaker, &now) || !sameEntry(now, other))
        return Attempt::Again;
    if (mayRun(breaking) && !olderThan(breaking, kBreakerStaleMs)) {
        m_holder = breaking;
        return Attempt::Busy;
    }
    // Left by a process killed while it replaced the lock file (or no mark of ours at all): it
    // goes once it is looked at under a private name; one made meanwhile goes back.
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLookedAt, breaker);
    if (m_folder.rename(breaker, aside, InsideFolder::Rename::IfFree)) {
        struct stat moved;
        if (m_folder.stat(aside, &moved) && sameEntry(moved, other))
            m_folder.remove(aside);
        else
            m_folder.rename(aside, breaker, InsideFolder::Rename::IfFree);
    }
    return Attempt::Again;
}

FileLock::Attempt FileLock::replaceStale(const struct stat &found, const QString &breaker, int mark)
{
    struct stat now;
    if (!m_folder.stat(m_name, &now) || !sameEntry(now, found))
        return Attempt::Again;
    if (breakStep())
        breakStep()();
    // Never a rename over the name: a breaker that stalled past the mark's age finds another's
    // lock there by now. The file goes aside and is looked at; only the stale one found goes, and
    // ours takes the free name while the mark is still ours.
    const QString aside = OwnWorkFiles::name(OwnWorkFiles::Kind::LockLookedAt, m_name);
    if (!m_folder.rename(m_name, aside, InsideFolder::Rename::IfFree)) {
        if (errno == ENOENT)
            return Attempt::Again;
        const int cause = errno;
        return cannotMake(cause, QStringLiteral("cannot replace the lock file %1").arg(m_path));
    }
    struct stat moved;
    if (!m_folder.stat(aside, &moved) || !sameEntry(moved, found)) {
        m_folder.rename(aside, m_name, InsideFolder::Rename::IfFree);
        return Attempt::Again;
    }
    struct stat marked;
    struct stat ours;
    int fd = -1;
    if (m_folder.stat(breaker, &marked) && ::fstat(mark, &ours) == 0 && sameEntry(marked, ours))
        fd = makeWhole(m_name, InsideFolder::Rename::IfFree, false);
    else
        errno = EEXIST;   // stalled past the mark's age: another breaker goes on
    const int cause = errno;
    m_folder.remove(aside);
    if (fd < 0) {
        if (cause == EEXIST)
            return Attempt::Again;
        return cannotMake(cause, QStringLiteral("cannot make the lock file %1").arg(m_path));
    }
    m_fd = fd;
    return Attempt::Taken;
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

FileLock::Attempt FileLock::notOurs(const struct stat &found, bool opened)
{
    m_holder = readHolderIn(m_folder, m_name);
    m_holder.othersLock = true;
    const bool seen = locksSeenHere(m_folder.fd());
    qint64 pid = 0;
    const LockState state = seen ? lockState(found, &pid) : LockState::Unknown;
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
        const bool ended = m_holder.known && endedHere(m_holder);
        if (!ended && !olderThan(m_holder, m_staleAgeMs))
            return Attempt::Busy;
    }
    // No process holds it through this view of the folder; one elsewhere may.
    if (state == LockState::Free && mayHoldElsewhere(m_holder)) {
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
        return fail(OtherUserError, QStringLiteral("the lock file %1 of user %2 can %3 be locked by this user, nor "
                                                   "replaced: %4")
                                        .arg(m_path, m_holder.owner,
                                             opened ? QStringLiteral("be read but not") : QStringLiteral("neither be read nor"),
                                             why));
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
    chooseWay();
    QElapsedTimer waited;
    waited.start();
    int again = 0;
    for (;;) {
        switch (attempt()) {
        case Attempt::Taken:
            m_error = NoError;
            m_errorString.clear();
            m_holder = Holder();
            Freshener::instance().keep(m_fd, heldAgeMs(m_staleAgeMs));
            sweepLeftovers();
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Again:
            if (++again < kAttempts)
                continue;
            // Others keep making and letting go of it: looked at again after a pause, within the wait.
            if (waited.elapsed() < waitMs) {
                again = 0;
                QThread::msleep(kPollMs);
                continue;
            }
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
    Freshener::instance().forget(m_fd);
    // Removed while still held, so that no one takes a lock on a file that is going. Where it
    // cannot be, it names nobody from now on (a file we may only read names someone else).
    if (!removeIfSame(m_name, m_fd))
        (void)::ftruncate(m_fd, 0);
    ::close(m_fd);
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
