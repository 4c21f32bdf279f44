#pragma once

#include "ftpfilestate.h"
#include "ftpreportcode.h"
#include "ftpurlinfo.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class FtpClient;

// The editor's FTP client object: one connection to the course file server, one
// operation per object. Operations only queue commands and return; results arrive
// through the signals. Remote names travel as GBK: a name GBK cannot carry exactly is
// never sent but reported as failed, as is a local file or folder that cannot be made
// or read. batchFinished says failed when anything of the batch failed.
// Built with VEMO_FTPTOOL_WEB (the web shell's copy): no upload, RemoveDirectoryFiles
// only counts the files into g_iFtpFileCount, the download writes its pairs to the
// system log and stops taking listing entries while g_bDownloadCancel is set.
class QFtpTool : public QObject
{
    Q_OBJECT
public:
    QFtpTool(QString host, quint16 port, QString user, QString password);
    ~QFtpTool() override;

    int DownloadFile(const QString &remotePath, const QString &localPath);
#ifndef VEMO_FTPTOOL_WEB
    int UploadDirectory(const QString &localDir, const QString &remoteDir);
    // The file an upload puts at remotePath takes that name only while the server's file there
    // is still as expected (a stat of it); otherwise it is not placed, targetChanged comes and
    // the batch fails. Set before the upload.
    void setPlaceOnlyOver(const QString &remotePath, const FtpFileState &expected);
#endif
    // folderPairs must outlive the listing: pairs are appended when it ends.
    int DownloadFiles(const QString &remoteDir, const QString &localDir, QStringList *folderPairs);
    int RemoveDirectoryFiles(const QString &remoteDir, const QString &unused, QStringList *folders);
    // Fetches the named files of remoteDir (ending in "/") into the existing absolute folder
    // localDir, without listing the folder. A name that is not a plain file
    // name, or that GBK cannot carry, is reported and left out; the others still come.
    int DownloadNamedFiles(const QString &remoteDir, const QString &localDir, const QStringList &names);

    // Stops this tool's transfers: the running command is aborted, the queued ones are
    // dropped and no more progress is reported; the batch ends as failed. Other tools'
    // transfers go on, and nothing done elsewhere undoes the stop.
    void stop();
    bool isStopped() const { return m_stopped; }
    // How long a transfer may move no byte before it fails, in ms (FtpClient::setStallTime);
    // for the operations started from now on.
    void setStallTime(int ms);

    // Wire form of a remote path: its GBK bytes, one Latin-1 character each; and back.
    static QString toWire(const QString &path);
    static QString fromWire(const QString &wire);

signals:
    void reportMessage(int code, QString msg);
    void connectedStatus(bool status);
    void loggedStatus(bool status);
    void changedDir(bool status, QString dirname);
    void listInfo(FtpUrlInfo urlInfo);
    void listFinished(bool status);
    void scanFtpFinished();
    void downFtpFinished();
    void dataTransferProgress(qlonglong value, qlonglong total);
    // status is true when a command or an entry of the batch failed; msg is then the
    // first failure's text.
    void batchFinished(bool status, QString msg);
    // A command failed because the server fell silent (FtpClient::TimedOut); the batch goes on.
    void serverSilent();
    // An upload was not placed: its target changed since it was looked at (setPlaceOnlyOver).
    void targetChanged();

private slots:
    void on_ftpStateChanged(int state);
    void on_ftpCommandStarted(int num);
    void on_ftpCommandFinished(int num, bool error);
    void on_ftpListInfo(FtpUrlInfo urlInfo);
    void on_ftpDataTransferProgress(qlonglong value, qlonglong total);
    void on_ftpDone(bool status);

private:
    void connectIfConfigured();
    void loginIfConfigured();
    void listRemote(const QString &remoteDir);
    void makeRemoteDir(const QString &remoteDir);
    void getFile(const QString &remote, const QString &local);
    void putFile(const QString &local, const QString &remote);
#ifndef VEMO_FTPTOOL_WEB
    bool uploadTree(const QString &folder, const QString &prefix, const QString &remoteBase);
    void refuseTree(const QString &folder, const QString &remoteFolder);
#endif
    bool makeLocalFolder(const QString &path);
    // A report of a failure found before sending; the batch ends as failed.
    void refuse(int code, const QString &format, const QString &why);
    void noteFailure(const QString &text);
    void downloadEntry(const FtpUrlInfo &info);
    void downloadListed(QStringList *folderPairs);
    void removalEntry(const FtpUrlInfo &info);
    void removeListed(QStringList *folders);
    QIODevice *takeFile(QList<QIODevice *> &files);

    QString m_host;
    quint16 m_port;
    QString m_user;
    QString m_password;
    QString m_currentDir;
    QString m_pendingDir;
    FtpClient *m_ftp;
    bool m_connected;
    bool m_loggedIn;
    QList<QIODevice *> putFiles;
    QList<QIODevice *> getFiles;
    QVector<QString> scanContext;
    QStringList folderQueue;
    QStringList fileList;
    QSet<QString> m_remoteDirsMade;   // by the running UploadDirectory
    QHash<QString, FtpFileState> m_placeOnlyOver;
    bool m_batchFailed = false;
    QString m_batchError;
    bool m_stopped = false;
};
