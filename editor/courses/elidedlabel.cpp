/*
 * Keeps the whole text apart from what QLabel shows: m_fullText feeds the preferred width, and
 * updateShownText cuts it anew when text, size, font or style changes. Text has to come in through
 * setFullText, since one set directly is overwritten at the next update.
 */
#include "elidedlabel.h"

#include "tooltiptext.h"

#include <QEvent>
#include <QFontMetrics>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(ToolTipText::plain(text));
    updateShownText();
    // The preferred width can change even when the shown text does not.
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few characters and the ellipsis, whatever the length of the text.
    const QFontMetrics metrics(font());
    const QMargins m = contentsMargins();
    return QSize(metrics.horizontalAdvance(QStringLiteral("MM…")) + m.left() + m.right(),
                 QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins m = contentsMargins();
    // Measured on the full text: a hint from the shortened one would never ask for the lost width
    // back.
    return QSize(metrics.horizontalAdvance(m_fullText) + m.left() + m.right() + 2, QLabel::sizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateShownText();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateShownText();
}

void ElidedLabel::updateShownText()
{
    const int width = contentsRect().width();
    const QString shown = width > 0 ? QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, width) : m_fullText;
    // Setting text makes QLabel ask for a new layout, so an unchanged one is not set again.
    if (shown != text())
        QLabel::setText(shown);
}
