/*
 * Outside Windows a trailing ".exe" is cut off before the name is joined to the folder.
 */
#include "programfiles.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFiles {

QString executableName(const QString &windowsName)
{
#ifdef Q_OS_WIN
    return windowsName;
#else
    const QLatin1String suffix(".exe");
    // A bare ".exe" stays as it is, not cut to an empty name.
    if (windowsName.size() > suffix.size() && windowsName.endsWith(suffix, Qt::CaseInsensitive))
        return windowsName.left(windowsName.size() - suffix.size());
    return windowsName;
#endif
}

QString programPath(const QString &windowsName)
{
    // applicationDirPath() needs the application object; without one the working directory stands
    // in.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return dir + QLatin1Char('/') + executableName(windowsName);
}

} // namespace ProgramFiles
