/*
 * Shows one transfer at a time: setProcessType picks the wording and picture, setProgressValue
 * moves the bar, and setWaiting or setFinished shows how it ends. These setters change the widgets
 * first and emit shownStateChanged last, so a directly connected slot reads the new state. Closed
 * only reports that the box is being closed; stopping the work is left to whoever listens.
 */
#include "cuploadprocessdialog.h"
#include "ui_cuploadprocessdialog.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>

namespace {
const char kUploadingPicture[] = "image: url(:/main/resource/image/main/uploading.png);";
}

CUploadProcessDialog::CUploadProcessDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CUploadProcessDialog)
{
    ui->setupUi(this);
    // The close mark's mouse presses are caught in eventFilter.
    ui->label_popup_close->installEventFilter(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    // With no offset the shadow spreads evenly on all sides.
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#bcbcbc")));
    shadow->setBlurRadius(10);
    ui->widget_bg->setGraphicsEffect(shadow);
    ui->gridLayout_2->setContentsMargins(3, 0, 3, 3);
}

CUploadProcessDialog::~CUploadProcessDialog()
{
    delete ui;
}

void CUploadProcessDialog::setProcessType(const QString &type)
{
    QString title;
    // The uploading picture is the default; only "download" replaces it.
    QString picture = QString::fromUtf8(kUploadingPicture);
    QString message;
    QString windowName;
    if (type == QLatin1String("fabu")) {
        title = QStringLiteral("发布课程");
        message = QStringLiteral("发布中");
        windowName = QStringLiteral("发布课程");
    } else if (type == QLatin1String("upload")) {
        title = QStringLiteral("上传课程");
        message = QStringLiteral("上传中");
        windowName = QStringLiteral("上传");
    } else if (type == QLatin1String("download")) {
        title = QStringLiteral("任务下载");
        picture = QStringLiteral("image: url(:/main/resource/image/main/loading.png);");
        message = QStringLiteral("下载中");
        windowName = QStringLiteral("下载");
    } else if (type == QLatin1String("detail")) {
        title = QStringLiteral("任务详情");
        message = QStringLiteral("任务");
        windowName = QStringLiteral("任务");
    } else {
        // Leaving before any widget is touched also means no shownStateChanged.
        return;
    }
    // The bar is not reset here, so a box used again needs its own setProgressValue call.
    ui->label_title->setText(title);
    ui->label->setStyleSheet(picture);
    ui->label_msg->setText(message);
    setWindowTitle(windowName);
    emit shownStateChanged();
}

void CUploadProcessDialog::setProgressValue(const int &value)
{
    ui->progressBar_copy->setValue(value);
    emit shownStateChanged();
}

void CUploadProcessDialog::setWaiting(const QString &message)
{
    // A full bar says done (a moving bar is drawn full too): the bar stays short of it.
    QProgressBar *bar = ui->progressBar_copy;
    // With a maximum of 100, a bar at 100 drops to 99, while one at 40 stays at 40.
    bar->setValue(qMin(bar->value(), bar->maximum() - 1));
    ui->label_msg->setText(message);
    emit shownStateChanged();
}

void CUploadProcessDialog::setFinished()
{
    ui->progressBar_copy->setValue(100);
    ui->label_msg->setText(QStringLiteral("已完成，请稍候..."));
    // This picture stays until setProcessType sets another one.
    ui->label->setStyleSheet(QStringLiteral("image: url(:/main/resource/image/main/load_finished.png);"));
    emit shownStateChanged();
}

bool CUploadProcessDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->label_popup_close && event->type() == QEvent::MouseButtonPress) {
        // Closed goes out before reject(), so a directly connected slot runs while the box is
        // still open.
        emit Closed();
        reject();
    }
    // False lets the event go on to the watched widget, the handled press included.
    return false;
}

void CUploadProcessDialog::closeEvent(QCloseEvent *event)
{
    emit Closed();
    QDialog::closeEvent(event);
}
