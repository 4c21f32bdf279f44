#pragma once

#include <QString>

// Program names appear as Windows file names ("vemoUpdate.exe"); this maps them to the
// executable names of the platform we run on and places them in our own folder.
namespace ProgramFiles {

// "vemoUpdate.exe" -> "vemoUpdate" on Linux, unchanged on Windows.
QString executableName(const QString &windowsName);

// The program's own folder + executableName(windowsName).
QString programPath(const QString &windowsName);

} // namespace ProgramFiles
