/*
 * Paints a checkable button as a flat square of its colour. The setters repaint only on a real
 * change.
 */
#include "vemowhiteboard_colorbutton.h"

#include <QPainter>

VEMOWhiteBoard_ColorButton::VEMOWhiteBoard_ColorButton(QWidget *parent) : QToolButton(parent)
{
    setCheckable(true);
}

void VEMOWhiteBoard_ColorButton::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void VEMOWhiteBoard_ColorButton::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void VEMOWhiteBoard_ColorButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // The margin of 2 keeps the outline clear of the fill: a 48 x 48 button gets a 44 x 44 square.
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
    if (isChecked()) {
        painter.setPen(QPen(QBrush(m_borderColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen draws one pixel beyond the rectangle's size, hence the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
