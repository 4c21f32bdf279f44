/*
 * Remembers the watched widget that last received a focus-in event, without consuming the event.
 */
#include "lastfocusbox.h"

#include <QEvent>

LastFocusBox::LastFocusBox(QWidget *editor)
    : QObject(editor)
    , m_editor(editor)
{
}

void LastFocusBox::watch(QWidget *field)
{
    if (field)
        field->installEventFilter(this);
}

QWidget *LastFocusBox::widget() const
{
    // The QPointer clears itself when the field is destroyed, and the editor's focus widget,
    // possibly null, answers again.
    return m_last ? m_last.data() : m_editor->focusWidget();
}

bool LastFocusBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *field = qobject_cast<QWidget *>(watched))
            m_last = field;
    }
    return QObject::eventFilter(watched, event);
}
