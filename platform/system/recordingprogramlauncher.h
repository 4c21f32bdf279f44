#pragma once

#include "programlauncher.h"

#include <QList>

// A launcher that starts nothing and remembers what it was asked to start. While it
// lives it is the installed launcher; its destructor puts the previous one back.
class RecordingProgramLauncher : public ProgramLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    RecordingProgramLauncher();
    ~RecordingProgramLauncher() override;

    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory, qint64 *pid = nullptr) override;

    QList<Start> starts;
    bool result = true;   // what startDetached answers

private:
    ProgramLauncher *m_previous = nullptr;
};
