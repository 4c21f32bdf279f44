#pragma once

// A platform that sends the whole of its answer to every request but never ends it (it promises
// more bytes than it sends), and a watch that calls back once bytes of an answer have reached the
// request waiting for it: what a wait left before its answer ended must not read as an answer.

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <utility>

class UnendedPlatform : public QObject
{
public:
    explicit UnendedPlatform(const QByteArray &body)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this, body] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, body] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                                  + QByteArray::number(body.size() + 100) + "\r\n\r\n" + body);
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer m_server;
};

class AnswerArrives : public QObject
{
public:
    explicit AnswerArrives(std::function<void()> then)
        : m_then(std::move(then))
    {
        qApp->installEventFilter(this);
        connect(&m_look, &QTimer::timeout, this, [this] {
            if (m_reply && m_reply->bytesAvailable() > 0 && m_then) {
                m_look.stop();
                std::exchange(m_then, {})();
            }
        });
        m_look.start(5);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *) override
    {
        if (!m_reply && watched->inherits("QNetworkReply"))
            m_reply = static_cast<QNetworkReply *>(watched);
        return false;
    }

private:
    std::function<void()> m_then;
    QPointer<QNetworkReply> m_reply;
    QTimer m_look;
};
