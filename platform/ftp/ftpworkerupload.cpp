// What a file on the server is, for the FTP worker: the look at one file (a stat, and the
// second look of an upload right before it takes its target's name) and the staged upload. A
// put goes to a name of its own, is checked against what the server holds (and, where the
// caller asks, its target against what the caller last saw of it) and is then placed onto its
// target (FtpPlacing), which proves it with the other files of its folder.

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

namespace {

// The most of a file's end a stat reads.
const qint64 kMaxTail = 64 * 1024;

} // namespace

FtpWorker::Outcome FtpWorker::stat(const FtpRequest &r)
{
    FtpFileState state;
    const Outcome out = look(resolve(r.path), r.tailBytes, &state);
    if (out.error == 0)
        emit fileState(state);
    return out;
}

FtpWorker::Outcome FtpWorker::look(const QByteArray &path, int tailBytes, FtpFileState *state)
{
    *state = FtpFileState();
    const QString what = QStringLiteral("Asking about the file failed");
    QList<QByteArray> replies;
    // SIZE is answered in binary mode only by some servers.
    Outcome out = send({"TYPE I", "SIZE " + path, "MDTM " + path}, what, &replies);
    if (out.error != 0)
        return out;
    const QByteArray sizeReply = firstLine(replies.value(1));
    const QByteArray timeReply = firstLine(replies.value(2));
    bool sized = false;
    qint64 size = sizeReply.startsWith("213 ") ? sizeReply.mid(4).trimmed().toLongLong(&sized) : -1;
    if (!sized)
        size = -1;
    // "213 YYYYMMDDHHMMSS", maybe with a fraction of a second: the server's time in UTC.
    QDateTime modified;
    if (timeReply.startsWith("213 ")) {
        const QString digits = QString::fromLatin1(timeReply.mid(4).trimmed().left(14));
        const QDateTime when(QDate::fromString(digits.left(8), QStringLiteral("yyyyMMdd")),
                             QTime::fromString(digits.mid(8), QStringLiteral("HHmmss")), Qt::UTC);
        if (digits.size() == 14 && when.isValid())
            modified = when;
    }
    if (!sized && !modified.isValid()) {
        // Neither told (the file is not there, or the server refuses both, with 500, 502 or
        // even 550): the folder's listing says, and a folder the server says is not there
        // holds no file. Anything else is not known.
        const int slash = path.lastIndexOf('/');
        const QString name = QString::fromLatin1(path.mid(slash + 1));
        QList<FtpUrlInfo> entries;
        int code = CURLE_OK;
        if (!listFolder(slash >= 0 ? path.left(slash + 1) : QByteArray(), &entries, &code)) {
            if (aborted() || !folderRefused())
                return failure(code, QStringLiteral("Asking about the file failed: its folder cannot be listed"));
            *state = FtpFileState::absent();
            return {};
        }
        const FtpUrlInfo *entry = nullptr;
        for (const FtpUrlInfo &e : qAsConst(entries)) {
            if (e.isValid() && e.name() == name)
                entry = &e;
        }
        if (!entry || !entry->isFile()) {
            *state = FtpFileState::absent();
            return {};
        }
        size = entry->size();
    } else if (!sized) {
        // A server that refuses SIZE tells it in its folder's listing.
        size = listedSize(path);
    }
    QByteArray tail;
    if (tailBytes > 0 && size > 0) {
        const qint64 count = qMin<qint64>(qMin<qint64>(tailBytes, kMaxTail), size);
        out = readTail(path, size - count, count, &tail);
        if (out.error != 0)
            return out;
    }
    *state = FtpFileState::file(size, modified, tail);
    return {};
}

bool FtpWorker::folderRefused() const
{
    // The last listing's way into its folder (CWD) or the listing itself answered "no such".
    for (const Exchange &e : qAsConst(m_exchanges)) {
        if ((e.command.startsWith("CWD ") || e.command.startsWith("LIST") || e.command.startsWith("NLST"))
                && e.reply.startsWith("550"))
            return true;
    }
    return false;
}

FtpWorker::Outcome FtpWorker::readTail(const QByteArray &path, qint64 from, qint64 count, QByteArray *tail)
{
    tail->clear();
    prepare(path);
    m_tailData.clear();
    m_tailLimit = count;
    // The size is known: no SIZE before RETR (libcurl starts no download from a place without
    // one), and the server is told where to start right before RETR.
    CurlLibrary::easySetopt(m_curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    CurlLibrary::easySetopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_slist *before = nullptr;
    if (from > 0) {
        before = CurlLibrary::slistAppend(before, ("REST " + QByteArray::number(from)).constData());
        CurlLibrary::easySetopt(m_curl, CURLOPT_PREQUOTE, before);
    }
    CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpWorker::onTailData);
    CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEDATA, this);
    const int code = perform();
    CurlLibrary::easySetopt(m_curl, CURLOPT_PREQUOTE, nullptr);
    CurlLibrary::slistFreeAll(before);
    if (code == CURLE_OK && m_tailData.size() == m_tailLimit) {
        tail->swap(m_tailData);
        return {};
    }
    m_tailData.clear();
    // A server that does not start a file at a place (REST refused, or taken and not kept to)
    // tells no last bytes; that is no failure.
    if (code == CURLE_OK || code == CURLE_QUOTE_ERROR || code == CURLE_WRITE_ERROR)
        return {};
    return failure(code, QStringLiteral("Reading the end of the file failed"));
}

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

size_t FtpWorker::onTailData(char *data, size_t size, size_t count, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    const size_t n = size * count;
    if (w->m_tailData.size() + qint64(n) > w->m_tailLimit)
        return 0;   // more than was asked for: the server did not start where it was told
    w->m_tailData.append(data, int(n));
    return n;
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
