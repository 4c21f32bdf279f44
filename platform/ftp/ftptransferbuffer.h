#pragma once

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>

// Bounded byte queue between the caller's thread and the transfer thread, so a
// transfer never holds more than `limit` bytes in memory whatever its size.
class FtpTransferBuffer
{
public:
    explicit FtpTransferBuffer(int limit = 1 << 20);

    // Transfer thread, download: waits while the buffer is full. False once cancelled.
    bool pushBlocking(const char *data, int size);
    // Transfer thread, upload: waits for data; 0 at the end, -1 when cancelled.
    int popBlocking(char *out, int maxSize);

    // Caller's thread: never wait.
    QByteArray takeAll();
    int freeSpace() const;
    void append(const QByteArray &data);
    void finishWriting();          // no more data will be appended
    int size() const;

    void cancel();
    bool isCancelled() const;

    // One queued notification at a time: the sender calls markNotify() and sends
    // only when it returns true; the receiver calls clearNotify() before it reads.
    bool markNotify() { return !m_notifyPending.exchange(true); }
    void clearNotify() { m_notifyPending.store(false); }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QByteArray m_data;
    int m_limit;
    bool m_finished = false;
    bool m_cancelled = false;
    std::atomic<bool> m_notifyPending{false};
};
