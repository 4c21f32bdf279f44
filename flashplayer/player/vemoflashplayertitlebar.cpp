/*
 * Paints the widget's whole rectangle black on every paint event, whichever part of it was
 * exposed.
 */
#include "vemoflashplayertitlebar.h"

#include <QPainter>

VEMOFlashPlayerTitleBar::VEMOFlashPlayerTitleBar(QWidget *parent) : QWidget(parent)
{
}

void VEMOFlashPlayerTitleBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(rect());
}
