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
    // Starts reading the system's font configuration on a thread of its own, so that it is
    // read by the time install() and the first text need it. May come before the application
    // object; without it install() reads the configuration itself.
    static void prepare();
    // Maps every form family to the substitutes; needs an application object (QtGui).
    // Does nothing where the form font itself is installed. Waits for prepare()'s reading.
    static void install();
};
