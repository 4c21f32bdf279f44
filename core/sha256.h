#pragma once

#include <QByteArray>
#include <QString>

// SHA-256 through libcrypto, which uses the processor's SHA instructions where it has them
// (several times faster than Qt's own): the journals check every file they move by it.
namespace Sha256 {

// Lower-case hex of the digest of bytes.
QByteArray hex(const QByteArray &bytes);
// Of what fd holds from its current position to its end; empty when a read fails. *size gets
// the bytes read.
QByteArray hexOfFd(int fd, qint64 *size = nullptr);
// Of the regular file at path (a link to one is followed); empty when it cannot be read.
QByteArray hexOfFile(const QString &path, qint64 *size = nullptr);

} // namespace Sha256
