/*
 * Scans the candidate drives for course descriptors and brings g_listDiskCourse in line with the
 * disks present. An arrival or removal clears the list and runs scanCourseDisks, which sets
 * g_strDiskDir and calls readCourseDescriptor drive by drive. That method has the text parsed into
 * records and compares the list's size with expectedCourseCount; when they agree,
 * uDiskCourseConnectJs goes out. Parsing appends, so the list must be cleared before a full scan.
 */
#include "myappnativeeventfilter.h"

#include "cmethodjiexi.h"
#include "coursecodecatalogue.h"
#include "coursediskdescriptor.h"
#include "volumemonitor.h"
#include "volumes.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

MyAppNativeEventFilter::MyAppNativeEventFilter(QWidget *parent) : QWidget(parent) {}

void MyAppNativeEventFilter::setVolumeMonitor(VolumeMonitor *monitor)
{
    // Drops the old monitor's connections to this object first, so setting the same monitor twice
    // does not deliver its messages twice.
    if (m_monitor)
        m_monitor->disconnect(this);
    m_monitor = monitor;
    if (!monitor)
        return;
    connect(monitor, &VolumeMonitor::volumeArrived, this, &MyAppNativeEventFilter::volumeArrived);
    connect(monitor, &VolumeMonitor::volumeRemoved, this, &MyAppNativeEventFilter::volumeRemoved);
}

void MyAppNativeEventFilter::setRetryTimer(QTimer *timer)
{
    m_pRetryTimer = timer;
}

QString MyAppNativeEventFilter::driveFolder(const VolumeInfo &volume)
{
    // "E:" becomes "E:/" and "E:/" stays as it is. The result is also the key in m_refusedTold, so
    // arrival, scan and removal must spell a drive alike.
    QString folder = volume.rootPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QStringList MyAppNativeEventFilter::candidateDrives()
{
    QStringList drives;
    for (const VolumeInfo &volume : Volumes::mountedVolumes()) {
        if (volume.isRemovableOrOptical() && !volume.rootPath.isEmpty())
            drives.append(driveFolder(volume));
    }
    std::sort(drives.begin(), drives.end());
    // A folder listed twice would be read twice: its records would double, and so would its share
    // of the expected count.
    drives.removeDuplicates();
    return drives;
}

void MyAppNativeEventFilter::volumeArrived(const VolumeInfo &volume)
{
    const QString folder = driveFolder(volume);
    qDebug() << "USB_Arrived and The USBDisk is:" << folder;
    g_strDiskDir = folder;
    // The scan below reads the disks that were already present as well, so their old records have
    // to go first.
    g_listDiskCourse.clear();
    scanCourseDisks();
    qDebug() << "dishCome";
}

void MyAppNativeEventFilter::volumeRemoved(const VolumeInfo &volume)
{
    qDebug() << "sssss11111s:";
    const QString folder = driveFolder(volume);
    // Forgets that this drive was reported, so a refused disk put in again is told of again.
    m_refusedTold.remove(folder);
    g_listDiskCourse.clear();
    g_strDiskDir.clear();
    scanCourseDisks();
    qDebug() << "dishRemove" << folder;
}

int MyAppNativeEventFilter::scanDrives()
{
    const QStringList drives = candidateDrives();
    for (const QString &folder : drives) {
        qDebug() << "exist usb" << folder;
        // parseCourseCode copies this global into the records, so it must be set before the read.
        g_strDiskDir = folder;
        readCourseDescriptor(folder);
    }
    return drives.size();
}

void MyAppNativeEventFilter::scanCourseDisks()
{
    if (scanDrives() == 0)
        emit uDiskCourseConnectJs();   // no disk left: the page gets the empty list
}

namespace {

// The descriptor's text as the catalogue reads it: lines ending in "\n".
QString descriptorText(const CourseDiskDescriptor::Reading &descriptor)
{
    return QString(descriptor.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

void MyAppNativeEventFilter::readCourseDescriptor(const QString &drivePath)
{
    qDebug() << "iTempListSize:" << g_listDiskCourse.size();
    // Counted over all candidate drives, not just this one, so the signal waits for the last disk.
    // With a two-course and a three-course disk 5 are expected; the list holds 2 after the first
    // read and 5 after the second.
    const int expected = expectedCourseCount();
    m_strDiskPath = drivePath;
    const CourseDiskDescriptor::Reading descriptor = CourseDiskDescriptor::read(drivePath);
    if (descriptor.found == CourseDiskDescriptor::Found::None) {
        // A timer already running is left alone, so repeated misses do not push its 5 seconds
        // back.
        if (m_pRetryTimer && !m_pRetryTimer->isActive()) {
            qDebug() << "isActive:";
            CMethodJieXi::writeSystemLog(QStringLiteral("isActive"));
            m_pRetryTimer->start(5000);
        }
    } else {
        if (m_pRetryTimer)
            m_pRetryTimer->stop();
        if (descriptor.found == CourseDiskDescriptor::Found::Text) {
            m_refusedTold.remove(drivePath);
            qDebug() << "----:" << drivePath;
            g_strDiskCourseTitle = parseCourseCode(descriptorText(descriptor));
        } else if (!m_refusedTold.contains(drivePath)) {
            m_refusedTold.insert(drivePath);
            CMethodJieXi::writeSystemLog(QStringLiteral("course disk descriptor refused: %1").arg(drivePath));
            emit descriptorRefused(CourseDiskDescriptor::refusedText(drivePath, descriptor.cause));
        }
    }
    qDebug() << "sender:----------------" << expected << g_listDiskCourse.size();
    // Zero equals zero as well: when no drive has a readable descriptor, the page is sent the
    // empty list.
    if (g_listDiskCourse.size() == expected)
        emit uDiskCourseConnectJs();
}

int MyAppNativeEventFilter::expectedCourseCount()
{
    int count = 0;
    for (const QString &folder : candidateDrives()) {
        qDebug() << "exist usb" << folder;
        count += subjectCountOfDisk(folder);
    }
    return count;
}

// The numbers must agree with what parseCourseCode appends for the same code, or the signal never
// comes; change both together. "2403a" counts 2 here and gives "2203a" and "5203a" there.
int MyAppNativeEventFilter::subjectCountOfDisk(const QString &drivePath)
{
    const CourseDiskDescriptor::Reading descriptor = CourseDiskDescriptor::read(drivePath);
    if (descriptor.found == CourseDiskDescriptor::Found::None)
        return 0;
    // readCourseDescriptor counts before it decides about the timer, so this stop cannot cancel a
    // start made later in the same call.
    if (m_pRetryTimer)
        m_pRetryTimer->stop();
    if (descriptor.found == CourseDiskDescriptor::Found::Refused)
        return 0;
    const QString code = courseCodeOf(descriptorText(descriptor));
    if (code.startsWith(QLatin1String("140")) || code.startsWith(QLatin1String("240"))
        || code.startsWith(QLatin1String("150")))
        return 2;
    if (code.startsWith(QLatin1String("420")))
        return 1;
    if (code.startsWith(QLatin1String("160")) || code.contains(QLatin1String("170")))
        return 3;
    return 1;
}

void MyAppNativeEventFilter::timeLocalDisk()
{
    readCourseDescriptor(m_strDiskPath);
}
