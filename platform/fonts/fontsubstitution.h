#pragma once

#include <QString>
#include <QStringList>

// The forms and style sheets name the font 微软雅黑 (also as "Microsoft YaHei"); where it is not
// installed, the font engine would take any sans font for the Latin part and another for the
// characters, with other widths and heights than the forms were laid out for. Every program maps
// those names here, before its first window, to the installed CJK font of closest metrics.
class FontSubstitution
{
public:
    FontSubstitution() = delete;

    // The names the forms use for their font.
    static QStringList formFamilies();
    // The fonts they are mapped to, best first (Debian's fonts-wqy-microhei: the characters one em
    // wide, Latin letters about as wide as the forms' font).
    static QStringList substitutes();
    // Maps every form family to the substitutes; needs an application object (QtGui).
    // Does nothing where the form font itself is installed, nor when called again.
    static void install();
};
