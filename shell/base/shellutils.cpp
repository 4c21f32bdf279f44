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

// Folders already entered, by real path: a link back up the tree must not recurse forever.
bool enterOnce(const QFileInfo &folder, QSet<QString> &visited)
{
    const QString real = folder.canonicalFilePath();
    if (real.isEmpty() || visited.contains(real))
        return false;
    visited.insert(real);
    return true;
}

bool findFirst(const QString &dirPath, const QString &fileName, QString &foundPath, QSet<QString> &visited)
{
    const QFileInfoList entries = entriesOf(dirPath);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (enterOnce(entry, visited) && findFirst(entry.filePath(), fileName, foundPath, visited))
                return true;
        } else if (entry.fileName() == fileName) {
            foundPath = entry.absoluteFilePath();
            return true;
        }
    }
    return false;
}

void findAll(const QString &dirPath, const QString &fileName, bool &found, QStringList &paths, QSet<QString> &visited)
{
    const QString prefix = dirPath.endsWith(QLatin1Char('/')) ? dirPath : dirPath + QLatin1Char('/');
    const QFileInfoList entries = entriesOf(dirPath);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            if (enterOnce(entry, visited))
                findAll(prefix + entry.fileName(), fileName, found, paths, visited);
        } else if (entry.fileName() == fileName) {
            paths.append(prefix + entry.fileName());
            found = true;
        }
    }
}
} // namespace

bool findFileRecursively(const QString &dirPath, const QString &fileName, QString &foundPath)
{
    QSet<QString> visited;
    visited.insert(QFileInfo(dirPath).canonicalFilePath());
    return findFirst(dirPath, fileName, foundPath, visited);
}

void findFilesRecursively(const QString &dirPath, const QString &fileName, bool &found, QStringList &paths)
{
    QSet<QString> visited;
    visited.insert(QFileInfo(dirPath).canonicalFilePath());
    findAll(dirPath, fileName, found, paths, visited);
}

bool getDriveSpace(char driveLetter, qint64 &totalBytes, qint64 &freeBytes)
{
#ifdef Q_OS_WIN
    return getDriveSpace(QStringLiteral("%1:/").arg(QLatin1Char(driveLetter)), totalBytes, freeBytes);
#else
    if (driveLetter != '/')
        return false;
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
    return dot < 0 ? text : text.left(dot);
}

double systemScaleFactor(double dpiX, double dpiY)
{
    return ((dpiX + dpiY) * 0.5 - 96.0) / 24.0 * 0.25 + 1.0;
}

double systemScaleFactor()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return 1.0;
    return systemScaleFactor(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}
