#include "crenameitemdialog.h"
#include "ui_crenameitemdialog.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

CRenameItemDialog::CRenameItemDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CRenameItemDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#bcbcbc")));
    shadow->setBlurRadius(10);
    ui->widget_bg->setGraphicsEffect(shadow);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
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
    ui->lineEdit->setText(text);
}

void CRenameItemDialog::onPushButtonQueRenSlot()
{
    reject();
    const QString text = ui->lineEdit->text().trimmed();
    switch (m_iRenameMode) {
    case TreeItem: emit renameItemTextSignal(text); break;
    case LanMuLabel: emit renameLanMuTextSignal(text); break;
    case NeiRongLabel: emit renameNeiRongTextSignal(text); break;
    default: break;
    }
}

bool CRenameItemDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->label_popup_close && event->type() == QEvent::MouseButtonPress)
        reject();
    return QDialog::eventFilter(watched, event);
}
