#pragma once

#include "dropshadowwindow.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>

#include "vemoboardview.h"
#include "vemocapturescreenview.h"
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class AliMediaPlayer;
class AliPlayerDialog;
class CDzsWebPageDialog;
class QFileSystemWatcher;
class QJsonObject;
class QTimer;
class QUrl;
class RoundProgressBar;
class VEMOBoardView;
class VEMOCaptureScreenView;
class VEMOCefViewA;
class VEMOMainWindowMask;
class VolumeMonitor;
class WebViewDialog;
class ZipDownloadController;

namespace Ui {
class VEMOMainWindow;
}

// The one top-level window of vemo: a frameless window whose client area is the browser
// view with the platform's pages. It answers the page's calls and keeps the page told of
// the course list, the online state and its own window state.
class VEMOMainWindow : public DropShadowWindow
{
    Q_OBJECT
public:
    explicit VEMOMainWindow(QWidget *parent = nullptr);
    ~VEMOMainWindow() override;

    VEMOCefViewA *cefView() const { return m_cefView; }
    // The editor home, made the first time it is asked for (not before the first paint).
    CDzsWebPageDialog *ydjgWidget();
    // The question of an ending about a box whose typing its OK did not take: true when the
    // teacher stays in it (EndingBoxes::StayQuestion).
    static bool askToStayInBox(QWidget *box, const QString &text, const QString &stay, const QString &leave);
    RoundProgressBar *roundProgressBar() const { return m_roundProgressBar; }
    QVector<VEMOMainWindowMask *> windowMasks() const { return m_windowMasks; }
    ZipDownloadController *zipDownloads() const { return m_zipDownloads; }
    // The cloud video objects, made by the first cppPlayEncryptedVideo.
    AliMediaPlayer *aliMediaPlayer() const { return m_aliMediaPlayer; }
    AliPlayerDialog *aliPlayerDialog() const { return m_aliPlayerDialog; }
    // The classroom tools opened last from the hidden test buttons.
    VEMOBoardView *boardView() const { return m_boardView; }
    VEMOCaptureScreenView *captureView() const { return m_captureView; }
    QWidget *clientWidget() const;
    QWidget *titlebarWidget() const;

    // Drive arrivals and removals come from this monitor (one is made at construction).
    void setVolumeMonitor(VolumeMonitor *monitor);

    // Page functions, in the script forms "%1()", "%1('%2')", "%1(%2)" and "%1(%2, %3)".
    // Texts are quoted as JavaScript literals; bare arguments (JSON, true/false) go as given.
    void callPageFunction(const QString &function);
    void callPageFunction(const QString &function, const QString &text);
    void callPageFunctionBare(const QString &function, const QString &bareArgument);
    void callPageFunction(const QString &function, qint64 first, qint64 second);

    // Editor container refusal text, shown on screens of 1024 x 768 or less.
    static QString lowResolutionMessage();

    // The largest user record the page may store (cppSetUser, cppSetCurrentUser).
    static constexpr int maxUserJsonLength = 64 * 1024;
    // The longest course or user id the page may store for the editor's home.
    static constexpr int maxIdLength = 256;

    // Whether a box or dialog of this kind is open now (modal ones are one per kind).
    bool isModalOpen(const QString &kind) const { return m_openModals.contains(kind); }

signals:
    // A file download of the page has ended (its connection closed), whatever its outcome.
    void fileDownloadEnded();

public slots:
    void setWindowTitle(const QString &title);
    void setWindowIcon(const QIcon &icon);
    void resizeToScreenPercent(double percent);
    void resizeToSuitableSize();
    void showUnderManyConditions();
    double getScreenUIScaleFactor();
    void centerWindow();

    void showWindowMask(int holew, int holeh);
    void hideWindowMask();
    void updateWindowMaskGeometry(int holew, int holeh);
    bool isWindowMaskVisible();

    void showYdjgWidget(int leftSideWidth, QString courseId, QString userId);
    void hideYdjgWidget();
    void updateYdjgWidgetGeometry(int leftSideWidth);
    bool isYdjgWidgetVisible();

    void showZipDownloadProgressBar();
    void updateRoundProgressBarPos();

    void onCefViewCallFunction(QString funName, QStringList argList);

    // Course material and programs.
    void playFlash(QString flashUrl, int userType);
    void playFlashSimple(QString flashUrl, int userType);
    bool playFlashLocalCourse(QString flashUrl, int userType);
    void playCourse(QString courseJsonStr);
    void playCourseSimple(QString exeFilePath);
    void playEncryptedVideo(QString videoId);
    void onAliPlayerEndReached();
    void upgradeApp(int, int);

    // Single files from and to the course file server.
    void downloadFile(QString url);

    void showWebViewDialog(QString url, QString title, int w, int h);
    void showWebViewDialog(QString url, QString title, int w);
    void showWebViewDialog(QString url, QString title);
    void showWebViewDialog(QString url);

protected:
    // Runs a script in the page's main frame (nothing when there is no browser yet).
    virtual void executePageScript(const QString &script);
    // The modal file dialogs of the transfers; "" when cancelled. The open box is the editor's
    // picture box (PictureBox): it is asked with the folder and the filter that box proposes.
    virtual QString chooseSaveFileName(const QString &filter, const QString &fileName);
    virtual QString chooseOpenFileName(const QString &folder, const QString &filter);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The first show starts the audio watcher (startAudioSessionThread).
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs show() unless a box or dialog of this kind is already open: a page that calls
    // faster than anyone closes them would otherwise stack modal loops until the stack ends.
    // False (with a log line) when the call was dropped.
    bool runModal(const QString &kind, const std::function<void()> &show);
    // What the teacher is told of a download whose chosen file could not be made (the
    // system's cause): the file by its name, why in her words, and what to do.
    static QString saveRefusedText(const QString &fileName, int cause);
    // Page functions the page may not have defined yet (the window reports before it loads).
    void callPageFunctionIfDefined(const QString &function, const QString &bareArgument);
    void watchLocalCourses();
    // The folders below the local course folder whose changes can change the course list.
    static QStringList localCourseFoldersToWatch(const QString &root);

    void updateCourseList();
    // The teacher hears once of each course disk whose descriptor is refused, until it is gone.
    void tellRefusedDisks(const QMap<QString, QString> &refused);
    void onNetworkOnlineChanged(bool online);
    void onNewAppInstanceRequested();
    void refreshPageObjectProperties();
    void reportWindowState();
    void refreshCachedCourseList();
    static QString startAddress(bool online);

    void uploadProfilePhoto(const QString &folderUrl);
    void loadUrlInNewWindow(const QString &url);
    void playVideo(const QString &url);
    void setUser(const QString &userJson);
    void openUrl(const QString &url);
    void startFlashPlayer(const QString &movie, int userType);
    bool readCurrentUser(QJsonObject &user, bool reportError);
    bool isInCourseCatalogue(const QString &exeFilePath) const;
    // The course server account goes only to the configured course server: its FTP host for
    // downloads, the scheme, host and port of its HTTP file server for uploads.
    bool isCourseServerAddress(const QUrl &url);
    bool isCourseFileServerAddress(const QUrl &url);
    // Web addresses only (http, https, with a host): local files and other schemes are refused.
    static bool isWebAddress(const QString &url, QUrl *address = nullptr);

    Ui::VEMOMainWindow *ui;
    QVector<VEMOMainWindowMask *> m_windowMasks;
    int m_maskHoleWidth = 0;
    int m_maskHoleHeight = 0;
    VEMOCefViewA *m_cefView = nullptr;
    CDzsWebPageDialog *m_ydjgWidget = nullptr;
    int m_ydjgLeftSideWidth = 0;
    ZipDownloadController *m_zipDownloads = nullptr;
    RoundProgressBar *m_roundProgressBar = nullptr;
    WebViewDialog *m_webViewDialog = nullptr;
    QString m_curFlashUrl;
    QPointer<VolumeMonitor> m_volumeMonitor;
    QSet<QString> m_openModals;
    QHash<QString, int> m_droppedModalCalls;
    QFileSystemWatcher *m_localCourseWatcher = nullptr;
    QTimer *m_courseListTimer = nullptr;
    QSet<QString> m_refusedDisksTold;   // course disks whose refused descriptor the teacher was told of
    AliMediaPlayer *m_aliMediaPlayer = nullptr;
    AliPlayerDialog *m_aliPlayerDialog = nullptr;
    QPointer<VEMOBoardView> m_boardView;
    QPointer<VEMOCaptureScreenView> m_captureView;
    bool m_audioWatcherAsked = false;
};
