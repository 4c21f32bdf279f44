#pragma once

#include <QToolButton>

// A black dot as wide as the pen width it stands for.
class VEMOPenWidthButton : public QToolButton
{
    Q_OBJECT
public:
    explicit VEMOPenWidthButton(QWidget *parent = nullptr);

    void setWidth(int width);
    int width() const { return m_width; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_width = 0;
};
