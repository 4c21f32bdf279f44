#include "pagemediafiles.h"

#include "mediafilecopy.h"
#include "mediatargettable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool PageMediaFiles::removeInside(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || !MediaFileCopy::isBareFileName(fileName))
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(fileName));
    const QString real = file.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile()) {
        qDebug() << "media file not removed (not a file of the page):" << folder << fileName;
        return false;
    }
    return QFile::remove(file.absoluteFilePath());
}

QString PageMediaFiles::folderOf(const QString &targetKey, int mediaKind)
{
    const MediaTargetTable::Target target =
        MediaTargetTable::resolve(targetKey, mediaKind, MediaTargetTable::openPage());
    return target.found ? target.folder : QString();
}
