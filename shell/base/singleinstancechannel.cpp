/*
 * Works out a per-user socket path and carries out one request and reply over a connected socket.
 * The wait runs in a local event loop, which ends on data, disconnection or timeout.
 */
#include "singleinstancechannel.h"

#include <QByteArray>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTimer>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

QString singleInstanceChannelName()
{
    const QString id = QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F");
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset variable reads as empty, which is not absolute, so it leads to the temp folder too.
    if (QDir::isAbsolutePath(runtimeDir)) {
        struct stat st;
        if (::stat(QFile::encodeName(runtimeDir).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && st.st_uid == ::getuid())
            return QDir(runtimeDir).filePath(id);
    }
    return QDir(QDir::tempPath()).filePath(id + QLatin1Char('-') + QString::number(::getuid()));
}

bool sendSingleInstanceRequest(QLocalSocket &socket, int requestType, int timeoutMs)
{
    QJsonObject request;
    request.insert(QStringLiteral("request_type"), requestType);
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    socket.flush();

    // Until the running program answers; not for ever when it does not.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    // An answer or a disconnection that came before the loop started would not signal again, and
    // the loop would sit out the whole timeout.
    if (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Bytes waiting decide, not what ended the loop, so a reply followed at once by a
    // disconnection still counts.
    const bool answered = socket.bytesAvailable() > 0;
    socket.disconnectFromServer();
    return answered;
}
