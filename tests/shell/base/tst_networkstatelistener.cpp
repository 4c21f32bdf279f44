#include "networkstatelistener.h"
#include "servicesettings.h"

#include <QSignalSpy>
#include <QtTest>

class TestNetworkStateListener : public QObject
{
    Q_OBJECT

private:
    static void setProbeHost(const QByteArray &host)
    {
        qputenv("VEMO_PLATFORM_PROBE_HOST", host);
        ServiceSettings::instance().reload();
    }

private slots:
    void cleanupTestCase()
    {
        qunsetenv("VEMO_PLATFORM_PROBE_HOST");
        ServiceSettings::instance().reload();
    }

    void probe_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("online");
        QTest::newRow("loopback name") << QByteArray("localhost") << true;
        QTest::newRow("loopback address") << QByteArray("127.0.0.1") << true;
        QTest::newRow("reserved invalid name") << QByteArray("vemo-probe.invalid") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    void probe()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, online);
        setProbeHost(host);
        QCOMPARE(NetworkStateListener::isOnline(), online);
    }

    void listenerReportsEveryResult_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << QByteArray("localhost") << true;
        QTest::newRow("offline") << QByteArray("vemo-probe.invalid") << false;
    }

    void listenerReportsEveryResult()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, online);
        setProbeHost(host);
        NetworkStateListener listener;
        QSignalSpy spy(&listener, &NetworkStateListener::isOnlineChanged);
        QTest::qWait(200);
        QCOMPARE(spy.count(), 0);   // idle until listen
        listener.listen();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), online);
        // The next probe follows one second after the result, unchanged or not.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 3000);
        QCOMPARE(spy.at(1).at(0).toBool(), online);
    }

    void secondListenDoesNotDoubleProbing()
    {
        setProbeHost("localhost");
        NetworkStateListener listener;
        QSignalSpy spy(&listener, &NetworkStateListener::isOnlineChanged);
        listener.listen();
        listener.listen();
        QTRY_COMPARE(spy.count(), 1);
        listener.listen();
        // One cycle gives about one result a second; two cycles would give twice as many.
        QTest::qWait(2600);
        QVERIFY2(spy.count() >= 2 && spy.count() <= 4, qPrintable(QString::number(spy.count())));
    }
};

QTEST_GUILESS_MAIN(TestNetworkStateListener)
#include "tst_networkstatelistener.moc"
