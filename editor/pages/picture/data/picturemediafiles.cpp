/*
 * Stands between names and paths taken from data files and what is done with them: the folder is
 * looked up for a target key, a name is checked before its file may be removed, and a path is made
 * fit for a style sheet. The class keeps no state, but folderOf depends on the page open at the
 * time of the call.
 */
#include "picturemediafiles.h"

#include "courseentries.h"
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
    // The check comes first and && stops there, so a name that is not bare never reaches the
    // removal.
    return isBareName(fileName) && CourseEntries::removeFileIn(folder, fileName);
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
        // A quote or backslash inside would end or alter the quoted string, so a"b is written as
        // "a\"b".
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c.unicode() >= 0x20)
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}
