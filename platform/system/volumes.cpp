/*
 * Reads the mount table into VolumeInfo entries and asks sysfs whether each device is removable.
 * mountedVolumes() goes through readMountTable() to parseMountTable(), unless an override supplies
 * the list. The paths of table and sysfs folder are parameters, so the same parsing works on
 * prepared files.
 */
#include "volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
std::function<QList<VolumeInfo>()> &volumeListOverride()
{
    static std::function<QList<VolumeInfo>()> provider;
    return provider;
}

// False means that the file could not be opened, and value is then untouched; this lets the caller
// tell a missing flag from a flag of 0.
bool readFlagFile(const QString &path, bool &value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    value = file.readAll().trimmed() == "1";
    return true;
}
} // namespace

QList<VolumeInfo> Volumes::mountedVolumes()
{
    if (volumeListOverride())
        return volumeListOverride()();
    return readMountTable(QString::fromLatin1(defaultMountTablePath));
}

// A table that can't be opened gives an empty list, just like one without device-backed volumes.
QList<VolumeInfo> Volumes::readMountTable(const QString &mountTablePath, const QString &sysBlockDir)
{
    QFile file(mountTablePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report size 0: read until the end instead of trusting size().
    QByteArray text;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        text += chunk;
    }
    return parseMountTable(text, sysBlockDir);
}

QString Volumes::unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // An escape needs three octal digits after the backslash: "My\040Disk" becomes "My Disk",
        // since octal 40 is 32, the blank. A shorter or non-octal sequence is copied as it stands.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    // Decoded only once all bytes are together, because one UTF-8 character may be spread over
    // several escapes.
    return QString::fromUtf8(out);
}

bool Volumes::deviceIsRemovable(const QString &deviceName, const QString &sysBlockDir)
{
    bool value = false;
    const QString entry = sysBlockDir + QLatin1Char('/') + deviceName;
    if (readFlagFile(entry + QStringLiteral("/removable"), value))
        return value;
    // A partition has no attribute of its own: its parent disk holds it.
    const QString real = QFileInfo(entry).canonicalFilePath();
    // The sysfs entry is a link. For sdb1 it resolves to a folder such as .../block/sdb/sdb1, so
    // the flag is read from .../block/sdb/removable. When neither place has one, the device counts
    // as fixed.
    if (!real.isEmpty() && readFlagFile(QFileInfo(real).absolutePath() + QStringLiteral("/removable"), value))
        return value;
    return false;
}

QList<VolumeInfo> Volumes::parseMountTable(const QByteArray &text, const QString &sysBlockDir)
{
    QList<VolumeInfo> volumes;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        // Splitting comes before unescaping, so a blank inside a mount point is still "\040" here
        // and does not break the field in two.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QString device = unescapeMountField(fields.at(0));
        if (!device.startsWith(QLatin1String("/dev/")))
            continue;
        VolumeInfo volume;
        volume.device = device;
        volume.rootPath = unescapeMountField(fields.at(1));
        volume.fileSystemType = unescapeMountField(fields.at(2));

        // by-label and by-uuid links name the real device only after resolving them.
        QString deviceName = QFileInfo(device).fileName();
        const QString resolved = QFileInfo(device).canonicalFilePath();
        // A link such as /dev/disk/by-label/COURSE thus gives sdb1, the name sysfs knows. A device
        // node that doesn't exist resolves to nothing and keeps its own file name.
        if (!resolved.isEmpty())
            deviceName = QFileInfo(resolved).fileName();

        // The file system decides as well as the device name, so an ISO image mounted from a loop
        // device also counts as optical.
        volume.optical = volume.fileSystemType == QLatin1String("iso9660")
                      || volume.fileSystemType == QLatin1String("udf")
                      || deviceName.startsWith(QLatin1String("sr"));
        volume.removable = deviceIsRemovable(deviceName, sysBlockDir);
        volumes.append(volume);
    }
    return volumes;
}

bool Volumes::driveSpace(const QString &path, qint64 &totalBytes, qint64 &freeBytes)
{
    QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return false;
    totalBytes = storage.bytesTotal();
    // This is the space the current user may fill, which can be less than what is free on the
    // disk.
    freeBytes = storage.bytesAvailable();
    return totalBytes >= 0 && freeBytes >= 0;
}

void Volumes::setVolumeListOverride(const std::function<QList<VolumeInfo>()> &provider)
{
    volumeListOverride() = provider;
}
