// Which text box of an editor the window's text tools act on: the box that took the focus
// last, chosen by the role the box was given when it was made (never by its name), however
// the focus arrives: by focus events alone (as the page contract sends them), by the focus
// widget alone (a window that is not active gets no focus events), or in an active window.

#include <QtTest>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "tooltextfocus.h"

namespace {

enum class Arrival { Events, FocusWidgetOnly, ActiveWindow };

// An editor with two tool boxes (one of them named as no text box is), a line edit, a box
// named like a tool box that was never made one, and a button.
struct Editor
{
    QWidget window;
    ToolTextFocus *focus = new ToolTextFocus(&window);
    QPointer<QTextEdit> first = new QTextEdit(&window);
    QPointer<QTextEdit> second = new QTextEdit(&window);
    QLineEdit *line = new QLineEdit(&window);
    QTextEdit *stray = new QTextEdit(&window);
    QPushButton *button = new QPushButton(&window);

    Editor()
    {
        window.setObjectName("CEditor");
        first->setObjectName("textEdit_title");
        second->setObjectName("content");
        line->setObjectName("lineEdit_footer");
        stray->setObjectName("textEdit_stray");
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(line),
                           static_cast<QWidget *>(stray), static_cast<QWidget *>(button)})
            layout->addWidget(w);
        focus->addBox(first);
        focus->addBox(second);
        focus->watch(line);
        focus->watch(stray);
    }
};

// Gives w the focus the way arrival says; false when the window system did not.
bool give(QWidget *w, Arrival arrival)
{
    switch (arrival) {
    case Arrival::Events: {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(w, &in);
        return true;
    }
    case Arrival::FocusWidgetOnly:
        w->setFocus(Qt::MouseFocusReason);
        return !w->window()->isActiveWindow();
    case Arrival::ActiveWindow:
        if (!w->window()->isActiveWindow()) {
            w->window()->activateWindow();
            if (!QTest::qWaitForWindowActive(w->window()))
                return false;
        }
        w->setFocus(Qt::MouseFocusReason);
        return w->hasFocus();
    }
    return false;
}

} // namespace

class TstToolTextFocus : public QObject
{
    Q_OBJECT

private slots:
    void followsTheFocus_data()
    {
        QTest::addColumn<int>("arrival");
        QTest::newRow("focus events") << int(Arrival::Events);
        QTest::newRow("focus widget of a window not active") << int(Arrival::FocusWidgetOnly);
        QTest::newRow("active window") << int(Arrival::ActiveWindow);
    }
    void followsTheFocus()
    {
        QFETCH(int, arrival);
        const auto how = Arrival(arrival);
        Editor editor;
        QWidget other;
        auto *otherField = new QLineEdit(&other);
        QCOMPARE(editor.focus->box(), nullptr);
        if (how == Arrival::ActiveWindow) {
            editor.window.show();
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
            QVERIFY(QTest::qWaitForWindowExposed(&other));
        }

        // Among the tool boxes, the one that took the focus last, whatever its name.
        QVERIFY(give(editor.first, how));
        QCOMPARE(editor.focus->box(), editor.first.data());
        QVERIFY(give(editor.second, how));
        QCOMPARE(editor.focus->box(), editor.second.data());
        // Another field of the editor: no box.
        QVERIFY(give(editor.line, how));
        QCOMPARE(editor.focus->box(), nullptr);
        QVERIFY(give(editor.first, how));
        QCOMPARE(editor.focus->box(), editor.first.data());
        // A box named as the tool boxes are but never made one: no box.
        QVERIFY(give(editor.stray, how));
        QCOMPARE(editor.focus->box(), nullptr);
        QVERIFY(give(editor.second, how));
        QCOMPARE(editor.focus->box(), editor.second.data());
        // A button of the editor: the box stays (a window that is not active moves its focus
        // widget alone, which then is the button: no box is known).
        if (how != Arrival::FocusWidgetOnly) {
            QVERIFY(give(editor.button, how));
            QCOMPARE(editor.focus->box(), editor.second.data());
        }
        // Another window's field (the window's tool bar, a pop-up): the box stays.
        QVERIFY(give(otherField, how));
        QCOMPARE(editor.focus->box(), editor.second.data());
        // The box gone (its row deleted): none.
        delete editor.second;
        QCOMPARE(editor.focus->box(), nullptr);
        QVERIFY(give(editor.first, how));
        QCOMPARE(editor.focus->box(), editor.first.data());
    }

    // The box whose selection changed is the one the teacher works in, before any focus
    // event; a later move of the focus wins over it.
    void takenWithoutFocus()
    {
        Editor editor;
        editor.first->setFocus();
        QCOMPARE(editor.focus->box(), editor.first.data());
        editor.focus->take(editor.second);
        QCOMPARE(editor.focus->box(), editor.second.data());
        editor.line->setFocus();
        QCOMPARE(editor.focus->box(), nullptr);
        editor.focus->take(editor.first);
        QCOMPARE(editor.focus->box(), editor.first.data());
    }

    void roleIsGivenNotNamed()
    {
        Editor editor;
        QVERIFY(ToolTextFocus::isToolBox(editor.first));
        QVERIFY(ToolTextFocus::isToolBox(editor.second));
        QVERIFY(!ToolTextFocus::isToolBox(editor.stray));
        QVERIFY(!ToolTextFocus::isToolBox(editor.line));
        QVERIFY(!ToolTextFocus::isToolBox(nullptr));
    }
};

QTEST_MAIN(TstToolTextFocus)
#include "tst_tooltextfocus.moc"
