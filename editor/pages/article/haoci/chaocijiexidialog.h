#pragma once

#include "mediaanswer.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QString>

#include <memory>

class PopupPicture;

namespace Ui {
class CHaoCiJieXiDialog;
}

// The analysis pop-up of the good-words page ("好词解析"): a text and a picture for one word,
// kept in g_haoCiJieXiList under the word's identity; it can also delete the word's analysis.
// Its picture is asked for with "nice" and answered here. Saved, it ends accepted; closed, rejected.
// What is typed in it when the program ends is saved as by its OK.
class CHaoCiJieXiDialog : public QDialog, public MediaAnswer, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CHaoCiJieXiDialog(QWidget *parent = nullptr);
    ~CHaoCiJieXiDialog() override;

    void InitDialog(QString strSuffix);
    void deleteTuPian();

    // The picture folder of the open page's analyses.
    static QString pictureFolder();
    QString pictureName() const;

    void importFileSucceed(QString strFilePath, QString strFileName) override;
    using MediaAnswer::importFileSucceed;

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { savePushButtonClick(); }

signals:
    void uploadResourceFileSignal(QString strCurrentMuBan, int iMediaType, int iType);

public slots:
    void savePushButtonClick();
    void deleteHaoCiSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirmDelete();

    Ui::CHaoCiJieXiDialog *ui;
    QString m_strLastSuffix;
    std::unique_ptr<PopupPicture> m_picture;
    TypedFields m_typed;
};
