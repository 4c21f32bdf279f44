// The play voucher request against a small local HTTP server: what each kind of answer fills
// in, how a failure is recorded, and that the video id travels as one query value.
#include "getplayauthrequest.h"
#include "servicesettings.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Answers every request with one fixed response and remembers the request targets.
class FakeServer : public QTcpServer
{
public:
    // Status and body are read when a request is answered, so a test can change them between two
    // sends to the same server.
    QByteArray status = "200 OK";
    QByteArray body;
    QStringList targets;

    FakeServer()
    {
        // One pass takes the connections that are waiting; nextPendingConnection() returns null
        // when none is left.
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    const QByteArray request = socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // The request line reads GET, target, HTTP version, so the second word is the
                    // path with its query, still percent-encoded as it travelled.
                    targets.append(QString::fromLatin1(request.split(' ').value(1)));
                    // body.size() counts bytes, as Content-Length requires; a Chinese character of
                    // the title takes three of them in UTF-8. Connection: close makes the next
                    // request come on a new socket.
                    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

const char *const fullAnswer =
    R"({"Code":0,"Info":{"Body":{"PlayAuth":"standin.abc","RequestId":"R-1","VideoMeta":{"Status":"Normal",)"
    R"("VideoId":"v0001","CoverURL":"http://h/c.png","Duration":95.5,"Title":"小蝌蚪找妈妈"}}}})";

} // namespace

class TestPlayAuthRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void unreachableHost();
    void sendTwice();
    void videoIdStaysOneValue_data();
    void videoIdStaysOneValue();

private:
    void useBase(const QString &base);
    FakeServer m_server;
};

// The base lives in the process environment and in the shared settings object, so it holds for
// later requests too, until the next call. reload() makes the settings take up the changed
// variable.
void TestPlayAuthRequest::useBase(const QString &base)
{
    qputenv("VEMO_PLATFORM_VOUCHER_BASE", base.toUtf8());
    ServiceSettings::instance().reload();
}

void TestPlayAuthRequest::initTestCase()
{
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    useBase(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
}

void TestPlayAuthRequest::answers_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("errorState");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("fields");   // play auth, status, meta id, cover, title, request id
    QTest::addColumn<double>("duration");
    QTest::newRow("full answer") << QByteArray("200 OK") << QByteArray(fullAnswer) << 0 << 0
                                 << QStringList{"standin.abc", "Normal", "v0001", "http://h/c.png", "小蝌蚪找妈妈", "R-1"}
                                 << 95.5;
    // Fields missing from the answer come out as empty strings, and the whole number 3 as the
    // duration 3.0.
    QTest::newRow("meta without status and cover")
        << QByteArray("200 OK")
        << QByteArray(R"({"Code":0,"Info":{"Body":{"PlayAuth":"p","RequestId":"r","VideoMeta":{"VideoId":"v","Duration":3,"Title":"t"}}}})")
        << 0 << 0 << QStringList{"p", "", "v", "", "t", "r"} << 3.0;
    // An answer that is not JSON gives error state 1, and the code stays at -1, since no number
    // was received.
    QTest::newRow("plain text") << QByteArray("200 OK") << QByteArray("Service Unavailable") << 1 << -1
                                << QStringList{"", "", "", "", "", ""} << 0.0;
    // This is valid JSON, so the error state stays 0, but the string "0" is not taken for the
    // number 0. A caller that looks at the error state alone would miss the difference.
    QTest::newRow("code as a string") << QByteArray("200 OK") << QByteArray(R"({"Code":"0","Info":{}})") << 0 << -1
                                      << QStringList{"", "", "", "", "", ""} << 0.0;
    // A refusal by the server is no failed request: the error state stays 0 and the code tells of
    // it.
    QTest::newRow("refused video") << QByteArray("200 OK")
                                   << QByteArray(R"({"Code":1,"Message":"视频不存在","Info":{}})") << 0 << 1
                                   << QStringList{"", "", "", "", "", ""} << 0.0;
    // The body would be a full answer, yet the HTTP error keeps it from filling anything in: the
    // fields stay empty and the error state is 2.
    QTest::newRow("server error") << QByteArray("500 Internal Server Error") << QByteArray(fullAnswer) << 2 << -1
                                  << QStringList{"", "", "", "", "", ""} << 0.0;
}

void TestPlayAuthRequest::answers()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(int, errorState);
    QFETCH(int, code);
    QFETCH(QStringList, fields);
    QFETCH(double, duration);
    m_server.status = status;
    m_server.body = body;
    GetPlayAuthRequest request;
    request.setVideoId(QStringLiteral("v0001"));
    QSignalSpy finished(&request, &GetPlayAuthRequest::requestFinished);
    request.send();
    QVERIFY(finished.wait(10000));
    // A little more event loop time, in which a second requestFinished for the same request would
    // show up in the count.
    QTest::qWait(20);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(request.errorState(), errorState);
    QCOMPARE(request.code(), code);
    // The extra parentheses keep the macro from taking the commas inside the braces for its own
    // argument separators.
    QCOMPARE((QStringList{request.playAuth(), request.status(), request.metaVideoId(), request.coverUrl(),
                          request.title(), request.requestId()}),
             fields);
    QCOMPARE(request.duration(), duration);
    QCOMPARE(m_server.targets.last(), QStringLiteral("/api/Platform/GetVoucher?VideoId=v0001&AuthInfoTimeout=3000"));
}

void TestPlayAuthRequest::unreachableHost()
{
    // Listening and closing again yields a port that was free a moment ago, so a connection to it
    // is normally refused quickly instead of running into a timeout.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    useBase(QStringLiteral("http://127.0.0.1:%1").arg(port));
    GetPlayAuthRequest request;
    request.setVideoId(QStringLiteral("v0001"));
    QSignalSpy finished(&request, &GetPlayAuthRequest::requestFinished);
    request.send();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(request.errorState(), 2);
    QCOMPARE(request.playAuth(), QString());
    QCOMPARE(request.code(), -1);
    // The settings are shared, so the tests that follow need the base of the running server again.
    useBase(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()));
}

void TestPlayAuthRequest::sendTwice()
{
    GetPlayAuthRequest request;
    request.setVideoId(QStringLiteral("v0001"));
    QSignalSpy finished(&request, &GetPlayAuthRequest::requestFinished);
    m_server.status = "200 OK";
    // The first answer has to fail: it leaves error state 1 behind, which the second send must
    // clear.
    m_server.body = "no json";
    request.send();
    QVERIFY(finished.wait(10000));
    QCOMPARE(request.errorState(), 1);
    QNetworkAccessManager *first = request.networkAccessManager();
    m_server.body = fullAnswer;
    request.send();
    // Checked before the event loop runs again, so the 0 cannot come from the second answer.
    QCOMPARE(request.errorState(), 0);   // reset by the send
    QVERIFY(finished.wait(10000));
    QCOMPARE(request.networkAccessManager(), first);
    QCOMPARE(request.playAuth(), QStringLiteral("standin.abc"));
    QCOMPARE(finished.size(), 2);
}

void TestPlayAuthRequest::videoIdStaysOneValue_data()
{
    QTest::addColumn<QString>("id");
    // Unencoded, this would travel as VideoId=v0003 with a third item, part=1.
    QTest::newRow("ampersand and equals") << QStringLiteral("v0003&part=1");
    // An unencoded # would start the fragment and cut off the rest of the query, the timeout
    // included; a + may be read as a space.
    QTest::newRow("plus and hash") << QStringLiteral("a+b#c");
    QTest::newRow("percent and space") << QStringLiteral("50% off");
    QTest::newRow("chinese") << QStringLiteral("视频一");
    // Unencoded, this would put an AuthInfoTimeout of 1 ahead of the real 3000, and
    // queryItemValue() returns the first match.
    QTest::newRow("timeout look-alike") << QStringLiteral("x&AuthInfoTimeout=1");
}

void TestPlayAuthRequest::videoIdStaysOneValue()
{
    QFETCH(QString, id);
    m_server.status = "200 OK";
    m_server.body = fullAnswer;
    GetPlayAuthRequest request;
    request.setVideoId(id);
    QSignalSpy finished(&request, &GetPlayAuthRequest::requestFinished);
    request.send();
    QVERIFY(finished.wait(10000));
    // The query is taken still encoded, so an escaped & inside the id does not split it; decoding
    // happens item by item in the checks below.
    const QUrlQuery query(QUrl(m_server.targets.last()).query(QUrl::FullyEncoded));
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("VideoId"), QUrl::FullyDecoded), id);
    QCOMPARE(query.queryItemValue(QStringLiteral("AuthInfoTimeout")), QStringLiteral("3000"));
}

QTEST_MAIN(TestPlayAuthRequest)
#include "tst_playauthrequest.moc"
