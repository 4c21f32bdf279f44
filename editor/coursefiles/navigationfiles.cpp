#include "navigationfiles.h"

#include "atomicfile.h"
#include "backupfolder.h"
#include "cmethodjiexi.h"
#include "coursefileset.h"
#include "coursetreefile.h"
#include "editorglobals.h"
#include "framefile.h"
#include "minframefile.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The owner's bit as the mode says (permissions() would also ask what this user may do).
bool ownerMayWrite(const QFileInfo &info)
{
    return info.permission(QFileDevice::WriteOwner);
}
} // namespace

QString NavigationFiles::treeFilePath(const QString &projectPath)
{
    return projectPath + QStringLiteral("/vemoyw/js/json.js");
}

QString NavigationFiles::frameFilePath(const QString &projectPath)
{
    return projectPath + QStringLiteral("/vemoyw/frame/js/json.js");
}

QString NavigationFiles::minFrameFilePath(const QString &projectPath)
{
    return projectPath + QStringLiteral("/vemoyw/minFrame/js/json.js");
}

QString NavigationFiles::backupFolder(const QString &filePath)
{
    return QFileInfo(filePath).absolutePath() + QStringLiteral("/backup");
}

bool NavigationFiles::backUpBeforeWrite(const QString &filePath, const QDateTime &now, QString *error)
{
    if (!QFileInfo(filePath).isFile())
        return true;
    const QString folder = backupFolder(filePath);
    const QFileInfo backups(folder);
    if (backups.isDir() && !ownerMayWrite(backups)) {
        if (error)
            *error = QStringLiteral("no backup of %1: the backup folder is read-only").arg(QDir::toNativeSeparators(filePath));
        return false;
    }
    // The file is replaced by a rename, never written in place: a second name keeps it as it is.
    return !BackupFolder::linkInto(filePath, folder, now, error).isEmpty();
}

bool NavigationFiles::backUp(const QString &filePath, const QDateTime &now)
{
    const QFileInfo file(filePath);
    if (!file.isFile())
        return false;
    const QString folder = backupFolder(filePath);
    // A course that cannot be written gets no new folder or file, whoever runs the editor.
    const QFileInfo backups(folder);
    if (!ownerMayWrite(file) || !ownerMayWrite(QFileInfo(file.absolutePath()))
        || (backups.isDir() && !ownerMayWrite(backups))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("read-only course file, no backup made: %1").arg(filePath));
        return false;
    }
    // One copy at every open: only the newest are kept, as for pages.
    return !BackupFolder::copyInto(filePath, folder, now).isEmpty();
}

bool NavigationFiles::load(ScriptDataReader &reader, const QString &path)
{
    // What is read now is what a later save of the course may replace.
    CourseFileSet::noteRead(path);
    // Only a plain file is opened: opening a pipe would wait for a writer for ever.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        qWarning() << "failed to open file to import founds, function return." << path;
        return false;
    }
    file.close();
    if (!reader.loadFile(path)) {
        qWarning() << "navigation file not readable as data:" << path << reader.error();
        return false;
    }
    return true;
}

bool NavigationFiles::writeFile(const QString &path, const QString &text)
{
    QString error;
    if (backUpBeforeWrite(path, QDateTime::currentDateTime(), &error) && AtomicFile::writeText(path, text, &error))
        return true;
    qWarning() << "navigation file not written:" << error;
    CMethodJieXi::writeSystemLog(QStringLiteral("navigation file not written: %1").arg(error));
    return false;
}

bool NavigationFiles::saveTreeJson(const QString &path, const CourseOutline &outline)
{
    return writeFile(path, CourseTreeFile::write(outline, projectCourse.name, strBackgroundImg, g_aboutUsPicName));
}

bool NavigationFiles::saveFrameJson(const QString &path, const CourseOutline &outline)
{
    return writeFile(path, FrameFile::write(FrameFile::Pc, outline, keWenNeiRongList, strBackgroundImg));
}

bool NavigationFiles::saveYdFrameJson(const QString &path, const CourseOutline &outline)
{
    return writeFile(path, FrameFile::write(FrameFile::Mobile, outline, keWenNeiRongList, strBackgroundImg));
}

bool NavigationFiles::saveMinFrameJson(const QString &path)
{
    return writeFile(path, MinFrameFile::write(keWenNeiRongList));
}
