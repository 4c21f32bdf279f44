#pragma once

#include <QDialog>

// An empty notice of the count-down; the player keeps it hidden.
class VEMOWhiteBoardCountDownNotifyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoardCountDownNotifyDialog(QWidget *parent = nullptr);
};
