/*
 * Names the main program and its downloaded successor in a folder, and swaps the successor in. The
 * file on disk must match the recorded size and SHA-256 before FileReplace is called, and the
 * Result carries how far the swap got.
 */
#include "programswap.h"

#include "filereplace.h"
#include "programfiles.h"

#include <QDir>
#include <QFile>

QString ProgramSwap::programFileName()
{
    return ProgramFiles::executableName(QStringLiteral("vemo.exe"));
}

QString ProgramSwap::newProgramFileName()
{
    return ProgramFiles::executableName(QStringLiteral("vemoNew.exe"));
}

QString ProgramSwap::programPath(const QString &folder)
{
    return QDir(folder).filePath(programFileName());
}

QString ProgramSwap::newProgramPath(const QString &folder)
{
    return QDir(folder).filePath(newProgramFileName());
}

ProgramSwap::Result ProgramSwap::swapInNewProgram(const QString &folder, const UpdatePlacing::Entry &placed)
{
    Result result;
    result.newPath = newProgramPath(folder);
    result.oldPath = programPath(folder);
    result.newExists = QFile::exists(result.newPath);
    // Checked again on the disk: never an empty or cut file in place of the main program.
    result.newComplete = result.newExists && !placed.name.isEmpty()
                         && UpdatePlacing::fileMatches(result.newPath, placed.size, placed.sha256);
    // Both paths are already filled in here, so a caller can name the files even though nothing
    // was replaced.
    if (!result.newComplete)
        return result;
    const FileReplace::Result swap =
        FileReplace::swapIn(result.newPath, result.oldPath, FileReplace::WithoutOld::KeepName);
    result.oldExisted = swap.oldExisted;
    result.replaced = swap.replaced;
    result.error = swap.error;
    return result;
}
