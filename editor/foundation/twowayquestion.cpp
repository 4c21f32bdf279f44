#include "twowayquestion.h"

#include "dialogrunner.h"
#include "editorglobals.h"
#include "filework.h"
#include "frmmessageboxdialog.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// How far from the pointer the acting button stays (a hand that moves a little between two
// clicks still misses it).
const int kPointerMargin = 16;
// Room the message box's rounded buttons keep at their two ends.
const int kRoundEnds = 36;

// Moves its box off the pointer once, as the box shows.
class PlaceOnShow : public QObject
{
public:
    PlaceOnShow(QWidget *box, QWidget *act) : QObject(box), m_act(act) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            TwoWayQuestion::placeAwayFromPointer(static_cast<QWidget *>(watched), m_act);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_act;
};

} // namespace

bool TwoWayQuestion::ask(const QString &text, const QString &act, const QString &keep, Place place)
{
    // Asked from a save's file work too: she answers in the window while the work waits.
    return FileWork::onWindow([&] { return askHere(text, act, keep, place); });
}

bool TwoWayQuestion::askHere(const QString &text, const QString &act, const QString &keep, Place place)
{
    g_messageBoxCode = -1;   // no action of its own: the answer is read below
    FrmMessageBoxDialog box;
    box.setMessage(text, 0);
    box.setButtonText(act);
    box.setCancelButtonText(keep);
    auto *ok = box.findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
    auto *cancel = box.findChild<QPushButton *>(QStringLiteral("pushButton_cancel"));
    if (ok && cancel) {
        // An answer's words stay clear of the button's round ends.
        for (QPushButton *button : {ok, cancel})
            button->setMinimumWidth(qMax(button->minimumWidth(), button->fontMetrics().horizontalAdvance(button->text()) + kRoundEnds));
        ok->setAutoDefault(false);
        cancel->setDefault(true);
        cancel->setFocus();
        // Placed when it shows: laid out at its size and where Qt puts it, before it is on screen.
        if (place == Place::AwayFromPointer)
            box.installEventFilter(new PlaceOnShow(&box, ok));
    }
    DialogRunner::exec(&box);
    return box.confirmed();
}

void TwoWayQuestion::placeAwayFromPointer(QWidget *box, QWidget *act)
{
    const QPoint pointer = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = box->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Where Qt puts a box of no window of its own (it would do so after this): the middle of the
    // screen.
    if (!box->testAttribute(Qt::WA_Moved) && area.isValid()) {
        QRect centred(QPoint(0, 0), box->size());
        centred.moveCenter(area.center());
        box->move(centred.topLeft());
    }
    const QRect frame = box->frameGeometry();
    // The button on the screen, with room around it for a hand that moves a little.
    const QRect button = QRect(act->mapTo(box, QPoint(0, 0)) + box->geometry().topLeft(), act->size())
                             .adjusted(-kPointerMargin, -kPointerMargin, kPointerMargin, kPointerMargin);
    if (!button.contains(pointer))
        return;
    // Up until the button is above the pointer; where the screen ends there, down until it is
    // below it.
    const int up = pointer.y() - button.bottom() - 1;
    const int down = pointer.y() - button.top() + 1;
    const int dy = !area.isValid() || frame.top() + up >= area.top() ? up : down;
    box->move(box->pos() + QPoint(0, dy));
}
