#pragma once

#include "packagefailure.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>
#include <thread>

// Fetches one address into one file, from scratch or continuing a partial file with a
// byte-range request. The caller's side lives on its thread (the GUI thread) and is driven
// by the three reply slots; the transfer itself runs on a thread of its own, where libcurl's
// pieces are gathered in one buffer of m_bufferSize bytes, written to the file a block at a
// time. (Qt's network access manager copies every block twice more and hands each one from
// its network thread to ours: two to three times curl's CPU for the same download.)
class FileDownloaderA : public QObject
{
    Q_OBJECT
public:
    enum Status { Finished = 0, NetworkError = 1, Cancelled = 2, FileError = 3 };

    explicit FileDownloaderA(QObject *parent = nullptr);
    ~FileDownloaderA() override;

    QString m_downloadUrl;
    QString m_saveFilePath;
    qint64 m_totalSize = 0;
    qint64 m_savedSize = 0;
    bool m_isKeepDownload = false;
    int m_bufferSize = 1048576;
    // A download from which no byte arrived for this long ends as a network error; one
    // that still moves, however slowly, never does.
    int m_stallTimeoutMs = 60000;
    int m_status = Finished;
    // Why the last download ended without the whole resource, as found (None when it did not fail).
    PackageFailure::Cause m_failure = PackageFailure::Cause::None;
    QString m_userName;
    QString m_password;

signals:
    void downloadProgress(qlonglong finished, qlonglong total);
    void downloadFinished(bool succeed, QString errMsg);

public slots:
    void download();
    void keepDownload(qlonglong savedSize, qlonglong totalSize);
    void cancelDownload();
    // Posted by the transfer thread: the answer's head was judged; bytes reached the file;
    // the transfer ended.
    void onReplyMetaDataChanged();
    void onReplyReadyRead();
    void onReplyFinished();

private:
    struct Transfer;

    void failBeforeStart(int status, const QString &errMsg, PackageFailure::Cause cause);
    // Refuses a second request, a non-web address or a file that will not open (the
    // last two end the download at once); true when the request may go out.
    bool openTarget(QIODevice::OpenMode fileMode);
    void startTransfer(bool withCredentials, qlonglong rangeStart, qlonglong rangeEnd);
    // Waits for the transfer thread to end, first telling it to stop when cancel is set.
    void endTransferThread(bool cancel);
    // Takes over what the transfer thread counted so far and reports it when it is news.
    void takeCounts(const Transfer &transfer, bool report);

    QFile m_file;
    std::shared_ptr<Transfer> m_transfer;   // the running (or ended, not yet joined) transfer
    std::thread m_thread;
    quint64 m_transferSerial = 0;
    qint64 m_reportedSaved = -1;   // the counts last sent by downloadProgress
    qint64 m_reportedTotal = -1;
};
