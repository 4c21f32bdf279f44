#include "caboutusinfodialog.h"
#include "ui_caboutusinfodialog.h"

#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "courseentries.h"
#include "mediafilecopy.h"
#include "pagekeytable.h"
#include "picturemediafiles.h"
#include "pictureresources.h"
#include "picturebox.h"
#include "picturelabel.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace {

CAboutUsInfoDialog::Chooser &chooser()
{
    static CAboutUsInfoDialog::Chooser c;
    return c;
}

} // namespace

CAboutUsInfoDialog::CAboutUsInfoDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAboutUsInfoDialog)
{
    initPictureResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CAboutUsInfoDialog"));
    ui->label_upload_delete->hide();
    ui->label_upload->installEventFilter(this);
    ui->label_upload->setCursor(Qt::PointingHandCursor);
    ui->label_upload_delete->setCursor(Qt::PointingHandCursor);
}

CAboutUsInfoDialog::~CAboutUsInfoDialog()
{
    delete ui;
}

void CAboutUsInfoDialog::setChooser(const Chooser &c)
{
    chooser() = c;
}

QString CAboutUsInfoDialog::imageFolder()
{
    // The folder of the course the window has open: the course tree file names the picture.
    if (strCurProjectPath.isEmpty() || !QFileInfo(strCurProjectPath).isDir())
        return QString();
    return strCurProjectPath + QStringLiteral("/vemoyw/images");
}

bool CAboutUsInfoDialog::mayRemoveFile(const QString &name)
{
    // The names selectAboutUsImage gives: a time stamp, "_n" for a second one within the same
    // second, the chosen file's suffix.
    static const QRegularExpression placed(QStringLiteral("^\\d{14}(_\\d+)?(\\.[^./\\\\]+)?$"));
    if (!PictureMediaFiles::isBareName(name) || !placed.match(name).hasMatch())
        return false;
    if (name == PageKeyTable::backgroundImageName())
        return false;
    // Column pictures of a mobile course are named without their suffix.
    const QString base = QFileInfo(name).completeBaseName();
    for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            if (!column.strLanMuImg.isEmpty() && (column.strLanMuImg == name || column.strLanMuImg == base))
                return false;
        }
    }
    return true;
}

void CAboutUsInfoDialog::showPicture(const QString &path)
{
    strImagePath = path;
    ui->label_upload_delete->show();
    ui->label_upload_delete->installEventFilter(this);
    ui->widget->hide();
    PictureLabel::setStyleSheet(ui->label_upload, QStringLiteral("border-image: url(") + PictureMediaFiles::styleUrl(path)
                                    + QStringLiteral(");"));
}

void CAboutUsInfoDialog::showPlaceholder()
{
    strImagePath.clear();
    ui->label_upload->setStyleSheet(QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);"));
    ui->label_upload_delete->hide();
    ui->label_upload_delete->removeEventFilter(this);
    ui->widget->show();
}

void CAboutUsInfoDialog::showCoursePicture()
{
    const QString folder = imageFolder();
    const QString name = g_aboutUsPicName;
    if (!folder.isEmpty() && PictureMediaFiles::isBareName(name) && QFileInfo(folder + QLatin1Char('/') + name).isFile())
        showPicture(folder + QLatin1Char('/') + name);
    else
        showPlaceholder();
}

void CAboutUsInfoDialog::selectAboutUsImage()
{
    // The page takes jpg and png pictures.
    const QString chosen =
        chooser() ? chooser()() : PictureBox::getOpenFileName(this, tr("选择图片"), {}, tr("图片文件(*.jpg *.png)"));
    if (chosen.isEmpty())
        return;
    CMethodJieXi::setLastOpenDir(chosen);
    const QString folder = imageFolder();
    if (folder.isEmpty()) {
        DialogRunner::showNotice(tr("没有打开的课程，图片没有保存"));
        return;
    }
    CourseEntries::makePath(folder);
    const QString suffix = QFileInfo(chosen).suffix();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // A picture chosen within the same second does not take the place of the one before.
    QString name;
    for (int n = 0;; ++n) {
        name = stamp + (n ? QStringLiteral("_%1").arg(n) : QString()) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name))
            break;
    }
    const QString target = folder + QLatin1Char('/') + name;
    QString error;
    MediaFileCopy::Failure why = MediaFileCopy::Failure::None;
    if (!MediaFileCopy::copy(chosen, target, {}, &error, &why)) {
        const int cause = errno;
        qWarning() << "about-us picture not copied:" << error;
        CMethodJieXi::writeSystemLog(QStringLiteral("about-us picture not copied: %1").arg(error));
        const QString fileName = QFileInfo(chosen).fileName();
        DialogRunner::showNotice(MediaFileCopy::teacherText(why, fileName, tr("图片复制失败，请重试：%1").arg(fileName), cause, target));
        return;
    }
    g_aboutUsPicName = name;
    showPicture(target);
}

bool CAboutUsInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_upload) {
        selectAboutUsImage();
    } else if (watched == ui->label_upload_delete) {
        // The picture goes from the course: its name in the course tree file, and its file
        // (only inside the course's picture folder) when this page placed it and nothing
        // else of the course names it.
        const QFileInfo picture(strImagePath);
        if (mayRemoveFile(picture.fileName()))
            PictureMediaFiles::removeInside(imageFolder(), picture.fileName());
        if (picture.fileName() == g_aboutUsPicName)
            g_aboutUsPicName.clear();
        showPlaceholder();
    }
    return false;
}
