// Our cloud video library against the stand-in's demo videos: a good voucher prepares, plays
// to the end and draws frames into the given window; every callback comes from the player's
// own thread; a bad voucher ends in onError and the error status.
#include "aliplayer.h"
#include "quietlistener.h"
#include "servicesettings.h"
#include "videoframeview.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QThread>
#include <QWidget>
#include <QtTest>

using namespace alivc_player;

namespace {

// Records every callback with the thread it came on.
class Recorder : public QuietListener
{
public:
    // One callback reduced to a name, a single number and the calling thread, so that a test can
    // search all kinds of callbacks in one list and in the order they came.
    struct Entry
    {
        QString what;
        qint64 value;
        Qt::HANDLE thread;
    };

    // Returns a copy taken under the lock. Callers loop over that snapshot while the player's
    // thread goes on appending.
    QList<Entry> entries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }
    // A negative value means any value, so has("error") matches whatever the code is. A negative
    // number itself can't be searched for.
    bool has(const QString &what, qint64 value = -1) const
    {
        for (const Entry &e : entries())
            if (e.what == what && (value < 0 || e.value == value))
                return true;
        return false;
    }
    // Gives the newest value under that name, or -1 if there is none yet, so a wait such as
    // last("position") >= 4000 stays false until a position arrives.
    qint64 last(const QString &what) const
    {
        qint64 v = -1;
        for (const Entry &e : entries())
            if (e.what == what)
                v = e.value;
        return v;
    }
    QString errorText() const
    {
        QMutexLocker lock(&m_mutex);
        return m_error;
    }

    void onPlayerEvent(AliPlayer *, int code) override { add("event", code); }
    void onError(AliPlayer *, const AVPErrorRecord &error) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_error = QString::fromStdString(error.message);
        }
        add("error", error.code);
    }
    // Only the width is kept, as an entry has room for one number.
    void onVideoSizeChanged(AliPlayer *, int width, int, int) override { add("size", width); }
    void onCurrentPositionUpdate(AliPlayer *, int64_t position) override { add("position", position); }
    void onPlayerStatusChanged(AliPlayer *, int64_t, int64_t status) override { add("status", status); }

private:
    // Runs on the thread that made the callback, which is why the thread id is taken here and not
    // when the list is read.
    void add(const QString &what, qint64 value)
    {
        QMutexLocker lock(&m_mutex);
        m_entries.append({what, value, QThread::currentThreadId()});
    }
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QString m_error;
};

// Builds a play voucher: an issuer, a dot, then the JSON token in URL-safe base64. exp is in
// seconds since the epoch and goes in as a JSON number.
QByteArray voucher(const QString &vid, const QString &url, qint64 exp)
{
    const QJsonObject token{{"vid", vid}, {"url", url}, {"exp", double(exp)}};
    return "test." + QJsonDocument(token).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding);
}

// Ties a player to its recorder. The destructor body destroys the player before the members go, so
// the recorder outlives the player that calls it.
struct Player
{
    AliPlayer *player = AliPlayer::CreatePlayer();
    Recorder recorder;
    Player() { player->setListener(&recorder); }
    ~Player() { AliPlayer::DestroyPlayer(player); }
    // Sets the source and starts preparing without waiting; the outcome arrives later through the
    // recorder. vid is the video asked for, which may differ from the one named in playAuth.
    void open(const QString &vid, const QByteArray &playAuth)
    {
        AVPVidAuthSource source;
        source.initWithVid(vid.toLocal8Bit().constData(), playAuth.constData(), "cn-shanghai", nullptr);
        player->setSource(&source);
        player->prepare();
    }
};

} // namespace

class TestAliPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsToTheEnd();
    void seekAndPause();
    void refusedVouchers_data();
    void refusedVouchers();

private:
    QString m_videos;
};

void TestAliPlayer::initTestCase()
{
    ServiceSettings::instance().reload();
    // The trailing slash lets the tests append a bare file name.
    m_videos = ServiceSettings::instance().filesBase() + QStringLiteral("/video/");
    QVERIFY(m_videos.startsWith(QLatin1String("http://")));
}

void TestAliPlayer::playsToTheEnd()
{
    QWidget window;
    window.resize(320, 240);
    window.show();
    Player p;
    p.player->setView(int64_t(window.winId()));
    p.open(QStringLiteral("v0002"), voucher("v0002", m_videos + "v0002.mp4", QDateTime::currentSecsSinceEpoch() + 60));
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("event", AVPEventPrepareDone), 20000);
    // Checked without waiting, so both statuses must have been recorded before the prepare event.
    // has() is used because the player has already moved past the first one.
    QVERIFY(p.recorder.has("status", AVPStatusInitialzed));
    QVERIFY(p.recorder.has("status", AVPStatusPrepared));
    // The demo video lasts 2000 ms; a container's duration may be slightly off, so 1901 to 2099
    // passes.
    QVERIFY(qAbs(p.player->getDuration() - 2000) < 100);
    p.player->start();
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("status", AVPStatusStarted), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("event", AVPEventFirstRenderedStart), 10000);
    QVERIFY(p.recorder.has("size", 320));
    // The frames reach the window handed to setView.
    auto *view = window.findChild<VideoFrameView *>();
    QVERIFY(view);
    QCOMPARE(view->geometry(), window.rect());
    QTRY_VERIFY(!view->currentFrame().isNull());
    QCOMPARE(view->currentFrame().size(), QSize(320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("status", AVPStatusCompletion), 20000);
    QVERIFY(p.recorder.has("event", AVPEventCompletion));
    QVERIFY(!p.recorder.has("status", AVPStatusStopped));   // an end is no stop
    QVERIFY(p.recorder.has("position"));
    // The test runs on the GUI thread, so an entry with this thread's id would mean a callback
    // came from the wrong one. The failure message names that callback.
    for (const Recorder::Entry &e : p.recorder.entries())
        QVERIFY2(e.thread != QThread::currentThreadId(), qPrintable(e.what));
}

void TestAliPlayer::seekAndPause()
{
    Player p;
    p.open(QStringLiteral("v0001"), voucher("v0001", m_videos + "v0001.mp4", QDateTime::currentSecsSinceEpoch() + 60));
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("event", AVPEventPrepareDone), 20000);
    p.player->start();
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("status", AVPStatusStarted), 10000);
    p.player->seekTo(4000, 1);
    // The position is reported from the player's thread some time after seekTo returns, so it is
    // polled. The seek end event must be there by then, as the next line doesn't wait.
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.last("position") >= 4000, 10000);
    QVERIFY(p.recorder.has("event", AVPEventSeekEnd));
    p.player->pause();
    // last() asks for the present status; has() would also accept a pause that was already over.
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.last("status") == AVPStatusPaused, 10000);
    p.player->setVolume(0.5f);
    p.player->setMute(true);
    // Volume and mute are separate: muting leaves the stored 0.5 as it is.
    QCOMPARE(p.player->getVolume(), 0.5f);
    QVERIFY(p.player->isMute());
    p.player->stop();
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.last("status") == AVPStatusStopped, 10000);
}

void TestAliPlayer::refusedVouchers_data()
{
    QTest::addColumn<QByteArray>("playAuth");
    QTest::addColumn<int>("code");
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 60;
    QTest::newRow("empty voucher") << QByteArray() << int(AVPErrorVoucherInvalid);
    QTest::newRow("garbage") << QByteArray("not a voucher") << int(AVPErrorVoucherInvalid);
    // The test opens v0001, so a voucher naming v0002 is refused although it is still valid in
    // time.
    QTest::newRow("for another video") << voucher("v0002", "http://127.0.0.1:1/v.mp4", later)
                                       << int(AVPErrorVoucherOtherVideo);
    // 1000 seconds after the epoch lies in 1970, long past. The voucher code is expected and not
    // AVPErrorMedia, so the address need not serve anything.
    QTest::newRow("expired") << voucher("v0001", "http://127.0.0.1:1/v.mp4", 1000) << int(AVPErrorVoucherExpired);
    QTest::newRow("missing file") << QByteArray() << int(AVPErrorMedia);   // made in the test: needs the address
}

void TestAliPlayer::refusedVouchers()
{
    QFETCH(QByteArray, playAuth);
    QFETCH(int, code);
    // The expected code marks the "missing file" row. Its empty voucher is replaced by one with
    // the right video and a valid time, so only the absent file can cause the error.
    if (code == AVPErrorMedia) {
        const qint64 later = QDateTime::currentSecsSinceEpoch() + 60;
        playAuth = voucher("v0001", m_videos + "missing.mp4", later);
    }
    Player p;
    p.open(QStringLiteral("v0001"), playAuth);
    QTRY_VERIFY_WITH_TIMEOUT(p.recorder.has("error"), 20000);
    QCOMPARE(p.recorder.last("error"), qint64(code));
    // Polled separately, because the error status may arrive after the error callback.
    QTRY_COMPARE(p.recorder.last("status"), qint64(AVPStatusError));
    QVERIFY(!p.recorder.errorText().isEmpty());
    QVERIFY(!p.recorder.has("event", AVPEventPrepareDone));
}

QTEST_MAIN(TestAliPlayer)
#include "tst_aliplayer.moc"
