#pragma once

#include <QColor>
#include <QToolButton>

// A colour swatch of the capture's colour panel; a white outline marks the checked one.
class VEMOCaptureScreen_ColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreen_ColorButton(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
