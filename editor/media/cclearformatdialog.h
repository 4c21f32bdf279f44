#pragma once

#include <QDialog>

namespace Ui {
class CClearformatDialog;
}

// "格式化文本": a box to paste text into without its formatting (its field is plain text, so
// fonts, colours and pictures are dropped on pasting). "插入" ends it accepted, every other way
// out rejected; the caller then inserts the field's text (plainText()) at its own cursor. Each
// caller makes it once and calls InitDialog before every run.
class CClearformatDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CClearformatDialog(QWidget *parent = nullptr);
    ~CClearformatDialog() override;

    // Clears the paste field.
    void InitDialog();
    // The text of the paste field ("plainTextEdit"), kept after the run until the next InitDialog.
    QString plainText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CClearformatDialog *ui;
};
