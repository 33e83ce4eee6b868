#include "document/WordCell.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"

WordRange WordCell::range() const
{
    return WordRange(m_document, WordRange::Kind::Cell, m_table, m_row, m_col);
}

void WordCell::setVerticalAlignment(int alignment)
{
    if (alignment != WordEnum::CellAlignTop && alignment != WordEnum::CellAlignCenter &&
        alignment != WordEnum::CellAlignBottom)
        throw ExportError(QStringLiteral("文档操作失败：不支持单元格垂直对齐方式 %1。").arg(alignment));
    m_document->checkedCell(m_table, m_row, m_col).verticalAlignment = alignment;
}

int WordCell::verticalAlignment() const
{
    return m_document->checkedCell(m_table, m_row, m_col).verticalAlignment;
}

int WordCell::rowSpan() const
{
    return m_document->checkedCell(m_table, m_row, m_col).rowSpan;
}
