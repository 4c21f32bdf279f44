#include "folderswap.h"

#include "atomicfile.h"
#include "filelock.h"
#include "filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderSwap {

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Whether anything is at path, a dangling link included.
bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// Removes path itself: a link or file is unlinked, a real folder removed with its content
// (links inside are removed, never followed).
bool removeEntry(const QString &path)
{
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return QDir(path).removeRecursively();
    return ::unlink(nativePath(path).constData()) == 0;
}

QString systemError(const char *what, const QString &path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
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
    return rename() == 0;
}

// Moves from to to unless something is at to.
bool moveIfFree(const QString &from, const QString &to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    return !pathExists(to) && ::rename(source.constData(), target.constData()) == 0;
}

// Inside each work folder: a file naming it (a folder of another origin, a course so named,
// or a work folder copied under another name, has none that names it), and while a swap
// without the exchange runs, a note of the target's name and of where the new folder is.
const QLatin1String kMarkerName(".vemo-workfolder");
const QLatin1String kSwapNoteName(".vemo-swap");
const QLatin1String kAsideSuffix("-old");

bool isOurWorkFolder(const QString &folder)
{
    struct stat st;
    if (::lstat(nativePath(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    QFile marker(QDir(folder).filePath(kMarkerName));
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    return marker.read(1024) == QFileInfo(folder).fileName().toUtf8();
}

// A single name that stays where it is put.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar::Null);
}

// The work folder that holds folder, made beside target; "" when there is none.
QString workFolderHolding(const QString &folder, const QString &target)
{
    const QString parent = QFileInfo(target).path();
    if (!folder.startsWith(parent + QLatin1Char('/')))
        return QString();
    const QString first = folder.mid(parent.size() + 1).section(QLatin1Char('/'), 0, 0);
    const QString work = parent + QLatin1Char('/') + first;
    if (work == folder || !isOurWorkFolder(work))
        return QString();
    return work;
}

} // namespace

namespace {

const QLatin1String kLockSuffix(".lock");

// The lock of a work folder; held by its process however long the work takes.
std::unique_ptr<FileLock> folderLock(const QString &folder)
{
    auto lock = std::make_unique<FileLock>(folder + kLockSuffix);
    lock->setStaleAge(0);
    return lock;
}

} // namespace

QString makeWorkFolder(const QString &parent, const QString &prefix, std::unique_ptr<FileLock> *lock)
{
    if (!QDir().mkpath(parent))
        return QString();
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters.at(QRandomGenerator::global()->bounded(letters.size()));
        const QString folder = QDir(parent).filePath(name);
        // The lock before the folder: no moment shows the folder without its owner.
        std::unique_ptr<FileLock> held = folderLock(folder);
        if (!held->tryLock(0) || !QDir().mkdir(folder))
            continue;
        QFile marker(QDir(folder).filePath(kMarkerName));
        const QByteArray mark = name.toUtf8();
        if (!marker.open(QIODevice::WriteOnly) || marker.write(mark) != mark.size() || !marker.flush()) {
            marker.close();
            QDir(folder).removeRecursively();
            return QString();
        }
        *lock = std::move(held);
        return folder;
    }
    return QString();
}

int removeWorkFolders(const QString &parent, const QString &prefix)
{
    if (prefix.isEmpty())
        return 0;
    const QDir dir(parent);
    QStringList names;
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')},
                                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.endsWith(QLatin1String(".rmlock")))   // QLockFile's own, while it takes a lock over
            continue;
        const QString base = name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name;
        if (!names.contains(base))
            names << base;
    }
    int removed = 0;
    for (const QString &name : names) {
        const QString folder = dir.filePath(name);
        // A running process holds its folder's lock.
        const std::unique_ptr<FileLock> lock = folderLock(folder);
        if (!lock->tryLock(0))
            continue;
        if (pathExists(folder) && removeWorkFolder(folder))
            ++removed;
    }
    return removed;
}

bool removeWorkFolder(const QString &folder)
{
    const QString work = QDir::cleanPath(QDir(folder).absolutePath());
    if (!isOurWorkFolder(work)) {
        qWarning().noquote() << "left as it is, no work folder of this program:" << work;
        return false;
    }
    const QString notePath = QDir(work).filePath(kSwapNoteName);
    if (pathExists(notePath)) {
        QFile note(notePath);
        const QJsonObject swap = note.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(note.read(64 * 1024)).object()
                                                               : QJsonObject();
        const QString targetName = swap.value(QLatin1String("target")).toString();
        const QString newPath = swap.value(QLatin1String("new")).toString();
        const QString newFolder = QDir::cleanPath(work + QLatin1Char('/') + newPath);
        if (!isPlainName(targetName) || newPath.isEmpty() || !newFolder.startsWith(work + QLatin1Char('/'))) {
            qWarning().noquote() << "work folder kept, its swap note cannot be read:" << work;
            return false;
        }
        const QString parent = QFileInfo(work).path();
        const QString target = parent + QLatin1Char('/') + targetName;
        const QString aside = newFolder + kAsideSuffix;
        // Cut between the renames: the course waits here. The new folder was whole before the
        // old one stepped aside, so the swap is finished; without it the old one goes back.
        if (!pathExists(target) && pathExists(aside)) {
            if ((!pathExists(newFolder) || !moveIfFree(newFolder, target)) && !moveIfFree(aside, target)) {
                qWarning().noquote() << "work folder kept, it holds the only copy of" << target;
                return false;
            }
            FileReplace::syncFolder(parent);
        }
    }
    return removeEntry(work);
}

bool replaceFolder(const QString &newFolder, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString cleanTarget = QDir::cleanPath(QDir(target).absolutePath());
    const QString cleanNew = QDir::cleanPath(QDir(newFolder).absolutePath());
    // A work folder itself would carry its marker into the target.
    if (QDir(cleanTarget).isRoot() || cleanNew == cleanTarget || cleanNew.startsWith(cleanTarget + QLatin1Char('/'))
        || isOurWorkFolder(cleanNew))
        return fail(QStringLiteral("refusing to replace %1 by %2").arg(target, newFolder));
    const QByteArray from = nativePath(cleanNew);
    const QByteArray to = nativePath(cleanTarget);
    const QString parent = QFileInfo(cleanTarget).path();

    if (!pathExists(cleanTarget)) {
        // No old one: one rename, which fails rather than replace one made meanwhile.
        if (!moveIfFree(cleanNew, cleanTarget)) {
            const int cause = errno;
            if (pathExists(cleanTarget))
                return fail(QStringLiteral("%1 appeared meanwhile").arg(cleanTarget));
            return fail(systemError("cannot move to", cleanTarget, cause));
        }
        FileReplace::syncFolder(parent);
        return true;
    }

    // The old one ends up at newFolder's name and goes last.
    if (renameStep("exchange", [&] {
            return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
        })) {
        FileReplace::syncFolder(parent);
        removeEntry(cleanNew);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(systemError("cannot exchange with", cleanTarget, errno));

    // A file system without the exchange: for a moment the target's name is free. The note
    // in the work folder lets the next sweep give the course its name back if a kill or power
    // cut comes in that moment.
    const QString aside = cleanNew + kAsideSuffix;
    if (pathExists(aside) && !removeEntry(aside))
        return fail(QStringLiteral("cannot clear %1").arg(aside));
    const QString work = workFolderHolding(cleanNew, cleanTarget);
    const QString notePath = work.isEmpty() ? QString() : QDir(work).filePath(kSwapNoteName);
    if (!work.isEmpty()) {
        QJsonObject swap;
        swap.insert(QLatin1String("target"), QFileInfo(cleanTarget).fileName());
        swap.insert(QLatin1String("new"), QDir(work).relativeFilePath(cleanNew));
        QString why;
        if (!AtomicFile::writeBytes(notePath, QJsonDocument(swap).toJson(QJsonDocument::Compact), &why))
            return fail(why);
        FileReplace::syncFolder(work);
    }
    if (!renameStep("aside", [&] { return ::rename(to.constData(), nativePath(aside).constData()); })) {
        const int cause = errno;
        if (!notePath.isEmpty())
            QFile::remove(notePath);
        return fail(systemError("cannot move aside", cleanTarget, cause));
    }
    if (!renameStep("into place", [&] { return ::rename(from.constData(), to.constData()); })) {
        const int cause = errno;
        // Back under its name; where even that fails the note stays for removeWorkFolder.
        if (::rename(nativePath(aside).constData(), to.constData()) == 0 && !notePath.isEmpty())
            QFile::remove(notePath);
        FileReplace::syncFolder(parent);
        return fail(systemError("cannot move to", cleanTarget, cause));
    }
    FileReplace::syncFolder(parent);
    removeEntry(aside);
    if (!notePath.isEmpty())
        QFile::remove(notePath);
    return true;
}

void setRenameHook(std::function<int(const char *step)> hook)
{
    renameHook() = std::move(hook);
}

} // namespace FolderSwap
