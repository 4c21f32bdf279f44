#include "endsignals.h"

#include "application.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int signalCount = int(sizeof endingSignals / sizeof endingSignals[0]);

// Shared with the signal handler and the deadline's thread: plain data only.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_received{0};
std::atomic<int> g_firstSignal{0};
int g_deadlineMs = EndSignals::defaultDeadlineMs;
sem_t g_wake;
struct sigaction g_previous[signalCount];
bool g_installed[signalCount] = {};
bool g_unattended = false;

void writeError(const char *text)
{
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

// Async-signal-safe: a counter, a semaphore and a byte into the pipe.
extern "C" void onEndingSignal(int signo)
{
    const int savedErrno = errno;
    if (g_received.fetch_add(1) > 0) {
        writeError("vemo: ended at once by a second signal\n");
        ::_exit(128 + signo);
    }
    g_firstSignal = signo;
    ::sem_post(&g_wake);
    const char byte = char(signo);
    const ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written;
    errno = savedErrno;
}

// Waits for the first signal, then for the deadline; a process still there then ends.
void watchDeadline()
{
    while (::sem_wait(&g_wake) != 0 && errno == EINTR) {
    }
    timespec until{};
    ::clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += g_deadlineMs / 1000;
    until.tv_nsec += long(g_deadlineMs % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    // Only the first signal posts: the wait ends at the deadline (or early, interrupted).
    while (!(::sem_timedwait(&g_wake, &until) != 0 && errno == ETIMEDOUT)) {
    }
    writeError("vemo: not ended within the deadline after the signal; ended now\n");
    ::_exit(128 + g_firstSignal);
}

void logLine(const QString &line)
{
    qInfo().noquote() << "EndSignals:" << line;
    if (auto *app = qobject_cast<Application *>(QCoreApplication::instance()))
        Application::writeLogLine(app->m_logDirPath, QStringLiteral("EndSignals: ") + line, 1);
}

bool isBox(const QWidget *w)
{
    return w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup);
}

// Closing a box is its "no"; a box that will not close is hidden, which ends its loop too.
void closeBox(QWidget *box, bool hideOnly)
{
    if (hideOnly)
        box->hide();
    else if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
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
} // namespace

EndSignals::EndSignals(int deadlineMs, QObject *parent)
    : QObject(parent)
{
    g_deadlineMs = deadlineMs;
    if (!startPlumbing())
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < signalCount; ++i) {
        struct sigaction current {};
        ::sigaction(endingSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            continue;
        g_installed[i] = ::sigaction(endingSignals[i], &action, &g_previous[i]) == 0;
    }

    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The logout's request closes the window here, once; Qt's own closing of every window
        // after it would ask the teacher a second time.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QGuiApplication::setFallbackSessionManagementEnabled(false);
        QT_WARNING_POP
        connect(gui, &QGuiApplication::commitDataRequest, this, &EndSignals::onCommitDataRequest,
                Qt::DirectConnection);
    }
}

EndSignals::~EndSignals()
{
    for (int i = 0; i < signalCount; ++i) {
        if (g_installed[i])
            ::sigaction(endingSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    // After a signal the deadline stays armed: it bounds the rest of the ending too.
    setUnattended(false);
}

void EndSignals::setWindow(QWidget *window)
{
    m_window = window;
}

bool EndSignals::unattended()
{
    return g_unattended;
}

void EndSignals::setUnattended(bool on)
{
    if (on == g_unattended)
        return;
    g_unattended = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool EndSignals::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (isBox(w)) {
            logLine(QStringLiteral("a box nobody can answer was closed: %1 \"%2\"")
                        .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle()));
            // From its own loop, once it runs.
            QTimer::singleShot(0, w, [w] { closeBox(w, false); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void EndSignals::readSignal()
{
    char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
    }
    const int signo = byte;
    logLine(QStringLiteral("signal %1 (%2): the window closes as by its ×").arg(signo).arg(QString::fromLocal8Bit(::strsignal(signo))));
    setUnattended(true);
    endStep();
}

void EndSignals::endStep()
{
    // The boxes on screen first, each from the top, as their loops unwind.
    QWidget *box = QApplication::activePopupWidget();
    if (!box)
        box = QApplication::activeModalWidget();
    if (box) {
        closeBox(box, box == m_closedBox);
        m_closedBox = box;
        QTimer::singleShot(0, this, &EndSignals::endStep);
        return;
    }
    if (!closeWindow(false))
        logLine(QStringLiteral("the window stayed open (something could not be saved); the program ends all the same"));
    QCoreApplication::quit();
}

bool EndSignals::closeWindow(bool attended)
{
    if (!m_window || !m_window->isVisible())
        return true;
    const bool before = g_unattended;
    setUnattended(!attended);
    const bool closed = m_window->close();
    setUnattended(before);
    return closed;
}

bool EndSignals::commitData(const std::function<bool()> &mayAsk)
{
    logLine(QStringLiteral("the session ends: the window closes as by its ×"));
    if (closeWindow(false))
        return true;
    if (!mayAsk()) {
        logLine(QStringLiteral("the window stayed open (something could not be saved); nobody could be asked"));
        return true;
    }
    const bool closed = closeWindow(true);
    if (!closed)
        logLine(QStringLiteral("the teacher stayed: the logout is cancelled"));
    return closed;
}

void EndSignals::onCommitDataRequest(QSessionManager &manager)
{
    bool asked = false;
    if (!commitData([&manager, &asked] { return asked = manager.allowsInteraction(); }))
        manager.cancel();
    if (asked)
        manager.release();
}
