/*
 * Keeps a probe going between two threads: listen() starts the worker thread and queues the first
 * request, and the worker's result returns as a queued signal. That result starts a single-shot
 * timer, whose timeout queues the next request. A slow lookup therefore delays the following probe
 * instead of letting requests pile up.
 */
#include "networkstatelistener.h"

#include "networkstatelistenerworker.h"
#include "servicesettings.h"

#include <QDebug>
#include <QHostInfo>
#include <QThread>
#include <QTimer>

NetworkStateListener::NetworkStateListener(QObject *parent)
    : QObject(parent)
{
    m_interval = 1000;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &NetworkStateListener::askWorkerDoWork);

    m_thread = new QThread;
    m_worker = new NetworkStateListenerWorker;
    // The worker has no parent because Qt will not move an object that has one, so the destructor
    // deletes it by hand.
    m_worker->moveToThread(m_thread);

    connect(this, &NetworkStateListener::askWorkerDoWork, m_worker,
            &NetworkStateListenerWorker::checkNetworkState, Qt::QueuedConnection);
    connect(m_worker, &NetworkStateListenerWorker::isOnlineChanged, this,
            &NetworkStateListener::onWorkerIsOnlineChanged, Qt::QueuedConnection);
}

NetworkStateListener::~NetworkStateListener()
{
    qDebug() << "NetworkStateListener::~NetworkStateListener()";
    m_timer->stop();
    m_thread->quit();
    // quit() takes effect only once a running probe has returned, so this can block for the length
    // of a lookup.
    m_thread->wait();
    // The thread has ended: nothing runs in it any more, so both can go now (a deleteLater
    // would never run once the application's event loop has returned).
    delete m_worker;
    delete m_thread;
}

bool NetworkStateListener::isOnline()
{
    return isHostResolvable(ServiceSettings::instance().probeHost());
}

bool NetworkStateListener::isHostResolvable(const QString &host)
{
    if (host.trimmed().isEmpty())
        return false;
    const QHostInfo info = QHostInfo::fromName(host.trimmed());
    return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}

void NetworkStateListener::listen()
{
    if (m_thread->isRunning())
        return;
    m_thread->start(QThread::InheritPriority);
    // Emitting before the thread's event loop runs is fine: the queued call waits for it.
    emit askWorkerDoWork();
}

void NetworkStateListener::onWorkerIsOnlineChanged(bool online)
{
    emit isOnlineChanged(online);
    m_timer->start();
}
