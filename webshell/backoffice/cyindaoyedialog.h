#pragma once

#include "courserecords.h"
#include "backofficedatabase.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

namespace Ui {
class CYinDaoYeDialog;
}

#include "cdownloadprojectdialog.h"
class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

// The back office's project list: a search header (grade, subject and term rows, a choice box,
// a course-name field, a search button) above a scrolling area for one card per course project.
// The cards are the database's course projects (loadProjects, at each opening of the back
// office); the header is not filled, and its filters, having nothing to choose, are not shown.
// The class carries the cards' reactions (open, settings, delete with a soft delete in the
// database, choose a project's local folder). The database is asked off the GUI thread
// (BackOfficeDatabase): the window answers whatever the database does.
//
// The list is bounded: the newest BackOfficeDatabase::mostProjects projects, their cards made a
// few at a time as the end of the area comes into view. A line above the cards says when they
// are being read, could not be read, are not all shown, or a project could not be deleted.
//
// A card is a frame named "widget_card_<project id>" whose parts carry role prefixes followed by
// the project id ("label_shanchu_5001"); the id is always the number after the last "_".
class CYinDaoYeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CYinDaoYeDialog(QWidget *parent = nullptr);
    ~CYinDaoYeDialog() override;

    // Cards made at a time.
    static constexpr int cardsAtOnce = 20;

    QList<struProjectCourse> projects() const { return m_listProjectCourse; }
    // Adds a project's record, and its card once the records before it have theirs.
    void addProjectCard(const struProjectCourse &course);
    // Reads the course projects of the database (course_t, the deleted left out); once they come
    // they take the place of the records and cards shown before. When they cannot be read the
    // cards stay as they were and the line above them says so.
    void loadProjects();
    BackOfficeDatabase *database() const { return m_database; }
    QWidget *cardOf(int projectId) const;
    int cardCount() const { return m_built; }
    // What the line above the cards says; "" when it is hidden.
    QString notice() const;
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
    void showEvent(QShowEvent *event) override;

private:
    void makeCurrent(int projectId);
    void chooseProjectFolder();
    void showAnswer(const BackOfficeDatabase::Projects &answer);
    // The end of a deletion, once the database has answered its soft delete.
    void finishDeletion(const struProjectCourse &course, int code);
    void showNotice(const QString &text);
    void removeCards();
    QFrame *makeCard(const struProjectCourse &course);
    void fillCard(QWidget *card, const struProjectCourse &course);
    void removeCard(int projectId);
    // Makes the next cards while the end of the area is in view (or the list is not yet shown and
    // has none); asks again once the area has taken them in.
    void makeMoreCards();
    void askForMoreCards();
    bool wantsMoreCards() const;

    Ui::CYinDaoYeDialog *ui;
    QFont m_font13;
    QFont m_font12;
    QFont m_font;
    QList<struProjectCourse> m_listProjectCourse;
    int m_built = 0;   // the first records that have their cards
    QHash<int, QList<QPointer<QFrame>>> m_cards;   // by project id
    QVBoxLayout *m_pCardLayout = nullptr;
    QLabel *m_notice = nullptr;
    bool m_moreAsked = false;
    QSet<int> m_deleting;   // projects whose deletion waits for the database
    BackOfficeDatabase *m_database = nullptr;
    QPointer<CDownloadProjectDialog> m_pDownloadProjectDialog;
};
