#pragma once

#include "courserecords.h"
#include "courserow.h"
#include "gatewayrecords.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class CTipsDialog;
class InsideFolder;
class QFtpTool;
class QLabel;

namespace Ui {
class CAddKeChengDialog;
}

// The dialog in which a teacher creates a course project or edits the current one: name,
// save folder, grade, subject, term, description, cover picture and, for a new course, a
// template course to start from. Its confirm places and uploads the cover, updates an
// edited course's row (only over the row as the box read it: where someone changed it since,
// she is asked, and kept theirs the box stays open with it; after a save that got no answer,
// over the row as the platform holds it then, read first), makes the record current (as the
// platform holds it: as read where hers was not written or not known to be) and reports through
// addKechengSignal. What is
// typed in it when the program ends goes nowhere (its confirm reaches the platform): the log
// names it, and at a logout the teacher is asked whether to stay.
class CAddKeChengDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)
public:
    explicit CAddKeChengDialog(QWidget *parent = nullptr);
    ~CAddKeChengDialog() override;

    // The longest description the teacher can type. It goes into the course row (a TEXT
    // column, 65,535 bytes) inside the address of the web API request, which the server takes
    // up to 64 KiB long: written out (a character is at most three UTF-8 bytes, each sent as
    // "%XX") 2,000 characters take at most 18,000 of it, which leaves room for the 100
    // characters of the name, the cover's name, a save folder of any length the system
    // allows (4,096 bytes) and the rest of the statement.
    static constexpr int kMaxSummaryLength = 2000;

    void initNianJiKeMuXueQi();
    // -1 prepares a new course, 0 an edit of projectCourse.
    void InitKeChengDialog(int iType);
    void confirmKeCheng();
    void clearKeChengMuBanLayout();
    void setUploadImage();

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override {}

    // Project ids a new course must not take (the courses already listed).
    void setTakenProjectIds(const QSet<int> &ids) { m_takenProjectIds = ids; }

    Ui::CAddKeChengDialog *form() const { return ui; }
    CTipsDialog *tipsDialog() const { return m_tipsDialog; }
    int openMode() const { return m_iOpenMode; }
    int defaultMuBan() const { return m_iDefaultMuBan; }
    QString muBanProjectId() const { return m_strMuBanProjectId; }
    const QList<QFtpTool *> &ftpTools() const { return m_ftpToolList; }

signals:
    void showWebPageViewSignal(QString strUrl);
    void addKechengSignal();

public slots:
    void currnetIndexChangedSlot(int iIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showToast(const QString &text);
    // Cuts what was just typed or pasted into the description down to its room: kMaxSummaryLength,
    // or the course's own longer description as it was shown.
    void boundSummary();
    void setSummaryRoom(int room);
    void addMuBanCard(int gradeId);
    void addNoMuBanCard();
    QString coverName() const;
    void showCourse(const struProjectCourse &course);
    QString placeCover(const InsideFolder &course, const QString &images);
    // The steps of a confirm. The name and folder typed can be a course's (else she is told).
    bool inputAccepted(const QString &name, const QString &path);
    // The course row as the form gives it (a new course takes a new id).
    struProjectCourse recordFromForm(const QString &name, const QString &path, const QString &pic);
    // An edited course's row written over the row the box read: false where the box stays open
    // (too long, unread, or she kept a colleague's changes); where it was not written or is not
    // known to be, *held becomes the course as last read.
    bool updateEditedRow(struProjectCourse record, struProjectCourse *held);
    // The cover goes to the platform's folder of covers.
    void uploadCover(int projectId);

    Ui::CAddKeChengDialog *ui;
    QString m_strFileName;
    QString m_strFilePath;
    int m_iOpenMode = 1;
    QList<QFtpTool *> m_ftpToolList;
    CTipsDialog *m_tipsDialog = nullptr;
    QList<struIdName> m_nianJiList;
    QList<struIdName> m_keMuList;
    QList<struIdName> m_xueQiList;
    QList<struProjectCourse> m_muBanCourseList;
    int m_iDefaultMuBan = -1;
    QLabel *m_selectedMuBanLabel = nullptr;
    QString m_strMuBanProjectId;

    QString m_strRecordCover;      // plain cover name of the course being edited, or ""
    struProjectCourse m_read;      // the course being edited as the box read it
    // Courses whose last save got no answer, by project id: their next save reads the row first.
    QHash<int, CourseRow::Unanswered> m_unanswered;
    // The description last put into the field, and the field's text for it (which gives each
    // line break back as LF): left as shown, the description stays the one put in, byte for byte.
    QString m_shownSummary;
    QString m_shownSummaryText;
    int m_summaryRoom = kMaxSummaryLength;
    QSet<int> m_takenProjectIds;
    TypedFields m_typed;
};
