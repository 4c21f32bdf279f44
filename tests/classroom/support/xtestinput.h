#pragma once

// Mouse and keyboard input made by the X server itself (the XTest extension), so it reaches
// the program the way a person's does: through the server's pointer, focus and grabs, not
// through events posted to a widget. It talks to the display named by $DISPLAY over a
// connection of its own. A window manager can be started beside it.
#include <QPoint>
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

private:
    void flush();

    _XDisplay *m_display = nullptr;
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
