#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTcpSocket>

// A small client of the web engine's remote debugging: the list of pages over HTTP, and one
// page's WebSocket to evaluate script in it. Blocking calls, for tests.
class DevToolsClient
{
public:
    explicit DevToolsClient(quint16 port) : m_port(port) {}

    // The pages the engine shows (each with "url" and "webSocketDebuggerUrl"); empty while the
    // engine does not answer yet.
    QJsonArray pages() const;
    // The first page whose address contains the text; an empty object when there is none.
    QJsonObject page(const QString &urlPart) const;

private:
    quint16 m_port;
};

class DevToolsPage
{
public:
    bool open(const QString &webSocketUrl);
    bool isOpen() const { return m_socket.state() == QTcpSocket::ConnectedState; }
    // The value of the expression (by value); an invalid value on an exception or a timeout.
    QJsonValue evaluate(const QString &expression, int timeoutMs = 30000);

private:
    bool sendText(const QByteArray &payload);
    bool readFrame(QByteArray *payload, int timeoutMs);
    bool readBytes(QByteArray *out, int count, int timeoutMs);

    QTcpSocket m_socket;
    QByteArray m_buffer;
    int m_nextId = 1;
};
