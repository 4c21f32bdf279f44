/*
 * Draws a tool button as a centred black disc that grows with the width it stands for.
 */
#include "vemopenwidthbutton.h"

#include <QPainter>

VEMOPenWidthButton::VEMOPenWidthButton(QWidget *parent) : QToolButton(parent)
{
}

void VEMOPenWidthButton::setWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    update();
}

void VEMOPenWidthButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // Integer division: width 15 gives radius 7, a disc 14 across.
    const int radius = m_width / 2;
    painter.drawEllipse(QPointF(QRectF(rect()).center()), radius, radius);
}
