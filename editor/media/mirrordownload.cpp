#include "mirrordownload.h"

#include "editorglobals.h"
#include "qftptool.h"
#include "servicesettings.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcMirror, "vemo.editor.media.mirror", QtInfoMsg)

MirrorDownload::MirrorDownload(const QString &remoteDir, const QString &localParent, QObject *parent)
    : QObject(parent)
    , m_remoteDir(remoteDir)
    , m_localParent(localParent)
{
}

MirrorDownload::~MirrorDownload() = default;

void MirrorDownload::start()
{
    if (m_running)
        return;
    m_running = true;
    startBatch(m_remoteDir, m_localParent);
}

void MirrorDownload::startBatch(const QString &remoteDir, const QString &localParent)
{
    // A stop asked for an earlier transfer must not hit this one.
    bStopUpload = false;
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    auto *tool = new QFtpTool(account.host, account.port ? account.port : 21, account.user, account.password);
    tool->setParent(this);
    m_found.clear();
    connect(tool, &QFtpTool::batchFinished, this,
            [this, tool](bool failed, const QString &message) { batchEnded(tool, failed, message); });
    const int result = tool->DownloadFiles(remoteDir, localParent, &m_found);
    qCDebug(lcMirror) << "DownloadFiles" << remoteDir << localParent << result;
    if (result != 0) {
        // Nothing was started, so no end will come: this batch ends here.
        delete tool;
        fail(QStringLiteral("the download of %1 into %2 cannot start (%3)").arg(remoteDir, localParent).arg(result));
        QTimer::singleShot(0, this, &MirrorDownload::next);
    }
}

void MirrorDownload::batchEnded(QFtpTool *tool, bool failed, const QString &message)
{
    // Its own end releases its own tool, and nothing else.
    disconnect(tool, nullptr, this, nullptr);
    tool->deleteLater();
    if (failed)
        fail(message.isEmpty() ? QStringLiteral("the download failed") : message);
    m_queue += m_found;
    m_found.clear();
    next();
}

void MirrorDownload::fail(const QString &error)
{
    qCWarning(lcMirror) << "media library download:" << error;
    if (m_failed)
        return;
    m_failed = true;
    m_error = error;
}

void MirrorDownload::next()
{
    if (!m_running)
        return;
    if (!m_failed && m_queue.size() >= 2) {
        const QString remote = m_queue.takeFirst();
        const QString local = m_queue.takeFirst();
        startBatch(remote, local);
        return;
    }
    m_running = false;
    emit finished(!m_failed, m_error);
}
