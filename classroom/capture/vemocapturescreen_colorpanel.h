#pragma once

#include <QColor>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class VEMOCaptureScreen_ColorButton;

// Six swatches and a button for any other colour. Every choice (also of the colour already
// chosen) is reported by selectedColorChanged.
class VEMOCaptureScreen_ColorPanel : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreen_ColorPanel(QWidget *parent = nullptr);

    QColor selectedColor() const { return m_selectedColor; }
    QList<VEMOCaptureScreen_ColorButton *> swatches() const;
    QToolButton *moreButton() const { return m_moreButton; }

signals:
    void selectedColorChanged(QColor cl);

public slots:
    void setSelectedColor(QColor cl);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The modal colour choice of the more button; invalid when cancelled.
    virtual QColor chooseColor();

private:
    QButtonGroup *m_group;
    QToolButton *m_moreButton;
    QColor m_selectedColor;
};
