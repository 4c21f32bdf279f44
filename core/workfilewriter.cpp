#include "workfilewriter.h"

#include "sha256.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUnknown[] = "x";
const int kBootDigits = 12;
const int kComputerDigits = 12;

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

// This computer: its machine id, as applications are to use it (a digest of their own), with its
// host name, which computers copied from one disk image are given apart. A computer whose name
// changes is another one from then on: its files are judged by their age.
QString thisComputer()
{
    static const QString computer = [] {
        // The system's own first; D-Bus's copy where a system has no other.
        QByteArray machine;
        if (!readSmall("/etc/machine-id", &machine) || machine.trimmed().isEmpty())
            readSmall("/var/lib/dbus/machine-id", &machine);
        machine = machine.trimmed();
        if (machine.isEmpty())
            return QString::fromLatin1(kUnknown);
        const QByteArray digest = Sha256::hex("vemo work file writer\n" + machine + '\n' + QSysInfo::machineHostName().toUtf8());
        return digest.size() < kComputerDigits ? QString::fromLatin1(kUnknown) : QString::fromLatin1(digest.left(kComputerDigits));
    }();
    return computer;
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

struct ProcessInfo
{
    char state = 0;
    QByteArray start;   // clock ticks after the boot
};

// The state and start time of a process of this namespace; false with errno where it is not
// there (ENOENT) or cannot be read.
bool processInfo(qint64 pid, ProcessInfo *process)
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

// What a writer's text says: a version before wrote it without the computer ("" then).
struct Writer
{
    QString computer;
    QString boot;
    QString space;
    QString pid;
    QString start;
};

bool parse(const QString &text, Writer *writer)
{
    const QStringList fields = text.split(QLatin1Char('-'));
    if (fields.size() != 4 && fields.size() != 5)
        return false;
    const int first = fields.size() - 4;
    writer->computer = first ? fields.at(0) : QString();
    writer->boot = fields.at(first);
    writer->space = fields.at(first + 1);
    writer->pid = fields.at(first + 2);
    writer->start = fields.at(first + 3);
    return true;
}

bool told(const QString &field)
{
    return !field.isEmpty() && field != QLatin1String(kUnknown);
}

enum class Process { Ended, Runs, Untold };

// A writer of this boot: whether its process runs, as far as this computer can tell.
Process processOf(const Writer &writer)
{
    if (writer.space != pidNamespace() || !told(writer.space))
        return Process::Untold;   // its number names another process here
    bool ok = false;
    const qint64 pid = writer.pid.toLongLong(&ok);
    if (!ok || pid <= 0 || !told(writer.start))
        return Process::Untold;
    ProcessInfo process;
    if (!processInfo(pid, &process)) {
        if (errno != ENOENT && errno != ESRCH)
            return Process::Untold;
        // Not shown does not prove gone: /proc may hide other users' processes (hidepid), and
        // one that is there but hidden cannot be told from another that took its number since.
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH ? Process::Ended : Process::Untold;
    }
    // Another process has the number since, or the writer ended and waits to be reaped.
    const bool ended = process.start != writer.start.toLatin1() || process.state == 'Z' || process.state == 'X';
    return ended ? Process::Ended : Process::Runs;
}

// The entry was last written more than kUntoldAgeSecs ago, by this computer's clock.
bool writtenLongAgo(int folderFd, const QString &entry)
{
    struct stat st;
    if (entry.isEmpty() || ::fstatat(folderFd, QFile::encodeName(entry).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtim.tv_sec) > WorkFileWriter::kUntoldAgeSecs;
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
        ProcessInfo self;
        const QString start = processInfo(pid, &self) ? QString::fromLatin1(self.start) : QString::fromLatin1(kUnknown);
        text = QStringList{thisComputer(), bootOfThisComputer(), pidNamespace(), QString::number(pid), start}.join(
            QLatin1Char('-'));
        known = pid;
    }
    return text;
}

QString computer()
{
    const QString computer = thisComputer();
    return computer == QLatin1String(kUnknown) ? QString() : computer;
}

QString pattern()
{
    return QStringLiteral("(?:(?:[0-9a-f]{%1}|x)-)?(?:[0-9a-f]{%2}|x)-(?:[0-9a-f]+|x)-(?:[0-9]+|x)-(?:[0-9]+|x)")
        .arg(kComputerDigits)
        .arg(kBootDigits);
}

Known knownHere(const QString &text)
{
    Writer writer;
    if (!parse(text, &writer))
        return Known::Untold;
    const QString boot = bootOfThisComputer();
    // A boot id is drawn anew at every start: one boot of one computer writes it.
    if (told(writer.boot) && writer.boot == boot) {
        switch (processOf(writer)) {
        case Process::Ended:
            return Known::Gone;
        case Process::Runs:
            return Known::Runs;
        case Process::Untold:
            return Known::Untold;
        }
    }
    if (told(writer.boot) && told(boot) && told(writer.computer) && writer.computer == thisComputer())
        return Known::Gone;   // its boot is over
    return Known::Untold;
}

bool isGone(const QString &text, int folderFd, const QString &entry)
{
    switch (knownHere(text)) {
    case Known::Gone:
        return true;
    case Known::Runs:
        return false;
    case Known::Untold:
        break;
    }
    return writtenLongAgo(folderFd, entry);
}

} // namespace WorkFileWriter
