/*
 * Takes a table apart into plain formats and per-cell fragments, then rebuilds it in another
 * document band by band. The constructor copies everything it needs, so later steps no longer
 * touch the source table. The caller walks the ends from bands() in order and passes each range to
 * put() with the same cursor. Between calls, that cursor's position is the only link to the table
 * being grown.
 */
#include "pastedtable.h"

#include "pastedfragment.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace {

// The table of the field that ends where cursor stands, if any.
QTextTable *tableEndingAt(const QTextCursor &cursor)
{
    const QList<QTextFrame *> frames = cursor.currentFrame()->childFrames();
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        auto *table = qobject_cast<QTextTable *>(*it);
        // put() leaves its cursor one past the table's last position, so this match finds the
        // table the previous band built.
        if (table && table->lastPosition() + 1 == cursor.position())
            return table;
    }
    return nullptr;
}

} // namespace

PastedTable::PastedTable(const QTextTable *table)
    : m_rows(table->rows())
    , m_columns(table->columns())
    , m_format(table->format())
    , m_joined(table->rows(), false)
{
    QTextDocument *document = table->document();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A merged cell once, at its first row and column.
            if (cell.row() != row || cell.column() != column)
                continue;
            const QTextBlock first = document->findBlock(cell.firstPosition());
            Cell taken{row, column, cell.rowSpan(), cell.columnSpan(), cell.format(), first.blockFormat(),
                       first.charFormat(), QTextDocumentFragment()};
            if (cell.lastPosition() > cell.firstPosition()) {
                QTextCursor content(document);
                content.setPosition(cell.firstPosition());
                content.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                taken.content = QTextDocumentFragment(content);
                PastedFragment::readHere(taken.content);
            }
            // A cell at row 30 spanning 3 rows marks rows 31 and 32, so no band may start at
            // either.
            for (int below = row + 1; below < qMin(row + cell.rowSpan(), m_rows); ++below)
                m_joined[below] = true;
            m_cells.append(taken);
        }
    }
    const QTextBlock after = document->findBlock(table->lastPosition() + 1);
    m_after = after.blockFormat();
    m_afterCharacters = after.charFormat();
}

QVector<int> PastedTable::bands() const
{
    QVector<int> ends;
    for (int from = 0; from < m_rows;) {
        // Each band doubles the rows already in: 100 unmerged rows end at 32, 64 and 100. If row
        // 32 is joined to row 31, the first end moves to 33 and the next starts out at 66.
        int to = qMin(m_rows, from + qMax(int(firstBand), from));
        while (to < m_rows && m_joined.at(to))
            ++to;
        ends << to;
        from = to;
    }
    return ends;
}

void PastedTable::put(QTextCursor &cursor, int from, int to) const
{
    QTextTable *table = from > 0 ? tableEndingAt(cursor) : nullptr;
    // The row of the field's table that row 0 of this one is.
    int shift = 0;
    if (table) {
        // Taken before the rows are appended, so row from lands on the first new one, even if the
        // field's table has gained or lost rows.
        shift = table->rows() - from;
        table->appendRows(to - from);
    } else {
        // The first band, or a later one whose table the field no longer has: a table of its own.
        table = cursor.insertTable(to - from, m_columns, m_format);
        shift = -from;
        cursor.setPosition(table->lastPosition() + 1);
        cursor.setBlockFormat(m_after);
        cursor.setBlockCharFormat(m_afterCharacters);
    }
    // The binary search relies on the constructor appending cells in row order.
    const auto first = std::lower_bound(m_cells.cbegin(), m_cells.cend(), from,
                                        [](const Cell &cell, int row) { return cell.row < row; });
    auto last = first;
    while (last != m_cells.cend() && last->row < to)
        ++last;
    // All merges come first, while the new cells are still empty; the second pass then fills the
    // final grid.
    for (auto cell = first; cell != last; ++cell) {
        if (cell->rows > 1 || cell->columns > 1)
            table->mergeCells(cell->row + shift, cell->column, cell->rows, cell->columns);
    }
    for (auto cell = first; cell != last; ++cell) {
        QTextTableCell made = table->cellAt(cell->row + shift, cell->column);
        made.setFormat(cell->format);
        QTextCursor in = made.firstCursorPosition();
        in.setBlockFormat(cell->paragraph);
        in.setBlockCharFormat(cell->paragraphCharacters);
        if (!cell->content.isEmpty())
            in.insertFragment(cell->content);
    }
    cursor.setPosition(table->lastPosition() + 1);
}
