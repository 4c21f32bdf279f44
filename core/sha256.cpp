/*
 * Computes SHA-256 digests through libcrypto's EVP calls, over bytes in memory, a descriptor, a
 * named file, or piece by piece with Hasher. Each way sets up a context, feeds it and ends in
 * finish(), which makes the hex text. An empty result means failure, so callers test for it before
 * they compare.
 */
#include "sha256.h"

#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sha256 {

namespace {

struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// Ends the digest, so a context comes here once. The 32 bytes of SHA-256 give 64 hex digits.
QByteArray finish(EVP_MD_CTX *context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

} // namespace

Hasher::Hasher()
    : m_context(EVP_MD_CTX_new())
{
    // A null context marks a failed hasher: add() then does nothing and hex() returns an empty
    // array.
    if (m_context && EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

Hasher::~Hasher()
{
    EVP_MD_CTX_free(m_context);
}

void Hasher::add(const char *data, qint64 size)
{
    if (m_context && size > 0 && EVP_DigestUpdate(m_context, data, size_t(size)) != 1) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

QByteArray Hasher::hex()
{
    // The first call finishes the digest; later ones return the text kept in m_hex.
    if (m_context) {
        m_hex = finish(m_context);
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
    return m_hex;
}

QByteArray hex(const QByteArray &bytes)
{
    const Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), bytes.constData(), size_t(bytes.size())) != 1)
        return QByteArray();
    return finish(context.get());
}

QByteArray hexOfFd(int fd, qint64 *size)
{
    const Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return QByteArray();
    static thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return QByteArray();
        if (got == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer.constData(), size_t(got)) != 1)
            return QByteArray();
        total += got;
    }
    // Set only once the end is reached: a failed read leaves the caller's value alone.
    if (size)
        *size = total;
    return finish(context.get());
}

QByteArray hexOfFile(const QString &path, qint64 *size)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; fstat() then looks at
    // the opened descriptor, so the file checked is the file read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st;
    QByteArray digest;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        digest = hexOfFd(fd, size);
    ::close(fd);
    return digest;
}

} // namespace Sha256
