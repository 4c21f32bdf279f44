/*
 * Checks and repairs UTF-16 text for XML 1.0. Both functions walk the text with validAt(), whose
 * result is also the step to the next character.
 */
#include "xmltext.h"

namespace {
const QChar replacement(0xFFFD);

bool isXmlChar(uint code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Length of the valid character at i (1 or 2 code units), or 0 when it is not one.
int validAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate()) {
        // D83D followed by DE00 is U+1F600 and gives 2; D83D followed by a letter gives 0.
        if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return isXmlChar(QChar::surrogateToUcs4(c, text.at(i + 1))) ? 2 : 0;
        return 0;
    }
    // A low surrogate without its partner ends up here and fails, as isXmlChar() leaves out D800
    // to DFFF.
    return isXmlChar(c.unicode()) ? 1 : 0;
}
} // namespace

namespace XmlText {

bool isValid(const QString &text)
{
    for (int i = 0; i < text.size();) {
        const int n = validAt(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

QString cleaned(const QString &text)
{
    if (isValid(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const int n = validAt(text, i);
        if (n == 0) {
            // One replacement for each bad code unit, so the result is as long as the input and
            // the reserved space is enough.
            out.append(replacement);
            ++i;
        } else {
            out.append(text.midRef(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace XmlText
