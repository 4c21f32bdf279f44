#include "folderchoice.h"

#include "userdatalocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString &storeOverride()
{
    static QString path;
    return path;
}

// Each kind's key, and the user's folder for it. "course/folder" is the key the new-course
// dialog has always kept its choice under.
struct KindPlace
{
    const char *key;
    QStandardPaths::StandardLocation location;
};

KindPlace placeOf(FolderChoice::Kind kind)
{
    static const QHash<int, KindPlace> places{
        {FolderChoice::Projects, {"course/folder", QStandardPaths::DocumentsLocation}},
        {FolderChoice::Pictures, {"picture/folder", QStandardPaths::PicturesLocation}},
        {FolderChoice::Videos, {"video/folder", QStandardPaths::MoviesLocation}},
    };
    return places.value(kind, places.value(FolderChoice::Projects));
}

QString keyOf(FolderChoice::Kind kind)
{
    return QLatin1String(placeOf(kind).key);
}

} // namespace

void FolderChoice::setStoreFile(const QString &path)
{
    storeOverride() = path;
}

QString FolderChoice::storeFile()
{
    if (!storeOverride().isEmpty())
        return storeOverride();
    return UserDataLocation::path() + QStringLiteral("/course_folder.ini");
}

QString FolderChoice::proposed(Kind kind)
{
    const QString remembered =
        QSettings(storeFile(), QSettings::IniFormat).value(keyOf(kind)).toString().trimmed();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return QStandardPaths::writableLocation(placeOf(kind).location);
}

QString FolderChoice::boxStart(Kind kind)
{
    // A box opened on a folder that is not there opens its parent with the folder's name typed
    // as a file name: the home folder then.
    const QString folder = proposed(kind);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void FolderChoice::remember(Kind kind, const QString &folder)
{
    const QString cleaned = folder.trimmed();
    if (cleaned.isEmpty())
        return;
    const QString file = storeFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(keyOf(kind), QDir::cleanPath(QDir(cleaned).absolutePath()));
        settings.sync();
    }
    UserDataLocation::restrictToOwner(file);
}

QString FolderChoice::pictureFilter()
{
    return QCoreApplication::translate("FolderChoice", "图片文件(*.jpg *.png *.gif)");
}

void FolderChoice::rememberFileFolder(Kind kind, const QString &file)
{
    if (!file.trimmed().isEmpty())
        remember(kind, QFileInfo(file.trimmed()).absolutePath());
}
