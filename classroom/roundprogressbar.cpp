/*
 * Shows a picture stretched over the widget with a percentage on top; the setters store their
 * value and schedule the repaint that reads it.
 */
#include "roundprogressbar.h"

#include <QFont>
#include <QPainter>

RoundProgressBar::RoundProgressBar(QWidget *parent) : QWidget(parent)
{
}

void RoundProgressBar::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void RoundProgressBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QString RoundProgressBar::percentText() const
{
    // The cast cuts rather than rounds, so 0.999 shows as "99%".
    return QStringLiteral("%1%").arg(int(m_value * 100));
}

void RoundProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);

    painter.setPen(QPen(QColor(QStringLiteral("#1da2fb")), 1));
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    // Lowering only the top edge by 30 moves the centred text down by 15 pixels.
    painter.drawText(rect().adjusted(0, 30, 0, 0), Qt::AlignCenter, percentText());
}
