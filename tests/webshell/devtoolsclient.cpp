/*
 * Talks to a web engine's debugging port through plain sockets and blocking waits. DevToolsClient
 * fetches the page list over HTTP, with a new connection for each request; the chosen entry's
 * webSocketDebuggerUrl goes to DevToolsPage::open. After that upgrade, evaluate sends a numbered
 * request as one masked frame and reads messages until the answer with that number comes. Incoming
 * bytes gather in m_buffer, from which readBytes cuts exact pieces, so open must succeed before
 * evaluate is called.
 */
#include "devtoolsclient.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// Returns the body alone, or an empty array when the connection fails or no complete header
// arrives. If the connection drops or the 10 seconds run out, the part of the body received so far
// is returned.
QByteArray httpGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(2000))
        return QByteArray();
    // The engine writes the page addresses with the host it was asked by.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
    // Read until the body announced by Content-Length is there (the engine keeps the connection).
    QByteArray response;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(500)) {
            if (socket.state() != QTcpSocket::ConnectedState)
                break;
            continue;
        }
        response += socket.readAll();
        const int end = response.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        const QByteArray head = response.left(end).toLower();
        const int at = head.indexOf("content-length:");
        if (at >= 0) {
            // The header name with its colon is 15 characters, so the number is taken from at + 15
            // to the line end; trimmed() drops the space and the carriage return.
            const int length = head.mid(at + 15, head.indexOf('\n', at) - at - 15).trimmed().toInt();
            if (response.size() - end - 4 >= length)
                return response.mid(end + 4, length);
        }
    }
    const int body = response.indexOf("\r\n\r\n");
    return body < 0 ? QByteArray() : response.mid(body + 4);
}

} // namespace

QJsonArray DevToolsClient::pages() const
{
    return QJsonDocument::fromJson(httpGet(m_port, "/json/list")).array();
}

QJsonObject DevToolsClient::page(const QString &urlPart) const
{
    for (const QJsonValue &value : pages()) {
        const QJsonObject page = value.toObject();
        if (page.value(QStringLiteral("type")).toString() == QLatin1String("page")
            && page.value(QStringLiteral("url")).toString().contains(urlPart))
            return page;
    }
    return QJsonObject();
}

bool DevToolsPage::open(const QString &webSocketUrl)
{
    const QUrl url(webSocketUrl);
    m_socket.connectToHost(url.host(), quint16(url.port()));
    if (!m_socket.waitForConnected(5000))
        return false;
    m_socket.write("GET " + url.path().toUtf8() + " HTTP/1.1\r\nHost: " + url.host().toUtf8() + ":"
                   + QByteArray::number(url.port())
                   + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QElapsedTimer clock;
    clock.start();
    while (!m_buffer.contains("\r\n\r\n") && clock.elapsed() < 10000) {
        if (m_socket.waitForReadyRead(1000))
            m_buffer += m_socket.readAll();
    }
    const int end = m_buffer.indexOf("\r\n\r\n");
    // Status 101 means the server has switched to WebSocket; an ordinary HTTP answer such as 404
    // fails here.
    if (end < 0 || !m_buffer.startsWith("HTTP/1.1 101"))
        return false;
    // Bytes after the header already belong to the first frame, so they stay in the buffer.
    m_buffer.remove(0, end + 4);
    return true;
}

// Sends one unfragmented frame: flag byte, length, four key bytes, masked data. For 300 bytes the
// length part is FE 01 2C: the mask bit with 126, then 300 with the high byte first.
bool DevToolsPage::sendText(const QByteArray &payload)
{
    QByteArray frame;
    frame.append(char(0x81));   // final text frame
    const quint64 n = quint64(payload.size());
    if (n < 126) {
        frame.append(char(0x80 | n));
    } else if (n < 65536) {
        frame.append(char(0x80 | 126));
        frame.append(char(n >> 8));
        frame.append(char(n & 0xff));
    } else {
        frame.append(char(0x80 | 127));
        for (int i = 7; i >= 0; --i)
            frame.append(char((n >> (8 * i)) & 0xff));
    }
    // WebSocket requires clients to mask their frames; the receiver undoes it with the same XOR.
    const quint32 mask = QRandomGenerator::global()->generate();
    const char key[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(key, 4);
    for (int i = 0; i < payload.size(); ++i)
        frame.append(char(payload.at(i) ^ key[i % 4]));
    return m_socket.write(frame) == frame.size() && m_socket.flush();
}

// Gives exactly count bytes, or fails and leaves m_buffer uncut. Bytes beyond count wait for the
// next call, since one socket read may hold parts of two frames.
bool DevToolsPage::readBytes(QByteArray *out, int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_buffer.size() < count) {
        if (clock.elapsed() > timeoutMs || m_socket.state() != QTcpSocket::ConnectedState)
            return false;
        if (m_socket.waitForReadyRead(200))
            m_buffer += m_socket.readAll();
    }
    *out = m_buffer.left(count);
    m_buffer.remove(0, count);
    return true;
}

// Joins fragments until a frame has the final bit. timeoutMs starts afresh at each readBytes call,
// so it limits each wait and not the whole message.
bool DevToolsPage::readFrame(QByteArray *payload, int timeoutMs)
{
    payload->clear();
    for (;;) {
        QByteArray head;
        if (!readBytes(&head, 2, timeoutMs))
            return false;
        const bool final = head.at(0) & 0x80;
        // The low seven bits are the length itself up to 125; 126 and 127 mean that it follows in
        // 2 or 8 bytes.
        quint64 n = quint8(head.at(1)) & 0x7f;
        QByteArray ext;
        if (n == 126) {
            if (!readBytes(&ext, 2, timeoutMs))
                return false;
            n = (quint64(quint8(ext.at(0))) << 8) | quint8(ext.at(1));
        } else if (n == 127) {
            if (!readBytes(&ext, 8, timeoutMs))
                return false;
            n = 0;
            for (int i = 0; i < 8; ++i)
                n = (n << 8) | quint8(ext.at(i));
        }
        QByteArray data;
        if (!readBytes(&data, int(n), timeoutMs))
            return false;
        payload->append(data);
        if (final)
            return true;
    }
}

QJsonValue DevToolsPage::evaluate(const QString &expression, int timeoutMs)
{
    const int id = m_nextId++;
    QJsonObject params{{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true},
                       {QStringLiteral("awaitPromise"), true}};
    const QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
                              {QStringLiteral("params"), params}};
    if (!sendText(QJsonDocument(message).toJson(QJsonDocument::Compact)))
        return QJsonValue(QJsonValue::Undefined);
    QByteArray payload;
    while (readFrame(&payload, timeoutMs)) {
        const QJsonObject answer = QJsonDocument::fromJson(payload).object();
        // Ids start at 1 and a message without an id reads as 0, so events do not match.
        if (answer.value(QStringLiteral("id")).toInt() != id)
            continue;   // an event or another answer
        const QJsonObject result = answer.value(QStringLiteral("result")).toObject();
        if (result.contains(QStringLiteral("exceptionDetails")))
            return QJsonValue(QJsonValue::Undefined);
        // The outer result is the protocol's answer, the inner one describes the script's value. A
        // script that yields undefined has no value entry, which the caller cannot tell from a
        // failure.
        return result.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
    }
    return QJsonValue(QJsonValue::Undefined);
}
