#include "folderswap.h"

#include "filelock.h"
#include "filereplace.h"
#include "insidefolder.h"
#include "wholewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtDebug>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderSwap {

namespace {

// Inside each work folder: a marker naming the folder and its own device and inode (a course so
// named, a copy of a work folder or one moved under another name carries none that fits), and
// while a swap without the exchange runs, a note of the target's name and of where the new
// folder is. Beside it, its lock.
const QLatin1String kMarkerName(".vemo-workfolder");
const QLatin1String kSwapNoteName(".vemo-swap");
const QLatin1String kAsideSuffix("-old");
const QLatin1String kLockSuffix(".lock");
const QLatin1String kNewSuffix(".new");
const qint64 kMarkerBytes = 1024;
const qint64 kNoteBytes = 64 * 1024;

QString systemError(const char *what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// A single name that stays where it is put.
bool isPlainName(const QString &name)
{
    return InsideFolder::isInsideName(name) && !name.contains(QLatin1Char('/'));
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The marker of the folder open at fd under that name: its device, its inode and, where the
// file system keeps one, its birth time (an inode number used again later is born later). All
// as text: a JSON number loses digits of a 64-bit inode. "" when the folder cannot be asked.
QByteArray markerOf(const QString &name, int fd)
{
    struct statx folder;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &folder) != 0
        || !S_ISDIR(folder.stx_mode))
        return QByteArray();
    QJsonObject marker;
    marker.insert(QLatin1String("folder"), name);
    marker.insert(QLatin1String("device"),
                  QStringLiteral("%1:%2").arg(folder.stx_dev_major).arg(folder.stx_dev_minor));
    marker.insert(QLatin1String("inode"), QString::number(quint64(folder.stx_ino)));
    if (folder.stx_mask & STATX_BTIME)
        marker.insert(QLatin1String("born"),
                      QStringLiteral("%1.%2").arg(folder.stx_btime.tv_sec).arg(folder.stx_btime.tv_nsec, 9, 10, QLatin1Char('0')));
    return QJsonDocument(marker).toJson(QJsonDocument::Compact);
}

// The work folder at name beneath parent, open, when it is one of this program's: a real folder
// whose marker names it as it is now. Closed otherwise, with *why; *named tells whether the
// marker at least names the folder (a copy, an earlier version's, or one whose stick was mounted
// again and now has other numbers).
InsideFolder openWorkFolder(const InsideFolder &parent, const QString &name, QString *why, bool *named = nullptr)
{
    if (named)
        *named = false;
    InsideFolder work(parent, name);
    const QByteArray expected = work.isOpen() ? markerOf(name, work.fd()) : QByteArray();
    if (expected.isEmpty()) {
        *why = QStringLiteral("no folder");
        return InsideFolder();
    }
    QByteArray marker;
    if (!work.read(kMarkerName, kMarkerBytes, &marker)) {
        *why = QStringLiteral("no marker in it");
        return InsideFolder();
    }
    if (marker == expected)
        return work;
    // An earlier version's marker held the name alone, which a copy carries as well.
    const bool earlier = marker == name.toUtf8();
    if (named)
        *named = earlier || QJsonDocument::fromJson(marker).object().value(QLatin1String("folder")).toString() == name;
    *why = earlier ? QStringLiteral("its marker does not say which folder it was made as")
                   : QStringLiteral("its marker names another folder");
    if (named && *named)
        return work;   // open for the caller to read its note, never to remove it
    return InsideFolder();
}

bool isOurWorkFolder(const InsideFolder &parent, const QString &name)
{
    QString why;
    return openWorkFolder(parent, name, &why).isOpen();
}

// Writes a small file of the program's own beneath folder whole, synced, under its name.
bool writeWhole(const InsideFolder &folder, const QString &name, const QByteArray &bytes, QString *error)
{
    const QString temp = name + kNewSuffix;
    folder.remove(temp);
    const int fd = folder.open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        if (error)
            *error = systemError("cannot write", folder.filePath(temp), errno);
        return false;
    }
    int cause = 0;
    if (!WholeWrite::writeAll(fd, bytes) || ::fsync(fd) != 0)
        cause = errno;
    ::close(fd);
    if (cause != 0) {
        folder.remove(temp);
        if (error)
            *error = systemError("cannot write", folder.filePath(temp), cause);
        return false;
    }
    return folder.rename(temp, name, InsideFolder::Rename::Replace, error);
}

// Writes the files and folders of the tree at name beneath parent to the disk: a folder that
// takes a course's name after this holds whole files after a power cut, never empty ones.
// One syncfs on its file system: on a 2,000-file course it took 0.09 s where an fsync of each
// file took 9 s.
bool syncTree(const InsideFolder &parent, const QString &name, QString *error)
{
    const int fd = parent.open(name, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (error)
            *error = systemError("cannot open", parent.filePath(name), errno);
        return false;
    }
    const int cause = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (cause != 0) {
        if (error)
            *error = systemError("cannot write to the disk", parent.filePath(name), cause);
        return false;
    }
    FileReplace::folderSynced(parent.filePath(name));
    return true;
}

std::function<int(const char *)> &renameHook()
{
    static std::function<int(const char *)> hook;
    return hook;
}

// A rename of replaceFolder, unless a test has it fail with an errno of its choice.
template<typename Rename>
bool renameStep(const char *step, Rename rename)
{
    if (const int injected = renameHook() ? renameHook()(step) : 0) {
        errno = injected;
        return false;
    }
    return rename();
}

// The lock of a work folder; held by its process however long the work takes.
std::unique_ptr<FileLock> folderLock(const InsideFolder &parent, const QString &name)
{
    auto lock = std::make_unique<FileLock>(parent.filePath(name + kLockSuffix));
    lock->setStaleAge(0);
    return lock;
}

// A swap through the work folder was cut between its two renames when the target's name is free
// and the old folder waits aside in it. The new folder was whole before the old one stepped
// aside, so the swap is finished; without it the old one goes back. Every name of the note is
// reached beneath the parent: one that leads through a link finds nothing, and nothing moves.
bool finishCutSwap(const InsideFolder &parent, const QString &name, const InsideFolder &work)
{
    QByteArray text;
    QString error;
    const QJsonObject swap = work.read(kSwapNoteName, kNoteBytes, &text, &error)
                                 ? QJsonDocument::fromJson(text).object()
                                 : QJsonObject();
    const QString targetName = swap.value(QLatin1String("target")).toString();
    const QString newName = swap.value(QLatin1String("new")).toString();
    if (!isPlainName(targetName) || !InsideFolder::isInsideName(newName)) {
        qWarning().noquote() << "work folder kept, its swap note cannot be read:" << work.path() << error;
        return false;
    }
    const QString newFolder = name + QLatin1Char('/') + newName;
    const QString aside = newFolder + kAsideSuffix;
    if (parent.exists(targetName) || !parent.isFolder(aside))
        return true;
    if (!(parent.isFolder(newFolder) && parent.rename(newFolder, targetName, InsideFolder::Rename::IfFree))
        && !parent.rename(aside, targetName, InsideFolder::Rename::IfFree, &error)) {
        qWarning().noquote() << "work folder kept, it holds the only copy of" << parent.filePath(targetName) << error;
        return false;
    }
    parent.syncFolder();
    return true;
}

bool removeWorkFolderIn(const InsideFolder &parent, const QString &name)
{
    QString why;
    bool named = false;
    const InsideFolder work = openWorkFolder(parent, name, &why, &named);
    if (named) {
        // Not proven this program's, so never removed; but a course cut between the renames on a
        // stick mounted again since (other device and inode numbers) still gets its name back:
        // that only moves a folder beneath the parent to a free name.
        if (work.exists(kSwapNoteName))
            finishCutSwap(parent, name, work);
        qWarning().noquote() << "left as it is, not proven a work folder of this program:" << parent.filePath(name) << why;
        return false;
    }
    struct stat id;
    if (!work.isOpen() || ::fstat(work.fd(), &id) != 0) {
        qWarning().noquote() << "left as it is, no work folder of this program:" << parent.filePath(name) << why;
        return false;
    }
    if (work.exists(kSwapNoteName) && !finishCutSwap(parent, name, work))
        return false;
    // Checked again just before it goes: still the folder the marker was read in.
    struct stat now;
    if (!parent.stat(name, &now) || !sameEntry(now, id)) {
        qWarning().noquote() << "left as it is, another folder took its name:" << parent.filePath(name);
        return false;
    }
    if (!parent.removeTree(name, &why)) {
        qWarning().noquote() << "work folder not removed:" << why;
        return false;
    }
    return true;
}

} // namespace

QString makeWorkFolder(const QString &parentPath, const QString &prefix, std::unique_ptr<FileLock> *lock)
{
    if (!isPlainName(prefix) || !QDir().mkpath(parentPath))
        return QString();
    const InsideFolder parent(parentPath);
    if (!parent.isOpen())
        return QString();
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters.at(QRandomGenerator::global()->bounded(letters.size()));
        // The lock before the folder: no moment shows the folder without its owner.
        std::unique_ptr<FileLock> held = folderLock(parent, name);
        if (!held->tryLock(0) || !parent.makeFolder(name))
            continue;
        const InsideFolder work(parent, name);
        const QByteArray marker = work.isOpen() ? markerOf(name, work.fd()) : QByteArray();
        QString why = work.openError();
        if (marker.isEmpty() || !writeWhole(work, kMarkerName, marker, &why)) {
            qWarning().noquote() << "no work folder made in" << parentPath << why;
            parent.removeTree(name);
            return QString();
        }
        *lock = std::move(held);
        return parent.filePath(name);
    }
    return QString();
}

int removeWorkFolders(const QString &parentPath, const QString &prefix)
{
    if (prefix.isEmpty())
        return 0;
    const InsideFolder parent(parentPath);
    QStringList entries;
    if (!parent.list(&entries))
        return 0;
    entries.sort();
    QStringList names;
    for (const QString &entry : qAsConst(entries)) {
        if (!entry.startsWith(prefix) || entry.endsWith(QLatin1String(".rmlock")))   // QLockFile's own
            continue;
        const QString base = entry.endsWith(kLockSuffix) ? entry.chopped(kLockSuffix.size()) : entry;
        if (!names.contains(base))
            names << base;
    }
    int removed = 0;
    for (const QString &name : qAsConst(names)) {
        // A lock of this program is a file: anything else there is no one's to wait for.
        struct stat st;
        if (parent.stat(name + kLockSuffix, &st) && !S_ISREG(st.st_mode)) {
            qWarning().noquote() << "left as it is, its lock is no file:" << parent.filePath(name);
            continue;
        }
        // A running process holds its folder's lock.
        const std::unique_ptr<FileLock> lock = folderLock(parent, name);
        if (!lock->tryLock(0))
            continue;
        if (parent.exists(name) && removeWorkFolderIn(parent, name))
            ++removed;
    }
    return removed;
}

bool removeWorkFolder(const QString &folder)
{
    const QFileInfo work(cleanAbsolute(folder));
    const InsideFolder parent(work.path());
    if (!parent.isOpen()) {
        qWarning().noquote() << "left as it is:" << parent.openError();
        return false;
    }
    return removeWorkFolderIn(parent, work.fileName());
}

bool replaceFolder(const QString &newFolder, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString cleanTarget = cleanAbsolute(target);
    const QString cleanNew = cleanAbsolute(newFolder);
    const QFileInfo targetInfo(cleanTarget);
    const QString targetName = targetInfo.fileName();
    QString within = targetInfo.path();
    if (!within.endsWith(QLatin1Char('/')))
        within += QLatin1Char('/');
    // Every name from here on lies beneath the target's parent.
    const QString newName = cleanNew.startsWith(within) ? cleanNew.mid(within.size()) : QString();
    if (QDir(cleanTarget).isRoot() || !InsideFolder::isInsideName(newName) || newName == targetName
        || newName.startsWith(targetName + QLatin1Char('/')))
        return fail(QStringLiteral("refusing to replace %1 by %2").arg(target, newFolder));
    const InsideFolder parent(targetInfo.path());
    if (!parent.isOpen())
        return fail(parent.openError());
    // A work folder itself would carry its marker into the target.
    if (!parent.isFolder(newName) || isOurWorkFolder(parent, newName))
        return fail(QStringLiteral("refusing to replace %1 by %2").arg(target, newFolder));
    QString why;
    if (!syncTree(parent, newName, &why))
        return fail(why);

    if (!parent.exists(targetName)) {
        // No old one: one rename, which fails rather than replace one made meanwhile.
        if (!parent.rename(newName, targetName, InsideFolder::Rename::IfFree, &why)) {
            if (errno == EEXIST)
                return fail(QStringLiteral("%1 appeared meanwhile").arg(cleanTarget));
            return fail(why);
        }
        parent.syncFolder();
        return true;
    }

    // The old one ends up at newFolder's name and goes last.
    if (renameStep("exchange", [&] { return parent.rename(newName, targetName, InsideFolder::Rename::Exchange, &why); })) {
        parent.syncFolder();
        parent.removeTree(newName);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(systemError("cannot exchange with", cleanTarget, errno));

    // A file system without the exchange: for a moment the target's name is free. The note
    // in the work folder lets the next sweep give the course its name back if a kill or power
    // cut comes in that moment.
    const QString aside = newName + kAsideSuffix;
    if (parent.exists(aside) && !parent.removeTree(aside, &why))
        return fail(QStringLiteral("cannot clear %1: %2").arg(parent.filePath(aside), why));
    const QString workName = newName.section(QLatin1Char('/'), 0, 0);
    InsideFolder work;
    if (workName != newName && isOurWorkFolder(parent, workName)) {
        work = InsideFolder(parent, workName);
        QJsonObject swap;
        swap.insert(QLatin1String("target"), targetName);
        swap.insert(QLatin1String("new"), newName.mid(workName.size() + 1));
        if (!writeWhole(work, kSwapNoteName, QJsonDocument(swap).toJson(QJsonDocument::Compact), &why))
            return fail(why);
        work.syncFolder();
    }
    if (!renameStep("aside", [&] { return parent.rename(targetName, aside, InsideFolder::Rename::IfFree); })) {
        const int cause = errno;
        if (work.isOpen())
            work.remove(kSwapNoteName);
        return fail(systemError("cannot move aside", cleanTarget, cause));
    }
    if (!renameStep("into place", [&] { return parent.rename(newName, targetName, InsideFolder::Rename::IfFree); })) {
        const int cause = errno;
        // Back under its name; where even that fails the note stays for removeWorkFolder.
        if (parent.rename(aside, targetName, InsideFolder::Rename::IfFree) && work.isOpen())
            work.remove(kSwapNoteName);
        parent.syncFolder();
        return fail(systemError("cannot move to", cleanTarget, cause));
    }
    parent.syncFolder();
    parent.removeTree(aside);
    if (work.isOpen())
        work.remove(kSwapNoteName);
    return true;
}

void setRenameHook(std::function<int(const char *step)> hook)
{
    renameHook() = std::move(hook);
}

} // namespace FolderSwap
