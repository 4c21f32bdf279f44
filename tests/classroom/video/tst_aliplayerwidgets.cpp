// The video dialog and its controls, driven by the player's signals: sliders, tips, icons,
// the end panel and full screen.
#include "alimediaplayer.h"
#include "aliplayer_slider.h"
#include "aliplayercontrolpanel.h"
#include "aliplayerdialog.h"
#include "aliplayerframe.h"
#include "aliplayervideooutputframe.h"
#include "reachendnotifyframe.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// The event is built here and sent synchronously, so the widget has handled the move when the call
// returns and no real pointer is involved. The position is not clipped to the widget, which lets a
// test go past an edge; buttons tells a drag from a hover.
void moveMouse(QWidget *w, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

class TestAliPlayerWidgets : public QObject
{
    Q_OBJECT
private slots:
    void timeText_data();
    void timeText();
    void sliderClickAndDrag();
    void sliderTips_data();
    void sliderTips();
    void panelFollowsPlayer();
    void endPanel();
    void fullScreen();
    void withoutPlayer();
};

void TestAliPlayerWidgets::timeText_data()
{
    QTest::addColumn<qlonglong>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0LL << "0:00";
    // Milliseconds are cut down to whole seconds, not rounded: 999 ms still reads 0:00.
    QTest::newRow("under a second") << 999LL << "0:00";
    QTest::newRow("90 s") << 90000LL << "1:30";
    // 3723000 ms are 3723 s, which is 62 * 60 + 3. The minutes run on past 59.
    QTest::newRow("no hours") << 3723000LL << "62:03";
}

void TestAliPlayerWidgets::timeText()
{
    QFETCH(qlonglong, ms);
    QFETCH(QString, text);
    QCOMPARE(AliPlayer_Slider::timeText(ms), text);
}

void TestAliPlayerWidgets::sliderClickAndDrag()
{
    AliPlayer_Slider slider(Qt::Horizontal);
    // 200000 steps over 400 pixels make 500 per pixel, so the press at x = 100 must give 50000.
    // The drag to x = 900 would give 450000 without the limit.
    slider.setRange(0, 200000);
    slider.resize(400, 20);
    slider.show();
    QSignalSpy moved(&slider, &QSlider::sliderMoved);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(slider.value(), 50000);
    QVERIFY(moved.contains(QVariantList{50000}));
    // Dragging past the right end stops at the maximum.
    moveMouse(&slider, QPoint(900, 10), Qt::LeftButton);
    QCOMPARE(slider.value(), 200000);
    QCOMPARE(moved.last().first().toInt(), 200000);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(900, 10));
    // Counted after the release, so that a signal sent by the release itself is not taken for one
    // from hovering.
    const int count = moved.size();
    moveMouse(&slider, QPoint(50, 10));   // hovering moves nothing
    QCOMPARE(moved.size(), count);
    QCOMPARE(slider.value(), 200000);
}

// Mode 1 shows the position as a percentage and mode 0 as a time; another mode, here 7, shows the
// tip without text. The slider in the test is 200 pixels wide, so x = 100 is its middle and 260
// lies beyond its end.
void TestAliPlayerWidgets::sliderTips_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("tip");
    QTest::newRow("volume at the middle") << 1 << 100 << 100 << "50%";
    QTest::newRow("90 s video at the end") << 0 << 90000 << 200 << "1:30";
    QTest::newRow("beyond the end") << 0 << 90000 << 260 << "1:30";
    QTest::newRow("other mode") << 7 << 100 << 100 << "";
}

void TestAliPlayerWidgets::sliderTips()
{
    QFETCH(int, mode);
    QFETCH(int, maximum);
    QFETCH(int, x);
    QFETCH(QString, tip);
    AliPlayer_Slider slider(Qt::Horizontal);
    slider.setTipMode(mode);
    slider.setRange(0, maximum);
    slider.resize(200, 20);
    slider.show();
    moveMouse(&slider, QPoint(x, 10));
    QVERIFY(slider.tip()->isVisible());
    QCOMPARE(slider.tip()->text(), tip);
    // The tip stands 60 pixels left of the pointer and 40 above the slider's top edge. Its x stops
    // with the slider's width: the row with x = 260 expects 200 - 60 = 140, not 200.
    QCOMPARE(slider.tip()->pos(), slider.mapToGlobal(QPoint(qMin(x, 200) - 60, -40)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&slider, &leave);
    QVERIFY(!slider.tip()->isVisible());
}

void TestAliPlayerWidgets::panelFollowsPlayer()
{
    AliMediaPlayer player;
    AliPlayerControlPanel panel;
    panel.setPlayer(&player);
    QCOMPARE(panel.volumeSlider()->value(), 100);
    // isHidden() is asked because the panel itself is not shown: isVisible() would be false even
    // for a child that nobody has hidden.
    QVERIFY(panel.stopButton()->isHidden());
    QCOMPARE(panel.playIconName(), QStringLiteral("button_play.png"));
    QCOMPARE(panel.positionLabel()->text(), QStringLiteral("0:00"));
    emit player.durationChanged(90000);
    QCOMPARE(panel.durationLabel()->text(), QStringLiteral("1:30"));
    QCOMPARE(panel.durationSlider()->maximum(), 90000);
    emit player.currentPositionChanged(61000);
    QCOMPARE(panel.positionLabel()->text(), QStringLiteral("1:01"));
    QCOMPARE(panel.durationSlider()->value(), 61000);
    emit player.started();
    QCOMPARE(panel.playIconName(), QStringLiteral("button_pause.png"));
    emit player.paused();
    QCOMPARE(panel.playIconName(), QStringLiteral("button_play.png"));
    // The icon is back at play after the pause, so started has to come first again; otherwise the
    // check after stopped would pass even if the panel ignored that signal.
    emit player.started();
    emit player.stopped();
    QCOMPARE(panel.playIconName(), QStringLiteral("button_play.png"));
    // The player holds the full screen state: the panel's icon follows a change made on the
    // player, and the panel's button turns the player's flag off again.
    player.setFullScreen(true);
    QCOMPARE(panel.fullScreenIconName(), QStringLiteral("button_exit_fullscreen.png"));
    panel.fullScreenButton()->click();
    QVERIFY(!player.isFullScreen());
    QCOMPARE(panel.fullScreenIconName(), QStringLiteral("button_fullscreen.png"));
    panel.muteButton()->click();
    QVERIFY(player.aliPlayer()->isMute());
    QVERIFY(panel.muteButton()->isChecked());
    // Emitted by hand in place of a user's drag, since setValue() does not send sliderMoved. A
    // volume of 40 on the slider is 0.4 for the player.
    emit panel.volumeSlider()->sliderMoved(40);
    QCOMPARE(player.aliPlayer()->getVolume(), 0.4f);
}

void TestAliPlayerWidgets::endPanel()
{
    AliMediaPlayer player;
    AliPlayerDialog dialog;
    dialog.setPlayer(&player);
    dialog.resize(900, 600);
    dialog.show();
    QVERIFY(dialog.reachEndNotifyFrame()->isHidden());
    emit player.endReached();
    ReachEndNotifyFrame *end = dialog.reachEndNotifyFrame();
    QVERIFY(end->isVisible());
    QCOMPARE(end->pos(), QPoint((900 - end->width()) / 2, (600 - end->height()) / 2));
    // The panel has to be centred again after a resize. The integer division drops the half pixel
    // of an odd remainder: a panel 400 wide would sit at (1001 - 400) / 2 = 300.
    dialog.resize(1001, 701);
    QCOMPARE(end->pos(), QPoint((1001 - end->width()) / 2, (701 - end->height()) / 2));
    emit player.started();
    QVERIFY(end->isHidden());
    dialog.setReachEndNotifyFrameVisible(true);
    QVERIFY(end->isVisible());
    QSignalSpy exercise(end, &ReachEndNotifyFrame::suiTangLianXiButtonClicked);
    end->exerciseButton()->click();
    QCOMPARE(exercise.size(), 1);
    QSignalSpy closed(&dialog, &AliPlayerDialog::closed);
    dialog.close();
    QCOMPARE(closed.size(), 1);
}

void TestAliPlayerWidgets::fullScreen()
{
    AliMediaPlayer player;
    AliPlayerDialog dialog;
    dialog.setPlayer(&player);
    dialog.resize(900, 600);
    dialog.show();
    AliPlayerVideoOutputFrame *video = dialog.playerFrame()->videoOutputFrame();
    QTest::mouseDClick(video, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(player.isFullScreen());
    QVERIFY(dialog.windowState() & Qt::WindowFullScreen);
    QVERIFY(dialog.playerFrame()->controlPanel()->isHidden());
    QVERIFY(video->isFullScreenFlag());
    // The window system may apply the new size only after the double click has been handled, so
    // the height is polled.
    QTRY_VERIFY(video->height() > 500);
    // A mouse move shows the floating bar along the bottom of the video...
    moveMouse(video, QPoint(100, 100));
    AliPlayerControlPanel *floating = video->floatingPanel();
    QVERIFY(floating->isVisible());
    // 50 high, or as high as the bar's own layout needs.
    const int h = floating->height();
    QVERIFY(h >= 50);
    // The expected rectangle is in screen coordinates and ends one pixel above the video's last
    // row: with a video 800 high and h = 50 the bar covers rows 749 to 798.
    QCOMPARE(floating->geometry(), QRect(video->mapToGlobal(QPoint(0, video->height() - 1 - h)),
                                         QSize(video->width(), h)));
    QVERIFY(video->hideTimer()->isActive());
    // ...which the timer hides again, 3 s after the last move.
    QCOMPARE(video->hideTimer()->interval(), 3000);
    QSignalSpy timeout(video->hideTimer(), &QTimer::timeout);
    QVERIFY(timeout.wait(10000));
    QVERIFY(!floating->isVisible());
    QTest::mouseDClick(video, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!player.isFullScreen());
    QVERIFY(!dialog.playerFrame()->controlPanel()->isHidden());
}

void TestAliPlayerWidgets::withoutPlayer()
{
    // Without a player the calls must come back without effect: playVideo() does not even keep the
    // id, and the double click leaves the frame's full screen flag off.
    AliPlayerDialog dialog;
    dialog.playVideo(QStringLiteral("v0001"));
    QCOMPARE(dialog.videoId(), QString());
    AliPlayerControlPanel panel;
    panel.playButton()->click();   // nothing to control: nothing happens
    panel.fullScreenButton()->click();
    AliPlayerVideoOutputFrame frame;
    frame.rebindPlayerView();
    QTest::mouseDClick(&frame, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!frame.isFullScreenFlag());
}

QTEST_MAIN(TestAliPlayerWidgets)
#include "tst_aliplayerwidgets.moc"
