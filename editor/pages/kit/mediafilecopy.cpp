#include "mediafilecopy.h"

#include "editorglobals.h"
#include "failureadvice.h"
#include "insidefolder.h"
#include "mountabilities.h"
#include "ownworkfiles.h"
#include "sha256.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Errors that say there is no room for the bytes (a quota or a size limit reads the same to
// the teacher).
MediaFileCopy::Failure failureOf(int cause)
{
    return cause == ENOSPC || cause == EDQUOT || cause == EFBIG ? MediaFileCopy::Failure::DiskFull
                                                                 : MediaFileCopy::Failure::Other;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

int MediaFileCopy::percent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    if (done >= total)
        return 100;
    // done * 100 would overflow near the top of the 64-bit range: divide first there.
    if (done > std::numeric_limits<qint64>::max() / 100)
        return int(done / (total / 100));
    return int(done * 100 / total);
}

bool MediaFileCopy::copy(const QString &source, const QString &target, const Progress &progress, QString *error,
                         Failure *failure)
{
    // Into the open course beneath its folder, wherever the target lies in it.
    QString name;
    const InsideFolder root = InsideFolder::reach(strCurProjectPath, target, &name);
    if (!root.isOpen()) {
        const int cause = errno;
        if (failure)
            *failure = Failure::Other;
        setError(error, QStringLiteral("cannot write %1: %2").arg(target, root.openError()));
        errno = cause;
        return false;
    }
    return copyInto(source, root, name, progress, error, failure);
}

bool MediaFileCopy::copyInto(const QString &source, const InsideFolder &root, const QString &name,
                             const Progress &progress, QString *error, Failure *failure)
{
    if (source.startsWith(QLatin1String(":/"))) {
        // The program's own files (a default cover): compiled in, never a pipe.
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            if (failure)
                *failure = Failure::Other;
            setError(error, QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
            errno = 0;
            return false;
        }
        return copyOpened(in, source, root, name, progress, error, failure);
    }
    // The chosen file as its name leads (a link she chose is followed), then opened as
    // copyInto() below opens it.
    const QFileInfo chosen(QFileInfo(source).canonicalFilePath());
    if (chosen.filePath().isEmpty()) {
        if (failure)
            *failure = Failure::Other;
        setError(error, QStringLiteral("cannot read %1: no such file").arg(source));
        errno = 0;   // the chosen file, not the course
        return false;
    }
    return copyFrom(InsideFolder(chosen.absolutePath()), chosen.fileName(), root, name, progress, error, failure);
}

bool MediaFileCopy::copyInto(const InsideFolder &sourceRoot, const QString &sourceName, const InsideFolder &root,
                             const QString &name, QString *error, Failure *failure)
{
    return copyFrom(sourceRoot, sourceName, root, name, {}, error, failure);
}

bool MediaFileCopy::copyFrom(const InsideFolder &sourceRoot, const QString &sourceName, const InsideFolder &root,
                             const QString &name, const Progress &progress, QString *error, Failure *failure)
{
    const QString source = sourceRoot.filePath(sourceName);
    // A regular file reached beneath its folder: never through a link, never a pipe waited on.
    QString why;
    const int fd = sourceRoot.openToRead(sourceName, -1, nullptr, &why);
    QFile in;
    if (fd < 0 || !in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            why = in.errorString();
            ::close(fd);
        }
        if (failure)
            *failure = Failure::Other;
        setError(error, QStringLiteral("cannot read %1: %2").arg(source, why));
        errno = 0;   // the file to copy, not where it goes
        return false;
    }
    return copyOpened(in, source, root, name, progress, error, failure);
}

bool MediaFileCopy::copyOpened(QFile &in, const QString &source, const InsideFolder &root, const QString &name,
                               const Progress &progress, QString *error, Failure *failure)
{
    Failure why = Failure::Other;
    int cause = 0;   // the system's, where it refused a step
    auto fail = [&](const QString &text) {
        if (failure)
            *failure = why;
        setError(error, text);
        errno = cause;
        return false;
    };
    if (failure)
        *failure = Failure::None;
    const QString target = root.filePath(name);
    if (!InsideFolder::isInsideName(name))
        return fail(QStringLiteral("%1 is no name inside %2").arg(name, root.path()));
    if (root.exists(name))
        return fail(QStringLiteral("%1 is there already").arg(target));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : name.left(slash);
    QString reason;
    if (!folder.isEmpty() && !root.makePath(folder, 0777, &reason)) {
        cause = errno;
        why = failureOf(cause);
        return fail(QStringLiteral("cannot make the folder of %1: %2").arg(target, reason));
    }

    // Written beside the target under a name of its own, then renamed into place.
    const QString leaf = slash < 0 ? name : name.mid(slash + 1);
    QString part;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        part = (folder.isEmpty() ? QString() : folder + QLatin1Char('/'))
               + OwnWorkFiles::name(OwnWorkFiles::Kind::MediaPart, leaf);
        fd = root.open(part, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        cause = errno;
        why = failureOf(cause);
        return fail(QStringLiteral("cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(cause))));
    }
    // A write that failed: the part goes, and the cause is told.
    auto dropPart = [&]() {
        cause = errno;
        ::close(fd);
        root.remove(part);
        why = failureOf(cause);
        return fail(QStringLiteral("cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(cause))));
    };

    const qint64 total = in.size();
    qint64 done = 0;
    int shown = -1;
    if (progress) {
        progress(0);
        shown = 0;
    }
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(kBlockSize);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (!writeAll(fd, block.constData(), block.size()))
            return dropPart();
        done += block.size();
        const int now = percent(done, total);
        // The bar stops short of 100 until the file is in place.
        if (progress && now != shown && now < 100) {
            progress(now);
            shown = now;
        }
    }
    if (done != total || in.error() != QFileDevice::NoError) {
        ::close(fd);
        root.remove(part);
        return fail(QStringLiteral("copy of %1 broke off after %2 of %3 bytes").arg(source).arg(done).arg(total));
    }
    // Readable like every other file of the course (the page is served and packed), whatever
    // the umask; a share that keeps no rights of a file's own (gvfs) gives them by its server.
    // On the disk before it takes the name (a full disk may show only here).
    if (MountAbilities::has(fd, MountAbilities::Ability::FileModes) && ::fchmod(fd, 0644) != 0
        && !MountAbilities::learnt(fd, MountAbilities::Ability::FileModes, errno))
        return dropPart();
    if (::fsync(fd) != 0)
        return dropPart();
    if (::close(fd) != 0) {
        cause = errno;
        root.remove(part);
        why = failureOf(cause);
        return fail(QStringLiteral("cannot write %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(cause))));
    }
    // Never over a file that came meanwhile.
    if (!root.rename(part, name, InsideFolder::Rename::IfFree, &reason)) {
        const bool taken = errno == EEXIST;
        cause = taken ? 0 : errno;
        root.remove(part);
        return fail(taken ? QStringLiteral("%1 is there already").arg(target)
                          : QStringLiteral("cannot write %1: %2").arg(target, reason));
    }
    if (progress)
        progress(100);
    return true;
}

QString MediaFileCopy::teacherText(Failure failure, const QString &fileName, const QString &otherwise, int cause,
                                   const QString &target)
{
    // On a share of the file server she reads of the share and what helps there, never of a disk.
    if (cause != 0 && !otherwise.isEmpty() && FailureAdvice::onShare(target))
        return otherwise + QLatin1Char('\n') + FailureAdvice::words(cause, target);
    if (failure == Failure::DiskFull)
        return QCoreApplication::translate("MediaFileCopy", "The disk is full: %1 was not copied. Make room on the disk, then choose it again.")
            .arg(fileName);
    return otherwise;
}

QString MediaFileCopy::stampName(const QString &fileName, qint64 index, const QDateTime &now)
{
    const qint64 number = now.toString(QStringLiteral("yyddHHmmss")).toLongLong() + index;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return QString::number(number) + (dot < 0 ? fileName : fileName.mid(dot));
}

QString MediaFileCopy::freeName(const QString &folder, const QString &fileName, int index, const QDateTime &now,
                                const QSet<QString> &taken)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    for (qint64 n = index;; ++n) {
        const QString name = stampName(fileName, n, now);
        if (!taken.contains(name) && !QFileInfo::exists(dir + name))
            return name;
    }
}

namespace {

bool sameDigest(const QByteArray &there, const QString &source)
{
    return !there.isEmpty() && there == Sha256::hexOfFile(source);
}

} // namespace

bool MediaFileCopy::holdsSame(const InsideFolder &root, const QString &name, const QString &source)
{
    QByteArray there;
    return root.digest(name, nullptr, &there) && sameDigest(there, source);
}

bool MediaFileCopy::holdsSame(const QString &target, const QString &source)
{
    return sameDigest(Sha256::hexOfFile(target), source);
}

bool MediaFileCopy::isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}
