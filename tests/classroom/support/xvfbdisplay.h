#pragma once

// A private X server for one test program: started before the QApplication, so the program
// runs on the xcb platform with real top-level windows, a window tree and a clipboard, and
// stopped when the program ends. Xvfb picks a free display itself (-displayfd), so tests
// running side by side never meet.
#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class XvfbDisplay
{
public:
    explicit XvfbDisplay(const char *screen = "1280x800x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        QByteArray number;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && poll(&p, 1, 20000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.append(c);
        }
        close(fds[0]);
        if (number.isEmpty())
            return;
        m_display = ":" + number;
        // Without a session bus GDBus would autolaunch one on this display; it dies with the
        // display and takes the program down with SIGTERM. A bus address that leads nowhere
        // keeps it from launching one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vemo-test-no-session-bus", 0);
        setenv("DISPLAY", m_display.constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    ~XvfbDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ok() const { return !m_display.isEmpty(); }
    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};
