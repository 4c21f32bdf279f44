#pragma once

#include "softwareversion.h"
#include "updateplacing.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

class QNetworkReply;

// Downloads the files of an update into one folder, runningAtMost at the same time (each holds
// a file and a connection open: an update of thousands of files stays within the process's limit
// of open files), each through its own network access manager; the others wait in list order. A file is written into the staging folder of UpdatePlacing; it is whole
// when its answer was 2xx with its whole length (and, when a SHA-256 was given, that SHA-256)
// within the answer deadline and every byte of it was written. Once every file of the list has
// ended, the whole files take their names through UpdatePlacing (which syncs them with its
// journal) only when all of them are whole; otherwise every staged file goes and the files that were there stay as they were, so
// that the folder never holds parts of two versions, also when the updater is killed meanwhile.
//
// The local name is the last segment of the address's path, decoded on its own, and only a plain
// file name (no separator, no leading dot) is written; never the main program's or the updater's
// own file (isProgramFile), which change only through the swaps. A redirect (301 to 306) is
// followed to an http or https address, at most five times; the file of the redirect answer is
// dropped first and the target is written under the name its own path gives. Every step goes to
// the system log.
class UpdateDownloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxRedirects = 5;
    static constexpr int runningAtMost = 8;

    explicit UpdateDownloader(const QString &folder, QObject *parent = nullptr);
    ~UpdateDownloader() override;

    QString folder() const { return m_folder; }

    // Starts one download per record, in order; iDownloadSize becomes their number and the
    // count starts again at 0. Downloads of an earlier list are dropped.
    void startDownloadList(const QList<struSoftwareVersion> &list);
    // A list of one download; sha256 (hex) is checked at its end when not empty.
    void startDownload(const QUrl &url, const QString &sha256 = QString());

    // How long one answer may take as a whole, and how long it may stay silent, in ms.
    void setAnswerDeadline(int ms) { m_answerDeadline = ms; }
    int answerDeadline() const { return m_answerDeadline; }
    static constexpr int defaultAnswerDeadline = 15 * 60 * 1000;
    static constexpr int idleTimeout = 30 * 1000;

    // Downloads ended (whole, failed or refused); a redirect ends nothing.
    int downloadCount() const { return m_iDownloadCount; }
    int downloadSize() const { return m_downloadSize; }
    bool allFinished() const { return m_iDownloadCount >= m_downloadSize; }
    QString lastRedirectTarget() const { return m_lastRedirectTarget; }

    // Whether a download of this run put the file of that name in place whole.
    bool isComplete(const QString &fileName) const { return m_complete.contains(fileName); }
    // Every file of the list ended and took its name.
    bool allComplete() const { return allFinished() && !m_anyFailed; }
    int completeCount() const { return m_complete.size(); }
    // The file of that name as this run put it in place (size and SHA-256 of its bytes); an entry
    // without a name when it did not.
    UpdatePlacing::Entry placedFile(const QString &fileName) const;

    // The local name of an address: the last segment of its path, decoded on its own, when that
    // is a plain file name (an encoded separator refuses it), else "".
    static QString localFileName(const QUrl &url);
    // The main program's and the updater's own file names, in their Windows and local spellings.
    static bool isProgramFile(const QString &fileName);

signals:
    // Progress of the download that reported last (redirect answers and error pages report
    // nothing).
    void dataReadProgress(qint64 bytesRead, qint64 totalBytes);
    // One address ended, after its redirects: whole when its file arrived whole (it takes its
    // name once every file of the list is whole).
    void downloadFinished(const QString &fileName, bool whole);
    void allDownloadsFinished();

private slots:
    void onReplayReadyRead();
    void onReplyProgress(qint64 bytesRead, qint64 totalBytes);
    void onRequestFinished(QNetworkReply *reply);

private:
    struct struDownloadItem;

    void start(const QUrl &url, const QString &sha256, int redirects, int order);
    // Starts waiting downloads while fewer than runningAtMost run.
    void startWaiting();
    struDownloadItem *itemOf(QObject *reply) const;
    // Ends a download that got no file: counted, logged, reported.
    void endRefused(const QString &fileName, const QString &why);
    void countFinished(const QString &fileName, bool whole);
    // Every byte of a download written and on its way to the disk, its file closed.
    bool finishStagedFile(struDownloadItem *item);
    // The installed file of that name read while the downloads run, so that the placing need
    // not read it (it does when the file changed meanwhile).
    void readInstalledAhead(const QString &fileName);
    // The end of the list: every whole file takes its name, or none does.
    void settle();
    void removeItem(struDownloadItem *item);
    // Every running download stopped and no longer heard; the items stay.
    void abortAll();
    // The staged files of this list go: those being written and those that waited.
    void dropStaged();

    QString m_folder;
    std::vector<std::unique_ptr<struDownloadItem>> m_items;   // running
    struct Waiting
    {
        QUrl url;
        QString sha256;
        int order = 0;
    };
    QList<Waiting> m_waiting;   // not started yet, in list order
    bool m_starting = false;    // within startWaiting()
    int m_iDownloadCount = 0;
    int m_downloadSize = 0;
    QString m_lastRedirectTarget;
    QSet<QString> m_complete;
    UpdatePlacing m_placing;
    QMap<int, UpdatePlacing::Entry> m_verified;   // whole, by place in the list, waiting for its end
    QList<UpdatePlacing::Entry> m_placed;
    int m_staged = 0;                         // staged files started, for their names
    bool m_stagingMade = false;
    bool m_anyFailed = false;
    int m_answerDeadline = defaultAnswerDeadline;
    QHash<QString, QFuture<UpdatePlacing::Entry>> m_installed;   // by name
    QThreadPool m_reading;   // last: it waits for its reads before the rest goes
};
