#include "atomicfile.h"

#include "filelock.h"
#include "filereplace.h"
#include "grouprights.h"
#include "insidefolder.h"
#include "localcause.h"
#include "mountabilities.h"
#include "ownworkfiles.h"
#include "savedby.h"
#include "sha256.h"
#include "tidying.h"
#include "workfilewriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTextCodec>
#include <QThread>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A whole write tries this many temporaries before it gives up.
const int kTries = 100;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool makeParent(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    if (QFileInfo(dir).isDir())
        return true;
    // Folders made inside a shared course folder stay usable by its group.
    if (!GroupRights::makePath(dir))
        return fail(error, QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(dir)));
    return true;
}

// Whom the new file of a save lets read it.
enum class Rights {
    FolderGroup,   // the folder's group rights (GroupRights)
    OwnerOnly,     // its owner alone
    AsBefore,      // as the file it replaces: mode, owner and group (a new file: FolderGroup)
};

// The file at path (followed as QSaveFile follows it) as it stands, when it is a plain file.
bool plainFileStat(const QString &path, struct stat *st)
{
    return ::stat(QFile::encodeName(path).constData(), st) == 0 && S_ISREG(st->st_mode);
}

// The new file, open as fd, takes the owner and group of the old one where this process may give
// them (an administrator's run may give any; a user only the groups she is in), then its mode:
// a change of owner clears the set-ID bits.
void takeOwnerAndMode(int fd, const struct stat &old)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return;
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), old.st_gid);
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

bool save(const QString &path, const QByteArray &bytes, QString *error, Rights rights = Rights::FolderGroup,
          bool syncFolder = true)
{
    const bool ownerOnly = rights == Rights::OwnerOnly;
    struct stat old;
    if (rights == Rights::AsBefore && !plainFileStat(path, &old))
        rights = Rights::FolderGroup;
    if (QFileInfo(path).isDir())
        return fail(error, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(path)));
    if (!makeParent(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot open %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Set on the new file before it takes the old one's place, so it is never readable by others;
    // any other file takes its folder's group rights, or the old one's.
    if (rights == Rights::AsBefore)
        takeOwnerAndMode(int(file.handle()), old);
    else if (!ownerOnly)
        GroupRights::takeFrom(QFileInfo(path).absolutePath(), int(file.handle()));
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, QStringLiteral("cannot restrict %1: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    // A short text only fills QFileDevice's buffer; commit() would flush it without looking at the
    // result (a full disk), and an empty file would take the old one's place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(error, QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    if (!file.commit())
        return fail(error, QStringLiteral("cannot save %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    FileReplace::fileSynced(path);   // commit() synced it before its rename
    // The file was synced before its rename; the rename itself is on the disk once its folder is.
    QString reason;
    if (syncFolder && !FileReplace::syncFolder(QFileInfo(path).absolutePath(), &reason))
        return fail(error, QStringLiteral("saved %1, but %2").arg(QDir::toNativeSeparators(path), reason));
    return true;
}

std::function<void()> &beforeRename()
{
    static std::function<void()> step;
    return step;
}

std::function<void(AtomicFile::CheckedStep)> &checkedStep()
{
    static std::function<void(AtomicFile::CheckedStep)> step;
    return step;
}

void stepAt(AtomicFile::CheckedStep at)
{
    if (checkedStep())
        checkedStep()(at);
}

// Another checked write holds the file's lock for a look and a rename: a moment, also on a slow
// share. One that keeps it longer is stuck (a stopped program, a share that hangs): the save is
// told so after this wait, and the window is not held up longer.
const int kLockWaitMs = 1000;

// How a write's temporary took the name; Unknown: the file system stopped answering (a share's
// server) before it could be told, the temporary kept.
enum class Put { Done, Changed, Busy, Failed, Unknown };

// How long a write whose rename a share failed waits for the share to answer again (smbnetfs
// connects anew two to four seconds after it lost its connection), looking this often.
const int kAnswerWaitMs = 6000;
const int kAnswerLookMs = 200;

// A cause by which a share's client tells that its server did not answer.
bool unanswered(int cause)
{
    return cause == EIO || LocalCause::of(cause) == LocalCause::Kind::NoAnswer;
}

// The rename of temp over name failed with cause. On a share it may have been cut in the middle
// (smbnetfs removes the old file, then renames the new one in: a connection lost between leaves
// nothing at the name), so the write ends by what the name holds once the share answers again:
// hers (the rename went through), nothing (hers goes in from the temporary; with no temporary
// either, the name stays empty for the caller: Failed with ENOENT), or another version (nothing
// replaced: Failed with cause). A share that does not answer within the wait leaves it Unknown.
// over: the version a checked write may replace (hers goes in only where none is); none for an
// unchecked write, which replaces what is there.
Put settleCut(const InsideFolder &folder, const QString &temp, const QString &name, const QByteArray &ours,
              const QByteArray *over, int cause, QString *error)
{
    if (!unanswered(cause) || !MountAbilities::mayBeShared(folder.fd())) {
        errno = cause;
        return Put::Failed;
    }
    stepAt(AtomicFile::CheckedStep::Unanswered);
    QElapsedTimer waited;
    waited.start();
    QByteArray held;
    int looked = 0;
    for (;;) {
        looked = folder.digest(name, nullptr, &held) ? 0 : errno;
        if (!unanswered(looked) || waited.elapsed() >= kAnswerWaitMs)
            break;
        QThread::msleep(kAnswerLookMs);
    }
    if (looked == 0 && held == ours) {
        // Renamed in, or exchanged with the version replaced.
        QByteArray left;
        if (folder.digest(temp, nullptr, &left) && (left == ours || (over && left == *over)))
            folder.remove(temp);
        return Put::Done;
    }
    if (looked == ENOENT) {
        if (folder.rename(temp, name, over ? InsideFolder::Rename::IfFree : InsideFolder::Rename::NoLook, error))
            return Put::Done;
        const int again = errno;
        if (again == EEXIST)
            return Put::Changed;
        errno = again;
        return unanswered(again) ? Put::Unknown : Put::Failed;
    }
    if (unanswered(looked)) {
        errno = looked;
        return Put::Unknown;
    }
    errno = cause;
    return Put::Failed;
}

// The lock of a file lies in the file's own folder as it was reached: the descriptor held open
// names that very folder, no path is followed again (by its path only where /proc is not there).
QString lockPath(const InsideFolder &dir, const QString &leaf)
{
    // Whether /proc is there is asked of /proc itself, never of the folder (a share's server).
    const QString held = QStringLiteral("/proc/self/fd/%1").arg(dir.fd());
    return (::access("/proc/self/fd", F_OK) == 0 ? held : dir.path()) + QLatin1Char('/') + AtomicFile::lockName(leaf);
}

// The lock was not taken: held by another write all the wait, or not to be made here.
Put notLocked(const FileLock &lock, const InsideFolder &dir, const QString &leaf, AtomicFile::Check &check,
              QString *error)
{
    const QString why = lock.errorString().replace(lock.path(), dir.filePath(AtomicFile::lockName(leaf)));
    if (lock.error() == FileLock::BusyError) {
        check.busy = true;
        fail(error, QStringLiteral("%1 is being saved by another program: %2").arg(QDir::toNativeSeparators(dir.filePath(leaf)), why));
        errno = EBUSY;
        return Put::Busy;
    }
    fail(error, QStringLiteral("cannot save %1: %2").arg(QDir::toNativeSeparators(dir.filePath(leaf)), why));
    errno = lock.error() == FileLock::OtherUserError ? EACCES : lock.errorCause() != 0 ? lock.errorCause() : EIO;
    return Put::Failed;
}

// A version the write took off the name while another save held it goes aside beside it under a
// name of its own, never swept; its name beneath the folder (temp, where it could not be moved).
QString keepAside(const InsideFolder &folder, const QString &temp, const QString &name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    for (int n = 0; n < 100; ++n) {
        const QString aside = name.left(slash + 1) + OwnWorkFiles::name(OwnWorkFiles::Kind::SavedAtOnce, name.mid(slash + 1), n);
        if (folder.rename(temp, aside, InsideFolder::Rename::IfFree))
            return aside;
        if (errno != EEXIST)
            break;
    }
    return temp;
}

Put putLocked(const InsideFolder &folder, const QString &temp, const QString &name, AtomicFile::Check &check,
              const QByteArray &ours, QString *error);

// The temporary takes the name only over the version check names (see writeBytesInside), with
// the file's lock held from the look to the rename: in any view of the folder, also the folder
// below a FUSE view (whose file system exchanges names where the view does not), no other
// checked write comes in between. dir is the file's folder.
// listed: the folder's entries as the write listed them a moment before (the lock is looked at
// by them where it is not among them, and its leftovers swept from them).
Put putChecked(const InsideFolder &folder, const InsideFolder &dir, const QString &temp, const QString &name,
               AtomicFile::Check &check, const QByteArray &ours, const QStringList *listed, QString *error)
{
    const QString leaf = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    auto lock = std::make_shared<FileLock>(lockPath(dir, leaf));
    lock->setStaleAge(AtomicFile::kLockStaleAgeMs);
    if (listed)
        lock->setListed(*listed);
    if (!lock->tryLock(kLockWaitMs))
        return notLocked(*lock, dir, leaf, check, error);
    const Put put = putLocked(folder, temp, name, check, ours, error);
    const int cause = errno;
    // Hers is in: the lock goes once the save has told so. Anything else may try again at once.
    if (put == Put::Done)
        Tidying::later([lock] { lock->unlock(); });
    else
        lock->unlock();
    errno = cause;   // not the lock's, let go of since
    return put;
}

Put putLocked(const InsideFolder &folder, const QString &temp, const QString &name, AtomicFile::Check &check,
              const QByteArray &ours, QString *error)
{
    // No file there: one rename, which never replaces one made meanwhile.
    const auto ifFree = [&] {
        if (folder.rename(temp, name, InsideFolder::Rename::IfFree, error))
            return Put::Done;
        return errno == EEXIST ? Put::Changed : settleCut(folder, temp, name, ours, &check.over, errno, error);
    };
    QByteArray onDisk;
    if (!check.over.isEmpty() && !folder.digest(name, nullptr, &onDisk, error))
        return errno == ENOENT ? Put::Changed : Put::Failed;   // a version read and none now: changed
    if (check.over.isEmpty()) {
        stepAt(AtomicFile::CheckedStep::Looked);
        return ifFree();
    }
    if (onDisk != check.over)
        return Put::Changed;
    stepAt(AtomicFile::CheckedStep::Looked);
    if (!folder.rename(temp, name, InsideFolder::Rename::Exchange, error)) {
        const int cause = errno;
        if (cause == ENOENT && folder.exists(temp))
            return ifFree();   // gone since the look
        if (cause != EINVAL && cause != ENOSYS && cause != ENOTSUP)
            return settleCut(folder, temp, name, ours, &check.over, cause, error);
        // A file system without the exchange: the look under the lock is the check.
        return folder.rename(temp, name, InsideFolder::Rename::NoLook, error) ? Put::Done
                                                                                : settleCut(folder, temp, name, ours, &check.over, errno, error);
    }
    // The temporary's name holds the version replaced now.
    QByteArray replaced;
    if (folder.digest(temp, nullptr, &replaced) && replaced == check.over) {
        folder.remove(temp);
        return Put::Done;
    }
    // A program that takes no lock saved in between: its version goes back, and this one is not written.
    stepAt(AtomicFile::CheckedStep::Exchanged);
    if (!folder.rename(temp, name, InsideFolder::Rename::Exchange, error)) {
        const int cause = errno;
        check.setAside = keepAside(folder, temp, name);
        if (error)
            *error = QStringLiteral("%1 was saved by another program while this one replaced it; that version "
                                    "could not be put back and lies at %2")
                         .arg(QDir::toNativeSeparators(folder.filePath(name)), QDir::toNativeSeparators(folder.filePath(check.setAside)));
        errno = cause == ENOENT || cause == ESTALE ? EIO : cause;   // never written again over it
        return Put::Failed;
    }
    QByteArray back;
    if (folder.digest(temp, nullptr, &back) && back == ours)
        return Put::Changed;
    // A third save came in meanwhile: the name holds the one put back, this third one is set
    // aside for the caller to keep.
    check.setAside = keepAside(folder, temp, name);
    return Put::Changed;
}

// The backup goes through the same atomic path, so a failed copy never spoils an older backup.
bool backup(const QString &path, const QString &backupPath, QString *error)
{
    const QFileInfo info(path);
    if (backupPath.isEmpty() || !info.exists() || info.isDir())
        return true;
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1 for the backup: %2")
                               .arg(QDir::toNativeSeparators(path), old.errorString()));
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("cannot read %1 for the backup: %2")
                               .arg(QDir::toNativeSeparators(path), old.errorString()));
    QString reason;
    if (!save(backupPath, bytes, &reason))
        return fail(error, QStringLiteral("backup failed: %1").arg(reason));
    return true;
}

} // namespace

namespace AtomicFile {

bool writeText(const QString &path, const QString &text, QString *error, const QString &backupPath,
               const char *codecName)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName ? codecName : "UTF-8");
    if (!codec)
        return fail(error, QStringLiteral("unknown text encoding %1").arg(QString::fromLatin1(codecName)));
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = codec->fromUnicode(text.constData(), text.size(), &state);
    return writeBytes(path, bytes, error, backupPath);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error, const QString &backupPath)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    if (!backup(path, backupPath, error))
        return false;
    return save(path, bytes, error);
}

bool writeBytesInside(const InsideFolder &folder, const QString &name, const QByteArray &bytes, QString *error,
                      Check *check, const struct stat *seen)
{
    if (check) {
        check->changed = false;
        check->busy = false;
        check->unsettled = false;
        check->setAside.clear();
    }
    if (!folder.isOpen()) {
        fail(error, folder.openError());
        errno = folder.openCause() ? folder.openCause() : EBADF;
        return false;
    }
    struct stat old;
    mode_t mode = 0666;
    if (seen ? (old = *seen, true) : folder.stat(name, &old)) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return fail(error, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(folder.filePath(name))));
        }
        if (S_ISREG(old.st_mode))
            mode = old.st_mode & 07777;
    }
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash > 0 ? name.left(slash) : QString();
    if (!parent.isEmpty() && !folder.isFolder(parent) && !folder.makeFolder(parent, 0777, error) && errno != EEXIST)
        return false;
    // One listing of the file's folder: what a killed write left there, and the lock of a checked
    // write (on a share each look is a round trip).
    const InsideFolder below = parent.isEmpty() ? InsideFolder() : InsideFolder(folder, parent);
    const InsideFolder &dir = parent.isEmpty() ? folder : below;
    QStringList names;
    const bool listed = dir.isOpen() && dir.list(&names);
    if (listed)
        sweepTemporaries(dir, name.mid(slash + 1), names);
    // A new file of its own, written whole and synced, then renamed over the name; its name names
    // this process, so that another writer's sweep, in any view of the folder, leaves it alone.
    const QString prefix = parent.isEmpty() ? QString() : parent + QLatin1Char('/');
    // Removed meanwhile by someone else (on NFS by another computer, told as ESTALE) while its
    // folder is still there: written again.
    const auto takenAway = [&](int cause) {
        return (cause == ENOENT || cause == ESTALE) && (parent.isEmpty() || folder.isFolder(parent));
    };
    bool taken = false;
    const QByteArray ours = Sha256::hex(bytes);
    for (int tries = 0; tries < kTries; ++tries) {
        const QString temp = prefix + OwnWorkFiles::name(OwnWorkFiles::Kind::Temporary, name.mid(slash + 1));
        int fd = -1;
        taken = false;
        if (!folder.writeFile(temp, bytes, mode, error, &fd)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (check)
            SavedBy::leave(fd);
        if (!folder.syncAndClose(fd, temp, error)) {
            const int cause = errno;
            folder.remove(temp);
            if ((taken = takenAway(cause)))
                continue;
            errno = cause;
            return false;
        }
        if (beforeRename())
            beforeRename()();
        // The listing serves the first try alone: a later one comes after a temporary was taken away.
        const Put put = check ? putChecked(folder, dir, temp, name, *check, ours, listed && tries == 0 ? &names : nullptr, error)
                            : folder.rename(temp, name, InsideFolder::Rename::NoLook, error) ? Put::Done
                                                                                              : settleCut(folder, temp, name, ours, nullptr, errno, error);
        // What was set aside stays, whatever name it has.
        const bool keepTemp = check && check->setAside == temp;
        if (put == Put::Changed) {
            if (!keepTemp)
                folder.remove(temp);
            check->changed = true;
            errno = EAGAIN;
            const QString path = QDir::toNativeSeparators(folder.filePath(name));
            return fail(error, check->setAside.isEmpty()
                                   ? QStringLiteral("%1 was saved by another program since it was read").arg(path)
                                   : QStringLiteral("%1 was saved by two other programs while this one replaced it; the one "
                                                    "not put back lies at %2")
                                         .arg(path, QDir::toNativeSeparators(folder.filePath(check->setAside))));
        }
        if (put == Put::Busy) {
            folder.remove(temp);
            errno = EBUSY;
            return false;
        }
        // What the name holds is not known: hers stays beside it, never removed unseen.
        if (put == Put::Unknown) {
            if (check)
                check->unsettled = true;
            return false;
        }
        if (put == Put::Failed) {
            const int cause = errno;
            if (!keepTemp && !folder.exists(temp) && (taken = takenAway(cause)))
                continue;
            if (!keepTemp)
                folder.remove(temp);
            errno = cause;
            return false;
        }
        QString reason;
        if (!folder.syncFolder(parent, &reason))
            return fail(error, QStringLiteral("saved %1, but %2").arg(QDir::toNativeSeparators(folder.filePath(name)), reason));
        return true;
    }
    // What it wrote was taken away each time: told as such (ESTALE), never as a file gone.
    const int cause = taken ? ESTALE : EEXIST;
    fail(error, taken ? QStringLiteral("cannot save %1: its temporary was removed by someone else each of %2 times")
                            .arg(QDir::toNativeSeparators(folder.filePath(name)))
                            .arg(kTries)
                      : QStringLiteral("cannot save %1: no free temporary name").arg(QDir::toNativeSeparators(folder.filePath(name))));
    errno = cause;
    return false;
}

void sweepTemporaries(const InsideFolder &folder, const QString &name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString leaf = name.mid(slash + 1);
    const InsideFolder below = slash > 0 ? InsideFolder(folder, name.left(slash)) : InsideFolder();
    const InsideFolder &dir = slash > 0 ? below : folder;
    // By their names alone (gvfs gives no kind in a listing, and each entry asked of it is a round
    // trip): what is no file is not removed by remove().
    QStringList names;
    if (!dir.isOpen() || !dir.list(&names))
        return;
    sweepTemporaries(dir, leaf, names);
}

void sweepTemporaries(const InsideFolder &dir, const QString &leaf, const QStringList &names)
{
    if (!dir.isOpen())
        return;
    const OwnWorkFiles::Matcher temporary(OwnWorkFiles::Kind::Temporary, leaf);
    const OwnWorkFiles::Matcher earlier(OwnWorkFiles::Kind::EarlierTemporary, leaf);
    // Another computer's goes once this process has seen it unchanged as long as a save may hold
    // the course files' lock: no save of it writes or renames it any more.
    for (const QString &entry : qAsConst(names)) {
        QString writer;
        if ((temporary.matches(entry, &writer) || earlier.matches(entry, &writer))
            && WorkFileWriter::isGone(writer, dir.fd(), entry, FileLock::kSaveStaleAgeMs))
            dir.remove(entry);
    }
    // Taken and let go where its save is gone; a running save's stays.
    if (names.contains(lockName(leaf))) {
        FileLock lock(lockPath(dir, leaf));
        lock.setStaleAge(kLockStaleAgeMs);
        if (lock.tryLock(0))
            lock.unlock();
    }
}

QString lockName(const QString &fileName)
{
    return OwnWorkFiles::name(OwnWorkFiles::Kind::SaveLock, fileName);
}

void setBeforeRenameForTests(std::function<void()> step)
{
    beforeRename() = std::move(step);
}

void setCheckedStepForTests(std::function<void(CheckedStep)> step)
{
    checkedStep() = std::move(step);
}

bool writeStagedBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    return save(path, bytes, error, Rights::FolderGroup, false);
}

bool writePrivateBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    return save(path, bytes, error, Rights::OwnerOnly);
}

bool writeBytesAsBefore(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    return save(path, bytes, error, Rights::AsBefore);
}

} // namespace AtomicFile
