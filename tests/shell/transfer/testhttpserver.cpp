/*
 * Answers HTTP requests on the loopback address from files held in memory, and misbehaves for
 * chosen paths in ways a download has to cope with. Bytes gather per socket until a request is
 * complete; it is then recorded and answered by the mode of its path, and a file's body goes out
 * at once or in timed pieces. Everything runs on signals and timers, so the thread's event loop
 * must run. Call listen() before url(), and set files and modes before the request that needs them
 * arrives.
 */
#include "testhttpserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

// Port 0 lets the system choose a free port, so servers running side by side don't collide. False
// means nothing is listening.
bool TestHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::url(const QString &path) const
{
    // The port goes in first, so a percent sign in the path, as in "/a%20b", isn't taken for a
    // place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

// The key must equal the request's target byte for byte, leading slash and query included:
// "/a?x=1" doesn't find "/a".
void TestHttpServer::setFile(const QByteArray &path, const QByteArray &content)
{
    m_files.insert(path, content);
}

void TestHttpServer::setMode(const QByteArray &path, Mode mode)
{
    m_modes.insert(path, mode);
}

// Pacing needs both values above zero. With 1000 and 10, a body goes out 1000 bytes at a time,
// every 10 ms. A body already on its way keeps its old pace.
void TestHttpServer::setPace(int chunkBytes, int intervalMs)
{
    m_chunkBytes = chunkBytes;
    m_intervalMs = intervalMs;
}

void TestHttpServer::onNewConnection()
{
    // Several connections may be waiting by the time the signal is handled, so take them all.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Deletion waits for the event loop, so the socket and its buffer outlast an answer that
        // closes the connection.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffers are keyed by address. Without this, a later socket at the same address would
        // start with a dead one's leftover bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
}

// A read may bring part of a request or several at once. The loop answers each complete one and
// leaves the rest in the buffer for the next signal.
void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buf = m_pending[socket];
    buf += socket->readAll();
    for (;;) {
        const int headerEnd = buf.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
        // "GET /a HTTP/1.1" gives "GET" and "/a". value() gives an empty string where a part is
        // absent.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length").toInt();
        // Without a Content-Length the length is 0 and the head alone is enough. Otherwise wait
        // for the whole body; the head is simply parsed again next time. The 4 is the blank line.
        if (buf.size() < headerEnd + 4 + length)
            return;
        request.body = buf.mid(headerEnd + 4, length);
        buf.remove(0, headerEnd + 4 + length);
        // Recorded before it is answered, so requests that get no answer are listed too.
        requests.append(request);
        answer(socket, request);
    }
}

// The order of the checks decides: NoAnswer also silences a PUT, but any other mode leaves a PUT
// its 201. The error and redirect modes need a file set for the path, or the answer is 404.
void TestHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    const Mode mode = m_modes.value(request.path, Normal);
    // extra must bring its own line end, as the blank line that closes the head follows directly.
    auto head = [](int code, const char *reason, qint64 length, const QByteArray &extra = QByteArray()) {
        return QByteArray("HTTP/1.1 ") + QByteArray::number(code) + ' ' + reason + "\r\nContent-Length: "
               + QByteArray::number(length) + "\r\n" + extra + "\r\n";
    };
    if (mode == NoAnswer)
        return;
    if (request.method == "PUT") {
        putBodies.insert(request.path, request.body);
        socket->write(head(201, "Created", 2) + "OK");
        return;
    }
    if (mode == NotFound || !m_files.contains(request.path)) {
        const QByteArray body("<html>404 Not Found</html>");
        socket->write(head(404, "Not Found", body.size()) + body);
        return;
    }
    if (mode == Forbidden || mode == ServerError) {
        const QByteArray body(mode == Forbidden ? "<html>403 Forbidden</html>" : "<html>500 Internal Server Error</html>");
        socket->write(mode == Forbidden ? head(403, "Forbidden", body.size()) + body
                                        : head(500, "Internal Server Error", body.size()) + body);
        return;
    }
    if (mode == Redirect) {
        const QByteArray body("moved");
        socket->write(head(302, "Found", body.size(), "Location: /elsewhere\r\n") + body);
        return;
    }
    // Shrunk serves the first 500 bytes as the whole file, so resuming from byte 500 or later gets
    // a 416.
    const QByteArray file = mode == Shrunk ? m_files.value(request.path).left(500) : m_files.value(request.path);
    const QByteArray range = request.headers.value("range");
    if (!range.isEmpty() && mode != IgnoreRange && range.startsWith("bytes=")) {
        const QList<QByteArray> span = range.mid(6).split('-');
        qint64 start = span.value(0).toLongLong();
        // "bytes=100-199" gives 100 and 199; "bytes=100-" runs to the file's last byte. Both ends
        // are inclusive, hence the + 1 in the lengths below.
        qint64 end = span.value(1).isEmpty() ? file.size() - 1 : span.value(1).toLongLong();
        if (start >= file.size() || end < start) {
            socket->write(head(416, "Range Not Satisfiable", 0,
                               "Content-Range: bytes */" + QByteArray::number(file.size()) + "\r\n"));
            return;
        }
        end = qMin<qint64>(end, file.size() - 1);
        // The file as the server has it now: another version, 1000 bytes longer.
        const QByteArray other = QByteArray(1000, 'v') + file;
        QByteArray total = QByteArray::number(file.size());
        QByteArray part;
        switch (mode) {
        case WrongRange:
            // Header and body agree with each other but begin one byte after the place asked for.
            ++start;
            part = file.mid(start, end - start + 1);
            break;
        case RangeOtherTotal:
            // The span is the one asked for, but bytes and total come from the longer version: a
            // file of 5000 reports 6000.
            total = QByteArray::number(other.size());
            part = other.mid(start, end - start + 1);
            break;
        case RangeShort:
            // Stops 1000 bytes early and says so in Content-Range; the body matches that shorter
            // span.
            end -= 1000;
            part = file.mid(start, end - start + 1);
            break;
        case RangeLonger:
            end = other.size() - 1;
            total = QByteArray::number(other.size());
            part = other.mid(start);
            break;
        case RangePastTotal:
            // The total stays as it was, so a file of 5000 read to its end claims to end at 5999
            // of 5000.
            end += 1000;
            part = file.mid(start) + QByteArray(1000, 'x');
            break;
        case RangeNoTotal:
            total = "*";
            part = file.mid(start, end - start + 1);
            break;
        default:
            part = file.mid(start, end - start + 1);
            break;
        }
        const QByteArray contentRange = "Content-Range: bytes " + QByteArray::number(start) + '-'
                                        + QByteArray::number(end) + '/' + total + "\r\n";
        // Content-Range names the full span while Content-Length fits the shortened body. The
        // response is complete as HTTP, and only comparing the two shows the gap.
        if (mode == RangeShortBody) {
            part.chop(1000);
            socket->write(head(206, "Partial Content", part.size(), contentRange) + part);
            return;
        }
        socket->write(head(206, "Partial Content", part.size(), contentRange));
        // The head has promised the whole part. When that is more than 1 MiB, the rest never comes
        // and the connection stays open.
        if (mode == FallsSilent) {
            socket->write(part.left(1024 * 1024));
            return;
        }
        sendBody(socket, part, mode == CloseMidway);
        return;
    }
    if (mode == NoLength) {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + file);
        socket->flush();
        // With no length given, the close is what marks the end of the body. disconnectFromHost()
        // still sends what is waiting to be written.
        socket->disconnectFromHost();
        return;
    }
    socket->write(head(200, "OK", file.size(), "Accept-Ranges: bytes\r\n"));
    if (mode == FallsSilent) {
        socket->write(file.left(1024 * 1024));   // the connection stays open
        return;
    }
    sendBody(socket, file, mode == CloseMidway);
}

// The caller has already sent a head with the full length, so closing halfway leaves the client
// short of what was promised.
void TestHttpServer::sendBody(QTcpSocket *socket, const QByteArray &body, bool closeHalfway)
{
    const QByteArray data = closeHalfway ? body.left(body.size() / 2) : body;
    if (m_chunkBytes <= 0 || m_intervalMs <= 0) {
        socket->write(data);
        if (closeHalfway) {
            socket->flush();
            socket->disconnectFromHost();
        }
        return;
    }
    // The client may hang up between two ticks and the socket be deleted; the guard then turns
    // null and the timer ends itself.
    QPointer<QTcpSocket> guard(socket);
    auto *timer = new QTimer(this);
    // Shared so that the position carries over from tick to tick, as the lambda can't change its
    // own captures.
    auto offset = std::make_shared<qint64>(0);
    const int chunk = m_chunkBytes;
    connect(timer, &QTimer::timeout, this, [guard, timer, offset, data, chunk, closeHalfway] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
            timer->deleteLater();
            timer->stop();
            return;
        }
        guard->write(data.mid(*offset, chunk));
        *offset += chunk;
        // 2500 bytes in chunks of 1000 take three ticks, the last one writing 500.
        if (*offset >= data.size()) {
            timer->stop();
            // Deleted later, because this code is running inside the timer's own signal.
            timer->deleteLater();
            if (closeHalfway) {
                guard->flush();
                guard->disconnectFromHost();
            }
        }
    });
    timer->start(m_intervalMs);
}
