#pragma once

#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>

#include <functional>

namespace Ui {
class CTianKongTwoTanKuangDialog;
}

// The pop-up of one mark of the fill-in text page: a title, lines of text and one picture.
// Saving puts it into g_tanKuangInfoList (replacing the first entry of its number). What is typed
// in it when the program ends is saved as by its OK.
class CTianKongTwoTanKuangDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CTianKongTwoTanKuangDialog(QWidget *parent = nullptr);
    ~CTianKongTwoTanKuangDialog() override;

    // Prepares the form for the mark's number: the last entry of that number, or an empty form.
    void showTanKuangInfo(int dataIndex);
    int dataIndex() const { return iDataIndex; }

    // The folder of the open page's pop-up pictures ("" when the page has no plain folder).
    static QString pictureFolder();
    // The picture's file name shown now ("" for none).
    QString pictureName() const { return m_picture; }

    // Test seam: what the file dialog answers (an empty function puts the dialog back).
    using FileChooser = std::function<QString()>;
    static void setFileChooser(const FileChooser &chooser);

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { savePushButtonClick(); }

public slots:
    void savePushButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseTuPian();
    void deleteTuPian();
    void showPicture(const QString &name);

    Ui::CTianKongTwoTanKuangDialog *ui;
    int iDataIndex = 0;
    QString m_picture;   // file name in the pop-up picture folder
    TypedFields m_typed;
};
