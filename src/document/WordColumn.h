#pragma once

#include "document/WordCell.h"

class WordDocument;

// A handle on one column of a table (Word's Column).
class WordColumn
{
public:
    // Width in points, for every cell of the column.
    void setWidth(double points);
    double width() const;
    // Cells.VerticalAlignment: every cell of the column.
    void setCellsVerticalAlignment(int alignment);
    // Cells.Item(k): the cell that begins in row k (1-based).
    WordCell cellsItem(int k) const;

private:
    friend class WordTable;
    WordColumn(WordDocument* document, int table, int col) : m_document(document), m_table(table), m_col(col) {}

    WordDocument* m_document;
    int m_table;
    int m_col; // 0-based
};
