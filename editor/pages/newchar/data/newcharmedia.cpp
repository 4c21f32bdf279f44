/*
 * Chooses the card's media folders and copies, moves or removes single files in them. cardFolders
 * gives paths that start with "/" and are meant to follow htmlRoot. The file operations check the
 * name before joining it to a folder, and copying and moving make the target folder first and then
 * ask freeName, whose answer depends on what that folder holds.
 */
#include "newcharmedia.h"

#include "courseentries.h"
#include "coursefoldername.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "editorglobals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

bool NewCharMedia::isBare(const QString &name)
{
    return MediaFileCopy::isBareFileName(name);
}

QString NewCharMedia::bareOrEmpty(const QString &name)
{
    return isBare(name) ? name : QString();
}

QString NewCharMedia::Folders::ofKind(int mediaKind) const
{
    // Any other kind gives "", which copyInto and moveInto refuse as a folder.
    switch (mediaKind) {
    case 1: return picture;
    case 2: return video;
    case 3: return audio;
    default: return QString();
    }
}

NewCharMedia::Folders NewCharMedia::cardFolders(bool fontSource, int keWenId, int lanMuId, const QString &part1,
                                                int muBanType)
{
    Folders f;
    if (fontSource) {
        f.picture = QStringLiteral("/font_src/images/");
        f.video = QStringLiteral("/font_src/media/");
        f.audio = QStringLiteral("/font_src/songs/");
        return f;
    }
    // part1 becomes one level of the path; when it is refused all three folders stay empty.
    if (!CourseFolderName::isPlainName(part1))
        return f;
    // Lesson 12, column 3, part "a" and muBanType 1 give "/12/3/a/keWen/shiZi/", then "imgData/"
    // for the pictures.
    const QString base = QLatin1Char('/') + QString::number(keWenId) + QLatin1Char('/') + QString::number(lanMuId)
                         + QLatin1Char('/') + part1
                         + (muBanType == 1 ? QStringLiteral("/keWen/shiZi/") : QStringLiteral("/xiezi/"));
    f.picture = base + QStringLiteral("imgData/");
    f.video = base + QStringLiteral("media/");
    f.audio = base + QStringLiteral("songs/");
    return f;
}

QString NewCharMedia::htmlRoot()
{
    return strCurProjectPath + QStringLiteral("/vemoyw/html");
}

bool NewCharMedia::removeInside(const QString &folder, const QString &name, const QString &root)
{
    if (!isBare(name) || InsideFolder::nameBeneath(root, QDir(folder).filePath(name)).isEmpty())
        return false;
    return CourseEntries::removeFileIn(folder, name);
}

QString NewCharMedia::freeName(const QString &folder, const QString &fileName, int index)
{
    // index and the current time matter only when the name is taken.
    if (!QDir(folder).exists(fileName))
        return fileName;
    return MediaFileCopy::freeName(folder, fileName, index, QDateTime::currentDateTime());
}

QString NewCharMedia::copyInto(const QString &source, const QString &folder, MediaFileCopy::Failure *failure)
{
    const QString name = QFileInfo(source).fileName();
    if (!isBare(name) || folder.isEmpty() || !QFileInfo(source).isFile()) {
        // Cleared so that a caller who reads errno after "" does not report the error of some
        // earlier call.
        errno = 0;   // no cause of the system's
        return QString();
    }
    if (!CourseEntries::makePath(folder))
        return QString();
    const QString target = freeName(folder, name);
    // The whole file or nothing, readable like the course's other files.
    if (!MediaFileCopy::copy(source, QDir(folder).filePath(target), {}, nullptr, failure))
        return QString();
    return target;
}

QString NewCharMedia::moveInto(const QString &folder, const QString &name, const QString &targetFolder)
{
    if (!isBare(name) || folder.isEmpty() || targetFolder.isEmpty())
        return QString();
    const QString source = QDir(folder).filePath(name);
    // The source is tested first, so a missing file does not leave a newly made target folder
    // behind.
    if (!QFileInfo(source).isFile() || !CourseEntries::makePath(targetFolder))
        return QString();
    // With the same folder as source and target the file's own name counts as taken, so it gets a
    // time-stamp name.
    const QString target = freeName(targetFolder, name);
    if (CourseEntries::rename(source, QDir(targetFolder).filePath(target)))
        return target;
    return QString();
}
