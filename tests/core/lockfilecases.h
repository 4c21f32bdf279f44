#pragma once

// Lock files that no running process holds, as a killed holder, another computer or another
// user leaves them: the rows of the tables of every user of FileLock. Each must be taken over
// at once, however fresh the file is.

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QSysInfo>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LockFileCases {

const uid_t kOtherUser = 65534;   // "nobody"

inline void addRows()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"empty", "one byte", "another computer", "a process that ended",
                             "a live process of another program", "another user's"})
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

// Writes the lock file of that kind at path.
inline bool make(const QString &path, const QString &kind)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QByteArray text;
    if (kind == QLatin1String("one byte"))
        text = "7";
    else if (kind == QLatin1String("another computer"))   // and a pid that runs here
        text = holderText(::getpid(), "classroom-pc-17", "teacher");
    else if (kind == QLatin1String("a process that ended"))
        text = holderText(endedPid(), host, "root");
    else if (kind == QLatin1String("a live process of another program"))
        text = holderText(1, host, "root");
    else if (kind == QLatin1String("another user's"))
        text = holderText(endedPid(), host, "root");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
}

// The row's attempt runs as another user than the lock file's owner (runAs()).
inline bool needsOtherUser(const QString &kind)
{
    return kind == QLatin1String("another user's");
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

// Runs work in a child process that is the other user when asOther, else this one; its result,
// or -1 when the child could not switch or did not end by itself.
inline int runAs(bool asOther, const std::function<int()> &work)
{
    if (!asOther)
        return work();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(99);
        const int result = work();
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace LockFileCases
