#pragma once

#include "document/WordCell.h"
#include "document/WordColumn.h"
#include "document/WordRange.h"

class WordDocument;

// A handle on one table of a document (Word's Table). Rows, columns and border items are 1-based.
class WordTable
{
public:
    // Borders.Item(item).LineStyle, item 1..6: top, left, bottom, right, inside horizontal, inside vertical.
    void setBorderLineStyle(int item, int lineStyle);
    int borderLineStyle(int item) const;
    // Rows.Item(row).HeadingFormat: the row repeats at the top of every page the table runs onto.
    void setHeadingFormat(int row, bool heading);

    int rowCount() const;
    int columnCount() const;
    WordRange range() const;
    WordCell cell(int row, int column) const;
    WordColumn column(int n) const;

    int id() const { return m_table; }

private:
    friend class WordDocument;
    WordTable(WordDocument* document, int table) : m_document(document), m_table(table) {}

    WordDocument* m_document;
    int m_table;
};
