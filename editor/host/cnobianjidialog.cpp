/*
 * Shows exactly one of the form's two picture labels, chosen by a text code; any code but "dsjl",
 * even an empty one, gives the other.
 */
#include "cnobianjidialog.h"
#include "ui_cnobianjidialog.h"

#include <QDebug>

CNoBianJiDialog::CNoBianJiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CNoBianJiDialog)
{
    ui->setupUi(this);
}

CNoBianJiDialog::~CNoBianJiDialog()
{
    delete ui;
}

void CNoBianJiDialog::setNoBianJiLabel(QString strText)
{
    qDebug() << "strText:" << strText;
    const bool record = strText == QLatin1String("dsjl");
    ui->label_dsjl->setVisible(record);
    ui->label_ydjh->setVisible(!record);
}
