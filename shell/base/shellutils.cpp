/*
 * Walks folder trees by name, and reads drive space and screen scale. Both searches share one Walk
 * record, started by startWalk(), and pass each subfolder through mayEnter() before they recurse.
 * Containment is judged on canonical paths, while the paths handed back are built from the names
 * met on the way.
 */
#include "shellutils.h"

#include "volumes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>

namespace {
QFileInfoList entriesOf(const QString &dirPath)
{
    return QDir(dirPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// A walk stays inside the tree it was asked for: a link that leads out of it (to "/", say)
// is not followed, a folder is entered once, and the depth is bounded.
struct Walk
{
    QString root;            // canonical path of the scanned folder
    QSet<QString> visited;   // folders entered, by canonical path
};

// Both arguments must be canonical. Qt gives an empty canonical path for something that does not
// exist, so a missing file or folder is never inside.
bool isInside(const QString &canonical, const QString &root)
{
    if (canonical.isEmpty() || root.isEmpty())
        return false;
    // The root "/" is taken here because the prefix below would become "//" and match nothing.
    if (canonical == root || root == QLatin1String("/"))
        return true;
    // The added slash keeps siblings out: with root "/a/b", "/a/b/c" passes and "/a/bc" does not.
    return canonical.startsWith(root + QLatin1Char('/'));
}

bool mayEnter(const QFileInfo &folder, Walk &walk, int depth)
{
    if (depth >= maxScanDepth)
        return false;
    const QString real = folder.canonicalFilePath();
    if (!isInside(real, walk.root) || walk.visited.contains(real))
        return false;
    // Recorded before the folder is walked, so a link inside it that leads back to it is refused
    // and cannot cause a cycle.
    walk.visited.insert(real);
    return true;
}

bool isFileInside(const QFileInfo &file, const Walk &walk)
{
    // Only a link needs the check: an ordinary file lies in a folder that has already passed
    // mayEnter() or is the root.
    return !file.isSymLink() || isInside(file.canonicalFilePath(), walk.root);
}

bool findFirst(const QString &dirPath, const QString &fileName, QString &foundPath, Walk &walk, int depth)
{
    const QFileInfoList entries = entriesOf(dirPath);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // A subfolder is searched to its end before the next entry is looked at, so with a
            // folder "a" beside "x.txt", "a/x.txt" is found before "x.txt".
            if (mayEnter(entry, walk, depth + 1) && findFirst(entry.filePath(), fileName, foundPath, walk, depth + 1))
                return true;
        } else if (entry.fileName() == fileName && isFileInside(entry, walk)) {
            foundPath = entry.absoluteFilePath();
            return true;
        }
    }
    return false;
}

void findAll(const QString &dirPath, const QString &fileName, bool &found, QStringList &paths, Walk &walk, int depth)
{
    // "dir" and "dir/" both give "dir/name", without a doubled slash.
    const QString prefix = dirPath.endsWith(QLatin1Char('/')) ? dirPath : dirPath + QLatin1Char('/');
    const QFileInfoList entries = entriesOf(dirPath);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (mayEnter(entry, walk, depth + 1))
                findAll(prefix + entry.fileName(), fileName, found, paths, walk, depth + 1);
        } else if (entry.fileName() == fileName && isFileInside(entry, walk)) {
            paths.append(prefix + entry.fileName());
            found = true;
        }
    }
}

Walk startWalk(const QString &dirPath)
{
    Walk walk;
    walk.root = QFileInfo(dirPath).canonicalFilePath();
    // The root counts as entered, so a link back to it does not start the walk over.
    walk.visited.insert(walk.root);
    return walk;
}
} // namespace

bool isInsideFolder(const QString &path, const QString &folder)
{
    return isInside(QFileInfo(path).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
}

bool findFileRecursively(const QString &dirPath, const QString &fileName, QString &foundPath)
{
    Walk walk = startWalk(dirPath);
    // The folder does not exist: foundPath stays as it was.
    if (walk.root.isEmpty())
        return false;
    return findFirst(dirPath, fileName, foundPath, walk, 0);
}

void findFilesRecursively(const QString &dirPath, const QString &fileName, bool &found, QStringList &paths)
{
    Walk walk = startWalk(dirPath);
    if (walk.root.isEmpty())
        return;
    findAll(dirPath, fileName, found, paths, walk, 0);
}

bool getDriveSpace(char driveLetter, qint64 &totalBytes, qint64 &freeBytes)
{
#ifdef Q_OS_WIN
    return getDriveSpace(QStringLiteral("%1:/").arg(QLatin1Char(driveLetter)), totalBytes, freeBytes);
#else
    if (driveLetter != '/')
        return false;
    // applicationDirPath() needs the application object; before there is one, the current folder
    // stands in.
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return getDriveSpace(programDir, totalBytes, freeBytes);
#endif
}

bool getDriveSpace(const QString &path, qint64 &totalBytes, qint64 &freeBytes)
{
    return Volumes::driveSpace(path, totalBytes, freeBytes);
}

QString fileNameWithoutSuffix(const QString &text)
{
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    // Only the last suffix goes: "a.tar.gz" gives "a.tar", and a name whose only dot comes first
    // gives an empty text.
    return dot < 0 ? text : text.left(dot);
}

double systemScaleFactor(double dpiX, double dpiY)
{
    // Each 24 DPI above 96, averaged over both axes, adds 0.25: 144 gives 48 / 24 * 0.25 + 1.0 =
    // 1.5.
    return ((dpiX + dpiY) * 0.5 - 96.0) / 24.0 * 0.25 + 1.0;
}

double systemScaleFactor()
{
    // Without a GUI application there is no screen to ask, and the factor is 1.0.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return 1.0;
    return systemScaleFactor(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}
