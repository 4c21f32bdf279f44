#pragma once

#include <QColor>
#include <QWidget>

class VEMOColorButton;
class VEMOPenWidthButton;

// The pop-up above the board's tool bar with three pen widths and twelve colour tiles.
class VEMOPenSettingsBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOPenSettingsBar(QWidget *parent = nullptr);

    QList<VEMOPenWidthButton *> widthButtons() const { return m_widthButtons; }
    QList<VEMOColorButton *> colorButtons() const { return m_colorButtons; }

signals:
    void penWidthChanged(int w);
    void penColorChanged(QColor cl);

public slots:
    void onColorButtonClicked();
    void onPenWidthButtonClicked();

private:
    QList<VEMOPenWidthButton *> m_widthButtons;
    QList<VEMOColorButton *> m_colorButtons;
};
