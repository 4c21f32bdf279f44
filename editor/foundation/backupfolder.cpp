#include "backupfolder.h"

#include "atomicfile.h"
#include "cmethodjiexi.h"
#include "insidefolder.h"
#include "ownworkfiles.h"
#include "tidying.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

struct Copy
{
    // Copies of an earlier version ("<yyddmmss>.js": their names do not sort by time) and
    // copies stamped ahead of the clock (made while it ran ahead) are ordered by the time they
    // were written, and rank below every copy stamped up to now, so a clock that once ran
    // ahead never outranks the copies made since.
    enum Rank { ShortName, Ahead, Stamped };
    Rank rank = Stamped;
    QDateTime written;
    QString stamp;
    int n = 0;
    QString name;   // in the backup folder

    bool operator<(const Copy &o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        if (rank != Stamped && written != o.written)
            return written < o.written;
        if (stamp != o.stamp)
            return stamp < o.stamp;
        return n != o.n ? n < o.n : name < o.name;
    }
};

const char kStampFormat[] = "yyyyMMddHHmmsszzz";
// More than any file that is backed up (a page's or a course file's data).
const qint64 kMostCopied = qint64(1) << 30;
// A copy whose temporary someone else removes is written this many times at most (it may be large).
const int kCopyTries = 10;
std::function<void()> &beforeNaming()
{
    static std::function<void()> step;
    return step;
}

// "<stamp>.js", "<stamp>-<n>.js" or an earlier version's "<yyddmmss>.js".
bool readName(const QString &name, Copy *copy)
{
    if (!name.endsWith(QLatin1String(".js")))
        return false;
    const QString base = name.left(name.size() - 3);
    if (base.size() == 8 && allDigits(base)) {
        copy->rank = Copy::ShortName;
        return true;
    }
    const int dash = base.indexOf(QLatin1Char('-'));
    copy->stamp = dash < 0 ? base : base.left(dash);
    bool ok = true;
    copy->n = dash < 0 ? 0 : base.mid(dash + 1).toInt(&ok);
    return ok && copy->stamp.size() == 17 && allDigits(copy->stamp);
}

qint64 msecs(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// The copies among the names of the backup folder, oldest first (names only, each file looked
// at only where its name does not tell enough: every save runs this).
QList<Copy> copiesAmong(const InsideFolder &backups, const QStringList &names, const QDateTime &now)
{
    // A clock put back by a time zone or daylight saving leaves copies up to a day ahead:
    // those still count by their names.
    const QString ahead = now.addDays(1).toString(QLatin1String(kStampFormat));
    QList<Copy> found;
    for (const QString &name : names) {
        Copy copy;
        if (!readName(name, &copy))
            continue;
        if (copy.rank == Copy::Stamped && copy.stamp > ahead)
            copy.rank = Copy::Ahead;
        struct stat st;
        if (copy.rank != Copy::Stamped) {
            if (!backups.stat(name, &st))
                continue;
            copy.written = QDateTime::fromMSecsSinceEpoch(msecs(st.st_mtim));
        }
        copy.name = name;
        found << copy;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The copies in the backup folder, oldest first: by their names alone (a share's client may give
// no kind in a listing, and each entry asked of it is a round trip); what is no file is never a
// copy made (remove() refuses a folder, and no copy is read without a look at it).
QList<Copy> listCopies(const InsideFolder &backups, const QDateTime &now)
{
    QStringList names;
    if (!backups.isOpen() || !backups.list(&names))
        return QList<Copy>();
    return copiesAmong(backups, names, now);
}

// Removes all but the newest kept copies (all, oldest first, as listed); spare (a name) stays and
// counts as one of them.
void pruneCopies(const InsideFolder &backups, QList<Copy> all, int kept, const QString &spare)
{
    // The copy just made stays whatever the order says: a save always leaves its backup.
    for (int i = 0; i < all.size(); ++i) {
        if (!spare.isEmpty() && all.at(i).name == spare) {
            all.removeAt(i);
            kept = qMax(kept - 1, 0);
            break;
        }
    }
    // Copies nobody here opens: no client of a share keeps a hidden copy of one.
    for (int i = 0; i + kept < all.size(); ++i)
        backups.remove(all.at(i).name, nullptr, InsideFolder::Removed::NotOpenHere);
}

// Whether the copy (a name in the backup folder) holds bytes. It is read as its look told it
// (another look would be a round trip on a share): its bytes, read to their end, decide.
bool holdsBytes(const InsideFolder &backups, const QString &copy, const QByteArray &bytes)
{
    struct stat copied;
    QByteArray held;
    return backups.stat(copy, &copied) && S_ISREG(copied.st_mode) && copied.st_size == bytes.size()
           && backups.read(copy, bytes.size(), &held, nullptr, nullptr, InsideFolder::Look::AsHeld) && held == bytes;
}

QString inFolder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

void log(const QString &text)
{
    qWarning().noquote() << text;
    CMethodJieXi::writeSystemLog(text);
}

// The backup folder beneath root, a real folder: anything else at its name is set aside (a
// course may carry a file or a link there); one missing is made (made set).
bool folderReady(const InsideFolder &root, const QString &folder, bool *made, QString *error,
                 const struct stat *looked = nullptr)
{
    *made = false;
    if (looked && S_ISDIR(looked->st_mode))
        return true;
    struct stat st;
    const bool there = root.stat(folder, &st);
    if (there && S_ISDIR(st.st_mode))
        return true;
    QString reason;
    if (!there && errno != ENOENT) {
        root.stat(folder, &st);   // for the reason: a link on the way, or no way at all
        reason = QStringLiteral("cannot reach it (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    } else if (there) {
        QString aside;
        if (root.setAside(folder, &aside, &reason))
            log(QStringLiteral("no backup folder at %1 (a file, a link or a device): set aside as %2")
                    .arg(root.filePath(folder), root.filePath(aside)));
        else
            reason = QStringLiteral("something else lies there and cannot be set aside: %1").arg(reason);
    }
    if (reason.isEmpty()) {
        if (root.makeFolder(folder, 0777, &reason)) {
            *made = true;
            return true;
        }
        if (errno == EEXIST && root.stat(folder, &st) && S_ISDIR(st.st_mode))
            return true;   // made at the same moment by another save of the file
    }
    if (error)
        *error = QStringLiteral("no backup folder %1: %2").arg(QDir::toNativeSeparators(root.filePath(folder)), reason);
    return false;
}

// Copies that are second names of the file (st): they hold nothing but the file itself, and a
// write into it in place would change them too.
void dropSecondNames(const InsideFolder &backups, const struct stat &file)
{
    QStringList names;
    if (!backups.isOpen() || !backups.list(&names, nullptr, true))
        return;
    for (const QString &name : qAsConst(names)) {
        Copy copy;
        struct stat st;
        if (readName(name, &copy) && backups.stat(name, &st) && st.st_dev == file.st_dev && st.st_ino == file.st_ino
            && backups.remove(name))
            log(QStringLiteral("a backup that was the course file itself removed: %1").arg(backups.filePath(name)));
    }
}

// Whether the newest copy may hold what the file holds, by its name alone: not where the file was
// written after the copy was stamped (and not ahead of now, as a clock behind the server's would
// have it). A save copies the file before it puts other bytes in, so the bytes of a file written
// since its newest copy are newer. A clock set wrong costs at most a copy of a version that is
// kept already, never a copy not made.
bool mayHold(const Copy &newest, const struct stat &file, const QDateTime &now)
{
    if (newest.rank != Copy::Stamped)
        return true;
    const QDateTime stamped = QDateTime::fromString(newest.stamp, QLatin1String(kStampFormat));
    const qint64 written = msecs(file.st_mtim);
    return !stamped.isValid() || written <= stamped.toMSecsSinceEpoch() || written > now.toMSecsSinceEpoch();
}

// Whether two regular files hold the same bytes.
bool sameBytes(const InsideFolder &root, const QString &a, const QString &b, qint64 size)
{
    QByteArray one;
    QByteArray two;
    return root.read(a, size + 1, &one) && root.read(b, size + 1, &two) && one == two;
}

// Whether the copy (a name in the backup folder) holds what the file (st) holds: bytes, where
// given, are the file's as just read.
bool holds(const InsideFolder &root, const QString &file, const struct stat &st, const InsideFolder &backups,
           const QString &folder, const QString &copy, const QByteArray *bytes)
{
    if (bytes)
        return holdsBytes(backups, copy, *bytes);
    struct stat copied;
    if (!backups.stat(copy, &copied) || !S_ISREG(copied.st_mode) || copied.st_size != st.st_size)
        return false;
    return sameBytes(root, file, inFolder(folder, copy), st.st_size);
}

} // namespace

namespace {

// Writes bytes whole under a temporary name of the file's and this process's (no copy's name) in
// the backup folder, then gives it the first free name of name(0), name(1), ...: a copy cut off
// midway leaves no half backup, and the next copy sweeps what it left once its writer is gone (the
// file of a page save is synced by that save, not its backup). One removed meanwhile by someone
// else while the folder is still there (a sweep on a computer whose clock is far off) is written
// again; one removed every time is told as such (ESTALE), never as a file gone. The name it took
// (and *copied), or "" with *reason and errno.
QString writeCopy(const InsideFolder &root, const InsideFolder &backups, const QString &folder, const QString &leaf,
                  const QByteArray &bytes, mode_t mode, const std::function<QString(int)> &name, struct stat *copied, QString *reason)
{
    const auto takenAway = [&](int cause) { return (cause == ENOENT || cause == ESTALE) && root.isFolder(folder); };
    bool taken = false;
    for (int tries = 0; tries < kCopyTries && (tries == 0 || taken); ++tries) {
        taken = false;
        const QString temp = OwnWorkFiles::name(OwnWorkFiles::Kind::Temporary, leaf);
        int unsynced = -1;
        // Its number as its create found it: a look after the write would be asked of the file
        // system anew (a round trip on a share).
        if (!backups.writeFile(temp, bytes, mode, reason, &unsynced, copied))
            return QString();
        // Closed before it is named: a share (SMB) renames no file that is open.
        ::close(unsynced);
        if (beforeNaming())
            beforeNaming()();
        for (int n = 0; n < 1000; ++n) {
            if (backups.rename(temp, name(n), InsideFolder::Rename::FileIfFree, reason))
                return name(n);
            if (errno != EEXIST)
                break;
        }
        const int cause = errno;
        backups.remove(temp);
        taken = takenAway(cause);
        if (taken)
            *reason = QStringLiteral("its temporary was removed by someone else");
        errno = taken ? ESTALE : cause;
    }
    return QString();
}

} // namespace

BackupFolder::Pending::Pending(Pending &&other) noexcept
{
    *this = std::move(other);
}

BackupFolder::Pending &BackupFolder::Pending::operator=(Pending &&other) noexcept
{
    if (this != &other) {
        takeBack();
        m_root = other.m_root;
        m_file = std::move(other.m_file);
        m_folder = std::move(other.m_folder);
        m_copy = std::move(other.m_copy);
        m_path = std::move(other.m_path);
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_madeFolder = other.m_madeFolder;
        m_now = std::move(other.m_now);
        m_listed = other.m_listed;
        m_copies = std::move(other.m_copies);
        other.m_root = nullptr;
    }
    return *this;
}

BackupFolder::Pending::~Pending()
{
    takeBack();
}

QString BackupFolder::Pending::path() const
{
    return m_path;
}

void BackupFolder::Pending::keep()
{
    if (!m_root)
        return;
    // The copy made is in already: the oldest go once the work has told its result.
    Tidying::later([root = std::make_shared<InsideFolder>(m_root->again()), folder = m_folder, listed = m_listed,
                    copies = m_copies, now = m_now, made = m_copy] {
        const InsideFolder backups(*root, folder);
        QList<Copy> all;
        if (listed) {
            for (const QString &name : copies) {
                Copy copy;
                copy.name = name;
                all << copy;
            }
        } else {
            all = listCopies(backups, now);
        }
        pruneCopies(backups, all, kKept, made);
    });
    m_root = nullptr;
}

void BackupFolder::Pending::takeBack()
{
    if (!m_root)
        return;
    const InsideFolder &root = *m_root;
    m_root = nullptr;
    const QString copy = inFolder(m_folder, m_copy);
    struct stat made;
    struct stat file;
    if (!root.stat(copy, &made) || quint64(made.st_dev) != m_device || quint64(made.st_ino) != m_inode)
        return;   // no longer the copy made
    // A file that was replaced keeps its copy: it is the backup of what the file was.
    const bool fileThere = root.stat(m_file, &file) && S_ISREG(file.st_mode);
    const bool same = fileThere
                      && ((file.st_dev == made.st_dev && file.st_ino == made.st_ino)
                          || (file.st_size == made.st_size && sameBytes(root, m_file, copy, made.st_size)));
    if (!same || !root.remove(copy))
        return;
    QStringList left;
    const InsideFolder backups(root, m_folder);
    if (m_madeFolder && backups.isOpen() && backups.list(&left) && left.isEmpty())
        root.removeTree(m_folder);
}

BackupFolder::Pending BackupFolder::makeCopy(const InsideFolder &root, const QString &file, const QString &folder,
                                             How how, const QDateTime &now, QString *error, const Known *known)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return Pending();
    };
    const QString shownFile = QDir::toNativeSeparators(root.filePath(file));
    if (!root.isOpen()) {
        errno = root.openCause() ? root.openCause() : EBADF;
        return failed(QStringLiteral("no backup of %1: %2").arg(shownFile, root.openError()));
    }
    struct stat st;
    if (known)
        st = known->st;
    else if (!root.stat(file, &st))
        return Pending();   // nothing to copy
    if (!S_ISREG(st.st_mode))
        return Pending();
    // Reached first: only where that fails is its name looked at (made, or what lies there set
    // aside), unless the caller looked at it just now.
    bool madeFolder = false;
    InsideFolder backups;
    if (!known || !known->folderLooked)
        backups = InsideFolder(root, folder);
    if (!backups.isOpen()) {
        if (!folderReady(root, folder, &madeFolder, error, known && known->folderLooked ? &known->folderSt : nullptr))
            return Pending();
        backups = InsideFolder(root, folder);
    }
    // A backup folder marked read-only is a copy that failed, whoever runs the program.
    struct stat self;
    if (known && known->lockedFolderFails && backups.lookAtSelf(&self) && !(self.st_mode & S_IWUSR)) {
        errno = EACCES;
        return failed(QStringLiteral("no backup of %1: the backup folder %2 is read-only")
                          .arg(shownFile, QDir::toNativeSeparators(root.filePath(folder))));
    }
    if (st.st_nlink > 1)
        dropSecondNames(backups, st);
    const QString leaf = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    // One look at the folder: its copies, and what a killed write left there.
    QStringList names;
    if (!madeFolder && backups.isOpen())
        backups.list(&names);
    AtomicFile::sweepTemporaries(backups, leaf, names);
    const QList<Copy> all = copiesAmong(backups, names, now);
    if (!all.isEmpty() && mayHold(all.last(), st, now)
        && holds(root, file, st, backups, folder, all.last().name, known ? &known->bytes : nullptr))
        return Pending();   // kept already
    // Never named before the newest copy: after a clock was put back (daylight saving, a
    // correction) each copy would otherwise sort before the one made while it ran ahead, which
    // would stay the newest, and every opening would copy the file again.
    QString stamp = now.toString(QLatin1String(kStampFormat));
    int first = 0;
    if (!all.isEmpty() && all.last().rank == Copy::Stamped && all.last().stamp >= stamp) {
        stamp = all.last().stamp;
        first = all.last().n + 1;
    }
    auto name = [&](int n) {
        n += first;
        return stamp + (n ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".js");
    };
    Pending made;
    made.m_now = now;
    made.m_file = file;
    made.m_folder = folder;
    made.m_madeFolder = madeFolder;
    auto madeAs = [&](const QString &copy, const struct stat &copied) {
        made.m_root = &root;
        made.m_copy = copy;
        made.m_listed = true;
        for (const Copy &listed : all)
            made.m_copies << listed.name;
        made.m_copies << copy;
        made.m_path = root.filePath(inFolder(folder, copy));
        made.m_device = quint64(copied.st_dev);
        made.m_inode = quint64(copied.st_ino);
        return std::move(made);
    };
    // A file system that gives no second names (a stick's FAT) gets a copy. A second name is the
    // file itself: its rights stay the file's. A name that is taken is never replaced.
    for (int n = 0; how == How::Link && n < 1000; ++n) {
        if (root.link(file, inFolder(folder, name(n))))
            return madeAs(name(n), st);
        if (errno != EEXIST)
            break;
    }
    QByteArray bytes;
    QString reason;
    // The file as it is when it is opened: another editor's save may have put a new one (of
    // another size) at its name since it was looked at (unless its lock, held, says it is the
    // one just read).
    if (known)
        bytes = known->bytes;
    if (known || root.read(file, kMostCopied, &bytes, &reason)) {
        struct stat copied;
        const QString named = writeCopy(root, backups, folder, leaf, bytes, st.st_mode & 07777, name, &copied, &reason);
        if (!named.isEmpty())
            return madeAs(named, copied);
    }
    const int cause = reason.isEmpty() ? EIO : errno;
    if (reason.isEmpty())
        reason = QStringLiteral("cannot read it");
    if (madeFolder)
        root.removeTree(folder);
    errno = cause;
    return failed(QStringLiteral("no backup of %1: %2").arg(shownFile, reason));
}

QString BackupFolder::copyInto(const InsideFolder &root, const QString &file, const QString &folder,
                               const QDateTime &now, QString *error, const Known *known)
{
    Pending made = makeCopy(root, file, folder, How::Copy, now, error, known);
    const QString path = made.path();
    made.keep();
    return path;
}

QStringList BackupFolder::copies(const InsideFolder &root, const QString &folder, const QDateTime &now)
{
    QStringList names;
    if (root.isOpen()) {
        for (const Copy &copy : listCopies(InsideFolder(root, folder), now))
            names << copy.name;
    }
    return names;
}

void BackupFolder::setBeforeNamingForTests(std::function<void()> step)
{
    beforeNaming() = std::move(step);
}
