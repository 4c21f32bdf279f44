#pragma once

#include "courserecords.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>

namespace Ui {
class CYinDaoYeDialog;
}

#include "cdownloadprojectdialog.h"
class QLayout;
class QWidget;

// The back office's project list: a search header (grade, subject and term rows, a choice box,
// a course-name field, a search button) above a scrolling area for one card per course project.
// The cards are the database's course projects (loadProjects, at each opening of the back
// office); the header is not filled. The class carries the cards' reactions (open, settings,
// delete with a soft delete in the database, choose a project's local folder).
//
// A card is a frame named "widget_card_<project id>" whose parts carry role prefixes followed by
// the project id ("label_shanchu_5001"); the id is always the number after the last "_".
class CYinDaoYeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CYinDaoYeDialog(QWidget *parent = nullptr);
    ~CYinDaoYeDialog() override;

    QList<struProjectCourse> projects() const { return m_listProjectCourse; }
    // Adds a project's record and its card.
    void addProjectCard(const struProjectCourse &course);
    // The course projects of the database (course_t, the deleted left out), one card each, in
    // place of the cards shown before; false (the cards as they were) when they could not be read.
    bool loadProjects();
    QWidget *cardOf(int projectId) const;
    CDownloadProjectDialog *folderChooser() const { return m_pDownloadProjectDialog; }

    // The project id a card part names: the number after its last "_"; -1 when there is none.
    static int projectIdOf(const QString &objectName);
    // The folder of a project that a delete may remove: project_path + "/" + name, when
    // project_path is set, the name is one plain folder name and the folder lies inside
    // project_path; "" otherwise.
    static QString deletableProjectFolder(const struProjectCourse &course);

signals:
    void openTermFileInfo(int iIndex);
    void clickProjectCourseSignal();
    void clickGaiShuWidgetSignal();
    void clickAddKeChengSignal();
    void deleteProjectDirSignal();

public slots:
    void replaceProjectInfoSlot();
    void deleteProjectCourseSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCurrent(int projectId);
    void chooseProjectFolder();

    Ui::CYinDaoYeDialog *ui;
    QFont m_font13;
    QFont m_font12;
    QFont m_font;
    QList<struProjectCourse> m_listProjectCourse;
    QLayout *m_pCardLayout = nullptr;
    QPointer<CDownloadProjectDialog> m_pDownloadProjectDialog;
};
