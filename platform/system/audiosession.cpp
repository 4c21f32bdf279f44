#include "audiosession.h"

#include <QByteArray>
#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Path of pactl found on PATH, or empty.
std::string findPactl()
{
    const char *path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/pactl";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Environment with LC_ALL=C so that pactl's output has fixed English words.
std::vector<std::string> cLocaleEnvironment()
{
    std::vector<std::string> env;
    for (char **e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "LC_ALL=", 7) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

struct Child
{
    pid_t pid = -1;
    int outFd = -1;
};

struct SpawnArgs
{
    char **argv;
    char **envp;
    int outFd;
    bool dieWithParent;
    pid_t parent;
    sigset_t mask;   // the starting thread's signal mask, for the program
};

// The child's side of spawnPactl. It runs on the parent's memory until execve (as
// posix_spawn's does), so it makes system calls only and changes nothing the parent reads.
int spawnedChild(void *data)
{
    const SpawnArgs *a = static_cast<const SpawnArgs *>(data);
    // A handler of the parent must not run in here: back to the defaults (the table is the
    // child's own), then the signal mask the program should start with.
    struct sigaction defaults;
    std::memset(&defaults, 0, sizeof defaults);
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current;
        if (sig != SIGKILL && sig != SIGSTOP && ::sigaction(sig, nullptr, &current) == 0
            && current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)
            ::sigaction(sig, &defaults, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &a->mask, nullptr);
    if (a->dieWithParent) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != a->parent)
            ::_exit(127);
    }
    ::dup2(a->outFd, STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0)
        ::dup2(devNull, STDERR_FILENO);
    ::execve(a->argv[0], a->argv, a->envp);
    ::_exit(127);
}

// Starts pactl with stdout on a pipe and stderr discarded. With dieWithParent the child is
// killed when the starting thread ends (the watcher lives until process end).
// Not fork: a fork copies the page tables of the whole program (the browser engine's
// hundreds of MB) and makes each later first write to a page fault in every thread. The
// child shares our memory instead and we wait until it has started the program, as
// posix_spawn does (which cannot ask for the parent-death signal).
Child spawnPactl(const std::string &pactl, const std::vector<std::string> &args, bool dieWithParent)
{
    Child child;
    std::vector<std::string> argStore;
    argStore.push_back(pactl);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = cLocaleEnvironment();
    std::vector<char *> envp;
    for (std::string &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return child;
    SpawnArgs spawnArgs{argv.data(), envp.data(), fds[1], dieWithParent, ::getpid(), {}};
    std::vector<char> stack(64 * 1024);

    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &spawnArgs.mask);
    const pid_t pid = ::clone(spawnedChild, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD, &spawnArgs);
    ::pthread_sigmask(SIG_SETMASK, &spawnArgs.mask, nullptr);

    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return child;
    }
    child.pid = pid;
    child.outFd = fds[0];
    return child;
}

// Runs pactl to its end (at most timeoutMs); true when it exited with 0.
bool runPactl(const std::string &pactl, const std::vector<std::string> &args, QByteArray *output,
              int timeoutMs = 3000)
{
    Child child = spawnPactl(pactl, args, false);
    if (child.pid < 0)
        return false;
    QByteArray out;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        pollfd pfd{child.outFd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, timeoutMs);
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const ssize_t n = ::read(child.outFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, int(n));
    }
    ::close(child.outFd);
    if (timedOut)
        ::kill(child.pid, SIGKILL);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output)
        *output = out;
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString ownBinaryName()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), -1);
}

// Is a sound server there to talk to? "pactl info" fails without one.
bool serverRuns(const std::string &pactl)
{
    return runPactl(pactl, {"info"}, nullptr);
}

bool listSinkInputs(const std::string &pactl, QList<AudioSessionEntry> &entries)
{
    QByteArray text;
    if (!runPactl(pactl, {"list", "sink-inputs"}, &text))
        return false;
    entries = parsePactlSinkInputs(QString::fromUtf8(text));
    return true;
}

bool setSinkInputMute(const std::string &pactl, int index, bool mute)
{
    return runPactl(pactl, {"set-sink-input-mute", std::to_string(index), mute ? "1" : "0"}, nullptr);
}

// Unmutes the new sink input index when it is one of ours.
void unmuteNewSession(const std::string &pactl, int index)
{
    QList<AudioSessionEntry> entries;
    if (!listSinkInputs(pactl, entries)) {
        qDebug() << "pactl list sink-inputs error";
        return;
    }
    const QString binary = ownBinaryName();
    for (const AudioSessionEntry &entry : entries) {
        if (entry.index == index && isOwnAudioSession(entry, ::getpid(), binary)) {
            if (!setSinkInputMute(pactl, index, false))
                qDebug() << "pactl set-sink-input-mute error";
        }
    }
}

} // namespace

QList<AudioSessionEntry> parsePactlSinkInputs(const QString &text)
{
    QList<AudioSessionEntry> entries;
    static const QRegularExpression header(QStringLiteral("^Sink Input #(\\d+)\\s*$"));
    static const QRegularExpression property(QStringLiteral("^\\s*([A-Za-z0-9_.\\-]+) = \"(.*)\"\\s*$"));
    static const QRegularExpression muteLine(QStringLiteral("^\\s*Mute: (yes|no)\\s*$"));
    AudioSessionEntry *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            entries.append(AudioSessionEntry());
            current = &entries.last();
            current->index = m.captured(1).toInt();
            continue;
        }
        if (!current)
            continue;
        m = muteLine.match(line);
        if (m.hasMatch()) {
            current->muted = m.captured(1) == QLatin1String("yes");
            continue;
        }
        m = property.match(line);
        if (m.hasMatch()) {
            if (m.captured(1) == QLatin1String("application.process.id"))
                current->processId = m.captured(2).toLongLong();
            else if (m.captured(1) == QLatin1String("application.process.binary"))
                current->processBinary = m.captured(2);
        }
    }
    return entries;
}

bool isOwnAudioSession(const AudioSessionEntry &entry, qint64 ownProcessId, const QString &ownBinary)
{
    if (entry.processId != 0 && entry.processId == ownProcessId)
        return true;
    return !ownBinary.isEmpty() && entry.processBinary == ownBinary;
}

unsigned long audioSessionThread(void *)
{
    const std::string pactl = findPactl();
    if (pactl.empty()) {
        qDebug() << "audioSessionThread: no pactl, no sound server to watch";
        return 0;
    }
    Child child = spawnPactl(pactl, {"subscribe"}, true);
    if (child.pid < 0) {
        qDebug() << "audioSessionThread: pactl subscribe error";
        return 0;
    }
    // Lines look like: Event 'new' on sink-input #12
    static const QRegularExpression newSinkInput(QStringLiteral("Event 'new' on sink-input #(\\d+)"));
    QByteArray pending;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(child.outFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(buffer, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch m = newSinkInput.match(line);
            if (m.hasMatch())
                unmuteNewSession(pactl, m.captured(1).toInt());
        }
    }
    ::close(child.outFd);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    qDebug() << "audioSessionThread: sound server watch ended";
    return 0;
}

namespace {
std::atomic<bool> g_watcherRunning{false};
}

bool startAudioSessionThread(void *)
{
    // One watcher at a time: the start-up and the main window both ask for it.
    bool expected = false;
    if (!g_watcherRunning.compare_exchange_strong(expected, true))
        return true;
    std::thread([]() {
        audioSessionThread(nullptr);
        g_watcherRunning = false;
    }).detach();
    return true;
}

bool setOwnAudioSessionsMute(bool mute)
{
    bool found = false;
    return setOwnAudioSessionsMute(mute, found);
}

bool setOwnAudioSessionsMute(bool mute, bool &found)
{
    // No server, no stream to find now or later: a failure, so that retries stop.
    const std::string pactl = findPactl();
    if (pactl.empty() || !serverRuns(pactl)) {
        qDebug() << "setOwnAudioSessionsMute: no sound server";
        return false;
    }
    QList<AudioSessionEntry> entries;
    if (!listSinkInputs(pactl, entries))
        return false;
    qDebug() << "AudioSessionCount" << entries.size();
    const QString binary = ownBinaryName();
    for (const AudioSessionEntry &entry : entries) {
        if (!isOwnAudioSession(entry, ::getpid(), binary))
            continue;
        found = true;
        if (!setSinkInputMute(pactl, entry.index, mute))
            return false;
    }
    return true;
}
