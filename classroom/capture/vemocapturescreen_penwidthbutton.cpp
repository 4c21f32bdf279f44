/*
 * Draws a dot whose size is set apart from the pen width it reports.
 */
#include "vemocapturescreen_penwidthbutton.h"

#include <QPainter>

VEMOCaptureScreen_PenWidthButton::VEMOCaptureScreen_PenWidthButton(QWidget *parent) : QToolButton(parent)
{
    setCheckable(true);
    setFixedSize(32, 32);
}

void VEMOCaptureScreen_PenWidthButton::setDotRadius(int radius)
{
    m_dotRadius = radius;
    update();
}

void VEMOCaptureScreen_PenWidthButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QBrush(QColor(QStringLiteral("#007ACC"))) : QBrush(Qt::gray));
    // The radius counts each way from the centre: 8 gives a dot 16 pixels across in the 32-pixel
    // button.
    painter.drawEllipse(QPointF(rect().center()), m_dotRadius, m_dotRadius);
}
