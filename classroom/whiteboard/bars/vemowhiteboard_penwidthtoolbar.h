#pragma once

#include <QSize>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

// A row of pen widths. Every click reports its width, also on the checked one; the owner sets
// the shown width back with setSelectedPenWidth.
class VEMOWhiteBoard_PenWidthToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_PenWidthToolBar(QWidget *parent = nullptr);

    void setButtonFixedSize(QSize size);
    QButtonGroup *buttonGroup() const { return m_group; }

signals:
    void selectedPenWidthChanged(int w);

public slots:
    void addPenWidth(int penWidth, int uiRadius);
    void setSelectedPenWidth(int w);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QButtonGroup *m_group;
    QSize m_buttonSize{48, 48};
    QHBoxLayout *m_layout;
};
