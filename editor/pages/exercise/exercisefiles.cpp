#include "exercisefiles.h"

#include "mediafilecopy.h"
#include "mediatargettable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ExerciseFiles::pictureFolder(const QString &key)
{
    return MediaTargetTable::resolve(key, 1, MediaTargetTable::openPage()).folder;
}

bool ExerciseFiles::removeInside(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !MediaFileCopy::isBareFileName(name))
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(name));
    if (root.isEmpty() || !file.exists())
        return false;
    const QString real = file.canonicalFilePath();
    if (!real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile()) {
        qWarning() << "not removed, lies outside the page folder:" << file.filePath();
        return false;
    }
    return QFile::remove(real);
}
