#include "programlauncher.h"

#include "insidefolder.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#include <unistd.h>

namespace {
class ProcessProgramLauncher : public ProgramLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory, qint64 *pid) override
    {
        QString folder = workingDirectory;
        if (folder.isEmpty())
            folder = QFileInfo(program).absolutePath();
        return QProcess::startDetached(program, arguments, folder, pid);
    }
};

ProcessProgramLauncher &systemLauncher()
{
    static ProcessProgramLauncher launcher;
    return launcher;
}

ProgramLauncher *g_launcher = nullptr;
} // namespace

ProgramLauncher::~ProgramLauncher() = default;

bool ProgramLauncher::canRun(const QString &program)
{
    const QFileInfo info(program);
    if (!info.isFile())
        return false;
#ifdef Q_OS_WIN
    return info.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
#else
    if (!info.isExecutable())
        return false;
    // Disks made for Windows carry their programs as "MZ" executables, often with every file
    // marked executable by the file system. What a disk brings is opened as a regular file only,
    // without waiting (the name as resolved: a link on the disk to its program is followed).
    const QFileInfo file(info.canonicalFilePath());
    const int fd = InsideFolder(file.absolutePath()).openToRead(file.fileName());
    if (fd < 0)
        return false;
    char head[2];
    ssize_t got;
    do
        got = ::read(fd, head, sizeof head);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    return !(got == 2 && head[0] == 'M' && head[1] == 'Z');
#endif
}

ProgramLauncher *ProgramLauncher::instance()
{
    return g_launcher ? g_launcher : &systemLauncher();
}

ProgramLauncher *ProgramLauncher::setInstance(ProgramLauncher *launcher)
{
    ProgramLauncher *previous = instance();
    g_launcher = launcher;
    return previous;
}
