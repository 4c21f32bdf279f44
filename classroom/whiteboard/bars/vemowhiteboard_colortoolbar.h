#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;

// A row of colour swatches and a "more" button that opens the colour dialog. The bar reports
// a newly chosen colour; its owner sets the shown one back with setSelectedColor.
class VEMOWhiteBoard_ColorToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_ColorToolBar(QWidget *parent = nullptr);

    void setButtonFixedSize(QSize size);
    QSize buttonFixedSize() const { return m_buttonSize; }
    QColor selectedColor() const { return m_selectedColor; }
    QButtonGroup *buttonGroup() const { return m_group; }
    QToolButton *moreButton() const { return m_moreButton; }

signals:
    void selectedColorChanged(QColor cl);

public slots:
    void addColor(QColor cl);
    void setSelectedColor(QColor cl);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The colour dialog: the chosen colour, invalid when it was cancelled. Replaceable in tests.
    virtual QColor chooseColor();

private:
    QButtonGroup *m_group;
    QSize m_buttonSize{48, 48};
    QToolButton *m_moreButton;
    QColor m_selectedColor;
    QHBoxLayout *m_layout;
};
