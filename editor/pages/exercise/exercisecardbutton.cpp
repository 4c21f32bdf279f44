/*
 * Paints one of two pictures over the label, chosen at each paint by whether the pointer is on it;
 * entering and leaving only ask for a repaint.
 */
#include "exercisecardbutton.h"

#include <QPainter>
#include <qdrawutil.h>

ExerciseCardButton::ExerciseCardButton(const QPixmap &picture, const QPixmap &hoverPicture, QWidget *parent)
    : QLabel(parent)
    , m_picture(picture)
    , m_hoverPicture(hoverPicture)
{
}

void ExerciseCardButton::enterEvent(QEvent *event)
{
    QLabel::enterEvent(event);
    update();
}

void ExerciseCardButton::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    update();
}

void ExerciseCardButton::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    const QPixmap &picture = underMouse() ? m_hoverPicture : m_picture;
    QPainter painter(this);
    // As a border image is drawn: smoothly stretched over the whole label.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With empty margins there are no borders, so the whole picture fills the label whatever its
    // proportions.
    qDrawBorderPixmap(&painter, rect(), QMargins(), picture, picture.rect(), QMargins(), QTileRules(Qt::StretchTile));
}
