#pragma once

#include <QStringList>

// The entry of vemo_web: single instance, resource library, style sheet, main window.
namespace WebShellStartup {

// Whether another instance holds the program's lock ("tamberlin_lock_file"). The first instance
// takes the lock and keeps it for its whole life; an instance that finds it holds nothing.
bool isAlreadyRunning();

// The program's own file name and the main program's, in the order a second start looks for a
// running instance to end (the installed shell and the main program share one name on Windows).
QStringList instanceNames();

// The instance a second start ends: the first program of instanceNames() that runs from this
// program's folder (the calling process never counts); 0 when none runs.
quint32 runningInstance();

int run(int argc, char **argv);

} // namespace WebShellStartup
