#pragma once

#include "volumeinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Mounted volumes and their free space, read from the mount table and sysfs.
class Volumes
{
public:
    static constexpr const char *defaultMountTablePath = "/proc/self/mounts";
    static constexpr const char *defaultSysBlockDir = "/sys/class/block";

    // The device-backed volumes mounted now, in mount table order. Tests may install a
    // replacement list (setVolumeListOverride) that this then returns instead.
    static QList<VolumeInfo> mountedVolumes();

    // Parses a mount table ("/proc/self/mounts" format). Only block devices ("/dev/...")
    // count; the removable attribute is read below sysBlockDir.
    static QList<VolumeInfo> parseMountTable(const QByteArray &text,
                                             const QString &sysBlockDir = QString::fromLatin1(defaultSysBlockDir));
    static QList<VolumeInfo> readMountTable(const QString &mountTablePath,
                                            const QString &sysBlockDir = QString::fromLatin1(defaultSysBlockDir));

    // Undoes the octal escapes of the mount table ("\040" for a blank).
    static QString unescapeMountField(const QByteArray &field);

    // Size and free bytes of the file system holding path; false when it cannot be read.
    static bool driveSpace(const QString &path, qint64 &totalBytes, qint64 &freeBytes);

    // An empty function removes the override.
    static void setVolumeListOverride(const std::function<QList<VolumeInfo>()> &provider);

private:
    static bool deviceIsRemovable(const QString &deviceName, const QString &sysBlockDir);
};
