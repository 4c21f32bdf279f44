// The player wrapper: library callbacks, which come on the library's threads, become signals
// that every receiver gets in the GUI thread, in order; statuses map to their signals.
#include "alimediaplayer.h"

#include <QThread>
#include <QtTest>

#include <functional>
#include <thread>

namespace {

// Runs f on a thread of its own, as the library would call back.
void fromLibraryThread(const std::function<void()> &f)
{
    std::thread t(f);
    t.join();
}

struct Log
{
    QStringList names;
    QList<QThread *> threads;
    void add(const QString &name)
    {
        names.append(name);
        threads.append(QThread::currentThread());
    }
};

void record(AliMediaPlayer &player, Log &log)
{
    // Direct connections on purpose: a receiver without a context object runs where the
    // signal is emitted.
    QObject::connect(&player, &AliMediaPlayer::prepareDone, [&log]() { log.add("prepareDone"); });
    QObject::connect(&player, &AliMediaPlayer::durationChanged, [&log](qlonglong) { log.add("durationChanged"); });
    QObject::connect(&player, &AliMediaPlayer::currentPositionChanged,
                     [&log](qlonglong p) { log.add(QStringLiteral("position %1").arg(p)); });
    QObject::connect(&player, &AliMediaPlayer::started, [&log]() { log.add("started"); });
    QObject::connect(&player, &AliMediaPlayer::paused, [&log]() { log.add("paused"); });
    QObject::connect(&player, &AliMediaPlayer::stopped, [&log]() { log.add("stopped"); });
    QObject::connect(&player, &AliMediaPlayer::endReached, [&log]() { log.add("endReached"); });
    QObject::connect(&player, &AliMediaPlayer::errorOccurred,
                     [&log](const QString &m) { log.add(QStringLiteral("error ") + m); });
}

} // namespace

class TestAliMediaPlayer : public QObject
{
    Q_OBJECT
private slots:
    void callbacksReachGuiThreadInOrder();
    void statuses_data();
    void statuses();
    void errorTextIntact();
    void fullScreenOnce();
};

void TestAliMediaPlayer::callbacksReachGuiThreadInOrder()
{
    AliMediaPlayer player;
    QVERIFY(player.aliPlayer());
    Log log;
    record(player, log);
    fromLibraryThread([&player]() {
        player.onPlayerEvent(player.aliPlayer(), alivc_player::AVPEventPrepareDone);
        player.onPlayerStatusChanged(player.aliPlayer(), 2, 3);
        player.onCurrentPositionUpdate(player.aliPlayer(), 1200);
        player.onPlayerEvent(player.aliPlayer(), alivc_player::AVPEventFirstRenderedStart);
    });
    QVERIFY(log.names.isEmpty());   // nothing ran on the library's thread
    QTRY_COMPARE(log.names.size(), 4);
    QCOMPARE(log.names, (QStringList{"durationChanged", "prepareDone", "started", "position 1200"}));
    for (QThread *thread : qAsConst(log.threads))
        QCOMPARE(thread, QThread::currentThread());
    QCOMPARE(player.status(), 3);
}

void TestAliMediaPlayer::statuses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("signal");
    QTest::newRow("idle") << 0 << "";
    QTest::newRow("prepared") << 2 << "";
    QTest::newRow("started") << 3 << "started";
    QTest::newRow("paused") << 4 << "paused";
    QTest::newRow("stopped") << 5 << "stopped";
    QTest::newRow("completion") << 6 << "endReached";
    QTest::newRow("error") << 7 << "";
    QTest::newRow("unknown") << 42 << "";
}

void TestAliMediaPlayer::statuses()
{
    QFETCH(int, status);
    QFETCH(QString, signal);
    AliMediaPlayer player;
    Log log;
    record(player, log);
    fromLibraryThread([&player, status]() { player.onPlayerStatusChanged(player.aliPlayer(), 1, status); });
    QCOMPARE(player.status(), status);   // stored at once, whatever the value
    // The library's thread has ended: whatever it queued for us is posted by now.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.names, signal.isEmpty() ? QStringList() : QStringList{signal});
}

void TestAliMediaPlayer::errorTextIntact()
{
    AliMediaPlayer player;
    Log log;
    record(player, log);
    fromLibraryThread([&player]() {
        alivc_player::AVPErrorRecord error;
        error.code = 5;
        error.message = QStringLiteral("视频无法播放：网络错误").toUtf8().toStdString();
        player.onError(player.aliPlayer(), error);
    });
    QTRY_COMPARE(log.names, QStringList{QStringLiteral("error 视频无法播放：网络错误")});
}

void TestAliMediaPlayer::fullScreenOnce()
{
    AliMediaPlayer player;
    QSignalSpy spy(&player, &AliMediaPlayer::fullScreenChanged);
    player.setFullScreen(true);
    player.setFullScreen(true);
    QCOMPARE(spy.size(), 1);
    QVERIFY(player.isFullScreen());
    player.setFullScreen(false);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.last().first().toBool(), false);
}

QTEST_MAIN(TestAliMediaPlayer)
#include "tst_alimediaplayer.moc"
