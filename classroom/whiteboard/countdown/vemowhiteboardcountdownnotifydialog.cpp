/*
 * Sets just a name, a translatable title and a starting size, adding no widgets.
 */
#include "vemowhiteboardcountdownnotifydialog.h"

VEMOWhiteBoardCountDownNotifyDialog::VEMOWhiteBoardCountDownNotifyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VEMOWhiteBoardCountDownNotifyDialog"));
    setWindowTitle(tr("Dialog"));
    resize(400, 300);
}
