/*
 * Keeps the width a button stands for apart from the dot it shows. The pen width is only stored
 * and read back, while the radius and the two colours feed the painting.
 */
#pragma once

#include <QColor>
#include <QToolButton>

// A pen width of the pen-width bar, shown as a dot; outlined while checked.
class VEMOWhiteBoard_PenWidthButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(int uiRadius READ uiRadius WRITE setUiRadius)
    Q_PROPERTY(QColor uiColor READ uiColor WRITE setUiColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
public:
    explicit VEMOWhiteBoard_PenWidthButton(QWidget *parent = nullptr);

    int penWidth() const { return m_penWidth; }
    // Needs no update(), as paintEvent() does not read the width.
    void setPenWidth(int width) { m_penWidth = width; }
    int uiRadius() const { return m_uiRadius; }
    void setUiRadius(int radius);
    QColor uiColor() const { return m_uiColor; }
    void setUiColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_penWidth = 0;
    // Half the dot's width in pixels, not derived from m_penWidth; at 0 there is no dot to see.
    int m_uiRadius = 0;
    QColor m_uiColor{QStringLiteral("#e0e0e0")};
    QColor m_borderColor{QStringLiteral("#e0e0e0")};
};
