/*
 * Keeps a picture and a time, repaints when either is set, and reports clicks. It does not count
 * by itself: the time shown is whatever setTime last received.
 */
#include "vemowhiteboard_countdownprogressbar.h"

#include <QMouseEvent>
#include <QPainter>

VEMOWhiteBoard_CountDownProgressBar::VEMOWhiteBoard_CountDownProgressBar(QWidget *parent) : QWidget(parent)
{
}

void VEMOWhiteBoard_CountDownProgressBar::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void VEMOWhiteBoard_CountDownProgressBar::setTime(int minute, int second)
{
    m_minute = minute;
    m_second = second;
    update();
}

QString VEMOWhiteBoard_CountDownProgressBar::timeText() const
{
    // Pads both parts to two digits, so 5 and 7 give "05:07".
    return QString::asprintf("%02d:%02d", m_minute, m_second);
}

void VEMOWhiteBoard_CountDownProgressBar::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The widget that took the press also gets the release, even outside its area, so dragging off
    // before letting go cancels the click.
    if (rect().contains(event->pos()))
        emit clicked();
}

void VEMOWhiteBoard_CountDownProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(QPen(QBrush(QColor(QStringLiteral("#3e3e3e"))), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int w = width();
    const int h = height();
    // The text box leaves out the top quarter, which puts the text below the middle: at a height
    // of 80 it spans 20 to 80 and centres on 50.
    painter.drawText(QRect(0, h / 4, w, 3 * h / 4), Qt::AlignCenter, timeText());
}
