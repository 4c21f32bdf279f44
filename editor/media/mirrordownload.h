#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QFtpTool;

// Fetches one folder of the media library into the mirror: every file of the server folder,
// then every folder below it, one batch of the FTP tool at a time. Each batch has a tool of
// its own, released when that batch has ended; finished() comes once, after the last batch
// (or at once when the first cannot start). Deleting the object stops what still runs.
class MirrorDownload : public QObject
{
    Q_OBJECT

public:
    // remoteDir ends in "/"; its files go to localParent + "/" + the last part of remoteDir,
    // which localParent must exist for.
    MirrorDownload(const QString &remoteDir, const QString &localParent, QObject *parent = nullptr);
    ~MirrorDownload() override;

    void start();
    bool isRunning() const { return m_running; }

signals:
    // ok: every batch went through; error: the first failure.
    void finished(bool ok, const QString &error);

private:
    void startBatch(const QString &remoteDir, const QString &localParent);
    void batchEnded(QFtpTool *tool, bool failed, const QString &message);
    void fail(const QString &error);
    void next();

    QString m_remoteDir;
    QString m_localParent;
    QStringList m_found;     // (server folder, local folder) pairs the running batch lists
    QStringList m_queue;     // pairs still to fetch
    bool m_running = false;
    bool m_failed = false;
    QString m_error;
};
