#pragma once

#include <QWidget>

// The player's title bar: solid black.
class VEMOFlashPlayerTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOFlashPlayerTitleBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
