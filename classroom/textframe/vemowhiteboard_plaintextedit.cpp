/*
 * Filters two events around the base field: a focus loss is signalled after the base has handled
 * it, and input-method events without committed text are dropped.
 */
#include "vemowhiteboard_plaintextedit.h"

#include <QInputMethodEvent>

VEMOWhiteBoard_PlainTextEdit::VEMOWhiteBoard_PlainTextEdit(QWidget *parent) : PlainTextField(parent)
{
    setNoticeBeside(true);
}

void VEMOWhiteBoard_PlainTextEdit::focusOutEvent(QFocusEvent *event)
{
    PlainTextField::focusOutEvent(event);
    emit focusOut();
}

void VEMOWhiteBoard_PlainTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        PlainTextField::inputMethodEvent(event);
}
