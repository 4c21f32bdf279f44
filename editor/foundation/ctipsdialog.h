#pragma once

#include <QDialog>

namespace Ui {
class CTipsDialog;
}

// Short-lived dark toast; callers show it and close it with a timer. It never takes the keyboard,
// and clicks go through it to what lies under it.
class CTipsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CTipsDialog(QWidget *parent = nullptr);
    ~CTipsDialog() override;

    void setText(const QString &text);

private:
    Ui::CTipsDialog *ui;
};
