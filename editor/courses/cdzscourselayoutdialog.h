#pragma once

#include "courserecords.h"
#include "embeddeddialog.h"
#include "projectunpacker.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class CAddKeChengDialog;
class CDownloadProjectDialog;
class CFaBuCourseDialog;
class CTipsDialog;
class FlowLayout;
class QFtpTool;
class QLabel;

namespace Ui {
class CDzsCourseLayoutDialog;
}

// The course list page of the editor home: the courses the signed-in teacher leads, as
// cards, three to a page, with a page strip under them. Covers are cached on disk and
// fetched from the course file server when missing.
class CDzsCourseLayoutDialog : public EmbeddedDialog
{
    Q_OBJECT
public:
    explicit CDzsCourseLayoutDialog(QWidget *parent = nullptr);
    ~CDzsCourseLayoutDialog() override;

    void setCourseLayout();
    void clearCourseLayout();
    void showCoursePage();
    void addCourseCard(struProjectCourse course, int position);
    int addPageNumLabels(int first, int last);
    void clearPageNumLabels();
    void removeCourseCard();
    void replaceProjectInfoSlot();
    void downloadProjectPic(QString localDir, int projectId);
    int startPicDownload(QString host, int port, QString user, QString password, QString remoteDir,
                         QString localDir);
    void refreshCoursePics();
    int execAddKeChengDialog();

    // Card actions: makes the clicked card's course current.
    void selectCourseCard(const QString &objectName);
    void selectCourseCard(int projectId);
    // Zip export into destDir and import from sourceDir over the course's project folder.
    void exportCourse(QString sourceDir, QString destDir);
    void importCourse(QString sourceDir, QString copyTarget);
    CTipsDialog *tipsDialog() const { return m_tipsDialog; }
    // Whether an import or export is under way.
    bool isZipTransferRunning() const { return m_zipTransferRunning; }

    // The page numbers the strip shows, left to right.
    QList<int> pageNumbers() const;
    Ui::CDzsCourseLayoutDialog *form() const { return ui; }

    QList<struProjectCourse> m_courseList;
    int m_iShengZiCount = 0;
    int m_iPageCount = 0;
    int m_iCurPage = 1;
    FlowLayout *m_pageNumLayout = nullptr;
    QList<QFtpTool *> m_picFtpToolList;
    QList<struProjectCourse> m_faBuProjectCourseList;
    QFont m_font;
    CAddKeChengDialog *m_addKeChengDialog = nullptr;
    int m_iKeChengOpenMode = -1;
    CTipsDialog *m_tipsDialog = nullptr;
    CFaBuCourseDialog *m_faBuCourseDialog = nullptr;
    CDownloadProjectDialog *m_downloadProjectDialog = nullptr;
    // The published mark of the card being published; null once that card is gone.
    QPointer<QLabel> curSuccessLabel;
    QString m_strZipPath;
    QString m_strUnzipDir;
    QString m_strImportTempDir;

signals:
    void showDzsMainSignal();
    void clickGaiShuWidgetSignal();
    void uploadFaBuCourseDirSignal();
    void clickAddKeChengSignal();
    // The teacher chose to fetch the platform's newer version of the current course; her copy
    // has been moved to keptAside and the course's folder is free.
    void fetchPlatformVersionSignal(const QString &keptAside);
    // The teacher opens a copy of the current course kept aside (its folder).
    void openKeptCopySignal(const QString &folder);
    // An export or import has ended (ok false on any failure).
    void zipTransferFinished(bool ok);

public slots:
    void deleteProjectCourseSlot();
    void faBuProjectCourseSlot();
    void addKeChengSlot();
    void zipExtractDirFinishedSlot();
    void onPushButtonSearchClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTips(const QString &text, int ms = 3000);
    void editCourse(int projectId);
    void deleteCourse(int projectId);
    void openCourse(int projectId);
    // A copy of the course kept aside beside its folder: the one there is, or the one the teacher
    // picks from a menu when there are several.
    void openKeptCopy(int projectId);
    void publishCourse(QLabel *label);
    void importCourseClicked(int projectId);
    void exportCourseClicked(int projectId);
    bool runFolderChooser(const QString &hint, int mode);
    QString storedProjectPath(const struProjectCourse &course) const;
    void packCourse(const QString &sourceDir, const struProjectCourse &course, const QString &copyTarget,
                    void (CDzsCourseLayoutDialog::*nextStep)());
    void exportCopyStep();
    void importCopyStep();
    void startUnpack(void (CDzsCourseLayoutDialog::*done)());
    // The ended unpacker's failure text, with again where the package was at fault ("" when
    // none ran or it did not fail), the unpacker let go.
    QString takeUnpackFailure(const QString &again);
    void exportDoneStep();
    void endZipTransfer(bool ok, const QString &text);
    void removeImportTempDir();
    QString cachedCoverStyle(const struProjectCourse &course, const QString &prefix) const;
    static int numberAfterLastUnderscore(const QString &name);

    Ui::CDzsCourseLayoutDialog *ui;
    QStringList m_picFolderPairs;   // filled by the cover downloads, not read

    // The export or import under way: its course, the packages it made, the folder the
    // import packed in (made by the import itself, so it may remove it).
    struProjectCourse m_zipCourse;
    QString m_strPackagePath;
    QString m_strCopyTarget;
    QString m_strZipTopName;
    bool m_importTempDirOwned = false;
    bool m_zipTransferRunning = false;
    QPointer<ProjectUnpacker> m_unpacker;
};
