#pragma once

#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>

namespace Ui {
class CClearformatDialog;
}

// "格式化文本": a box to paste text into without its formatting (its field is plain text, so
// fonts, colours and pictures are dropped on pasting). "插入" ends it accepted, every other way
// out rejected; the caller inserts the field's text (plainText()) at its own cursor as the box is
// accepted. Each caller makes it once and calls InitDialog before every run. A paste in it when
// the program ends goes in as by "插入".
class CClearformatDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CClearformatDialog(QWidget *parent = nullptr);
    ~CClearformatDialog() override;

    // Clears the paste field.
    void InitDialog();
    // The text of the paste field ("plainTextEdit"), kept after the run until the next InitDialog.
    QString plainText() const;

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { accept(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CClearformatDialog *ui;
    TypedFields m_typed;
};
