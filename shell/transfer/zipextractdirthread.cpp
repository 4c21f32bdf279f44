#include "zipextractdirthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {
const quint16 kUtf8NameFlag = 0x0800;   // general purpose bit 11
const int kCopyBlock = 4096;

// Extracted files belong to the user alone; no group or world bits from the package.
QFile::Permissions ownerOnly(QFile::Permissions perms)
{
    return perms & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

ZipExtractDirThread::ZipExtractDirThread(const QString &zipFilePath, const QString &destDirPath, QObject *parent)
    : QThread(parent)
    , m_zipFilePath(zipFilePath)
    , m_destDirPath(destDirPath)
{
}

QString ZipExtractDirThread::decodeEntryName(const QByteArray &rawName, bool utf8Flag)
{
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    if (utf8Flag)
        return utf8->toUnicode(rawName);
    QTextCodec::ConverterState state;
    const QString asUtf8 = utf8->toUnicode(rawName.constData(), rawName.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return asUtf8;
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk->toUnicode(rawName) : asUtf8;
}

void ZipExtractDirThread::run()
{
    m_finished = 0;
    QuaZip zip(m_zipFilePath);
    m_result = unzipAll(zip, m_destDirPath);
}

bool ZipExtractDirThread::removeFileList(const QStringList &paths)
{
    bool ok = true;
    for (const QString &path : paths) {
        if (!QFile::remove(path))
            ok = false;
    }
    return ok;
}

int ZipExtractDirThread::unzipAll(QuaZip &zip, const QString &destDirPath)
{
    // Latin-1 keeps an unflagged name's bytes intact for decodeEntryName.
    zip.setFileNameCodec("ISO-8859-1");
    if (!zip.open(QuaZip::mdUnzip))
        return 1;
    m_total = zip.getEntriesCount();
    const QString dest = QDir::cleanPath(QDir(QDir::cleanPath(destDirPath)).absolutePath());
    const QString destPrefix = dest.endsWith(QLatin1Char('/')) ? dest : dest + QLatin1Char('/');

    if (!zip.goToFirstFile())
        return 3;
    QStringList extracted;
    bool more = true;
    for (; more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            removeFileList(extracted);
            return 3;
        }
        const bool flagged = (info.flags & kUtf8NameFlag) != 0;
        const QString name = flagged ? info.name : decodeEntryName(info.name.toLatin1(), false);
        const QString cleaned = QDir::cleanPath(QDir(dest).absoluteFilePath(name));
        if (!cleaned.startsWith(destPrefix))
            continue; // climbs out of the destination
        const QString target = name.endsWith(QLatin1Char('/')) ? cleaned + QLatin1Char('/') : cleaned;
        if (!unzipCurrentEntry(zip, target)) {
            removeFileList(extracted);
            return 3;
        }
        extracted.append(target);
        ++m_finished;
        emit extractProgress(m_finished, m_total);
    }
    // The end of the list reads as UNZ_OK; anything else is a broken directory, which
    // close() would otherwise hide.
    const int listError = zip.getZipError();
    zip.close();
    if (listError != UNZ_OK || zip.getZipError() != UNZ_OK) {
        removeFileList(extracted);
        return 3;
    }
    return 0;
}

bool ZipExtractDirThread::unzipCurrentEntry(QuaZip &zip, const QString &targetPath)
{
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly) || in.getZipError() != UNZ_OK)
        return false;
    const bool isFolder = targetPath.endsWith(QLatin1Char('/'));
    const QString folder = isFolder ? targetPath : QFileInfo(targetPath).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QuaZipFileInfo64 info;
    if (!in.getFileInfo(&info))
        return false;
    // A link entry is written as a plain file holding its target text, never as a link.
    const QFile::Permissions perms = ownerOnly(info.getPermissions());
    if (isFolder && QFileInfo(targetPath).isDir()) {
        if (perms)
            QFile::setPermissions(targetPath, perms);
        return true;
    }

    QFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    char buffer[kCopyBlock];
    bool ok = true;
    while (!in.atEnd()) {
        const qint64 readLen = in.read(buffer, sizeof buffer);
        if (readLen <= 0 || out.write(buffer, readLen) != readLen) {
            ok = false;
            break;
        }
    }
    if (!ok || in.getZipError() != UNZ_OK) {
        out.close();
        out.remove();
        return false;
    }
    out.close();
    const bool written = out.error() == QFileDevice::NoError;
    in.close();
    if (in.getZipError() != UNZ_OK || !written) {
        QFile::remove(targetPath);
        return false;
    }
    if (perms)
        QFile::setPermissions(targetPath, perms);
    return true;
}
