#include "coursefileset.h"

#include "atomicfile.h"
#include "filelock.h"
#include "filereplace.h"
#include "navigationfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A save of another editor holds the lock for a moment only.
const int kLockWaitMs = 5000;

std::function<void(int)> &stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Counts the changes on disk of one write for the step hook.
struct Steps
{
    bool hooked = true;
    int next = 0;
    void operator()()
    {
        if (hooked && stepHook())
            stepHook()(next);
        ++next;
    }
};

// The navigation files of a project, as the commit list names them (below "vemoyw").
QStringList listedNames()
{
    return {QStringLiteral("js/json.js"), QStringLiteral("frame/js/json.js"), QStringLiteral("minFrame/js/json.js")};
}

QString courseFolder(const QString &projectPath)
{
    return projectPath + QStringLiteral("/vemoyw");
}

// The name the commit list gives a navigation file of the project; "" for any other path.
QString listedName(const QString &projectPath, const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList paths = {NavigationFiles::treeFilePath(projectPath), NavigationFiles::frameFilePath(projectPath),
                               NavigationFiles::minFrameFilePath(projectPath)};
    for (int i = 0; i < paths.size(); ++i) {
        if (QDir::cleanPath(paths.at(i)) == clean)
            return listedNames().at(i);
    }
    return QString();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool takeLock(FileLock &lock, QString *error, FileLock::Holder *blockedBy)
{
    if (lock.tryLock(kLockWaitMs))
        return true;
    setError(error, lock.errorString());
    if (blockedBy && lock.error() == FileLock::BusyError)
        *blockedBy = lock.holder();
    return false;
}

// Puts the new file of a navigation file in its place (a rename: it needs no room on the
// disk); a file without one is in place already.
bool putInPlace(const QString &file, Steps &step, QString *error)
{
    const QString newFile = CourseFileSet::newFilePath(file);
    if (!QFileInfo(newFile).isFile())
        return true;
    step();
    if (::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(file).constData()) != 0) {
        setError(error, QStringLiteral("cannot put %1 in place: %2")
                            .arg(QDir::toNativeSeparators(file), QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

// The renames of a set are on the disk once their folders are: each synced once, before the
// list goes and the save answers.
bool syncFolders(const QStringList &files, QString *error)
{
    QStringList folders;
    for (const QString &file : files) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!FileReplace::syncFolder(folder, error))
            return false;
    }
    return true;
}

// Removes the new files of a save that wrote no list; true when there was one.
bool removeNewFiles(const QString &projectPath)
{
    bool removed = false;
    for (const QString &name : listedNames()) {
        const QString newFile = CourseFileSet::newFilePath(courseFolder(projectPath) + QLatin1Char('/') + name);
        if (QFileInfo(newFile).isFile())
            removed = QFile::remove(newFile) || removed;
    }
    return removed;
}

bool leftoversThere(const QString &projectPath)
{
    if (QFileInfo::exists(CourseFileSet::commitListPath(projectPath))
        || QFileInfo::exists(CourseFileSet::lockPath(projectPath)))
        return true;
    for (const QString &name : listedNames()) {
        if (QFileInfo::exists(CourseFileSet::newFilePath(courseFolder(projectPath) + QLatin1Char('/') + name)))
            return true;
    }
    return false;
}

// With the lock held.
CourseFileSet::Repair repairHeld(const QString &projectPath, QString *error)
{
    const QString listPath = CourseFileSet::commitListPath(projectPath);
    if (!QFileInfo::exists(listPath))
        return removeNewFiles(projectPath) ? CourseFileSet::Undone : CourseFileSet::NothingToRepair;

    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(listPath), list.errorString()));
        return CourseFileSet::NotRepaired;
    }
    const QStringList names = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    list.close();
    Steps unhooked;
    unhooked.hooked = false;
    QStringList placed;
    for (const QString &name : names) {
        // Only the navigation files: the list names nothing else a save would write.
        if (!listedNames().contains(name))
            continue;
        placed << courseFolder(projectPath) + QLatin1Char('/') + name;
        if (!putInPlace(placed.last(), unhooked, error))
            return CourseFileSet::NotRepaired;
    }
    if (!syncFolders(placed, error))
        return CourseFileSet::NotRepaired;
    removeNewFiles(projectPath);
    if (!QFile::remove(listPath)) {
        setError(error, QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(listPath)));
        return CourseFileSet::NotRepaired;
    }
    return CourseFileSet::Finished;
}

} // namespace

QString CourseFileSet::commitListPath(const QString &projectPath)
{
    return courseFolder(projectPath) + QStringLiteral("/coursefiles.commit");
}

QString CourseFileSet::lockPath(const QString &projectPath)
{
    return courseFolder(projectPath) + QStringLiteral("/coursefiles.lock");
}

QString CourseFileSet::newFilePath(const QString &filePath)
{
    return filePath + QStringLiteral(".new");
}

void CourseFileSet::setStepHook(std::function<void(int)> hook)
{
    stepHook() = std::move(hook);
}

bool CourseFileSet::write(const QString &projectPath, const QList<File> &files, QString *error,
                          FileLock::Holder *blockedBy)
{
    QStringList names;
    for (const File &file : files) {
        const QString name = listedName(projectPath, file.path);
        if (name.isEmpty() || names.contains(name)) {
            setError(error, QStringLiteral("not a course file of %1: %2").arg(projectPath, file.path));
            return false;
        }
        names << name;
    }
    if (files.isEmpty())
        return true;

    FileLock lock(lockPath(projectPath));
    if (!takeLock(lock, error, blockedBy))
        return false;
    // What an earlier save left is made whole first, so that this one starts from one set.
    if (repairHeld(projectPath, error) == NotRepaired)
        return false;

    Steps step;
    for (const File &file : files) {
        // Nothing can be put in the place of a folder: found now, the old set stays.
        if (QFileInfo(file.path).isDir()) {
            setError(error, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(file.path)));
            removeNewFiles(projectPath);
            return false;
        }
        step();
        if (!AtomicFile::writeBytes(newFilePath(file.path), file.bytes, error)) {
            removeNewFiles(projectPath);
            return false;
        }
        // The file keeps who may read it, as a whole-file write keeps it.
        if (QFileInfo::exists(file.path))
            QFile::setPermissions(newFilePath(file.path), QFile::permissions(file.path));
    }
    // From here on the new set is on disk whole: a save cut off now is finished by the repair.
    step();
    if (!AtomicFile::writeBytes(commitListPath(projectPath), names.join(QLatin1Char('\n')).toUtf8() + '\n', error)) {
        removeNewFiles(projectPath);
        return false;
    }
    QStringList placed;
    for (const File &file : files) {
        if (!putInPlace(file.path, step, error))
            return false;
        placed << file.path;
    }
    if (!syncFolders(placed, error))
        return false;
    step();
    if (!QFile::remove(commitListPath(projectPath))) {
        setError(error, QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(commitListPath(projectPath))));
        return false;
    }
    step();
    return true;
}

CourseFileSet::Repair CourseFileSet::repair(const QString &projectPath, QString *error, FileLock::Holder *blockedBy)
{
    // A course that was saved whole has nothing of this: opening it makes and takes nothing.
    if (!leftoversThere(projectPath))
        return NothingToRepair;
    FileLock lock(lockPath(projectPath));
    if (!takeLock(lock, error, blockedBy))
        return Blocked;
    return repairHeld(projectPath, error);
}
