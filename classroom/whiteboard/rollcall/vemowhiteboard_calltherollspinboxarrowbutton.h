#pragma once

#include <QToolButton>

// An arrow of the roll call's number field: a blue triangle, nothing while disabled.
class VEMOWhiteBoard_CallTheRollSpinBoxArrowButton : public QToolButton
{
    Q_OBJECT
public:
    enum Direction { Up = 0, Down = 1 };

    explicit VEMOWhiteBoard_CallTheRollSpinBoxArrowButton(Direction direction, QWidget *parent = nullptr);

    Direction direction() const { return m_direction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Direction m_direction;
};
