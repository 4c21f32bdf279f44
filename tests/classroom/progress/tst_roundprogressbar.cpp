/*
 * Checks a progress widget through its value, its percent text and the pixels it paints. The text
 * checks need no window; the repaint check shows a counting subclass and compares its paint count
 * before and after each setter. Painting is judged on an image grabbed from the widget.
 */
#include "roundprogressbar.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// Counts paint events, so that "repaints only when it changes" can be seen.
class CountingBar : public RoundProgressBar
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        RoundProgressBar::paintEvent(event);
    }
};

class TestRoundProgressBar : public QObject
{
    Q_OBJECT
private slots:
    void startsAtAQuarter();
    void percentText_data();
    void percentText();
    void repaintsOnlyOnChange();
    void paintsPictureAndText();
};

void TestRoundProgressBar::startsAtAQuarter()
{
    RoundProgressBar bar;
    QCOMPARE(bar.value(), 0.25);
    QCOMPARE(bar.percentText(), QStringLiteral("25%"));
    QVERIFY(bar.pixmap().isNull());
}

void TestRoundProgressBar::percentText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0%";
    QTest::newRow("truncated, not rounded") << 0.999 << "99%";
    QTest::newRow("whole") << 1.0 << "100%";
    QTest::newRow("a third") << 1.0 / 3 << "33%";
    // In double arithmetic 0.57 * 100 comes out just under 57 and 0.29 * 100 just under 29, so
    // cutting off the decimals alone would show 56% and 28%. The same conversion must still turn
    // 0.999 into 99%.
    QTest::newRow("57 of 100") << 57.0 / 100 << "57%";
    QTest::newRow("29 of 100") << 29.0 / 100 << "29%";
}

void TestRoundProgressBar::percentText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    RoundProgressBar bar;
    bar.setValue(value);
    QCOMPARE(bar.percentText(), text);
}

void TestRoundProgressBar::repaintsOnlyOnChange()
{
    CountingBar bar;
    bar.resize(96, 96);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Showing the window causes paints of its own. They have to be over before the count is noted,
    // or a late one would be blamed on setValue().
    QTRY_VERIFY(bar.paints > 0);
    // Repaints asked for are posted: sending what is posted runs them, whatever the load.
    QCoreApplication::sendPostedEvents();
    int before = bar.paints;
    // The value a new bar starts with, so nothing changes.
    bar.setValue(0.25);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(bar.paints, before);
    bar.setValue(0.5);
    QTRY_VERIFY(bar.paints > before);
    before = bar.paints;
    // The pixmap's content is undefined and does not matter; only setting it counts.
    bar.setPixmap(QPixmap(8, 8));
    QTRY_VERIFY(bar.paints > before);
}

void TestRoundProgressBar::paintsPictureAndText()
{
    RoundProgressBar bar;
    bar.resize(96, 96);
    QPixmap red(10, 10);
    red.fill(Qt::red);
    bar.setPixmap(red);
    bar.setValue(0.5);
    const QImage image = bar.grab().toImage();
    // The picture is scaled over the whole widget; the text sits below the centre.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::red));
    bool textSeen = false;
    // Any one pixel that is not red is enough, so the check does not depend on the font.
    for (int y = 48; y < 96 && !textSeen; ++y)
        for (int x = 20; x < 76 && !textSeen; ++x)
            textSeen = image.pixelColor(x, y) != QColor(Qt::red);
    QVERIFY(textSeen);
    for (int y = 0; y < 30; ++y)
        QCOMPARE(image.pixelColor(48, y), QColor(Qt::red));
}

QTEST_MAIN(TestRoundProgressBar)
#include "tst_roundprogressbar.moc"
