// The class timer, one tick at a time (the tick is what the timer's timeout runs).
#include "countdowndialog.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Joins the three display fields as they are, without padding or normalizing, so a comparison also
// checks the leading zeros.
QString shown(CountDownDialog &d)
{
    return d.hourDisplay()->text() + QLatin1Char(':') + d.minuteDisplay()->text() + QLatin1Char(':')
           + d.secondDisplay()->text();
}

// Fills the entry page and presses start, the way a teacher would; whether a count begins is left
// to the dialog.
void enter(CountDownDialog &d, const QString &h, const QString &m, const QString &s)
{
    d.hourEntry()->setText(h);
    d.minuteEntry()->setText(m);
    d.secondEntry()->setText(s);
    d.startButton()->click();
}

// What the single-shot timer does when it fires: it stops, then runs the tick.
void fire(CountDownDialog &d)
{
    // A single-shot timer is no longer active when its timeout runs. Stopping it first gives the
    // tick that same state, so an active timer afterwards means that the tick started it again.
    d.tickTimer()->stop();
    d.tick();
}

} // namespace

class TestCountDownDialog : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void nothingToCount_data();
    void nothingToCount();
    void pauseAndContinue();
    void stopReturnsToEntry();
    void form();
};

void TestCountDownDialog::counts_data()
{
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QStringList>("afterTicks");   // the display after each tick; "" = back at the entry page
    QTest::newRow("three seconds") << QStringList{"00", "00", "03"} << QStringList{"00:00:02", "00:00:01", ""};
    // The borrow passes through both lower fields in one tick: 01:00:00 becomes 00:59:59.
    QTest::newRow("one hour") << QStringList{"01", "00", "00"} << QStringList{"00:59:59", "00:59:58"};
    QTest::newRow("minute boundary") << QStringList{"00", "02", "00"} << QStringList{"00:01:59"};
    // Fields are not normalized: 90 seconds count down as 89 and are not turned into one minute
    // and 29 seconds.
    QTest::newRow("90 seconds") << QStringList{"00", "00", "90"} << QStringList{"00:00:89"};
    QTest::newRow("99 minutes") << QStringList{"00", "99", "00"} << QStringList{"00:98:59"};
}

void TestCountDownDialog::counts()
{
    QFETCH(QStringList, entry);
    QFETCH(QStringList, afterTicks);
    CountDownDialog d;
    enter(d, entry.at(0), entry.at(1), entry.at(2));
    QCOMPARE(d.stackedWidget()->currentWidget(), d.countDownPage());
    // Starting shows the entry unchanged; the first second is taken off by the first tick.
    QCOMPARE(shown(d), entry.join(QLatin1Char(':')));
    QVERIFY(d.tickTimer()->isActive());
    for (const QString &expected : afterTicks) {
        fire(d);
        if (expected.isEmpty()) {
            QCOMPARE(d.stackedWidget()->currentWidget(), d.setTimePage());
            // When the count has run out, each entry field is set back to 00, which makes six
            // zeros joined together.
            QCOMPARE(d.hourEntry()->text() + d.minuteEntry()->text() + d.secondEntry()->text(),
                     QStringLiteral("000000"));
        } else {
            QCOMPARE(shown(d), expected);
            QVERIFY(d.tickTimer()->isActive());
        }
    }
}

void TestCountDownDialog::nothingToCount_data()
{
    QTest::addColumn<QStringList>("entry");
    QTest::newRow("all zero") << QStringList{"00", "00", "00"};
    QTest::newRow("unreadable") << QStringList{"", "", ""};
}

void TestCountDownDialog::nothingToCount()
{
    QFETCH(QStringList, entry);
    CountDownDialog d;
    enter(d, entry.at(0), entry.at(1), entry.at(2));
    QCOMPARE(d.stackedWidget()->currentWidget(), d.setTimePage());
    // The timer must not start either, or a tick would count down from nothing.
    QVERIFY(!d.tickTimer()->isActive());
}

void TestCountDownDialog::pauseAndContinue()
{
    CountDownDialog d;
    enter(d, QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("10"));
    // Pausing does not cancel the tick that is already waiting. That tick takes 10 to 9 and then
    // does not start the timer again.
    d.pauseButton()->click();
    QCOMPARE(d.pauseButton()->text(), QStringLiteral("继续"));
    // The tick already pending still counts, then the count stands.
    fire(d);
    QCOMPARE(shown(d), QStringLiteral("00:00:09"));
    QVERIFY(!d.tickTimer()->isActive());
    // The same button continues: it starts the timer again, and the count goes on from 9 to 8. Its
    // text names what the next click will do.
    d.pauseButton()->click();
    QCOMPARE(d.pauseButton()->text(), QStringLiteral("暂停"));
    QVERIFY(d.tickTimer()->isActive());
    fire(d);
    QCOMPARE(shown(d), QStringLiteral("00:00:08"));
}

void TestCountDownDialog::stopReturnsToEntry()
{
    CountDownDialog d;
    enter(d, QStringLiteral("00"), QStringLiteral("05"), QStringLiteral("00"));
    // Paused before stopping, so that the stop has to clear the paused state and the button text
    // too; otherwise the next count would begin as a paused one.
    d.pauseButton()->click();
    d.stopButton()->click();
    QCOMPARE(d.stackedWidget()->currentWidget(), d.setTimePage());
    QCOMPARE(d.pauseButton()->text(), QStringLiteral("暂停"));
    QVERIFY(!d.isPaused());
    // The tick still pending after a stop changes nothing visible.
    fire(d);
    QCOMPARE(d.stackedWidget()->currentWidget(), d.setTimePage());
    QCOMPARE(d.secondEntry()->text(), QStringLiteral("00"));
}

void TestCountDownDialog::form()
{
    CountDownDialog d;
    QCOMPARE(d.objectName(), QStringLiteral("CountDownDialog"));
    QCOMPARE(d.size(), QSize(800, 500));
    QCOMPARE(d.tickTimer()->interval(), 1000);
    // One tick per timeout: the tick itself decides whether another second follows, which is what
    // makes pausing and ending work.
    QVERIFY(d.tickTimer()->isSingleShot());
    QVERIFY(!d.canResizeByDoubleClickTitlebar());
    QVERIFY(d.hourDisplay()->isReadOnly());
    // The mask takes two digits of any value, so entries such as 90 seconds or 99 minutes can be
    // typed and have to be counted.
    QCOMPARE(d.secondEntry()->inputMask(), QStringLiteral("99"));
    d.show();
    enter(d, QStringLiteral("00"), QStringLiteral("05"), QStringLiteral("00"));
    // One tick from 00:05:00, so a saved picture shows a running count at 00:04:59.
    fire(d);
    const QString dir = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        d.grab().save(dir + QStringLiteral("/countdown.png"));
    d.closeButton()->click();
    QVERIFY(!d.isVisible());
}

QTEST_MAIN(TestCountDownDialog)
#include "tst_countdowndialog.moc"
