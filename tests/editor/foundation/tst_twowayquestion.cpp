// The editor's two-way question: whatever is pressed in a hurry (Enter, Escape, the close mark)
// keeps; only the acting button acts, and, where asked, it never comes up under the pointer.

#include "dialogrunner.h"
#include "frmmessageboxdialog.h"
#include "twowayquestion.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

class TstTwoWayQuestion : public QObject
{
    Q_OBJECT

    // The box as it showed: its message, its buttons' texts, its acting button on the screen.
    QString m_message;
    QString m_act;
    QString m_keep;
    QRect m_actOnScreen;

    // Asks, the box answered from within its own event loop by answer.
    bool ask(TwoWayQuestion::Place place, const std::function<void(QDialog *)> &answer)
    {
        DialogRunner::setRunner([this, answer](QDialog *box) {
            QTimer::singleShot(0, box, [this, box, answer] {
                m_message = box->findChild<QLabel *>("label_message")->text();
                auto *ok = box->findChild<QPushButton *>("pushButton_ok");
                m_act = ok->text();
                m_keep = box->findChild<QPushButton *>("pushButton_cancel")->text();
                m_actOnScreen = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                answer(box);
                if (box->isVisible())
                    box->reject();
            });
            box->exec();
            return 0;
        });
        return TwoWayQuestion::ask("覆盖吗？", "覆盖", "保留", place);
    }

private slots:
    void cleanup() { DialogRunner::setRunner({}); }

    void onlyTheActingButtonActs_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("acts");
        QTest::newRow("Enter") << "Enter" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("the close mark") << "close" << false;
        QTest::newRow("the second answer") << "keep" << false;
        QTest::newRow("the first answer") << "act" << true;
    }
    void onlyTheActingButtonActs()
    {
        QFETCH(QString, press);
        QFETCH(bool, acts);
        const bool answer = ask(TwoWayQuestion::Place::Centred, [press](QDialog *box) {
            if (press == "Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (press == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == "close")
                QTest::mousePress(box->findChild<QLabel *>("label_popup_close"), Qt::LeftButton);
            else
                box->findChild<QPushButton *>(press == "act" ? "pushButton_ok" : "pushButton_cancel")->click();
        });
        QCOMPARE(answer, acts);
        QCOMPARE(m_message, QStringLiteral("覆盖吗？"));
        QCOMPARE(m_act, QStringLiteral("覆盖"));
        QCOMPARE(m_keep, QStringLiteral("保留"));
    }

    // The pointer where the acting button of a box in the middle of the screen lies.
    void actingButtonAwayFromThePointer()
    {
        ask(TwoWayQuestion::Place::Centred, [](QDialog *) {});
        QVERIFY(m_actOnScreen.isValid());
        QCursor::setPos(m_actOnScreen.center());
        if (QCursor::pos() != m_actOnScreen.center())
            QSKIP("the pointer cannot be moved on this platform");
        ask(TwoWayQuestion::Place::Centred, [](QDialog *) {});
        QVERIFY(m_actOnScreen.contains(QCursor::pos()));
        ask(TwoWayQuestion::Place::AwayFromPointer, [](QDialog *) {});
        QVERIFY(!m_actOnScreen.adjusted(-8, -8, 8, 8).contains(QCursor::pos()));
    }
};

QTEST_MAIN(TstTwoWayQuestion)
#include "tst_twowayquestion.moc"
