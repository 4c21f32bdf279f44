#pragma once

#include <QRect>
#include <QString>
#include <QVector>

// One top-level window of the desktop as the window system reports it.
struct TopLevelWindow
{
    quint64 id = 0;            // the native window handle (a QWidget's winId() for our own)
    QRect frame;               // outer bounds with the window manager's frame, screen coordinates
    bool visible = false;      // mapped and shown
    bool minimized = false;    // iconified / hidden by the window manager
};

// The desktop's top-level windows, topmost first, for picking the window under the pointer.
// On X11 they come from the window manager's stacking list (_NET_CLIENT_LIST_STACKING, frames
// from _NET_FRAME_EXTENTS) or, without a window manager that keeps one, from the children of
// the root window in stacking order. Elsewhere (offscreen, Wayland) no list can be had.
class TopLevelWindows
{
public:
    enum Source { NoSource, ClientList, RootTree };

    static QVector<TopLevelWindow> list(Source *source = nullptr);
    // A line for the log saying where the list came from, or that there is none.
    static QString describe(Source source);
};
