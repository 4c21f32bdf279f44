/*
 * Deletes a page's media files and finds the folder they belong in, leaving the work to the shared
 * file and target helpers.
 */
#include "pagemediafiles.h"

#include "courseentries.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool PageMediaFiles::removeInside(const QString &folder, const QString &fileName)
{
    // The name is checked first, so a failing one never reaches the removal.
    return MediaFileCopy::isBareFileName(fileName) && CourseEntries::removeFileIn(folder, fileName);
}

QString PageMediaFiles::folderOf(const QString &targetKey, int mediaKind)
{
    const MediaTargetTable::Target target =
        MediaTargetTable::resolve(targetKey, mediaKind, MediaTargetTable::openPage());
    return target.found ? target.folder : QString();
}
