#pragma once

#include "volumeinfo.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;
class VolumeMonitor;

// Finds course disks and reads their descriptors (CourseDiskDescriptor, "ActivationCourse.txt"
// at the root), turning each disk's course code into records of g_listDiskCourse, and tells when
// the list holds as many records as the present descriptors promise (uDiskCourseConnectJs). A
// candidate drive without a descriptor (a disk still spinning up, a plain stick) is read again
// every 5 seconds; a disk whose descriptor is refused has no records, and the teacher is told
// once while it stays (descriptorRefused).
//
// The system's volume arrivals and removals reach it from the volume monitor; a candidate drive
// is a mounted removable or optical volume, its folder the mount point with a trailing "/".
// Never shown.
class MyAppNativeEventFilter : public QWidget
{
    Q_OBJECT
public:
    explicit MyAppNativeEventFilter(QWidget *parent = nullptr);

    // Arrivals and removals come from this monitor (not owned; nullptr for none).
    void setVolumeMonitor(VolumeMonitor *monitor);
    void setRetryTimer(QTimer *timer);
    QTimer *retryTimer() const { return m_pRetryTimer; }

    // Device messages.
    void volumeArrived(const VolumeInfo &volume);
    void volumeRemoved(const VolumeInfo &volume);

    // Reads every candidate drive; emits the empty list when there is none.
    void scanCourseDisks();
    void readCourseDescriptor(const QString &drivePath);
    int expectedCourseCount();
    int subjectCountOfDisk(const QString &drivePath);

    // The candidate drives' folders, in the order of their mount points.
    static QStringList candidateDrives();
    static QString driveFolder(const VolumeInfo &volume);

signals:
    void uDiskCourseConnectJs();
    // What the teacher is told of a disk whose descriptor was refused.
    void descriptorRefused(const QString &text);

public slots:
    void timeLocalDisk();

private:
    int scanDrives();   // reads every candidate drive; the number of them

    QString m_strDiskPath;
    QSet<QString> m_refusedTold;   // drive folders whose refused descriptor the teacher was told of
    QTimer *m_pRetryTimer = nullptr;
    QPointer<VolumeMonitor> m_monitor;
};
