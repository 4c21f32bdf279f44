/*
 * Builds a dialog with a see-through background from its generated form, which it owns.
 */
#include "cloadgifdialog.h"
#include "ui_cloadgifdialog.h"

CLoadGifDialog::CLoadGifDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CLoadGifDialog)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
}

CLoadGifDialog::~CLoadGifDialog()
{
    delete ui;
}
