#include "zipextractdirthread.h"

#include "grouprights.h"
#include "ownworkfiles.h"
#include "packagefailure.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
const quint16 kUtf8NameFlag = 0x0800;   // general purpose bit 11
const int kCopyBlock = 4096;

// The owner's part of the package's modes, as mode bits; the group and others get what the
// folder an entry lands in grants them (GroupRights), as with everything else the program makes.
int ownerOnly(QFile::Permissions perms)
{
    return (perms & QFile::ReadOwner ? S_IRUSR : 0) | (perms & QFile::WriteOwner ? S_IWUSR : 0)
           | (perms & QFile::ExeOwner ? S_IXUSR : 0);
}

// Whether anything is at path, a dangling link included.
bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path itself, also when it is a link (QFile follows links for these).
bool renamePath(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool removePath(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}
} // namespace

ZipExtractDirThread::ZipExtractDirThread(const QString &zipFilePath, const QString &destDirPath, QObject *parent)
    : QThread(parent)
    , m_zipFilePath(zipFilePath)
    , m_destDirPath(destDirPath)
{
}

QStringList ZipExtractDirThread::decodeEntryNames(const QList<RawEntryName> &names)
{
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec *unflagged = utf8;
    for (const RawEntryName &name : names) {
        if (name.utf8Flag)
            continue;
        QTextCodec::ConverterState state;
        utf8->toUnicode(name.bytes.constData(), name.bytes.size(), &state);
        if (state.invalidChars != 0 || state.remainingChars != 0) {
            if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
                unflagged = gbk;
            break;
        }
    }
    QStringList out;
    out.reserve(names.size());
    for (const RawEntryName &name : names)
        out.append((name.utf8Flag ? utf8 : unflagged)->toUnicode(name.bytes));
    return out;
}

QString ZipExtractDirThread::failureText(int cause, const QString &folder)
{
    return PackageFailure::words(PackageFailure::Stage::Unpack,
                                 cause ? PackageFailure::ofFile(cause) : PackageFailure::Cause::PackageBroken, folder);
}

void ZipExtractDirThread::run()
{
    m_finished = 0;
    m_cause = 0;
    m_writtenFiles.clear();
    m_writtenSet.clear();
    m_setAside.clear();
    m_createdFolders.clear();
    m_listedFolders.clear();
    m_folders.clear();
    QuaZip zip(m_zipFilePath);
    m_result = unzipAll(zip, m_destDirPath);
}

bool ZipExtractDirThread::removeFileList(const QStringList &paths)
{
    bool ok = true;
    for (const QString &path : paths) {
        if (!removePath(path))
            ok = false;
    }
    return ok;
}

int ZipExtractDirThread::unzipAll(QuaZip &zip, const QString &destDirPath)
{
    // Latin-1 keeps an unflagged name's bytes intact for decodeEntryNames.
    zip.setFileNameCodec("ISO-8859-1");
    if (!zip.open(QuaZip::mdUnzip))
        return 1;
    m_total = zip.getEntriesCount();
    const QString dest = QDir::cleanPath(QDir(QDir::cleanPath(destDirPath)).absolutePath());
    const QString destPrefix = dest.endsWith(QLatin1Char('/')) ? dest : dest + QLatin1Char('/');

    // The whole entry list comes first: the names share one codec, and a package with an
    // entry that would land outside the destination is refused before anything is written.
    if (!zip.goToFirstFile())
        return 3;
    QList<RawEntryName> rawNames;
    for (bool more = true; more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return 3;
        const bool flagged = (info.flags & kUtf8NameFlag) != 0;
        rawNames.append({flagged ? info.name.toUtf8() : info.name.toLatin1(), flagged});
    }
    // The end of the list reads as UNZ_OK; anything else is a broken directory.
    if (zip.getZipError() != UNZ_OK)
        return 3;
    QStringList targets;
    for (QString name : decodeEntryNames(rawNames)) {
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));   // packed on Windows
        const bool isFolder = name.endsWith(QLatin1Char('/'));
        const QString cleaned = QDir::cleanPath(QDir(dest).absoluteFilePath(name));
        if (isFolder && cleaned == dest) {
            targets.append(destPrefix);   // the destination itself
            continue;
        }
        if (!cleaned.startsWith(destPrefix)) {
            qWarning() << "ZipExtractDirThread: entry outside the destination:" << name;
            return 3;
        }
        targets.append(isFolder ? cleaned + QLatin1Char('/') : cleaned);
    }

    int index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        if (index >= targets.size()) {
            rollBack();
            return 3;
        }
        // An entry naming the destination itself only needs it to be there.
        const QString &target = targets.at(index);
        if (!(target == destPrefix ? makeFolders(dest) : unzipCurrentEntry(zip, target))) {
            rollBack();
            return 3;
        }
        ++m_finished;
        emit extractProgress(m_finished, m_total);
    }
    const int listError = zip.getZipError();
    zip.close();
    if (index != targets.size() || listError != UNZ_OK || zip.getZipError() != UNZ_OK) {
        rollBack();
        return 3;
    }
    commit();
    return 0;
}

// Makes the folder and the parents it lacks, noting each one made; each takes the rights of
// the one it is made in as it is made. Known once made or found.
bool ZipExtractDirThread::makeFolders(const QString &folderPath)
{
    const QString clean = QDir::cleanPath(folderPath);
    if (m_folders.contains(clean))
        return true;
    QString path = clean;
    QStringList missing;
    while (!pathExists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString &folder : qAsConst(missing)) {
        const QFileInfo info(folder);
        const int parent = ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool made = parent >= 0 && GroupRights::makeFolder(parent, QFile::encodeName(info.fileName()));
        const int cause = errno;
        if (parent >= 0)
            ::close(parent);
        errno = cause;
        if (!made)
            return writeFailed();
        m_createdFolders.append(folder);
    }
    struct stat st;
    if (::stat(QFile::encodeName(clean).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    m_folders.insert(clean, st);
    return true;
}

// Moves what is at the target out of the way under a temporary name beside it, so that the
// new file is a new file: nothing is written into the old one (other names of it, readers
// and links keep their content), and a failure can put it back.
bool ZipExtractDirThread::setAside(const QString &targetPath)
{
    if (!pathExists(targetPath))
        return true;
    if (isRealFolder(targetPath))
        return false;   // a folder where the package has a file
    if (m_writtenSet.contains(targetPath))
        return removePath(targetPath);   // an earlier entry of this package
    const QFileInfo target(targetPath);
    QString aside;
    for (int n = 0; aside.isEmpty() || pathExists(aside); ++n)
        aside = target.path() + QLatin1Char('/') + OwnWorkFiles::name(OwnWorkFiles::Kind::UnpackedOver, target.fileName(), n);
    if (!renamePath(targetPath, aside))
        return writeFailed();
    m_setAside.append({targetPath, aside});
    return true;
}

// Notes why a write failed (errno as the failed call left it) when the disk refused it. Names
// that meet each other (a file where the package also has a folder) are the package's fault.
bool ZipExtractDirThread::writeFailed()
{
    const int cause = errno ? errno : EIO;
    if (m_cause == 0 && cause != ENOTDIR && cause != EISDIR && cause != EEXIST && cause != ELOOP)
        m_cause = cause;
    return false;
}

void ZipExtractDirThread::rollBack()
{
    removeFileList(m_writtenFiles);
    for (int i = m_setAside.size() - 1; i >= 0; --i)
        renamePath(m_setAside.at(i).second, m_setAside.at(i).first);
    for (int i = m_createdFolders.size() - 1; i >= 0; --i)
        QDir().rmdir(m_createdFolders.at(i));
}

void ZipExtractDirThread::commit()
{
    for (const auto &aside : qAsConst(m_setAside))
        removePath(aside.second);
    // Last, once every file is in: the user enters and changes every folder the package names
    // (rights came as each was made; a change of mode here would only drop a set-group-ID bit).
    for (int i = m_listedFolders.size() - 1; i >= 0; --i) {
        const QByteArray folder = QFile::encodeName(m_listedFolders.at(i));
        struct stat st;
        if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IRWXU) != S_IRWXU)
            ::chmod(folder.constData(), (st.st_mode & 07777) | S_IRWXU);
    }
}

bool ZipExtractDirThread::unzipCurrentEntry(QuaZip &zip, const QString &targetPath)
{
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly) || in.getZipError() != UNZ_OK)
        return false;
    const bool isFolder = targetPath.endsWith(QLatin1Char('/'));
    const QString folder = QDir::cleanPath(isFolder ? targetPath : QFileInfo(targetPath).absolutePath());
    if (!makeFolders(folder))
        return false;
    QuaZipFileInfo64 info;
    if (!in.getFileInfo(&info))
        return false;
    // A link entry is written as a plain file holding its target text, never as a link.
    // Whatever modes the package carries (a read-only copy, a packer's odd bits), the user
    // keeps reading the course and entering and changing its folders: otherwise it could not
    // be played, and no later package of the same name could replace it.
    int owner = ownerOnly(info.getPermissions());
    if (isFolder) {
        if (owner)
            m_listedFolders.append(QDir::cleanPath(targetPath));
        return true;
    }
    if (owner)
        owner |= S_IRUSR;
    else
        owner = -1;   // none given: as made

    if (!setAside(targetPath))
        return false;
    const int fd = ::open(QFile::encodeName(targetPath).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return writeFailed();
    // Its rights as it is made: its folder is known, and the file is open.
    GroupRights::takeFrom(m_folders.value(folder), fd, owner);
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        removePath(targetPath);
        return false;
    }
    char buffer[kCopyBlock];
    bool ok = true;
    while (!in.atEnd()) {
        const qint64 readLen = in.read(buffer, sizeof buffer);
        if (readLen <= 0) {
            ok = false;
            break;
        }
        if (out.write(buffer, readLen) != readLen) {
            writeFailed();
            ok = false;
            break;
        }
    }
    if (!ok || in.getZipError() != UNZ_OK) {
        out.close();
        removePath(targetPath);
        return false;
    }
    out.close();
    const bool written = out.error() == QFileDevice::NoError;
    if (!written)
        writeFailed();
    in.close();
    if (in.getZipError() != UNZ_OK || !written) {
        removePath(targetPath);
        return false;
    }
    m_writtenFiles.append(targetPath);
    m_writtenSet.insert(targetPath);
    return true;
}
