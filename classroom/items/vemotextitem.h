#pragma once

#include "vemobaseitem.h"

#include <QColor>
#include <QFont>

// A finished text of the capture: plain lines in one font and colour. Its position is the
// top-left corner of its rect, which always starts at (0,0) and holds the text plus the
// margin on every side.
class VEMOTextItem : public VEMOBaseItem
{
public:
    explicit VEMOTextItem(QGraphicsItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    void setDocMargin(double margin);
    double docMargin() const { return m_docMargin; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    QRectF rect() const { return m_rect; }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return VEMOTextItemType; }

    // The lines paint draws: the text split at line feeds, an empty last piece left out.
    static QStringList drawnLines(const QString &text);

private:
    void updateRect();

    QColor m_textColor;
    QFont m_font;
    QString m_text;
    double m_docMargin = 4.0;
    QRectF m_rect;
};
