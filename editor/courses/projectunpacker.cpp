#include "projectunpacker.h"

#include "cmethodjiexi.h"
#include "failureadvice.h"
#include "filelock.h"
#include "folderswap.h"
#include "grouprights.h"
#include "insidefolder.h"
#include "projectcourserecord.h"
#include "wholewrite.h"
#include "zipprogressdialog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ProjectUnpacker::ProjectUnpacker(QObject *parent) : QObject(parent)
{
}

ProjectUnpacker::~ProjectUnpacker()
{
    if (m_dialog)
        m_dialog->deleteLater();
}

namespace {

const QLatin1String kUnpackPrefix(".vemo-unpack-");
// The package goes into a folder of its own inside the unpack folder: none of its entries can
// take the names the unpack folder's own files have.
const QLatin1String kPackageFolder("package");

// A second name for the file at from (a copy where the file system has no hard links; a link
// is made again as it is), so that the old folder stays whole until the new one takes its place.
bool keepFile(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat st;
    if (::lstat(source.constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        QByteArray points(4096, Qt::Uninitialized);
        const ssize_t size = ::readlink(source.constData(), points.data(), size_t(points.size()));
        return size > 0 && size < points.size()
               && ::symlink(points.left(int(size)).constData(), target.constData()) == 0;
    }
    if (!S_ISREG(st.st_mode))
        return true;   // a pipe, a device or a socket is no part of a course: left out
    if (::link(source.constData(), target.constData()) == 0)
        return true;
    // The copy reads a regular file only, opened without waiting: a pipe put at the name since
    // would hold the window for as long as nobody writes into it.
    const QFileInfo file(from);
    const int in = InsideFolder(file.absolutePath()).openToRead(file.fileName());
    if (in < 0)
        return false;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    const bool copied = out >= 0 && WholeWrite::copyAll(in, out);
    const int cause = errno;
    ::close(in);
    if (out >= 0) {
        ::close(out);
        if (!copied)
            ::unlink(target.constData());
    }
    errno = cause;
    return copied;
}

// Puts into to the files of from that to lacks.
bool keepMissingFiles(const QString &from, const QString &to, QString *error)
{
    QDirIterator it(from, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (!GroupRights::makePath(QFileInfo(target).absolutePath()) || !keepFile(path, target)) {
            if (error)
                *error = QStringLiteral("cannot keep %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace

bool ProjectUnpacker::replaceFolder(const QString &newFolder, const QString &target, bool keepTargetFiles,
                                    QString *error)
{
    const QString cleanTarget = QDir::cleanPath(QDir(target).absolutePath());
    const QString cleanNew = QDir::cleanPath(QDir(newFolder).absolutePath());
    if (QDir(cleanTarget).isRoot() || cleanNew.startsWith(cleanTarget + QLatin1Char('/')) || cleanNew == cleanTarget) {
        if (error)
            *error = QStringLiteral("refusing to replace %1").arg(target);
        return false;
    }
    const QFileInfo old(target);
    if (keepTargetFiles && old.isDir() && !old.isSymLink() && !keepMissingFiles(target, newFolder, error))
        return false;
    return FolderSwap::replaceFolder(newFolder, target, error);
}

bool ProjectUnpacker::openWithRetries(const QString &path, int attempts, int waitMs)
{
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly);
        if (opened) {
            const bool flushed = file.flush();
            qDebug() << "bFlush:" << flushed;
            CMethodJieXi::writeSystemLog(QStringLiteral("bZip %1 %2").arg(int(flushed)).arg(int(opened)));
            file.close();
            return true;
        }
        CMethodJieXi::writeSystemLog(QStringLiteral("bZip:%1 %2/%3 %4")
                                         .arg(path)
                                         .arg(attempt)
                                         .arg(attempts)
                                         .arg(file.errorString()));
        if (attempt < attempts)
            QThread::msleep(ulong(waitMs));
    }
    return false;
}

void ProjectUnpacker::start(const QString &zipPath, const QString &parentFolder, const QString &folderName,
                            const QString &topName, bool keepTargetFiles)
{
    m_zipPath = zipPath;
    m_topName = topName;
    m_keep = keepTargetFiles;
    m_failure = Failure::None;
    m_cause = 0;
    m_unpackDir.clear();
    m_target.clear();

    const QString parent = parentFolder.isEmpty() ? QString() : QDir::cleanPath(parentFolder);
    if (!ProjectCourseRecord::isSafeCourseName(topName) || !ProjectCourseRecord::isSafeCourseName(folderName)
        || parent.isEmpty() || QDir::isRelativePath(parent) || QDir(parent).isRoot()) {
        fail(QStringLiteral("not a project folder: %1 / %2 (%3)").arg(parentFolder, folderName, topName), Failure::Name);
        return;
    }
    m_target = parent + QLatin1Char('/') + folderName;
    QDir().mkpath(parent);
    const int left = FolderSwap::removeWorkFolders(parent, kUnpackPrefix);
    if (left > 0)
        CMethodJieXi::writeSystemLog(QStringLiteral("%1 unpack folders left by unpacks that ended early removed in %2").arg(left).arg(parent));
    m_unpackDir = FolderSwap::makeWorkFolder(parent, kUnpackPrefix, &m_unpackLock);
    if (m_unpackDir.isEmpty()) {
        const int cause = errno;
        fail(QStringLiteral("no unpack folder in %1").arg(parent), Failure::Disk, cause);
        return;
    }
    qDebug() << "strJieYaPath:1" << parent << m_unpackDir;
    m_dialog = new ZipProgressDialog();
    // The teacher hears of a failure from whoever started the unpack, with what stays of her course.
    m_dialog->setTellsExtractFailure(false);
    g_zipSucceeded = true;
    connect(m_dialog, &ZipProgressDialog::zipExtractDirFinishedSignal, this, &ProjectUnpacker::onExtracted);
    m_dialog->startExtract(zipPath, QDir(m_unpackDir).filePath(kPackageFolder));
}

void ProjectUnpacker::fail(const QString &why, Failure failure, int cause)
{
    qDebug().noquote() << "ProjectUnpacker:" << why;
    CMethodJieXi::writeSystemLog(QStringLiteral("unpack failed: ") + why);
    g_zipSucceeded = false;
    m_failure = failure;
    m_cause = cause;
    // Callers connect before they start, but expect the end after start() returned.
    QMetaObject::invokeMethod(this, [this]() { emit finished(false); }, Qt::QueuedConnection);
}

QString ProjectUnpacker::failureText(const QString &again) const
{
    switch (m_failure) {
    case Failure::None:
        return QString();
    case Failure::Disk:
        return tr("课程包没能解压到这台电脑上。") + FailureAdvice::placingWords(m_cause, m_target);
    case Failure::Name:
        return tr("这门课程的名称或存放的位置不能用作文件夹，课程包没有解压。请给课程换一个不含 / \\ : * ? \" < > | "
                  "这些符号的名称，然后再试；如果仍然这样，请联系平台的管理员。");
    case Failure::Package:
        break;
    }
    return tr("课程包不完整或已损坏，没能解压。") + again;
}

void ProjectUnpacker::onExtracted()
{
    int cause = 0;
    if (m_dialog) {
        cause = m_dialog->extractCause();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    bool ok = g_zipSucceeded;
    QString why;
    if (!ok) {
        why = QStringLiteral("the package did not come out whole (cause %1)").arg(cause);
        m_failure = cause ? Failure::Disk : Failure::Package;
        m_cause = cause;
    } else {
        const QString unpacked = QDir(m_unpackDir).filePath(kPackageFolder + QLatin1Char('/') + m_topName);
        const QFileInfo info(unpacked);
        if (!info.isDir() || info.isSymLink()) {
            ok = false;
            why = QStringLiteral("the package holds no folder %1").arg(m_topName);
            m_failure = Failure::Package;
        } else if (!replaceFolder(unpacked, m_target, m_keep, &why)) {
            ok = false;
            m_failure = Failure::Disk;
            m_cause = errno;
        }
    }
    // Before the lock goes: a swap cut short in the middle gives the course its name back first.
    FolderSwap::removeWorkFolder(m_unpackDir);
    m_unpackLock.reset();
    if (!ok) {
        g_zipSucceeded = false;
        qDebug().noquote() << "ProjectUnpacker:" << why;
        CMethodJieXi::writeSystemLog(QStringLiteral("unpack failed: ") + why);
    }
    emit finished(ok);
}
