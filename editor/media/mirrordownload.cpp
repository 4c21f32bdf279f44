/*
 * Runs one FTP batch into a staging folder and moves the files that arrived whole into the mirror
 * folder. start() makes the staging folder and hands the names to the tool; the tool's
 * batchFinished leads to ended(), which moves the files and calls finish(). A start that fails
 * goes to finish() through the event loop instead. m_running, set by start() and cleared by
 * finish(), keeps one run from being reported twice.
 */
#include "mirrordownload.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "ftpreportcode.h"
#include "qftptool.h"
#include "servicesettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

// Info is the lowest level shown, so the qCDebug line in start() stays silent unless logging rules
// turn it on.
Q_LOGGING_CATEGORY(lcMirror, "vemo.editor.media.mirror", QtInfoMsg)

MirrorDownload::MirrorDownload(const QString &remoteDir, const QString &localDir, const QStringList &names,
                               QObject *parent)
    : QObject(parent)
    , m_remoteDir(remoteDir)
    , m_localDir(localDir)
    , m_names(names)
{
}

MirrorDownload::~MirrorDownload()
{
    delete m_tool;   // stops the transfer before its files go
    m_tool = nullptr;
    removeStaging();
}

void MirrorDownload::start()
{
    if (m_running)
        return;
    m_running = true;
    // Beside the mirror folder, on its disk: the files are moved in by a rename. The mirror
    // folder itself is made only when a file came.
    const QString parent = QFileInfo(QDir::cleanPath(m_localDir)).absolutePath();
    QDir().mkpath(parent);
    QTemporaryDir staging(parent + QStringLiteral("/.fetch-XXXXXX"));
    // The QTemporaryDir object dies when start() returns, but the folder must outlive the
    // transfer; removeStaging() deletes it later.
    staging.setAutoRemove(false);
    if (!staging.isValid()) {
        // Delayed so that finished() never fires inside start(); with this as context, the call is
        // dropped if the object is deleted first.
        QTimer::singleShot(0, this, [this]() { finish(false, QStringLiteral("no staging folder in %1").arg(m_localDir)); });
        return;
    }
    m_staging = staging.path();

    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    m_tool = new QFtpTool(account.host, account.port ? account.port : 21, account.user, account.password);
    connect(m_tool, &QFtpTool::reportMessage, this, [this](int code, const QString &message) {
        // A file that fails is only logged here; the run still ends through batchFinished.
        if (code == FtpGetError) {
            qCWarning(lcMirror) << "media library file not fetched:" << message;
            CMethodJieXi::writeSystemLog(QStringLiteral("media library file not fetched from %1: %2").arg(m_remoteDir, message));
        }
    });
    connect(m_tool, &QFtpTool::batchFinished, this, &MirrorDownload::ended);
    const int result = m_tool->DownloadNamedFiles(m_remoteDir, m_staging, m_names);
    qCDebug(lcMirror) << "DownloadNamedFiles" << m_remoteDir << m_names.size() << result;
    if (result != 0) {
        // Nothing was started, so no end will come.
        QTimer::singleShot(0, this, [this, result]() {
            finish(false, QStringLiteral("the download of %1 cannot start (%2)").arg(m_remoteDir).arg(result));
        });
    }
}

void MirrorDownload::ended(bool failed, const QString &message)
{
    if (!m_running)
        return;
    m_tool->disconnect(this);
    // ended() may be running inside a signal of the tool, so the tool must not be deleted on the
    // spot.
    m_tool->deleteLater();
    m_tool = nullptr;
    // What came whole moves in. An empty file is one that never came: the tool makes each file
    // when it queues it, and removes one that broke off.
    bool all = true;
    for (const QString &name : qAsConst(m_names)) {
        const QString from = m_staging + QLatin1Char('/') + name;
        const QString to = m_localDir + QLatin1Char('/') + name;
        const QFileInfo got(from);
        if (!got.isFile() || got.size() == 0) {
            all = false;
            continue;
        }
        QDir().mkpath(m_localDir);
        // QFile::rename does not overwrite, so an older copy has to go first.
        QFile::remove(to);
        if (!QFile::rename(from, to))
            all = false;
    }
    removeStaging();
    // Success needs both every file moved and no failure reported by the tool; with one of three
    // files empty, the other two are still in the mirror but ok is false.
    finish(all && !failed, failed ? (message.isEmpty() ? QStringLiteral("the download failed") : message)
                                  : (all ? QString() : QStringLiteral("a file came empty")));
}

void MirrorDownload::finish(bool ok, const QString &error)
{
    if (!m_running)
        return;
    m_running = false;
    removeStaging();
    if (!ok)
        qCWarning(lcMirror) << "media library download of" << m_remoteDir << ":" << error;
    emit finished(ok, error);
}

void MirrorDownload::removeStaging()
{
    // An empty path makes QDir mean the current folder, which would then be deleted. Clearing
    // m_staging afterwards makes the repeated calls from ended(), finish() and the destructor
    // harmless.
    if (m_staging.isEmpty())
        return;
    QDir(m_staging).removeRecursively();
    m_staging.clear();
}
