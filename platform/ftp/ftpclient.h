#pragma once

#include "ftpfilestate.h"
#include "ftpurlinfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class FtpTransferBuffer;
struct FtpRequest;
class FtpWorker;
class QIODevice;
class QThread;

// FTP client with a command queue: every call queues one command and returns its id;
// commands run one after the other on a transfer thread (libcurl) and report back on
// the caller's thread through queued signals: commandStarted, stateChanged,
// listInfo / readyRead / dataTransferProgress, commandFinished, and done when the
// queue runs empty. A failed command does not stop the queue.
//
// Paths are sent as Latin-1: each character is one byte on the wire (callers encode
// names in the server's code page first). Listed names come back the same way.
// A path holding CR, LF, NUL or a character past Latin-1 is refused and never sent.
// A put goes to a name of its own in the target's folder and is renamed onto the target
// once the server holds all of it, so the target is the old file or the new one, never
// part of one; a put that fails removes what it left where the session still allows.
// Puts queued one after the other into one folder are proven together by one listing of the
// folder after the last of them: a rename the server answered and did not do fails that last
// put, which names the files. The same listing removes what earlier puts of those targets
// left and puts back an old file an earlier put set aside and left alone (see FtpPlacing).
// A put may be told what its target was when the caller last looked (a stat): the server is
// asked again right before the rename, and where the target is no longer so the new file is
// not placed (TargetChanged) and goes.
class FtpClient : public QObject
{
    Q_OBJECT
public:
    enum State { Unconnected, HostLookup, Connecting, Connected, LoggedIn, Closing };
    Q_ENUM(State)
    // TimedOut: the server sent nothing for the stall time, or answered a command too late.
    // TargetChanged: a put's target was no longer what the caller looked at; nothing placed.
    enum Error { NoError, UnknownError, HostNotFound, ConnectionRefused, NotConnected, TimedOut, TargetChanged };
    Q_ENUM(Error)
    enum Command { None, ConnectToHost, Login, Close, List, Cd, Get, Put, Remove, Mkdir, Rmdir, Rename, Stat };
    Q_ENUM(Command)
    enum TransferType { Binary, Ascii };

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    int connectToHost(const QString &host, quint16 port = 21);
    int login(const QString &user = QString(), const QString &password = QString());
    int close();
    int list(const QString &dir = QString());
    int cd(const QString &dir);
    int get(const QString &file, QIODevice *dev = nullptr, TransferType type = Binary);
    int put(const QByteArray &data, const QString &file, TransferType type = Binary);
    int put(QIODevice *dev, const QString &file, TransferType type = Binary);
    // Uploads the local file at localPath (read on the transfer thread, opened when the
    // command starts). Such uploads, and mkdir and remove, are handed to the transfer
    // thread ahead of their turn, so that one follows the other without a wait; their
    // signals still come in queue order. With a known placeOnlyOver (a stat of file) the
    // upload takes the name only while the server's file is still as that look found it.
    int putFile(const QString &localPath, const QString &file, TransferType type = Binary,
                const FtpFileState &placeOnlyOver = FtpFileState());
    int remove(const QString &file);
    int mkdir(const QString &dir);
    int rmdir(const QString &dir);
    int rename(const QString &oldName, const QString &newName);
    // What the server says of one file: one fileState, there (its size from SIZE, else from its
    // folder's listing; its time of last change from MDTM; its last tailBytes bytes) or not
    // there. A refused SIZE or MDTM is no failure of the command; where neither is answered,
    // the folder's listing says whether the file is there (a folder that is not there holds
    // none), and where that cannot be listed either, the command fails: a refusal is never
    // taken for "no such file".
    int stat(const QString &file, int tailBytes = 0);

    // Data of a get without a device.
    qint64 bytesAvailable() const;
    qint64 read(char *data, qint64 maxSize);
    QByteArray readAll();

    int currentId() const;
    Command currentCommand() const;
    QIODevice *currentDevice() const;
    bool hasPendingCommands() const;
    void clearPendingCommands();

    State state() const;
    Error error() const;
    QString errorString() const;

    // How long a transfer (or a listing) may move no byte before it fails, in ms (whole
    // seconds, at least one); for the commands queued from now on. 60 s by default.
    void setStallTime(int ms) { m_stallMs = ms; }

public slots:
    // Stops the running command (it finishes with an error) and drops the queued ones.
    void abort();

signals:
    void stateChanged(int state);
    void listInfo(const FtpUrlInfo &info);
    void fileState(const FtpFileState &state);
    void readyRead();
    void dataTransferProgress(qint64 done, qint64 total);
    // Emitted before the command touches its device, so a slot may still open it.
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void done(bool error);

private:
    struct Pending
    {
        int id = 0;
        Command command = None;
        QString host;
        quint16 port = 21;
        QString user;
        QString password;
        QString path;
        QString path2;
        QPointer<QIODevice> device;
        bool hasDevice = false;
        QByteArray data;
        QString localPath;
        bool binary = true;
        FtpFileState placeOnlyOver;
        int tailBytes = 0;
    };

    int enqueue(Pending p);
    // A command whose only argument is one remote path.
    int enqueuePath(Command command, const QString &path);
    void scheduleStart();
    void process();
    void startNext();
    // Hands commands that need nothing of this thread to the transfer thread early.
    void sendAhead();
    bool canSendAhead(const Pending &p) const;
    // The request of p, just taken from the front of the queue.
    FtpRequest request(const Pending &p) const;
    void begin(const Pending &p);
    void onWorkerStarted(int id);
    void onState(int state);
    void onSizeKnown(qint64 total);
    void onDataArrived();
    void onDataWanted();
    void onUploadProgress(qint64 done, qint64 total);
    void onListEntry(const FtpUrlInfo &info);
    void onFileState(const FtpFileState &state);
    void onFinished(int id, int error, const QString &text);
    void failLocally(const QString &text);

    QThread *m_thread = nullptr;
    FtpWorker *m_worker = nullptr;
    QList<Pending> m_pending;
    QList<Pending> m_sentAhead;      // with the transfer thread, not started yet
    Pending m_current;
    bool m_running = false;
    bool m_startScheduled = false;
    int m_lastId = 0;
    int m_stallMs = 60000;
    std::shared_ptr<FtpTransferBuffer> m_buffer;
    qint64 m_transferred = 0;
    qint64 m_total = 0;
    QString m_localError;
    QByteArray m_readBuffer;
    State m_state = Unconnected;
    Error m_error = NoError;
    QString m_errorString;
};
