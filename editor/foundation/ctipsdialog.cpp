#include "ctipsdialog.h"
#include "ui_ctipsdialog.h"

CTipsDialog::CTipsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CTipsDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // A word beside her work: shown, it leaves her keyboard where it is, and a click she aims at
    // what lies under it (a field of the page) goes there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No window manager's frame either: it would take the click the toast lets through.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                   | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint);
}

CTipsDialog::~CTipsDialog()
{
    delete ui;
}

void CTipsDialog::setText(const QString &text)
{
    ui->label->setText(text);
}
