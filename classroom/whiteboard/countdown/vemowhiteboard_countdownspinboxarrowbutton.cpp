/*
 * Paints the button entirely by itself, without the base class's drawing, while clicks and the
 * enabled state still come from QToolButton.
 */
#include "vemowhiteboard_countdownspinboxarrowbutton.h"

#include <QPainter>

VEMOWhiteBoard_CountDownSpinBoxArrowButton::VEMOWhiteBoard_CountDownSpinBoxArrowButton(Direction direction,
                                                                                       QWidget *parent)
    : QToolButton(parent), m_direction(direction)
{
}

void VEMOWhiteBoard_CountDownSpinBoxArrowButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!isEnabled())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (underMouse())
        painter.fillRect(rect(), QColor(QStringLiteral("#f0f0f0")));
    const int w = width();
    const int h = height();
    // Left corner of a base 2h wide, centred. With w 60 and h 20 it is 10, so the base runs from
    // 10 to 50 and the tip sits at 30.
    const int a = (w - 2 * h) / 2;
    QPolygon triangle;
    if (m_direction == Up)
        triangle << QPoint(w / 2, 0) << QPoint(a, h) << QPoint(a + 2 * h, h);
    else
        triangle << QPoint(w / 2, h) << QPoint(a, 0) << QPoint(a + 2 * h, 0);
    painter.setBrush(QColor(QStringLiteral("#579DED")));
    painter.drawPolygon(triangle);
}
