#pragma once

#include <QFile>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one address into one file, from scratch or continuing a partial file with a
// byte-range request. Runs on the GUI thread, driven by the reply's signals.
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
    int m_status = Finished;
    QString m_userName;
    QString m_password;

signals:
    void downloadProgress(qlonglong finished, qlonglong total);
    void downloadFinished(bool succeed, QString errMsg);

public slots:
    void download();
    void keepDownload(qlonglong savedSize, qlonglong totalSize);
    void cancelDownload();
    void onReplyMetaDataChanged();
    void onReplyReadyRead();
    void onReplyFinished();

private:
    bool startRequest(bool withCredentials, qlonglong rangeStart, qlonglong rangeEnd);
    void failBeforeStart(int status, const QString &errMsg);
    // Refuses a second request, a non-web address or a file that will not open (the
    // last two end the download at once); true when the request may go out.
    bool openTarget(QIODevice::OpenMode fileMode);
    bool checkAnswer();
    void stopWithFailure(int status, const QString &errMsg);

    QFile m_file;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    char *m_buffer = nullptr;
    // What the answer's status line allows: unknown until checked, then whether its
    // body belongs in the file.
    enum AnswerState { AnswerUnchecked, AnswerAccepted, AnswerRejected };
    AnswerState m_answer = AnswerUnchecked;
    bool m_totalKnown = false;       // the answer named the resource's length
    int m_failStatus = Finished;     // set when we abort the reply ourselves
    QString m_failMessage;
};
