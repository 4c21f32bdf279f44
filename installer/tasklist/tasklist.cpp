/*
 * Answers whether a program runs by listing the numeric folders of /proc, asking ProcessFunctions
 * for each one's executable and comparing file names. Each call takes a fresh list, and nothing is
 * kept between calls.
 */
#include "tasklist.h"

#include "processfunctions.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace TaskList {

namespace {

std::vector<ProcessFunctions::ProcessId> processIds()
{
    std::vector<ProcessFunctions::ProcessId> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const uint id = entry.toUInt(&ok);
        // Folders such as "sys" do not parse as a number and drop out here.
        if (ok && id > 0)
            ids.push_back(ProcessFunctions::ProcessId(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString exeFileNameOf(ProcessFunctions::ProcessId pid)
{
    const QString exe = ProcessFunctions::executableOf(pid);
    return exe.isEmpty() ? QString() : QFileInfo(exe).fileName();
}

} // namespace

bool isTaskRunning(const QString &exeName)
{
    if (exeName.isEmpty() || exeName.contains(QLatin1Char('/')) || exeName.contains(QLatin1Char('\\')))
        return false;
    // Our programs carry their Windows names in the installer script.
    const QLatin1String suffix(".exe");
    // "vemo.exe" gives "vemo"; "vemo" or a bare ".exe" leaves built empty, and the loop then
    // compares the full name alone.
    const QString built = exeName.endsWith(suffix) && exeName.size() > suffix.size()
                              ? exeName.left(exeName.size() - suffix.size())
                              : QString();
    for (ProcessFunctions::ProcessId pid : processIds()) {
        const QString name = exeFileNameOf(pid);
        // A process can end after the listing, so an empty name is passed over and the search goes
        // on.
        if (name.isEmpty())
            continue;
        if (name == exeName || (!built.isEmpty() && name == built))
            return true;
    }
    return false;
}

} // namespace TaskList
