#pragma once

#include <QObject>

// A modal box shown is made a dialog transient for the window it blocks, at every showing, with
// or without a parent and whatever its window type. The window manager reads this
// (WM_TRANSIENT_FOR on X11, also one started after the box) and keeps the box above that window:
// a box under its window leaves a window that ignores every click. One filter on the application
// object, for every program.
class BoxTransience : public QObject
{
    Q_OBJECT
public:
    // The filter on the application object; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit BoxTransience(QObject *parent);
};
