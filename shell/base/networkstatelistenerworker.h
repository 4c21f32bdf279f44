#pragma once

#include <QObject>

// Runs the online probe on the listener's worker thread.
class NetworkStateListenerWorker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void checkNetworkState();

signals:
    void isOnlineChanged(bool online);
};
