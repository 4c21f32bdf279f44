#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QRandomGenerator;
class QToolButton;
class VEMOWhiteBoard_CallTheRollSpinBox;

// The roll call: the teacher sets the class size and starts; the field then shows a number
// from 1 to the class size, and the button offers to call again. Dragged by any free spot.
class VEMOWhiteBoardCallTheRollDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoardCallTheRollDialog(QWidget *parent = nullptr);
    ~VEMOWhiteBoardCallTheRollDialog() override;

    VEMOWhiteBoard_CallTheRollSpinBox *spinBox() const { return m_spinBox; }
    QToolButton *callTheRollButton() const { return m_callButton; }
    QToolButton *closeButton() const { return m_closeButton; }
    QLabel *classLabel() const { return m_label1; }
    QLabel *personLabel() const { return m_label2; }
    // 0 ready, 2 result shown.
    int state() const { return m_state; }

    // The picks of every roll call of this run come from here: seeded once when the program
    // first calls the roll, so each run (and each lesson) gets its own sequence.
    static QRandomGenerator &randomSource();
    // A number from 1 to classSize, or 0 for a class size below 1.
    static int pick(int classSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void roll();
    void setState(int state);

    QToolButton *m_closeButton;
    QLabel *m_label1;
    QLabel *m_label2;
    VEMOWhiteBoard_CallTheRollSpinBox *m_spinBox;
    QToolButton *m_callButton;
    bool m_dragging = false;
    QPoint m_pressOffset;
    int m_classSize = 0;
    int m_state = 0;
};
