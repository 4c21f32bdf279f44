#include "fontsubstitution.h"

#include <QFont>
#include <QFontDatabase>

QStringList FontSubstitution::formFamilies()
{
    return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")};
}

QStringList FontSubstitution::substitutes()
{
    return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
}

void FontSubstitution::install()
{
    const QStringList installed = QFontDatabase().families();
    for (const QString &family : formFamilies()) {
        if (installed.contains(family, Qt::CaseInsensitive))
            continue;
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes());
    }
}
