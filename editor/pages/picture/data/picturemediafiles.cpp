#include "picturemediafiles.h"

#include "mediafilecopy.h"
#include "mediatargettable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PictureMediaFiles::folderOf(const QString &targetKey, int mediaKind)
{
    const MediaTargetTable::Target target =
        MediaTargetTable::resolve(targetKey, mediaKind, MediaTargetTable::openPage());
    return target.found ? target.folder : QString();
}

bool PictureMediaFiles::isBareName(const QString &name)
{
    return MediaFileCopy::isBareFileName(name);
}

bool PictureMediaFiles::removeInside(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || !isBareName(fileName))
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

QString PictureMediaFiles::styleUrl(const QString &path)
{
    bool plain = true;
    for (const QChar c : path) {
        if (c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"')
            || c == QLatin1Char('\'') || c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char('{')
            || c == QLatin1Char('}') || c.unicode() < 0x20) {
            plain = false;
            break;
        }
    }
    if (plain)
        return path;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c.unicode() >= 0x20)
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}
