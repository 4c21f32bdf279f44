#include "coursecopyrecord.h"

#include "coursefolderchoice.h"
#include "userdatalocation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("copies");
const QString kFolder = QStringLiteral("folder");
const QString kMadeFrom = QStringLiteral("made_from");
// Past this many records those of folders that are gone are dropped.
const int kPruneAbove = 100;

// One spelling per folder, whatever path led to it.
QString folderKey(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString entryName(const QString &folder, int projectId)
{
    const QByteArray hash = QCryptographicHash::hash(folderKey(folder).toUtf8(), QCryptographicHash::Sha1);
    return kGroup + QLatin1Char('/') + QString::number(projectId) + QLatin1Char('-')
           + QString::fromLatin1(hash.toHex().left(16));
}

void pruneGone(QSettings &settings)
{
    settings.beginGroup(kGroup);
    const QStringList entries = settings.childGroups();
    if (entries.size() > kPruneAbove) {
        for (const QString &entry : entries) {
            if (!QFileInfo(settings.value(entry + QLatin1Char('/') + kFolder).toString()).isDir())
                settings.remove(entry);
        }
    }
    settings.endGroup();
}

} // namespace

std::optional<QString> CourseCopyRecord::madeFrom(const QString &folder, int projectId)
{
    QSettings settings(CourseFolderChoice::storeFile(), QSettings::IniFormat);
    const QString entry = entryName(folder, projectId);
    // A record of another folder that hashed alike says nothing of this one.
    if (settings.value(entry + QLatin1Char('/') + kFolder).toString() != folderKey(folder))
        return std::nullopt;
    const QVariant value = settings.value(entry + QLatin1Char('/') + kMadeFrom);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void CourseCopyRecord::remember(const QString &folder, int projectId, const QString &publication)
{
    const QString file = CourseFolderChoice::storeFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QSettings settings(file, QSettings::IniFormat);
        const QString entry = entryName(folder, projectId);
        settings.setValue(entry + QLatin1Char('/') + kFolder, folderKey(folder));
        settings.setValue(entry + QLatin1Char('/') + kMadeFrom, publication);
        pruneGone(settings);
        settings.sync();
    }
    UserDataLocation::restrictToOwner(file);
}

void CourseCopyRecord::forget(const QString &folder, int projectId)
{
    QSettings settings(CourseFolderChoice::storeFile(), QSettings::IniFormat);
    settings.remove(entryName(folder, projectId));
}

CourseCopyRecord::Standing CourseCopyRecord::standing(const std::optional<QString> &madeFrom,
                                                      const QString &platformPublication)
{
    if (platformPublication.isEmpty())
        return Standing::NothingPublished;
    if (!madeFrom)
        return Standing::Unknown;
    return *madeFrom == platformPublication ? Standing::Current : Standing::PlatformNewer;
}
