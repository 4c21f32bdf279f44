/*
 * Registers replacement fonts with Qt for the form fonts this system lacks, then makes the first
 * form font the application default, so that widgets naming no font go through the same mapping.
 */
#include "fontsubstitution.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

QStringList FontSubstitution::formFamilies()
{
    // The first entry is also the default font that install() sets, so its place matters.
    return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("KaiTi"),
            QStringLiteral("华文楷体"), QStringLiteral("Poppins Light")};
}

QStringList FontSubstitution::substitutes()
{
    return {QStringLiteral("Roboto"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
}

void FontSubstitution::install()
{
    // Called from the GUI thread only (it needs the application object): a plain flag will do.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QStringList families = QFontDatabase().families();
    for (const QString &family : formFamilies()) {
        if (families.contains(family, Qt::CaseInsensitive))
            continue;
        // insertSubstitutions appends to a list already there; clearing it first puts these
        // substitutes at the front.
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes());
    }
    // At the desktop's size.
    QFont font = QGuiApplication::font();
    font.setFamily(formFamilies().constFirst());
    QGuiApplication::setFont(font);
}
