// The staged upload of the FTP worker: a put goes to a name of its own, is checked against
// what the server holds (and, where the caller asks, its target against what the caller last
// saw of it) and is then placed onto its target (FtpPlacing), which proves it with the other
// files of its folder.

#include "ftpworker.h"

#include "curllibrary.h"
#include "ftpclient.h"
#include "ftpplacing.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FtpWorker::Outcome FtpWorker::put(const FtpRequest &r)
{
    if (!m_loggedIn)
        return {FtpClient::NotConnected, QStringLiteral("Not connected")};
    QElapsedTimer clock;
    clock.start();
    qint64 size = r.size;
    if (!r.localFile.isEmpty()) {
        m_localFd = ::open(r.localFile.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (m_localFd < 0 || ::fstat(m_localFd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const QString why = m_localFd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a file");
            if (m_localFd >= 0)
                ::close(m_localFd);
            m_localFd = -1;
            return {FtpClient::UnknownError, QStringLiteral("Reading the local file failed: %1").arg(why)};
        }
        size = st.st_size;
    }
    const QByteArray target = resolve(r.path);
    const QByteArray path = FtpPlacing::stagedName(target);
    prepare(path);
    m_buffer = r.buffer;
    m_uploading = true;
    m_uploadTotal = qMax<qint64>(0, size);
    m_lastUploaded = -1;
    m_progressClock.invalidate();
    m_sent = 0;
    CurlLibrary::easySetopt(m_curl, CURLOPT_UPLOAD, 1L);
    CurlLibrary::easySetopt(m_curl, CURLOPT_TRANSFERTEXT, r.binary ? 0L : 1L);
    CurlLibrary::easySetopt(m_curl, CURLOPT_READFUNCTION, &FtpWorker::onPutData);
    CurlLibrary::easySetopt(m_curl, CURLOPT_READDATA, this);
    if (size >= 0)
        CurlLibrary::easySetopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    // A server may cut a file short and still answer "226": what it holds is asked
    // right after, in the same round ("*": a refused SIZE does not fail the upload).
    curl_slist *after = nullptr;
    if (r.binary && !m_sizeRefused) {
        after = CurlLibrary::slistAppend(after, ("*SIZE " + path).constData());
        CurlLibrary::easySetopt(m_curl, CURLOPT_POSTQUOTE, after);
    }
    const int code = perform();
    CurlLibrary::easySetopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
    CurlLibrary::slistFreeAll(after);
    if (m_localFd >= 0) {
        ::close(m_localFd);
        m_localFd = -1;
    }
    if (code != CURLE_OK) {
        const Outcome out = failure(code, QStringLiteral("Uploading file failed"));
        removeStaged(path);
        return out;
    }
    const qint64 sent = m_sent;
    if (r.binary) {
        QByteArray sizeReply;
        if (after && !m_exchanges.isEmpty() && m_exchanges.last().command.startsWith("SIZE "))
            sizeReply = m_exchanges.last().reply;
        const qint64 held = remoteSize(path, sizeReply);
        if (held >= 0 && held != sent) {
            removeStaged(path);
            return {FtpClient::UnknownError,
                    QStringLiteral("Uploading file failed:\nthe server holds %1 of %2 bytes").arg(held).arg(sent)};
        }
    }
    // The target the caller judged by is asked about again right before the new file takes
    // its name: where another put landed meanwhile, the new file goes and the other stays.
    if (r.placeOnlyOver.isKnown()) {
        FtpFileState now;
        const Outcome looked = look(target, r.placeOnlyOver.tail().size(), &now);
        if (looked.error != 0 || now != r.placeOnlyOver) {
            removeStaged(path);
            return looked.error != 0 ? looked
                                     : Outcome{FtpClient::TargetChanged,
                                               QStringLiteral("Uploading file failed:\n%1 changed on the server since it "
                                                              "was looked at; the upload was not put in place")
                                                   .arg(QString::fromLatin1(target))};
        }
    }
    // Proven with the other files of its folder once they are placed (see run).
    const Outcome placed = m_placing->place(path, target, r.binary ? sent : -1, clock.elapsed());
    if (placed.error != 0) {
        removeStaged(path);
        return placed;
    }
    if (size >= 0 && m_lastUploaded != size)
        emit uploadProgress(size, size);
    else if (size < 0 && sent > 0 && m_lastUploaded != sent)
        emit uploadProgress(sent, 0);
    return {};
}

void FtpWorker::removeStaged(const QByteArray &staged)
{
    // Only while the command may still talk: a stop or the end of the session goes at once.
    if (aborted() || !m_loggedIn)
        return;
    QList<QByteArray> replies;
    send({"DELE " + staged}, QStringLiteral("Removing file failed"), &replies);
}

qint64 FtpWorker::remoteSize(const QByteArray &path, const QByteArray &sizeReply)
{
    if (sizeReply.startsWith("213 ")) {
        bool ok = false;
        const qint64 size = firstLine(sizeReply).mid(4).trimmed().toLongLong(&ok);
        if (ok)
            return size;
    }
    if (!sizeReply.isEmpty())
        m_sizeRefused = true;   // not asked again in this session
    return listedSize(path);
}

size_t FtpWorker::onPutData(char *data, size_t size, size_t count, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    if (w->aborted())
        return CURL_READFUNC_ABORT;
    if (w->m_localFd >= 0) {
        ssize_t n;
        do {
            n = ::read(w->m_localFd, data, size * count);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return CURL_READFUNC_ABORT;
        w->m_sent += n;
        return size_t(n);
    }
    if (!w->m_buffer)
        return CURL_READFUNC_ABORT;
    if (w->m_buffer->size() < (1 << 19) && w->m_buffer->markNotify())
        emit w->dataWanted();
    const int n = w->m_buffer->popBlocking(data, int(size * count));
    if (n < 0 || w->aborted())
        return CURL_READFUNC_ABORT;
    w->m_sent += n;
    return size_t(n);
}
