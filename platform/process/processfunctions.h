#pragma once

#include <QString>
#include <QtGlobal>

// Running programs of this system, looked up by their executable's file name and ended by
// their process id. Names are given as the programs are named on Windows ("vemoUpdate.exe"); on
// other systems that name matches the program built from it ("vemoUpdate") and a file that
// carries the name itself (a course disk's "tovrak.exe").
//
// Only programs of one folder count: a process matches when its executable is exactly
// <folder>/<name> (the name compared without regard to ASCII case), so a program of the same
// name elsewhere on the system is never taken for ours. The calling process never matches.
namespace ProcessFunctions {

using ProcessId = quint32;

// The install folder: the folder of the running program.
QString installFolder();

// The executable file of a process ("" when it cannot be read, e.g. another user's process).
// A file replaced or removed since the start still names its old path.
QString executableOf(ProcessId pid);

// The first process (in ascending id order) whose executable is installFolder()/exeName;
// true and its id in *pid, false otherwise (*pid untouched).
bool findProcessByName(const char *exeName, ProcessId *pid);
// The same for programs of another folder (a course disk's launcher, a test's folder).
bool findProcessByNameIn(const QString &folder, const char *exeName, ProcessId *pid);

// Ends the process at once, as a termination by the system does (it gets no chance to refuse).
// False when it does not exist, may not be signalled by us, or is the calling process.
bool killProcess(ProcessId pid);

} // namespace ProcessFunctions
