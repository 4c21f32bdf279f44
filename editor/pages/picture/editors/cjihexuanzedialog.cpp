/*
 * Lets the user pick one of two templates by clicking labels and confirm the pick. A click on a
 * template only moves the red border and stores its index; the confirm label sends the stored
 * index as a signal, so the caller has to listen to that and not to the dialog's result.
 */
#include "cjihexuanzedialog.h"
#include "ui_cjihexuanzedialog.h"

#include "pictureresources.h"
#include "popuplook.h"

#include <QEvent>

CJiHeXuanZeDialog::CJiHeXuanZeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CJiHeXuanZeDialog)
{
    initPictureResources();
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    for (QWidget *label : {static_cast<QWidget *>(ui->label_popup_close), static_cast<QWidget *>(ui->label_quxiao),
                           static_cast<QWidget *>(ui->label_queren), static_cast<QWidget *>(ui->label_wenzhang),
                           static_cast<QWidget *>(ui->label_shipin)}) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
}

CJiHeXuanZeDialog::~CJiHeXuanZeDialog()
{
    delete ui;
}

// Acts on mouse presses and returns false so the labels still get the event.
bool CJiHeXuanZeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_popup_close || watched == ui->label_quxiao) {
        reject();
    } else if (watched == ui->label_wenzhang) {
        ui->label_wenzhang->setStyleSheet(
            QStringLiteral("image: url(:/mubanpic/resource/image/mubanpic/wenzhang.png);border:1px solid #ff0000;"));
        ui->label_shipin->setStyleSheet(
            QStringLiteral("image: url(:/mubanpic/resource/image/mubanpic/shipin.png);border:1px solid #bcbcbc;"));
        // The choice is kept when the dialog is closed, so a reused dialog confirms the last pick;
        // with no pick at all it sends the initial 1.
        iMuBanIndex = 1;
    } else if (watched == ui->label_shipin) {
        ui->label_shipin->setStyleSheet(
            QStringLiteral("image: url(:/mubanpic/resource/image/mubanpic/shipin.png);border:1px solid #ff0000;"));
        ui->label_wenzhang->setStyleSheet(
            QStringLiteral("image: url(:/mubanpic/resource/image/mubanpic/wenzhang.png);border:1px solid #bcbcbc;"));
        iMuBanIndex = 2;
    } else if (watched == ui->label_queren) {
        // Sent before closing, so a directly connected slot runs while the dialog is still open.
        emit jiHeXuanZeMuBan(iMuBanIndex);
        reject();
    }
    return false;
}
