#pragma once

#include <QMargins>

class QWidget;

// Window calls the shell's frameless windows need of the window system: bringing a window
// to the front, a drag handed to the window manager, and whether translucent windows and
// frame shadows can be drawn at all; and the dialogs over the classroom tools' boards.
namespace NativeWindow {

// Shows a minimised window again, raises it and asks for the keyboard focus.
bool bringToForeground(QWidget *window);

// Lets the window manager move the window with the pressed mouse (a title-bar drag).
// False when the window system cannot do it; the caller then moves the window itself.
bool startSystemMove(QWidget *window);

// True when translucent top-level windows are composed over what lies below them: on X11
// only while a compositing manager runs (without one the transparent parts show black).
bool compositingAvailable();

// The window manager's frame shadow around a frameless window. Linux window managers give
// one to every managed window while they composite; true when that is the case.
bool extendFrameIntoClientArea(QWidget *window, const QMargins &margins);

// For a dialog that opens over one of the classroom tools' full-screen boards (the whiteboard,
// the capture, the drawing board: windows that bypass the window manager and stay on top). A
// window manager stacks the windows it manages below them, out of sight, while a modal one
// blocks the board. On X11 the dialog bypasses the manager too (it then has no frame of the
// manager's and takes the keyboard itself), and a file dialog is Qt's own, never the desktop's;
// elsewhere nothing changes. Before it is shown.
void keepAboveBoards(QWidget *dialog);

// A warning box over a board (see keepAboveBoards), run modally.
void warnAboveBoards(QWidget *board, const QString &title, const QString &text);

} // namespace NativeWindow
