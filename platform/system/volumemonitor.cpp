/*
 * Keeps the last known list of volumes and turns each new reading of the mount table into arrival
 * and removal signals. Kernel notice, file watcher and timer all end in rescan(), which hands the
 * fresh list to applyVolumes() for comparison. Repeated triggers are harmless, because an
 * unchanged table yields no signal.
 */
#include "volumemonitor.h"

#include "volumes.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Mount point and device together identify a volume: another stick at the same mount point counts
// as one removal and one arrival. A change in the other fields alone updates the stored list
// without a signal.
bool sameVolume(const VolumeInfo &a, const VolumeInfo &b)
{
    return a.rootPath == b.rootPath && a.device == b.device;
}

bool containsVolume(const QList<VolumeInfo> &list, const VolumeInfo &volume)
{
    for (const VolumeInfo &item : list) {
        if (sameVolume(item, volume))
            return true;
    }
    return false;
}
} // namespace

VolumeMonitor::VolumeMonitor(QObject *parent, const QString &mountTablePath, const QString &sysBlockDir)
    : QObject(parent)
    , m_mountTablePath(mountTablePath)
    , m_sysBlockDir(sysBlockDir)
{
    qRegisterMetaType<VolumeInfo>("VolumeInfo");
    // Volumes already mounted are taken in silently; callers get them from volumes().
    m_volumes = Volumes::readMountTable(m_mountTablePath, m_sysBlockDir);

    if (m_mountTablePath.startsWith(QLatin1String("/proc/"))) {
        m_fd = ::open(QFile::encodeName(m_mountTablePath).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &VolumeMonitor::rescan);
        }
    } else {
        m_watcher = new QFileSystemWatcher(this);
        m_watcher->addPath(m_mountTablePath);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &VolumeMonitor::onFileChanged);
    }

    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(5000);
    connect(m_pollTimer, &QTimer::timeout, this, &VolumeMonitor::rescan);
    m_pollTimer->start();
}

VolumeMonitor::~VolumeMonitor()
{
    // The notifier must go before its descriptor is closed. Left to QObject's child cleanup, it
    // would still be watching a closed number.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
}

void VolumeMonitor::onFileChanged()
{
    // A file replaced by rename drops out of the watcher: watch the new one.
    if (m_watcher && !m_watcher->files().contains(m_mountTablePath))
        m_watcher->addPath(m_mountTablePath);
    rescan();
}

void VolumeMonitor::rescan()
{
    applyVolumes(Volumes::readMountTable(m_mountTablePath, m_sysBlockDir));
}

void VolumeMonitor::applyVolumes(const QList<VolumeInfo> &list)
{
    const QList<VolumeInfo> previous = m_volumes;
    // Stored before the signals, so a slot that calls volumes() sees the new state. Removals are
    // reported before arrivals.
    m_volumes = list;
    for (const VolumeInfo &volume : previous) {
        if (!containsVolume(list, volume))
            emit volumeRemoved(volume);
    }
    for (const VolumeInfo &volume : list) {
        if (!containsVolume(previous, volume))
            emit volumeArrived(volume);
    }
}
