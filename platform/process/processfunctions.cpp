/*
 * Finds a running program by walking the numeric entries of /proc and matching each executable
 * link against a file name and a folder, and kills a process by its id. findProcessByName hands
 * the install folder to findProcessByNameIn, which reads links through executableOf. No search
 * result is cached, so each search lists /proc afresh.
 */
#include "processfunctions.h"

#include "programfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace ProcessFunctions {

namespace {

// ASCII-only case folding: the name comparison of the look-up ignores case like _stricmp.
QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return out;
}

QString cleanFolder(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    const QFileInfo info(folder);
    // The canonical path is empty for a folder that no longer exists; the absolute path then still
    // allows a comparison.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

std::vector<ProcessId> processIds()
{
    std::vector<ProcessId> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        // Entries such as "self" or "sys" fail to parse and drop out here.
        const uint id = entry.toUInt(&ok);
        if (ok && id > 0)
            ids.push_back(ProcessId(id));
    }
    // Sorted as numbers, since by name "10" would come before "9" and the lowest id must win.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

QString installFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString executableOf(ProcessId pid)
{
    const QByteArray link = QByteArray("/proc/") + QByteArray::number(pid) + "/exe";
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    // readlink cuts a long path without an error, so a full buffer counts as a failure: 4095 bytes
    // is the longest path accepted.
    if (n <= 0 || n >= buffer.size())
        return QString();
    QString path = QFile::decodeName(buffer.left(int(n)));
    // The kernel marks an executable replaced since the start (an update swapped it).
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

bool findProcessByNameIn(const QString &folder, const char *exeName, ProcessId *pid)
{
    if (!exeName || !*exeName || !pid)
        return false;
    const QString given = QString::fromLocal8Bit(exeName);
    const QString name = ProgramFiles::executableName(given);
    if (name.isEmpty() || given.contains(QLatin1Char('/')))
        return false;
    const QString wantedFolder = cleanFolder(folder);
    if (wantedFolder.isEmpty())
        return false;
    // Our programs carry the platform's names; a course disk's program keeps its own ("x.exe").
    const QString wantedName = asciiLower(name);
    const QString wantedGiven = asciiLower(given);
    const ProcessId self = ProcessId(::getpid());
    for (ProcessId id : processIds()) {
        if (id == self)
            continue;
        const QString exe = executableOf(id);
        if (exe.isEmpty())
            continue;
        const QFileInfo info(exe);
        const QString fileName = asciiLower(info.fileName());
        if (fileName != wantedName && fileName != wantedGiven)
            continue;
        // The folder is compared last because resolving it goes to the file system, and few
        // processes pass the name test.
        if (cleanFolder(info.absolutePath()) != wantedFolder)
            continue;
        *pid = id;
        return true;
    }
    return false;
}

bool findProcessByName(const char *exeName, ProcessId *pid)
{
    return findProcessByNameIn(installFolder(), exeName, pid);
}

bool killProcess(ProcessId pid)
{
    // kill() takes zero as the caller's own process group and negative ids as groups too;
    // 4294967295 would become -1, every process we may signal.
    if (pid == 0 || pid > ProcessId(INT32_MAX) || pid == ProcessId(::getpid()))
        return false;
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

} // namespace ProcessFunctions
