/*
 * Paints a single filled triangle, up or down as fixed at construction, and leaves clicks and
 * enabling to QToolButton.
 */
#include "vemowhiteboard_calltherollspinboxarrowbutton.h"

#include <QPainter>

VEMOWhiteBoard_CallTheRollSpinBoxArrowButton::VEMOWhiteBoard_CallTheRollSpinBoxArrowButton(Direction direction,
                                                                                           QWidget *parent)
    : QToolButton(parent), m_direction(direction)
{
}

void VEMOWhiteBoard_CallTheRollSpinBoxArrowButton::paintEvent(QPaintEvent *event)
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
    // Centres a square of side w vertically: a 20 by 30 button gives m = 5, so the up triangle has
    // its base at y = 25 and its tip at (10, 5).
    const int m = (height() - w) / 2;
    QPolygon triangle;
    if (m_direction == Up)
        triangle << QPoint(0, w + m) << QPoint(w, w + m) << QPoint(w / 2, m);
    else
        triangle << QPoint(0, m) << QPoint(w, m) << QPoint(w / 2, w + m);
    painter.setBrush(QColor(QStringLiteral("#579DED")));
    painter.drawPolygon(triangle);
}
