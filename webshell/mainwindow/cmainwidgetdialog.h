#pragma once

#include <QDialog>
#include <QHostInfo>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include "softwareversion.h"

namespace Ui {
class CMainWidgetDialog;
}

class CDzsWebPageDialog;
class CLoadGifDialog;
class CMainFlashDialog;
class CMainWebPageDialog;
class CMonitoUSB;
class DownloadThread;
class QConnect;
class QFtpTool;
class QNetworkAccessManager;
class QNetworkReply;
class QStackedLayout;
class QTimer;

// The web shell's only top-level window: a frameless dialog whose client area is a stack of
// pages (the loading page, the main web page, later the back office). The page draws the title
// bar and drives the window through its bridge object. The window runs the connectivity probe
// and the page switch, course downloads and playing, the version and updater slots.
class CMainWidgetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CMainWidgetDialog(QWidget *parent = nullptr);
    ~CMainWidgetDialog() override;

    CMainWebPageDialog *mainWebPage() const { return m_pMainWebPage; }
    CLoadGifDialog *loadingPage() const { return m_pLoadGif; }
    CDzsWebPageDialog *backOffice() const { return m_pBackOffice; }
    CMainFlashDialog *flashWindow() const { return m_pMainFlash; }
    CMonitoUSB *diskMonitor() const { return m_pMonitorUSB; }
    QWidget *currentPage() const;
    QString currentHtml() const { return m_strCurrentHtml; }
    bool isWindowZoom() const { return m_bWindowZoom; }
    QTimer *probeTimer() const { return m_pTimerHost; }
    // Stops looking the platform up: the timer, and a look-up still on its way is dropped.
    void stopProbing();
    QTimer *pageSwitchTimer() const { return m_pTimerShowHtml; }

    // The normal size on a screen: 1440 x 900 from 1920 pixels wide, else 98 % by 90 % of it,
    // each side truncated.
    static QSize normalSize(const QSize &screen);
    // The download result texts: "downloadSucceed_%1" and the others, %1 a digit 0 to 8, never
    // the text the page has already (it would not hear of it).
    static QString resultText(const char *kind, const QString &previous = QString());
    // Percentage of finished files, 100 when nothing is to be fetched.
    static int progressPercent(int finished, int total);
    // The page's course folder as a local path: Windows separators become "/".
    static QString localPath(const QString &folder);

    // How long the start page may take to answer before the shell counts as offline, in ms.
    static constexpr int startPageDeadline = 10000;
    // How long the course server may stay silent during one folder's listing (the shell's own
    // watch), and during one file (the FTP transfers' stall limit, given to each file tool),
    // in ms. A download that keeps moving never runs out of time.
    static constexpr int folderListStall = 20000;
    static constexpr int defaultTransferStall = 60000;
    void setTransferStallTime(int ms) { m_transferStallMs = ms; }

signals:
    void downloadDirFinished();
    // The page has been given the answer of a version query.
    void versionAnswered();

public slots:
    void showHtmlSlot();
    void getCityCodeToJs(QString strCode);
    void uDiskCourseConnectJsSlot();
    void uDiskConnectToJsSlot();
    void playFlashConnectFromJsSlot(QString strFileDir, QString strFileName);
    void versionInfoSlot();
    void internetInfoSlot();
    void onTimerHost();
    void onLookupHost(QHostInfo host);
    void onTimerMsg();
    void showWindowMinSlot();
    void showWindowMaxSlot();
    void closeWindowSlot();
    void downloadFileSlot(QString strFtpPath);
    void totalFileProjectDirSlot(QString strFtpPath);
    void downloadCourseSlot();
    void updateSoftwareSlot(QString strUpdateSoftware);
    void flashStatusSlot();
    void updateFlashStatusSlot(QString strFlashStatus);
    bool playFlashByExe(QString strFileDir);
    void playFlashByOldDisk(QString strFileDir);
    void WindowsTitleReleaseSlot();
    void windowsTitleClickedSlot();
    void windowsTitleMoveSlot();
    void widnwosTitleDbClickedSlot();
    void autoLoginSlot();
    void teachHouTaiSlot();
    // Leaves the back office for the main page, and watches the connection again.
    void backToMainPageSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool isOnline() const;
    void checkStartPage();
    void abortStartPageCheck();
    void goOnline();
    void goOffline();
    void answerVersion(const QList<struSoftwareVersion> &list);
    void closeProcessUpdate();
    void swapInNewUpdater();
    void connectBridge(QConnect *bridge);
    void applyWindowSize();
    void playMovie(const QString &movie);
    // The launchers may start only from a course disk found by the monitor or from a folder
    // inside the local course folder.
    static bool launcherFolderAllowed(const QString &folder);

    // Course download.
    int scanDirectory(const QString &directory);
    int downloadDirectory(const QString &remoteDir, const QString &localDir);
    void onScanFinished(QFtpTool *tool, bool failed);
    void onDirectoryFinished(QFtpTool *tool, bool failed);
    void onTransferProgress(qlonglong value, qlonglong total);
    void onDownloadDirFinished();
    void clearDownloadTools();
    void sendDownloadResult(const char *kind);
    void removeFolderMadeByDownload();
    // A cancelled download removes what it made: the course's folder once it began to fill it.
    void removeFolderFilledByDownload();
    // Ends the download that runs: its tools, its unfinished folder; the page hears "downloadCancel_".
    void cancelActiveDownload();
    // A tool from whose server nothing came for ms fails the download that runs.
    void watchStall(QFtpTool *tool, int ms);
    void endSilentDownload(QFtpTool *tool);
    void failActiveDownload();

    Ui::CMainWidgetDialog *ui;
    bool m_bWindowZoom = true;
    QStackedLayout *m_pStackedLayout = nullptr;
    CMainWebPageDialog *m_pMainWebPage = nullptr;
    CMonitoUSB *m_pMonitorUSB = nullptr;
    CMainFlashDialog *m_pMainFlash = nullptr;
    CLoadGifDialog *m_pLoadGif = nullptr;
    QTimer *m_pTimerHost = nullptr;
    int m_iProbeLookupId = -1;   // the look-up on its way, -1 when none
    int m_iProbeRound = 0;       // counts stops: an answer of an earlier round is dropped
    QList<QFtpTool *> m_listFileFtp;
    QStringList m_listPendingDir;
    int m_iFinishCount = 0;
    int m_iTotalCount = 0;
    int m_iLastPercent = -1;
    QString m_strFtpPath;
    QList<QFtpTool *> m_listScanFtp;
    QStringList m_listScanDir;
    bool m_bDownloadFailed = false;
    bool m_bFolderMadeByDownload = false;   // the course's folder was not there before
    bool m_bFetchBegan = false;             // files of the download that runs are being fetched
    int m_transferStallMs = defaultTransferStall;
    QString m_strActiveDownload;            // remote folder of the download that runs, "" when none
    QTimer *m_pTimerShowHtml = nullptr;
    QString m_strCurrentHtml;
    QString m_strInternet = QStringLiteral("0");
    bool m_bRestoreSize = true;
    bool m_bDragging = false;
    QPoint m_pointDragOffset;
    CDzsWebPageDialog *m_pBackOffice = nullptr;
    QString m_strLauncherName;
    QString m_strLauncherFolder;
    DownloadThread *m_pDownloadThread = nullptr;
    QNetworkAccessManager *m_pNetwork = nullptr;
    QPointer<QNetworkReply> m_pStartPageReply;
    QPointer<QNetworkReply> m_pVersionReply;
};
