/*
 * Lays out and paints plain multi-line text. The setters for text, font and margin each remeasure
 * the rect, while the colour needs only a repaint. Painting splits the text anew and steps down by
 * the same line spacing that the measuring used.
 */
#include "vemotextitem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

VEMOTextItem::VEMOTextItem(QGraphicsItem *parent) : VEMOBaseItem(parent)
{
}

void VEMOTextItem::setText(const QString &text)
{
    // Must precede updateRect, which overwrites the rect that boundingRect returns.
    prepareGeometryChange();
    m_text = text;
    updateRect();
    update();
}

void VEMOTextItem::setFont(const QFont &font)
{
    prepareGeometryChange();
    m_font = font;
    updateRect();
    update();
}

void VEMOTextItem::setDocMargin(double margin)
{
    prepareGeometryChange();
    m_docMargin = margin;
    updateRect();
    update();
}

void VEMOTextItem::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void VEMOTextItem::updateRect()
{
    // Measured character by character, as the in-place editor measured it while typing, so
    // the finished text takes the editor's size.
    const QFontMetricsF metrics(m_font);
    // Starts at one, so an empty text still gets a rect one line high.
    int lines = 1;
    qreal widest = 0;
    qreal current = 0;
    for (int i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == QLatin1Char('\n')) {
            ++lines;
            widest = std::max(current, widest);
            current = 0;
        } else if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate()) {
            // A surrogate pair is one character and is measured whole; its second half is then
            // skipped.
            current += metrics.horizontalAdvance(m_text.mid(i, 2));
            ++i;
        } else {
            current += metrics.horizontalAdvance(c);
        }
    }
    // The last line has no line feed after it to move its width into widest, so it is compared
    // here.
    const qreal width = std::max(current, widest) + 2 * m_docMargin;
    // The text height is cut to whole units before the margins are added: two lines of 18.6 give
    // 37, plus 8 makes 45.
    const qreal height = int(lines * metrics.lineSpacing()) + 2 * m_docMargin;
    m_rect = QRectF(0, 0, width, height);
}

QStringList VEMOTextItem::drawnLines(const QString &text)
{
    QStringList pieces = text.split(QLatin1Char('\n'));
    // Drops just one empty piece: "a\n\n" keeps "a" and an empty line, and an empty text draws
    // nothing. The rect still counts the dropped line.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

void VEMOTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(QPen(QBrush(m_textColor, Qt::SolidPattern), 1));
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const int x = int(m_docMargin);
    // drawText takes the baseline, hence the ascent. Each step is cut to an integer again, so
    // fractions of the spacing do not add up.
    int y = int(metrics.ascent() + m_docMargin);
    for (const QString &piece : drawnLines(m_text)) {
        painter->drawText(x, y, piece);
        y = int(y + metrics.lineSpacing());
    }
}
