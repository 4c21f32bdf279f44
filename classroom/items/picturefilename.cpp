#include "picturefilename.h"

#include <QFileInfo>
#include <QRegularExpression>

QString PictureFileName::withFilterSuffix(const QString &fileName, const QString &nameFilter)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = suffix.match(nameFilter);
    return match.hasMatch() ? fileName + QLatin1Char('.') + match.captured(1) : fileName;
}
