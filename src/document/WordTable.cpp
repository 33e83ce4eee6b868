#include "document/WordTable.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"

namespace {
[[noreturn]] void fail(const QString& what)
{
    throw ExportError(QStringLiteral("文档操作失败：%1").arg(what));
}

// Borders.Item takes 1..6 by place, or Word's wdBorderTop..wdBorderVertical (-1..-6).
int borderIndex(int item)
{
    const int place = item < 0 ? -item : item;
    if (place < 1 || place > kBorderItems)
        fail(QStringLiteral("表格没有第 %1 项边框。").arg(item));
    return place - 1;
}
} // namespace

void WordTable::setBorderLineStyle(int item, int lineStyle)
{
    const int index = borderIndex(item);
    if (lineStyle != WordEnum::LineStyleNone && lineStyle != WordEnum::LineStyleSingle)
        fail(QStringLiteral("不支持边框线型 %1。").arg(lineStyle));
    m_document->checkedTable(m_table).borders[static_cast<size_t>(index)] = lineStyle;
}

int WordTable::borderLineStyle(int item) const
{
    return m_document->checkedTable(m_table).borders[static_cast<size_t>(borderIndex(item))];
}

void WordTable::setHeadingFormat(int row, bool heading)
{
    TableData& table = m_document->checkedTable(m_table);
    if (row < 1 || row > table.rows)
        fail(QStringLiteral("表格中没有第 %1 行。").arg(row));
    table.headingRows[static_cast<size_t>(row - 1)] = heading;
}

int WordTable::rowCount() const
{
    return m_document->checkedTable(m_table).rows;
}

int WordTable::columnCount() const
{
    return m_document->checkedTable(m_table).cols;
}

WordRange WordTable::range() const
{
    return WordRange(m_document, WordRange::Kind::Table, m_table);
}

WordCell WordTable::cell(int row, int column) const
{
    m_document->checkedCell(m_table, row - 1, column - 1);
    return WordCell(m_document, m_table, row - 1, column - 1);
}

WordColumn WordTable::column(int n) const
{
    const TableData& table = m_document->checkedTable(m_table);
    if (n < 1 || n > table.cols)
        fail(QStringLiteral("表格中没有第 %1 列。").arg(n));
    return WordColumn(m_document, m_table, n - 1);
}
