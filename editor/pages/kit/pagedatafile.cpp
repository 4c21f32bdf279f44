#include "pagedatafile.h"

#include "atomicfile.h"
#include "cmethodjiexi.h"
#include "scriptdatareader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

// "<stamp>.js" or "<stamp>-<n>.js": the order of the backups.
bool backupKey(const QString &name, QString *stamp, int *n)
{
    if (!name.endsWith(QLatin1String(".js")))
        return false;
    const QString base = name.left(name.size() - 3);
    const int dash = base.indexOf(QLatin1Char('-'));
    *stamp = dash < 0 ? base : base.left(dash);
    bool ok = true;
    *n = dash < 0 ? 0 : base.mid(dash + 1).toInt(&ok);
    if (!ok || stamp->size() != 17)
        return false;
    for (const QChar c : *stamp) {
        if (!c.isDigit())
            return false;
    }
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

bool PageDataFile::write(const QString &path, const QString &text, QString *error)
{
    return writeBytes(path, text.toUtf8(), error);
}

bool PageDataFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (markedReadOnly(path, error) || pageFolderGone(path, error))
        return false;
    return AtomicFile::writeBytes(path, bytes, error);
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
    // A course that cannot be written gets no new folder or file, whoever runs the editor.
    const QFileInfo folderInfo(folder);
    if (isReadOnly(dataFile) || (folderInfo.isDir() && !(folderInfo.permissions() & QFileDevice::WriteOwner))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("read-only page, no backup made: %1").arg(dataFile));
        return QString();
    }
    const bool madeFolder = !folderInfo.isDir() && QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("no backup folder %1").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString target = folder + QLatin1Char('/') + stamp + QStringLiteral(".js");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = folder + QLatin1Char('/') + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".js");
    QFile source(dataFile);
    // The copy's last buffer is written when it is closed, unchecked: its size tells.
    const bool copied = source.copy(target) && QFileInfo(target).size() == QFileInfo(dataFile).size();
    if (!copied) {
        if (error)
            *error = QStringLiteral("no backup of %1: %2")
                         .arg(QDir::toNativeSeparators(dataFile),
                              source.error() != QFileDevice::NoError ? source.errorString() : QStringLiteral("copy cut short"));
        QFile::remove(target);
        if (madeFolder)
            QDir().rmdir(folder);
        return QString();
    }
    // The newest copies are kept; nothing else in the folder is touched.
    const QStringList all = backups(dataFile);
    for (int i = 0; i + kKeptBackups < all.size(); ++i)
        QFile::remove(all.at(i));
    return target;
}

QStringList PageDataFile::backups(const QString &dataFile)
{
    const QString folder = backupFolder(dataFile);
    struct Entry
    {
        QString stamp;
        int n;
        QString path;
    };
    QList<Entry> entries;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        Entry e;
        if (backupKey(name, &e.stamp, &e.n)) {
            e.path = folder + QLatin1Char('/') + name;
            entries << e;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    QStringList paths;
    for (const Entry &e : entries)
        paths << e.path;
    return paths;
}
