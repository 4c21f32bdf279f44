/*
 * Edits one true/false question and hands it over through g_panDuanTi. initPanDuanTi loads
 * g_editLianXiTiMu in edit mode, once per startOpening; pressing the finish label checks the text,
 * fills the global and emits the signal, after which the fields are reset for the next question.
 */
#include "caddpanduantidialog.h"
#include "ui_caddpanduantidialog.h"

#include "exerciseglobals.h"

#include <QEvent>

CAddPanDuanTiDialog::CAddPanDuanTiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddPanDuanTiDialog)
{
    ui->setupUi(this);
    ui->label_error_msg->hide();
    ui->label_shangyibu->installEventFilter(this);
    ui->label_wancheng->installEventFilter(this);
}

CAddPanDuanTiDialog::~CAddPanDuanTiDialog()
{
    delete ui;
}

void CAddPanDuanTiDialog::initPanDuanTi()
{
    ui->label_error_msg->hide();
    // Going back and forth in the wizard keeps what was typed, because m_filled stops a second
    // load.
    if (g_tiMuMode != QLatin1String("edit") || m_filled)
        return;
    m_filled = true;
    ui->lineEdit->setText(g_editLianXiTiMu.strTiMu);
    // 1 means true; any other value selects the "no" button.
    if (g_editLianXiTiMu.iPanDuanDaAn == 1)
        ui->radioButton_ok->setChecked(true);
    else
        ui->radioButton_no->setChecked(true);
}

void CAddPanDuanTiDialog::addPanDuanTiWanCheng()
{
    const QString content = ui->lineEdit->text().trimmed();
    if (content.isEmpty()) {
        ui->label_error_msg->show();
        return;
    }
    // The signal carries no data, so the global must be complete before it is emitted.
    g_panDuanTi.strTiMu = content;
    g_panDuanTi.iPanDuanDaAn = ui->radioButton_ok->isChecked() ? 1 : 2;
    emit addPanDuanTiToLianXi();
    ui->radioButton_ok->setChecked(true);
    ui->lineEdit->clear();
    ui->lineEdit->setPlaceholderText(tr("请输入题目内容"));
}

bool CAddPanDuanTiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_shangyibu)
            emit addPanDuanTiShang();
        else if (watched == ui->label_wancheng)
            addPanDuanTiWanCheng();
    }
    return QDialog::eventFilter(watched, event);
}
