#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's green title bar with its picture at the right edge.
class VEMOMainWindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOMainWindowTitleBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};
