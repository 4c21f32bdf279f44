#pragma once

#include <QObject>

class QWidget;

// Keeps every modal box above the window it blocks: when a modal window is shown it is made a
// dialog transient for that window (the box under it, else the active window). The window
// manager reads this from the box's window (WM_TRANSIENT_FOR on X11, set when the box is mapped),
// also one started or restarted after the box appeared, and keeps the box above: a box under its
// window would leave a window that ignores every click. Installed on the application object.
class ModalTransience : public QObject
{
    Q_OBJECT
public:
    explicit ModalTransience(QObject *parent = nullptr);

    // The window a modal box shown now would block ("nullptr" when there is none).
    static QWidget *blockedWindow(const QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
