#include "vemowhiteboard_plaintextedit.h"

#include <QInputMethodEvent>

VEMOWhiteBoard_PlainTextEdit::VEMOWhiteBoard_PlainTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
}

void VEMOWhiteBoard_PlainTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit focusOut();
}

void VEMOWhiteBoard_PlainTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        QPlainTextEdit::inputMethodEvent(event);
}
