/*
 * Recognises a pop-up mark next to a cursor and reads the pop-up number from its anchor.
 * numberBefore() checks the character and its picture, then leaves the number to numberOf(), which
 * does not look at which picture it is.
 */
#include "popupmark.h"

#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

namespace {

const QString kMarkPicture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");

} // namespace

bool PopupMark::numberBefore(QTextCursor &cursor, int *number)
{
    const int position = cursor.position();
    if (position == 0)
        return false;
    // The selection is made before the checks, so the character stays selected when the answer is
    // false.
    cursor.setPosition(position - 1);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    const QTextDocument *document = cursor.document();
    if (document->characterAt(position - 1) != QChar(QChar::ObjectReplacementCharacter))
        return false;
    const QTextBlock block = document->findBlock(position - 1);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.contains(position - 1))
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isImageFormat() || format.toImageFormat().name() != kMarkPicture)
            return false;
        return numberOf(format, number);
    }
    return false;
}

bool PopupMark::numberOf(const QTextCharFormat &format, int *number)
{
    if (!format.isImageFormat() || !format.isAnchor())
        return false;
    const QStringList names = format.anchorNames();
    if (names.isEmpty())
        return false;
    // The document writes and reads the first name alone.
    const QString &value = names.first();
    bool ok = false;
    const int found = value.toInt(&ok);
    // The number must print back exactly as it was written: "7" passes, while "007" reads as 7 but
    // is refused.
    if (!ok || found < 0 || QString::number(found) != value)
        return false;
    // Written only on success; a caller that just wants the answer may pass null.
    if (number)
        *number = found;
    return true;
}
