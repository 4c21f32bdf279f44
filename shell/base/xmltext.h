#pragma once

#include <QString>

// Texts from pages go into the shell's XML files (settings, download records). XML 1.0
// cannot hold every UTF-16 text: a lone surrogate or a control character would make the
// writer fail half-way and the file unreadable, losing everything in it.
namespace XmlText {

// True when every character of text may stand in an XML 1.0 document.
bool isValid(const QString &text);

// text with every character that XML 1.0 cannot hold (lone surrogates, control characters
// other than tab and line ends, U+FFFE, U+FFFF) replaced by U+FFFD.
QString cleaned(const QString &text);

} // namespace XmlText
