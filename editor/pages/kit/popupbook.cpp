#include "popupbook.h"

#include "popupmark.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <limits>

PopupBook::~PopupBook() = default;

void PopupBook::forEachMark(const QTextDocument *document, int from, int to,
                            const std::function<void(const QString &, int)> &each) const
{
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= to)
                break;
            if (fragment.position() + fragment.length() <= from)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                continue;
            const QString kind = kindOf(format.toImageFormat().name());
            int number = 0;
            if (!kind.isEmpty() && PopupMark::numberOf(format, &number))
                each(kind, number);
        }
    }
}

int PopupBook::nextNumber(const QString &kind, const QSet<int> &taken) const
{
    QSet<int> held = taken;
    for (const int number : numbers(kind))
        held.insert(number);
    for (const QTextEdit *field : fields()) {
        const QTextDocument *document = field->document();
        forEachMark(document, 0, document->characterCount(), [&held, &kind](const QString &markKind, int number) {
            if (markKind == kind)
                held.insert(number);
        });
    }
    int greatest = 0;
    for (const int number : qAsConst(held))
        greatest = qMax(greatest, number);
    if (greatest < std::numeric_limits<int>::max())
        return greatest + 1;
    // A file may carry the greatest int: the lowest number nobody holds, rather than a wrap.
    int number = 1;
    while (held.contains(number))
        ++number;
    return number;
}
