#include "pagedatafile.h"

#include "atomicfile.h"
#include "cmethodjiexi.h"
#include "scriptdatareader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PageDataFile::Content PageDataFile::read(const QString &path)
{
    Content content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    if (file.size() > ScriptDataReader::kDefaultMaxBytes) {
        content.error = QStringLiteral("file too large");
        return content;
    }
    content.bytes = file.readAll();
    content.opened = true;
    ScriptDataReader reader;
    if (reader.loadText(QString::fromUtf8(content.bytes))) {
        content.parsed = true;
        content.value = reader.value();
    } else {
        content.error = reader.error();
    }
    return content;
}

namespace {
// A data file marked read-only stays as it is, whoever runs the editor (a replacing write
// would otherwise go through for the administrator).
bool markedReadOnly(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || (info.permissions() & QFileDevice::WriteOwner))
        return false;
    if (error)
        *error = QStringLiteral("%1 is read-only").arg(QDir::toNativeSeparators(path));
    return true;
}
} // namespace

bool PageDataFile::write(const QString &path, const QString &text, QString *error)
{
    if (markedReadOnly(path, error))
        return false;
    return AtomicFile::writeText(path, text, error);
}

bool PageDataFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (markedReadOnly(path, error))
        return false;
    return AtomicFile::writeBytes(path, bytes, error);
}

QString PageDataFile::backupFolder(const QString &dataFile)
{
    return QFileInfo(dataFile).absolutePath() + QStringLiteral("/backUp");
}

QString PageDataFile::backUp(const QString &dataFile, const QDateTime &now)
{
    const QString folder = backupFolder(dataFile);
    if (!QFileInfo(folder).isDir())
        CMethodJieXi::createDirPath(folder);
    if (!QFileInfo(dataFile).isFile())
        return QString();
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString target = folder + QLatin1Char('/') + stamp + QStringLiteral(".js");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = folder + QLatin1Char('/') + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".js");
    return QFile::copy(dataFile, target) ? target : QString();
}

QString PageDataFile::statement(const QString &variable, const QString &literal)
{
    return variable + QStringLiteral(" = ") + literal;
}
