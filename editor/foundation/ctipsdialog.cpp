#include "ctipsdialog.h"
#include "ui_ctipsdialog.h"

CTipsDialog::CTipsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CTipsDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // A word beside her work: shown, it leaves her keyboard where it is.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
}

CTipsDialog::~CTipsDialog()
{
    delete ui;
}

void CTipsDialog::setText(const QString &text)
{
    ui->label->setText(text);
}
