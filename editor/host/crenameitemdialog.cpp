/*
 * Confirming, by button or through confirmTyped(), takes one path: the name is taken from the
 * field, the dialog closes, and the signal chosen by the stored mode carries the name out.
 */
#include "crenameitemdialog.h"
#include "popuplook.h"
#include "ui_crenameitemdialog.h"

#include <QEvent>

CRenameItemDialog::CRenameItemDialog(QWidget *parent)
    : NamingBox(parent)
    , ui(new Ui::CRenameItemDialog)
{
    ui->setupUi(this);
    setNameField(ui->lineEdit);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    // A QLabel has no clicked signal, so its mouse presses are caught in eventFilter().
    ui->label_popup_close->installEventFilter(this);
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CRenameItemDialog::onPushButtonQueRenSlot);
}

CRenameItemDialog::~CRenameItemDialog()
{
    delete ui;
}

void CRenameItemDialog::setRenameItemText(const QString &text, int mode)
{
    m_iRenameMode = mode;
    openWith(text);
}

void CRenameItemDialog::onPushButtonQueRenSlot()
{
    QString text;
    if (!takeName(&text))
        return;
    // Closes as rejected even for a confirmed name: exec()'s result can't tell confirm from
    // cancel, only the signal does.
    reject();
    switch (m_iRenameMode) {
    case TreeItem: emit renameItemTextSignal(text); break;
    case LanMuLabel: emit renameLanMuTextSignal(text); break;
    case NeiRongLabel: emit renameNeiRongTextSignal(text); break;
    // With mode 0, before setRenameItemText(), the name goes nowhere.
    default: break;
    }
}

void CRenameItemDialog::confirmTyped()
{
    onPushButtonQueRenSlot();
}

bool CRenameItemDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->label_popup_close && event->type() == QEvent::MouseButtonPress)
        reject();
    return QDialog::eventFilter(watched, event);
}
