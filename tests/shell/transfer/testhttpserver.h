#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A loopback HTTP/1.1 file server for transfer tests: honours single byte ranges and can
// misbehave per path.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum Mode {
        Normal,        // 200, or 206 with Content-Range for a Range request
        IgnoreRange,   // always 200 with the whole file
        NotFound,      // 404 with a body
        Forbidden,     // 403 with a body
        ServerError,   // 500 with a body
        CloseMidway,   // announces the whole length, sends half, closes
        Redirect,      // 302 to /elsewhere with a body
        WrongRange,    // 206 whose range starts one byte late
        RangeOtherTotal,   // 206 of the asked bytes of a longer version of the file
        RangeShort,        // 206 that ends 1000 bytes before the asked end
        RangeLonger,       // 206 of a longer version, past the asked end to its own end
        RangePastTotal,    // 206 ending 1000 bytes past the total it names
        RangeNoTotal,      // 206 whose Content-Range has "*" for the total
        RangeShortBody,    // 206 with the asked range, but a body 1000 bytes short of it
        NoLength,          // 200 without Content-Length, the body ends with the connection
        Shrunk,            // the file is now 500 bytes long: 416 for any range past that
        FallsSilent,       // announces the whole length, sends the first MiB, then nothing more
        NoAnswer           // takes the request and never answers
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;
    };

    explicit TestHttpServer(QObject *parent = nullptr);

    bool listen();
    QString url(const QString &path) const;

    void setFile(const QByteArray &path, const QByteArray &content);
    void setMode(const QByteArray &path, Mode mode);
    // Sends bodies in chunks of chunkBytes every intervalMs (0: at once).
    void setPace(int chunkBytes, int intervalMs);

    QList<Request> requests;
    QHash<QByteArray, QByteArray> putBodies;

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void sendBody(QTcpSocket *socket, const QByteArray &body, bool closeHalfway);

    QHash<QByteArray, QByteArray> m_files;
    QHash<QByteArray, Mode> m_modes;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_chunkBytes = 0;
    int m_intervalMs = 0;
    QTcpServer m_server;   // last: its sockets go before the tables they touch
};
