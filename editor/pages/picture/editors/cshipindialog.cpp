/*
 * Edits the single video of a page, with its title and its left or centred alignment. A load turns
 * the page record into widget states, and a save reads those widgets back, so the name label and
 * iAlign are the live data between the two. A press on the upload label only emits a request; the
 * answer arrives through videoCopyStarted, videoProgress, importFileSucceed or importFileFailed,
 * which switch between the upload strip and the video strip. An empty name label stands for a page
 * without a video.
 */
#include "cshipindialog.h"
#include "ui_cshipindialog.h"

#include "editorglobals.h"
#include "picturemediafiles.h"
#include "pictureresources.h"
#include "shipinpagefile.h"

#include <QDebug>
#include <QEvent>

CShiPinDialog::CShiPinDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShiPinDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShiPinDialog"));
    // Labels have no clicked signal, so their presses are caught in eventFilter.
    for (QWidget *watched : {static_cast<QWidget *>(ui->label_video), static_cast<QWidget *>(ui->label_delete),
                             static_cast<QWidget *>(ui->lineEdit_video), static_cast<QWidget *>(ui->label_zuoduiqi),
                             static_cast<QWidget *>(ui->label_juzhongduiqi)})
        watched->installEventFilter(this);
    for (QWidget *label : {ui->label_video, ui->label_delete, ui->label_zuoduiqi, ui->label_juzhongduiqi})
        label->setCursor(Qt::PointingHandCursor);
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    ui->progressBar_video->setFont(font);
    ui->widget_video->hide();
    ui->label_error->hide();
    // The unselected left icon agrees with the initial iAlign of 2, which is centred.
    ui->label_zuoduiqi->setStyleSheet(
        QStringLiteral("border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_normal.png);"));
}

CShiPinDialog::~CShiPinDialog()
{
    delete ui;
}

void CShiPinDialog::textEditFocusIn()
{
}

// The method is const but the target takes a non-const pointer, hence the cast. The key is the one
// eventFilter sends with its upload request.
QList<MediaTarget> CShiPinDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("shipin"), const_cast<CShiPinDialog *>(this)}};
}

QString CShiPinDialog::videoName() const
{
    return ui->label_video_name->text().trimmed();
}

// The chosen icon keeps its hover picture permanently, while the other gets its normal picture
// plus a hover rule. The 1 set here, or the 2 of chooseCentre, is what setShiPinValue passes on.
void CShiPinDialog::chooseLeft()
{
    ui->label_zuoduiqi->setStyleSheet(
        QStringLiteral("border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_hover.png);"));
    ui->label_juzhongduiqi->setStyleSheet(QStringLiteral(
        "#label_juzhongduiqi{border-image: url(:/shengziciyu/resource/image/shengziciyu/juzhongduiqi_normal.png);}"
        "#label_juzhongduiqi:hover{border-image: url(:/shengziciyu/resource/image/shengziciyu/juzhongduiqi_hover.png);}"));
    iAlign = 1;
}

void CShiPinDialog::chooseCentre()
{
    ui->label_juzhongduiqi->setStyleSheet(QStringLiteral(
        "#label_juzhongduiqi{border-image: url(:/shengziciyu/resource/image/shengziciyu/juzhongduiqi_hover.png);}"));
    ui->label_zuoduiqi->setStyleSheet(QStringLiteral(
        "#label_zuoduiqi{border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_normal.png);}"
        "#label_zuoduiqi:hover{border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_hover.png);}"));
    iAlign = 2;
}

// Clearing the name matters as much as swapping the strips: a name left in the label would be
// saved with the page.
void CShiPinDialog::showUpload()
{
    ui->widget_upload->show();
    ui->widget_video->hide();
    ui->label_video_name->clear();
}

void CShiPinDialog::videoCopyStarted(const QString &fileName)
{
    ui->widget_video->show();
    ui->label_video_name->setText(fileName);
    ui->progressBar_video->setRange(0, 100);
    ui->progressBar_video->setValue(0);
    ui->progressBar_video->show();
}

// The range is set on each call, so a percentage reads correctly even if videoCopyStarted did not
// run before.
void CShiPinDialog::videoProgress(int percent)
{
    ui->progressBar_video->setRange(0, 100);
    ui->progressBar_video->setValue(percent);
    // Complete: the bar goes.
    ui->progressBar_video->setVisible(percent < 100);
}

void CShiPinDialog::importFileSucceed(QString strFileName)
{
    qDebug() << "importSucceed";
    ui->label_error->hide();
    ui->widget_upload->hide();
    ui->widget_video->show();
    ui->label_video_name->setText(strFileName);
}

// The name set by videoCopyStarted is cleared again, so a failed video is not saved. The reason
// goes to the log and not to the user.
void CShiPinDialog::importFileFailed(QString reason)
{
    qDebug() << "video not placed:" << reason;
    ui->widget_upload->show();
    ui->label_error->show();
    ui->widget_video->hide();
    ui->label_video_name->clear();
}

void CShiPinDialog::setYdShiPinValue(QString strPath)
{
    Q_UNUSED(strPath);
}

void CShiPinDialog::importYdShiPinValue(QString strPath)
{
    Q_UNUSED(strPath);
}

bool CShiPinDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false here and at the end lets the pressed widget handle the event as usual.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_video) {
        ui->progressBar_video->setRange(0, 100);
        ui->progressBar_video->setValue(0);
        ui->progressBar_video->show();
        emit uploadResourceFileSignal(QStringLiteral("shipin"), 2, 0);
    } else if (watched == ui->label_delete) {
        // Only a bare file of the page's media folder is removed.
        PictureMediaFiles::removeInside(PictureMediaFiles::folderOf(QStringLiteral("shipin"), 2), videoName());
        // Has to follow the file removal, because showUpload clears the label from which
        // videoName() reads the file to remove.
        showUpload();
    } else if (watched == ui->label_zuoduiqi) {
        chooseLeft();
    } else if (watched == ui->label_juzhongduiqi) {
        chooseCentre();
    }
    return false;
}

void CShiPinDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    // Every course variant loads: a page must never keep the page shown before.
    importShiPinValue(dataFile);
}

void CShiPinDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setShiPinValue(dataFile);
}

// Fills all widgets from the record, so nothing of the page shown before remains. An alignment
// other than "center", including a missing one, counts as left.
void CShiPinDialog::importShiPinValue(QString strJsonDir)
{
    const struShiPinInfo info = ShiPinPageFile::read(readPageData(strJsonDir));
    if (info.align == QLatin1String("center"))
        chooseCentre();
    else
        chooseLeft();
    if (iMuBanType != 1) {
        qDebug() << "importShiPinValue:";
        // Overrides the stored alignment: a page stored as left has iAlign 2 after this and is
        // saved as centred.
        chooseCentre();
        ui->label_zuoduiqi->hide();
    } else {
        // Needed because an earlier load with another iMuBanType may have hidden the icon.
        ui->label_zuoduiqi->show();
    }
    ui->label_error->hide();
    const QString name = ShiPinPageFile::videoName(info.src);
    if (!name.isEmpty()) {
        ui->progressBar_video->hide();
        ui->widget_upload->hide();
        ui->widget_video->show();
        ui->label_video_name->setText(name);
        ui->progressBar_video->setRange(0, 100);
        ui->progressBar_video->setValue(100);
    } else {
        showUpload();
        ui->progressBar_video->setValue(0);
    }
    ui->lineEdit_video->setText(info.title);
}

void CShiPinDialog::setShiPinValue(QString strJsonDir)
{
    writePageData(strJsonDir, ShiPinPageFile::write(iAlign, ui->label_video_name->text(), ui->lineEdit_video->text()));
}
