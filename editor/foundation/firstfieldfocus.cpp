#include "firstfieldfocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool takesTyping(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

} // namespace

FirstFieldFocus::FirstFieldFocus(QWidget *box)
    : QObject(box)
{
    box->installEventFilter(this);
}

void FirstFieldFocus::install(QWidget *box)
{
    if (box && !box->findChild<FirstFieldFocus *>(QString(), Qt::FindDirectChildrenOnly))
        new FirstFieldFocus(box);
}

QWidget *FirstFieldFocus::firstField(const QWidget *box)
{
    // The tab order of a window is a ring through its widgets, the window included.
    for (QWidget *widget = box->nextInFocusChain(); widget && widget != box; widget = widget->nextInFocusChain()) {
        if (box->isAncestorOf(widget) && widget->isVisibleTo(box) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) && takesTyping(widget))
            return widget;
    }
    return nullptr;
}

bool FirstFieldFocus::give(QWidget *area)
{
    QWidget *field = area ? firstField(area) : nullptr;
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return field;
}

bool FirstFieldFocus::eventFilter(QObject *watched, QEvent *event)
{
    // Show comes before the window is up: the field is the one its activation gives the focus,
    // and the activation is asked for once the window is there. Only a showing of the box's own:
    // the window system's (the box's window restored after it was minimised) leaves the focus
    // where she had it.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent()) {
        auto *box = static_cast<QWidget *>(watched);
        if (give(box))
            box->activateWindow();
    }
    return QObject::eventFilter(watched, event);
}
