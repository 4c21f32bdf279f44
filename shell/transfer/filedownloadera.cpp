#include "filedownloadera.h"

#include "curllibrary.h"
#include "packagefailure.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Only web addresses: a page-supplied "file:" or other scheme must not read local files.
bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;   // -1 when the server gives "*"
    bool valid = false;
};

// "bytes FIRST-LAST/TOTAL" of a Content-Range header.
ContentRange parseContentRange(const QByteArray &header)
{
    static const QRegularExpression re(QStringLiteral("^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(header));
    ContentRange range;
    if (!m.hasMatch())
        return range;
    bool firstOk = false;
    bool lastOk = false;
    range.first = m.captured(1).toLongLong(&firstOk);
    range.last = m.captured(2).toLongLong(&lastOk);
    range.valid = firstOk && lastOk;
    if (m.captured(3) != QLatin1String("*")) {
        bool totalOk = false;
        range.total = m.captured(3).toLongLong(&totalOk);
        range.valid = range.valid && totalOk;
    }
    return range;
}

// Ends of a transfer that never reached the platform, as opposed to one cut off on its way.
const CURLcode kNoConnection[] = {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_CONNECT,
                                  CURLE_SSL_CONNECT_ERROR, CURLE_PEER_FAILED_VERIFICATION};

PackageFailure::Cause causeOfEnd(CURLcode result)
{
    for (const CURLcode code : kNoConnection) {
        if (code == result)
            return PackageFailure::Cause::NoConnection;
    }
    return PackageFailure::Cause::ConnectionCut;
}

void initCurlOnce()
{
    // Not thread-safe in libcurl: done on the caller's (GUI) thread before any transfer thread.
    static const bool done = CurlLibrary::globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done)
}
} // namespace

// What the downloader and its transfer thread share. The first block is set before the
// thread starts and only read afterwards; the atomics are read by the downloader at any
// time; the rest is the thread's until the downloader has joined it.
struct FileDownloaderA::Transfer
{
    QByteArray url;
    QByteArray userName;
    QByteArray password;
    QByteArray rangeHeader;      // "Range: bytes=..." of a continued download, else empty
    bool keep = false;
    int fd = -1;
    long bufferSize = 0;
    int stallMs = 0;
    FileDownloaderA *owner = nullptr;   // joins the thread before it goes
    quint64 serial = 0;                 // which of the owner's transfers this is
    CURLM *multi = nullptr;             // made and freed by the owner, around the thread

    std::atomic<bool> cancel{false};
    std::atomic<qint64> saved{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> progressPosted{false};

    // What the answer's status line allows: unknown until checked, then whether its body
    // belongs in the file.
    enum AnswerState { AnswerUnchecked, AnswerAccepted, AnswerRejected };
    AnswerState answer = AnswerUnchecked;
    bool totalKnown = false;       // the answer named the resource's length
    int failStatus = Finished;     // set when we stop the transfer ourselves
    QString failMessage;
    PackageFailure::Cause failCause = PackageFailure::Cause::None;
    QByteArray contentRange;       // of the last answer head
    qint64 contentLength = -1;     // of the last answer head, -1 when it names none
    long httpCode = 0;
    CURLcode result = CURLE_OK;
    bool stoppedByCancel = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *curl = nullptr;
    std::chrono::steady_clock::time_point lastByte;   // when the server last sent anything
    // libcurl hands the body over in pieces of 16 KB: they are gathered here and written in
    // blocks of bufferSize (a write and a report for every piece cost more than the copy).
    std::vector<char> buffer;
    size_t filled = 0;

    // Calls one of the owner's reply slots on its thread, unless by then the owner has
    // ended this transfer (a cancel ends it at once) or is gone.
    // (By serial number, not by address: the next transfer may get this one's address.)
    void post(void (FileDownloaderA::*slot)())
    {
        FileDownloaderA *target = owner;
        const quint64 number = serial;
        QMetaObject::invokeMethod(
            target, [target, number, slot]() {
                if (target->m_transfer && target->m_transfer->serial == number)
                    (target->*slot)();
            },
            Qt::QueuedConnection);
    }

    void postProgress()
    {
        // One report on its way at a time: the downloader reads the latest counts.
        if (!progressPosted.exchange(true))
            post(&FileDownloaderA::onReplyReadyRead);
    }

    void stopWithFailure(int status, const QString &message, PackageFailure::Cause cause)
    {
        if (failStatus != Finished)
            return;
        failStatus = status;
        failMessage = message;
        failCause = cause;
    }

    void stopWithFileFailure(int error)
    {
        stopWithFailure(FileError, QString::fromLocal8Bit(std::strerror(error)), PackageFailure::ofFile(error));
    }

    // The file starts over; false (with the failure noted) when it cannot.
    bool emptyFile()
    {
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0) {
            stopWithFileFailure(errno);
            return false;
        }
        saved = 0;
        return true;
    }

    // Writes what was gathered; false (with the failure noted) when the file refuses it.
    bool flush()
    {
        size_t written = 0;
        while (written < filled) {
            const ssize_t n = ::write(fd, buffer.data() + written, filled - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : ENOSPC;
                qWarning() << "-1 == writeLen" << std::strerror(error);
                // Bytes written before the failure are in the file: count them.
                saved += qint64(written);
                filled = 0;
                stopWithFileFailure(error);
                postProgress();
                return false;
            }
            written += size_t(n);
        }
        saved += qint64(filled);
        filled = 0;
        postProgress();
        return true;
    }

    bool checkAnswer();
    void run();
};

// Decides once per request whether the body belongs in the file. A continued download
// needs a 206 of exactly the bytes asked for, of the total asked for; a 200 carries the
// whole resource, so the file starts over. Error and redirect bodies never reach the file.
bool FileDownloaderA::Transfer::checkAnswer()
{
    if (answer != AnswerUnchecked)
        return answer == AnswerAccepted;
    CurlLibrary::easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &httpCode);
    if (httpCode == 0)
        return false;
    if (!keep) {
        answer = (httpCode >= 200 && httpCode < 300 && httpCode != 206) ? AnswerAccepted : AnswerRejected;
        if (answer == AnswerAccepted) {
            totalKnown = contentLength >= 0;
            total = qMax<qint64>(contentLength, 0);
        }
    } else if (httpCode == 206) {
        const ContentRange range = parseContentRange(contentRange);
        if (range.valid && range.total >= 0 && range.total != total) {
            // The resource has changed since the saved part was fetched: that part is of
            // no use, and the next attempt has to start over.
            answer = AnswerRejected;
            qWarning() << "m_totalSize != cl" << qint64(total) << range.total;
            if (emptyFile())
                total = 0;
            stopWithFailure(NetworkError, QCoreApplication::translate("FileDownloaderA", "The file on the server has changed."),
                            PackageFailure::Cause::PackageChanged);
            return false;
        }
        if (!range.valid || range.first != saved || range.last != total - 1 || range.total < 0
            || (contentLength >= 0 && contentLength != range.last - range.first + 1)) {
            answer = AnswerRejected;
            stopWithFailure(NetworkError, QCoreApplication::translate("FileDownloaderA", "The server answered with another byte range."),
                            PackageFailure::Cause::OtherAnswer);
            return false;
        }
        answer = AnswerAccepted;
        totalKnown = true;
    } else if (httpCode == 416) {
        // Nothing from the saved size on exists any more: the file on the server is now
        // shorter than the saved part, so that part is of no use either.
        answer = AnswerRejected;
        if (emptyFile())
            total = 0;
        stopWithFailure(NetworkError, QCoreApplication::translate("FileDownloaderA", "The file on the server has changed."),
                        PackageFailure::Cause::PackageChanged);
        return false;
    } else if (httpCode == 200) {
        // The whole resource instead of the rest: start the file over.
        answer = AnswerAccepted;
        if (!emptyFile())
            return false;
        qDebug() << "FileDownloaderA: range ignored by the server, starting over";
        keep = false;
        totalKnown = contentLength >= 0;
        total = qMax<qint64>(contentLength, 0);
    } else {
        answer = AnswerRejected;
    }
    post(&FileDownloaderA::onReplyMetaDataChanged);
    postProgress();
    return answer == AnswerAccepted;
}

void FileDownloaderA::Transfer::run()
{
    curl = CurlLibrary::easyInit();
    if (!curl) {
        result = CURLE_FAILED_INIT;
        post(&FileDownloaderA::onReplyFinished);
        return;
    }
    curl_slist *headers = nullptr;
    if (!rangeHeader.isEmpty())
        headers = CurlLibrary::slistAppend(headers, rangeHeader.constData());

    using HeaderFn = size_t (*)(char *, size_t, size_t, void *);
    const HeaderFn onHeader = [](char *data, size_t size, size_t count, void *self) -> size_t {
        auto *t = static_cast<Transfer *>(self);
        t->lastByte = std::chrono::steady_clock::now();
        const QByteArray line = QByteArray(data, int(size * count)).trimmed();
        const QByteArray lower = line.toLower();
        if (line.startsWith("HTTP/")) {
            // The head of the next answer (after a 100, or a 401 that libcurl answers).
            t->contentRange.clear();
            t->contentLength = -1;
        } else if (lower.startsWith("content-range:")) {
            t->contentRange = line.mid(int(sizeof "content-range:") - 1).trimmed();
        } else if (lower.startsWith("content-length:")) {
            bool ok = false;
            const qint64 length = line.mid(int(sizeof "content-length:") - 1).trimmed().toLongLong(&ok);
            t->contentLength = ok && length >= 0 ? length : -1;
        } else if (line.isEmpty()) {
            // The end of a head: judged now, as the network reply's meta data were, unless
            // it is an interim answer or an authentication request libcurl may answer.
            long code = 0;
            CurlLibrary::easyGetinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
            const bool mayBeAnswered = (code == 401 || code == 407) && !(t->userName.isEmpty() && t->password.isEmpty());
            if (code >= 200 && !mayBeAnswered && !t->checkAnswer())
                return 0;   // nothing of this answer goes into the file
        }
        return size * count;
    };
    using BodyFn = size_t (*)(char *, size_t, size_t, void *);
    const BodyFn onBody = [](char *data, size_t size, size_t count, void *self) -> size_t {
        auto *t = static_cast<Transfer *>(self);
        t->lastByte = std::chrono::steady_clock::now();
        const size_t length = size * count;
        if (t->cancel || !t->checkAnswer() || t->failStatus != Finished)
            return 0;   // ends the transfer
        size_t taken = 0;
        while (taken < length) {
            const size_t piece = std::min(length - taken, t->buffer.size() - t->filled);
            std::memcpy(t->buffer.data() + t->filled, data + taken, piece);
            t->filled += piece;
            taken += piece;
            if (t->filled == t->buffer.size() && !t->flush())
                return 0;
        }
        return length;
    };
    using ProgressFn = int (*)(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    const ProgressFn onProgress = [](void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<Transfer *>(self)->cancel ? 1 : 0;
    };

    CurlLibrary::easySetopt(curl, CURLOPT_URL, url.constData());
    if (!userName.isEmpty() || !password.isEmpty()) {
        CurlLibrary::easySetopt(curl, CURLOPT_USERNAME, userName.constData());
        CurlLibrary::easySetopt(curl, CURLOPT_PASSWORD, password.constData());
        // Sent only when the server asks, in the way it asks for.
        CurlLibrary::easySetopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    CurlLibrary::easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    CurlLibrary::easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    CurlLibrary::easySetopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    CurlLibrary::easySetopt(curl, CURLOPT_USERAGENT, "Mozilla/5.0");
    CurlLibrary::easySetopt(curl, CURLOPT_PROXY, "");   // as the program's other requests: no proxy
    CurlLibrary::easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    CurlLibrary::easySetopt(curl, CURLOPT_BUFFERSIZE, bufferSize);
    CurlLibrary::easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    CurlLibrary::easySetopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    CurlLibrary::easySetopt(curl, CURLOPT_HEADERDATA, this);
    CurlLibrary::easySetopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    CurlLibrary::easySetopt(curl, CURLOPT_WRITEDATA, this);
    CurlLibrary::easySetopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    CurlLibrary::easySetopt(curl, CURLOPT_XFERINFODATA, this);
    CurlLibrary::easySetopt(curl, CURLOPT_NOPROGRESS, 0L);

    // The multi interface, so that a cancel wakes the thread at once (curl_multi_wakeup)
    // instead of at libcurl's next progress call, up to a second away on a stalled line.
    result = CURLE_OK;
    CurlLibrary::multiAddHandle(multi, curl);
    // The clock runs from the start: a server that takes the connection and never answers
    // is as silent as one that stops half way.
    using Clock = std::chrono::steady_clock;
    const auto stallLimit = std::chrono::milliseconds(stallMs);
    lastByte = Clock::now();
    bool stalled = false;
    int running = 1;
    while (running) {
        if (cancel) {
            stoppedByCancel = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        CURLMcode mc = CurlLibrary::multiPerform(multi, &running);
        const auto silentFor = Clock::now() - lastByte;
        if (mc == CURLM_OK && running && silentFor >= stallLimit) {
            stalled = true;
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (mc == CURLM_OK && running) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stallLimit - silentFor).count();
            mc = CurlLibrary::multiPoll(multi, nullptr, 0, int(qBound<qint64>(1, left, 1000)), nullptr);
        }
        if (mc != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            qstrncpy(errorBuffer, CurlLibrary::multiStrerror(mc), sizeof errorBuffer);
            break;
        }
    }
    int queued = 0;
    while (CURLMsg *message = CurlLibrary::multiInfoRead(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            result = message->data.result;
    }
    if (cancel && result != CURLE_OK)
        stoppedByCancel = true;
    CurlLibrary::multiRemoveHandle(multi, curl);
    // What arrived before the end (also a cancelled or broken one) goes into the file.
    if (filled > 0 && failStatus == Finished)
        flush();
    if (stalled)
        stopWithFailure(NetworkError,
                        QCoreApplication::translate("FileDownloaderA", "The server sent nothing for %1 s.")
                            .arg((stallMs + 999) / 1000),
                        PackageFailure::Cause::ServerSilent);
    // An answer without a body (a 416, a redirect, an empty file) is judged at its end.
    if (answer == AnswerUnchecked && failStatus == Finished && !cancel)
        checkAnswer();
    if (httpCode == 0)
        CurlLibrary::easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &httpCode);
    CurlLibrary::easyCleanup(curl);
    curl = nullptr;
    CurlLibrary::slistFreeAll(headers);
    post(&FileDownloaderA::onReplyFinished);
}

FileDownloaderA::FileDownloaderA(QObject *parent)
    : QObject(parent)
{
}

FileDownloaderA::~FileDownloaderA()
{
    // No report may reach a half-destroyed object: the thread ends at once.
    endTransferThread(true);
    if (m_transfer)
        CurlLibrary::multiCleanup(m_transfer->multi);
}

void FileDownloaderA::endTransferThread(bool cancel)
{
    if (!m_thread.joinable())
        return;
    if (cancel) {
        m_transfer->cancel = true;
        CurlLibrary::multiWakeup(m_transfer->multi);
    }
    m_thread.join();
}

void FileDownloaderA::failBeforeStart(int status, const QString &errMsg, PackageFailure::Cause cause)
{
    m_status = status;
    m_failure = cause;
    emit downloadFinished(false, errMsg);
}

bool FileDownloaderA::openTarget(QIODevice::OpenMode fileMode)
{
    if (m_thread.joinable())
        return false; // one request at a time
    m_failure = PackageFailure::Cause::None;
    if (!isWebUrl(QUrl(m_downloadUrl, QUrl::TolerantMode))) {
        failBeforeStart(NetworkError, tr("Unsupported address"), PackageFailure::Cause::OtherAnswer);
        return false;
    }
    // Opened here, not by QFile: the system's cause of a refusal is what the teacher is told.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fileMode & QIODevice::Truncate ? O_TRUNC : O_APPEND);
    const int fd = ::open(QFile::encodeName(m_saveFilePath).constData(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        failBeforeStart(FileError, QString::fromLocal8Bit(std::strerror(error)), PackageFailure::ofFile(error));
        return false;
    }
    // Unbuffered: the transfer thread writes to the file's descriptor itself.
    m_file.setFileName(m_saveFilePath);
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered | fileMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        failBeforeStart(FileError, m_file.errorString(), PackageFailure::Cause::FileFault);
        return false;
    }
    return true;
}

void FileDownloaderA::download()
{
    if (!openTarget(QIODevice::Truncate))
        return;
    m_isKeepDownload = false;
    m_savedSize = 0;
    m_totalSize = 0;
    startTransfer(true, -1, -1);
}

void FileDownloaderA::keepDownload(qlonglong savedSize, qlonglong totalSize)
{
    if (!openTarget(QIODevice::Append))
        return;
    m_savedSize = savedSize;
    m_totalSize = totalSize;
    m_isKeepDownload = true;
    startTransfer(false, savedSize, totalSize - 1);
}

void FileDownloaderA::startTransfer(bool withCredentials, qlonglong rangeStart, qlonglong rangeEnd)
{
    initCurlOnce();
    const QUrl url(m_downloadUrl, QUrl::TolerantMode);
    auto transfer = std::make_shared<Transfer>();
    transfer->url = url.adjusted(QUrl::RemoveUserInfo).toEncoded();
    // The address's own user and password, replaced by ours for a fresh download.
    transfer->userName = (withCredentials && !m_userName.isEmpty() ? m_userName : url.userName()).toUtf8();
    transfer->password = (withCredentials && !m_password.isEmpty() ? m_password : url.password()).toUtf8();
    if (rangeStart >= 0)
        transfer->rangeHeader = QStringLiteral("Range: bytes=%1-%2").arg(rangeStart).arg(rangeEnd).toLocal8Bit();
    transfer->keep = rangeStart >= 0;
    transfer->fd = m_file.handle();
    transfer->bufferSize = qBound(1024, m_bufferSize, CURL_MAX_READ_SIZE);
    transfer->stallMs = qMax(1, m_stallTimeoutMs);
    transfer->buffer.resize(size_t(transfer->bufferSize));
    transfer->owner = this;
    transfer->serial = ++m_transferSerial;
    transfer->multi = CurlLibrary::multiInit();
    transfer->saved = m_savedSize;
    transfer->total = m_totalSize;
    m_transfer = transfer;
    m_reportedSaved = m_savedSize;
    m_reportedTotal = m_totalSize;
    qDebug() << "FileDownloaderA: GET" << url.toDisplayString(QUrl::RemovePassword) << "->" << m_saveFilePath;
    m_thread = std::thread([transfer]() { transfer->run(); });
}

void FileDownloaderA::cancelDownload()
{
    // As an aborted network reply does: the end is reported before this returns.
    if (!m_thread.joinable())
        return;
    endTransferThread(true);
    onReplyFinished();
}

void FileDownloaderA::takeCounts(const Transfer &transfer, bool report)
{
    m_savedSize = transfer.saved;
    m_totalSize = transfer.total;
    if (report && (m_savedSize != m_reportedSaved || m_totalSize != m_reportedTotal)) {
        m_reportedSaved = m_savedSize;
        m_reportedTotal = m_totalSize;
        emit downloadProgress(m_savedSize, m_totalSize);
    }
}

void FileDownloaderA::onReplyMetaDataChanged()
{
    if (m_transfer)
        takeCounts(*m_transfer, false);
}

void FileDownloaderA::onReplyReadyRead()
{
    if (!m_transfer)
        return;
    m_transfer->progressPosted = false;   // before reading: a later count posts again
    takeCounts(*m_transfer, true);
}

void FileDownloaderA::onReplyFinished()
{
    if (!m_transfer)
        return;
    endTransferThread(false);
    const std::shared_ptr<Transfer> t = std::move(m_transfer);
    CurlLibrary::multiCleanup(t->multi);
    m_isKeepDownload = t->keep;
    m_file.close();
    // The last counts reach the caller before the end does.
    takeCounts(*t, t->answer == Transfer::AnswerAccepted);

    if (t->failStatus != Finished) {
        m_status = t->failStatus;
        m_failure = t->failCause;
        emit downloadFinished(false, t->failMessage);
    } else if (t->stoppedByCancel) {
        m_status = Cancelled;
        emit downloadFinished(false, QStringLiteral("Operation canceled"));
    } else if (t->answer == Transfer::AnswerRejected) {
        // An error page, a redirect or another answer without the resource is no download.
        m_status = NetworkError;
        m_failure = PackageFailure::ofAnswer(t->httpCode);
        emit downloadFinished(false, tr("The server answered with HTTP status %1.").arg(t->httpCode));
    } else if (t->result != CURLE_OK) {
        m_status = NetworkError;
        m_failure = causeOfEnd(t->result);
        const QString detail = QString::fromLocal8Bit(t->errorBuffer);
        emit downloadFinished(false, detail.isEmpty() ? QString::fromLatin1(CurlLibrary::easyStrerror(t->result)) : detail);
    } else if (t->answer != Transfer::AnswerAccepted) {
        m_status = NetworkError;
        m_failure = PackageFailure::ofAnswer(t->httpCode);
        emit downloadFinished(false, tr("The server answered with HTTP status %1.").arg(t->httpCode));
    } else if (t->totalKnown && m_savedSize != m_totalSize) {
        // Whatever the answer claimed, only the whole resource is a finished download.
        m_status = NetworkError;
        m_failure = PackageFailure::Cause::ConnectionCut;
        emit downloadFinished(false, tr("The download ended after %1 of %2 bytes.").arg(m_savedSize).arg(m_totalSize));
    } else {
        if (!t->totalKnown)
            m_totalSize = m_savedSize;   // the server named no length: what arrived is all
        m_status = Finished;
        emit downloadFinished(true, QStringLiteral("Download file finished with no error."));
    }
    qDebug() << "HttpCode = " << t->httpCode;
}
