#pragma once

#include "ftpfilestate.h"
#include "ftprequest.h"
#include "ftpurlinfo.h"

#include <QElapsedTimer>
#include <QObject>

#include <curl/curl.h>

#include <atomic>
#include <memory>

class FtpPlacing;

// Runs the commands of one FtpClient with libcurl on its own thread. One curl handle
// and its multi handle (which holds the connection) are kept for the whole session
// so that the logged-in connection is reused.
// The rules a caller sees are FtpClient's. What a file on the server is (the look of stat and
// of an upload's second look, readTail) and the staged upload (put, its check of what the
// server holds, removeStaged) are in ftpworkerupload.cpp; where it lands is FtpPlacing's.
class FtpWorker : public QObject
{
    Q_OBJECT
public:
    FtpWorker();
    ~FtpWorker() override;

    // Any thread. Aborts the command of that id and every earlier one; a later command
    // that has not started yet is left alone.
    void requestAbort(int id);
    // Commands up to this id that have not started yet are dropped without a word.
    void dropThrough(int id);
    void requestShutdown() { m_shutdown.store(true); }

    // Turns the two "already exists" replies of MKD into "257" replies; other
    // lines come back unchanged.
    static QByteArray adjustReplyLine(const QByteArray &firstLine);

public slots:
    void run(const FtpRequest &request);

signals:
    void started(int id);
    void stateChanged(int state);
    void sizeKnown(qint64 total);
    void dataArrived();
    void dataWanted();
    void uploadProgress(qint64 done, qint64 total);
    void listEntry(const FtpUrlInfo &info);
    void fileState(const FtpFileState &state);
    void finished(int id, int error, const QString &errorText);

private:
    friend class FtpPlacing;

    struct Outcome { int error = 0; QString text; };

    // 1xx, 2xx and 3xx replies go on; 4xx and 5xx refuse.
    static bool isPositive(const QByteArray &reply);
    static QString replyText(const QByteArray &reply);
    static QByteArray firstLine(const QByteArray &reply);

    // One command line sent on the control connection and the server's reply to it.
    struct Exchange { QByteArray command; QByteArray reply; };

    Outcome connectToHost(const FtpRequest &r);
    Outcome login(const FtpRequest &r);
    Outcome close();
    Outcome list(const FtpRequest &r);
    Outcome cd(const FtpRequest &r);
    Outcome get(const FtpRequest &r);
    Outcome put(const FtpRequest &r);
    Outcome stat(const FtpRequest &r);
    // What the server says of the file at path now (FtpClient::stat), its last tailBytes bytes
    // read where it lets them be read.
    Outcome look(const QByteArray &path, int tailBytes, FtpFileState *state);
    // Whether the last listing was refused as "no such" (550) on its way into its folder.
    bool folderRefused() const;
    // The count bytes of the file from from on, its end; none (and no failure) where the server
    // does not start a file at a place.
    Outcome readTail(const QByteArray &path, qint64 from, qint64 count, QByteArray *tail);
    // Removes what a failed upload left under its staged name, when the session allows.
    void removeStaged(const QByteArray &staged);
    Outcome makeDir(const QByteArray &path);
    // The size the server gives for a file: SIZE while the server answers it, else the
    // file's line in its folder's listing; -1 when neither tells.
    qint64 remoteSize(const QByteArray &path, const QByteArray &sizeReply);
    qint64 listedSize(const QByteArray &path);
    // The entries of a folder ("" or ending in "/"); false when it cannot be listed (curlCode:
    // why).
    bool listFolder(const QByteArray &folder, QList<FtpUrlInfo> *entries, int *curlCode = nullptr);
    // Sends the commands in the session; a refused command is a failure of its own
    // and keeps the session. The first refusal is the outcome.
    Outcome quote(const QList<QByteArray> &commands, const QString &what);
    // The same, giving each command's reply (empty when it was never answered). Only a
    // failure of the session itself is an error here.
    Outcome send(const QList<QByteArray> &commands, const QString &what, QList<QByteArray> *replies);
    bool folderExists(const QByteArray &path);

    bool aborted() const;
    QByteArray resolve(const QByteArray &path) const;
    void prepare(const QByteArray &path);
    int perform();
    Outcome failure(int curlCode, const QString &what);
    void setState(int state);
    void dropConnection();
    void closeSession();

    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onListData(char *data, size_t size, size_t count, void *self);
    static size_t onTailData(char *data, size_t size, size_t count, void *self);
    static size_t onGetData(char *data, size_t size, size_t count, void *self);
    static size_t onPutData(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static int onSocketMade(void *self, curl_socket_t socket, curlsocktype purpose);
    static int onDebug(CURL *handle, curl_infotype type, char *data, size_t size, void *self);
    void headerLine(QByteArray line);
    void replyComplete();

    CURL *m_curl = nullptr;
    CURLM *m_multi = nullptr;
    int m_state = 0;
    QString m_host;
    quint16 m_port = 21;
    QByteArray m_user;
    QByteArray m_password;
    bool m_connected = false;
    bool m_loggedIn = false;
    QByteArray m_cwd;                 // set by cd; empty means the login folder
    bool m_sizeRefused = false;       // the server answers SIZE with a failure

    // State of the running command.
    int m_currentId = 0;
    int m_stallMs = 60000;            // a transfer moving no byte this long fails
    std::atomic<int> m_abortThrough{0};
    std::atomic<int> m_dropThrough{0};
    std::atomic<bool> m_shutdown{false};
    char m_errorBuffer[256] = {};
    QByteArray m_headerPartial;
    QByteArray m_replyFirstLine;      // first line of the last complete or current reply
    QByteArray m_replyText;
    QByteArray m_multiCode;           // code of a multi-line reply being read
    QList<Exchange> m_exchanges;      // of the running transfer, in order
    bool m_wantSize = false;
    qint64 m_total = -1;
    QByteArray m_listData;
    QByteArray m_tailData;            // of the running read of a file's end
    qint64 m_tailLimit = 0;           // the bytes it asked for
    std::shared_ptr<FtpTransferBuffer> m_buffer;
    bool m_uploading = false;
    int m_localFd = -1;               // put of a local file read here
    qint64 m_sent = 0;                // bytes handed to libcurl by the running put
    qint64 m_received = 0;            // bytes of the running get
    qint64 m_uploadTotal = 0;
    qint64 m_lastUploaded = -1;
    QElapsedTimer m_progressClock;    // since the last upload progress report
    std::unique_ptr<FtpPlacing> m_placing;
};
