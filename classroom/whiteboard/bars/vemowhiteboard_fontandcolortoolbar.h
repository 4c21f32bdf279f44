#pragma once

#include <QWidget>

class VEMOWhiteBoard_ColorToolBar;
class VEMOWhiteBoard_FontToolBar;

// The text tool's property bar: the font, then colours. The owner reaches the inner bars and wires them itself.
class VEMOWhiteBoard_FontAndColorToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_FontAndColorToolBar(QWidget *parent = nullptr);

    VEMOWhiteBoard_FontToolBar *fontToolBar() const { return m_inner; }
    VEMOWhiteBoard_ColorToolBar *colorToolBar() const { return m_colorToolBar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VEMOWhiteBoard_FontToolBar *m_inner;
    VEMOWhiteBoard_ColorToolBar *m_colorToolBar;
};
