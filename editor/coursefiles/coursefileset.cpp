#include "coursefileset.h"

#include "atomicfile.h"
#include "filelock.h"
#include "navigationfiles.h"
#include "renameset.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

// A save of another editor holds the lock for a moment only.
const int kLockWaitMs = 5000;

const QString kJournalName = QStringLiteral("coursefiles.commit");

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

// The navigation files of a project, as the journal names them (below "vemoyw").
QStringList listedNames()
{
    return {QStringLiteral("js/json.js"), QStringLiteral("frame/js/json.js"), QStringLiteral("minFrame/js/json.js")};
}

QString courseFolder(const QString &projectPath)
{
    return projectPath + QStringLiteral("/vemoyw");
}

QString listedPath(const QString &projectPath, const QString &name)
{
    return courseFolder(projectPath) + QLatin1Char('/') + name;
}

// The name the journal gives a navigation file of the project; "" for any other path.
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
    if (blockedBy && (lock.error() == FileLock::BusyError || lock.error() == FileLock::OtherUserError))
        *blockedBy = lock.holder();
    return false;
}

RenameSet renameSet(const QString &projectPath, Steps *steps)
{
    RenameSet set(courseFolder(projectPath), kJournalName);
    if (steps)
        set.setStepHook([steps](const QString &) { (*steps)(); });
    return set;
}

// Each course file as this process last read or wrote it (SHA-256, "" when there was none):
// what another writer may not have changed when it saves again.
QHash<QString, QString> &readHashes()
{
    static QHash<QString, QString> hashes;
    return hashes;
}

void noteFile(const QString &path)
{
    readHashes().insert(QDir::cleanPath(path), RenameSet::sha256Of(path));
}

// The course files this process read that another writer has written since (a file that is
// gone holds nothing of anyone's to keep).
QStringList changedSinceRead(const QString &projectPath)
{
    QStringList changed;
    for (const QString &name : listedNames()) {
        const QString path = QDir::cleanPath(listedPath(projectPath, name));
        const auto read = readHashes().constFind(path);
        const QString now = RenameSet::sha256Of(path);
        if (read != readHashes().constEnd() && !now.isEmpty() && *read != now)
            changed << name;
    }
    return changed;
}

// Removes the new files of a save that wrote no journal; true when there was one.
bool removeNewFiles(const QString &projectPath)
{
    bool removed = false;
    for (const QString &name : listedNames()) {
        const QString newFile = CourseFileSet::newFilePath(listedPath(projectPath, name));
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
        if (QFileInfo::exists(CourseFileSet::newFilePath(listedPath(projectPath, name))))
            return true;
    }
    return false;
}

// With the lock held.
CourseFileSet::Repair repairHeld(const QString &projectPath, QString *error)
{
    RenameSet set = renameSet(projectPath, nullptr);
    if (!set.pending())
        return removeNewFiles(projectPath) ? CourseFileSet::Undone : CourseFileSet::NothingToRepair;
    switch (set.recover(error)) {
    case RenameSet::Outcome::Nothing:
        return CourseFileSet::NothingToRepair;
    case RenameSet::Outcome::Finished:
        return CourseFileSet::Finished;
    case RenameSet::Outcome::Undone:
        removeNewFiles(projectPath);
        return CourseFileSet::Undone;
    case RenameSet::Outcome::SetAside:
    case RenameSet::Outcome::Failed:
        break;
    }
    return CourseFileSet::NotRepaired;
}

} // namespace

QString CourseFileSet::commitListPath(const QString &projectPath)
{
    return courseFolder(projectPath) + QLatin1Char('/') + kJournalName;
}

QString CourseFileSet::lockPath(const QString &projectPath)
{
    return courseFolder(projectPath) + QStringLiteral("/coursefiles.lock");
}

QString CourseFileSet::newFilePath(const QString &filePath)
{
    return filePath + QStringLiteral(".new");
}

QString CourseFileSet::oldFilePath(const QString &filePath)
{
    return filePath + QStringLiteral(".old");
}

void CourseFileSet::setStepHook(std::function<void(int)> hook)
{
    stepHook() = std::move(hook);
}

bool CourseFileSet::write(const QString &projectPath, const QList<File> &files, QString *error,
                          FileLock::Holder *blockedBy, bool *changedSince, bool overwrite)
{
    if (changedSince)
        *changedSince = false;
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
    // Another editor's save since this one read the files is not written over unasked.
    const QStringList changed = overwrite ? QStringList() : changedSinceRead(projectPath);
    if (!changed.isEmpty()) {
        setError(error, QStringLiteral("%1 of %2 changed by another program since it was read")
                            .arg(changed.join(QStringLiteral(", ")), projectPath));
        if (changedSince)
            *changedSince = true;
        return false;
    }

    // Every file replaced is backed up first; a backup that fails fails the save, and the old
    // set stays.
    const QDateTime now = QDateTime::currentDateTime();
    for (const File &file : files) {
        QString reason;
        if (!NavigationFiles::backUpBeforeWrite(file.path, now, &reason)) {
            setError(error, QStringLiteral("backup failed: %1").arg(reason));
            return false;
        }
    }

    Steps step;
    QList<RenameSet::File> set;
    for (int i = 0; i < files.size(); ++i) {
        const File &file = files.at(i);
        // Nothing can be put in the place of a folder: found now, the old set stays.
        if (QFileInfo(file.path).isDir()) {
            setError(error, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(file.path)));
            removeNewFiles(projectPath);
            return false;
        }
        step();
        if (!AtomicFile::writeStagedBytes(newFilePath(file.path), file.bytes, error)) {
            removeNewFiles(projectPath);
            return false;
        }
        RenameSet::File entry;
        entry.name = names.at(i);
        entry.staged = newFilePath(names.at(i));
        entry.aside = oldFilePath(names.at(i));
        entry.size = file.bytes.size();
        entry.sha256 = QString::fromLatin1(QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex());
        set << entry;
    }
    // From the journal on the new set is on disk whole: a save cut off now is finished by the
    // repair (or taken back, where a file is no longer what the journal says).
    step();
    if (!renameSet(projectPath, &step).place(set, error)) {
        removeNewFiles(projectPath);
        return false;
    }
    for (const File &file : files)
        noteFile(file.path);
    return true;
}

CourseFileSet::Repair CourseFileSet::repair(const QString &projectPath, QString *error, FileLock::Holder *blockedBy)
{
    const QString tree = listedPath(projectPath, listedNames().first());
    // A course that was saved whole has nothing of this: opening it makes and takes nothing.
    if (!leftoversThere(projectPath)) {
        noteRead(tree);
        return NothingToRepair;
    }
    FileLock lock(lockPath(projectPath));
    if (!takeLock(lock, error, blockedBy))
        return Blocked;
    const Repair repaired = repairHeld(projectPath, error);
    noteRead(tree);
    return repaired;
}

void CourseFileSet::noteRead(const QString &path)
{
    // The tree file is read first when a course is opened: the open notes the whole set, also
    // files it reads later or never.
    const QString tree = QStringLiteral("/vemoyw/") + listedNames().first();
    const QString clean = QDir::cleanPath(path);
    if (clean.endsWith(tree)) {
        const QString projectPath = clean.chopped(tree.size());
        for (const QString &name : listedNames())
            noteFile(listedPath(projectPath, name));
        return;
    }
    noteFile(path);
}
