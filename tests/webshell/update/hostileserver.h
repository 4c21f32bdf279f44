#pragma once

// A loopback HTTP server that behaves as a hostile or broken platform may: it takes connections
// and never answers (Silent), or answers 200 with a long announced body and then sends one byte
// now and then, always before a client's idle timeout (Trickle). Answer is the well-behaved
// counterpart: a short page at once. A trickle ends by itself after
// maxBytes bytes, so that a test never depends on it running for good.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class HostileServer
{
public:
    enum Mode { Silent, Trickle, Answer };

    explicit HostileServer(Mode mode, int intervalMs = 500, int maxBytes = 600)
        : m_mode(mode), m_intervalMs(intervalMs), m_maxBytes(maxBytes)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }
    ~HostileServer()
    {
        for (const QPointer<QTcpSocket> &socket : qAsConst(m_sockets))
            if (socket)
                socket->abort();
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QString url(const QString &path) const { return base() + path; }

    // Connections taken so far.
    int connections() const { return m_connections; }
    // Connections the client closed while the server still had more to send (or, silent, while
    // it never answered).
    int closedByClient() const { return m_closedByClient; }
    // Trickles that ran to their end: the client waited through all of it.
    int tricklesEnded() const { return m_tricklesEnded; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            m_sockets.append(socket);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                if (!socket->property("done").toBool())
                    ++m_closedByClient;
                socket->deleteLater();
            });
            if (m_mode == Trickle)
                startTrickle(socket);
            if (m_mode == Answer) {
                socket->setProperty("done", true);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 6\r\n"
                                  "Connection: close\r\n\r\n<p></p>");
                    socket->disconnectFromHost();
                });
            }
        }
    }

    void startTrickle(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 1000000\r\n\r\n");
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
            const int sent = socket->property("sent").toInt();
            if (sent >= m_maxBytes) {
                timer->stop();
                socket->setProperty("done", true);
                ++m_tricklesEnded;
                socket->disconnectFromHost();
                return;
            }
            socket->setProperty("sent", sent + 1);
            socket->write(" ");
        });
        timer->start(m_intervalMs);
    }

    Mode m_mode;
    int m_intervalMs;
    int m_maxBytes;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_connections = 0;
    int m_closedByClient = 0;
    int m_tricklesEnded = 0;
};
