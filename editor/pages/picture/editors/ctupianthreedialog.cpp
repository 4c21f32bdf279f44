/*
 * Edits a page made of one text, one audio file name and a row of picture boxes. Loading reads the
 * page record, fills the text box and the audio label, and adds one box per picture name to those
 * already there, so an earlier page has to be cleared first. Saving reads the widgets back, which
 * makes them, not the member fields, the current state. Clicks on the labels arrive in
 * eventFilter, which asks for a file by signal or removes one; the answer comes in through
 * addTuPianWidget for a picture and importFileSucceed for audio.
 */
#include "ctupianthreedialog.h"
#include "controlrole.h"
#include "ui_ctupianthreedialog.h"

#include "flowlayout.h"
#include "pagelayouttools.h"
#include "paragraphtext.h"
#include "picturemediafiles.h"
#include "pictureresources.h"
#include "tupianthreepagefile.h"
#include "picturelabel.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>

namespace {

// Dynamic property of a picture label that holds its file name. The label shows its image through
// a style sheet and has no text, so saving and deleting read the name from here.
const char kPictureName[] = "pictureName";

QString uploadVoiceStyle()
{
    return QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
}

} // namespace

CTuPianThreeDialog::CTuPianThreeDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CTuPianThreeDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CTuPianThreeDialog"));
    ui->label_upload_tupian->installEventFilter(this);
    ui->label_upload_yinpin->installEventFilter(this);
    ui->label_upload_tupian->setCursor(Qt::PointingHandCursor);
    ui->label_upload_yinpin->setCursor(Qt::PointingHandCursor);
    ui->label_delete_yinpin->setCursor(Qt::PointingHandCursor);
    // The delete mark starts hidden and without an event filter; showAudio adds both and
    // showNoAudio takes both away, so it reacts only while there is an audio file.
    ui->label_delete_yinpin->hide();
    flowLayout = new FlowLayout(ui->widget_neirong, 0, 10, 10);
}

CTuPianThreeDialog::~CTuPianThreeDialog()
{
    delete ui;
}

QList<MediaTarget> CTuPianThreeDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("tupian3"), const_cast<CTuPianThreeDialog *>(this)}};
}

QList<QWidget *> CTuPianThreeDialog::pictures() const
{
    return PageLayoutTools::widgets(flowLayout);
}

void CTuPianThreeDialog::addTuPianWidget(QString strImgPath)
{
    // Only the last part of the path is kept as data, the full path just shows the image:
    // "/a/b/cat.png" is saved as "cat.png".
    addPicture(QFileInfo(strImgPath).fileName(), strImgPath);
}

void CTuPianThreeDialog::addPicture(const QString &fileName, const QString &path)
{
    // The count repeats after a removal but the counter only grows, so object names stay unique:
    // three boxes get 0_1, 1_2 and 2_3, and after one is removed the next gets 2_4.
    const QString id = QStringLiteral("%1_%2").arg(flowLayout->count()).arg(++m_pictureCounter);
    auto *box = new QWidget(ui->widget_neirong);
    box->setObjectName(QStringLiteral("widget_tupian_") + id);
    box->setFixedSize(128, 128);

    auto *picture = new QLabel(box);
    picture->setObjectName(QStringLiteral("label_tupian_") + id);
    ControlRole::set(picture, QStringLiteral("picture"), id);
    picture->setGeometry(0, 9, 119, 119);
    picture->setProperty(kPictureName, fileName);
    // With an empty path the box shows no image, yet the name stays in the property and is saved
    // again unchanged.
    if (!path.isEmpty())
        PictureLabel::setStyleSheet(picture, QStringLiteral("border-image:url(") + PictureMediaFiles::styleUrl(path) + QStringLiteral(");"));

    auto *remove = new QLabel(box);
    remove->setObjectName(QStringLiteral("label_delete_tupian_") + id);
    ControlRole::set(remove, QStringLiteral("delete"), id);
    remove->setGeometry(106, 2, 20, 20);
    remove->setStyleSheet(QStringLiteral("QLabel{border-image: url(:/main/resource/image/main/close image_n.png);}"
                                         "QLabel:hover{border-image: url(:/main/resource/image/main/close image_s.png);}"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->hide();
    // An entry with an empty name has no file to remove, so its delete mark stays hidden and
    // unwatched.
    if (!fileName.isEmpty()) {
        remove->show();
        remove->installEventFilter(this);
    }
    flowLayout->addWidget(box);
}

void CTuPianThreeDialog::deleteTuPianFile(QString strFileName)
{
    // Number 1 selects the picture folder, as in the picture request in eventFilter; the audio
    // file uses 3.
    PictureMediaFiles::removeInside(PictureMediaFiles::folderOf(QStringLiteral("tupian3"), 1), strFileName);
}

void CTuPianThreeDialog::showAudio(const QString &fileName, const QString &style)
{
    strFileName = fileName;
    // The label text is the audio name that saving and deleting read, so it must be the bare file
    // name and nothing else.
    ui->label_upload_yinpin->setText(fileName);
    ui->label_upload_yinpin->setStyleSheet(style);
    ui->label_delete_yinpin->show();
    // Installing the same filter again does not make it run twice, so replacing one audio file by
    // another needs no removal first.
    ui->label_delete_yinpin->installEventFilter(this);
}

void CTuPianThreeDialog::showNoAudio(const QString &style)
{
    strFileName.clear();
    ui->label_upload_yinpin->setText(QString());
    ui->label_upload_yinpin->setStyleSheet(style);
    ui->label_delete_yinpin->hide();
    ui->label_delete_yinpin->removeEventFilter(this);
}

void CTuPianThreeDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    Q_UNUSED(strFilePath);
    // The empty style drops the upload icon, which would otherwise stay behind the file name.
    showAudio(strFileName, QString());
}

void CTuPianThreeDialog::getTuPianThreeWidget()
{
    // Rebuilds the list from nothing, so removed pictures drop out; a box with an empty name still
    // adds an empty entry and keeps its place.
    slideList.clear();
    for (QWidget *box : pictures()) {
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (ControlRole::is(label, "picture"))
                slideList << label->property(kPictureName).toString();
        }
    }
}

bool CTuPianThreeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter returns false on every path, so the labels still get their normal handling of the
    // event.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_upload_tupian) {
        emit uploadResourceFileSignal(QStringLiteral("tupian3"), 1, 0);
    } else if (watched == ui->label_upload_yinpin) {
        emit uploadResourceFileSignal(QStringLiteral("tupian3"), 3, 0);
    } else if (watched == ui->label_delete_yinpin) {
        // The file goes first, because showNoAudio empties the label that supplies its name.
        PictureMediaFiles::removeInside(PictureMediaFiles::folderOf(QStringLiteral("tupian3"), 3),
                                        ui->label_upload_yinpin->text());
        showNoAudio(uploadVoiceStyle());
    } else if (ControlRole::is(watched, "delete")) {
        QWidget *box = qobject_cast<QWidget *>(watched)->parentWidget();
        // A box already taken from the layout may still exist until its deferred deletion; a
        // further click on it must not remove anything again.
        if (!box || flowLayout->indexOf(box) < 0)
            return false;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (ControlRole::is(label, "picture"))
                deleteTuPianFile(label->property(kPictureName).toString());
        }
        watched->removeEventFilter(this);
        // takeAt hands over the layout item, which is deleted here; the box itself is a separate
        // object. It is deleted later because its own child label is still handling this click.
        delete flowLayout->takeAt(flowLayout->indexOf(box));
        box->hide();
        box->deleteLater();
    }
    return false;
}

void CTuPianThreeDialog::clearTuPianThreeLayout()
{
    PageLayoutTools::clearLayoutLater(flowLayout);
    ui->textEdit->clear();
    // Without this the previous page's audio name would stay in the label and be saved with the
    // next page.
    showNoAudio(uploadVoiceStyle());
}

void CTuPianThreeDialog::resetPage()
{
    clearTuPianThreeLayout();
}

void CTuPianThreeDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importTuPianThreeValue(dataFile);
}

void CTuPianThreeDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setTuPianThreeValue(dataFile);
}

void CTuPianThreeDialog::importTuPianThreeValue(QString strJsonDir)
{
    const struTuPianThreeInfo page = TuPianThreePageFile::read(readPageData(strJsonDir));
    slideList = page.slides;
    ParagraphText::fill(ui->textEdit, page.paragraphs);
    if (!page.volume.isEmpty())
        showAudio(page.volume, QStringLiteral("background-color:#ffffff;"));
    else
        showNoAudio(uploadVoiceStyle() + QStringLiteral("background-color:#ffffff;"));
    const QString folder = PictureMediaFiles::folderOf(QStringLiteral("tupian3"), 1);
    for (const QString &name : qAsConst(slideList)) {
        // Only a bare name of the picture folder is shown; another is kept as it stands.
        const bool usable = PictureMediaFiles::isBareName(name) && !folder.isEmpty();
        addPicture(name, usable ? folder + name : QString());
    }
}

void CTuPianThreeDialog::setTuPianThreeValue(QString strJsonDir)
{
    // Must run before slideList is copied, or pictures added or removed since loading would be
    // missed.
    getTuPianThreeWidget();
    struTuPianThreeInfo page;
    page.paragraphs = ParagraphText::of(ui->textEdit);
    page.volume = ui->label_upload_yinpin->text();
    page.slides = slideList;
    writePageData(strJsonDir, TuPianThreePageFile::write(page));
}
