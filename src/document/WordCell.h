#pragma once

#include "document/WordRange.h"

class WordDocument;

// A handle on one cell of a table (Word's Cell); a vertically merged cell is the cell of its top row.
class WordCell
{
public:
    WordRange range() const;
    void setVerticalAlignment(int alignment);
    int verticalAlignment() const;

    int row() const { return m_row + 1; }
    int column() const { return m_col + 1; }
    // How many rows the cell covers: 1 unless it heads a vertical merge.
    int rowSpan() const;

private:
    friend class WordTable;
    friend class WordColumn;
    WordCell(WordDocument* document, int table, int row, int col)
        : m_document(document), m_table(table), m_row(row), m_col(col)
    {
    }

    WordDocument* m_document;
    int m_table;
    int m_row; // 0-based
    int m_col;
};
