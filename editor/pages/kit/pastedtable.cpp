#include "pastedtable.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

PastedTable::PastedTable(const QTextTable *table)
    : m_rows(table->rows())
    , m_columns(table->columns())
    , m_format(table->format())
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
            }
            m_cells.append(taken);
        }
    }
    const QTextBlock after = document->findBlock(table->lastPosition() + 1);
    m_after = after.blockFormat();
    m_afterCharacters = after.charFormat();
}

void PastedTable::put(QTextCursor &cursor) const
{
    QTextTable *table = cursor.insertTable(m_rows, m_columns, m_format);
    for (const Cell &cell : m_cells) {
        if (cell.rows > 1 || cell.columns > 1)
            table->mergeCells(cell.row, cell.column, cell.rows, cell.columns);
    }
    for (const Cell &cell : m_cells) {
        QTextTableCell made = table->cellAt(cell.row, cell.column);
        made.setFormat(cell.format);
        QTextCursor in = made.firstCursorPosition();
        in.setBlockFormat(cell.paragraph);
        in.setBlockCharFormat(cell.paragraphCharacters);
        if (!cell.content.isEmpty())
            in.insertFragment(cell.content);
    }
    cursor.setPosition(table->lastPosition() + 1);
    cursor.setBlockFormat(m_after);
    cursor.setBlockCharFormat(m_afterCharacters);
}
