/*
 * Shows a frameless message box and reports the answer in two ways: a flag read through
 * confirmed(), and a signal picked by the global g_messageBoxCode. The caller sets that code and
 * calls setMessage(), whose type decides which buttons show and what OK may emit, before running
 * the box. As there is no title bar, the box closes itself from a label and is dragged by its own
 * mouse handlers.
 */
#include "frmmessageboxdialog.h"
#include "ui_frmmessageboxdialog.h"

#include "editorglobals.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

FrmMessageBoxDialog::FrmMessageBoxDialog(QWidget *parent, Look look)
    : QDialog(parent)
    , ui(new Ui::FrmMessageBoxDialog)
    , m_look(look)
{
    ui->setupUi(this);
    const bool web = look == WebShellLook;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt::Dialog contains the Qt::Window bit, so clearing it takes that bit away as well.
    if (!web)
        setWindowFlag(Qt::Dialog, false);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->label_popup_close->installEventFilter(this);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(web ? QStringLiteral("#c9c9c9") : QStringLiteral("#bcbcbc")));
    shadow->setBlurRadius(web ? 30 : 10);
    ui->widget_bg->setGraphicsEffect(shadow);
    if (web)
        ui->gridLayout->setContentsMargins(5, 5, 5, 5);
    else
        ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    m_type = 0;
}

FrmMessageBoxDialog::~FrmMessageBoxDialog()
{
    // Frees only the struct of pointers; the widgets themselves are children of the dialog and go
    // with it.
    delete ui;
}

void FrmMessageBoxDialog::setMessage(const QString &text, int type)
{
    m_type = type;
    // A box can be used again, so an OK given to the previous message must not count for this one.
    m_confirmed = false;
    if (type == 0) {
        // Cancel may still be hidden from an earlier notice on the same box.
        ui->pushButton_ok->show();
        ui->pushButton_cancel->show();
    } else if (type == 1 || type == 2) {
        ui->pushButton_cancel->hide();
    }
    ui->label_message->setText(text);
    // A long message wraps (it says a path, a user, what to do): the box grows to hold it, and
    // never shrinks below its drawn size.
    resize(size().expandedTo(sizeHint()));
}

QString FrmMessageBoxDialog::message() const
{
    return ui->label_message->text();
}

void FrmMessageBoxDialog::setButtonText(const QString &text)
{
    // The box is sized in setMessage() alone, so a long caption should be set before the message.
    ui->pushButton_ok->setText(text);
}

void FrmMessageBoxDialog::setCancelButtonText(const QString &text)
{
    ui->pushButton_cancel->setText(text);
}

void FrmMessageBoxDialog::emitCodeSignal(int code)
{
    // The web shell's box drops codes above 2023: 2022 still emits downloadCourse, while 2024
    // emits nothing there but fabuProjectCourse in the editor's box.
    if (m_look == WebShellLook && code > MsgReloadFlashInstallExe)
        return;
    switch (code) {
    case MsgDeleteUserInfoConfirm: emit deleteUserInfoConfirm(); break;
    case MsgTeachTargetConfirm: emit teachTargetConfirm(); break;
    case MsgDeleteBigPicture: emit deleteBigPicture(); break;
    case MsgDeleteBigText:
    case MsgDeleteBigText2: emit deleteBigText(); break;
    case MsgDeleteWaveFile: emit deleteWaveFile(); break;
    case MsgDeleteTreeItem: emit deleteTreeItem(); break;
    case MsgDeleteNeiRong: emit deleteNeiRong(); break;
    case MsgDeleteShengZi: emit deleteShengZi(); break;
    case MsgDeleteZiLiao: emit deleteZiLiao(); break;
    case MsgDeleteAllBigPicture: emit deleteAllBigPicture(); break;
    case MsgDeleteAllBigText: emit deleteAllBigText(); break;
    case MsgDeleteLangDuAllText: emit deleteLangDuAllText(); break;
    case MsgDeleteLangDuWaveFile: emit deleteLangDuWaveFile(); break;
    case MsgDeleteWeiHuShengZi: emit deleteWeiHuShengZi(); break;
    case MsgDeleteWeiHuShengCi: emit deleteWeiHuShengCi(); break;
    case MsgDeleteZiCiImage: emit deleteZiCiImage(); break;
    case MsgJiheNeiRongInfo: emit jiheNeiRongInfo(); break;
    case MsgDeleteLanMu: emit deleteLanMu(); break;
    case MsgDeleteHaoCi: emit deleteHaoCi(); break;
    case MsgInsertTaskStage: emit insertTaskStage(); break;
    case MsgDeleteProjectCourse: emit deleteProjectCourse(); break;
    case MsgDownloadCourse: emit downloadCourse(); break;
    case MsgFabuProjectCourse: emit fabuProjectCourse(); break;
    case MsgQuXiaoFabuProjectCourse: emit quXiaoFabuProjectCourse(); break;
    case MsgTuPianMuBanImage: emit tuPianMuBanImage(); break;
    case MsgRemoveYdTargetWidget: emit removeYdTargetWidgetSignal(); break;
    case MsgUploadPorjectCourse: emit uploadPorjectCourse(); break;
    default: break; // 2023 and unknown codes: no signal on a type-0 box
    }
}

void FrmMessageBoxDialog::on_pushButton_ok_clicked()
{
    // Set before any signal goes out, so a slot connected directly already reads confirmed() as
    // true.
    m_confirmed = true;
    // The code is read at the click, not when the message was set: a change made to the global
    // meanwhile decides the signal.
    if (m_type == 0)
        emitCodeSignal(g_messageBoxCode);
    else if (m_type == 2 && g_messageBoxCode == MsgReloadFlashInstallExe)
        emit reloadFlashInstallExeSignal();
    // Directly connected slots have run by now, with the box still open; m_type is read afresh, so
    // a slot that called setMessage() has changed what is tested here.
    if (m_type == 0 || m_type == 1 || m_type == 2)
        reject();
}

void FrmMessageBoxDialog::on_pushButton_cancel_clicked()
{
    if (m_type == 0)
        reject();
}

bool FrmMessageBoxDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter closes on the press, not the release, and returning false lets the label have the
    // event too.
    if (event->type() == QEvent::MouseButtonPress
        && watched->objectName() == QLatin1String("label_popup_close"))
        reject();
    return false;
}

void FrmMessageBoxDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_isPressed = true;
        // The offset keeps the grabbed point under the mouse: a box at (100, 100) pressed at (130,
        // 110) stores (30, 10), and a mouse at (200, 150) then moves it to (170, 140).
        m_pressOffset = event->globalPos() - pos();
        event->accept();
    }
}

void FrmMessageBoxDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Asking for a held button as well keeps the box still if m_isPressed was left set without a
    // release arriving.
    if (m_isPressed && event->buttons() != Qt::NoButton) {
        move(event->globalPos() - m_pressOffset);
        event->accept();
    }
}

void FrmMessageBoxDialog::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_isPressed = false;
}
