#include "completerclicks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

CompleterClicks::CompleterClicks(QCompleter *completer)
    : QObject(completer)
    , m_completer(completer)
{
}

void CompleterClicks::passThrough(QCompleter *completer)
{
    if (!completer || !completer->popup())
        return;
    auto *clicks = new CompleterClicks(completer);
    // The press is handed on here, once; the toolkit's own hand-over is not wanted beside it.
    completer->popup()->setAttribute(Qt::WA_NoMouseReplay);
    completer->popup()->installEventFilter(clicks);
}

bool CompleterClicks::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *list = m_completer->popup();
    if (watched != list || event->type() != QEvent::MouseButtonPress)
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    const QPoint global = press->globalPos();
    if (list->rect().contains(list->mapFromGlobal(global)))
        return false;
    list->hide();
    // The press goes to the window under it now that the list is gone, before its release
    // comes: the release then ends a click of whatever was pressed.
    QPointer<QWidget> target = QApplication::widgetAt(global);
    if (!target || !target->isEnabled())
        return true;
    // Nothing behind an open modal box is reached this way.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && target->window() != modal)
        return true;
    QWindow *window = target->window()->windowHandle();
    if (!window)
        return true;
    const QPointF local = window->mapFromGlobal(global);
    QMouseEvent replay(QEvent::MouseButtonPress, local, local, press->screenPos(), press->button(), press->buttons(),
                       press->modifiers(), press->source());
    replay.setTimestamp(press->timestamp());
    QCoreApplication::sendEvent(window, &replay);
    return true;
}
