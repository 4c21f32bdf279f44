/*
 * Remembers the watched widget that last took focus, passing every event on to the base filter.
 */
#include "lastfocus.h"

#include <QEvent>

LastFocus::LastFocus(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
}

void LastFocus::watch(QWidget *widget)
{
    if (widget)
        widget->installEventFilter(this);
}

QWidget *LastFocus::widget() const
{
    // The QPointer turns null when its widget is deleted, and the dialog answers instead.
    if (m_last)
        return m_last.data();
    return m_dialog->focusWidget();
}

bool LastFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *widget = qobject_cast<QWidget *>(watched))
            m_last = widget;
    }
    return QObject::eventFilter(watched, event);
}
