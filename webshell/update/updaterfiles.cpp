#include "updaterfiles.h"

#include "programfiles.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

QString UpdaterFiles::updaterPath(const QString &folder)
{
    return QDir(folder).filePath(ProgramFiles::executableName(QStringLiteral("vemoUpdate.exe")));
}

QString UpdaterFiles::newUpdaterPath(const QString &folder)
{
    return QDir(folder).filePath(ProgramFiles::executableName(QStringLiteral("vemoUpdateNew.exe")));
}

UpdaterFiles::Swap UpdaterFiles::swapInNewUpdater(const QString &folder)
{
    Swap swap;
    swap.newPath = newUpdaterPath(folder);
    swap.newExists = QFile::exists(swap.newPath);
    if (!swap.newExists)
        return swap;
    swap.oldPath = updaterPath(folder);
    swap.oldExisted = QFile::exists(swap.oldPath);
    if (!swap.oldExisted)
        return swap;
    QFile::setPermissions(swap.newPath, QFile::permissions(swap.oldPath));
    // One rename that replaces the old file: a rename that fails leaves the old updater.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(swap.newPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(swap.oldPath).toStdString()), error);
    swap.renamed = !error;
    if (error)
        swap.error = QString::fromLocal8Bit(error.message().c_str());
    return swap;
}
