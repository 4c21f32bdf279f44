#include "coursefolderchoice.h"

#include "userdatalocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char kKey[] = "course/folder";

QString &storeOverride()
{
    static QString path;
    return path;
}

} // namespace

void CourseFolderChoice::setStoreFile(const QString &path)
{
    storeOverride() = path;
}

QString CourseFolderChoice::storeFile()
{
    if (!storeOverride().isEmpty())
        return storeOverride();
    return UserDataLocation::path() + QStringLiteral("/course_folder.ini");
}

QString CourseFolderChoice::proposed()
{
    const QString remembered =
        QSettings(storeFile(), QSettings::IniFormat).value(QLatin1String(kKey)).toString().trimmed();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    // The user's documents folder (XDG_DOCUMENTS_DIR), not the program's own folder.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void CourseFolderChoice::remember(const QString &folder)
{
    const QString cleaned = folder.trimmed();
    if (cleaned.isEmpty())
        return;
    const QString file = storeFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QLatin1String(kKey), QDir::cleanPath(QDir(cleaned).absolutePath()));
        settings.sync();
    }
    UserDataLocation::restrictToOwner(file);
}
