#pragma once

#include <QString>
#include <QStringList>

// The forms and style sheets name Windows' fonts: 微软雅黑 (also as "Microsoft YaHei") mostly, 楷体
// ("KaiTi", 华文楷体) the board's text and the text appreciation editor, "Poppins Light" the big
// pinyin of the pinyin editors. Where they are not installed, the font engine would take any sans
// font for the Latin part and another for the characters, with other widths and heights than the
// forms were laid out for; on a Chinese desktop it takes WenQuanYi Micro Hei for both, whose
// third-tone pinyin letters (ǎ ǒ ǐ ǔ ǘ ǚ ǜ) are empty glyphs, drawn blank and never replaced by
// another font's. Every program maps those names here, before its first window.
class FontSubstitution
{
public:
    FontSubstitution() = delete;

    // The names the forms, the board and the pinyin editors use for their fonts.
    static QStringList formFamilies();
    // The fonts they are mapped to, best first: Roboto (Debian's fonts-roboto-unhinted) draws the
    // Latin letters and every pinyin letter, about as wide and as high as WenQuanYi Micro Hei's
    // (fonts-wqy-microhei), which the characters fall back to, one em wide as the forms were laid out
    // for; Noto Sans CJK SC where that is missing.
    static QStringList substitutes();
    // Maps every form family to the substitutes, and makes the forms' font the default of the widgets
    // that name none (the desktop's default is WenQuanYi Micro Hei on a Chinese desktop); needs an
    // application object (QtGui). Does nothing to a family that is installed itself, nor when called
    // again.
    static void install();
};
