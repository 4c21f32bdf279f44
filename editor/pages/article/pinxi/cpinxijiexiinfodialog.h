#pragma once

#include "mediaanswer.h"
#include "pinxirecords.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class ToolTextFocus;
class QLabel;
class QTextEdit;

namespace Ui {
class CPinXiJieXiInfoDialog;
}

// The annotation pop-up of the text appreciation page: the content of one mark (an icon, an
// underlined sentence or a red word): a first text and picture, and a second, hidden text and
// picture. It edits a copy of the mark's record and, when saved, writes it back into the shared
// list of its kind; it always closes rejected. Its pictures are asked for with "pinxiJiexi" and
// answered here with the copy's path. What is typed in it when the program ends is saved as by
// its OK.
class CPinXiJieXiInfoDialog : public QDialog, public MediaAnswer, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CPinXiJieXiInfoDialog(QWidget *parent = nullptr);
    ~CPinXiJieXiInfoDialog() override;

    // Loads the mark of the kind ("zici", "pinju", "other") with the number; a number no
    // entry carries starts a new entry of that number (an empty form, no position).
    void InitDialog(QString strType, int iIndex, int iDuanLuo);
    void textEditFocusIn();

    // The picture folder of the open page's annotations.
    static QString pictureFolder();
    // The pictures' file names shown now ("" for none).
    QString pictureName(int n) const { return n == 0 ? m_picture[0] : m_picture[1]; }

    void importFileSucceed(QString strNewPath) override;
    using MediaAnswer::importFileSucceed;

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { savePushButtonClick(); }

signals:
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);

public slots:
    void importFileFailed(QString reason) override;
    void savePushButtonClick();
    void on_checkBox_clicked();
    void clearFormatTextEdit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture(int n, const QString &name);
    void deleteTuPian(int n);
    void clearFormatPaste();
    QLabel *pictureLabel(int n) const;
    QLabel *deleteLabel(int n) const;

    Ui::CPinXiJieXiInfoDialog *ui;
    QLabel *m_currentTuPianLabel = nullptr;
    QLabel *m_currentTuPianDeleteLabel = nullptr;
    QList<struPinXiIconTxt> m_pinXiIconList;
    QList<struPinXiMarkTxt> m_pinXiRedList;
    QList<struPinXiMarkTxt> m_pinXiLineList;
    struPinXiIconTxt m_iconTxt;
    struPinXiMarkTxt m_redTxt;
    struPinXiMarkTxt m_lineTxt;
    QString m_strType;
    int m_iRedIndex = -1;
    int m_iUnderLineIndex = -1;
    int m_iIconIndex = -1;
    QPointer<QTextEdit> currentTextEdit;
    QDialog *m_clearFormatDialog = nullptr;
    bool m_bDragReady = false;
    ToolTextFocus *m_focus = nullptr;
    QString m_picture[2];   // file names in the picture folder
    TypedFields m_typed;
};
