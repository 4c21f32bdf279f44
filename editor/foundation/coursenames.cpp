#include "coursenames.h"

#include <QCoreApplication>

QString CourseNames::problem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("CourseNames", "名称不能为空");
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(',')
            || u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
            return QCoreApplication::translate("CourseNames", "名称不能包含 \" \\ / , 或控制字符");
    }
    return QString();
}
