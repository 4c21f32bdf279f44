/*
 * Draws a tool button as one flat rectangle of its colour instead of the usual button look;
 * setting a different colour schedules a repaint.
 */
#include "vemocolorbutton.h"

#include <QPainter>

VEMOColorButton::VEMOColorButton(QWidget *parent) : QToolButton(parent)
{
}

void VEMOColorButton::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void VEMOColorButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_color, Qt::SolidPattern));
    painter.drawRect(rect());
}
