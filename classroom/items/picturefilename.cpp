#include "picturefilename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>

QString PictureFileName::withFilterSuffix(const QString &fileName, const QString &nameFilter)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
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
    return QCoreApplication::translate("PictureFileName", "图片保存失败，请换一个文件夹再试：%1")
        .arg(QDir::toNativeSeparators(fileName));
}
