// A pop-up with the editor's look opens with the focus in its first field at every showing, so
// that what the teacher types at once goes there; the keys go to whatever has the focus.

#include "testpopup.h"

#include <QApplication>
#include <QtTest>

namespace {

// QTest's keys go to the focus widget when they name no widget.
QWidget *const kTheFocus = nullptr;

} // namespace

class TstPopupLook : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheFocusInItsFirstField_data()
    {
        QTest::addColumn<QString>("shape");    // the title: "" as made, "read only", "hidden", "disabled"
        QTest::addColumn<QString>("closing");  // how the teacher closed the pop-up the last time
        QTest::addColumn<QString>("field");    // the widget that has the focus at every showing

        QTest::newRow("closed by its OK") << "" << "ok" << "title";
        QTest::newRow("closed by Esc in the content") << "" << "esc in content" << "title";
        QTest::newRow("a read only title") << "read only" << "ok" << "content";
        QTest::newRow("a hidden title") << "hidden" << "ok" << "content";
        QTest::newRow("a disabled title") << "disabled" << "ok" << "content";
    }
    void opensWithTheFocusInItsFirstField()
    {
        QFETCH(QString, shape);
        QFETCH(QString, closing);
        QFETCH(QString, field);

        Popup popup;
        if (shape == "read only")
            popup.title->setReadOnly(true);
        if (shape == "hidden")
            popup.title->hide();
        if (shape == "disabled")
            popup.title->setEnabled(false);

        // The window the pop-up stands over: the window system makes it active again when the
        // pop-up closes.
        QWidget window;
        window.resize(400, 300);
        window.show();
        for (int showing = 0; showing < 3; ++showing) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Every opening starts from an empty form, as the editor's pop-ups do.
            popup.title->clear();
            popup.content->clear();
            popup.dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&popup.dialog));
            const QString showingText = QStringLiteral("showing %1").arg(showing + 1);
            QTRY_VERIFY2(QApplication::focusWidget(), qPrintable(showingText));
            QVERIFY2(QApplication::focusWidget()->objectName() == field,
                     qPrintable(showingText + ": " + QApplication::focusWidget()->objectName()));
            const QString keys = QStringLiteral("ab%1").arg(showing);
            QTest::keyClicks(kTheFocus, keys);
            QCOMPARE(popup.textOf(field), keys);
            if (closing == "ok") {
                QTest::mouseClick(popup.ok, Qt::LeftButton);
            } else {
                QTest::mouseClick(popup.content->viewport(), Qt::LeftButton);
                QCOMPARE(QApplication::focusWidget(), popup.content);
                QTest::keyClick(kTheFocus, Qt::Key_Escape);
            }
            QTRY_VERIFY(!popup.dialog.isVisible());
        }
    }

    // Her box minimised and restored (its window shown again by the window system, not the box
    // shown anew): her typing goes on where she was, not into its first field.
    void aRestoredBoxKeepsHerFocus()
    {
        Popup popup;
        popup.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&popup.dialog));
        QTest::keyClicks(kTheFocus, QStringLiteral("ab"));
        QTest::mouseClick(popup.content->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), popup.content);
        QTest::keyClicks(kTheFocus, QStringLiteral("cd"));

        popup.dialog.setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(popup.dialog.isMinimized());
        popup.dialog.setWindowState(Qt::WindowNoState);
        popup.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&popup.dialog));
        QCOMPARE(popup.dialog.focusWidget(), popup.content);
        QTest::keyClicks(kTheFocus, QStringLiteral("ef"));
        QCOMPARE(popup.title->text(), QStringLiteral("ab"));
        QCOMPARE(popup.content->toPlainText(), QStringLiteral("cdef"));

        // Shown anew after it closed: the first field again.
        popup.dialog.hide();
        popup.dialog.show();
        QCOMPARE(popup.dialog.focusWidget(), popup.title);
    }
};

QTEST_MAIN(TstPopupLook)
#include "tst_popuplook.moc"
