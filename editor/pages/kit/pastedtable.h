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
class PastedTable
{
public:
    explicit PastedTable(const QTextTable *table);

    // Builds the table at cursor; the cursor ends at the start of the paragraph after the table.
    void put(QTextCursor &cursor) const;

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
    QVector<Cell> m_cells;
    QTextBlockFormat m_after;   // of the paragraph after the table
    QTextCharFormat m_afterCharacters;
};
