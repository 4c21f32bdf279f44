#pragma once

// Lock files that no running process holds, as a killed holder, another computer or another
// user leaves them: the rows of the tables of every user of FileLock. Each must be taken over
// at once, however fresh the file is; another computer's once this process has watched it
// unchanged for longer than the lock's stale age (nobody here can tell whether its holder runs,
// and that computer's clock is not this one's).

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QSysInfo>
#include <QtTest>

#include "filelock.h"

#include <functional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LockFileCases {

const uid_t kOtherUser = 65534;   // "nobody"

inline void addRows()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"empty", "one byte", "another computer, left long ago", "a process that ended",
                             "a live process of another program", "another user's", "another user's, owner only"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The pid of a process that has ended.
inline qint64 endedPid()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

inline QByteArray holderText(qint64 pid, const QByteArray &host, const QByteArray &user)
{
    return QByteArray::number(pid) + "\nvemo\n" + host + '\n' + user + '\n';
}

// This process looks at the lock file at path, which another computer's holder no longer keeps
// fresh, and then watches it unchanged for longer than any lock's stale age (an hour where it
// has none): the file left long ago, as this computer tells it.
inline bool watchUnchangedLong(const QString &path)
{
    FileLock look(path);
    if (look.tryLock(0))   // no holder kept it even at first sight
        return false;
    LockHolder::passTimeForTests(2LL * 3600 * 1000);
    return true;
}

// A lock file being made by a maker killed meanwhile: the guard held, an empty file at the name.
inline bool makeBeingMade(const QString &path)
{
    QFile file(path);
    return QDir().mkdir(path + QStringLiteral(".taking")) && file.open(QIODevice::WriteOnly);
}

// The guard beside the lock file at path as old as a killed maker's (its time on this computer).
inline bool ageGuard(const QString &path)
{
    const time_t when = ::time(nullptr) - 60;
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path + QStringLiteral(".taking")).constData(), times, 0) == 0;
}

// Writes the lock file of that kind at path.
inline bool make(const QString &path, const QString &kind)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QByteArray text;
    if (kind == QLatin1String("one byte"))
        text = "7";
    else if (kind.startsWith(QLatin1String("another computer")))   // and a pid that runs here
        text = holderText(::getpid(), "classroom-pc-17", "teacher");
    else if (kind == QLatin1String("a process that ended"))
        text = holderText(endedPid(), host, "root");
    else if (kind == QLatin1String("a live process of another program"))
        text = holderText(1, host, "root");
    else if (kind.startsWith(QLatin1String("another user's")))
        text = holderText(endedPid(), host, "root");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    // Its time says as much, which proves nothing: its clock is not this computer's.
    if (kind.endsWith(QLatin1String("long ago"))
        && (!file.flush() || !file.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime)))
        return false;
    file.close();
    // As a umask of 077 leaves it: the other user can neither read nor lock it.
    if (kind.endsWith(QLatin1String("owner only")))
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther))
        return false;
    return !kind.endsWith(QLatin1String("long ago")) || watchUnchangedLong(path);
}

// What a stranger may leave at a lock's name that is no lock file: each is set aside, never
// opened, followed or waited on.
inline QStringList strangerKinds()
{
    return {QStringLiteral("a folder"), QStringLiteral("a link to a file outside"), QStringLiteral("a link to a pipe"),
            QStringLiteral("a pipe"), QStringLiteral("a dangling link"), QStringLiteral("a link to a folder outside")};
}

inline void addStrangerRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : strangerKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// Puts that kind at path; what a link points to lies in outside (a file "outside.txt", a pipe
// "pipe", a folder "folder" with a file in it).
inline bool makeStranger(const QString &path, const QString &kind, const QString &outside)
{
    const QByteArray target = QFile::encodeName(path);
    const QString file = outside + QStringLiteral("/outside.txt");
    const QString pipe = outside + QStringLiteral("/pipe");
    const QString folder = outside + QStringLiteral("/folder");
    QFile text(file);
    if (!text.open(QIODevice::WriteOnly) || text.write("the teacher's own\n") != 18)
        return false;
    text.close();
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0666) != 0 || !QDir().mkpath(folder + QStringLiteral("/inner")))
        return false;
    if (kind == QLatin1String("a folder"))
        return QDir().mkpath(path + QStringLiteral("/inner"));
    if (kind == QLatin1String("a pipe"))
        return ::mkfifo(target.constData(), 0666) == 0;
    const QString to = kind == QLatin1String("a link to a file outside") ? file
                       : kind == QLatin1String("a link to a pipe")       ? pipe
                       : kind == QLatin1String("a link to a folder outside") ? folder
                                                                           : outside + QStringLiteral("/nothing");
    return ::symlink(QFile::encodeName(to).constData(), target.constData()) == 0;
}

// What a stranger left still lies beside the lock, as it was (a link pointing where it did).
inline bool strangerKept(const QString &asideFolder, const QString &lockName, const QString &kind, const QString &outside)
{
    const QStringList aside = QDir(asideFolder).entryList({lockName + QStringLiteral(".notalock-*")},
                                                         QDir::AllEntries | QDir::System | QDir::Hidden);
    if (aside.size() != 1)
        return false;
    const QString path = QDir(asideFolder).filePath(aside.first());
    const QFileInfo info(path);
    QFile file(outside + QStringLiteral("/outside.txt"));
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != "the teacher's own\n"
        || !QFileInfo(outside + QStringLiteral("/folder/inner")).isDir())
        return false;
    if (kind == QLatin1String("a folder"))
        return info.isDir() && !info.isSymLink() && QFileInfo(path + QStringLiteral("/inner")).isDir();
    if (kind == QLatin1String("a pipe")) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    return info.isSymLink() && info.symLinkTarget().startsWith(outside);
}

// The row's attempt runs as another user than the lock file's owner (runAs()).
inline bool needsOtherUser(const QString &kind)
{
    return kind.startsWith(QLatin1String("another user's"));
}

// Only root can switch to another user: such rows are skipped elsewhere.
inline bool canSwitchUser()
{
    return ::geteuid() == 0;
}

// Gives the folder tree to the other user, but for the files in keep.
inline bool giveToOtherUser(const QString &folder, const QStringList &keep = QStringList())
{
    auto give = [&keep](const QString &path) {
        return keep.contains(path) || ::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
    };
    bool ok = give(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = give(it.next()) && ok;
    return ok;
}

inline mode_t currentUmask()
{
    const mode_t current = ::umask(022);
    ::umask(current);
    return current;
}

// The result of a child that did not end by itself within the guard's time.
const int kHung = -2;

// Runs work in a child process: the user uid with the primary group gid and the other groups
// groups (only root can switch; with uid 0 the child stays who this process is), with that
// umask. Its result; -1 when the child could not switch or died, kHung when it did not end
// within withinMs (it is killed then: a hang is the fault).
inline int runAsUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups, mode_t umask,
                     const std::function<int()> &work, int withinMs = 60000)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::umask(umask);
        if (uid != 0
            && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(99);
        const int result = work();
        std::fflush(nullptr);
        ::_exit(result);
    }
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0)
            return -1;
        if (waited.elapsed() > withinMs) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kHung;
        }
        QTest::qWait(10);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return -1;
    return WEXITSTATUS(status);
}

// Runs work in a child process that is the other user when asOther, else in this process; its
// result, or -1 when the child could not switch or did not end by itself.
inline int runAs(bool asOther, const std::function<int()> &work)
{
    if (!asOther)
        return work();
    return runAsUser(kOtherUser, kOtherUser, {}, currentUmask(), work);
}

// Runs work in a child process of this user, killed when it does not end within withinMs.
inline int runGuarded(const std::function<int()> &work, int withinMs = 20000)
{
    return runAsUser(0, 0, {}, currentUmask(), work, withinMs);
}

} // namespace LockFileCases
