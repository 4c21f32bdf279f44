#include "programlauncher.h"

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
