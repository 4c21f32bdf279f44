#pragma once

#include <QByteArray>
#include <QString>

struct evp_md_ctx_st;

// SHA-256 through libcrypto, which uses the processor's SHA instructions where it has them
// (several times faster than Qt's own): the journals check every file they move by it.
namespace Sha256 {

// A digest fed part by part, as the bytes pass (a download, a copy): no second read.
class Hasher
{
public:
    Hasher();
    ~Hasher();
    Hasher(const Hasher &) = delete;
    Hasher &operator=(const Hasher &) = delete;

    void add(const char *data, qint64 size);
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    // Lower-case hex of everything added; it ends the digest (nothing is added after it).
    QByteArray hex();

private:
    ::evp_md_ctx_st *m_context = nullptr;
    QByteArray m_hex;
};

// Lower-case hex of the digest of bytes.
QByteArray hex(const QByteArray &bytes);
// Of what fd holds from its current position to its end; empty when a read fails. *size gets
// the bytes read.
QByteArray hexOfFd(int fd, qint64 *size = nullptr);
// Of the regular file at path (a link to one is followed); empty when it cannot be read.
QByteArray hexOfFile(const QString &path, qint64 *size = nullptr);

} // namespace Sha256
