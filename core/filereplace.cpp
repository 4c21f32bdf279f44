#include "filereplace.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace FileReplace {

bool renameOver(const QString &from, const QString &to, QString *error)
{
    // QFile::rename refuses an existing target, and removing it first opens the gap this
    // avoids: the system's rename replaces in one step.
    if (QFileInfo(to).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is a folder").arg(to);
        return false;
    }
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), code);
    if (code && error)
        *error = QString::fromLocal8Bit(code.message().c_str());
    return !code;
}

Result swapIn(const QString &newPath, const QString &oldPath, WithoutOld withoutOld)
{
    Result result;
    const QFileInfo newInfo(newPath);
    result.newExists = newInfo.exists();
    if (!result.newExists)
        return result;
    result.oldExisted = QFileInfo::exists(oldPath);
    if (!result.oldExisted && withoutOld == WithoutOld::KeepName)
        return result;
    if (newInfo.isDir()) {
        result.error = QStringLiteral("%1 is a folder").arg(newPath);
        return result;
    }
    if (result.oldExisted)
        QFile::setPermissions(newPath, QFile::permissions(oldPath));
    result.replaced = renameOver(newPath, oldPath, &result.error);
    return result;
}

} // namespace FileReplace
