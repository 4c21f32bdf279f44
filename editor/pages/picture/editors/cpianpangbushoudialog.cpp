/*
 * Edits a page that consists of a single picture. The file name, held as a property of the upload
 * label, is the page's whole state: loading and a finished upload set it through showPicture,
 * deleting clears it through showNoPicture, and saving writes it out. A click on the label only
 * asks for a file by signal, and importFileSucceed takes the answer.
 */
#include "cpianpangbushoudialog.h"
#include "ui_cpianpangbushoudialog.h"

#include "pianpangbushoupagefile.h"
#include "picturemediafiles.h"
#include "pictureresources.h"
#include "picturelabel.h"

#include <QDebug>
#include <QEvent>

namespace {

const char kPictureName[] = "pictureName";

} // namespace

CPianPangBuShouDialog::CPianPangBuShouDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CPianPangBuShouDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CPianPangBuShouDialog"));
    ui->label_delete_upload_image->hide();
    ui->label_upload_image->installEventFilter(this);
    ui->label_upload_image->setCursor(Qt::PointingHandCursor);
    ui->label_delete_upload_image->setCursor(Qt::PointingHandCursor);
}

CPianPangBuShouDialog::~CPianPangBuShouDialog()
{
    delete ui;
}

// The cast is needed because the method is const while the target takes a non-const page. The key
// matches the one sent with the upload signal.
QList<MediaTarget> CPianPangBuShouDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("ppbs"), const_cast<CPianPangBuShouDialog *>(this)}};
}

QString CPianPangBuShouDialog::pictureName() const
{
    return ui->label_upload_image->property(kPictureName).toString();
}

// Takes the name and the path separately so that a name can be kept without being shown: an empty
// path gives the placeholder, yet the name is stored and the delete label appears.
void CPianPangBuShouDialog::showPicture(const QString &name, const QString &path)
{
    ui->label_upload_image->setProperty(kPictureName, name);
    PictureLabel::setStyleSheet(ui->label_upload_image, 
        path.isEmpty() ? QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png)")
                       : QStringLiteral("border-image: url(") + PictureMediaFiles::styleUrl(path) + QStringLiteral(")"));
    ui->label_upload_image->setText(QString());
    ui->label_delete_upload_image->show();
    // Repeated calls are harmless, as Qt holds the same filter only once per object.
    ui->label_delete_upload_image->installEventFilter(this);
}

// The counterpart of showPicture: clears the stored name, so the next save writes an empty one.
// The file on disk is not touched here.
void CPianPangBuShouDialog::showNoPicture()
{
    ui->label_upload_image->setProperty(kPictureName, QString());
    ui->label_upload_image->setStyleSheet(QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png)"));
    ui->label_delete_upload_image->hide();
    ui->label_delete_upload_image->removeEventFilter(this);
}

void CPianPangBuShouDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    showPicture(strFileName, strFilePath);
}

// Handles mouse presses only; returning false lets the label process the event as usual.
bool CPianPangBuShouDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_upload_image) {
        emit uploadResourceFileSignal(QStringLiteral("ppbs"), 1, 0);
    } else if (watched == ui->label_delete_upload_image) {
        // Read before showNoPicture empties the property, since the removal from the disk needs
        // the name.
        const QString name = pictureName();
        qDebug() << "strCurrentImage:" << name;
        // Only a bare file name of the page's picture folder is removed from the disk.
        PictureMediaFiles::removeInside(PictureMediaFiles::folderOf(QStringLiteral("ppbs"), 1), name);
        showNoPicture();
        ui->label_upload_image->setStyleSheet(
            QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);"));
    }
    return false;
}

void CPianPangBuShouDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importPianPangBuShouValue(dataFile);
}

void CPianPangBuShouDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setPianPangBuShouValue(dataFile);
}

// Ends in one of the two display states in either case, so nothing of the previous page's picture
// remains and no separate reset is needed.
void CPianPangBuShouDialog::importPianPangBuShouValue(QString strJsonDir)
{
    const QString img = PianPangBuShouPageFile::read(readPageData(strJsonDir));
    if (img.isEmpty()) {
        showNoPicture();
        return;
    }
    // A name that is no bare file name of the page's picture folder is kept for the file and can
    // be removed from the page, but is neither shown nor deleted from the disk.
    const QString folder = PictureMediaFiles::folderOf(QStringLiteral("ppbs"), 1);
    // An empty folder counts as unusable too, because folder + img would then be a bare relative
    // name.
    const bool usable = PictureMediaFiles::isBareName(img) && !folder.isEmpty();
    showPicture(img, usable ? folder + img : QString());
}

void CPianPangBuShouDialog::setPianPangBuShouValue(QString strJsonDir)
{
    qDebug() << "strJsonDir:" << strJsonDir;
    writePageData(strJsonDir, PianPangBuShouPageFile::write(pictureName()));
}
