#include "lockholder.h"

#include "filewatch.h"

#include "shownname.h"
#include "workfilewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace {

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
        const passwd *entry = ::getpwuid(uid);
        name = entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
        known = uid;
    }
    return name;
}

QString programName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("vemo") : name;
}

QString thisHost()
{
    return ShownName::of(QSysInfo::machineHostName());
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

// A holder of this computer and user whose process runs, as far as its text tells.
bool runsHere(const LockHolder &holder)
{
    return holder.known && holder.host == thisHost() && holder.user == ShownName::of(userName())
           && processRuns(holder.pid, holder.program);
}

// The holder's file was last written more than ms back by this computer's clock (the holder's
// too: this computer's own). A time that cannot be read, or that lies further ahead than ms and
// an hour (a clock set back since), counts as no time and proves no fresh holder: a date never
// keeps a lock for ever. Less ahead counts as now.
bool olderThan(const LockHolder &holder, qint64 ms)
{
    if (ms <= 0)
        return false;
    if (!holder.written.isValid())
        return true;
    const qint64 age = holder.written.msecsTo(QDateTime::currentDateTime());
    return age > ms || age < -std::max(ms, WorkFileWriter::kUntoldAgeSecs * 1000);
}

// More is no holder's text.
const qint64 kMaxHolderBytes = 4096;

// Keeps the file of each lock this process holds fresh, a third of its age at a time, so that
// whoever cannot see its flock takes it only once it is let go. Never destroyed: its thread may
// still run while the process ends; it ends whenever no lock is held. A child made by fork()
// keeps none of its parent's (they are the parent's to keep).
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
                             // The parent's thread may have been waiting on it: the child has no
                             // such thread, and a condition that counts it would wait for it for ever.
                             new (&self.m_changed) std::condition_variable;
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
                    // Its time, not its text: a file we may only read keeps the time it had. The
                    // time is given, never UTIME_NOW, which a share (gvfs) takes as 1970 each time.
                    struct timespec now[2];
                    ::clock_gettime(CLOCK_REALTIME, &now[0]);
                    now[1] = now[0];
                    ::futimens(kept.first, now);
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

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void LockHolder::stamp(const struct stat &entry)
{
    m_stamp = FileWatch::of(entry, m_stamp.text);
}

bool LockHolder::stoppedFreshening() const
{
    // Touched every third of the age: past half of it, one touch at least did not come.
    return judgedByItsFile() && staleAfterMs > 0 && unchangedMs > staleAfterMs / 2;
}

qint64 LockHolder::staleInMs() const
{
    return judgedByItsFile() && staleAfterMs > 0 ? std::max<qint64>(staleAfterMs - unchangedMs, 0) : -1;
}

// What a lock file says: "<pid>\n<program>\n<computer>\n<user>\n<word>\n<writer>\n<since>\n". The
// random word tells one making of the file from every other (a process makes many; two computers
// may share a name); the writer (WorkFileWriter) tells whether this computer can judge the holder;
// since is when it was made, in ms after 1970 (the file's time is kept fresh while it is held).
// Versions before wrote the first five lines.
QByteArray LockHolder::textOfThisProcess()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + programName().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + userName().toUtf8() + '\n'
           + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '\n'
           + WorkFileWriter::thisProcess().toLatin1() + '\n'
           + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
}

LockHolder LockHolder::ofEntry(const struct stat &entry)
{
    LockHolder holder;
    holder.owner = ShownName::ofAccount(entry.st_uid);
    holder.written = QDateTime::fromMSecsSinceEpoch(qint64(entry.st_mtim.tv_sec) * 1000 + entry.st_mtim.tv_nsec / 1000000);
    holder.since = holder.written;
    holder.stamp(entry);
    return holder;
}

LockHolder LockHolder::read(int fd, const struct stat &entry)
{
    LockHolder holder = ofEntry(entry);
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
    holder.m_stamp.text = qHash(text);
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (lines.size() < 4)
        return holder;
    bool ok = false;
    holder.pid = lines.at(0).toLongLong(&ok);
    holder.program = ShownName::of(lines.at(1));
    holder.host = ShownName::of(lines.at(2));
    holder.user = ShownName::of(lines.at(3));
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

LockHolder LockHolder::readIn(const InsideFolder &folder, const QString &name, int *pinnedFd)
{
    struct stat found;
    if (!folder.stat(name, &found))
        return LockHolder();
    LockHolder holder = ofEntry(found);
    // A pipe or a device is never opened: a look at the entry first, the descriptor checked after.
    if (!S_ISREG(found.st_mode))
        return holder;
    int fd = folder.open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return holder;
    struct stat opened;
    if (InsideFolder::lookAtOpened(fd, &opened) && S_ISREG(opened.st_mode) && sameEntry(opened, found)) {
        // The times as the open found them (a network file system looks again at an open).
        holder = read(fd, opened);
        if (pinnedFd && *pinnedFd < 0) {
            *pinnedFd = fd;
            fd = -1;
        }
    }
    if (fd >= 0)
        ::close(fd);
    return holder;
}

void LockHolder::nameProcessHere(qint64 processId)
{
    pid = processId;
    program = ShownName::of(commandOf(processId));
    host = thisHost();
    user = owner;
    known = !program.isEmpty();
}

bool LockHolder::mayRun() const
{
    if (!known)
        return false;
    if (!writer.isEmpty())
        return WorkFileWriter::knownHere(writer) != WorkFileWriter::Known::Gone;
    return host != thisHost() || runsHere(*this);
}

bool LockHolder::endedHere() const
{
    if (!writer.isEmpty())
        return WorkFileWriter::knownHere(writer) == WorkFileWriter::Known::Gone;
    return host == thisHost() && !processRuns(pid, program);
}

bool LockHolder::judgedHere() const
{
    if (!known)
        return false;
    if (!writer.isEmpty())
        return WorkFileWriter::knownHere(writer) == WorkFileWriter::Known::Runs;
    return runsHere(*this);
}

bool LockHolder::keepsFresh(qint64 ageMs)
{
    if (judgedHere())
        return !olderThan(*this, ageMs);
    const qint64 now = FileWatch::now();
    seenSinceMs = FileWatch::seenSince(m_stamp, now);
    unchangedMs = now - seenSinceMs;
    staleAfterMs = std::max<qint64>(ageMs, 0);
    return ageMs <= 0 || unchangedMs < ageMs;
}

void LockHolder::keepFresh(int fd, qint64 ageMs)
{
    Freshener::instance().keep(fd, ageMs);
}

void LockHolder::letGo(int fd)
{
    Freshener::instance().forget(fd);
}

void LockHolder::passTimeForTests(qint64 ms)
{
    FileWatch::passTimeForTests(ms);
}
