#pragma once

#include <QDialog>

// One grey pane of the masks laid over the page around a hole.
class VEMOMainWindowMask : public QDialog
{
    Q_OBJECT
public:
    explicit VEMOMainWindowMask(QWidget *parent = nullptr);
};
