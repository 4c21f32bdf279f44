/*
 * Finds the folder and picture paths of the open page's media and deletes files there. Failure is
 * answered by an empty string or false, so callers must test the result before using it as a path.
 */
#include "articlefiles.h"

#include "courseentries.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ArticleFiles::mediaFolder(const QString &key, int kind)
{
    const MediaTargetTable::Target target = MediaTargetTable::resolve(key, kind, MediaTargetTable::openPage());
    if (!target.found || target.folder.isEmpty())
        return QString();
    return target.folder.endsWith(QLatin1Char('/')) ? target.folder : target.folder + QLatin1Char('/');
}

QString ArticleFiles::pictureIn(const QString &folder, const QString &name)
{
    // Without a folder the bare name would be taken relative to the working folder.
    if (folder.isEmpty() || !MediaFileCopy::isBareFileName(name))
        return QString();
    return folder + name;
}

bool ArticleFiles::removeInside(const QString &folder, const QString &path)
{
    const QString name = InsideFolder::nameBeneath(folder, path);
    return !name.isEmpty() && CourseEntries::removeFileIn(folder, name);
}

QString ArticleFiles::styleUrl(const QString &styleSheet)
{
    const int open = styleSheet.indexOf(QLatin1String("url("));
    if (open < 0)
        return QString();
    const int close = styleSheet.indexOf(QLatin1Char(')'), open + 4);
    if (close < 0)
        return QString();
    // "image:url( a.png )" has open 6 and close 17: seven characters from 10, trimmed to "a.png".
    return styleSheet.mid(open + 4, close - open - 4).trimmed();
}
