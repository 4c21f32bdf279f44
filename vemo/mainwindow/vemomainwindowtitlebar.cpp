/*
 * Paints the bar by hand: a green fill across it, then the picture at its own width against the
 * right edge, stretched to the bar's height.
 */
#include "vemomainwindowtitlebar.h"

#include <QPainter>

VEMOMainWindowTitleBar::VEMOMainWindowTitleBar(QWidget *parent)
    : QWidget(parent), m_pixmap(QStringLiteral(":/resources/images/bg_titlebar.png"))
{
}

void VEMOMainWindowTitleBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), QColor(QStringLiteral("#8BD558")));
    // A bar 1000 wide with a picture 300 wide draws it from x = 700.
    painter.drawPixmap(QRect(width() - m_pixmap.width(), 0, m_pixmap.width(), height()), m_pixmap, m_pixmap.rect());
}
