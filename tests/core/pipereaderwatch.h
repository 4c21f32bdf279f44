#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Whether anyone waited on a pipe at a name: a reader that opens it without waiting and refuses it
// (a regular file was wanted) closes it unread; one that waited in open() for a writer reads what
// comes. Whenever a reader has the pipe open, a writer comes with one byte, so that a reader that
// waits is let go and the test ends either way; the byte taken out of the pipe tells that it was
// read. Nothing here is timed: each time, either the reader reads or it goes.
class PipeReaderWatch
{
public:
    explicit PipeReaderWatch(const QString &pipe)
        : m_path(QFile::encodeName(pipe))
        , m_writer([this]() { watch(); })
    {
    }
    ~PipeReaderWatch() { stop(); }
    PipeReaderWatch(const PipeReaderWatch &) = delete;
    PipeReaderWatch &operator=(const PipeReaderWatch &) = delete;

    // Stops watching; true when a reader read from the pipe (it had waited for a writer).
    bool stop()
    {
        m_done = true;
        if (m_writer.joinable())
            m_writer.join();
        return m_read;
    }

private:
    void watch()
    {
        // A reader gone before the byte is written: the write fails, it does not end the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        while (!m_done) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                ::usleep(2000);
                continue;
            }
            const char byte = 'x';
            if (::write(fd, &byte, 1) == 1) {
                for (;;) {
                    int unread = 1;
                    if (::ioctl(fd, FIONREAD, &unread) == 0 && unread == 0) {
                        m_read = true;
                        break;
                    }
                    pollfd look{fd, POLLOUT, 0};
                    if (::poll(&look, 1, 0) == 1 && (look.revents & POLLERR))
                        break;   // the reader went without reading
                    ::usleep(1000);
                }
            }
            ::close(fd);
        }
    }

    const QByteArray m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_read{false};
    std::thread m_writer;
};
