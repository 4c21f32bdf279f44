#pragma once

#include "mediaanswer.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QString>

#include <memory>

class PopupBook;
class PopupPicture;

namespace Ui {
class CWenZhangTanKuangDialog;
}

// The pop-up editor of the article page ("文章弹框"): the title, content lines and picture of
// one mark's pop-up, kept in g_wenZhangTanKuangList. A new pop-up (number -1) gets, when saved,
// a number no mark of the page holds (the page's book), which is then the visit's number. Saved,
// it ends accepted; closed, rejected. Its picture is asked for with "wenzhangTanKuang". What is
// typed in it when the program ends is saved as by its OK.
class CWenZhangTanKuangDialog : public QDialog, public MediaAnswer, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CWenZhangTanKuangDialog(QWidget *parent = nullptr);
    ~CWenZhangTanKuangDialog() override;

    void InitDialog(int iIndex);
    // The page whose marks a new pop-up's number passes (none: the pop-ups of the list alone).
    void setPopupBook(const PopupBook *book) { m_book = book; }
    void deleteTuPian();

    // The picture folder of the open page's pop-ups.
    static QString pictureFolder();
    QString pictureName() const;
    int tanKuangIndex() const { return m_iTanKuangIndex; }

    void importFileSucceed(QString strFilePath) override;
    using MediaAnswer::importFileSucceed;

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { savePushButtonClick(); }

signals:
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);

public slots:
    void savePushButtonClick();
    void clearFormatTextEdit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearFormatPaste();

    Ui::CWenZhangTanKuangDialog *ui;
    int m_iTanKuangIndex = 0;
    const PopupBook *m_book = nullptr;
    QDialog *m_clearFormatDialog = nullptr;
    std::unique_ptr<PopupPicture> m_picture;
    TypedFields m_typed;
};
