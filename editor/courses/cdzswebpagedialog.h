#pragma once

#include "coursepackageversion.h"
#include "courserecords.h"
#include "embeddeddialog.h"
#include "platformpackage.h"
#include "projectunpacker.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CDzsCourseLayoutDialog;
class CDzsEditorPage;
class CTipsDialog;
class CUploadProcessDialog;
class QFtpTool;
class QStackedLayout;
class WebViewDialog;

namespace Ui {
class CDzsWebPageDialog;
}

// The editor's home: a header with the new-course button and the course search above a
// page stack holding the course list and, once a course is opened, the editor page.
// The shell's main window makes one, as a child widget, and shows it on the platform
// page's request.
class CDzsWebPageDialog : public EmbeddedDialog
{
    Q_OBJECT
public:
    using EditorPageFactory = std::function<CDzsEditorPage *()>;

    explicit CDzsWebPageDialog(QWidget *parent = nullptr);
    ~CDzsWebPageDialog() override;

    // Makes the editor pages of the homes created from now on; without one the home
    // stacks a placeholder page that names the opened course.
    static void setEditorPageFactory(EditorPageFactory factory);

    void createCourseLayoutDialog();
    void createDianZiShuMainDialog();
    void refreshHomeAfterPublish();

    // Publishing: the upload of the package folder, one FTP upload, the server side.
    void uploadCourseDir(QString localDir, QString remoteDir);
    int startPublishUpload(QString host, quint16 port, QString user, QString password, QString localDir,
                           QString remoteDir);
    void requestServerUnzip();
    void deleteServerCourseFolder();
    // Request 6056 for the course: published (state 1, course state 0, now), or unpublished
    // with its course state and completion time as they were. True when the platform ran it.
    static bool markCoursePublished(const struProjectCourse &course, bool published);
    // Replaces the published folder from the uploaded package, asking a second time when the
    // first unpack fails. True once the platform answered that it unpacked it.
    bool unpackOnServer();
    // Project download: one FTP file download with progress.
    int startCourseDownload(QString host, quint16 port, QString user, QString password, QString remoteFile,
                            QString localFile, QString tag);

    // The list refresh of showDianZiShuLayoutSlot with the clock given (seconds since 1970).
    void showDianZiShuLayoutAt(uint nowSecs);
    // How many times the list was refreshed through showDianZiShuLayoutSlot.
    int refreshCount() const { return m_refreshCount; }

    CDzsCourseLayoutDialog *courseLayoutDialog() const { return m_courseLayoutDialog; }
    CDzsEditorPage *dianZiShuMainDialog() const { return m_dianZiShuMainDialog; }
    bool isEditorShown() const;
    // The program is closing: a course open in the editor page is left as leaving the editor
    // leaves it (saved; after a failed save the teacher chooses). True when there was none,
    // it was saved or the teacher left it; false when the teacher stays.
    bool leaveOpenCourse();
    Ui::CDzsWebPageDialog *form() const { return ui; }
    CTipsDialog *tipsDialog() const { return m_tipsDialog; }
    CUploadProcessDialog *uploadProcessDialog() const { return m_uploadProcessDialog; }
    const QList<QFtpTool *> &publishFtpTools() const { return m_publishFtpToolList; }
    bool isPublishPending() const { return m_bPublishPending; }
    bool isDownloadRunning() const { return m_bDownloadRunning; }

signals:
    void lingQuKeChengSignal();
    void tijiaoKeChengSignal();
    void showZiYuanZhongXinSignal();
    void uploadDirFinished();

public slots:
    void showDzsMainSlot();
    void showDzsWebPageHomeSlot();
    void mainWidgetPageHomeSlot();
    void showDianZiShuLayoutSlot();
    void InitKeChengFileSlot();
    void faBuCourseInfo();
    void zipExtractDirFinishedSlot();
    void compressedFinishedSlot();
    void showWebPageView(QString url);
    void on_pushButton_search_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void publishProgressSlot(qlonglong value, qlonglong total);
    void publishUploadFinishedSlot();
    void downloadProgressSlot(qlonglong value, qlonglong total);
    void downloadBatchFinishedSlot(bool failed, QString message);
    void unpackDownloadedCourse();

private:
    void showTips(const QString &text, int ms = 3000);
    // Makes the course list the page shown; the editor page's own windows close.
    void showCourseListPage();
    // Closes the editor page's windows that are not modal (its preview).
    void closeEditorWindows();
    // An opening went on without some of the platform's answers: the teacher is told.
    void tellPlatformSilent();
    // The copy about to open (strCurProjectPath) can be read: true. Otherwise the teacher is told
    // why, by what was found in the way; her copy of a course the platform holds that lacks its
    // course files is offered to be fetched anew, her copy kept aside (the fetch starts once the
    // opening has unwound).
    bool copyMayOpen();
    // Opens a copy of the current course kept aside, as the course, from its folder.
    void openKeptCopy(const QString &folder);
    // The package is up (or the upload ended): the copy's record says what the platform now holds.
    void recordPublishedVersion();
    // The platform's version changed while the copy was packed and sent, so the package did not
    // take its name: she is asked again; hers is sent again only when she chooses it.
    void publishedMeanwhile();
    // Nothing was published, the platform's version kept: the teacher's words.
    static QString keptPlatformText();
    // The platform's version could not be seen, so nothing was published: told in a box.
    void tellVersionUnseen(const QString &source);
    void publishFailed(const QString &why);
    // Tells a publication that did not end in place in a box the teacher answers.
    void tellPublicationFailed(const QString &text);
    void downloadFailed(const QString &why, const QString &text);
    // The course in folder is here already: true when the teacher chose to fetch the
    // platform's newer version instead (her copy kept aside, the folder free).
    bool offerPlatformVersion(const QString &folder);
    // Her copy kept aside for a fetch goes back to its place; the teacher's words for where it
    // is now ("" when no copy was kept aside).
    QString putBackKeptAside();
    // The same, told in a toast: a fetch that does not start.
    void tellKeptCopy();
    // What the teacher is told of a fetch that failed: what did not come, where her copy is,
    // then what (what happened and what to do).
    QString fetchFailedText(const QString &what);
    static QString noFolderText();
    // Why the download under way failed, found when it did: what the teacher is told.
    QString whyNotFetched();
    QString noPackageText() const;
    // What to do about a fetched package that is broken, by whether it came as the server holds it.
    QString brokenPackageAdvice() const;
    // The progress box, fresh, for a transfer of the type ("fabu", "download").
    void showProgressBox(const QString &type);
    void hideUploadProcessLater();

    QString m_strDownloadTag;
    WebViewDialog *m_previewDialog = nullptr;
    Ui::CDzsWebPageDialog *ui;
    QStackedLayout *m_stackedLayout = nullptr;
    CDzsCourseLayoutDialog *m_courseLayoutDialog = nullptr;
    CDzsEditorPage *m_dianZiShuMainDialog = nullptr;
    CUploadProcessDialog *m_uploadProcessDialog = nullptr;
    QList<QFtpTool *> m_publishFtpToolList;
    int m_iUploadPurpose = 0;
    bool m_bPublishPending = false;
    CTipsDialog *m_tipsDialog = nullptr;
    uint m_iNowTime = 0;
    uint m_iLastRefreshTime = 0;
    QString m_strDownloadZipPath;
    QString m_strDownloadProjectDir;

    int m_refreshCount = 0;

    // The publication under way: the course and its project folder as it started.
    struProjectCourse m_publishCourse;
    QString m_publishSource;
    bool m_bPublishUploadFailed = false;
    // What the server held as the copy was judged (the package takes the platform's name only
    // over that), the size of the package that went up and the publication it names.
    PlatformPackage::Look m_publishPlatformBefore;
    qint64 m_publishPackageSize = -1;
    QString m_publishId;
    bool m_bPublishTargetChanged = false;
    // The download under way: its course, whether it brings a template course's package,
    // the folder it becomes, the folder the package holds.
    struProjectCourse m_downloadCourse;
    bool m_bDownloadTemplate = false;
    QString m_strDownloadTopName;
    QFtpTool *m_downloadTool = nullptr;
    bool m_bDownloadRunning = false;
    bool m_bDownloadServerSilent = false;   // the server fell silent during the download
    // What the server held as the download began; the version fetched once that is known.
    PlatformPackage::Look m_downloadPlatformBefore;
    std::optional<CoursePackageVersion> m_downloadVersion;
    // The teacher's copy moved aside for the fetch under way ("" when none), and its folder.
    QString m_strKeptAside;
    QString m_strKeptAsideFor;
    // The opening under way is of the course a fetch has just brought.
    bool m_bOpeningFetched = false;
    QPointer<ProjectUnpacker> m_unpacker;
};
