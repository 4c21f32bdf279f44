#pragma once

#include "courserecords.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class CAddKeChengDialog;
class CDownloadProjectDialog;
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
class CDzsCourseLayoutDialog : public QDialog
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
    QDialog *m_faBuCourseDialog = nullptr;
    CDownloadProjectDialog *m_downloadProjectDialog = nullptr;
    QLabel *curSuccessLabel = nullptr;
    QString m_strZipPath;
    QString m_strUnzipDir;
    QString m_strImportTempDir;

signals:
    void showDzsMainSignal();
    void clickGaiShuWidgetSignal();
    void uploadFaBuCourseDirSignal();
    void clickAddKeChengSignal();

public slots:
    void deleteProjectCourseSlot();
    void faBuProjectCourseSlot();
    void addKeChengSlot();
    void zipExtractDirFinishedSlot();
    void onPushButtonSearchClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString cachedCoverStyle(const struProjectCourse &course, const QString &prefix) const;
    static int numberAfterLastUnderscore(const QString &name);

    Ui::CDzsCourseLayoutDialog *ui;
    QStringList m_picFolderPairs;   // filled by the cover downloads, not read
};
