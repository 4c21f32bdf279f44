/*
 * Builds a fixed page from its form and hides two of the form's widgets, pushButton and label_2.
 */
#include "cnocontentdialog.h"
#include "ui_cnocontentdialog.h"

#include "projectcourserecord.h"

CNoContentDialog::CNoContentDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CNoContentDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    ui->pushButton->hide();
    ui->label_2->hide();
}

CNoContentDialog::~CNoContentDialog()
{
    delete ui;
}
