#include "coursenames.h"

#include <QCoreApplication>

QString CourseNames::problem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("CourseNames", "名称不能为空");
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A surrogate stands only in a pair: alone it is no character, and the files and
        // the platform row would keep a "?" for it.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QCoreApplication::translate("CourseNames", "名称含有无法保存的字符");
        const ushort u = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(',')
            || u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
            return QCoreApplication::translate("CourseNames", "名称不能包含 \" \\ / , 或控制字符");
    }
    return QString();
}
