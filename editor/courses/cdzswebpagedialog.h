#pragma once

#include "coursedownload.h"
#include "coursepublication.h"
#include "embeddeddialog.h"

#include <QString>

#include <functional>

class CDzsCourseLayoutDialog;
class CDzsEditorPage;
class CTipsDialog;
class CUploadProcessDialog;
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

    // The publication of this home: its steps, which the home shows.
    CoursePublication *publication() const { return m_publication; }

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
    bool isPublishPending() const { return m_publication->isPending(); }
    bool isDownloadRunning() const { return m_download->isRunning(); }

signals:
    void lingQuKeChengSignal();
    void tijiaoKeChengSignal();
    void showZiYuanZhongXinSignal();

public slots:
    void showDzsMainSlot();
    void showDzsWebPageHomeSlot();
    void mainWidgetPageHomeSlot();
    void showDianZiShuLayoutSlot();
    void InitKeChengFileSlot();
    void faBuCourseInfo();
    void showWebPageView(QString url);
    void on_pushButton_search_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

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
    void connectPublication();
    // The platform has the course in place: its card and the list say so.
    void showPublished();
    void connectDownload();
    // The fetched course is in its folder: it is opened, and recorded as the teacher's there.
    void openFetchedCourse();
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
    // The progress box, fresh, for a transfer of the type ("fabu", "download").
    void showProgressBox(const QString &type);
    void hideUploadProcessLater();

    WebViewDialog *m_previewDialog = nullptr;
    Ui::CDzsWebPageDialog *ui;
    QStackedLayout *m_stackedLayout = nullptr;
    CDzsCourseLayoutDialog *m_courseLayoutDialog = nullptr;
    CDzsEditorPage *m_dianZiShuMainDialog = nullptr;
    CUploadProcessDialog *m_uploadProcessDialog = nullptr;
    CTipsDialog *m_tipsDialog = nullptr;
    uint m_iNowTime = 0;
    uint m_iLastRefreshTime = 0;

    int m_refreshCount = 0;

    CoursePublication *m_publication = nullptr;
    CourseDownload *m_download = nullptr;
    // The teacher's copy moved aside for the fetch under way ("" when none), and its folder.
    QString m_strKeptAside;
    QString m_strKeptAsideFor;
    // The opening under way is of the course a fetch has just brought.
    bool m_bOpeningFetched = false;
};
