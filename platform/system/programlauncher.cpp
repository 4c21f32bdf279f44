#include "programlauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
    // marked executable by the file system.
    QFile file(program);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !file.read(2).startsWith("MZ");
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
