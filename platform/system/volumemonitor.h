#pragma once

#include "volumeinfo.h"

#include <QList>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

// Watches the mount table and emits one signal per volume that arrives or leaves.
// The kernel marks /proc/self/mounts with POLLPRI on every change; any other file
// (tests) is watched through QFileSystemWatcher. A slow poll covers both in case a
// notification is lost.
class VolumeMonitor : public QObject
{
    Q_OBJECT
public:
    explicit VolumeMonitor(QObject *parent = nullptr,
                           const QString &mountTablePath = QStringLiteral("/proc/self/mounts"),
                           const QString &sysBlockDir = QStringLiteral("/sys/class/block"));
    ~VolumeMonitor() override;

    QList<VolumeInfo> volumes() const { return m_volumes; }

public slots:
    // Re-reads the mount table and reports the difference.
    void rescan();
    // Takes list as the new state and reports the difference (also the way to fake changes).
    void applyVolumes(const QList<VolumeInfo> &list);

signals:
    void volumeArrived(const VolumeInfo &volume);
    void volumeRemoved(const VolumeInfo &volume);

private:
    void onFileChanged();

    QString m_mountTablePath;
    QString m_sysBlockDir;
    QList<VolumeInfo> m_volumes;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_pollTimer = nullptr;
};
