#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QFtpTool;

// Fetches named files of one folder of the media library into its mirror folder, without
// listing the server folder (whatever else it holds costs nothing). The files arrive in a staging folder beside the mirror folder and are moved in
// once the transfer has ended: the mirror never holds a file that came in half or not at all,
// so a file there is a whole one. A name that cannot be fetched (not on the server, not
// sendable in GBK) is logged and left out; the others still come. finished() comes once
// (also when nothing could start); deleting the object stops what still runs.
class MirrorDownload : public QObject
{
    Q_OBJECT

public:
    // remoteDir ends in "/"; localDir is the mirror folder (made when missing); names are bare
    // file names.
    MirrorDownload(const QString &remoteDir, const QString &localDir, const QStringList &names,
                   QObject *parent = nullptr);
    ~MirrorDownload() override;

    void start();
    bool isRunning() const { return m_running; }
    QStringList names() const { return m_names; }

signals:
    // ok: every named file is in the mirror folder; error: the first failure.
    void finished(bool ok, const QString &error);

private:
    void ended(bool failed, const QString &message);
    void finish(bool ok, const QString &error);
    void removeStaging();

    QString m_remoteDir;
    QString m_localDir;
    QStringList m_names;
    QString m_staging;
    QFtpTool *m_tool = nullptr;
    bool m_running = false;
};
