#include "roundprogressbar.h"

#include <QFont>
#include <QPainter>

#include <cmath>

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
    // Fractions like 57/100 are a hair below their percentage in binary: without the
    // tolerance they would be cut to one percent less.
    return QStringLiteral("%1%").arg(int(std::floor(m_value * 100 + 1e-9)));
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
    painter.drawText(rect().adjusted(0, 30, 0, 0), Qt::AlignCenter, percentText());
}
