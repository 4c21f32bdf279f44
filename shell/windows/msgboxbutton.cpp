/*
 * Hands text and parent to QPushButton and adds nothing more.
 */
#include "msgboxbutton.h"

MsgBoxButton::MsgBoxButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
}
