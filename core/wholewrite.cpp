/*
 * Loops over read() and write() until all bytes have passed or a call fails, with errno left for
 * the caller.
 */
#include "wholewrite.h"

#include <cerrno>

#include <unistd.h>

bool WholeWrite::writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // A short write moves on by what was taken: 100 bytes with 60 written leave 40 for the
        // next round.
        const ssize_t put = ::write(fd, data, size_t(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        if (put == 0) {
            errno = EIO;   // the disk took nothing and said no more
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

bool WholeWrite::copyAll(int in, int out, const std::function<void(const char *, qint64)> &seen)
{
    static thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            return true;
        if (got < 0 || !writeAll(out, buffer.constData(), got))
            return false;
        // Called after the write, so a digest fed here covers only pieces written whole.
        if (seen)
            seen(buffer.constData(), got);
    }
}
