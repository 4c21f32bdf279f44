#include "navigationfiles.h"

#include "backupfolder.h"
#include "cmethodjiexi.h"
#include "coursefileset.h"
#include "coursefilesread.h"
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
                                        BackupFolder::Pending *made, QString *error, const BackupFolder::Known *known)
{
    const QString folder = backupFolderName(name);
    struct stat backups;
    const bool looked = course.stat(folder, &backups);
    if (looked && S_ISDIR(backups.st_mode) && !ownerMayWrite(backups)) {
        errno = EACCES;
        if (error)
            *error = QStringLiteral("no backup of %1: the backup folder is read-only")
                         .arg(QDir::toNativeSeparators(course.filePath(name)));
        return false;
    }
    // The file is replaced by a rename, never written in place: a second name keeps it as it is.
    QString reason;
    // What was looked at just now is not asked again.
    BackupFolder::Known seen;
    if (known) {
        seen = *known;
        seen.folderLooked = looked;
        seen.folderSt = backups;
    }
    *made = BackupFolder::makeCopy(course, name, folder, BackupFolder::How::Link, now, &reason, known ? &seen : nullptr);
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
    // Reached beneath the project folder: a link inside the course leads to no other course. Each
    // folder on the way is reached once for all the looks below, and the course's own folder once
    // for all of an opening's (on a share each is a round trip).
    const InsideFolder root = CourseFilesRead::courseFolder(project);
    const InsideFolder::Hold held(root);
    name = name.mid(name.indexOf(QLatin1Char('/')) + 1);   // beneath "vemoyw"
    struct stat file;
    if (!root.stat(name, &file)) {
        // Where "vemoyw" itself was not reached, why it was not.
        const int why = root.isOpen() ? errno : root.openCause();
        if (why != ENOENT)
            log(QStringLiteral("course file not reached beneath %1 (%2), no backup made: %3")
                    .arg(project, QString::fromLocal8Bit(strerror(why)), filePath));
        return false;
    }
    if (!S_ISREG(file.st_mode))
        return false;
    const QString folder = backupFolderName(name);
    // A course that cannot be written gets no new folder or file, whoever runs the editor.
    struct stat parent;
    struct stat backups;
    bool looked = false;
    if (!ownerMayWrite(file) || !root.stat(folderOf(name), &parent) || !ownerMayWrite(parent)
        || ((looked = root.stat(folder, &backups)) && S_ISDIR(backups.st_mode) && !ownerMayWrite(backups))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("read-only course file, no backup made: %1").arg(filePath));
        return false;
    }
    // A copy at an open where the file changed since its newest copy: openings push no saved
    // version out. Only the newest are kept, as for pages. The file is the one the opening read
    // (CourseFilesRead) where that is the one looked at here.
    const CourseFilesRead::File read = CourseFilesRead::of(filePath);
    const bool same = read.regular && read.st.st_dev == file.st_dev && read.st.st_ino == file.st_ino
                      && read.st.st_size == file.st_size;
    BackupFolder::Known known{file, read.bytes};
    known.folderLooked = looked;
    known.folderSt = backups;
    QString error;
    if (!BackupFolder::copyInto(root, name, folder, now, &error, same ? &known : nullptr).isEmpty())
        return true;
    if (!error.isEmpty())
        log(QStringLiteral("course file not backed up: %1").arg(error));
    return false;
}

bool NavigationFiles::load(ScriptDataReader &reader, const QString &path)
{
    // What is read now is what a later save of the course may replace.
    CourseFileSet::noteRead(path);
    // A regular file only, opened without waiting: a pipe or a link at the name is refused. The
    // opening's one read of it serves (CourseFilesRead).
    const CourseFilesRead::File file = CourseFilesRead::of(path);
    if (!file.regular) {
        qWarning() << "failed to open file to import founds, function return." << path;
        return false;
    }
    if (reader.maxBytes() >= 0 && file.bytes.size() > reader.maxBytes()) {
        qWarning() << "navigation file larger than" << reader.maxBytes() << "bytes:" << path;
        return false;
    }
    // As a file's text: it ends at a NUL byte.
    if (!reader.loadText(QString::fromUtf8(file.bytes.constData(), int(qstrnlen(file.bytes.constData(), uint(file.bytes.size())))))) {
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
