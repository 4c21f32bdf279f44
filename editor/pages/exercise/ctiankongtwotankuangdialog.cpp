/*
 * Edits one pop-up entry of the shared list g_tanKuangInfoList. showTanKuangInfo comes first, as
 * it sets the number that a later save writes under and fills the form from the list. Clicks on
 * the picture labels arrive through eventFilter and change only the form, m_picture and, for a
 * chosen picture, the page's picture folder. The list itself changes in savePushButtonClick alone,
 * which also removes a picture file that no entry names any longer.
 */
#include "ctiankongtwotankuangdialog.h"
#include "ui_ctiankongtwotankuangdialog.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "courseentries.h"
#include "mediafilecopy.h"
#include "editorglobals.h"
#include "exercisefiles.h"
#include "exerciseresources.h"
#include "popuplook.h"
#include "tankuanglist.h"
#include "picturebox.h"
#include "picturelabel.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

const char *const kIdleStyle = "border-image: url(:/main/resource/image/main/upload_image.png);";
const char *const kEmptyStyle = "border-image: url(:/main/resource/image/main/upload_image.png);border-radius:0px;";
const char *const kDeleteShown = "QLabel{image: url(:/main/resource/image/main/close image_n.png);}QLabel:hover{image: "
                                 "url(:/main/resource/image/main/close image_s.png);border-radius:0px;}";

// One chooser serves every box of this class. It is handed out by reference so that setFileChooser
// can assign to it.
CTianKongTwoTanKuangDialog::FileChooser &fileChooser()
{
    static CTianKongTwoTanKuangDialog::FileChooser chooser;
    return chooser;
}

} // namespace

CTianKongTwoTanKuangDialog::CTianKongTwoTanKuangDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CTianKongTwoTanKuangDialog)
{
    initExerciseResources();
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout_2->setContentsMargins(3, 0, 3, 3);
    ui->label_delete_tupian->hide();
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CTianKongTwoTanKuangDialog::savePushButtonClick);
    // These are labels without a clicked signal, so their presses are caught in eventFilter.
    ui->label_popup_close->installEventFilter(this);
    ui->label_tupian_upload->installEventFilter(this);
    ui->label_delete_tupian->installEventFilter(this);
}

CTianKongTwoTanKuangDialog::~CTianKongTwoTanKuangDialog()
{
    delete ui;
}

void CTianKongTwoTanKuangDialog::setFileChooser(const FileChooser &chooser)
{
    fileChooser() = chooser;
}

QString CTianKongTwoTanKuangDialog::pictureFolder()
{
    return ExerciseFiles::pictureFolder(QStringLiteral("wNull1"));
}

// Sets m_picture together with what is shown, so that the name a save stores is the one on screen.
// An empty name brings back the upload image and hides the delete label.
void CTianKongTwoTanKuangDialog::showPicture(const QString &name)
{
    m_picture = name;
    if (name.isEmpty()) {
        ui->label_tupian_upload->setStyleSheet(QLatin1String(kEmptyStyle));
        ui->label_delete_tupian->hide();
        return;
    }
    PictureLabel::setStyleSheet(ui->label_tupian_upload, QStringLiteral("border-image: url(%1);border-radius:0px;")
                                               .arg(pictureFolder() + name));
    ui->label_delete_tupian->setStyleSheet(QLatin1String(kDeleteShown));
    ui->label_delete_tupian->show();
}

void CTianKongTwoTanKuangDialog::showTanKuangInfo(int dataIndex)
{
    ui->lineEdit_biaoti->clear();
    ui->textEdit_neirong->clear();
    ui->label_delete_tupian->hide();
    ui->label_tupian_upload->setStyleSheet(QLatin1String(kIdleStyle));
    m_picture.clear();
    // A visit without a number of its own never saves into the pop-up shown before.
    iDataIndex = dataIndex;
    // A copy of the list, so the reference to its entry below does not depend on the global one.
    const QList<struTanKuangInfo> list = g_tanKuangInfoList;
    const int at = dataIndex < 0 ? -1 : TanKuangList::lastIndexOf(list, dataIndex);
    if (at >= 0) {
        const struTanKuangInfo &info = list.at(at);
        // The reverse of the split in savePushButtonClick: the entries "one" and "two" become two
        // lines here and two entries again on saving.
        ui->textEdit_neirong->setPlainText(info.iconArr.join(QLatin1Char('\n')));
        ui->lineEdit_biaoti->setText(info.name);
        // A stored name that holds a path is treated as no picture, since it would lead out of the
        // picture folder.
        showPicture(MediaFileCopy::isBareFileName(info.img) ? info.img : QString());
    }
    m_typed.open(this);
}

void CTianKongTwoTanKuangDialog::chooseTuPian()
{
    QString chosen;
    if (fileChooser())
        chosen = fileChooser()();
    else
        chosen = PictureBox::getOpenFileName(this, tr("选择图片"));
    if (chosen.isEmpty())
        return;
    CMethodJieXi::setLastOpenDir(chosen);
    const QString folder = pictureFolder();
    // Takes what follows the last slash: "C:/pics/cat.png" gives "cat.png". Without a slash
    // lastIndexOf gives -1, so mid(0) keeps the whole string.
    const QString name = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    if (folder.isEmpty() || !MediaFileCopy::isBareFileName(name))
        return;
    if (!QFileInfo(folder).isDir())
        CourseEntries::makePath(folder);
    // A file of that name already there is kept and is the picture shown and stored; a copy
    // is whole or not there at all.
    QString error;
    MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
    if (!QFileInfo::exists(folder + name) && !MediaFileCopy::copy(chosen, folder + name, {}, &error, &why)) {
        // Read before anything else, because the logging calls below may change errno.
        const int cause = errno;
        qWarning() << "pop-up picture not copied:" << chosen << error;
        CMethodJieXi::writeSystemLog(QStringLiteral("pop-up picture not copied: %1").arg(error));
        DialogRunner::showNotice(MediaFileCopy::teacherText(why, name, tr("图片复制失败，请重试：%1").arg(name), cause, folder + name));
        return;
    }
    showPicture(name);
}

void CTianKongTwoTanKuangDialog::deleteTuPian()
{
    // The file goes only when the pop-up is saved without it (and no other pop-up names it).
    showPicture(QString());
}

void CTianKongTwoTanKuangDialog::savePushButtonClick()
{
    // A negative number belongs to no mark, so the box closes and the list stays as it is.
    if (iDataIndex < 0) {
        reject();
        return;
    }
    struTanKuangInfo record;
    record.dataIndex = iDataIndex;
    record.name = ui->lineEdit_biaoti->text().trimmed();
    // Empty lines are kept, and an empty text gives one empty entry, not an empty list.
    record.iconArr = ui->textEdit_neirong->toPlainText().split(QLatin1Char('\n'));
    record.img = m_picture;
    const QList<struTanKuangInfo> before = g_tanKuangInfoList;
    // The old picture's name has to be read from the list as it was, before the new record
    // replaces the entry.
    const int at = TanKuangList::firstIndexOf(before, iDataIndex);
    const QString oldPicture = at >= 0 ? before.at(at).img : QString();
    g_tanKuangInfoList = TanKuangList::saved(before, record);
    qDebug() << "----size:" << g_tanKuangInfoList.size();
    // Checked against the new list: if "a.png" gave way to "b.png" and another entry still names
    // "a.png", the file stays. Saving with the same picture removes nothing.
    if (!oldPicture.isEmpty() && oldPicture != record.img && !TanKuangList::picturesNamed(g_tanKuangInfoList, oldPicture))
        ExerciseFiles::removeInside(pictureFolder(), oldPicture);
    accept();
}

bool CTianKongTwoTanKuangDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_popup_close) {
            reject();
        } else if (watched == ui->label_tupian_upload) {
            chooseTuPian();
        } else if (watched == ui->label_delete_tupian) {
            deleteTuPian();
        }
    }
    // The press is still passed on after it was handled, so the label gets it too.
    return QDialog::eventFilter(watched, event);
}
