#pragma once

#include <QToolButton>

// A dot that stands for a pen width in the capture's pen-width panel.
class VEMOCaptureScreen_PenWidthButton : public QToolButton
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreen_PenWidthButton(QWidget *parent = nullptr);

    void setPenWidth(int width) { m_penWidth = width; }
    int penWidth() const { return m_penWidth; }
    void setDotRadius(int radius);
    int dotRadius() const { return m_dotRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_penWidth = 0;
    int m_dotRadius = 0;
};
