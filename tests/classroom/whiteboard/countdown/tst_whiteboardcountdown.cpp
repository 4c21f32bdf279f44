// The player's count-down: ticks, pause and continue, the end in red, and the digit fields.
#include "vemowhiteboard_countdownprogressbar.h"
#include "vemowhiteboard_countdownspinbox.h"
#include "vemowhiteboard_countdownspinboxarrowbutton.h"
#include "vemowhiteboard_countdownspinboxedit.h"
#include "vemowhiteboardcountdowndialog.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Feeds a "mm:ss" text to the four digit fields, tens of minutes first. Each digit is set by
// itself, so "09:99" gets through with its seconds above 59. Without the colon the text must hold
// at least four digits, since at(i) does no range handling for a shorter one.
void setTime(VEMOWhiteBoardCountDownDialog &dialog, const QString &mmss)
{
    const QString digits = QString(mmss).remove(QLatin1Char(':'));
    for (int i = 0; i < 4; ++i)
        dialog.digit(i)->setValue(digits.at(i).digitValue());
}

} // namespace

// Each test builds its own dialog, so no state carries over. Ticks are mostly driven by calling
// onTimerTimeout() directly, which spares the tests a second per tick; one test waits for the real
// timer. The states the tests see are 0 for stopped and editable, 1 for running, 2 for paused and
// 3 for finished.
class TestWhiteBoardCountDown : public QObject
{
    Q_OBJECT

private slots:
    void zeroDoesNotStart()
    {
        VEMOWhiteBoardCountDownDialog dialog;
        // No digit is set before the click, so this checks a start from the dialog's initial time.
        dialog.startButton()->click();
        QCOMPARE(dialog.state(), 0);
        QVERIFY(!dialog.tickTimer()->isActive());
    }

    void oneMinuteFirstTickIs059()
    {
        VEMOWhiteBoardCountDownDialog dialog;
        setTime(dialog, QStringLiteral("01:00"));
        // The spy has to exist before the start, or it could miss the first tick.
        QSignalSpy ticks(&dialog, &VEMOWhiteBoardCountDownDialog::countDownTimerTimeout);
        dialog.startButton()->click();
        QCOMPARE(dialog.state(), 1);
        QCOMPARE(dialog.buttonPages()->currentWidget()->objectName(), QStringLiteral("page_countDown"));
        QVERIFY(dialog.digit(0)->edit()->isReadOnly());
        // The real timer's first tick, a second later.
        QVERIFY(ticks.wait(5000));
        // The signal carries minutes and seconds as two numbers. From 01:00 the first tick takes
        // one from the minutes and sets the seconds to 59.
        QCOMPARE(ticks.first(), QList<QVariant>({0, 59}));
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:59"));
        // The timer still runs here, but no event loop does, so no real tick can slip in between
        // this call and the checks.
        dialog.onTimerTimeout();
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:58"));
        QCOMPARE(ticks.last(), QList<QVariant>({0, 58}));
    }

    // Seconds above 59 count down to 0 before a minute goes.
    void secondsAbove59()
    {
        VEMOWhiteBoardCountDownDialog dialog;
        setTime(dialog, QStringLiteral("09:99"));
        dialog.startButton()->click();
        // Stopping the timer directly leaves the dialog in its running state, so the calls below
        // still count down while no real tick adds to them.
        dialog.tickTimer()->stop();
        // 99 ticks take the seconds from 99 to 0 with the minutes still at 9. The hundredth, after
        // the loop, turns 09:00 into 08:59.
        for (int i = 0; i < 99; ++i)
            dialog.onTimerTimeout();
        QCOMPARE(dialog.shownTime(), QStringLiteral("09:00"));
        dialog.onTimerTimeout();
        QCOMPARE(dialog.shownTime(), QStringLiteral("08:59"));
    }

    void pauseAndContinue()
    {
        VEMOWhiteBoardCountDownDialog dialog;
        setTime(dialog, QStringLiteral("00:31"));
        dialog.startButton()->click();
        dialog.onTimerTimeout();
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:30"));
        dialog.pauseButton()->click();
        QCOMPARE(dialog.state(), 2);
        // The text is looked up in the dialog's own translation context, so the check holds in
        // whatever language is loaded.
        QCOMPARE(dialog.pauseButton()->text(), VEMOWhiteBoardCountDownDialog::tr("Continue"));
        QVERIFY(!dialog.tickTimer()->isActive());
        // A tick that was under way changes nothing while paused.
        dialog.onTimerTimeout();
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:30"));
        dialog.pauseButton()->click();
        QCOMPARE(dialog.state(), 1);
        QCOMPARE(dialog.pauseButton()->text(), VEMOWhiteBoardCountDownDialog::tr("Pause"));
        QVERIFY(dialog.tickTimer()->isActive());
        dialog.onTimerTimeout();
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:29"));
        // Reset keeps the remaining time, editable again.
        dialog.resetButton()->click();
        QCOMPARE(dialog.state(), 0);
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:29"));
        QVERIFY(!dialog.digit(3)->edit()->isReadOnly());
    }

    // The end: red digits and colon, the finished page, and (0, 0) announced once.
    void finish()
    {
        VEMOWhiteBoardCountDownDialog dialog;
        setTime(dialog, QStringLiteral("00:02"));
        QSignalSpy ticks(&dialog, &VEMOWhiteBoardCountDownDialog::countDownTimerTimeout);
        dialog.startButton()->click();
        dialog.onTimerTimeout();
        dialog.onTimerTimeout();
        QCOMPARE(dialog.state(), 3);
        // From 00:02 the ticks announce (0, 1) and (0, 0). The state becomes 3 on the tick that
        // reaches zero, not on one after it.
        QCOMPARE(ticks.last(), QList<QVariant>({0, 0}));
        QCOMPARE(dialog.buttonPages()->currentWidget()->objectName(), QStringLiteral("page_finished"));
        QCOMPARE(dialog.restartButton()->text(), QStringLiteral("重新开始"));
        QVERIFY(dialog.colon()->styleSheet().contains(QLatin1String("color:red")));
        for (int i = 0; i < 4; ++i)
            QVERIFY(dialog.digit(i)->edit()->styleSheet().contains(QLatin1String("color:#ff0000")));
        QVERIFY(!dialog.tickTimer()->isActive());
        // Nothing more is announced after the end.
        dialog.onTimerTimeout();
        // Two signals, one for each of the two counting ticks; the extra call above adds none.
        QCOMPARE(ticks.size(), 2);
        int ends = 0;
        // Each comparison adds 0 or 1, so the sum is the number of (0, 0) signals.
        for (const QList<QVariant> &tick : ticks)
            ends += tick == QList<QVariant>({0, 0});
        QCOMPARE(ends, 1);
        // Restart: 00:00, black, editable.
        dialog.restartButton()->click();
        QCOMPARE(dialog.state(), 0);
        QCOMPARE(dialog.shownTime(), QStringLiteral("00:00"));
        QVERIFY(dialog.colon()->styleSheet().contains(QLatin1String("color:black")));
    }

    void digitArrowsStayWithinTheDigit()
    {
        VEMOWhiteBoard_CountDownSpinBox digit;
        digit.setValue(9);
        digit.upButton()->click();
        QCOMPARE(digit.value(), 9);
        digit.setValue(0);
        digit.downButton()->click();
        QCOMPARE(digit.value(), 0);
        digit.upButton()->click();
        QCOMPARE(digit.value(), 1);
        // A value outside 0 to 9 is ignored, not clamped: the digit stays 1 instead of becoming 9.
        digit.setValue(12);
        QCOMPARE(digit.value(), 1);
    }

    void typingReplacesTheDigit()
    {
        VEMOWhiteBoard_CountDownSpinBox digit;
        digit.show();
        QTest::mouseClick(digit.edit(), Qt::LeftButton);
        QTest::keyClick(digit.edit(), Qt::Key_7);
        QCOMPARE(digit.edit()->text(), QStringLiteral("7"));
        QTest::keyClick(digit.edit(), Qt::Key_3);
        QCOMPARE(digit.edit()->text(), QStringLiteral("3"));
        // Nothing but one digit gets in.
        QTest::keyClicks(digit.edit(), QStringLiteral("a\"45"));
        // The letter and the quote are dropped, 4 replaces the 3 and then 5 replaces the 4.
        QCOMPARE(digit.edit()->text(), QStringLiteral("5"));
        QTest::keyClick(digit.edit(), Qt::Key_A);
        // The pattern also accepts an empty field, so the test leaves open whether a refused
        // letter keeps the old digit or clears it.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]?$")).match(digit.edit()->text()).hasMatch());
    }

    void badge()
    {
        VEMOWhiteBoard_CountDownProgressBar badge;
        // The size makes (50, 50) a point inside the badge and (300, 50) one outside it.
        badge.resize(110, 111);
        badge.setTime(4, 7);
        QCOMPARE(badge.timeText(), QStringLiteral("04:07"));
        QSignalSpy clicked(&badge, &VEMOWhiteBoard_CountDownProgressBar::clicked);
        QTest::mouseClick(&badge, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(clicked.size(), 1);
        // Released outside: no click.
        QTest::mousePress(&badge, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(&badge, Qt::LeftButton, Qt::NoModifier, QPoint(300, 50));
        // Still the one click from before: a press inside does not count until the button is
        // released inside too.
        QCOMPARE(clicked.size(), 1);
    }
};

// The generated main creates the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWhiteBoardCountDown)
#include "tst_whiteboardcountdown.moc"
