#include "pagedatafile.h"

#include "atomicfile.h"
#include "backupfolder.h"
#include "cmethodjiexi.h"
#include "scriptdatareader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

static_assert(PageDataFile::kKeptBackups == BackupFolder::kKept, "pages keep as many backups as their folder does");

PageDataFile::Content PageDataFile::read(const QString &path)
{
    Content content;
    QFile file(path);
    // Only a plain file: opening a pipe would wait for a writer for ever.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    content.opened = true;
    content.size = file.size();
    if (file.size() > ScriptDataReader::kDefaultMaxBytes) {
        content.tooLarge = true;
        content.error = QStringLiteral("file too large: %1 bytes").arg(file.size());
        return content;
    }
    content.bytes = file.readAll();
    ScriptDataReader reader;
    if (reader.loadText(QString::fromUtf8(content.bytes))) {
        content.parsed = true;
        content.value = reader.value();
    } else {
        content.error = reader.error();
    }
    return content;
}

QString PageDataFile::damageText(const Content &content)
{
    if (content.tooLarge)
        return QCoreApplication::translate("PageDataFile", "数据文件太大（%1 字节），没有读取。").arg(content.size);
    // The reader says where it stopped: the teacher gets the place, the log the whole reason.
    const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("line (\\d+), column (\\d+)")).match(content.error);
    if (at.hasMatch())
        return QCoreApplication::translate("PageDataFile", "数据文件的内容不是可读的数据（第 %1 行第 %2 列）。")
            .arg(at.captured(1), at.captured(2));
    return QCoreApplication::translate("PageDataFile", "数据文件的内容不是可读的数据。");
}

QString PageDataFile::nameInCourse(const QString &path)
{
    const QString plain = QDir::fromNativeSeparators(path);
    const int at = plain.lastIndexOf(QStringLiteral("/vemoyw/"));
    return QDir::toNativeSeparators(at >= 0 ? plain.mid(at + 1) : plain);
}

bool PageDataFile::isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && !(info.permissions() & QFileDevice::WriteOwner))
        return true;
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && !(folder.permissions() & QFileDevice::WriteOwner);
}

namespace {
// A data file marked read-only stays as it is, whoever runs the editor (a replacing write
// would otherwise go through for the administrator).
bool markedReadOnly(const QString &path, QString *error)
{
    if (!PageDataFile::isReadOnly(path))
        return false;
    if (error)
        *error = QStringLiteral("%1 is read-only").arg(QDir::toNativeSeparators(path));
    return true;
}
} // namespace

namespace {
// A page whose folder is gone (its column, lesson or course was deleted) is not made again by
// a save: only the data file's own folder ("js") may be missing.
bool pageFolderGone(const QString &path, QString *error)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir() || QFileInfo(folder.absolutePath()).isDir())
        return false;
    if (error)
        *error = QStringLiteral("the page folder of %1 is gone").arg(QDir::toNativeSeparators(path));
    return true;
}
} // namespace

bool PageDataFile::write(const QString &path, const QString &text, QString *error, Failure *failure)
{
    return writeBytes(path, text.toUtf8(), error, failure);
}

bool PageDataFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error, Failure *failure)
{
    const auto stopped = [failure](Failure at) {
        if (failure)
            *failure = at;
        return false;
    };
    stopped(Failure::None);
    if (markedReadOnly(path, error))
        return stopped(Failure::ReadOnly);
    if (pageFolderGone(path, error))
        return stopped(Failure::PageFolderGone);
    // Without its backup the file is not replaced.
    QString reason;
    backUp(path, QDateTime::currentDateTime(), &reason);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return stopped(Failure::Backup);
    }
    return AtomicFile::writeBytes(path, bytes, error) || stopped(Failure::Write);
}

QString PageDataFile::backupFolder(const QString &dataFile)
{
    return QFileInfo(dataFile).absolutePath() + QStringLiteral("/backUp");
}

QString PageDataFile::backUp(const QString &dataFile, const QDateTime &now, QString *error)
{
    if (error)
        error->clear();
    if (!QFileInfo(dataFile).isFile())
        return QString();
    const QString folder = backupFolder(dataFile);
    // A course that cannot be written gets no new folder or file, whoever runs the editor (its
    // write is refused as well).
    if (isReadOnly(dataFile)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("read-only page, no backup made: %1").arg(dataFile));
        return QString();
    }
    // A locked backup folder of a writable page is a backup that failed.
    const QFileInfo folderInfo(folder);
    if (folderInfo.isDir() && !(folderInfo.permissions() & QFileDevice::WriteOwner)) {
        if (error)
            *error = QStringLiteral("no backup of %1: the backup folder %2 is read-only")
                         .arg(QDir::toNativeSeparators(dataFile), QDir::toNativeSeparators(folder));
        return QString();
    }
    return BackupFolder::copyInto(dataFile, folder, now, error);
}

QStringList PageDataFile::backups(const QString &dataFile)
{
    return BackupFolder::copies(backupFolder(dataFile));
}
