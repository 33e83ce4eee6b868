#include "document/WordDocument.h"

#include "document/ExportError.h"

#include <QStringList>

#include <algorithm>

namespace {
// Word's own limits for margins and text columns.
constexpr double kMaxMarginPoints = 1584.0;
constexpr int kMaxTextColumns = 45;
constexpr int kMaxTableColumns = 63;

[[noreturn]] void fail(const QString& what)
{
    throw ExportError(QStringLiteral("文档操作失败：%1").arg(what));
}

int toTwips(double points)
{
    return static_cast<int>(points * 20.0 + (points >= 0 ? 0.5 : -0.5));
}

int checkedMargin(double points)
{
    if (!(points >= 0.0 && points <= kMaxMarginPoints))
        fail(QStringLiteral("页边距 %1 磅超出范围。").arg(points));
    return toTwips(points);
}
} // namespace

WordDocument::WordDocument()
{
    m_paragraphs.push_back(ParagraphData{});
    m_blocks.push_back(Block{Block::Paragraph, 0});
    structureChanged();
}

void WordDocument::setTopMargin(double points)
{
    m_pageSetup.topMargin = checkedMargin(points);
}

void WordDocument::setBottomMargin(double points)
{
    m_pageSetup.bottomMargin = checkedMargin(points);
}

void WordDocument::setLeftMargin(double points)
{
    m_pageSetup.leftMargin = checkedMargin(points);
}

void WordDocument::setRightMargin(double points)
{
    m_pageSetup.rightMargin = checkedMargin(points);
}

void WordDocument::setTextColumnCount(int count)
{
    if (count < 1 || count > kMaxTextColumns)
        fail(QStringLiteral("分栏数 %1 超出范围。").arg(count));
    m_pageSetup.textColumns = count;
}

void WordDocument::setTextColumnsEvenlySpaced(bool even)
{
    // Uneven columns would need a width for each; no worksheet asks for them.
    if (!even)
        fail(QStringLiteral("不支持不等宽的分栏。"));
    m_pageSetup.evenlySpaced = even;
}

void WordDocument::setTextColumnsLineBetween(bool line)
{
    m_pageSetup.lineBetween = line;
}

void WordDocument::setTextColumnsSpacing(double points)
{
    m_pageSetup.columnSpacing = checkedMargin(points);
}

WordRange WordDocument::range()
{
    return WordRange(this, WordRange::Kind::Document);
}

int WordDocument::paragraphCount() const
{
    return static_cast<int>(m_bodyParagraphBlocks.size());
}

WordRange WordDocument::paragraph(int index)
{
    if (index < 1 || index > paragraphCount())
        fail(QStringLiteral("文档中没有第 %1 个段落。").arg(index));
    const Block& block = m_blocks[static_cast<size_t>(m_bodyParagraphBlocks[static_cast<size_t>(index - 1)])];
    return WordRange(this, WordRange::Kind::Paragraph, block.id);
}

WordTable WordDocument::addTable(const WordRange& at, int rows, int columns)
{
    TableData table;
    table.rows = rows;
    table.cols = columns;
    if (rows >= 1 && rows <= MaxTableRows && columns >= 1 && columns <= kMaxTableColumns) {
        table.cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
        // Word shares the width of the text column evenly among the new table's columns.
        const PageSetupData& page = m_pageSetup;
        int textWidth = page.pageWidth - page.leftMargin - page.rightMargin;
        if (page.textColumns > 1)
            textWidth = (textWidth - (page.textColumns - 1) * page.columnSpacing) / page.textColumns;
        table.columnWidths.assign(static_cast<size_t>(columns), std::max(textWidth / columns, 1));
    }
    return insertTable(at, std::move(table));
}

WordTable WordDocument::insertTable(const WordRange& at, TableData&& table)
{
    if (at.m_document != this || at.m_kind != WordRange::Kind::Paragraph)
        fail(QStringLiteral("表格只能插入在本文档的段落处。"));
    const int rows = table.rows;
    const int columns = table.cols;
    if (rows < 1 || rows > MaxTableRows || columns < 1 || columns > kMaxTableColumns)
        fail(QStringLiteral("不能建立 %1 行 %2 列的表格。").arg(rows).arg(columns));
    if (table.headingRows.size() != static_cast<size_t>(rows))
        table.headingRows.assign(static_cast<size_t>(rows), false);
    table.rowStart.assign(static_cast<size_t>(rows) + 1, 0);

    const int id = static_cast<int>(m_tables.size());
    m_tables.push_back(std::move(table));

    const int paragraphBlock = m_paragraphBlock[static_cast<size_t>(at.m_id)];
    m_blocks.insert(m_blocks.begin() + paragraphBlock, Block{Block::Table, id});
    m_paragraphs[static_cast<size_t>(at.m_id)].text.clear();
    structureChanged();
    return WordTable(this, id);
}

void WordDocument::insertSectionBreak()
{
    insertText(QStringLiteral("\r"));
    const int blockIndex = m_bodyParagraphBlocks[static_cast<size_t>(paragraphCount() - 2)];
    paragraphAt(m_blocks[static_cast<size_t>(blockIndex)].id).endsSection = m_pageSetup;
}

void WordDocument::appendParagraph(const ParagraphData& paragraph)
{
    range().insertAfter(paragraph.text + u'\r');
    const int blockIndex = m_bodyParagraphBlocks[static_cast<size_t>(paragraphCount() - 2)];
    ParagraphData& data = paragraphAt(m_blocks[static_cast<size_t>(blockIndex)].id);
    data.font = paragraph.font;
    data.alignment = paragraph.alignment;
    data.pageBreakBefore = paragraph.pageBreakBefore;
}

void WordDocument::appendTable(const TableData& table)
{
    appendTable(TableData(table));
}

void WordDocument::appendTable(TableData&& table)
{
    if (table.cells.size() != static_cast<size_t>(table.rows) * static_cast<size_t>(table.cols) ||
        table.columnWidths.size() != static_cast<size_t>(table.cols))
        fail(QStringLiteral("表格的单元格与列数不符。"));
    // Only what a finished table brings: its cells move in, nothing is made to be overwritten.
    TableData data;
    data.rows = table.rows;
    data.cols = table.cols;
    data.cells = std::move(table.cells);
    data.columnWidths = std::move(table.columnWidths);
    data.borders = table.borders;
    data.exactRowHeights = std::move(table.exactRowHeights);
    data.cellMargin = table.cellMargin;
    data.headingRows = std::move(table.headingRows);
    const WordTable added = insertTable(paragraph(paragraphCount()), std::move(data));
    tableChanged(added.id(), 0);
}

WordTable WordDocument::table(int index)
{
    if (index < 1 || index > tableCount())
        fail(QStringLiteral("文档中没有第 %1 个表格。").arg(index));
    return WordTable(this, index - 1);
}

TableData& WordDocument::checkedTable(int id)
{
    if (id < 0 || id >= tableCount())
        fail(QStringLiteral("文档中没有这个表格。"));
    return tableAt(id);
}

const TableData& WordDocument::checkedTable(int id) const
{
    if (id < 0 || id >= tableCount())
        fail(QStringLiteral("文档中没有这个表格。"));
    return tableData(id);
}

CellData& WordDocument::checkedCell(int table, int row, int col)
{
    return const_cast<CellData&>(std::as_const(*this).checkedCell(table, row, col));
}

const CellData& WordDocument::checkedCell(int table, int row, int col) const
{
    const TableData& t = checkedTable(table);
    if (row < 0 || row >= t.rows || col < 0 || col >= t.cols)
        fail(QStringLiteral("表格中没有第 %1 行第 %2 列的单元格。").arg(row + 1).arg(col + 1));
    const CellData& cell = t.at(row, col);
    if (cell.continuation)
        fail(QStringLiteral("第 %1 行第 %2 列的单元格已与上方的单元格合并。").arg(row + 1).arg(col + 1));
    return cell;
}

void WordDocument::insertText(const QString& text)
{
    // Word never lets text go behind the closing paragraph mark: it lands in the last paragraph.
    const int lastId = m_blocks.back().id;
    const QStringList pieces = (m_paragraphs[static_cast<size_t>(lastId)].text + text).split(u'\r');
    const ParagraphData format = m_paragraphs[static_cast<size_t>(lastId)];
    m_paragraphs[static_cast<size_t>(lastId)].text = pieces.front();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        ParagraphData next = format;
        next.text = pieces.at(i);
        m_blocks.push_back(Block{Block::Paragraph, static_cast<int>(m_paragraphs.size())});
        m_paragraphs.push_back(std::move(next));
    }
    if (pieces.size() > 1)
        structureChanged();
    else
        paragraphChanged(lastId);
}

void WordDocument::paragraphChanged(int id)
{
    m_validBlocks = std::min(m_validBlocks, m_paragraphBlock[static_cast<size_t>(id)]);
}

void WordDocument::tableChanged(int table, int fromRow)
{
    TableData& t = tableAt(table);
    t.validRows = std::min(t.validRows, fromRow);
    m_validBlocks = std::min(m_validBlocks, t.blockIndex);
}

void WordDocument::structureChanged()
{
    m_bodyParagraphBlocks.clear();
    m_paragraphBlock.assign(m_paragraphs.size(), -1);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const Block& block = m_blocks[i];
        if (block.kind == Block::Paragraph) {
            m_bodyParagraphBlocks.push_back(static_cast<int>(i));
            m_paragraphBlock[static_cast<size_t>(block.id)] = static_cast<int>(i);
        } else {
            m_tables[static_cast<size_t>(block.id)].blockIndex = static_cast<int>(i);
        }
    }
    m_blockStart.assign(m_blocks.size() + 1, 0);
    m_validBlocks = 0;
}

qsizetype WordDocument::rowStart(const TableData& table, int row) const
{
    while (table.validRows < row) {
        const int r = table.validRows;
        qsizetype length = 1; // the end-of-row mark
        for (int c = 0; c < table.cols; ++c) {
            const CellData& cell = table.at(r, c);
            if (!cell.continuation)
                length += cell.text.size() + 1;
        }
        table.rowStart[static_cast<size_t>(r) + 1] = table.rowStart[static_cast<size_t>(r)] + length;
        ++table.validRows;
    }
    return table.rowStart[static_cast<size_t>(row)];
}

qsizetype WordDocument::blockLength(int blockIndex) const
{
    const Block& block = m_blocks[static_cast<size_t>(blockIndex)];
    if (block.kind == Block::Paragraph)
        return paragraphData(block.id).text.size() + 1;
    const TableData& table = tableData(block.id);
    return rowStart(table, table.rows);
}

qsizetype WordDocument::blockStart(int blockIndex) const
{
    while (m_validBlocks < blockIndex) {
        const int b = m_validBlocks;
        m_blockStart[static_cast<size_t>(b) + 1] = m_blockStart[static_cast<size_t>(b)] + blockLength(b);
        ++m_validBlocks;
    }
    return m_blockStart[static_cast<size_t>(blockIndex)];
}

qsizetype WordDocument::documentEnd() const
{
    return blockStart(static_cast<int>(m_blocks.size()));
}

qsizetype WordDocument::cellStart(int table, int row, int col) const
{
    const TableData& t = tableData(table);
    qsizetype position = blockStart(t.blockIndex) + rowStart(t, row);
    for (int c = 0; c < col; ++c) {
        const CellData& cell = t.at(row, c);
        if (!cell.continuation)
            position += cell.text.size() + 1;
    }
    return position;
}

int WordDocument::blockIndexOfParagraph(int id) const
{
    return m_paragraphBlock[static_cast<size_t>(id)];
}

WordDocument::CellPosition WordDocument::cellAt(qsizetype position) const
{
    if (position < 0)
        fail(QStringLiteral("位置 %1 不在文档中。").arg(position));

    // Find the block that holds the position, extending the running totals only as far as needed: a table is
    // measured row by row up to the position, never to its end unless the position lies beyond it.
    int blockIndex = 0;
    const int blockCount = static_cast<int>(m_blocks.size());
    if (position < m_blockStart[static_cast<size_t>(m_validBlocks)]) {
        const auto first = m_blockStart.begin();
        blockIndex = static_cast<int>(std::upper_bound(first, first + m_validBlocks + 1, position) - first) - 1;
    } else {
        blockIndex = m_validBlocks;
        while (true) {
            if (blockIndex >= blockCount)
                fail(QStringLiteral("位置 %1 不在文档中。").arg(position));
            const Block& block = m_blocks[static_cast<size_t>(blockIndex)];
            const qsizetype offset = position - m_blockStart[static_cast<size_t>(blockIndex)];
            if (block.kind == Block::Paragraph) {
                if (offset < paragraphData(block.id).text.size() + 1)
                    break;
            } else {
                const TableData& table = tableData(block.id);
                while (table.validRows < table.rows && table.rowStart[static_cast<size_t>(table.validRows)] <= offset)
                    rowStart(table, table.validRows + 1);
                if (offset < table.rowStart[static_cast<size_t>(table.validRows)])
                    break;
            }
            blockStart(blockIndex + 1);
            ++blockIndex;
        }
    }

    const Block& block = m_blocks[static_cast<size_t>(blockIndex)];
    if (block.kind != Block::Table)
        fail(QStringLiteral("选定的内容不在表格中。"));
    const TableData& table = tableData(block.id);
    const qsizetype offset = position - m_blockStart[static_cast<size_t>(blockIndex)];
    while (table.validRows < table.rows && table.rowStart[static_cast<size_t>(table.validRows)] <= offset)
        rowStart(table, table.validRows + 1);
    const auto firstRow = table.rowStart.begin();
    const int row = static_cast<int>(std::upper_bound(firstRow, firstRow + table.validRows + 1, offset) - firstRow) - 1;

    qsizetype inRow = offset - table.rowStart[static_cast<size_t>(row)];
    int lastCell = -1;
    for (int c = 0; c < table.cols; ++c) {
        const CellData& cell = table.at(row, c);
        if (cell.continuation)
            continue;
        lastCell = c;
        const qsizetype length = cell.text.size() + 1;
        if (inRow < length)
            return CellPosition{block.id, row, c};
        inRow -= length;
    }
    // The end-of-row mark belongs to the row's last cell.
    if (lastCell < 0)
        fail(QStringLiteral("选定的内容不在单元格中。"));
    return CellPosition{block.id, row, lastCell};
}

void WordDocument::mergeSelectedCells()
{
    const CellPosition first = cellAt(m_selectionStart);
    const CellPosition last = cellAt(std::max(m_selectionStart, m_selectionEnd - 1));
    if (first.table != last.table)
        fail(QStringLiteral("选定的单元格不在同一个表格中。"));
    if (first.col != last.col)
        fail(QStringLiteral("只能合并同一列中的单元格。"));

    TableData& table = tableAt(first.table);
    const int col = first.col;
    const int top = std::min(first.row, last.row);
    const int bottom =
        std::max(first.row + table.at(first.row, col).rowSpan - 1, last.row + table.at(last.row, col).rowSpan - 1);
    if (top == bottom)
        return;

    // Walk the heads of the merged cells only; the rows they already cover need no change.
    QStringList texts;
    for (int r = top; r <= bottom;) {
        CellData& cell = table.at(r, col);
        if (!cell.text.isEmpty())
            texts.append(cell.text);
        const int next = r + cell.rowSpan;
        if (r != top) {
            cell.continuation = true;
            cell.rowSpan = 1;
            cell.text.clear();
        }
        r = next;
    }
    CellData& head = table.at(top, col);
    head.text = texts.join(u'\r');
    head.rowSpan = bottom - top + 1;
    tableChanged(first.table, top);
}

void WordDocument::forEachFormatIn(const WordRange& range,
                                   const std::function<void(CharFormat&, int& alignment)>& apply)
{
    const auto applyToTable = [&](TableData& table) {
        for (CellData& cell : table.cells)
            apply(cell.font, cell.alignment);
    };
    switch (range.m_kind) {
    case WordRange::Kind::Document:
        for (ParagraphData& paragraph : m_paragraphs)
            apply(paragraph.font, paragraph.alignment);
        for (TableData& table : m_tables)
            applyToTable(table);
        return;
    case WordRange::Kind::Paragraph: {
        ParagraphData& paragraph = paragraphAt(range.m_id);
        apply(paragraph.font, paragraph.alignment);
        return;
    }
    case WordRange::Kind::Table:
        applyToTable(checkedTable(range.m_id));
        return;
    case WordRange::Kind::Cell: {
        CellData& cell = checkedCell(range.m_id, range.m_row, range.m_col);
        apply(cell.font, cell.alignment);
        return;
    }
    }
}
