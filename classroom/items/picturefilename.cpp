/*
 * Works out the file name, the opening folder and the failure text for saving a picture.
 */
#include "picturefilename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>

QString PictureFileName::withFilterSuffix(const QString &fileName, const QString &nameFilter)
{
    // An empty name stays empty instead of turning into a bare ".jpg", and a suffix already typed
    // wins over the filter.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
    // The first pattern in the filter counts: "photo" with "JPG File(*.jpg)" gives "photo.jpg". A
    // filter such as "(*)" has no match and leaves the name as it is.
    const QRegularExpressionMatch match = suffix.match(nameFilter);
    return match.hasMatch() ? fileName + QLatin1Char('.') + match.captured(1) : fileName;
}

QString PictureFileName::saveFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir().mkpath(pictures))
        return pictures;
    return QDir::homePath();
}

QString PictureFileName::saveFailedText(const QString &fileName)
{
    // The name she gave, not where it lies on this computer.
    return QCoreApplication::translate("PictureFileName", "图片“%1”保存失败：选中的位置不能写入，或者磁盘已满。请换一个文件夹或文件名再试。")
        .arg(QFileInfo(fileName).fileName());
}
