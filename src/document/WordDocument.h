#pragma once

#include "document/DocumentData.h"
#include "document/WordRange.h"
#include "document/WordSelection.h"
#include "document/WordTable.h"

#include <QString>

#include <functional>
#include <vector>

// The word processor's document, kept in memory with Word's semantics for the operations the worksheets use.
// A new document holds one empty paragraph, the closing one, which always stays last. Positions count UTF-16
// units: a paragraph takes its text plus its mark, a cell its text plus its end mark, a row one more for its
// end mark; a vertically merged cell counts once. Positions come from running totals that are recomputed only
// from the first change onwards, so walking a table never rescans it per cell.
//
// The document owns everything; ranges, tables, cells, columns and the selection are cheap handles onto it.
// Misuse (an index outside the document, an operation the model does not offer) throws ExportError, so a
// worksheet that asks for something wrong fails loudly instead of writing a different document.
class WordDocument
{
public:
    struct Block
    {
        enum Kind
        {
            Paragraph,
            Table
        } kind;
        int id; // index into the paragraphs or tables
    };

    // Word's own limit: a table of more rows cannot be made.
    static constexpr int MaxTableRows = 32767;

    WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;
    WordDocument(WordDocument&&) = delete;
    WordDocument& operator=(WordDocument&&) = delete;

    // PageSetup: margins and text columns in points, of the document's last section (all of it until a section
    // break is inserted).
    void setTopMargin(double points);
    void setBottomMargin(double points);
    void setLeftMargin(double points);
    void setRightMargin(double points);
    // PageSetup.TextColumns.
    void setTextColumnCount(int count);
    void setTextColumnsEvenlySpaced(bool even);
    void setTextColumnsLineBetween(bool line);
    void setTextColumnsSpacing(double points);
    const PageSetupData& pageSetup() const { return m_pageSetup; }

    // Range with no arguments: the whole document.
    WordRange range();
    // Paragraphs.Count and Paragraphs.Item(index).Range (1-based), over the paragraphs of the body.
    int paragraphCount() const;
    WordRange paragraph(int index);
    // Tables.Add: the table goes where the paragraph of the range stands and replaces its text; the emptied
    // paragraph follows the table. Only a paragraph range can take a table.
    WordTable addTable(const WordRange& at, int rows, int columns);
    // InsertBreak(wdSectionBreakNextPage) at the end: the section so far ends with the last paragraph and keeps
    // the page setup it has now; a new closing paragraph starts the next section on a new page, whose page setup
    // is the one PageSetup changes from here on.
    void insertSectionBreak();
    // A finished paragraph or table, placed before the closing paragraph.
    void appendParagraph(const ParagraphData& paragraph);
    void appendTable(const TableData& table);
    void appendTable(TableData&& table);
    int tableCount() const { return static_cast<int>(m_tables.size()); }
    WordTable table(int index); // Tables.Item(index), 1-based
    WordSelection selection() { return WordSelection(this); }

    // Read access for the writer.
    const std::vector<Block>& blocks() const { return m_blocks; }
    const ParagraphData& paragraphData(int id) const { return m_paragraphs[static_cast<size_t>(id)]; }
    const TableData& tableData(int id) const { return m_tables[static_cast<size_t>(id)]; }

private:
    friend class WordRange;
    friend class WordTable;
    friend class WordCell;
    friend class WordColumn;
    friend class WordSelection;

    struct CellPosition
    {
        int table;
        int row;
        int col;
    };

    ParagraphData& paragraphAt(int id) { return m_paragraphs[static_cast<size_t>(id)]; }
    TableData& tableAt(int id) { return m_tables[static_cast<size_t>(id)]; }
    TableData& checkedTable(int id);
    const TableData& checkedTable(int id) const;
    CellData& checkedCell(int table, int row, int col);
    const CellData& checkedCell(int table, int row, int col) const;

    void insertText(const QString& text);
    void paragraphChanged(int id);
    void tableChanged(int table, int fromRow);
    void structureChanged();
    // Puts a table whose rows and columns are set where the paragraph of the range stands.
    WordTable insertTable(const WordRange& at, TableData&& table);

    qsizetype blockStart(int blockIndex) const;
    qsizetype blockLength(int blockIndex) const;
    qsizetype rowStart(const TableData& table, int row) const;
    qsizetype cellStart(int table, int row, int col) const;
    qsizetype documentEnd() const;
    CellPosition cellAt(qsizetype position) const;
    int blockIndexOfParagraph(int id) const;
    void mergeSelectedCells();
    // Every paragraph and cell format within the range; positions do not depend on them.
    void forEachFormatIn(const WordRange& range, const std::function<void(CharFormat&, int& alignment)>& apply);

    PageSetupData m_pageSetup;
    std::vector<ParagraphData> m_paragraphs;
    std::vector<TableData> m_tables;
    std::vector<Block> m_blocks;
    std::vector<int> m_bodyParagraphBlocks; // block index of each body paragraph, in order
    std::vector<int> m_paragraphBlock;      // block index of each paragraph id

    mutable std::vector<qsizetype> m_blockStart; // valid for blocks 0..m_validBlocks
    mutable int m_validBlocks = 0;

    qsizetype m_selectionStart = 0;
    qsizetype m_selectionEnd = 0;
};
