#pragma once

#include <QLineEdit>

// A count-down digit's field: its one digit stays selected, so typing replaces it.
class VEMOWhiteBoard_CountDownSpinBoxEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_CountDownSpinBoxEdit(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
