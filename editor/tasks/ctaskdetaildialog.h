#pragma once

#include "gatewayrecords.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QStringList>

#include <optional>

class QFtpTool;
class QLabel;

namespace Ui {
class CTaskDetailDialog;
}

// "任务详情": the remark thread of the selected column (iCurLanMuId), newest entry first, where
// project members publish remarks with up to ten pictures and delete their own. The pictures
// of a remark are copied into the column's local picture folder and the folder goes to the
// course file server before the remark is stored. The editor makes it once and runs it
// modally after InitDialog. A remark typed when the program ends is not published (that
// reaches the platform): the log names it, and at a logout the teacher is asked whether to stay.
class CTaskDetailDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CTaskDetailDialog(QWidget *parent = nullptr);
    ~CTaskDetailDialog() override;

    // Loads the thread of the selected column; rows and pending pictures of an earlier
    // opening are removed first.
    void InitDialog();
    // One row at the top of the thread, of the kind the entry asks for.
    void addDetailInfo(const struTaskDetail &detail);
    // One pending picture before the add button.
    void addUploadTuPian(const QString &strPath);
    void selectUploadTuPian();
    // Publishes the text and the pending pictures: the pictures' folder is uploaded first, and
    // only an upload that went through stores the remark.
    void faBuDetail();
    void clearDetailLayout();
    void clearUploadTuPian();

    Ui::CTaskDetailDialog *form() const { return ui; }
    int detailCount() const { return m_iDetailCount; }
    const QList<struTaskDetail> &detailList() const { return m_detailList; }
    const QList<QFtpTool *> &ftpTools() const { return m_ftpToolList; }
    // Paths of the pending pictures in the order they are shown.
    QStringList pendingPicturePaths() const;

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override {}

signals:
    void uploadDetailImageToFtp();

public slots:
    // End of a publish's upload: status is true when the upload failed.
    void uploadDetailFinished(bool status, QString msg);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadThread();
    void storeRemark();
    // A remark posted before whose store found no answer is looked for in the thread first:
    // true when it has to be posted (it is not there), false when the platform did not answer
    // or it is there already (then shown as posted).
    bool unconfirmedRemarkMissing();
    void showPostedRemark();
    void tellRemarkUnknown();
    void deleteDetail(QLabel *label);
    void removePendingPicture(QLabel *label);
    void setDetailCount(int count);
    QLabel *threadLabel(const QString &prefix, const QString &suffix, const QString &text, const QString &style);

    Ui::CTaskDetailDialog *ui;
    QList<QFtpTool *> m_ftpToolList;
    QFont m_font;
    struTaskDetail m_detailInfo;
    // The remark whose store went unanswered: it may be on the platform all the same.
    std::optional<struTaskDetail> m_unconfirmed;
    int m_iDetailCount = 0;
    QList<struTaskDetail> m_detailList;   // the entries as loaded: what a delete is checked against
    TypedFields m_typed;
};
