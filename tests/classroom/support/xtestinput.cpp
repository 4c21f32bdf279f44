#include "xtestinput.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <cstdlib>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status...) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XTestInput::XTestInput() : m_display(XOpenDisplay(nullptr))
{
}

XTestInput::~XTestInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XTestInput::ok() const
{
    if (!m_display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(m_display, &event, &error, &major, &minor);
}

void XTestInput::flush()
{
    XSync(m_display, False);
}

void XTestInput::moveTo(const QPoint &global)
{
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    flush();
}

void XTestInput::press(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
    flush();
}

void XTestInput::release(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    flush();
}

void XTestInput::click(const QPoint &global, int button)
{
    moveTo(global);
    press(button);
    release(button);
}

void XTestInput::drag(const QPoint &from, const QPoint &to, int steps)
{
    moveTo(from);
    press();
    for (int i = 1; i <= steps; ++i) {
        moveTo(from + (to - from) * i / steps);
        // The program sees each step as a move of its own, not one jump.
        QThread::msleep(5);
    }
    release();
}

void XTestInput::type(const QString &text)
{
    for (const QChar c : text) {
        const QByteArray name = c == QLatin1Char(' ') ? QByteArray("space") : QString(c).toLatin1();
        const KeySym sym = XStringToKeysym(name.constData());
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (code == 0)
            continue;
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        flush();
    }
}

void XTestInput::key(const char *keysymName)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
    if (code == 0)
        return;
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    flush();
}

WindowManagerProcess::WindowManagerProcess(const char *program, const QString &configDir)
{
    const QByteArray dir = configDir.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        // Gone with the test, also when it ends without unwinding.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("XDG_CONFIG_HOME", dir.constData(), 1);
        setenv("XDG_CACHE_HOME", dir.constData(), 1);
        setenv("HOME", dir.constData(), 1);
        execlp(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    m_pid = pid;
}

WindowManagerProcess::~WindowManagerProcess()
{
    if (m_pid > 0) {
        kill(pid_t(m_pid), SIGTERM);
        waitpid(pid_t(m_pid), nullptr, 0);
    }
}

bool WindowManagerProcess::waitUntilRunning(int timeoutMs)
{
    if (m_pid <= 0)
        return false;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    QElapsedTimer waited;
    waited.start();
    bool running = false;
    while (!running && waited.elapsed() < timeoutMs) {
        if (waitpid(pid_t(m_pid), nullptr, WNOHANG) == pid_t(m_pid)) {
            m_pid = -1;
            break;
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success && count == 1)
            running = true;
        if (data)
            XFree(data);
        if (!running)
            QThread::msleep(50);
    }
    XCloseDisplay(display);
    return running;
}
