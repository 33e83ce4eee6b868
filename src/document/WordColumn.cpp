#include "document/WordColumn.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"

namespace {
// Word's limit for a column width in points.
constexpr double kMaxWidthPoints = 1584.0;

[[noreturn]] void fail(const QString& what)
{
    throw ExportError(QStringLiteral("文档操作失败：%1").arg(what));
}
} // namespace

void WordColumn::setWidth(double points)
{
    if (!(points > 0.0 && points <= kMaxWidthPoints))
        fail(QStringLiteral("列宽 %1 磅超出范围。").arg(points));
    TableData& table = m_document->checkedTable(m_table);
    table.columnWidths[static_cast<size_t>(m_col)] = static_cast<int>(points * 20.0 + 0.5);
}

double WordColumn::width() const
{
    return m_document->checkedTable(m_table).columnWidths[static_cast<size_t>(m_col)] / 20.0;
}

void WordColumn::setCellsVerticalAlignment(int alignment)
{
    if (alignment != WordEnum::CellAlignTop && alignment != WordEnum::CellAlignCenter &&
        alignment != WordEnum::CellAlignBottom)
        fail(QStringLiteral("不支持单元格垂直对齐方式 %1。").arg(alignment));
    TableData& table = m_document->checkedTable(m_table);
    for (int r = 0; r < table.rows; ++r)
        table.at(r, m_col).verticalAlignment = alignment;
}

WordCell WordColumn::cellsItem(int k) const
{
    const TableData& table = m_document->checkedTable(m_table);
    if (k < 1 || k > table.rows)
        fail(QStringLiteral("第 %1 列中没有第 %2 个单元格。").arg(m_col + 1).arg(k));
    if (table.at(k - 1, m_col).continuation)
        fail(QStringLiteral("第 %1 列中没有从第 %2 行开始的单元格。").arg(m_col + 1).arg(k));
    return WordCell(m_document, m_table, k - 1, m_col);
}
