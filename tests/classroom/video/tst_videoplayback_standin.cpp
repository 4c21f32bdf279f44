// A cloud video end to end: vemo's main window on a private X server shows the stand-in's
// home page; its video button calls cppPlayEncryptedVideo, the voucher comes from the
// stand-in's voucher API and the demo video plays in the dialog. The slider seeks, the end
// panel's exercise button calls the page back. Timings and memory are printed for the note;
// screenshots go to VEMO_SCREENSHOT_DIR when it is set.
#include "alimediaplayer.h"
#include "aliplayer_slider.h"
#include "aliplayercontrolpanel.h"
#include "aliplayerdialog.h"
#include "aliplayerframe.h"
#include "aliplayervideooutputframe.h"
#include "application.h"
#include "browserlibrary.h"
#include "reachendnotifyframe.h"
#include "servicesettings.h"
#include "vemocefviewa.h"
#include "vemomainwindow.h"
#include "videoframeview.h"
#include "xvfbdisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Keeps a copy of a script before the base class handles it, so a test can see what was called
// while the page still gets the call.
class VideoWindow : public VEMOMainWindow
{
public:
    QStringList scripts;

protected:
    void executePageScript(const QString &script) override
    {
        scripts.append(script);
        VEMOMainWindow::executePageScript(script);
    }
};

// Reads VmRSS from Linux's /proc for this process alone; separate child processes are not counted.
// A line such as "VmRSS: 12345 kB" loses its first 6 characters and gives 12345. The result is -1
// when the file or the line is missing.
qlonglong residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Draws the widget itself rather than copying the screen, so windows lying above it do not appear.
// Without the variable nothing is written, and a failed save does not fail the test.
void screenshot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

// False both while the dialog has no frame view yet and while the view still holds a null frame,
// so it can be polled from the moment the dialog exists.
bool hasFrame(AliPlayerDialog *dialog)
{
    auto *view = dialog->playerFrame()->videoOutputFrame()->findChild<VideoFrameView *>();
    return view && !view->currentFrame().isNull();
}

} // namespace

// The slots run in the order declared and share one window. playsFromTheHomePage brings up the
// dialog and the player, and nextVideoReusesTheDialog fails without them.
class TestVideoPlaybackStandin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsFromTheHomePage();
    void nextVideoReusesTheDialog();
    void idHoldingQueryCharacters();
    void unknownVideoShowsTheError();
    void cleanupTestCase();

private:
    int voucherRequests(const QString &videoId);

    VideoWindow *m_window = nullptr;
    QString m_base;
    QNetworkAccessManager m_nam;
};

int TestVideoPlaybackStandin::voucherRequests(const QString &videoId)
{
    QNetworkReply *reply = m_nam.get(QNetworkRequest(QUrl(m_base + QStringLiteral("/_log"))));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    int count = 0;
    for (const QJsonValue &entry : QJsonDocument::fromJson(reply->readAll()).array()) {
        const QJsonObject e = entry.toObject();
        if (e.value(QStringLiteral("path")).toString() == QLatin1String("/api/Platform/GetVoucher")
            && QUrlQuery(e.value(QStringLiteral("query")).toString()).queryItemValue(QStringLiteral("VideoId"), QUrl::FullyDecoded) == videoId)
            ++count;
    }
    reply->deleteLater();
    return count;
}

void TestVideoPlaybackStandin::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ServiceSettings::instance().reload();
    const QString files = ServiceSettings::instance().filesBase();
    QVERIFY(files.endsWith(QLatin1String("/files")));
    m_base = files.left(files.size() - 6);
    QVERIFY(initCef());
    m_window = new VideoWindow;
    m_window->setGeometry(40, 30, 1200, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestVideoPlaybackStandin::playsFromTheHomePage()
{
    // Taken before the page is loaded, so the increase printed later includes what the page costs
    // this process, not the video alone.
    const qlonglong memoryBefore = residentKiB();
    m_window->cefView()->setUrl(ServiceSettings::instance().homePage());
    // Press the page's video button once the page is there (the script runs beside the
    // page's own, so it sees the document but not the page's functions).
    const QString click = QStringLiteral(
        "if (document.readyState === 'complete' && document.getElementById('playVideo') && !window.__pressed)"
        " { window.__pressed = true; document.getElementById('playVideo').click(); }");
    QElapsedTimer clock;
    clock.start();
    while (!m_window->aliPlayerDialog() && clock.elapsed() < 60000) {
        m_window->cefView()->executeJavaScript(click);
        QTest::qWait(5);
    }
    QVERIFY2(m_window->aliPlayerDialog(), "the home page's video button did not reach the window");
    // Times count from the moment the loop noticed the dialog, which can be a few milliseconds
    // after it appeared.
    clock.restart();
    AliPlayerDialog *dialog = m_window->aliPlayerDialog();
    AliMediaPlayer *player = m_window->aliMediaPlayer();
    QVERIFY(dialog->isVisible());
    // The dialog leaves 64 pixels of the window free on each side: a window of 1200 by 760 gives a
    // dialog of 1072 by 632.
    QCOMPARE(dialog->geometry(), m_window->geometry().adjusted(64, 64, -64, -64));
    // -1 means that the signal has not been seen; the check on startedAt relies on it.
    qint64 voucherAt = -1, preparedAt = -1, startedAt = -1;
    QObject timing;   // the connections go with this function's variables
    connect(dialog, &AliPlayerDialog::videoHandedToPlayer, &timing, [&]() { voucherAt = clock.elapsed(); });
    connect(player, &AliMediaPlayer::prepareDone, &timing, [&]() { preparedAt = clock.elapsed(); });
    connect(player, &AliMediaPlayer::started, &timing, [&]() { startedAt = clock.elapsed(); });
    qint64 firstFrameAt = -1;
    while (!hasFrame(dialog) && clock.elapsed() < 30000)
        QTest::qWait(2);
    firstFrameAt = clock.elapsed();
    QVERIFY(hasFrame(dialog));
    // The first frame may come with the preparation, before playback starts.
    QTRY_VERIFY_WITH_TIMEOUT(startedAt >= 0, 10000);
    qInfo("first frame after %lld ms (voucher %lld ms, prepared %lld ms, started %lld ms)", firstFrameAt, voucherAt,
          preparedAt, startedAt);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("小蝌蚪找妈妈（动画）"));
    AliPlayerControlPanel *panel = dialog->playerFrame()->controlPanel();
    QCOMPARE(panel->durationLabel()->text(), QStringLiteral("0:06"));
    QCOMPARE(panel->playIconName(), QStringLiteral("button_pause.png"));
    QTest::qWait(300);
    screenshot(dialog, "video-playing.png");

    // The slider seeks: a click at its middle jumps to 0:03.
    AliPlayer_Slider *slider = panel->durationSlider();
    // Created before the click, so that the positions reported right after the seek are caught.
    QSignalSpy positions(player, &AliMediaPlayer::currentPositionChanged);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    // Half of about six seconds is 3000 ms; 100 ms less are accepted, because a seek need not land
    // exactly. The video plays on, so there is no upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty() && positions.last().first().toLongLong() >= 2900, 10000);
    // Comparing the texts works here because they have the same length and differ in the last
    // digit: "0:04" sorts after "0:03".
    QTRY_VERIFY_WITH_TIMEOUT(panel->positionLabel()->text() >= QStringLiteral("0:03"), 60000);
    const qlonglong memoryPlaying = residentKiB();
    qInfo("resident memory: %lld KiB before the first video, %lld KiB while it plays (+%lld KiB)", memoryBefore,
          memoryPlaying, memoryPlaying - memoryBefore);

    // The end: the panel asks for the exercise; play does nothing any more.
    ReachEndNotifyFrame *end = dialog->reachEndNotifyFrame();
    QTRY_VERIFY_WITH_TIMEOUT(end->isVisible(), 15000);
    QCOMPARE(player->status(), int(alivc_player::AVPStatusCompletion));
    QTest::qWait(100);
    screenshot(dialog, "video-end.png");
    QSignalSpy started(player, &AliMediaPlayer::started);
    panel->playButton()->click();
    // That something does not happen cannot be waited for, so started gets 300 ms in which it
    // could still arrive.
    QTest::qWait(300);
    QCOMPARE(started.size(), 0);
    // Cleared so that the call found below can only come from the exercise button, not from
    // something run earlier.
    m_window->scripts.clear();
    end->exerciseButton()->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_window->scripts.contains(QStringLiteral("jsOnAliPlayerEndReached()")));
}

void TestVideoPlaybackStandin::nextVideoReusesTheDialog()
{
    AliPlayerDialog *dialog = m_window->aliPlayerDialog();
    AliMediaPlayer *player = m_window->aliMediaPlayer();
    QVERIFY(dialog);
    // Shows the end panel by hand, so that the next video has something to hide.
    dialog->setReachEndNotifyFrameVisible(true);
    // The starting count for the check below, which expects two more: one voucher for the first
    // play and one for the replay.
    const int vouchers = voucherRequests(QStringLiteral("v0002"));
    m_window->onCefViewCallFunction(QStringLiteral("cppPlayEncryptedVideo"), {QStringLiteral("v0002")});
    QCOMPARE(m_window->aliPlayerDialog(), dialog);
    QCOMPARE(m_window->aliMediaPlayer(), player);
    QVERIFY(dialog->reachEndNotifyFrame()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->reachEndNotifyFrame()->isVisible(), 20000);   // two seconds of video
    // Replay fetches a fresh voucher and plays again.
    QSignalSpy started(player, &AliMediaPlayer::started);
    dialog->reachEndNotifyFrame()->replayButton()->click();
    QVERIFY(dialog->reachEndNotifyFrame()->isHidden());
    QVERIFY(started.wait(20000));
    QCOMPARE(voucherRequests(QStringLiteral("v0002")), vouchers + 2);
    // Closing the dialog while it plays stops the video.
    QSignalSpy stopped(player, &AliMediaPlayer::stopped);
    dialog->close();
    // wait() counts signals that arrive while it runs, so this also relies on stopped coming after
    // close() has returned.
    QVERIFY(stopped.wait(10000));
    QCOMPARE(player->status(), int(alivc_player::AVPStatusStopped));
}

void TestVideoPlaybackStandin::idHoldingQueryCharacters()
{
    m_window->onCefViewCallFunction(QStringLiteral("cppPlayEncryptedVideo"), {QStringLiteral("v0003&part=1")});
    AliMediaPlayer *player = m_window->aliMediaPlayer();
    QSignalSpy duration(player, &AliMediaPlayer::durationChanged);
    QVERIFY(duration.wait(20000));
    // The length of a media file is rarely a round number, so 100 ms either way are accepted.
    // Length and title together show that the whole id reached the server, not just the part
    // before the &.
    QVERIFY(qAbs(duration.last().first().toLongLong() - 2000) < 100);
    QCOMPARE(m_window->aliPlayerDialog()->windowTitle(), QStringLiteral("拼音儿歌（第一段）"));
    m_window->aliPlayerDialog()->close();
}

void TestVideoPlaybackStandin::unknownVideoShowsTheError()
{
    QStringList texts;
    QString title;
    // The error box is modal and may hold up the code that opened it, so a timer reads and closes
    // it from inside the box's own event loop. The timer must therefore run before the video is
    // asked for.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        // Texts already collected mean that the box has been read; the timer goes on ticking and
        // must not read or reject it twice.
        if (!modal || !texts.isEmpty())
            return;
        title = modal->windowTitle();
        for (QLabel *label : modal->findChildren<QLabel *>())
            texts.append(label->text());
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>())
            texts.append(QStringLiteral("button ") + button->text());
        // Queued, so that this slot has finished before the box closes. The call goes by name,
        // since modal is known here just as a QWidget and reject is a slot of QDialog.
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
    closer.start(20);
    m_window->onCefViewCallFunction(QStringLiteral("cppPlayEncryptedVideo"), {QStringLiteral("nope")});
    QTRY_VERIFY_WITH_TIMEOUT(!texts.isEmpty(), 20000);
    QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("voucher")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("button Yes")));
    // The title of the video played before must not stay on a dialog whose video could not be
    // fetched.
    QVERIFY(m_window->aliPlayerDialog()->windowTitle().isEmpty());
    m_window->aliPlayerDialog()->close();
}

void TestVideoPlaybackStandin::cleanupTestCase()
{
    // The window has to go while the application object still exists; main() destroys that after
    // the tests have run.
    delete m_window;
}

int main(int argc, char *argv[])
{
    // Declared before the application, which connects to the X server when it is constructed.
    // Destruction runs the other way round, so the display outlives the application.
    XvfbDisplay display;
    if (!display.ok()) {
        qWarning("Xvfb could not be started");
        return 1;
    }
    // Qt reads the high DPI attributes when the application object is built, so this has to come
    // first.
    BrowserLibrary::enableHighDpiSupport();
    Application app(argc, argv);
    TestVideoPlaybackStandin test;
    const int result = QTest::qExec(&test, argc, argv);
    return result;
}
#include "tst_videoplayback_standin.moc"
