// The roll call: its digit arrows, the pick and the call-again state.
#include "vemowhiteboard_calltherollspinbox.h"
#include "vemowhiteboard_calltherollspinboxarrowbutton.h"
#include "vemowhiteboardcalltherolldialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QToolButton>
#include <QtTest>

using Arrow = VEMOWhiteBoard_CallTheRollSpinBox::Arrow;

// Exercises the digit box alone, then the dialog around it, and last the random source behind the
// picks. Two dialog states appear: 0, where the class size can be edited, and 2, where the same
// field shows the picked number and is locked. Since the pick is random, tests check its range or
// seed the source first.
class TestWhiteBoardRollCall : public QObject
{
    Q_OBJECT

private slots:
    // Each arrow changes its own digit and stops at 0 or 9, with no effect on the other digit. The
    // result has two digits, with missing ones taken as 0: an empty field counts as 00 and "7" as
    // 07, so tens up gives 17.
    void digitArrows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("expected");
        QTest::newRow("95 tens up stays") << "95" << int(Arrow::TensUp) << "95";
        QTest::newRow("05 tens down stays") << "05" << int(Arrow::TensDown) << "05";
        QTest::newRow("19 ones up stays (no carry)") << "19" << int(Arrow::OnesUp) << "19";
        QTest::newRow("20 ones down stays (no borrow)") << "20" << int(Arrow::OnesDown) << "20";
        QTest::newRow("89 tens up") << "89" << int(Arrow::TensUp) << "99";
        QTest::newRow("10 tens down") << "10" << int(Arrow::TensDown) << "00";
        QTest::newRow("18 ones up") << "18" << int(Arrow::OnesUp) << "19";
        QTest::newRow("21 ones down") << "21" << int(Arrow::OnesDown) << "20";
        QTest::newRow("empty ones up") << "" << int(Arrow::OnesUp) << "01";
        QTest::newRow("one digit tens up") << "7" << int(Arrow::TensUp) << "17";
    }

    void digitArrows()
    {
        QFETCH(QString, text);
        QFETCH(int, arrow);
        QFETCH(QString, expected);
        // The same row runs twice, through the static function and through a click on the real
        // button, so a wrongly connected arrow shows up as well.
        QCOMPARE(VEMOWhiteBoard_CallTheRollSpinBox::stepped(text, Arrow(arrow)), expected);
        VEMOWhiteBoard_CallTheRollSpinBox box;
        box.edit()->setText(text);
        box.arrow(Arrow(arrow))->click();
        QCOMPARE(box.edit()->text(), expected);
    }

    void nothingToPickFrom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("00") << "00";
        QTest::newRow("empty") << "";
    }

    void nothingToPickFrom()
    {
        QFETCH(QString, text);
        VEMOWhiteBoardCallTheRollDialog dialog;
        dialog.spinBox()->edit()->setText(text);
        dialog.callTheRollButton()->click();
        QCOMPARE(dialog.state(), 0);
        // The text stays exactly as typed: an empty field is not filled in as 00.
        QCOMPARE(dialog.spinBox()->edit()->text(), text);
        QCOMPARE(dialog.callTheRollButton()->text(), VEMOWhiteBoardCallTheRollDialog::tr("Start Call The Roll"));
    }

    void classOfOne()
    {
        // The pick is random, so a single run could hit 01 by luck even if the range were off by
        // one.
        for (int i = 0; i < 20; ++i) {
            VEMOWhiteBoardCallTheRollDialog dialog;
            dialog.spinBox()->edit()->setText(QStringLiteral("01"));
            dialog.callTheRollButton()->click();
            QCOMPARE(dialog.spinBox()->edit()->text(), QStringLiteral("01"));
        }
    }

    void pickAndCallAgain()
    {
        VEMOWhiteBoardCallTheRollDialog dialog;
        dialog.spinBox()->edit()->setText(QStringLiteral("42"));
        // The dialog is never shown, so isVisible() would be false for its labels in any case.
        // isVisibleTo() tells whether the label would appear along with the dialog.
        QVERIFY(dialog.classLabel()->isVisibleTo(&dialog));
        dialog.callTheRollButton()->click();
        QCOMPARE(dialog.state(), 2);
        const int picked = dialog.spinBox()->edit()->text().toInt();
        QVERIFY(picked >= 1 && picked <= 42);
        // A pick below 10 keeps its leading zero.
        QCOMPARE(dialog.spinBox()->edit()->text().size(), 2);
        QVERIFY(dialog.spinBox()->edit()->isReadOnly());
        QVERIFY(!dialog.spinBox()->arrow(Arrow::TensUp)->isEnabled());
        QVERIFY(!dialog.classLabel()->isVisibleTo(&dialog));
        QVERIFY(!dialog.personLabel()->isVisibleTo(&dialog));
        QCOMPARE(dialog.callTheRollButton()->text(), VEMOWhiteBoardCallTheRollDialog::tr("Call The Roll Agian"));
        // Calling again shows the class size, not the pick.
        dialog.callTheRollButton()->click();
        QCOMPARE(dialog.state(), 0);
        // The pick has overwritten the class size in this field, so the dialog must have kept the
        // 42 apart to bring it back.
        QCOMPARE(dialog.spinBox()->edit()->text(), QStringLiteral("42"));
        QVERIFY(!dialog.spinBox()->edit()->isReadOnly());
        QVERIFY(dialog.spinBox()->arrow(Arrow::OnesDown)->isEnabled());
    }

    // Every number of the class comes up, and nothing outside it.
    void picksCoverTheClass()
    {
        QSet<int> seen;
        // With 2000 draws from 7 numbers, the chance of one never coming up is negligible, so the
        // test does not fail at random.
        for (int i = 0; i < 2000; ++i) {
            const int n = VEMOWhiteBoardCallTheRollDialog::pick(7);
            QVERIFY(n >= 1 && n <= 7);
            seen.insert(n);
        }
        QCOMPARE(seen.size(), 7);
        // With nobody to pick, the result is 0, which is outside the valid range of 1 to n.
        QCOMPARE(VEMOWhiteBoardCallTheRollDialog::pick(0), 0);
        QCOMPARE(VEMOWhiteBoardCallTheRollDialog::pick(-3), 0);
    }

    // One source for the whole run: a new dialog goes on with the sequence, it does not start
    // it again.
    void dialogsShareOneSequence()
    {
        QRandomGenerator &source = VEMOWhiteBoardCallTheRollDialog::randomSource();
        QCOMPARE(&VEMOWhiteBoardCallTheRollDialog::randomSource(), &source);
        // Seeds the shared source itself, held by reference. It stays on this sequence after the
        // test ends.
        source.seed(1234);
        // A second generator with the same seed foretells the picks. The two stay in step as long
        // as a dialog draws exactly one number per pick.
        QRandomGenerator expected(1234);
        for (int round = 0; round < 5; ++round) {
            VEMOWhiteBoardCallTheRollDialog dialog;
            dialog.spinBox()->edit()->setText(QStringLiteral("99"));
            dialog.callTheRollButton()->click();
            // bounded(99u) yields 0 to 98, and adding 1 gives numbers from 1 to 99. A dialog that
            // seeded the source anew would repeat the first number and fail in a later round.
            QCOMPARE(dialog.spinBox()->edit()->text().toInt(), 1 + int(expected.bounded(99u)));
        }
    }

    void validatorAllowsTwoDigits()
    {
        VEMOWhiteBoard_CallTheRollSpinBox box;
        box.edit()->clear();
        QTest::keyClicks(box.edit(), QStringLiteral("1a2\"3"));
        // The letter and the quote are dropped, 1 and 2 go in, and 3 is refused because the field
        // is full; it does not replace a digit.
        QCOMPARE(box.edit()->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestWhiteBoardRollCall)
#include "tst_whiteboardrollcall.moc"
