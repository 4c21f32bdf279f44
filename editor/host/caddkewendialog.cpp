/*
 * Asks for a lesson name in a popup and hands it on: the confirm button and confirmTyped both end
 * in one slot, which closes the popup and then emits the name; a press on the close label rejects
 * it.
 */
#include "caddkewendialog.h"
#include "popuplook.h"
#include "ui_caddkewendialog.h"

#include <QEvent>

CAddKeWenDialog::CAddKeWenDialog(QWidget *parent)
    : NamingBox(parent)
    , ui(new Ui::CAddKeWenDialog)
{
    ui->setupUi(this);
    setNameField(ui->lineEdit);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    ui->label_popup_close->installEventFilter(this);
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CAddKeWenDialog::onPushButtonQueRenSlot);
}

CAddKeWenDialog::~CAddKeWenDialog()
{
    delete ui;
}

void CAddKeWenDialog::resetAddKeWenDialog()
{
    openWith(QString());
    ui->lineEdit->setPlaceholderText(tr("请输入课程名称"));
}

void CAddKeWenDialog::onPushButtonQueRenSlot()
{
    QString name;
    // A refused name ends here: the popup stays open and no signal goes out.
    if (!takeName(&name))
        return;
    reject();
    emit addKeWenNameItemSignal(name);
}

void CAddKeWenDialog::confirmTyped()
{
    onPushButtonQueRenSlot();
}

bool CAddKeWenDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->label_popup_close && event->type() == QEvent::MouseButtonPress)
        reject();
    return QDialog::eventFilter(watched, event);
}
