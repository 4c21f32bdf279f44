#include "ctipsdialog.h"
#include "ui_ctipsdialog.h"

CTipsDialog::CTipsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CTipsDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

CTipsDialog::~CTipsDialog()
{
    delete ui;
}

void CTipsDialog::setText(const QString &text)
{
    ui->label->setText(text);
}
