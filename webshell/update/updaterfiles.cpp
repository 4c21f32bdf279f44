/*
 * Builds the paths of the updater and its waiting successor in a folder, hands both to FileReplace
 * for the swap and passes its outcome on.
 */
#include "updaterfiles.h"

#include "filereplace.h"
#include "programfiles.h"

#include <QDir>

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
    // Both paths are filled in before the swap is tried, so a caller can name the files even when
    // nothing was renamed.
    swap.newPath = newUpdaterPath(folder);
    swap.oldPath = updaterPath(folder);
    const FileReplace::Result result =
        FileReplace::swapIn(swap.newPath, swap.oldPath, FileReplace::WithoutOld::KeepName);
    swap.newExists = result.newExists;
    swap.oldExisted = result.oldExisted;
    swap.renamed = result.replaced;
    swap.error = result.error;
    return swap;
}
