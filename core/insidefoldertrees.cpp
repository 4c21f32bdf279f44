/*
 * Removes a folder with all it holds, and copies one folder's content into another, working
 * through open descriptors and single names so that a link put in the way is not followed.
 * removeTree() clears a folder with the recursive emptyFolder() and then removes the folder
 * itself. copyTree() opens both top folders and lets a TreeCopier walk them, where copyFolder()
 * and copySubFolder() call each other for each level down. The walk goes on after a failure and
 * remembers the first one, which copyTree() turns into errno and the error text at the end.
 */
#include "insidefolder.h"

#include "grouprights.h"
#include "wholewrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

// The acts on whole trees beneath the folder: removing one and copying one in.

namespace {

// Everything in the folder fd, folders with their content, never through a link.
bool emptyFolder(int fd)
{
    // closedir() also closes the descriptor given to fdopendir(), so the listing gets a duplicate;
    // fd itself is still needed for the calls below and is closed by the caller.
    const int listed = ::dup(fd);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    bool ok = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished between listing and looking counts as removed; another cause
            // makes the result false, but the rest is still cleared.
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                ok = false;
                continue;
            }
            // The call stands left of the && so that it runs even when ok is already false; the
            // same holds for the removals below.
            ok = emptyFolder(child) && ok;
            ::close(child);
            ok = (::unlinkat(fd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && ok;
        } else {
            ok = (::unlinkat(fd, name, 0) == 0 || errno == ENOENT) && ok;
        }
    }
    ::closedir(dir);
    return ok;
}

// The walk of copyTree(): folder by folder, each reached by its own name in the one before,
// never through a link, on both sides.
struct TreeCopier
{
    // Both references belong to copyTree(), whose report is filled in as the walk goes.
    const std::function<bool(const QString &)> &take;
    InsideFolder::TreeCopy &done;
    QString failedName;   // the first name that could not be copied, beneath the target ("" the target)
    int cause = 0;        // its cause; 0 while nothing failed

    void failed(const QString &name, int why)
    {
        if (cause == 0) {
            failedName = name;
            // A cause of 0 would read as "nothing failed", so a missing errno becomes EIO.
            cause = why ? why : EIO;
        }
    }

    void copyFile(int from, int to, const char *leaf, const QString &name)
    {
        // A file a share's server holds for another computer's save a moment is waited for.
        const int in = InsideFolder::whileInUse(
            from, [&] { return ::openat(from, leaf, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC); });
        struct stat st;
        // O_NONBLOCK keeps the open from hanging on a pipe that took the file's place after the
        // listing; this check then turns away what is not a regular file.
        if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
            failed(name, in < 0 ? errno : EINVAL);
            if (in >= 0)
                ::close(in);
            return;
        }
        // O_EXCL leaves a file already in the target untouched; it is counted as kept, not as a
        // failure. The source's permission bits are asked for, less what the umask takes away.
        const int out = ::openat(to, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, st.st_mode & 07777);
        if (out < 0) {
            if (errno == EEXIST)
                ++done.kept;
            else
                failed(name, errno);
            ::close(in);
            return;
        }
        GroupRights::takeFrom(to, out);
        bool ok = WholeWrite::copyAll(in, out);
        // Saved at once, because the close() and unlinkat() calls below may overwrite errno.
        int why = errno;
        ::close(in);
        // A delayed write error may show only at close(), so the copy counts as whole only after
        // it; an earlier cause is not replaced.
        if (::close(out) != 0 && ok) {
            ok = false;
            why = errno;
        }
        if (!ok) {
            ::unlinkat(to, leaf, 0);   // never half a file
            failed(name, why);
            return;
        }
        ++done.copied;
    }

    // The folder leaf of from made (or found, a real one) in to, and copied into.
    void copySubFolder(int from, int to, const char *leaf, const QString &name)
    {
        // An existing name is accepted here so that a copy can merge into a folder already there;
        // the checks below refuse it if it is a link or no folder.
        if (::mkdirat(to, leaf, 0777) != 0 && errno != EEXIST) {
            failed(name, errno);
            return;
        }
        struct stat st;
        if (::fstatat(to, leaf, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            failed(name, errno);
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            failed(name, S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
            return;
        }
        const int child = ::openat(from, leaf, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int target = ::openat(to, leaf, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0 && target >= 0) {
            GroupRights::takeFrom(to, target);
            copyFolder(child, target, name);
        } else {
            failed(name, errno);
        }
        if (child >= 0)
            ::close(child);
        if (target >= 0)
            ::close(target);
    }

    // Leaves from and to open for the caller. An entry that fails is noted and the next one is
    // tried.
    void copyFolder(int from, int to, const QString &at)
    {
        const int listed = ::dup(from);
        DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!dir) {
            failed(at, errno);
            if (listed >= 0)
                ::close(listed);
            return;
        }
        // A listing cut off by an error (davfs2 answers every one with EINVAL) copied not all.
        for (;;) {
            // readdir() returns null both at the end and on an error, and only errno tells them
            // apart, so it is cleared before each call.
            errno = 0;
            const dirent *entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0)
                    failed(at, errno);
                break;
            }
            const char *leaf = entry->d_name;
            if (std::strcmp(leaf, ".") == 0 || std::strcmp(leaf, "..") == 0)
                continue;
            // The path beneath the target, such as "a/b" for leaf "b" in "a"; it serves reports
            // and take(), while files are opened by leaf alone.
            const QString name = (at.isEmpty() ? QString() : at + QLatin1Char('/')) + QFile::decodeName(leaf);
            struct stat st;
            if (::fstatat(from, leaf, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;   // gone meanwhile
            // take() is asked about regular files only, so a folder is made even if all its files
            // are refused. Pipes, sockets and devices are passed over without a report.
            if (S_ISLNK(st.st_mode))
                done.linksLeft.append(name);
            else if (S_ISDIR(st.st_mode))
                copySubFolder(from, to, leaf, name);
            else if (S_ISREG(st.st_mode) && (!take || take(name)))
                copyFile(from, to, leaf, name);
        }
        ::closedir(dir);
    }
};

} // namespace

bool InsideFolder::removeTree(const QString &name, QString *error) const
{
    QByteArray leaf;
    const int parent = openParent(name, &leaf);
    if (parent < 0)
        return fail(error, QStringLiteral("cannot reach"), name);
    struct stat st;
    bool ok = false;
    if (::fstatat(parent, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ok = false;
    } else if (!S_ISDIR(st.st_mode)) {
        ok = ::unlinkat(parent, leaf.constData(), 0) == 0;
    } else {
        const int fd = ::openat(parent, leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            const bool emptied = emptyFolder(fd);
            ::close(fd);
            ok = ::unlinkat(parent, leaf.constData(), AT_REMOVEDIR) == 0;
            // The folder's own removal decides the result: if it succeeds, an earlier trouble
            // inside no longer matters. If it fails after an incomplete emptying, the cause is
            // given as EBUSY.
            if (!emptied && !ok)
                errno = EBUSY;
        }
    }
    // The clean-up calls may change errno, so the cause is put back before fail() and for the
    // caller.
    const int cause = errno;
    closeParent(parent);
    letGo(name);
    errno = cause;
    return ok || fail(error, QStringLiteral("cannot remove"), name);
}

bool InsideFolder::copyTree(const InsideFolder &source, const QString &to, TreeCopy *done, QString *error,
                            const std::function<bool(const QString &)> &take) const
{
    // Handed out empty first, so that an early return does not leave an older report in done.
    TreeCopy report;
    if (done)
        *done = report;
    if (!source.isOpen()) {
        errno = EBADF;
        if (error)
            *error = source.openError();
        return false;
    }
    if (!to.isEmpty() && !makePath(to, 0777, error))
        return false;
    // Both folders opened for reading: the walk lists the one and acts in the other.
    const int target = to.isEmpty() ? ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                     : open(to, O_RDONLY | O_DIRECTORY);
    if (target < 0)
        return fail(error, QStringLiteral("cannot reach"), to);
    // Opening "." gives a descriptor with its own read position, where a duplicate would share
    // that of source.fd().
    const int from = ::openat(source.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (from < 0) {
        const int cause = errno;
        ::close(target);
        errno = cause;
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(source.path(), QString::fromLocal8Bit(std::strerror(cause)));
        return false;
    }
    TreeCopier copier{take, report, QString(), 0};
    copier.copyFolder(from, target, QString());
    // One sync for the whole copy rather than one a file.
    if (report.copied > 0)
        ::syncfs(target);
    ::close(from);
    ::close(target);
    // Filled in on failure too, so the caller learns what was copied before and after the first
    // error.
    if (done)
        *done = report;
    if (copier.cause != 0) {
        errno = copier.cause;
        // With to "a" and failedName "b/c" the message names "a/b/c"; if either is empty no slash
        // is added.
        const QString base = to.isEmpty() || copier.failedName.isEmpty() ? to : to + QLatin1Char('/');
        return fail(error, QStringLiteral("cannot copy to"), base + copier.failedName);
    }
    return true;
}
