/*
 * Checks the online probe twice over: as a direct static call, and as a repeating cycle run by a
 * listener object. Each test first puts a host into the environment and reloads the settings
 * singleton; that state is shared by the whole process, so it has to be set before a probe starts.
 * The listener tests then count two signals, the ask that goes out and the result that comes back,
 * to tell how many cycles are running.
 */
#include "networkstatelistener.h"
#include "servicesettings.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class TestNetworkStateListener : public QObject
{
    Q_OBJECT

private:
    // The variable is set before the reload so that the reload can see it. Both outlast the
    // calling test, which is why cleanupTestCase undoes them.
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
        // The .invalid domain is reserved and never resolves, so this row needs no particular
        // network, just as the loopback rows do not.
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
        QSignalSpy asked(&listener, &NetworkStateListener::askWorkerDoWork);
        // Idle until listen: nothing asked once the event loop is through what construction queued.
        bool drained = false;
        // Two steps: the timer fires once the loop runs, and its queued call then lines up behind
        // whatever is already waiting in this thread. When drained turns true, events posted by
        // the constructor have been delivered.
        QTimer::singleShot(0, &listener, [&drained]() {
            QMetaObject::invokeMethod(qApp, [&drained]() { drained = true; }, Qt::QueuedConnection);
        });
        QTRY_VERIFY(drained);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(spy.count(), 0);
        listener.listen();
        QCOMPARE(asked.count(), 1);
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
        QSignalSpy asked(&listener, &NetworkStateListener::askWorkerDoWork);
        listener.listen();
        // This call comes before the first result and the third one after it, so both moments are
        // covered.
        listener.listen();
        QTRY_COMPARE(spy.count(), 1);
        listener.listen();
        // One cycle has one probe out at a time: a probe is asked for after each result only.
        // A second cycle would keep two out, one ask ahead of the results for good.
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, 10000);
        // Example: at 3 results one cycle has asked 3 or 4 times, while two cycles would stand at
        // 5 and fail.
        QVERIFY2(asked.count() <= spy.count() + 1,
                 qPrintable(QStringLiteral("%1 asks, %2 results").arg(asked.count()).arg(spy.count())));
    }
};

QTEST_GUILESS_MAIN(TestNetworkStateListener)
#include "tst_networkstatelistener.moc"
