#pragma once

#include <QColor>
#include <QToolButton>

// A plain colour tile of the board's pen settings.
class VEMOColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit VEMOColorButton(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
