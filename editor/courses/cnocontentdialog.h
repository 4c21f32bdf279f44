#pragma once

#include <QDialog>

namespace Ui {
class CNoContentDialog;
}

// The page the editor shows in its page area while no page is open.
class CNoContentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CNoContentDialog(QWidget *parent = nullptr);
    ~CNoContentDialog() override;

private:
    Ui::CNoContentDialog *ui;
};
