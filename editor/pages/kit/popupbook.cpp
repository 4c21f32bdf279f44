/*
 * Walks the pop-up marks in a page's text fields and picks numbers for new pop-ups. A Numbering
 * fills its tables per kind through forEachMark() when it is constructed, and of() adds the page's
 * own pop-up list the first time next() asks for that kind. Each number handed out goes through
 * hold(), so later calls count it as well. nextNumber() is a Numbering used for a single answer.
 */
#include "popupbook.h"

#include "popupmark.h"

#include <QTextBlock>
#include <QTextCursor>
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
            // findBlock() gives the block that holds from, so its first fragments may end before
            // the range. With from 10, a fragment at 7 of length 3 is skipped, while one of length
            // 4 reaches into the range and is looked at.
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
    Numbering numbering(*this);
    for (const int number : taken)
        numbering.hold(kind, number);
    return numbering.next(kind);
}

PopupBook::Numbering::Numbering(const PopupBook &book, const QTextEdit *replacing)
    : m_book(book)
{
    const auto standing = [this](const QString &kind, int number) { hold(kind, number); };
    // Held without standing: next() passes over these numbers, yet stands() does not report them
    // unless another mark has the same one. counted stays false, so of() still adds the page's
    // pop-ups later.
    const auto replaced = [this](const QString &kind, int number) {
        Numbers &numbers = m_kinds[kind];
        numbers.held.insert(number);
        numbers.greatest = qMax(numbers.greatest, number);
    };
    for (const QTextEdit *field : book.fields()) {
        const QTextDocument *document = field->document();
        const int end = document->characterCount();
        // A null cursor has no selection, so every field but replacing is walked in one go.
        const QTextCursor selection = field == replacing ? field->textCursor() : QTextCursor();
        if (selection.hasSelection()) {
            book.forEachMark(document, 0, selection.selectionStart(), standing);
            book.forEachMark(document, selection.selectionStart(), selection.selectionEnd(), replaced);
            book.forEachMark(document, selection.selectionEnd(), end, standing);
        } else {
            book.forEachMark(document, 0, end, standing);
        }
    }
}

PopupBook::Numbering::Numbers &PopupBook::Numbering::of(const QString &kind)
{
    Numbers &numbers = m_kinds[kind];
    if (!numbers.counted) {
        numbers.counted = true;
        for (const int number : m_book.numbers(kind)) {
            numbers.held.insert(number);
            numbers.greatest = qMax(numbers.greatest, number);
        }
    }
    return numbers;
}

bool PopupBook::Numbering::stands(const QString &kind, int number) const
{
    // Looks without inserting, and leaves the page's pop-up list out: a number that only a pop-up
    // has does not stand.
    const auto numbers = m_kinds.constFind(kind);
    return numbers != m_kinds.constEnd() && numbers->standing.contains(number);
}

void PopupBook::Numbering::hold(const QString &kind, int number)
{
    Numbers &numbers = m_kinds[kind];
    numbers.standing.insert(number);
    numbers.held.insert(number);
    numbers.greatest = qMax(numbers.greatest, number);
}

int PopupBook::Numbering::next(const QString &kind)
{
    // Through of() rather than m_kinds, so that pop-ups without a mark count too. With 2 and 7
    // held the result is 8, as gaps are not filled; with nothing held it is 1.
    Numbers &numbers = of(kind);
    int number = numbers.greatest;
    if (number < std::numeric_limits<int>::max()) {
        ++number;
    } else {
        // A file may carry the greatest int: the lowest number nobody holds, rather than a wrap.
        // Numbers are only ever added, so none below the last one found comes free.
        while (numbers.held.contains(numbers.lowestFree))
            ++numbers.lowestFree;
        // With 1, 2 and the greatest int held this is 3; hold() then takes it, and the next call
        // moves on to 4.
        number = numbers.lowestFree;
    }
    hold(kind, number);
    return number;
}
