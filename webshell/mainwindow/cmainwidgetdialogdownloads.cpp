// The course download of the web shell's main window: a course's folder fetched from the course
// server, one download at a time, ended when its server falls silent, and the page told how it
// goes.

#include "cmainwidgetdialog.h"

#include "ui_cmainwidgetdialog.h"
#include "bridgegate.h"
#include "cdzswebpagedialog.h"
#include "cloadgifdialog.h"
#include "cmainflashdialog.h"
#include "cmainwebpagedialog.h"
#include "cmethodjiexi.h"
#include "cmonitousb.h"
#include "configini.h"
#include "coursecodecatalogue.h"
#include "coursefolders.h"
#include "dialogrunner.h"
#include "downloadthread.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "pageresultcode.h"
#include "processfunctions.h"
#include "programlauncher.h"
#include "qconnect.h"
#include "qftptool.h"
#include "scriptdatareader.h"
#include "servicesettings.h"
#include "updaterfiles.h"
#include "versioncheck.h"
#include "webshellglobals.h"
#include "webshellstartpage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>

namespace {

bool accountUsable(const ServiceAccount &account)
{
    return !account.host.isEmpty() && !account.user.isEmpty() && !account.password.isEmpty() && account.port != 0;
}

} // namespace

// --- course download ------------------------------------------------------------------------

QString CMainWidgetDialog::resultText(const char *kind, const QString &previous)
{
    // The page hears of a result only when the text changes: never the text it has already.
    QString text;
    do {
        text = QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(QRandomGenerator::global()->bounded(9));
    } while (text == previous);
    return text;
}

void CMainWidgetDialog::sendDownloadResult(const char *kind)
{
    const QString previous = m_pMainWebPage->connectObject()->strDownloadResult();
    m_pMainWebPage->sendToPage(resultText(kind, previous), PageDownloadResult);
}

int CMainWidgetDialog::progressPercent(int finished, int total)
{
    if (total <= 0)
        return 100;
    return qMin(100, (finished * 1000 / total) / 10);
}

void CMainWidgetDialog::clearDownloadTools()
{
    for (QList<QFtpTool *> *tools : {&m_listScanFtp, &m_listFileFtp}) {
        for (QFtpTool *tool : qAsConst(*tools)) {
            tool->disconnect(this);
            tool->deleteLater();
        }
        tools->clear();
    }
}

void CMainWidgetDialog::cancelActiveDownload()
{
    const QString remote = m_strActiveDownload;
    m_strActiveDownload.clear();
    // The tools go at once: none may write into the folder after it is removed.
    for (QList<QFtpTool *> *tools : {&m_listScanFtp, &m_listFileFtp}) {
        for (QFtpTool *tool : qAsConst(*tools)) {
            tool->disconnect(this);
            delete tool;
        }
        tools->clear();
    }
    m_listPendingDir.clear();
    m_listScanDir.clear();
    if (m_bFetchBegan || CourseFolders::isIncomplete(CourseFolders::localFolderOf(remote)))
        CourseFolders::removeCourse(remote);
    m_bFetchBegan = false;
    CMethodJieXi::writeSystemLog(QStringLiteral("download cancelled by the next one: %1").arg(remote));
    sendDownloadResult("downloadCancel");
}

void CMainWidgetDialog::watchStall(QFtpTool *tool, int ms)
{
    // Whatever the FTP client waits for, the download ends once its server said nothing for a
    // while during a folder's listing; each entry or answer that comes gives it the whole time
    // again. During files the FTP client's own stall limit ends a transfer that stopped.
    auto *timer = new QTimer(tool);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    const auto rearm = [timer] { timer->start(); };
    connect(tool, &QFtpTool::dataTransferProgress, timer, rearm);
    connect(tool, &QFtpTool::listInfo, timer, rearm);
    connect(tool, &QFtpTool::reportMessage, timer, rearm);
    connect(timer, &QTimer::timeout, this, [this, tool] { endSilentDownload(tool); });
    timer->start();
}

void CMainWidgetDialog::endSilentDownload(QFtpTool *tool)
{
    if (!m_listScanFtp.contains(tool) && !m_listFileFtp.contains(tool))
        return;
    CMethodJieXi::writeSystemLog(QStringLiteral("course server silent: %1").arg(m_strActiveDownload));
    failActiveDownload();
}

void CMainWidgetDialog::failActiveDownload()
{
    m_strActiveDownload.clear();
    for (QList<QFtpTool *> *tools : {&m_listScanFtp, &m_listFileFtp}) {
        for (QFtpTool *tool : qAsConst(*tools)) {
            tool->disconnect(this);
            tool->deleteLater();   // may be the sender of the deadline that runs
        }
        tools->clear();
    }
    m_listPendingDir.clear();
    m_listScanDir.clear();
    if (g_bDownloadCancel) {
        removeFolderFilledByDownload();
        sendDownloadResult("downloadCancel");
    } else {
        removeFolderMadeByDownload();
        sendDownloadResult("downloadFailed");
    }
    m_bFetchBegan = false;
    g_strCurFtpPath.clear();
}

void CMainWidgetDialog::totalFileProjectDirSlot(QString strFtpPath)
{
    // One download at a time: the one that runs gives way to the teacher's latest choice, and
    // the page hears that it was cancelled.
    if (!m_strActiveDownload.isEmpty())
        cancelActiveDownload();
    m_strFtpPath = strFtpPath;
    const QString local = CourseFolders::localFolderOf(strFtpPath);
    qDebug() << "strLocalPath:" << local;
    if (local.isEmpty()) {
        // A folder outside the course folder: nothing is made, nothing is fetched.
        qDebug() << "not a course folder:" << strFtpPath;
        sendDownloadResult("downloadFailed");
        return;
    }
    // What an unfinished download left is no course: fetched anew without asking.
    m_bFolderMadeByDownload = !QDir(local).exists() || CourseFolders::isIncomplete(local);
    if (m_bFolderMadeByDownload) {
        downloadCourseSlot();
        return;
    }
    g_messageBoxCode = MsgDownloadCourse;
    auto *box = new FrmMessageBoxDialog(nullptr, FrmMessageBoxDialog::WebShellLook);
    box->setMessage(tr("课程已下载，是否重新下载？"), 0);
    connect(box, &FrmMessageBoxDialog::downloadCourse, this, &CMainWidgetDialog::downloadCourseSlot);
    DialogRunner::exec(box);
    const bool again = box->confirmed();
    qDebug() << "bQueDing:" << again;
    if (!again) {
        g_bDownloadCancel = true;
        // The course the teacher kept is no download in hand: closing must not remove it.
        g_strCurFtpPath.clear();
        sendDownloadResult("downloadCancel");
    }
    delete box;
}

void CMainWidgetDialog::downloadCourseSlot()
{
    clearDownloadTools();
    m_listScanDir.clear();
    m_bDownloadFailed = false;
    m_bFetchBegan = false;
    g_iFtpFileCount = 0;
    m_strActiveDownload = m_strFtpPath;
    const ServiceAccount account = ServiceSettings::instance().webShellFtp();
    qDebug() << "KEY_FTP_ADDR:" << account.host;
    int iRevt = 1;
    if (accountUsable(account) && !m_strFtpPath.isEmpty())
        iRevt = scanDirectory(m_strFtpPath);
    qDebug() << "iRevt:" << iRevt;
    if (iRevt != 0) {
        m_strActiveDownload.clear();
        sendDownloadResult("downloadFailed");
        g_strCurFtpPath.clear();   // nothing in hand: closing must not remove a course there was
    }
}

void CMainWidgetDialog::removeFolderMadeByDownload()
{
    // A half course would pass for a downloaded one; a course that was there before stays.
    if (m_bFolderMadeByDownload && !g_strCurFtpPath.isEmpty())
        CourseFolders::removeCourse(g_strCurFtpPath);
}

void CMainWidgetDialog::removeFolderFilledByDownload()
{
    // Also when the page's cancel removed it already: the tools may have written since.
    if (!g_strCurFtpPath.isEmpty() && (m_bFetchBegan || CourseFolders::isIncomplete(CourseFolders::localFolderOf(g_strCurFtpPath))))
        CourseFolders::removeCourse(g_strCurFtpPath);
}

int CMainWidgetDialog::scanDirectory(const QString &directory)
{
    const ServiceAccount account = ServiceSettings::instance().webShellFtp();
    if (!accountUsable(account) || directory.isEmpty())
        return 1;
    auto *tool = new QFtpTool(account.host, account.port, account.user, account.password);
    m_listScanFtp.append(tool);
    watchStall(tool, folderListStall);
    connect(tool, &QFtpTool::batchFinished, this, [this, tool](bool failed, QString) { onScanFinished(tool, failed); });
    const int result = tool->RemoveDirectoryFiles(directory, QString(), &m_listScanDir);
    if (result != 0) {
        m_listScanFtp.removeOne(tool);
        tool->deleteLater();
    }
    return result;
}

void CMainWidgetDialog::onScanFinished(QFtpTool *tool, bool failed)
{
    if (!m_listScanFtp.removeOne(tool))
        return;   // a tool of a download given up since
    tool->deleteLater();
    if (failed)
        m_bDownloadFailed = true;
    while (!m_listScanDir.isEmpty()) {
        const QString next = m_listScanDir.takeFirst();
        qDebug() << "ipStr" << next;
        if (scanDirectory(next) == 0)
            return;
        m_bDownloadFailed = true;
    }
    m_iTotalCount = g_iFtpFileCount;
    qDebug() << "Total file count:" << m_iTotalCount << m_strFtpPath;
    if (g_bDownloadCancel) {
        emit downloadDirFinished();   // cancelled while counting: nothing is fetched
        return;
    }
    downloadFileSlot(m_strFtpPath);
}

void CMainWidgetDialog::downloadFileSlot(QString strFtpPath)
{
    m_listPendingDir.clear();
    for (QFtpTool *tool : qAsConst(m_listFileFtp)) {
        tool->disconnect(this);
        tool->deleteLater();
    }
    m_listFileFtp.clear();
    const QString target = CourseFolders::courseFolder();
    CMethodJieXi::createDirPath(target);
    // From the first file on, the folder is no course until the download has ended whole.
    CourseFolders::markIncomplete(CourseFolders::localFolderOf(strFtpPath), true);
    m_bFetchBegan = true;
    m_iFinishCount = 0;
    m_iLastPercent = -1;
    const ServiceAccount account = ServiceSettings::instance().webShellFtp();
    int result = 1;
    if (accountUsable(account) && !strFtpPath.isEmpty())
        result = downloadDirectory(strFtpPath, target);
    qDebug() << QStringLiteral("完成任务下发%1").arg(result);
    CMethodJieXi::writeSystemLog(QStringLiteral("完成任务下发%1").arg(result));
    if (result != 0) {
        m_strActiveDownload.clear();
        removeFolderMadeByDownload();
        sendDownloadResult("downloadFailed");
        g_strCurFtpPath.clear();
    }
}

int CMainWidgetDialog::downloadDirectory(const QString &remoteDir, const QString &localDir)
{
    const ServiceAccount account = ServiceSettings::instance().webShellFtp();
    auto *tool = new QFtpTool(account.host, account.port, account.user, account.password);
    m_listFileFtp.append(tool);
    // A file that stopped ends the whole download, as a silent listing does.
    tool->setStallTime(m_transferStallMs);
    connect(tool, &QFtpTool::serverSilent, this, [this, tool] { endSilentDownload(tool); });
    connect(tool, &QFtpTool::batchFinished, this,
            [this, tool](bool failed, QString) { onDirectoryFinished(tool, failed); });
    connect(tool, &QFtpTool::dataTransferProgress, this, &CMainWidgetDialog::onTransferProgress);
    const int result = tool->DownloadFiles(remoteDir, localDir, &m_listPendingDir);
    if (result != 0) {
        m_listFileFtp.removeOne(tool);
        tool->deleteLater();
    }
    return result;
}

void CMainWidgetDialog::onDirectoryFinished(QFtpTool *tool, bool failed)
{
    if (!m_listFileFtp.removeOne(tool))
        return;
    tool->deleteLater();
    if (failed)
        m_bDownloadFailed = true;
    while (m_listPendingDir.size() >= 2) {
        const QString remote = m_listPendingDir.takeFirst();
        const QString local = m_listPendingDir.takeFirst();
        if (downloadDirectory(remote, local) == 0)
            return;
        m_bDownloadFailed = true;
    }
    emit downloadDirFinished();
}

void CMainWidgetDialog::onTransferProgress(qlonglong value, qlonglong total)
{
    if (value != total)
        return;
    ++m_iFinishCount;
    qDebug() << "m_iTotalCount:" << m_iTotalCount;
    const int percent = progressPercent(m_iFinishCount, m_iTotalCount);
    qDebug() << "m_iProgress:" << percent << m_iTotalCount << m_iFinishCount;
    CMethodJieXi::writeSystemLog(QStringLiteral("m_iProgress:%1 %2 %3").arg(percent).arg(m_iTotalCount).arg(m_iFinishCount));
    m_iLastPercent = percent;
    m_pMainWebPage->sendToPage(QString::number(percent), PageFinishFileCount);
}

void CMainWidgetDialog::onDownloadDirFinished()
{
    const QString finished = m_strActiveDownload.isEmpty() ? m_strFtpPath : m_strActiveDownload;
    m_strActiveDownload.clear();
    if (g_bDownloadCancel) {
        removeFolderFilledByDownload();
        sendDownloadResult("downloadCancel");
    } else if (m_bDownloadFailed) {
        removeFolderMadeByDownload();
        sendDownloadResult("downloadFailed");
    } else {
        if (m_iLastPercent != 100)
            m_pMainWebPage->sendToPage(QStringLiteral("100"), PageFinishFileCount);
        CourseFolders::markIncomplete(CourseFolders::localFolderOf(finished), false);
        sendDownloadResult("downloadSucceed");
    }
    m_bFetchBegan = false;
    g_strCurFtpPath.clear();
    qDebug() << "下载目录完成";
}
