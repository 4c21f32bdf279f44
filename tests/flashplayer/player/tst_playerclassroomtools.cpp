// The player's classroom tools without a movie: the floating bar and toggle that follow the
// window, the count-down with its badge and alarm, the roll call, and the full-screen boards.
#include "vemoflashplayer.h"
#include "vemocapturescreenview.h"
#include "vemowhiteboard_countdownprogressbar.h"
#include "vemowhiteboard_countdownspinbox.h"
#include "vemowhiteboardcalltherolldialog.h"
#include "vemowhiteboardcountdowndialog.h"
#include "vemowhiteboardcountdownnotifydialog.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardtoolbarfirst.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Finds a button by its object name, which does not change with the language or the layout of the
// bar.
QToolButton *firstBarButton(VEMOFlashPlayer *player, const char *name)
{
    return player->firstToolBar()->findChild<QToolButton *>(QLatin1String(name));
}

// Hidden windows are listed too, so a closed one counts until it is really deleted. The tests use
// this to see that nothing is left behind.
template <typename T> QList<T *> openWindows()
{
    QList<T *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w))
            out.append(t);
    }
    return out;
}

// Runs a two-second count-down without waiting for it. The last digit is set to 2, the real timer
// is stopped as soon as it starts, and two ticks by hand take it from 2 to 1 to 0. The other
// digits must be zero beforehand.
void finishCountDown(VEMOWhiteBoardCountDownDialog *dialog)
{
    dialog->digit(3)->setValue(2);
    dialog->startButton()->click();
    dialog->tickTimer()->stop();
    dialog->onTimerTimeout();
    dialog->onTimerTimeout();
}

} // namespace

// Each test that needs a player builds its own and holds it in a scoped pointer, so it is deleted
// even when a failed check leaves the test early.
class TestPlayerClassroomTools : public QObject
{
    Q_OBJECT

    VEMOFlashPlayer *makePlayer()
    {
        // The caller owns the player. The size of 800 by 600 is used again in the expected badge
        // positions, so a change here must be made there too.
        auto *player = new VEMOFlashPlayer;
        player->resize(800, 600);
        player->move(100, 80);
        player->createWhiteboardComponent();
        player->show();
        return player;
    }

private slots:
    // A failed check leaves no board for the next test to count.
    void cleanup() { qDeleteAll(openWindows<VEMOWhiteBoardView>()); }

    void floatingBarsFollowThePlayer()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        QToolButton *toggle = player->toolBarToggleButton();
        VEMOWhiteBoardToolBarFirst *bar = player->firstToolBar();
        QVERIFY(toggle->isVisible());
        QVERIFY(bar->isVisible());
        QVERIFY(!player->countDownBadge()->isVisible());
        QVERIFY(!player->countDownNotifyDialog()->isVisible());
        // The toggle sits centred, 32 pixels above the bottom edge, and the bar centred above it
        // with a gap of 4. For 800 by 600 the toggle is at (361, 568) in the player; at 1000 by
        // 700 it is at (461, 668).
        const auto check = [&]() {
            const int w = player->width();
            const int h = player->height();
            QCOMPARE(toggle->pos(), player->mapToGlobal(QPoint((w - 78) / 2, h - 32)));
            QCOMPARE(bar->pos(), player->mapToGlobal(QPoint((w - bar->width()) / 2, h - 32 - bar->height() - 4)));
        };
        check();
        player->move(300, 200);
        // A move goes through the window system, so the new position is waited for before the bars
        // are compared with it.
        QTRY_COMPARE(player->pos(), QPoint(300, 200));
        check();
        player->resize(1000, 700);
        check();
        // Hidden with the player, back with it.
        player->hide();
        QVERIFY(!toggle->isVisible());
        QVERIFY(!bar->isVisible());
        player->show();
        QVERIFY(toggle->isVisible());
        QVERIFY(bar->isVisible());
        // Closing must hide the player without deleting it: the toggle and the bar are still read
        // afterwards, and the scoped pointer deletes the player at the end.
        player->close();
        QVERIFY(!toggle->isVisible());
        QVERIFY(!bar->isVisible());
    }

    void toggleTwiceShowsTheBarAgain()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        player->toolBarToggleButton()->click();
        QVERIFY(!player->isFirstToolBarShown());
        QVERIFY(!player->firstToolBar()->isVisible());
        // Moving the player places its bars anew, and that must not bring back a bar the user has
        // hidden.
        player->move(150, 100);
        QVERIFY(!player->firstToolBar()->isVisible());
        player->toolBarToggleButton()->click();
        QVERIFY(player->isFirstToolBarShown());
        QVERIFY(player->firstToolBar()->isVisible());
    }

    void zoomButtonsAreNeitherShownNorActive()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        QToolButton *zoomIn = firstBarButton(player.data(), "toolButton_zoomIn");
        // isVisibleTo asks whether the button would show along with its bar, so the result does
        // not depend on the bar being on the screen.
        QVERIFY(!zoomIn->isVisibleTo(player->firstToolBar()));
        const int windows = QApplication::topLevelWidgets().size();
        // click() works on a hidden button as well, so this shows that the zoom buttons open no
        // window even when triggered.
        zoomIn->click();
        firstBarButton(player.data(), "toolButton_zoomOut")->click();
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }

    // Minimised to the badge, the count-down ends: the dialog is back, the alarm sounds once,
    // and the badge stays away however the player moves.
    void countDownEndsWithTheAlarmOnce()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        // Listens from the start, so a sound played too early is counted as well.
        QSignalSpy sounds(player.data(), &VEMOFlashPlayer::soundPlayed);
        firstBarButton(player.data(), "toolButton_countDown")->click();
        VEMOWhiteBoardCountDownDialog *dialog = player->countDownDialog();
        QVERIFY(dialog->isVisible());
        // Minimising swaps the dialog for the badge; the count-down has not been started yet.
        dialog->minButton()->click();
        QVERIFY(!dialog->isVisible());
        VEMOWhiteBoard_CountDownProgressBar *badge = player->countDownBadge();
        QVERIFY(badge->isVisible());
        // Its picture is drawn: the badge's middle is covered, its corners are not.
        const QImage drawn = badge->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 255);
        QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
        // The badge keeps a fixed distance from the bottom right corner: 110 from the right and
        // 111 from the bottom, which is (690, 489) in a player of 800 by 600.
        QCOMPARE(badge->pos(), player->mapToGlobal(QPoint(800 - 110, 600 - 111)));
        player->move(200, 150);
        QTRY_COMPARE(badge->pos(), player->mapToGlobal(QPoint(800 - 110, 600 - 111)));

        dialog->digit(3)->setValue(2);
        dialog->startButton()->click();
        // With the real timer stopped, the ticks called below are the only ones, and the expected
        // texts do not depend on the speed of the machine.
        dialog->tickTimer()->stop();
        dialog->onTimerTimeout();
        QCOMPARE(badge->timeText(), QStringLiteral("00:01"));
        QVERIFY(badge->isVisible());
        QCOMPARE(sounds.size(), 0);
        dialog->onTimerTimeout();
        QCOMPARE(badge->timeText(), QStringLiteral("00:00"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!badge->isVisible());
        // The remembered state must be cleared along with the badge itself, or the next move of
        // the player could show the badge again.
        QVERIFY(!player->isCountDownBadgeShown());
        QCOMPARE(sounds.size(), 1);
        // The signal carries the path of the file to be played.
        QCOMPARE(sounds.first().first().toString(), VEMOFlashPlayer::alarmFilePath());
        // A late tick announces nothing more.
        dialog->onTimerTimeout();
        player->move(250, 150);
        QTRY_COMPARE(player->pos(), QPoint(250, 150));
        QVERIFY(!badge->isVisible());
        QCOMPARE(sounds.size(), 1);
        // The next count-down sounds again, once.
        dialog->restartButton()->click();
        finishCountDown(dialog);
        QCOMPARE(sounds.size(), 2);
    }

    void countDownButtonBringsTheDialogBack()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        firstBarButton(player.data(), "toolButton_countDown")->click();
        player->countDownDialog()->minButton()->click();
        QVERIFY(player->countDownBadge()->isVisible());
        // The same button that opened the dialog also restores it from the badge, so the two are
        // never on show together here.
        firstBarButton(player.data(), "toolButton_countDown")->click();
        QVERIFY(player->countDownDialog()->isVisible());
        QVERIFY(!player->countDownBadge()->isVisible());
        QVERIFY(!player->countDownNotifyDialog()->isVisible());
        // A resize moves the badge's place, which must not make it visible again.
        player->resize(900, 650);
        QVERIFY(!player->countDownBadge()->isVisible());
        // The badge's own click does the same.
        player->countDownDialog()->minButton()->click();
        QTest::mouseClick(player->countDownBadge(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(player->countDownDialog()->isVisible());
        QVERIFY(!player->countDownBadge()->isVisible());
    }

    void alarmFile()
    {
        QTemporaryDir dir;
        // The current directory belongs to the whole process, so it is put back at the end for the
        // tests that follow.
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The temporary directory is still empty, so the path falls back to the media folder
        // beside the program.
        QCOMPARE(VEMOFlashPlayer::alarmFilePath(),
                 QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("media/alarm_01.wav")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("media")));
        // The file stays empty: its existence in the current directory is enough for it to be
        // chosen over the one beside the program.
        QFile wav(dir.filePath(QStringLiteral("media/alarm_01.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        // Canonical paths are compared, since the two may be spelt differently, for instance
        // through a linked temporary directory.
        QCOMPARE(QFileInfo(VEMOFlashPlayer::alarmFilePath()).canonicalFilePath(),
                 QFileInfo(wav.fileName()).canonicalFilePath());
        QVERIFY(QDir::setCurrent(saved));
    }

    void rollCallRunsAndIsGone()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        bool seen = false;
        // The roll call is modal and its button's click returns once it is closed. The timer fires
        // inside the dialog's event loop, notes that the dialog has no parent, and closes it.
        QTimer::singleShot(0, this, [&seen]() {
            auto *dialog = qobject_cast<VEMOWhiteBoardCallTheRollDialog *>(QApplication::activeModalWidget());
            seen = dialog && !dialog->parentWidget();
            if (dialog)
                dialog->closeButton()->click();
        });
        firstBarButton(player.data(), "toolButton_callTheRoll")->click();
        QVERIFY(seen);
        // Being closed is not enough: the dialog must be deleted too, which may take another turn
        // of the event loop.
        QTRY_COMPARE(openWindows<VEMOWhiteBoardCallTheRollDialog>().size(), 0);
    }

    void boardsCoverTheScreenAndGoWhenClosed_data()
    {
        QTest::addColumn<QString>("button");
        // Whether the board has a picture of the screen behind it; the plain whiteboard has no
        // background item.
        QTest::addColumn<bool>("still");
        QTest::newRow("whiteboard") << "toolButton_whiteBoard" << false;
        QTest::newRow("mark screen") << "toolButton_markScreen" << true;
    }

    void boardsCoverTheScreenAndGoWhenClosed()
    {
        QFETCH(QString, button);
        QFETCH(bool, still);
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        player->firstToolBar()->findChild<QToolButton *>(button)->click();
        const QList<VEMOWhiteBoardView *> views = openWindows<VEMOWhiteBoardView>();
        // Exactly one board must exist; cleanup() has removed those an earlier failed test may
        // have left.
        QCOMPARE(views.size(), 1);
        QPointer<VEMOWhiteBoardView> view = views.first();
        const QRect screen = player->screen()->geometry();
        QVERIFY(view->isVisible());
        QVERIFY(!view->parentWidget());
        QCOMPARE(view->pos(), screen.topLeft());
        QCOMPARE(view->size(), screen.size());
        // This attribute is what deletes the board after close() and so turns the pointer null at
        // the end.
        QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(view->windowFlags() & Qt::WindowStaysOnTopHint);
        VEMOWhiteBoardScene *scene = view->whiteBoardScene();
        // The scene is a child of its view, so it is deleted along with the board.
        QCOMPARE(scene->parent(), view.data());
        // The scene starts at (0, 0) and has the size of the screen, even when the screen itself
        // begins elsewhere.
        QCOMPARE(scene->sceneRect(), QRectF(QPointF(0, 0), QSizeF(screen.size())));
        QCOMPARE(scene->backgroundItem() != nullptr, still);
        QCOMPARE(view->currentTool(), 3);
        // The floating bars are back after the still was taken.
        QVERIFY(player->toolBarToggleButton()->isVisible());
        QVERIFY(player->firstToolBar()->isVisible());
        view->close();
        QTRY_VERIFY(view.isNull());
    }

    // Several boards open at once (a mark screen over the whiteboard): the floating bar rides on
    // the newest one still open, whichever closes, and is the player's again once all are closed.
    void floatingBarRidesOnTheNewestOpenBoard_data()
    {
        QTest::addColumn<int>("boards");
        QTest::addColumn<QList<int>>("closing"); // boards by opening order, closed in turn
        QTest::addColumn<QList<int>>("riding");  // the board the bar rides on after each; -1: the player
        QTest::newRow("newer closed first") << 2 << QList<int>{1, 0} << QList<int>{0, -1};
        QTest::newRow("older closed first") << 2 << QList<int>{0, 1} << QList<int>{1, -1};
        // Of boards 0, 1 and 2, closing 1 leaves the bar on 2, closing 2 sends it to 0, past the
        // board already gone, and closing 0 gives it back to the player.
        QTest::newRow("middle one of three") << 3 << QList<int>{1, 2, 0} << QList<int>{2, 0, -1};
    }

    void floatingBarRidesOnTheNewestOpenBoard()
    {
        QFETCH(int, boards);
        QFETCH(QList<int>, closing);
        QFETCH(QList<int>, riding);
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        // A deleted board leaves a null entry in its place, so the numbers in closing and riding
        // stay valid as boards go.
        QList<QPointer<VEMOWhiteBoardView>> views;
        // Even turns open a whiteboard and odd ones a mark screen, so three boards are whiteboard,
        // mark screen, whiteboard.
        for (int i = 0; i < boards; ++i) {
            // Each from the bar, which rides on the board opened before.
            firstBarButton(player.data(), i % 2 ? "toolButton_markScreen" : "toolButton_whiteBoard")->click();
            // Qt lists its windows in no promised order. The new board is the one not yet in
            // views, and adding it there after each click records the opening order.
            const QList<VEMOWhiteBoardView *> open = openWindows<VEMOWhiteBoardView>();
            QCOMPARE(open.size(), i + 1);
            for (VEMOWhiteBoardView *v : open) {
                if (!views.contains(v))
                    views.append(v);
            }
            // The bar has become a child of the newest board, so window() gives that board and not
            // the bar.
            QCOMPARE(player->firstToolBar()->window(), static_cast<QWidget *>(views.last()));
        }
        for (int step = 0; step < closing.size(); ++step) {
            QPointer<VEMOWhiteBoardView> going = views.at(closing.at(step));
            going->close();
            // The check waits until the board is deleted. A child dies with its parent, so the bar
            // and the toggle must have moved off before that.
            QTRY_VERIFY(going.isNull());
            // Back with the player the bar is a window of its own, and window() returns the bar
            // itself. The same holds for the toggle below.
            QWidget *expected = riding.at(step) < 0 ? static_cast<QWidget *>(player->firstToolBar())
                                                    : views.at(riding.at(step)).data();
            QCOMPARE(player->firstToolBar()->window(), expected);
            QCOMPARE(player->toolBarToggleButton()->window(),
                     riding.at(step) < 0 ? static_cast<QWidget *>(player->toolBarToggleButton()) : expected);
            QVERIFY(player->firstToolBar()->isVisible());
            QVERIFY(player->toolBarToggleButton()->isVisible());
        }
    }

    void captureCoversTheScreen()
    {
        QScopedPointer<VEMOFlashPlayer> player(makePlayer());
        firstBarButton(player.data(), "toolButton_captureScreen")->click();
        const QList<VEMOCaptureScreenView *> views = openWindows<VEMOCaptureScreenView>();
        QCOMPARE(views.size(), 1);
        QPointer<VEMOCaptureScreenView> view = views.first();
        QCOMPARE(view->windowTitle(), QStringLiteral("Capture Screen View"));
        // The view must start at the corner of the player's own screen and have its full size,
        // whatever that screen measures.
        QCOMPARE(view->pos(), player->screen()->geometry().topLeft());
        QCOMPARE(view->size(), player->screen()->geometry().size());
        view->close();
        QTRY_VERIFY(view.isNull());
    }
};

// Supplies a main that creates the QApplication and runs the tests. No private display is started
// here, so the tests read the screen's size instead of assuming one.
QTEST_MAIN(TestPlayerClassroomTools)
#include "tst_playerclassroomtools.moc"
