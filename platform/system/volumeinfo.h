#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One mounted file system as the course catalogue and the drive monitors see it.
struct VolumeInfo
{
    QString rootPath;         // mount point, e.g. "/media/teacher/COURSE"
    QString device;           // block device as mounted, e.g. "/dev/sdb1"
    QString fileSystemType;   // "vfat", "iso9660", ...
    bool removable = false;   // the block device says it is removable (USB stick, card)
    bool optical = false;     // CD/DVD: optical file system or an sr device

    bool isRemovableOrOptical() const { return removable || optical; }
    bool operator==(const VolumeInfo &other) const
    {
        return rootPath == other.rootPath && device == other.device
            && fileSystemType == other.fileSystemType && removable == other.removable
            && optical == other.optical;
    }
    bool operator!=(const VolumeInfo &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(VolumeInfo)
