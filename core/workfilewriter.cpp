#include "workfilewriter.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const char kUnknown[] = "x";
const int kBootDigits = 12;

// A small file of /proc or /sys, whole; false where it cannot be read (errno says why).
bool readSmall(const QByteArray &path, QByteArray *text)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    ssize_t got;
    do
        got = ::read(fd, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    const int cause = errno;
    ::close(fd);
    errno = cause;
    if (got < 0)
        return false;
    *text = QByteArray(buffer, int(got));
    return true;
}

// The boot of this computer: the first digits of the kernel's boot id, new at every start.
QString bootOfThisComputer()
{
    static const QString boot = [] {
        QByteArray id;
        if (!readSmall("/proc/sys/kernel/random/boot_id", &id))
            return QString::fromLatin1(kUnknown);
        const QByteArray digits = id.trimmed().replace('-', QByteArray()).toLower();
        if (digits.size() < kBootDigits)
            return QString::fromLatin1(kUnknown);
        return QString::fromLatin1(digits.left(kBootDigits));
    }();
    return boot;
}

// The pid namespace of this process (its inode, in hex): numbers of processes are its own.
QString pidNamespace()
{
    static const QString space = [] {
        char link[64];
        const ssize_t size = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
        if (size <= 0)
            return QString::fromLatin1(kUnknown);
        const QByteArray text(link, int(size));   // "pid:[4026531836]"
        const int open = text.indexOf('[');
        const int close = text.indexOf(']');
        bool ok = false;
        const quint64 inode = open >= 0 && close > open ? text.mid(open + 1, close - open - 1).toULongLong(&ok) : 0;
        return ok ? QString::number(inode, 16) : QString::fromLatin1(kUnknown);
    }();
    return space;
}

struct Process
{
    char state = 0;
    QByteArray start;   // clock ticks after the boot
};

// The state and start time of a process of this namespace; false with errno where it is not
// there (ENOENT) or cannot be read.
bool processInfo(qint64 pid, Process *process)
{
    QByteArray stat;
    if (!readSmall("/proc/" + QByteArray::number(pid) + "/stat", &stat))
        return false;
    // "<pid> (<name>) <state> ...": the name may hold anything, so fields count from its end.
    const int end = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(end + 1).simplified().split(' ');
    const int kState = 0;
    const int kStart = 19;   // field 22 of the file
    if (end < 0 || fields.size() <= kStart || fields.at(kState).isEmpty()) {
        errno = EINVAL;
        return false;
    }
    process->state = fields.at(kState).at(0);
    process->start = fields.at(kStart);
    return true;
}

} // namespace

namespace WorkFileWriter {

QString thisProcess()
{
    // Looked up once per process (a child made by fork() is a process of its own).
    static QMutex mutex;
    static qint64 known = 0;
    static QString text;
    const qint64 pid = ::getpid();
    QMutexLocker locker(&mutex);
    if (pid != known) {
        Process self;
        const QString start = processInfo(pid, &self) ? QString::fromLatin1(self.start) : QString::fromLatin1(kUnknown);
        text = QStringList{bootOfThisComputer(), pidNamespace(), QString::number(pid), start}.join(QLatin1Char('-'));
        known = pid;
    }
    return text;
}

QString pattern()
{
    return QStringLiteral("(?:[0-9a-f]{%1}|x)-(?:[0-9a-f]+|x)-(?:[0-9]+|x)-(?:[0-9]+|x)").arg(kBootDigits);
}

bool isGone(const QString &writer, int folderFd)
{
    const QStringList fields = writer.split(QLatin1Char('-'));
    if (fields.size() != 4 || fields.contains(QLatin1String(kUnknown)))
        return false;
    const QString boot = bootOfThisComputer();
    if (boot == QLatin1String(kUnknown))
        return false;
    if (fields.at(0) != boot)
        return !mayBeShared(folderFd);   // its boot is over, or it wrote on another computer's disk
    if (fields.at(1) != pidNamespace())
        return false;   // its number names another process here
    bool ok = false;
    const qint64 pid = fields.at(2).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    Process process;
    if (!processInfo(pid, &process)) {
        if (errno != ENOENT && errno != ESRCH)
            return false;
        // Not shown does not prove gone: /proc may hide other users' processes (hidepid).
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    }
    // Another process has the number since, or the writer ended and waits to be reaped.
    return process.start != fields.at(3).toLatin1() || process.state == 'Z' || process.state == 'X';
}

bool mayBeShared(int folderFd)
{
    struct statfs fs;
    if (::fstatfs(folderFd, &fs) != 0)
        return true;
    switch (quint32(fs.f_type)) {
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x65735546:   // FUSE (sshfs, ntfs-3g, bindfs and the like: nobody here can tell)
    case 0x00C36400:   // Ceph
    case 0x01021997:   // 9P
    case 0x5346414F:   // AFS
    case 0x73757245:   // Coda
    case 0x7461636F:   // OCFS2
    case 0x01161970:   // GFS2
    case 0x0BD00BD0:   // Lustre
        return true;
    default:
        return false;
    }
}

} // namespace WorkFileWriter
