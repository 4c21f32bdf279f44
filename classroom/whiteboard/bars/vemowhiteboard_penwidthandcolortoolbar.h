#pragma once

#include <QWidget>

class VEMOWhiteBoard_ColorToolBar;
class VEMOWhiteBoard_PenWidthToolBar;

// The pen tool's property bar: pen widths, then colours. The owner reaches the inner bars and wires them itself.
class VEMOWhiteBoard_PenWidthAndColorToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_PenWidthAndColorToolBar(QWidget *parent = nullptr);

    VEMOWhiteBoard_PenWidthToolBar *penWidthToolBar() const { return m_inner; }
    VEMOWhiteBoard_ColorToolBar *colorToolBar() const { return m_colorToolBar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VEMOWhiteBoard_PenWidthToolBar *m_inner;
    VEMOWhiteBoard_ColorToolBar *m_colorToolBar;
};
