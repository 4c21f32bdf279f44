/*
 * Lets QLineEdit handle focus, key and mouse release first and selects all afterwards, since the
 * base handling may move the cursor or drop the selection.
 */
#include "vemowhiteboard_countdownspinboxedit.h"

VEMOWhiteBoard_CountDownSpinBoxEdit::VEMOWhiteBoard_CountDownSpinBoxEdit(QWidget *parent) : QLineEdit(parent)
{
}

void VEMOWhiteBoard_CountDownSpinBoxEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

void VEMOWhiteBoard_CountDownSpinBoxEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    selectAll();
}

void VEMOWhiteBoard_CountDownSpinBoxEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    selectAll();
}
