#include "filedownloadera.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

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
} // namespace

FileDownloaderA::FileDownloaderA(QObject *parent)
    : QObject(parent)
{
}

FileDownloaderA::~FileDownloaderA()
{
    if (m_reply) {
        // No signal may leave a half-destroyed object.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
    delete[] m_buffer;
}

void FileDownloaderA::failBeforeStart(int status, const QString &errMsg)
{
    m_status = status;
    emit downloadFinished(false, errMsg);
}

bool FileDownloaderA::openTarget(QIODevice::OpenMode fileMode)
{
    if (m_reply)
        return false; // one request at a time
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    if (!isWebUrl(QUrl(m_downloadUrl, QUrl::TolerantMode))) {
        failBeforeStart(NetworkError, tr("Unsupported address"));
        return false;
    }
    m_file.setFileName(m_saveFilePath);
    // Unbuffered so that a failed write (disk full) shows at once, not at close.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | fileMode)) {
        failBeforeStart(FileError, m_file.errorString());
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
    startRequest(true, -1, -1);
}

void FileDownloaderA::keepDownload(qlonglong savedSize, qlonglong totalSize)
{
    if (!openTarget(QIODevice::Append))
        return;
    m_savedSize = savedSize;
    m_totalSize = totalSize;
    m_isKeepDownload = true;
    startRequest(false, savedSize, totalSize - 1);
}

bool FileDownloaderA::startRequest(bool withCredentials, qlonglong rangeStart, qlonglong rangeEnd)
{
    QUrl url(m_downloadUrl, QUrl::TolerantMode);
    if (withCredentials) {
        if (!m_userName.isEmpty())
            url.setUserName(m_userName);
        if (!m_password.isEmpty())
            url.setPassword(m_password);
    }
    QNetworkRequest request(url);
    if (rangeStart >= 0) {
        request.setRawHeader("Range",
                             QStringLiteral("bytes=%1-%2").arg(rangeStart).arg(rangeEnd).toLocal8Bit());
    }
    m_answer = AnswerUnchecked;
    m_totalKnown = false;
    m_failStatus = Finished;
    m_failMessage.clear();
    m_reply = m_manager->get(request);
    // Bounded, so a disk slower than the network never makes us hold the whole file.
    // Below about 8 MiB the network thread keeps stalling on the bound (25% slower on
    // loopback); 16 MiB keeps the transfer at curl's pace.
    m_reply->setReadBufferSize(qint64(m_bufferSize) * 16);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownloaderA::onReplyMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloaderA::onReplyReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloaderA::onReplyFinished);
    qDebug() << "FileDownloaderA: GET" << url.toDisplayString(QUrl::RemovePassword) << "->" << m_saveFilePath;
    return true;
}

void FileDownloaderA::cancelDownload()
{
    if (m_reply)
        m_reply->abort();
}

// Decides once per request whether the body belongs in the file. A continued download
// needs a 206 of exactly the bytes asked for, of the total asked for; a 200 carries the
// whole resource, so the file starts over. Error and redirect bodies never reach the file.
bool FileDownloaderA::checkAnswer()
{
    if (m_answer != AnswerUnchecked)
        return m_answer == AnswerAccepted;
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return false;
    const int httpCode = code.toInt();
    const QVariant lengthHeader = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 contentLength = lengthHeader.isValid() ? lengthHeader.toLongLong() : -1;
    if (!m_isKeepDownload) {
        m_answer = (httpCode >= 200 && httpCode < 300 && httpCode != 206) ? AnswerAccepted : AnswerRejected;
        if (m_answer == AnswerAccepted) {
            m_totalKnown = contentLength >= 0;
            m_totalSize = qMax<qint64>(contentLength, 0);
        }
    } else if (httpCode == 206) {
        const ContentRange range = parseContentRange(m_reply->rawHeader("Content-Range"));
        if (range.valid && range.total >= 0 && range.total != m_totalSize) {
            // The resource has changed since the saved part was fetched: that part is of
            // no use, and the next attempt has to start over.
            m_answer = AnswerRejected;
            qWarning() << "m_totalSize != cl" << m_totalSize << range.total;
            if (m_file.resize(0)) {
                m_savedSize = 0;
                m_totalSize = 0;
            }
            stopWithFailure(NetworkError, tr("The file on the server has changed."));
            return false;
        }
        if (!range.valid || range.first != m_savedSize || range.last != m_totalSize - 1 || range.total < 0
            || (contentLength >= 0 && contentLength != range.last - range.first + 1)) {
            m_answer = AnswerRejected;
            stopWithFailure(NetworkError, tr("The server answered with another byte range."));
            return false;
        }
        m_answer = AnswerAccepted;
        m_totalKnown = true;
    } else if (httpCode == 416) {
        // Nothing from the saved size on exists any more: the file on the server is now
        // shorter than the saved part, so that part is of no use either.
        m_answer = AnswerRejected;
        if (m_file.resize(0)) {
            m_savedSize = 0;
            m_totalSize = 0;
        }
        stopWithFailure(NetworkError, tr("The file on the server has changed."));
        return false;
    } else if (httpCode == 200) {
        // The whole resource instead of the rest: start the file over.
        m_answer = AnswerAccepted;
        if (!m_file.resize(0)) {
            stopWithFailure(FileError, m_file.errorString());
            return false;
        }
        qDebug() << "FileDownloaderA: range ignored by the server, starting over";
        m_isKeepDownload = false;
        m_savedSize = 0;
        m_totalKnown = contentLength >= 0;
        m_totalSize = qMax<qint64>(contentLength, 0);
        emit downloadProgress(m_savedSize, m_totalSize);
    } else {
        m_answer = AnswerRejected;
    }
    return m_answer == AnswerAccepted;
}

void FileDownloaderA::stopWithFailure(int status, const QString &errMsg)
{
    if (m_failStatus != Finished)
        return;
    m_failStatus = status;
    m_failMessage = errMsg;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void FileDownloaderA::onReplyMetaDataChanged()
{
    if (m_reply)
        checkAnswer();
}

void FileDownloaderA::onReplyReadyRead()
{
    if (!m_reply)
        return;
    const bool accepted = checkAnswer();
    if (!m_reply || m_failStatus != Finished)
        return;
    if (!accepted) {
        m_reply->readAll(); // not ours to keep
        return;
    }
    if (!m_buffer)
        m_buffer = new char[m_bufferSize];
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 readLen = m_reply->read(m_buffer, m_bufferSize);
        if (readLen < 0) {
            qDebug() << "-1 == readLen";
            break;
        }
        const qint64 writeLen = m_file.write(m_buffer, readLen);
        if (writeLen != readLen) {
            qWarning() << "-1 == writeLen" << m_file.errorString();
            stopWithFailure(FileError, m_file.errorString());
            return;
        }
        m_savedSize += writeLen;
        emit downloadProgress(m_savedSize, m_totalSize);
    }
}

void FileDownloaderA::onReplyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    if (m_failStatus == Finished && m_answer == AnswerUnchecked)
        checkAnswer();
    const int httpCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_file.close();
    m_reply = nullptr;
    reply->deleteLater();

    if (m_failStatus != Finished) {
        m_status = m_failStatus;
        emit downloadFinished(false, m_failMessage);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        m_status = Cancelled;
        emit downloadFinished(false, reply->errorString());
    } else if (reply->error() != QNetworkReply::NoError) {
        m_status = NetworkError;
        emit downloadFinished(false, reply->errorString());
    } else if (m_answer != AnswerAccepted) {
        // A redirect or another answer without the resource is no download.
        m_status = NetworkError;
        emit downloadFinished(false, tr("The server answered with HTTP status %1.").arg(httpCode));
    } else if (m_totalKnown && m_savedSize != m_totalSize) {
        // Whatever the answer claimed, only the whole resource is a finished download.
        m_status = NetworkError;
        emit downloadFinished(false, tr("The download ended after %1 of %2 bytes.").arg(m_savedSize).arg(m_totalSize));
    } else {
        if (!m_totalKnown)
            m_totalSize = m_savedSize;   // the server named no length: what arrived is all
        m_status = Finished;
        emit downloadFinished(true, QStringLiteral("Download file finished with no error."));
    }
    qDebug() << "HttpCode = " << httpCode;
}
