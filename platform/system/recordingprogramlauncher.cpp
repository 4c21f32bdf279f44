/*
 * Logs each start request and answers with a preset result; nested recorders must end in reverse
 * order, as each restores the launcher it displaced.
 */
#include "recordingprogramlauncher.h"

RecordingProgramLauncher::RecordingProgramLauncher()
{
    m_previous = ProgramLauncher::setInstance(this);
}

RecordingProgramLauncher::~RecordingProgramLauncher()
{
    ProgramLauncher::setInstance(m_previous);
}

bool RecordingProgramLauncher::startDetached(const QString &program, const QStringList &arguments,
                                             const QString &workingDirectory, qint64 *pid)
{
    starts.append({program, arguments, workingDirectory});
    // A caller that wants a process id gets 0, whatever result says.
    if (pid)
        *pid = 0;
    return result;
}
