#pragma once

// Mouse and keyboard input made by the X server itself (the XTest extension), so it reaches
// the program the way a person's does: through the server's pointer, focus and grabs, not
// through events posted to a widget. It talks to the display named by $DISPLAY over a
// connection of its own. A window manager can be started beside it.
#include <QPoint>
#include <QRect>
#include <QString>

struct _XDisplay;

class XTestInput
{
public:
    XTestInput();
    ~XTestInput();
    XTestInput(const XTestInput &) = delete;
    XTestInput &operator=(const XTestInput &) = delete;

    // The display is open and has the XTest extension.
    bool ok() const;

    void moveTo(const QPoint &global);
    void press(int button = 1);
    void release(int button = 1);
    void click(const QPoint &global, int button = 1);
    // A left-button drag in steps, as a hand makes it.
    void drag(const QPoint &from, const QPoint &to, int steps = 12);
    // Letters, digits and spaces, each pressed and released.
    void type(const QString &text);
    // One key by its X keysym name ("Escape", "Return"), pressed and released.
    void key(const char *keysymName);
    // A key with a modifier held ("Control_L", "v").
    void chord(const char *modifierName, const char *keysymName);

    // Where the X server has the top-left corner of the window winId now (a window manager may
    // still move a window the program thinks is elsewhere).
    QPoint originOf(unsigned long winId);
    // The X server gives the keyboard to the top-level window winId (or a window inside it).
    bool keyboardIn(unsigned long winId);
    // No client holds the pointer: a press a window manager held back (to activate a window
    // first) has reached the program, with its release.
    bool pointerFree();

    // Sets the property name on the window winId: the X server tells its program (a
    // PropertyNotify, no input) after every input made before, so that once the program was told,
    // that input is in its queue. The property's atom.
    unsigned long mark(unsigned long winId, const char *name);
    // The window manager's close (WM_DELETE_WINDOW) sent to the top-level window winId, as its
    // × sends it.
    void askToClose(unsigned long winId);

private:
    void flush();

    _XDisplay *m_display = nullptr;
};

// A window of another program (a client of its own on $DISPLAY) that takes the keyboard while it
// is there, as a teacher's switch to another program does, until she switches back
// (giveFocusTo) or clicks into another window.
class OtherProgramWindow
{
public:
    explicit OtherProgramWindow(const QRect &geometry);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow &) = delete;
    OtherProgramWindow &operator=(const OtherProgramWindow &) = delete;

    // Shown, raised and given the keyboard.
    bool show();
    // The keyboard to the top-level window winId, as a switch between programs gives it
    // (the window manager's activation where one runs, the X server's focus where none does).
    void giveFocusTo(unsigned long winId);

private:
    _XDisplay *m_display = nullptr;
    unsigned long m_window = 0;
};

// A window manager run on the display named by $DISPLAY until this object goes.
class WindowManagerProcess
{
public:
    // program: e.g. "openbox"; its settings and cache go to configDir.
    WindowManagerProcess(const char *program, const QString &configDir);
    ~WindowManagerProcess();
    WindowManagerProcess(const WindowManagerProcess &) = delete;
    WindowManagerProcess &operator=(const WindowManagerProcess &) = delete;

    // The manager has announced itself on the root window (within timeoutMs).
    bool waitUntilRunning(int timeoutMs);

private:
    long m_pid = -1;
};
