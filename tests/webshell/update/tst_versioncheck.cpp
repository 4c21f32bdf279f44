// The latest-version request against the stand-in, and what the page is told of the answer.
#include "hostileserver.h"
#include "servicesettings.h"
#include "versioncheck.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QtTest>

class TestVersionCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void versionObject_data();
    void versionObject();
    void versionOfAnswer_data();
    void versionOfAnswer();
    void latestFromServer_data();
    void latestFromServer();
    void noServer();
    void wholeAnswerHasADeadline_data();
    void wholeAnswerHasADeadline();

private:
    void control(const QString &query);
    QString m_base;
    QNetworkAccessManager m_nam;
};

void TestVersionCheck::initTestCase()
{
    ServiceSettings::instance().reload();
    m_base = ServiceSettings::instance().apiBase();
    // A failure here makes Qt Test skip all the test functions, so the faults and requests below
    // go no further than this machine.
    QVERIFY2(m_base.startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(m_base));
    QCOMPARE(VersionCheck::newEditionUrl().toString(), m_base + QStringLiteral("/api/PlatformApi/NewEdition"));
}

void TestVersionCheck::control(const QString &query)
{
    // The query is appended as it stands, so an "&" in it separates parameters:
    // "path=...&fault=none" sends two.
    QNetworkReply *reply = m_nam.get(QNetworkRequest(QUrl(m_base + QStringLiteral("/_control?") + query)));
    QEventLoop loop;
    // The reply finishes from the event loop, which first runs in exec(), so connecting after
    // get() cannot miss the signal.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    reply->deleteLater();
}

void TestVersionCheck::cleanup()
{
    // Both settings are put back after rows that changed neither as well, so no test has to say
    // what it changed.
    control(QStringLiteral("edition="));
    control(QStringLiteral("path=/api/PlatformApi/NewEdition&fault=none"));
}

void TestVersionCheck::versionObject_data()
{
    QTest::addColumn<QList<int>>("answer");   // version numbers of the answer, first one counts
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("update");
    QTest::addColumn<int>("notice");

    // The rows fix two rules: iUpdate is 1 when the answer is above our version (22), and iNotice
    // is 1 only if that version is also not the skipped one. So 23 with 23 skipped gives 1 and 0,
    // while 24 with 23 skipped gives 1 and 1.
    QTest::newRow("newer, nothing skipped") << QList<int>{23} << 0 << 1 << 1;
    QTest::newRow("newer and skipped") << QList<int>{23} << 23 << 1 << 0;
    QTest::newRow("another one skipped") << QList<int>{24} << 23 << 1 << 1;
    QTest::newRow("same as ours") << QList<int>{22} << 0 << 0 << 0;
    QTest::newRow("older") << QList<int>{21} << 0 << 0 << 0;
    QTest::newRow("no answer (offline)") << QList<int>{} << 0 << 0 << 0;
    // The stored 23 is above our 22, yet without an answer it must not count as an update.
    QTest::newRow("no answer, a skipped version stored") << QList<int>{} << 23 << 0 << 0;
}

void TestVersionCheck::versionObject()
{
    QFETCH(QList<int>, answer);
    QFETCH(int, skip);
    QFETCH(int, update);
    QFETCH(int, notice);
    // A row without numbers leaves the list empty, which is how being offline is expressed.
    QList<struSoftwareVersion> list;
    for (int number : answer) {
        struSoftwareVersion v;
        v.version_num = number;
        list.append(v);
    }
    const QJsonObject object = VersionCheck::versionObject(list, VersionCheck::localVersion, skip);
    // The default -1 is a value no row expects, so a missing member fails instead of passing as 0.
    QCOMPARE(object.value(QStringLiteral("iUpdate")).toInt(-1), update);
    QCOMPARE(object.value(QStringLiteral("iNotice")).toInt(-1), notice);
    // The version vemo says (2.3.0.2): the teacher sees one version of the one main program.
    QCOMPARE(object.value(QStringLiteral("versionString")).toString(), QStringLiteral("V2.3.0.2"));
    // Written compactly with the members in key order.
    QCOMPARE(QJsonDocument(object).toJson(QJsonDocument::Compact),
             QByteArray("{\"iNotice\":") + QByteArray::number(notice) + ",\"iUpdate\":" + QByteArray::number(update)
                 + ",\"versionString\":\"V2.3.0.2\"}");
}

void TestVersionCheck::versionOfAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("version");
    QTest::newRow("number") << QByteArray("{\"Code\":0,\"Info\":23}") << 23;
    QTest::newRow("text") << QByteArray("{\"Code\":0,\"Info\":\"24\"}") << 24;
    QTest::newRow("missing") << QByteArray("{\"Code\":0}") << 0;
    QTest::newRow("not a number") << QByteArray("{\"Code\":0,\"Info\":\"x\"}") << 0;
    QTest::newRow("empty body") << QByteArray() << 0;
    // If the body were evaluated as script the result would be 25; as it is not JSON, it must give
    // 0.
    QTest::newRow("script, not data") << QByteArray("(function(){return {Info:25}})()") << 0;
}

void TestVersionCheck::versionOfAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(int, version);
    QCOMPARE(VersionCheck::versionOfAnswer(body), version);
}

// The stand-in answers a newer version (23) from its table, or the one a test sets.
void TestVersionCheck::latestFromServer_data()
{
    QTest::addColumn<QString>("setup");   // a control query, "" for none
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("version");
    QTest::newRow("newer version") << "" << true << 23;
    QTest::newRow("older version") << "edition=21" << true << 21;
    // A failed request leaves the caller's number alone, hence the -1 that latestFromServer()
    // starts with. An empty body still counts as an answer, and its version is 0.
    QTest::newRow("server error") << "path=/api/PlatformApi/NewEdition&fault=http500" << false << -1;
    QTest::newRow("empty answer") << "path=/api/PlatformApi/NewEdition&fault=empty" << true << 0;
}

void TestVersionCheck::latestFromServer()
{
    QFETCH(QString, setup);
    QFETCH(bool, answered);
    QFETCH(int, version);
    if (!setup.isEmpty())
        control(setup);
    int latest = -1;
    QCOMPARE(VersionCheck::fetchLatestVersion(&latest), answered);
    QCOMPARE(latest, version);
}

void TestVersionCheck::noServer()
{
    // Listening and closing again yields a port on which nothing listens. The port has to be read
    // before close(), after which serverPort() returns 0.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("VEMO_PLATFORM_UPDATE_API", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    ServiceSettings::instance().reload();
    int latest = -1;
    QVERIFY(!VersionCheck::fetchLatestVersion(&latest));
    QCOMPARE(latest, -1);
    qunsetenv("VEMO_PLATFORM_UPDATE_API");
    ServiceSettings::instance().reload();
}

void TestVersionCheck::wholeAnswerHasADeadline_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("no answer at all") << int(HostileServer::Silent);
    QTest::newRow("a byte now and then, before each idle timeout") << int(HostileServer::Trickle);
}

// A server that keeps the answer open fails the request at the deadline of the whole answer,
// while it would still go on sending.
void TestVersionCheck::wholeAnswerHasADeadline()
{
    QFETCH(int, mode);
    HostileServer server(HostileServer::Mode(mode), 300, 600);
    QVERIFY(server.listen());
    // A recognisable value shows that a failed fetch() leaves the caller's buffer unwritten, even
    // when some bytes had arrived.
    QByteArray body = "untouched";
    QVERIFY(!VersionCheck::fetch(QUrl(server.url(QStringLiteral("/api/PlatformApi/NewEdition"))), &body, nullptr, 2000));
    QCOMPARE(body, QByteArray("untouched"));
    // Zero here means the client gave up while the server was still sending, not because the
    // answer had come to its end.
    QCOMPARE(server.tricklesEnded(), 0);
    // The server may notice the closed connection only after fetch() has returned, so the count is
    // polled while events are processed.
    QTRY_COMPARE_WITH_TIMEOUT(server.closedByClient(), 1, 30000);
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
