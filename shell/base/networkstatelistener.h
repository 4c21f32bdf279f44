#pragma once

#include <QObject>
#include <QString>

class NetworkStateListenerWorker;
class QThread;
class QTimer;

// Decides "online" by whether the probe host name resolves, again and again on a worker
// thread: each probe starts one interval after the previous result came in.
class NetworkStateListener : public QObject
{
    Q_OBJECT
public:
    explicit NetworkStateListener(QObject *parent = nullptr);
    ~NetworkStateListener() override;

    // One synchronous probe of the configured probe host in the calling thread.
    static bool isOnline();
    // True when the host name resolves without error (nothing is connected to).
    static bool isHostResolvable(const QString &host);

public slots:
    void listen();
    void onWorkerIsOnlineChanged(bool online);

signals:
    void askWorkerDoWork();
    void isOnlineChanged(bool online);

private:
    QThread *m_thread = nullptr;
    NetworkStateListenerWorker *m_worker = nullptr;
    QTimer *m_timer = nullptr;
    int m_interval = 1000;
};
