/*
 * Shows one picture in a frameless window with a soft shadow; a left press, the moves after it and
 * the release together drag the window.
 */
#include "cyulanpicturedialog.h"
#include "ui_cyulanpicturedialog.h"
#include "picturelabel.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

CYuLanPictureDialog::CYuLanPictureDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CYuLanPictureDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Without this the margin around widget_bg, where the shadow fades out, would be opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#c9c9c9")));
    shadow->setBlurRadius(30);
    ui->widget_bg->setGraphicsEffect(shadow);
}

CYuLanPictureDialog::~CYuLanPictureDialog()
{
    delete ui;
}

void CYuLanPictureDialog::setPicture(const QString &path)
{
    m_picture = path;
    PictureLabel::setStyleSheet(ui->label_picture, QStringLiteral("border-image: url(") + path + QStringLiteral(");"));
}

void CYuLanPictureDialog::on_pushButton_clicked()
{
    reject();
}

void CYuLanPictureDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Pressing at (500, 300) with the window at (400, 250) stores (100, 50); moving to (520,
        // 310) then puts the window at (420, 260).
        m_pressOffset = event->globalPos() - pos();
        m_pressed = true;
    }
    event->accept();
}

void CYuLanPictureDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The button check stops the window following the mouse if a release never arrived.
    if (m_pressed && event->buttons() != Qt::NoButton)
        move(event->globalPos() - m_pressOffset);
    event->accept();
}

void CYuLanPictureDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QDialog::mouseReleaseEvent(event);
}
