/*
 * Shows a plain-text field and ends when one of three labels is pressed: label_queding accepts,
 * the other two reject. Closing leaves the field as it is, so the caller can still read the text
 * afterwards.
 */
#include "cclearformatdialog.h"
#include "ui_cclearformatdialog.h"

#include "editorglobals.h"
#include "mediaresources.h"
#include "popuplook.h"

#include <QEvent>

CClearformatDialog::CClearformatDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CClearformatDialog)
{
    initMediaResources();
    ui->setupUi(this);
    ui->label_quxiao->installEventFilter(this);
    ui->label_queding->installEventFilter(this);
    ui->label_popup_close->installEventFilter(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
}

CClearformatDialog::~CClearformatDialog()
{
    delete ui;
}

void CClearformatDialog::InitDialog()
{
    // Cleared before m_typed.open, so that call meets an empty field.
    ui->plainTextEdit->clear();
    m_typed.open(this);
}

QString CClearformatDialog::plainText() const
{
    return ui->plainTextEdit->toPlainText();
}

// Returns false even after closing the dialog, so the label still receives its press.
bool CClearformatDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_quxiao || watched == ui->label_popup_close) {
            reject();
        } else if (watched == ui->label_queding) {
            accept();
        }
    }
    return false;
}
