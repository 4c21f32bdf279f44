#include "filelock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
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

QString userName()
{
    const uid_t uid = ::geteuid();
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

QString programName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("vemo") : name;
}

// The process runs and, as far as the system tells, is that program (a number used again after
// a restart is another program's).
bool processRuns(qint64 pid, const QString &program)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return true;
    const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    // The system keeps 15 bytes of a name.
    return name.isEmpty() || program.left(15) == name;
}

// The file at path is still the one fd has open (not removed or replaced meanwhile).
bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// File systems that answer a flock with these have no locks of their own.
bool noNativeLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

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

FileLock::Holder FileLock::readHolder(const QString &path)
{
    Holder holder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return holder;
    const QStringList lines = QString::fromUtf8(file.read(4096)).split(QLatin1Char('\n'));
    holder.since = QFileInfo(path).lastModified();
    if (lines.size() < 4)
        return holder;
    bool ok = false;
    holder.pid = lines.at(0).toLongLong(&ok);
    holder.program = lines.at(1);
    holder.host = lines.at(2);
    holder.user = lines.at(3);
    holder.known = ok && holder.pid > 0 && !holder.host.isEmpty() && !holder.user.isEmpty();
    return holder;
}

bool FileLock::writeHolder(int fd)
{
    // Not synced: the text only names the holder, the system's lock is what holds.
    const QByteArray text = QByteArray::number(qint64(::getpid())) + '\n' + programName().toUtf8() + '\n'
                            + QSysInfo::machineHostName().toUtf8() + '\n' + userName().toUtf8() + '\n';
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.constData(), size_t(text.size()), 0) == text.size();
}

FileLock::Attempt FileLock::attempt()
{
    const QByteArray path = QFile::encodeName(m_path);
    bool writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == EACCES) {
        // Another user's lock file: a lock on it needs no writing.
        writable = false;
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        const int cause = errno;
        m_error = CannotMakeError;
        m_errorString = QStringLiteral("cannot open the lock file %1: %2").arg(m_path, systemError(cause));
        m_holder = readHolder(m_path);
        return Attempt::Failed;
    }
    if (!nativeLocks())
        return attemptWithoutNativeLocks(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        if (noNativeLocks(cause))
            return attemptWithoutNativeLocks(fd);
        ::close(fd);
        if (cause == EWOULDBLOCK || cause == EINTR) {
            m_holder = readHolder(m_path);
            return Attempt::Busy;
        }
        m_error = CannotMakeError;
        m_errorString = QStringLiteral("cannot lock %1: %2").arg(m_path, systemError(cause));
        return Attempt::Failed;
    }
    // The holder before us may have removed the file as it let go: then ours is no lock.
    if (!sameFile(fd, path)) {
        ::close(fd);
        return Attempt::Again;
    }
    if (!writable) {
        // Held now, so no one else uses it: a file of our own takes its place where the folder
        // allows; elsewhere the lock on the other user's file holds as well.
        if (::unlink(path.constData()) == 0) {
            ::close(fd);
            return Attempt::Again;
        }
    } else {
        writeHolder(fd);
    }
    m_fd = fd;
    return Attempt::Taken;
}

FileLock::Attempt FileLock::attemptWithoutNativeLocks(int fd)
{
    ::close(fd);
    const QByteArray path = QFile::encodeName(m_path);
    const Holder holder = readHolder(m_path);
    const bool stale = !holder.known || holder.host != QSysInfo::machineHostName() || holder.user != userName()
                       || !processRuns(holder.pid, holder.program)
                       || (m_staleAgeMs > 0 && holder.since.msecsTo(QDateTime::currentDateTime()) > m_staleAgeMs);
    if (!stale) {
        m_holder = holder;
        return Attempt::Busy;
    }
    // Only a file made here and now is ours: the stale one goes first.
    ::unlink(path.constData());
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return Attempt::Again;
        const int cause = errno;
        m_error = CannotMakeError;
        m_errorString = QStringLiteral("cannot make the lock file %1: %2").arg(m_path, systemError(cause));
        return Attempt::Failed;
    }
    writeHolder(fd);
    m_fd = fd;
    return Attempt::Taken;
}

bool FileLock::tryLock(int waitMs)
{
    if (isLocked())
        return true;
    m_error = NoError;
    m_errorString.clear();
    m_holder = Holder();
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
    const QByteArray path = QFile::encodeName(m_path);
    if (sameFile(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}
