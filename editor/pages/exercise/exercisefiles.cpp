/*
 * Looks up the open page's picture folder in MediaTargetTable and removes single files, where a
 * name that is not bare never reaches the removal.
 */
#include "exercisefiles.h"

#include "courseentries.h"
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
    return MediaFileCopy::isBareFileName(name) && CourseEntries::removeFileIn(folder, name);
}
