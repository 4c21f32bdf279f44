#pragma once

#include <QToolButton>

// An arrow over or under a count-down digit: a blue triangle twice as wide as high, nothing
// while disabled.
class VEMOWhiteBoard_CountDownSpinBoxArrowButton : public QToolButton
{
    Q_OBJECT
public:
    enum Direction { Up = 0, Down = 1 };

    explicit VEMOWhiteBoard_CountDownSpinBoxArrowButton(Direction direction, QWidget *parent = nullptr);

    Direction direction() const { return m_direction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Direction m_direction;
};
