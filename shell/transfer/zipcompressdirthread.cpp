#include "zipcompressdirthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <zlib.h>

namespace {
const QDir::SortFlags kNameOrder = QDir::Name | QDir::IgnoreCase;

// Copies in fixed blocks; fails on a short write or a read that stops before the end.
bool copyDeviceData(QIODevice &in, QIODevice &out)
{
    char buffer[4096];
    while (!in.atEnd()) {
        const qint64 readLen = in.read(buffer, sizeof buffer);
        if (readLen <= 0)
            return false;
        if (out.write(buffer, readLen) != readLen)
            return false;
    }
    return true;
}
} // namespace

ZipCompressDirThread::ZipCompressDirThread(const QString &srcDirPath, const QString &zipFilePath, QObject *parent)
    : QThread(parent)
    , m_srcDirPath(srcDirPath)
    , m_zipFilePath(zipFilePath)
{
}

void ZipCompressDirThread::countFolderFiles(int &counter, const QString &folderPath, bool recursive)
{
    const QDir dir(folderPath);
    counter += dir.entryList(QDir::Files).size();
    if (!recursive)
        return;
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        countFolderFiles(counter, dir.filePath(sub), recursive);
}

void ZipCompressDirThread::run()
{
    if (!QDir(m_srcDirPath).exists()) {
        m_result = 1;
        return;
    }
    m_total = 0;
    countFolderFiles(m_total, m_srcDirPath, true);
    m_finished = 0;

    QDir().mkpath(QFileInfo(m_zipFilePath).absolutePath());
    QuaZip zip(m_zipFilePath);
    zip.setUtf8Enabled(true); // names readable by every unzip tool
    if (!zip.open(QuaZip::mdCreate)) {
        QFile::remove(m_zipFilePath);
        m_result = 2;
        return;
    }
    const int folderResult = zipFolder(zip, m_srcDirPath, m_srcDirPath, true);
    if (folderResult != 0) {
        zip.close();
        QFile::remove(m_zipFilePath);
        m_result = folderResult;
        return;
    }
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        QFile::remove(m_zipFilePath);
        m_result = 3;
        return;
    }
    m_result = 0;
}

int ZipCompressDirThread::zipFolder(QuaZip &zip, const QString &folderPath, const QString &topFolderPath,
                                    bool recursive)
{
    const QuaZip::Mode mode = zip.getMode();
    if (mode != QuaZip::mdCreate && mode != QuaZip::mdAppend && mode != QuaZip::mdAdd)
        return 3;
    const QDir folder(folderPath);
    if (!folder.exists())
        return 1;
    const QDir base = QFileInfo(QDir(topFolderPath).absolutePath()).absoluteDir();
    if (!base.exists())
        return 3;

    const QString absFolder = folder.absolutePath();
    {
        QuaZipFile entry(&zip);
        const QuaZipNewInfo info(base.relativeFilePath(absFolder) + QLatin1Char('/'), absFolder);
        if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0))
            return 3;
        entry.close();
        if (entry.getZipError() != ZIP_OK)
            return 3;
    }

    const QString packagePath = QFileInfo(m_zipFilePath).absoluteFilePath();
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files, kNameOrder)) {
        if (!file.isFile() || file.absoluteFilePath() == packagePath)
            continue;
        if (!zipOneFile(zip, file.absoluteFilePath(), base.relativeFilePath(file.absoluteFilePath())))
            return 3;
        ++m_finished;
        emit compressProgress(m_finished, m_total);
    }

    if (recursive) {
        for (const QFileInfo &sub : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, kNameOrder)) {
            const int result = zipFolder(zip, sub.absoluteFilePath(), topFolderPath, recursive);
            if (result != 0)
                return result;
        }
    }
    return 0;
}

bool ZipCompressDirThread::zipOneFile(QuaZip &zip, const QString &filePath, const QString &entryName)
{
    const QuaZip::Mode mode = zip.getMode();
    if (mode != QuaZip::mdCreate && mode != QuaZip::mdAppend && mode != QuaZip::mdAdd)
        return false;
    QFile in(filePath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, filePath), nullptr, 0, Z_DEFLATED,
                  Z_DEFAULT_COMPRESSION))
        return false;
    const bool copied = copyDeviceData(in, out);
    if (!copied || out.getZipError() != ZIP_OK) {
        out.close();
        return false;
    }
    out.close();
    return out.getZipError() == ZIP_OK;
}
