/*
 * Hands a transfer's bytes from one thread to another through one array under one mutex. Waiting
 * pushes and pops share a condition, woken by draining, appending, finishing and cancelling.
 * Finishing and cancelling are final, as nothing here clears their flags.
 */
#include "ftptransferbuffer.h"

#include <cstring>

FtpTransferBuffer::FtpTransferBuffer(int limit)
    : m_limit(limit)
{
}

bool FtpTransferBuffer::pushBlocking(const char *data, int size)
{
    QMutexLocker lock(&m_mutex);
    // The limit is tested before the append, not after: with a limit of 100 and 99 bytes held, a
    // push of 50 goes in whole and leaves 149.
    while (!m_cancelled && m_data.size() >= m_limit)
        m_changed.wait(&m_mutex);
    if (m_cancelled)
        return false;
    m_data.append(data, size);
    return true;
}

int FtpTransferBuffer::popBlocking(char *out, int maxSize)
{
    QMutexLocker lock(&m_mutex);
    // Finishing does not discard bytes: they are still handed out, and 0 comes once none are left.
    while (!m_cancelled && m_data.isEmpty() && !m_finished)
        m_changed.wait(&m_mutex);
    if (m_cancelled)
        return -1;
    const int n = qMin(maxSize, m_data.size());
    if (n > 0) {
        std::memcpy(out, m_data.constData(), size_t(n));
        m_data.remove(0, n);
        m_changed.wakeAll();
    }
    return n;
}

QByteArray FtpTransferBuffer::takeAll()
{
    QMutexLocker lock(&m_mutex);
    QByteArray out;
    out.swap(m_data);
    m_changed.wakeAll();
    return out;
}

int FtpTransferBuffer::freeSpace() const
{
    QMutexLocker lock(&m_mutex);
    return qMax(0, m_limit - m_data.size());
}

void FtpTransferBuffer::append(const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    m_data.append(data);
    m_changed.wakeAll();
}

void FtpTransferBuffer::finishWriting()
{
    QMutexLocker lock(&m_mutex);
    m_finished = true;
    m_changed.wakeAll();
}

int FtpTransferBuffer::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_data.size();
}

void FtpTransferBuffer::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_changed.wakeAll();
}

bool FtpTransferBuffer::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}
