#pragma once

#include <QString>

// The running processes of the system as a process list gives them: the file name of each
// process's executable, without its folder. A process whose executable cannot be read (one of
// another user, when we are not allowed to look, or a kernel thread) is not listed.
namespace TaskList {

// Whether a running process has exactly this executable file name (compared case-sensitively).
// A Windows name ("vemo.exe") also finds the program built from it ("vemo"). A name with a
// folder part or an empty name finds nothing.
bool isTaskRunning(const QString &exeName);

} // namespace TaskList
