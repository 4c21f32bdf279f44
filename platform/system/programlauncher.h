#pragma once

#include <QString>
#include <QStringList>

// Starts programs detached from this process. Every start of the shell goes through
// ProgramLauncher::instance(), so that tests can put a recorder in its place.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher();

    // Arguments travel as a list (never through a shell); an empty working folder
    // means the program's own folder. True when the program was started.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory, qint64 *pid = nullptr) = 0;

    // Whether program can run on this system: a regular file we may execute, and not a
    // program made for another system (a Windows program on a course disk, say).
    static bool canRun(const QString &program);

    static ProgramLauncher *instance();
    // Installs a launcher (not owned); nullptr puts the real one back. Returns the previous one.
    static ProgramLauncher *setInstance(ProgramLauncher *launcher);
};
