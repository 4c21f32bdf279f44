/*
 * Keeps a thread alive inside its own event loop, which exec() leaves only after quit() or exit()
 * is called on the thread.
 */
#include "downloadthread.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

DownloadThread::DownloadThread(QObject *parent) : QThread(parent) {}

void DownloadThread::getCityCodeToJs() {}

void DownloadThread::run()
{
    qDebug() << "run" << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Created inside run(), so it belongs to the new thread and its loop.
    QTimer timer;
    timer.setInterval(30000);
    QObject::connect(&timer, &QTimer::timeout, &timer, [] {}, Qt::DirectConnection);
    timer.start();
    exec();
}
