#include "endsignals.h"

#include "application.h"
#include "progressmark.h"

#include <QApplication>
#include <QDebug>
#include <QSessionManager>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int signalCount = int(sizeof endingSignals / sizeof endingSignals[0]);
// The byte a broken session manager's connection writes into the pipe; signals write their number.
constexpr char sessionBroken = 0;

// Shared with the handlers and the deadline's thread: plain data only.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_received{0};
std::atomic<int> g_codeAtDeadline{0};
std::atomic<int> g_deadlineMs{EndSignals::defaultDeadlineMs};
sem_t g_wake;
struct sigaction g_previous[signalCount];
bool g_installed[signalCount] = {};

void writeError(const char *text)
{
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

// Async-signal-safe: counters, a semaphore and a byte into the pipe.
void startEnding(char byte, int codeAtDeadline)
{
    int none = 0;
    if (g_codeAtDeadline.compare_exchange_strong(none, codeAtDeadline))
        ::sem_post(&g_wake);
    const ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written;
}

extern "C" void onEndingSignal(int signo)
{
    const int savedErrno = errno;
    if (g_received.fetch_add(1) > 0) {
        writeError("vemo: ended at once by a second signal\n");
        ::_exit(128 + signo);
    }
    startEnding(char(signo), 128 + signo);
    errno = savedErrno;
}

// A write to a pipe nobody reads fails with EPIPE instead; a program started from here gets the
// default back (a caught signal does not outlive exec, an ignored one would).
extern "C" void onBrokenPipe(int)
{
}

// libICE, where Qt's session management loaded it: its default handler of a broken connection
// ends the process at once, saving nothing.
using IceConnection = void *;
using IceIOErrorHandler = void (*)(IceConnection);
IceIOErrorHandler (*g_iceSetIOErrorHandler)(IceIOErrorHandler) = nullptr;
int (*g_iceConnectionNumber)(IceConnection) = nullptr;
IceIOErrorHandler g_previousIceHandler = nullptr;

extern "C" void onSessionBroken(IceConnection connection)
{
    // ICE no longer uses the connection, but Qt still watches its descriptor, which at its end
    // reads as ready for ever: a descriptor that is never ready takes its number.
    const int fd = g_iceConnectionNumber ? g_iceConnectionNumber(connection) : -1;
    const int quiet = fd >= 0 ? ::eventfd(0, EFD_CLOEXEC) : -1;
    if (quiet >= 0) {
        ::dup3(quiet, fd, O_CLOEXEC);
        ::close(quiet);
    }
    startEnding(sessionBroken, 1);
}

void watchSessionManager()
{
    void *ice = ::dlopen("libICE.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!ice)
        return;
    g_iceSetIOErrorHandler = reinterpret_cast<decltype(g_iceSetIOErrorHandler)>(::dlsym(ice, "IceSetIOErrorHandler"));
    g_iceConnectionNumber = reinterpret_cast<decltype(g_iceConnectionNumber)>(::dlsym(ice, "IceConnectionNumber"));
    if (g_iceSetIOErrorHandler)
        g_previousIceHandler = g_iceSetIOErrorHandler(onSessionBroken);
}

// Waits for the ending to start, then ends the process once it has taken no step for the whole
// deadline (on the monotonic clock).
void watchDeadline()
{
    while (::sem_wait(&g_wake) != 0 && errno == EINTR) {
    }
    const qint64 since = ProgressMark::nowMs();
    qint64 last = std::max(since, ProgressMark::lastMs());
    for (;;) {
        const qint64 until = last + g_deadlineMs;
        const timespec at{time_t(until / 1000), long(until % 1000) * 1000000L};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        const qint64 now = std::max(since, ProgressMark::lastMs());
        if (now == last)
            break;
        last = now;
    }
    writeError("vemo: not ended within the deadline, the ending took no step; ended now\n");
    ::_exit(g_codeAtDeadline);
}

void logLine(const QString &line)
{
    Application::logInfo(QStringLiteral("EndSignals: ") + line);
}

// The pipe, the semaphore and the deadline's thread, once per process.
bool startPlumbing()
{
    static const bool ready = [] {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0 || ::sem_init(&g_wake, 0, 0) != 0) {
            qWarning() << "EndSignals: no pipe for signals:" << std::strerror(errno);
            return false;
        }
        std::thread(watchDeadline).detach();
        return true;
    }();
    return ready;
}

// Installs handler for signo unless the signal is ignored (or, with ifDefault, handled) already.
bool catchSignal(int signo, void (*handler)(int), bool ifDefault, struct sigaction *previous)
{
    struct sigaction current {};
    ::sigaction(signo, nullptr, &current);
    if (current.sa_handler == SIG_IGN || (ifDefault && current.sa_handler != SIG_DFL))
        return false;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signo, &action, previous) == 0;
}
} // namespace

EndSignals::EndSignals(int deadlineMs, QObject *parent)
    : QObject(parent)
{
    g_deadlineMs = deadlineMs;
    if (!startPlumbing())
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);
    for (int i = 0; i < signalCount; ++i)
        g_installed[i] = catchSignal(endingSignals[i], onEndingSignal, false, &g_previous[i]);
    catchSignal(SIGPIPE, onBrokenPipe, true, nullptr);

    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The logout's request closes the window here, once; Qt's own closing of every window
        // after it would ask the teacher a second time.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QGuiApplication::setFallbackSessionManagementEnabled(false);
        QT_WARNING_POP
        connect(gui, &QGuiApplication::commitDataRequest, this, &EndSignals::onCommitDataRequest,
                Qt::DirectConnection);
        watchSessionManager();
    }
}

EndSignals::~EndSignals()
{
    for (int i = 0; i < signalCount; ++i) {
        if (g_installed[i])
            ::sigaction(endingSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    // A write to a closed pipe stays harmless to the end: the program still writes as it ends.
    if (g_iceSetIOErrorHandler)
        g_iceSetIOErrorHandler(g_previousIceHandler);
    // After a signal the deadline stays armed: it bounds the rest of the ending too.
}

void EndSignals::setWindow(QWidget *window)
{
    m_steps.setWindow(window);
}

void EndSignals::readSignal()
{
    char bytes[16];
    const ssize_t got = ::read(g_pipe[0], bytes, sizeof bytes);
    if (got <= 0 || m_steps.isEnding())
        return;
    const int signo = bytes[0];
    if (signo == sessionBroken)
        logLine(QStringLiteral("the session manager's connection broke: the window closes as at a logout with "
                               "nobody to ask"));
    else
        logLine(QStringLiteral("signal %1 (%2): the window closes as by its ×")
                    .arg(signo)
                    .arg(QString::fromLocal8Bit(::strsignal(signo))));
    m_steps.endWithNobody();
}

bool EndSignals::commitData(const std::function<bool()> &mayAsk)
{
    return m_steps.commitData(mayAsk);
}

void EndSignals::onCommitDataRequest(QSessionManager &manager)
{
    bool asked = false;
    if (!commitData([&manager, &asked] { return asked = manager.allowsInteraction(); }))
        manager.cancel();
    if (asked)
        manager.release();
}
