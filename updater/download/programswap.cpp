#include "programswap.h"

#include "programfiles.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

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

ProgramSwap::Result ProgramSwap::swapInNewProgram(const QString &folder, bool newComplete)
{
    Result result;
    result.newPath = newProgramPath(folder);
    result.oldPath = programPath(folder);
    result.newExists = QFile::exists(result.newPath);
    result.newComplete = result.newExists && newComplete;
    if (!result.newComplete)
        return result;
    result.oldExisted = QFile::exists(result.oldPath);
    if (!result.oldExisted)
        return result;
    QFile::setPermissions(result.newPath, QFile::permissions(result.oldPath));
    // One rename that replaces the old file: never a moment without a main program.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(result.newPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(result.oldPath).toStdString()), error);
    result.replaced = !error;
    if (error)
        result.error = QString::fromLocal8Bit(error.message().c_str());
    return result;
}
