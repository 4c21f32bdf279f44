#include "navigationfiles.h"

#include "backupfolder.h"
#include "cmethodjiexi.h"
#include "coursefileset.h"
#include "coursetreefile.h"
#include "editorglobals.h"
#include "framefile.h"
#include "insidefolder.h"
#include "minframefile.h"
#include "scriptdatareader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {
// The owner's bit as the mode says (what this user may do is not asked).
bool ownerMayWrite(const struct stat &st)
{
    return st.st_mode & S_IWUSR;
}

QString folderOf(const QString &name)
{
    return name.left(qMax(name.lastIndexOf(QLatin1Char('/')), 0));
}

QString backupFolderName(const QString &name)
{
    return folderOf(name) + QStringLiteral("/backup");
}

// A navigation file's path as its project folder and its name beneath it; false for any other path.
bool inProject(const QString &filePath, QString *project, QString *name)
{
    const QString clean = QDir::cleanPath(filePath);
    for (const QString &file : {QStringLiteral("js/json.js"), QStringLiteral("frame/js/json.js"),
                                QStringLiteral("minFrame/js/json.js")}) {
        const QString suffix = QStringLiteral("/vemoyw/") + file;
        if (clean.endsWith(suffix)) {
            *project = clean.chopped(suffix.size());
            *name = QStringLiteral("vemoyw/") + file;
            return true;
        }
    }
    return false;
}

void log(const QString &text)
{
    qWarning().noquote() << text;
    CMethodJieXi::writeSystemLog(text);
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

bool NavigationFiles::backUpBeforeWrite(const InsideFolder &course, const QString &name, const QDateTime &now,
                                        BackupFolder::Pending *made, QString *error)
{
    const QString folder = backupFolderName(name);
    struct stat backups;
    if (course.stat(folder, &backups) && S_ISDIR(backups.st_mode) && !ownerMayWrite(backups)) {
        errno = EACCES;
        if (error)
            *error = QStringLiteral("no backup of %1: the backup folder is read-only")
                         .arg(QDir::toNativeSeparators(course.filePath(name)));
        return false;
    }
    // The file is replaced by a rename, never written in place: a second name keeps it as it is.
    QString reason;
    *made = BackupFolder::makeCopy(course, name, folder, BackupFolder::How::Link, now, &reason);
    if (made->isMade() || reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

bool NavigationFiles::backUp(const QString &filePath, const QDateTime &now)
{
    QString project;
    QString name;
    if (!inProject(filePath, &project, &name)) {
        log(QStringLiteral("no course file, no backup made: %1").arg(filePath));
        return false;
    }
    // Reached beneath the project folder: a link inside the course leads to no other course.
    const InsideFolder root(project);
    struct stat file;
    if (!root.stat(name, &file)) {
        if (errno != ENOENT)
            log(QStringLiteral("course file not reached beneath %1 (%2), no backup made: %3")
                    .arg(project, QString::fromLocal8Bit(strerror(errno)), filePath));
        return false;
    }
    if (!S_ISREG(file.st_mode))
        return false;
    const QString folder = backupFolderName(name);
    // A course that cannot be written gets no new folder or file, whoever runs the editor.
    struct stat parent;
    struct stat backups;
    if (!ownerMayWrite(file) || !root.stat(folderOf(name), &parent) || !ownerMayWrite(parent)
        || (root.stat(folder, &backups) && S_ISDIR(backups.st_mode) && !ownerMayWrite(backups))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("read-only course file, no backup made: %1").arg(filePath));
        return false;
    }
    // A copy at an open where the file changed since its newest copy: openings push no saved
    // version out. Only the newest are kept, as for pages.
    QString error;
    if (!BackupFolder::copyInto(root, name, folder, now, &error).isEmpty())
        return true;
    if (!error.isEmpty())
        log(QStringLiteral("course file not backed up: %1").arg(error));
    return false;
}

bool NavigationFiles::load(ScriptDataReader &reader, const QString &path)
{
    // What is read now is what a later save of the course may replace.
    CourseFileSet::noteRead(path);
    // The reader opens only a regular file, without waiting: a pipe at the name is refused.
    if (!reader.loadFile(path)) {
        qWarning() << "navigation file not readable as data:" << path << reader.error();
        return false;
    }
    return true;
}

bool NavigationFiles::writeFile(const QString &path, const QString &text)
{
    QString project;
    QString name;
    QString error = QStringLiteral("no course file: %1").arg(path);
    if (inProject(path, &project, &name)
        && CourseFileSet::write(project, {{path, text.toUtf8()}}, &error, nullptr, nullptr, true))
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
