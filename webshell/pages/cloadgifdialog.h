#pragma once

#include <QDialog>

namespace Ui {
class CLoadGifDialog;
}

// The small page the web shell shows while the platform's page is not yet there: one picture.
class CLoadGifDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CLoadGifDialog(QWidget *parent = nullptr);
    ~CLoadGifDialog() override;

private:
    Ui::CLoadGifDialog *ui;
};
