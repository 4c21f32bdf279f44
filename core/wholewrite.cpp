#include "wholewrite.h"

#include <cerrno>

#include <unistd.h>

bool WholeWrite::writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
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
