#pragma once

#include <QByteArray>

#include <functional>

// Writing a whole buffer to a descriptor: short writes go on where they stopped, an interrupted
// one is tried again. A write that puts nothing fails with EIO, never with whatever errno an
// earlier call left behind.
namespace WholeWrite {

// True when every byte was written; false with errno set otherwise.
bool writeAll(int fd, const char *data, qint64 size);
inline bool writeAll(int fd, const QByteArray &bytes)
{
    return writeAll(fd, bytes.constData(), bytes.size());
}

// Everything read from in, to its end, written to out; seen (when given) gets each piece too.
// False with errno set when a read or a write failed.
bool copyAll(int in, int out, const std::function<void(const char *, qint64)> &seen = {});

} // namespace WholeWrite
