/*
 * Paints a fixed 32-pixel swatch itself, without the usual tool button look.
 */
#include "vemocapturescreen_colorbutton.h"

#include <QPainter>

VEMOCaptureScreen_ColorButton::VEMOCaptureScreen_ColorButton(QWidget *parent) : QToolButton(parent)
{
    setCheckable(true);
    setFixedSize(32, 32);
}

void VEMOCaptureScreen_ColorButton::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void VEMOCaptureScreen_ColorButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setBrush(QBrush(m_color, Qt::SolidPattern));
    if (isChecked())
        painter.setPen(QPen(QColor(Qt::white), 1));
    else
        painter.setPen(Qt::NoPen);
    // A 1-pixel outline reaches one pixel past its rectangle, so at 32 wide a 31-wide rectangle
    // keeps the right and bottom lines inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
