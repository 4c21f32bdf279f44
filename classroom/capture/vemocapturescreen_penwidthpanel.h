#pragma once

#include <QWidget>

class QButtonGroup;
class VEMOCaptureScreen_PenWidthButton;

// Three dots for the pen widths 2, 4 and 6.
class VEMOCaptureScreen_PenWidthPanel : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreen_PenWidthPanel(QWidget *parent = nullptr);

    QList<VEMOCaptureScreen_PenWidthButton *> buttons() const;

signals:
    void selectedPenWidthChanged(int w);

public slots:
    // Checks the button of that width; no signal; nothing when no button has it.
    void setSelectedPenWidth(int w);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QButtonGroup *m_group;
};
