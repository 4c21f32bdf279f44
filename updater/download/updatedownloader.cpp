#include "updatedownloader.h"

#include "cmethodjiexi.h"
#include "sha256.h"
#include "updaterglobals.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct UpdateDownloader::struDownloadItem
{
    std::unique_ptr<QFile> file;       // in the staging folder until the list is placed
    QString staged;                    // its name there
    QUrl url;
    QNetworkReply *reply = nullptr;
    QNetworkAccessManager *manager = nullptr;
    QString fileName;
    QString sha256;                    // expected, "" for none
    std::unique_ptr<Sha256::Hasher> hash = std::make_unique<Sha256::Hasher>();
    qint64 received = 0;
    int redirects = 0;                 // redirects followed to reach this address
    int order = 0;                     // the record's place in the list
    bool writeFailed = false;
};

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isRedirect(int status)
{
    return status >= 301 && status <= 306;
}

// The length the answer announced, when the body arrives as it was sent (no content coding
// that the access manager undid).
qint64 announcedLength(QNetworkReply *reply)
{
    const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity")
        return -1;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

} // namespace

UpdateDownloader::UpdateDownloader(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_placing(folder)
{
    // An update's files are read from the disk a few at a time, beside the downloads.
    m_reading.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 4));
}

UpdateDownloader::~UpdateDownloader()
{
    // Staged files of unfinished downloads go with their items.
    abortAll();
    dropStaged();
}

UpdatePlacing::Entry UpdateDownloader::placedFile(const QString &fileName) const
{
    for (const UpdatePlacing::Entry &entry : m_placed) {
        if (entry.name == fileName)
            return entry;
    }
    return UpdatePlacing::Entry();
}

QString UpdateDownloader::localFileName(const QUrl &url)
{
    // The last segment as sent, decoded on its own: an encoded separator stays inside the name
    // and refuses it, rather than making a new last segment.
    const QString path = url.path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toLatin1());
    if (!UpdatePlacing::isPlainFileName(name) || name.contains(QChar::ReplacementCharacter))
        return QString();
    return name;
}

bool UpdateDownloader::isProgramFile(const QString &fileName)
{
    // The main program arrives only as "vemoNew" and takes its place through the swap; the
    // updater's own file is replaced by the web shell.
    return UpdatePlacing::isProgramFile(fileName);
}

void UpdateDownloader::abortAll()
{
    m_waiting.clear();
    for (auto &item : m_items) {
        if (item->manager)
            item->manager->disconnect(this);
        if (item->reply) {
            item->reply->disconnect(this);
            item->reply->abort();
        }
    }
}

void UpdateDownloader::dropStaged()
{
    for (auto &item : m_items) {
        if (item->file) {
            item->file->close();
            m_placing.removeStaged(item->staged);
        }
    }
    for (const UpdatePlacing::Entry &entry : qAsConst(m_verified))
        m_placing.removeStaged(entry.staged);
    m_verified.clear();
    // Only a folder this downloader made: a downloader that never started leaves another's alone.
    if (m_stagingMade)
        m_placing.discardStaging();
}

void UpdateDownloader::startDownloadList(const QList<struSoftwareVersion> &list)
{
    abortAll();
    dropStaged();
    m_items.clear();
    m_placed.clear();
    m_downloadSize = list.size();
    iDownloadSize = m_downloadSize;
    m_iDownloadCount = 0;
    m_anyFailed = false;
    m_complete.clear();
    m_installed.clear();
    m_waiting.clear();
    for (int i = 0; i < list.size(); ++i)
        m_waiting.append({QUrl(list.at(i).update_url), list.at(i).sha256.trimmed().toLower(), i});
    if (list.isEmpty())
        emit allDownloadsFinished();
    startWaiting();
}

void UpdateDownloader::startWaiting()
{
    // A download refused at its start ends within start() and comes back here: the loop below
    // goes on with the next one instead.
    if (m_starting)
        return;
    m_starting = true;
    while (!m_waiting.isEmpty() && int(m_items.size()) < runningAtMost) {
        const Waiting next = m_waiting.takeFirst();
        start(next.url, next.sha256, 0, next.order);
    }
    m_starting = false;
}

void UpdateDownloader::startDownload(const QUrl &url, const QString &sha256)
{
    struSoftwareVersion record;
    record.update_url = url.toString(QUrl::FullyEncoded);
    record.sha256 = sha256;
    startDownloadList({record});
}

void UpdateDownloader::start(const QUrl &url, const QString &sha256, int redirects, int order)
{
    CMethodJieXi::writeSystemLog(QStringLiteral("start filePath: %1").arg(url.path(QUrl::FullyDecoded)));
    const QString name = localFileName(url);
    if (!isWebAddress(url)) {
        endRefused(name, QStringLiteral("no http or https address"));
        return;
    }
    if (name.isEmpty()) {
        endRefused(name, QStringLiteral("no plain file name"));
        return;
    }
    if (isProgramFile(name)) {
        endRefused(name, QStringLiteral("a program of the folder, written only through the swap"));
        return;
    }

    if (QFileInfo(QDir(m_folder).filePath(name)).isDir()) {
        endRefused(name, QStringLiteral("a folder of that name is in the way"));
        return;
    }
    auto item = std::make_unique<struDownloadItem>();
    item->staged = QStringLiteral("%1.part").arg(++m_staged);
    item->file = std::make_unique<QFile>();
    m_stagingMade = true;
    // Made beneath the folder, never through a link. Unbuffered: a write the disk refuses fails
    // at once, not in a flush nobody looks at.
    QString why;
    const int fd = m_placing.makeStagingFolder(&why) ? m_placing.createStaged(item->staged, &why) : -1;
    if (fd < 0 || !item->file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
            m_placing.removeStaged(item->staged);
        }
        endRefused(name, QStringLiteral("cannot be written: %1").arg(why));
        return;
    }
    readInstalledAhead(name);
    item->url = url;
    item->fileName = name;
    item->sha256 = sha256;
    item->redirects = redirects;
    item->order = order;
    item->manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(qMin(idleTimeout, m_answerDeadline));
    item->reply = item->manager->get(request);
    // A server that sends a byte now and then never trips the idle timeout: the answer as a
    // whole has a deadline too.
    QNetworkReply *reply = item->reply;
    QTimer::singleShot(m_answerDeadline, reply, [reply, name] {
        if (reply->isRunning()) {
            CMethodJieXi::writeSystemLog(QStringLiteral("no whole answer in time: %1").arg(name));
            reply->abort();
        }
    });
    connect(item->reply, &QNetworkReply::readyRead, this, &UpdateDownloader::onReplayReadyRead);
    connect(item->reply, &QNetworkReply::downloadProgress, this, &UpdateDownloader::onReplyProgress);
    connect(item->manager, &QNetworkAccessManager::finished, this, &UpdateDownloader::onRequestFinished);
    m_items.push_back(std::move(item));
}

UpdateDownloader::struDownloadItem *UpdateDownloader::itemOf(QObject *reply) const
{
    for (const auto &item : m_items) {
        if (item->reply == reply)
            return item.get();
    }
    return nullptr;
}

void UpdateDownloader::onReplayReadyRead()
{
    struDownloadItem *item = itemOf(sender());
    if (!item)
        return;
    const QByteArray data = item->reply->readAll();
    if (data.isEmpty() || !item->file)
        return;
    item->received += data.size();
    item->hash->add(data);
    if (!item->writeFailed && item->file->write(data) != data.size())
        item->writeFailed = true;
}

void UpdateDownloader::onReplyProgress(qint64 bytesRead, qint64 totalBytes)
{
    struDownloadItem *item = itemOf(sender());
    if (!item)
        return;
    // Only a file's own answer moves the bar: neither a redirect nor an error page.
    const int status = item->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return;
    emit dataReadProgress(bytesRead, totalBytes);
}

void UpdateDownloader::onRequestFinished(QNetworkReply *reply)
{
    struDownloadItem *item = itemOf(reply);
    if (!item) {
        reply->deleteLater();
        return;
    }
    // Whatever is still buffered belongs to the file.
    if (reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        item->received += rest.size();
        item->hash->add(rest);
        if (!item->writeFailed && item->file->write(rest) != rest.size())
            item->writeFailed = true;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    CMethodJieXi::writeSystemLog(QString::number(status));

    const QString name = item->fileName;
    if (isRedirect(status)) {
        // The redirect answer's file goes before the target is asked for.
        item->file->close();
        m_placing.removeStaged(item->staged);
        item->file.reset();
        const QString location = QString::fromUtf8(reply->rawHeader("Location"));
        m_lastRedirectTarget = location;
        const QUrl target = location.isEmpty() ? QUrl() : reply->url().resolved(QUrl(location));
        const QString sha256 = item->sha256;
        const int redirects = item->redirects + 1;
        const int order = item->order;
        removeItem(item);
        if (redirects > maxRedirects) {
            endRefused(name, QStringLiteral("more than %1 redirects").arg(maxRedirects));
        } else if (!isWebAddress(target)) {
            endRefused(name, QStringLiteral("redirect to no http or https address"));
        } else {
            CMethodJieXi::writeSystemLog(QStringLiteral("redirect: %1").arg(target.toString()));
            start(target, sha256, redirects, order);
        }
        return;
    }

    const QString digest = QString::fromLatin1(item->hash->hex());
    QString failure;
    if (status < 200 || status > 204)
        failure = QStringLiteral("answer %1").arg(status);
    else if (reply->error() != QNetworkReply::NoError)
        failure = QStringLiteral("network error %1").arg(int(reply->error()));
    else if (item->writeFailed)
        failure = QStringLiteral("write failed");
    else if (announcedLength(reply) >= 0 && announcedLength(reply) != item->received)
        failure = QStringLiteral("%1 of %2 bytes").arg(item->received).arg(announcedLength(reply));
    else if (digest.isEmpty() || (!item->sha256.isEmpty() && digest != item->sha256))
        failure = QStringLiteral("SHA-256 differs");
    else if (!finishStagedFile(item))
        failure = QStringLiteral("not all of it was written");

    // A whole file waits in the staging folder until every file of the list has ended.
    const bool whole = failure.isEmpty();
    if (whole) {
        // The digest taken as the bytes arrived is the one the placing's journal names.
        m_verified.insert(item->order, {name, item->staged, item->received, digest});
    } else {
        item->file->close();
        m_placing.removeStaged(item->staged);
        CMethodJieXi::writeSystemLog(QStringLiteral("download failed: %1 (%2)").arg(name, failure));
    }
    item->file.reset();
    removeItem(item);
    countFinished(name, whole);
}

bool UpdateDownloader::finishStagedFile(struDownloadItem *item)
{
    QFile *file = item->file.get();
    if (!file->flush())
        return false;
    // Its blocks go to the disk now; the placing syncs it with its journal, before the journal
    // names it (one commit of the disk for all of the update's files, not one each).
    struct stat st;
    ::sync_file_range(file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::fstat(file->handle(), &st) != 0)
        return false;
    file->close();
    return file->error() == QFileDevice::NoError && st.st_size == item->received;
}

void UpdateDownloader::readInstalledAhead(const QString &fileName)
{
    if (m_installed.contains(fileName))
        return;
    const QString folder = m_folder;
    m_installed.insert(fileName, QtConcurrent::run(&m_reading, [folder, fileName] {
        UpdatePlacing::Entry installed;
        installed.name = fileName;
        UpdatePlacing(folder).readInstalled(&installed);
        return installed;
    }));
}

void UpdateDownloader::settle()
{
    // The folder holds one version: the files take their names only when all of them arrived whole.
    if (m_anyFailed) {
        for (const UpdatePlacing::Entry &entry : qAsConst(m_verified))
            CMethodJieXi::writeSystemLog(QStringLiteral("not put in place, the update is not whole: %1").arg(entry.name));
        dropStaged();
        return;
    }
    // In the order of the list; of one name twice, the later record's file, as it would have
    // overwritten the earlier.
    QList<UpdatePlacing::Entry> entries;
    for (const UpdatePlacing::Entry &entry : qAsConst(m_verified)) {
        for (int i = entries.size() - 1; i >= 0; --i) {
            if (entries.at(i).name.compare(entry.name, Qt::CaseInsensitive) == 0)
                m_placing.removeStaged(entries.takeAt(i).staged);
        }
        entries.append(entry);
    }
    for (UpdatePlacing::Entry &entry : entries) {
        const auto reading = m_installed.constFind(entry.name);
        if (reading == m_installed.constEnd())
            continue;
        const UpdatePlacing::Entry installed = reading->result();
        if (!installed.oldSha256.isEmpty()) {
            entry.oldSize = installed.oldSize;
            entry.oldSha256 = installed.oldSha256;
            entry.oldIdentity = installed.oldIdentity;
        }
    }
    m_installed.clear();
    QString error;
    if (m_placing.place(entries, &error)) {
        for (const UpdatePlacing::Entry &entry : qAsConst(entries))
            m_complete.insert(entry.name);
        m_placed = entries;
    } else {
        m_anyFailed = true;
        CMethodJieXi::writeSystemLog(QStringLiteral("update not put in place: %1").arg(error));
    }
    m_verified.clear();
    m_placing.discardStaging();
}

void UpdateDownloader::removeItem(struDownloadItem *item)
{
    if (item->reply)
        item->reply->deleteLater();
    if (item->manager)
        item->manager->deleteLater();
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == item) {
            m_items.erase(it);
            return;
        }
    }
}

void UpdateDownloader::endRefused(const QString &fileName, const QString &why)
{
    CMethodJieXi::writeSystemLog(QStringLiteral("download refused: %1 (%2)").arg(fileName, why));
    countFinished(fileName, false);
}

void UpdateDownloader::countFinished(const QString &fileName, bool whole)
{
    ++m_iDownloadCount;
    if (!whole)
        m_anyFailed = true;
    CMethodJieXi::writeSystemLog(
        QStringLiteral("%1finished--=%2").arg(m_iDownloadCount).arg(m_downloadSize));
    emit downloadFinished(fileName, whole);
    startWaiting();
    if (m_iDownloadCount == m_downloadSize) {
        settle();
        emit allDownloadsFinished();
    }
}
