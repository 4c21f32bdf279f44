#pragma once

#include <QWidget>

class QToolButton;

// The pop-up above the board's tool bar with the button that clears the board.
class VEMOEraserSettingsBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOEraserSettingsBar(QWidget *parent = nullptr);

    QToolButton *cleanButton() const { return m_clean; }

private:
    QToolButton *m_clean;
};
