#pragma once

#include <QWidget>

// A row of a flow layout that takes a whole line of its parent, however wide the page is, so
// that the drop place, which counts lines, finds it. Its width follows the parent's through its
// size hint only: its minimum stays its own, so a row never makes the page wider than the
// window.
class FullLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FullLineWidget(QWidget *parent);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
