#include "updaterfiles.h"

#include "cmethodjiexi.h"
#include "programfiles.h"

#include <QDir>
#include <QFile>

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
    swap.removed = CMethodJieXi::removeFile(swap.oldPath);
    if (swap.removed)
        swap.renamed = QFile::rename(swap.newPath, swap.oldPath);
    return swap;
}
