/*
 * Declares a button that holds a fill and an outline colour and draws itself from them. As
 * properties, both can also be set by name, for example from a style sheet with qproperty-color.
 */
#pragma once

#include <QColor>
#include <QToolButton>

// A colour swatch of the colour bar; outlined while checked.
class VEMOWhiteBoard_ColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
public:
    explicit VEMOWhiteBoard_ColorButton(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Invalid until setColor() gives it a value.
    QColor m_color;
    QColor m_borderColor{QStringLiteral("#e0e0e0")};
};
