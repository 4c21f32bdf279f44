/*
 * Input is faked through XTest requests on an Xlib connection, and a second client's window or a
 * window manager process can stand beside it, so that tests can move the keyboard between
 * programs. An input call ends in a round trip, so the server has handled it before the next one
 * starts. XTestInput's input methods use the connection unchecked, so ok() has to be asked first.
 * One look at the root window tells waitUntilRunning() that a manager is up and giveFocusTo()
 * which way to pass the focus.
 */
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

namespace {

// The next event of kind type on window, within timeoutMs.
bool waitForEvent(Display *display, Window window, int type, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    XEvent event;
    // Polled, because XNextEvent would block beyond the timeout. Only a matching event is taken;
    // others stay queued for a later wait.
    while (waited.elapsed() < timeoutMs) {
        if (XCheckTypedWindowEvent(display, window, type, &event))
            return true;
        QThread::msleep(10);
    }
    return false;
}

// A window manager has announced itself on the root window.
bool windowManagerRuns(Display *display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A missing property also returns Success, with no items, so count must be 1 as well.
    const bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &count, &after, &data) == Success && count == 1;
    // Xlib can allocate the buffer even when it holds no items, so it is freed whatever the
    // result.
    if (data)
        XFree(data);
    return runs;
}

} // namespace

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
    // XSync waits until the server has processed the requests, where XFlush would only send them.
    // False keeps events already received in the queue. The program under test may still have to
    // read its input.
    XSync(m_display, False);
}

void XTestInput::moveTo(const QPoint &global)
{
    // Screen -1 is the one the pointer is on. The last argument of the XTest calls is a delay in
    // milliseconds, and CurrentTime is 0: no delay.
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
        // Multiplied before it is divided, so rounding does not add up and the last step lands
        // exactly on to. From x 0 to 100 in 12 steps, the first move goes to 8 (100 / 12) and the
        // twelfth to 100 (1200 / 12).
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
        // A character whose keysym is on no key of the current keyboard map is left out without a
        // report.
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

unsigned long XTestInput::mark(unsigned long winId, const char *name)
{
    const Atom atom = XInternAtom(m_display, name, False);
    const unsigned char value = '1';
    // Replacing the value by the same one still makes a PropertyNotify, so a name can be used
    // again.
    XChangeProperty(m_display, winId, atom, XA_STRING, 8, PropModeReplace, &value, 1);
    flush();
    return atom;
}

void XTestInput::askToClose(unsigned long winId)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = winId;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. That
    // program decides whether to close; nothing is destroyed here.
    XSendEvent(m_display, winId, False, NoEventMask, &event);
    flush();
}

OtherProgramWindow::OtherProgramWindow(const QRect &geometry)
    : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    const int screen = DefaultScreen(m_display);
    m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), geometry.x(), geometry.y(),
                                   unsigned(geometry.width()), unsigned(geometry.height()), 0,
                                   BlackPixel(m_display, screen), WhitePixel(m_display, screen));
    XStoreName(m_display, m_window, "another program");
    // Selected before the window is mapped: show() waits for the MapNotify and FocusIn these masks
    // bring.
    XSelectInput(m_display, m_window, StructureNotifyMask | FocusChangeMask);
}

OtherProgramWindow::~OtherProgramWindow()
{
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

bool OtherProgramWindow::show()
{
    if (!m_display)
        return false;
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
    // Focusing a window that is not viewable is a BadMatch error, which by default ends the
    // program. A window manager may map the window later than the XSync returns, hence the wait.
    if (!waitForEvent(m_display, m_window, MapNotify, 10000))
        return false;
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XSync(m_display, False);
    return waitForEvent(m_display, m_window, FocusIn, 10000);
}

void OtherProgramWindow::giveFocusTo(unsigned long winId)
{
    if (!m_display)
        return;
    // A running manager is asked through the root window, so its own idea of the active window
    // stays right. It acts in its own time: the focus may not have moved yet on return, and
    // XTestInput::keyboardIn() can tell when it has.
    if (windowManagerRuns(m_display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = winId;
        event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;   // asked by a pager, as a task bar's button does
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        XSetInputFocus(m_display, winId, RevertToParent, CurrentTime);
    }
    XSync(m_display, False);
}

void XTestInput::chord(const char *modifierName, const char *keysymName)
{
    const KeyCode modifier = XKeysymToKeycode(m_display, XStringToKeysym(modifierName));
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
    // Both codes are checked before anything is pressed, so an unknown key cannot leave the
    // modifier held down.
    if (modifier == 0 || code == 0)
        return;
    XTestFakeKeyEvent(m_display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XTestFakeKeyEvent(m_display, modifier, False, CurrentTime);
    flush();
}

QPoint XTestInput::originOf(unsigned long winId)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, winId, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return QPoint(x, y);
}

bool XTestInput::keyboardIn(unsigned long winId)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // Up from the window that has the keyboard to the top.
    while (focus != 0 && focus != PointerRoot) {
        if (focus == winId)
            return true;
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        // The top-level window was compared above before this ends the search. If the root itself
        // has the focus, its parent is 0 and the loop ends.
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

bool XTestInput::pointerFree()
{
    // The grab is only a probe: it fails while another client holds the pointer. When it succeeds
    // it is given back at once, and the flush makes sure it is gone before the next input.
    const int grabbed = XGrabPointer(m_display, DefaultRootWindow(m_display), False, 0, GrabModeAsync, GrabModeAsync,
                                     None, None, CurrentTime);
    if (grabbed == GrabSuccess)
        XUngrabPointer(m_display, CurrentTime);
    flush();
    return grabbed == GrabSuccess;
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
        // Reached only when execlp fails. _exit skips the exit handlers and buffered output copied
        // from the test; waitUntilRunning() then finds the child ended.
        _exit(127);
    }
    m_pid = pid;
}

WindowManagerProcess::~WindowManagerProcess()
{
    // The guard matters: kill() with -1 would signal all processes the user may signal. The
    // waitpid blocks until the manager has ended and leaves no zombie.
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
    QElapsedTimer waited;
    waited.start();
    bool running = false;
    while (!running && waited.elapsed() < timeoutMs) {
        // With WNOHANG this gives 0 while the manager lives. Once it has ended, this call reaps it
        // and its number may be reused, so m_pid is cleared to keep the destructor from signalling
        // it. After a mere timeout m_pid stays and the destructor stops the manager.
        if (waitpid(pid_t(m_pid), nullptr, WNOHANG) == pid_t(m_pid)) {
            m_pid = -1;
            break;
        }
        running = windowManagerRuns(display);
        if (!running)
            QThread::msleep(50);
    }
    XCloseDisplay(display);
    return running;
}
