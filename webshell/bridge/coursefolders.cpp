/*
 * Maps the course paths a page names to folders on disk, deletes such folders and keeps the marks
 * of unfinished downloads. Every path starts from the process's current folder, so changing that
 * folder moves the courses and the marks together. Deleting and marking both depend on
 * isInsideCourseFolder, which compares paths after links are resolved. The download in hand is
 * known only by the global g_strCurFtpPath.
 */
#include "coursefolders.h"

#include "cmethodjiexi.h"
#include "webshellglobals.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CourseFolders {

namespace {

// A path with its existing part's links resolved, so that a link inside the course folder
// cannot lead a deletion out of it.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Climbs to the nearest part that exists and collects the rest. With "/app/c1" a link to
    // "/data/c1" and no "new" in it, "/app/c1/new/x" gives the rest "/new/x" and the result
    // "/data/c1/new/x".
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest.prepend(existing.mid(slash));
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

QString courseFolder()
{
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/work/Course"));
}

bool isInsideCourseFolder(const QString &localFolder)
{
    if (localFolder.isEmpty())
        return false;
    const QString base = resolved(courseFolder());
    const QString folder = resolved(localFolder);
    // The slash in the comparison keeps a neighbour such as "work/Course2" out, and the course
    // folder itself fails because a cleaned path has no slash at its end.
    return folder.startsWith(base + QLatin1Char('/')) && folder.size() > base.size() + 1;
}

QString localFolderOf(const QString &remotePath)
{
    if (remotePath.isEmpty() || remotePath.contains(QChar(0)) || remotePath.contains(QLatin1Char('\\')))
        return QString();
    // "/work/Course/c1101a/" becomes the current folder + "/work/Course/c1101a"; ".." parts are
    // folded here, before the test of where the folder lies.
    const QString folder = QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + remotePath);
    return isInsideCourseFolder(folder) ? folder : QString();
}

void removeFolderOfDownload()
{
    if (g_strCurFtpPath.isEmpty() || !isIncomplete(localFolderOf(g_strCurFtpPath)))
        return;
    removeCourse(g_strCurFtpPath);
}

void removeCourse(const QString &remotePath)
{
    const QString folder = localFolderOf(remotePath);
    qDebug() << "strLocalPath:" << (folder.isEmpty() ? QDir::currentPath() + remotePath : folder);
    if (folder.isEmpty())
        return;
    // The course folder itself stays: the next download goes there.
    for (int attempt = 0; attempt < 3 && QDir(folder).exists(); ++attempt)
        CMethodJieXi::deleteDir(folder, courseFolder());
    // The mark goes only once the folder is gone. A marked folder that could be deleted only in
    // part thus still counts as incomplete.
    if (!QDir(folder).exists())
        markIncomplete(folder, false);
}

QString marksFolder()
{
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/work/.incomplete"));
}

QString incompleteMarkerOf(const QString &localFolder)
{
    // The hash is taken from the cleaned path relative to the course folder: "c1101a" and
    // "c1101a/" share one mark, and marks still fit after the whole tree is moved.
    const QString inCourses = QDir(courseFolder()).relativeFilePath(QDir::cleanPath(localFolder));
    const QByteArray hash = QCryptographicHash::hash(inCourses.toUtf8(), QCryptographicHash::Sha1).toHex();
    return marksFolder() + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".incomplete");
}

namespace {

// The mark of an older version, when it can be one (see the header).
QString oldMarkerOf(const QString &localFolder)
{
    const QFileInfo folder(QDir::cleanPath(localFolder));
    if (QDir::cleanPath(folder.path()) != courseFolder())
        return QString();
    const QString marker = QDir(folder.path()).filePath(QLatin1Char('.') + folder.fileName() + QStringLiteral(".incomplete"));
    const QFileInfo info(marker);
    return info.isFile() && !info.isSymLink() ? marker : QString();
}

} // namespace

bool isIncomplete(const QString &localFolder)
{
    if (!isInsideCourseFolder(localFolder))
        return false;
    return QFileInfo::exists(incompleteMarkerOf(localFolder)) || !oldMarkerOf(localFolder).isEmpty();
}

bool liesInIncomplete(const QString &path)
{
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // For "c1101a/a/b.swf" this asks about the file, then "a", then "c1101a", and ends at the
    // course folder, which is not inside itself.
    while (isInsideCourseFolder(folder)) {
        if (isIncomplete(folder))
            return true;
        folder = QFileInfo(folder).path();
    }
    return false;
}

void markIncomplete(const QString &localFolder, bool incomplete)
{
    if (!isInsideCourseFolder(localFolder))
        return;
    const QString marker = incompleteMarkerOf(localFolder);
    if (!incomplete) {
        // Both kinds of mark must go, since isIncomplete is satisfied by either one.
        QFile::remove(marker);
        const QString oldMarker = oldMarkerOf(localFolder);
        if (!oldMarker.isEmpty())
            QFile::remove(oldMarker);
        return;
    }
    QDir().mkpath(marksFolder());
    // Which folder it marks, for whoever looks into the marks folder.
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QDir(courseFolder()).relativeFilePath(QDir::cleanPath(localFolder)).toUtf8());
        file.close();
    }
}

} // namespace CourseFolders
