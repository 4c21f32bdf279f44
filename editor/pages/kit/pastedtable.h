#pragma once

#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QVector>

class QTextCursor;
class QTextTable;

// A table of a paste, taken apart where it is made and built again in the field: the table with
// its rows and columns, then its merged cells, the formats of its cells and their paragraphs,
// and what each cell holds. A document copies a whole table in a time that grows far faster than
// the table, and builds one in a time that grows with it; the table built so is the table copied.
//
// It goes in by bands of rows: the field lays out a table anew at every change to it, the rows a
// change adds in full and the others in a pass far cheaper, so a band as large as the rows
// already in keeps each layout to about half the whole table's, in few steps.
class PastedTable
{
public:
    explicit PastedTable(const QTextTable *table);

    // The end of each band, the last the table's rows; no merged cell crosses from one band into
    // the next.
    QVector<int> bands() const;

    // Builds the rows from to to (not included) at cursor: the table itself for the first band,
    // the rows added to the table that ends at cursor for the next ones. The cursor ends at the
    // start of the paragraph after the table.
    void put(QTextCursor &cursor, int from, int to) const;

    // The rows of the first band, at least.
    static constexpr int firstBand = 32;

private:
    struct Cell
    {
        int row = 0;
        int column = 0;
        int rows = 1;
        int columns = 1;
        QTextCharFormat format;
        QTextBlockFormat paragraph;            // of its first paragraph
        QTextCharFormat paragraphCharacters;
        QTextDocumentFragment content;
    };

    int m_rows = 0;
    int m_columns = 0;
    QTextTableFormat m_format;
    QVector<Cell> m_cells;        // by rows
    QVector<bool> m_joined;       // of each row: whether a merged cell reaches it from the row above
    QTextBlockFormat m_after;   // of the paragraph after the table
    QTextCharFormat m_afterCharacters;
};
