#include "coursefileset.h"

#include "backupfolder.h"
#include "coursefilesread.h"
#include "filelock.h"
#include "grouprights.h"
#include "insidefolder.h"
#include "navigationfiles.h"
#include "ownworkfiles.h"
#include "renameset.h"
#include "scriptdatareader.h"
#include "sha256.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <QtConcurrent>

#include <cerrno>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// A save of another editor holds the lock for a moment only.
const int kLockWaitMs = 5000;

const QString kCourseFolder = QStringLiteral("vemoyw");
const QString kJournalName = OwnWorkFiles::name(OwnWorkFiles::Kind::CourseFilesJournal);
const QString kLockName = OwnWorkFiles::name(OwnWorkFiles::Kind::CourseFilesLock);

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

QString newName(const QString &name)
{
    return OwnWorkFiles::name(OwnWorkFiles::Kind::Staged, name);
}

QString oldName(const QString &name)
{
    return OwnWorkFiles::name(OwnWorkFiles::Kind::Aside, name);
}

QString listedPath(const QString &projectPath, const QString &name)
{
    return projectPath + QLatin1Char('/') + kCourseFolder + QLatin1Char('/') + name;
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

// What a save writes into its journal, and nothing else: a course file, its new file and the
// old one's second name beside it.
bool isCourseEntry(const RenameSet::File &file)
{
    return listedNames().contains(file.name) && file.staged == newName(file.name) && file.aside == oldName(file.name);
}

// Where a write or a repair says why it stopped: the text for the log, and the system's cause
// (errno) that the teacher is told in her words.
struct Why
{
    QString *error = nullptr;
    int *cause = nullptr;
    bool operator()(const QString &text, int why) const
    {
        if (error)
            *error = text;
        if (cause)
            *cause = why;
        return false;
    }
};

bool takeLock(FileLock &lock, const Why &why, FileLock::Holder *blockedBy, const FileLock::Told &told = FileLock::Told())
{
    if (lock.tryLock(kLockWaitMs, told))
        return true;
    why(lock.errorString(), lock.errorCause());
    if (blockedBy && (lock.error() == FileLock::BusyError || lock.error() == FileLock::OtherUserError))
        *blockedBy = lock.holder();
    return false;
}

// The course folder, reached beneath the project folder (never through a link).
InsideFolder courseFolder(const QString &projectPath)
{
    const InsideFolder project(projectPath);
    return InsideFolder(project, kCourseFolder);
}

// The folders of the files a save writes (a new course has none yet), made beneath the project
// folder: a link on the way is never followed, and the write then fails.
bool makeFolders(const QString &projectPath, const QStringList &names, QString *error)
{
    if (!GroupRights::makePath(projectPath)) {
        const int cause = errno;
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(projectPath));
        errno = cause;
        return false;
    }
    const InsideFolder project(projectPath);
    if (!project.isOpen()) {
        if (error)
            *error = project.openError();
        return false;
    }
    QStringList folders{kCourseFolder};
    for (const QString &name : names) {
        const QStringList parts = name.split(QLatin1Char('/'));
        for (int i = 1; i < parts.size(); ++i) {
            const QString folder = kCourseFolder + QLatin1Char('/') + parts.mid(0, i).join(QLatin1Char('/'));
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!project.isFolder(folder) && !project.makeFolder(folder, 0777, error) && errno != EEXIST)
            return false;
    }
    return true;
}

RenameSet renameSet(const QString &projectPath)
{
    RenameSet set(courseFolder(projectPath), kJournalName);
    set.setNameRule(&isCourseEntry);
    return set;
}

// A course file as it lies on disk now.
struct OnDisk
{
    bool file = false;
    qint64 size = -1;
    QString sha256;
    // Where it was read whole: its mode, and what tells it is still that file.
    quint32 mode = 0;
    RenameSet::Identity identity;
    // Where it was read whole under the lock: its attributes and bytes, for its backup.
    std::shared_ptr<BackupFolder::Known> read;
};

OnDisk onDisk(const InsideFolder &course, const QString &name)
{
    OnDisk now;
    QByteArray hex;
    if (course.isOpen() && course.digest(name, &now.size, &hex)) {
        now.file = true;
        now.sha256 = QString::fromLatin1(hex);
    }
    return now;
}

// Each course file as this process last read or wrote it (SHA-256, "" when there was none):
// what another writer may not have changed when it saves again.
// Noted and looked at by the GUI thread and by a save's or an opening's file work (FileWork):
// under one lock.
QMutex g_readHashesMutex;
QHash<QString, QString> &readHashes()
{
    static QHash<QString, QString> hashes;
    return hashes;
}

void noteDigest(const QString &projectPath, const QString &name, const QString &sha256)
{
    const QString path = QDir::cleanPath(listedPath(projectPath, name));
    QMutexLocker locker(&g_readHashesMutex);
    readHashes().insert(path, sha256);
}

// The digest noted of a course file ("" where there was none); null where none was noted.
QString notedDigest(const QString &path)
{
    QMutexLocker locker(&g_readHashesMutex);
    const auto found = readHashes().constFind(QDir::cleanPath(path));
    if (found == readHashes().constEnd())
        return QString();
    return found->isEmpty() ? QStringLiteral("") : *found;
}

// Removes the new files of a save that wrote no journal; true when there was one. A folder
// at such a name (a course package may carry one) is no save's: it is set aside, out of the way
// of the next save.
bool removeNewFiles(const InsideFolder &course, const QStringList &names = listedNames())
{
    bool removed = false;
    for (const QString &name : names) {
        const QString staged = newName(name);
        struct stat st;
        if (!course.stat(staged, &st))
            continue;
        QString aside;
        QString why;
        if (!S_ISDIR(st.st_mode))
            removed = course.remove(staged) || removed;
        else if (course.setAside(staged, &aside, &why))
            qWarning().noquote() << "a folder at" << course.filePath(staged) << "set aside as" << course.filePath(aside);
        else
            qWarning().noquote() << "a folder at" << course.filePath(staged) << "cannot be set aside:" << why;
    }
    return removed;
}

// The files at the set's names stay for a look, out of the way of the next save, under names of
// the kind given (left with no journal, or with a journal set aside).
void setAsideLeftovers(const InsideFolder &course, OwnWorkFiles::Kind kind, bool newFilesToo,
                       const QStringList &names = listedNames())
{
    for (const QString &name : names) {
        for (const QString &left : {newName(name), oldName(name)}) {
            if (!(newFilesToo || left != newName(name)) || !course.exists(left))
                continue;
            for (int n = 0; n < 100; ++n) {
                if (course.rename(left, OwnWorkFiles::name(kind, left, n), InsideFolder::Rename::IfFree) || errno != EEXIST)
                    break;
            }
        }
    }
}

bool leftoversThere(const RenameSet &set)
{
    const InsideFolder &course = set.inside();
    if (set.leftOver() || course.exists(kLockName))
        return true;
    for (const QString &name : listedNames()) {
        if (course.exists(newName(name)) || course.exists(oldName(name)))
            return true;
    }
    return false;
}

// What no journal names at the set's names of the files given: an old file's second name (no save
// of this program leaves one) is kept for a look, out of the way; a new file (of a save of one
// file, cut off) goes. True where a new file went.
bool clearLeftovers(const InsideFolder &course, const QStringList &names)
{
    for (const QString &name : names) {
        if (course.exists(oldName(name))) {
            setAsideLeftovers(course, OwnWorkFiles::Kind::LeftAside, false, names);
            break;
        }
    }
    return removeNewFiles(course, names);
}

// With the lock held. leftovers: the files whose leftovers no journal names are looked for (a
// save looks at those it writes, once it knows them).
CourseFileSet::Repair repairHeld(RenameSet &set, const Why &why, const QStringList &leftovers = listedNames())
{
    const InsideFolder &course = set.inside();
    QString reason;
    const RenameSet::Outcome outcome = set.recover(&reason);
    const int cause = errno;
    if (why.error)
        *why.error = reason;
    switch (outcome) {
    case RenameSet::Outcome::Nothing:
        return clearLeftovers(course, leftovers) ? CourseFileSet::Undone : CourseFileSet::NothingToRepair;
    case RenameSet::Outcome::Finished:
        return CourseFileSet::Finished;
    case RenameSet::Outcome::Undone:
        removeNewFiles(course);
        return CourseFileSet::Undone;
    case RenameSet::Outcome::SetAside:
        setAsideLeftovers(course, OwnWorkFiles::Kind::JournalSetAside, true);
        return CourseFileSet::SetAside;
    case RenameSet::Outcome::Failed:
        break;
    }
    why(reason, cause);
    return CourseFileSet::NotRepaired;
}

bool onReadOnlySystem(const InsideFolder &folder)
{
    struct statvfs st;
    return folder.isOpen() && ::fstatvfs(folder.fd(), &st) == 0 && (st.f_flag & ST_RDONLY);
}

// Nothing can be repaired where the course lies read-only (a course disc, a write-protected
// stick, a share mounted read-only): the files are read as they lie where they are one whole set,
// the old one or the new one; a save cut off halfway while it put them in place left files of
// two saves, which are not read.
CourseFileSet::Repair readOnlyCourse(const RenameSet &set, const Why &why)
{
    if (!set.pending())
        return CourseFileSet::NothingToRepair;
    QString reason;
    if (set.asItLies(&reason) != RenameSet::Lying::Mixed)
        return CourseFileSet::NothingToRepair;
    why(QStringLiteral("%1 (a save was cut off while it put the course files in place, and the course folder is "
                       "read-only)")
            .arg(reason),
        EROFS);
    return CourseFileSet::NotRepaired;
}

// Why the course folder could not be reached beneath the project: a link at its name, or what
// the system said.
int unreachedCourse(const QString &projectPath)
{
    struct stat st;
    if (!InsideFolder(projectPath).stat(kCourseFolder, &st))
        return errno;
    return S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EACCES : ENOTDIR;
}

} // namespace

QString CourseFileSet::commitListPath(const QString &projectPath)
{
    return listedPath(projectPath, kJournalName);
}

QString CourseFileSet::lockPath(const QString &projectPath)
{
    return listedPath(projectPath, kLockName);
}

QString CourseFileSet::newFilePath(const QString &filePath)
{
    return newName(filePath);
}

QString CourseFileSet::oldFilePath(const QString &filePath)
{
    return oldName(filePath);
}

void CourseFileSet::setStepHook(std::function<void(int)> hook)
{
    stepHook() = std::move(hook);
}

namespace {

// The names of the files a save writes, below the course folder; false for any other path.
bool courseNames(const QString &projectPath, const QList<CourseFileSet::File> &files, QStringList *names,
                 const Why &why)
{
    for (const CourseFileSet::File &file : files) {
        const QString name = listedName(projectPath, file.path);
        if (name.isEmpty() || names->contains(name))
            return why(QStringLiteral("not a course file of %1: %2").arg(projectPath, file.path), EINVAL);
        *names << name;
    }
    return true;
}

// The course folder of a save, made for a new course where make says so (an existing one has its
// folders: nothing is looked at); never reached through a link.
bool openCourse(const QString &projectPath, const QStringList &names, RenameSet *set, const Why &why, bool make)
{
    *set = renameSet(projectPath);
    if (!set->inside().isOpen() && make) {
        QString reason;
        if (!makeFolders(projectPath, names, &reason))
            return why(reason, errno);
        *set = renameSet(projectPath);
    }
    if (!set->inside().isOpen())
        return why(set->inside().openError(), unreachedCourse(projectPath));
    return true;
}

// The course files another writer changed since this process read them (a file that is gone
// holds nothing of anyone's to keep).
QStringList changedSinceRead(const QString &projectPath, const QHash<QString, OnDisk> &old)
{
    QStringList changed;
    for (const QString &name : listedNames()) {
        const QString read = notedDigest(listedPath(projectPath, name));
        if (!read.isNull() && old.value(name).file && read != old.value(name).sha256)
            changed << name;
    }
    return changed;
}

// Every file replaced is backed up first; they count (and the oldest copies go) only once the new
// set is in place: a save that fails takes back what it made and prunes nothing.
bool backUpAll(const InsideFolder &course, const QStringList &names, std::vector<BackupFolder::Pending> *backups,
               const Why &why, const QHash<QString, BackupFolder::Known> &known = {})
{
    // The local time as a fixed offset: the backups' names and their pruning then need no look
    // at the time zone per file.
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime now = local.toOffsetFromUtc(local.offsetFromUtc());
    for (const QString &name : names) {
        QString reason;
        BackupFolder::Pending made;
        const auto read = known.constFind(name);
        if (!NavigationFiles::backUpBeforeWrite(course, name, now, &made, &reason, read != known.constEnd() ? &*read : nullptr))
            return why(QStringLiteral("backup failed: %1").arg(reason), errno);
        backups->push_back(std::move(made));
    }
    return true;
}

// A new file of its own at the staged name: never written into whatever lay there (a link, or a
// file that another name shares), which goes first; a folder missing on the way is made. It
// reaches the disk with the journal (RenameSet::begin()).
bool stage(RenameSet &set, const QString &projectPath, const QString &name, const QByteArray &bytes,
           const Why &why)
{
    QString reason;
    bool written = set.writeStaged(newName(name), bytes, &reason);
    if (!written && errno == EEXIST)
        written = set.inside().remove(newName(name), &reason) && set.writeStaged(newName(name), bytes, &reason);
    else if (!written && errno == ENOENT)
        written = makeFolders(projectPath, {name}, &reason) && set.writeStaged(newName(name), bytes, &reason);
    return written || why(reason, errno);
}

} // namespace

namespace {

// The course folder opened (made for a new course where make says so; a course folder that is not
// reached beneath the project, a link, gets not even a lock), its lock taken, an earlier save made
// whole first so that this one starts from one set; then body, the lock held and each folder of
// the course files reached once.
bool underLock(const QString &projectPath, const QStringList &names, const Why &why, FileLock::Holder *blockedBy,
               const std::function<bool(RenameSet &)> &body, const QStringList &leftovers, bool make)
{
    RenameSet set(InsideFolder(), kJournalName);
    if (!openCourse(projectPath, names, &set, why, make))
        return false;
    FileLock lock(CourseFileSet::lockPath(projectPath));
    if (!takeLock(lock, why, blockedBy))
        return false;
    const InsideFolder::Hold held(set.inside());
    // What this process read of the files before is read anew after (a repair or a write).
    const auto readAnew = qScopeGuard([&projectPath] { CourseFilesRead::forget(projectPath); });
    if (repairHeld(set, why, leftovers) == CourseFileSet::NotRepaired)
        return false;
    return body(set);
}

// Whether the file at name is still the one read as was (a change since by a writer that takes no
// lock is never replaced): known by its identity, else by its bytes.
bool stillAsRead(const InsideFolder &course, const QString &name, const OnDisk &was)
{
    struct stat st;
    if (!course.stat(name, &st))
        return !was.file && errno == ENOENT;
    if (!was.file || !S_ISREG(st.st_mode))
        return false;
    if (RenameSet::Identity::of(st) == was.identity)
        return true;
    qint64 size = -1;
    QByteArray hex;
    return course.digest(name, &size, &hex) && size == was.size && QString::fromLatin1(hex) == was.sha256;
}

// One file replaced alone needs no journal: its rename puts it in place whole, the old file or
// the new one at its name at every moment, and a save cut off before leaves its new file, which
// the next repair removes. It replaces only the file that was read.
bool writeOne(const InsideFolder &course, const QString &projectPath, const QByteArray &bytes, const QString &name,
              const OnDisk &old, Steps &step, const Why &why)
{
    step();
    const QString staged = newName(name);
    QString reason;
    int fd = -1;
    bool written = course.writeFile(staged, bytes, 0666, &reason, &fd);
    // What a save cut off left at the new file's name (a folder there is set aside) is met here,
    // not looked for first.
    if (!written && errno == EEXIST) {
        removeNewFiles(course, {name});
        written = course.writeFile(staged, bytes, 0666, &reason, &fd);
    } else if (!written && errno == ENOENT)
        written = makeFolders(projectPath, {name}, &reason) && course.writeFile(staged, bytes, 0666, &reason, &fd);
    if (!written)
        return why(reason, errno);
    // A program among the files can still be started: the new file keeps the old one's mode.
    struct stat st;
    if (old.file && old.mode != 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 07777) != (old.mode & 07777))
        ::fchmod(fd, old.mode & 07777);
    const auto dropped = [&](const QString &text) {
        const int cause = errno;
        course.remove(staged);
        return why(text, cause);
    };
    if (!course.syncAndClose(fd, staged, &reason))
        return dropped(reason);
    step();
    if (!stillAsRead(course, name, old)) {
        errno = EAGAIN;
        return dropped(QStringLiteral("%1 was changed since it was read").arg(course.filePath(name)));
    }
    // The look just made found the file that was read: the rename does not look again.
    if (!course.rename(staged, name, old.file ? InsideFolder::Rename::NoLook : InsideFolder::Rename::IfFree, &reason))
        return dropped(reason);
    course.syncFolder(name.left(name.lastIndexOf(QLatin1Char('/'))));
    return true;
}

// With the lock held and the set made whole: each file replaced is backed up, then the files are
// written as one set. digests: the new files' SHA-256, in the order of files.
bool writeHeld(RenameSet &set, const QString &projectPath, const QList<CourseFileSet::File> &files,
               const QStringList &names, const QHash<QString, OnDisk> &old, const QStringList &digests, const Why &why)
{
    const InsideFolder &course = set.inside();
    // A backup that fails fails the save, and the old set stays.
    std::vector<BackupFolder::Pending> backups;
    QHash<QString, BackupFolder::Known> known;
    for (const QString &name : names) {
        if (old.value(name).read)
            known.insert(name, *old.value(name).read);
    }
    if (!backUpAll(course, names, &backups, why, known))
        return false;

    Steps step;
    if (files.size() == 1) {
        if (!writeOne(course, projectPath, files.first().bytes, names.first(), old.value(names.first()), step, why))
            return false;
        for (BackupFolder::Pending &made : backups)
            made.keep();
        noteDigest(projectPath, names.first(), digests.first());
        return true;
    }
    set.setStepHook([&step](const QString &) { step(); });
    QList<RenameSet::File> entries;
    for (int i = 0; i < files.size(); ++i) {
        const QString &name = names.at(i);
        step();
        // Nothing is put in the place of a folder: RenameSet::begin() refuses it before anything
        // is renamed.
        if (!stage(set, projectPath, name, files.at(i).bytes, why)) {
            const int stopped = errno;
            removeNewFiles(course);
            errno = stopped;
            return false;
        }
        RenameSet::File entry;
        entry.name = name;
        entry.staged = newName(name);
        entry.aside = oldName(name);
        entry.size = files.at(i).bytes.size();
        entry.sha256 = digests.at(i);
        if (old.value(name).file) {
            entry.oldSize = old.value(name).size;
            entry.oldSha256 = old.value(name).sha256;
        }
        entries << entry;
    }
    // From the journal on the new set is on disk whole: a save cut off now is finished by the
    // repair (or taken back, where a file is no longer what the journal says).
    step();
    QString reason;
    if (!set.place(entries, &reason)) {
        why(reason, errno);
        removeNewFiles(course);
        return false;
    }
    for (BackupFolder::Pending &made : backups)
        made.keep();
    // What this process wrote is what the next save may replace.
    for (const RenameSet::File &entry : qAsConst(entries))
        noteDigest(projectPath, entry.name, entry.sha256);
    return true;
}

} // namespace

bool CourseFileSet::write(const QString &projectPath, const QList<File> &files, QString *error,
                          FileLock::Holder *blockedBy, bool *changedSince, bool overwrite, int *cause)
{
    const Why why{error, cause};
    if (changedSince)
        *changedSince = false;
    QStringList names;
    if (!courseNames(projectPath, files, &names, why))
        return false;
    if (files.isEmpty())
        return true;
    // The new files' digests (for the journal) are worked out beside the checks and backups
    // below, and waited for on every way out: the bytes are the caller's.
    QFuture<QStringList> newDigests = QtConcurrent::run([&files] {
        QStringList digests;
        for (const File &file : files)
            digests << QString::fromLatin1(Sha256::hex(file.bytes));
        return digests;
    });
    const auto waitForDigests = qScopeGuard([&newDigests] { newDigests.waitForFinished(); });

    return underLock(projectPath, names, why, blockedBy, [&](RenameSet &set) {
        // Each course file on disk is read once: to see whether another writer changed it since
        // this process read it, and as the old file the journal names.
        QHash<QString, OnDisk> old;
        for (const QString &name : listedNames())
            old.insert(name, onDisk(set.inside(), name));
        const QStringList changed = overwrite ? QStringList() : changedSinceRead(projectPath, old);
        if (!changed.isEmpty()) {
            if (changedSince)
                *changedSince = true;
            return why(QStringLiteral("%1 of %2 changed by another program since it was read")
                           .arg(changed.join(QStringLiteral(", ")), projectPath),
                       0);
        }
        return writeHeld(set, projectPath, files, names, old, newDigests.result(), why);
    }, names, true);
}

namespace {

// A read that did not come whole is tried again this often, for this long.
const int kReadAgainMs = 100;
const int kReadWholeWithinMs = 3000;

// The three files as they lie (null bytes where one cannot be read), each as the journal names it.
void readAll(const InsideFolder &course, const QString &projectPath, QList<CourseFileSet::File> *onDisk,
             QHash<QString, OnDisk> *old)
{
    onDisk->clear();
    old->clear();
    for (const QString &name : listedNames()) {
        QByteArray bytes;
        struct stat st;
        const bool read = course.read(name, ScriptDataReader::kDefaultMaxBytes, &bytes, nullptr, &st);
        *onDisk << CourseFileSet::File{listedPath(projectPath, name), read ? bytes : QByteArray()};
        OnDisk was;
        if (read) {
            was.file = true;
            was.size = bytes.size();
            was.sha256 = QString::fromLatin1(Sha256::hex(bytes));
            was.mode = st.st_mode;
            was.identity = RenameSet::Identity::of(st);
            was.read = std::make_shared<BackupFolder::Known>(BackupFolder::Known{st, bytes});
        } else {
            was = ::onDisk(course, name);
        }
        old->insert(name, was);
    }
}

} // namespace

bool CourseFileSet::rewrite(const QString &projectPath, const Decide &decide, QString *error, FileLock::Holder *blockedBy,
                            int *cause)
{
    const Why why{error, cause};
    // What no journal names is looked for at the names of the files written, once they are known.
    return underLock(projectPath, listedNames(), why, blockedBy, [&](RenameSet &set) {
        const InsideFolder &course = set.inside();
        // The files as they lie, read under the lock: what decide sees is what is replaced.
        QHash<QString, OnDisk> old;
        QList<File> onDisk;
        QList<File> files;
        QElapsedTimer reading;
        reading.start();
        for (;;) {
            readAll(course, projectPath, &onDisk, &old);
            files.clear();
            const Decision decision = decide(onDisk, &files);
            if (decision == Decision::Write)
                break;
            if (decision == Decision::Leave || reading.elapsed() >= kReadWholeWithinMs)
                return true;
            QThread::msleep(kReadAgainMs);
        }
        // What decide went by is what this process read.
        for (const QString &name : listedNames())
            noteDigest(projectPath, name, old.value(name).sha256);
        if (files.isEmpty())
            return true;
        QStringList names;
        if (!courseNames(projectPath, files, &names, why))
            return false;
        // A read-only course keeps its course files as it keeps its pages, whoever saves (the
        // administrator too): a file to be replaced that its owner may not write, or whose folder
        // he may not, keeps the whole set as it is.
        for (const QString &name : qAsConst(names)) {
            struct stat folder;
            const OnDisk was = old.value(name);
            if ((was.file && !(was.mode & S_IWUSR))
                || (course.stat(name.left(name.lastIndexOf(QLatin1Char('/'))), &folder) && S_ISDIR(folder.st_mode)
                    && !(folder.st_mode & S_IWUSR)))
                return why(QStringLiteral("course files are read-only: %1").arg(listedPath(projectPath, name)), EACCES);
        }
        // One file replaced alone meets a new file left at its name as it writes its own, and
        // touches no old file's second name (the next opening sweeps one).
        if (names.size() > 1)
            clearLeftovers(course, names);
        QStringList digests;
        for (const File &file : qAsConst(files))
            digests << QString::fromLatin1(Sha256::hex(file.bytes));
        return writeHeld(set, projectPath, files, names, old, digests, why);
    }, {}, false);
}

QString CourseFileSet::digestRead(const QString &path)
{
    return notedDigest(path);
}

CourseFileSet::Repair CourseFileSet::repair(const QString &projectPath, QString *error, FileLock::Holder *blockedBy,
                                            int *cause, const FileLock::Told &told)
{
    const Why why{error, cause};
    const QString tree = listedPath(projectPath, listedNames().first());
    RenameSet set = renameSet(projectPath);
    const InsideFolder::Hold held(set.inside());
    auto noted = qScopeGuard([&tree] { noteRead(tree); });
    // A course that was saved whole has nothing of this: opening it makes and takes nothing.
    if (!set.inside().isOpen() || !leftoversThere(set))
        return NothingToRepair;
    FileLock lock(lockPath(projectPath));
    if (!takeLock(lock, why, blockedBy, told) && lock.error() != FileLock::ReadOnlyError) {
        noted.dismiss();   // another save may be changing them now
        return Blocked;
    }
    if (!lock.isLocked())
        return readOnlyCourse(set, why);
    // A lock file there is locked on a read-only mount too; nothing there can be repaired.
    const Repair repaired = repairHeld(set, why);
    if (repaired != NothingToRepair)
        CourseFilesRead::forget(projectPath);
    return repaired == NotRepaired && onReadOnlySystem(set.inside()) ? readOnlyCourse(set, why) : repaired;
}

void CourseFileSet::noteRead(const QString &path)
{
    // The tree file is read first when a course is opened: the open notes the whole set, also
    // files it reads later or never.
    const QString clean = QDir::cleanPath(path);
    const QStringList all = listedNames();
    for (const QString &name : all) {
        const QString suffix = QLatin1Char('/') + kCourseFolder + QLatin1Char('/') + name;
        if (!clean.endsWith(suffix))
            continue;
        const QString projectPath = clean.chopped(suffix.size());
        // As the opening read them (CourseFilesRead): a file that is not there holds "".
        for (const QString &noted : name == all.first() ? all : QStringList{name}) {
            const CourseFilesRead::File file = CourseFilesRead::of(listedPath(projectPath, noted));
            noteDigest(projectPath, noted, file.regular ? QString::fromLatin1(Sha256::hex(file.bytes)) : QString(""));
        }
        return;
    }
}
