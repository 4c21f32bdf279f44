/*
 * Keeps a pop-up's picture name, its upload label and its delete label in step. A name is kept
 * when ArticleFiles resolves it to a path in the media folder, and the two labels then change with
 * it. A visit starts with reset; after that show restores a stored name, accept takes a newly
 * copied file and remove deletes the file.
 */
#include "popuppicture.h"

#include "articlefiles.h"
#include "picturelabel.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>

namespace {

const QString kNewLook = QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);");
const QString kEmptyLook =
    QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);border-radius:0px;");
const QString kDeleteLook = QStringLiteral(
    "QLabel{image: url(:/main/resource/image/main/close image_n.png);}QLabel:hover{image: "
    "url(:/main/resource/image/main/close image_s.png);border-radius:0px;}");

} // namespace

PopupPicture::PopupPicture(QLabel *upload, QLabel *remove, QObject *filter, const QString &mediaKey,
                           const QString &shownLook)
    : m_upload(upload)
    , m_remove(remove)
    , m_filter(filter)
    , m_key(mediaKey)
    , m_shownLook(shownLook)
{
    m_remove->hide();
    m_upload->installEventFilter(m_filter);
    m_remove->installEventFilter(m_filter);
}

QString PopupPicture::folder() const
{
    return ArticleFiles::mediaFolder(m_key);
}

void PopupPicture::reset()
{
    m_remove->hide();
    m_upload->setStyleSheet(kNewLook);
    m_name.clear();
}

void PopupPicture::show(const QString &name)
{
    const QString path = ArticleFiles::pictureIn(folder(), name);
    m_name = path.isEmpty() ? QString() : name;
    if (path.isEmpty()) {
        m_upload->setStyleSheet(kEmptyLook);
        m_remove->removeEventFilter(m_filter);
        m_remove->hide();
        return;
    }
    qDebug() << "strImgPath:" << path;
    PictureLabel::setStyleSheet(m_upload, m_shownLook.arg(path));
    m_remove->setStyleSheet(kDeleteLook);
    m_remove->show();
    // Qt keeps one registration per filter object, so installing it again over the constructor's
    // does not deliver a press twice.
    m_remove->installEventFilter(m_filter);
}

bool PopupPicture::accept(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    // The path is rebuilt from the bare name and must equal the given string; for a file in a
    // subfolder, fileName() drops the subfolder and the two differ. The empty test is needed
    // because an empty path could equal an empty result.
    if (filePath.isEmpty() || ArticleFiles::pictureIn(folder(), name) != filePath)
        return false;
    m_name = name;
    PictureLabel::setStyleSheet(m_upload, QStringLiteral("border-image: url(%1);border-radius:0px;").arg(filePath));
    m_remove->setStyleSheet(kDeleteLook);
    m_remove->show();
    m_remove->installEventFilter(m_filter);
    return true;
}

void PopupPicture::remove()
{
    const QString dir = folder();
    // Looked up before m_name is cleared, since the name is the link to the file.
    const QString path = ArticleFiles::pictureIn(dir, m_name);
    if (!path.isEmpty())
        ArticleFiles::removeInside(dir, path);
    m_name.clear();
    m_upload->setStyleSheet(kEmptyLook);
    m_remove->hide();
    m_remove->removeEventFilter(m_filter);
}
