/*
 * Draws a checkable button as a filled dot in its centre. The setters of the drawn values repaint
 * only on a real change.
 */
#include "vemowhiteboard_penwidthbutton.h"

#include <QPainter>

VEMOWhiteBoard_PenWidthButton::VEMOWhiteBoard_PenWidthButton(QWidget *parent) : QToolButton(parent)
{
    setCheckable(true);
}

void VEMOWhiteBoard_PenWidthButton::setUiRadius(int radius)
{
    if (radius == m_uiRadius)
        return;
    m_uiRadius = radius;
    update();
}

void VEMOWhiteBoard_PenWidthButton::setUiColor(const QColor &color)
{
    if (color == m_uiColor)
        return;
    m_uiColor = color;
    update();
}

void VEMOWhiteBoard_PenWidthButton::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

// The base class is not called, so an icon or text set on the button is not shown.
void VEMOWhiteBoard_PenWidthButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_uiColor);
    // The centre is taken in floating point: 24 for a width of 48, where the integer rectangle
    // gives 23. A radius of 4 makes a dot 8 px across.
    painter.drawEllipse(QRectF(rect()).center(), m_uiRadius, m_uiRadius);
    if (isChecked()) {
        painter.setPen(QPen(QBrush(m_borderColor), 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect());
    }
}
