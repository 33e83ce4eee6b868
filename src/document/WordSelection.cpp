#include "document/WordSelection.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"

#include <algorithm>

void WordSelection::setStart(qsizetype position)
{
    if (position < 0)
        throw ExportError(QStringLiteral("文档操作失败：位置 %1 不在文档中。").arg(position));
    m_document->m_selectionStart = position;
    m_document->m_selectionEnd = std::max(m_document->m_selectionEnd, position);
}

void WordSelection::setEnd(qsizetype position)
{
    if (position < 0)
        throw ExportError(QStringLiteral("文档操作失败：位置 %1 不在文档中。").arg(position));
    m_document->m_selectionEnd = position;
    m_document->m_selectionStart = std::min(m_document->m_selectionStart, position);
}

qsizetype WordSelection::start() const
{
    return m_document->m_selectionStart;
}

qsizetype WordSelection::end() const
{
    return m_document->m_selectionEnd;
}

void WordSelection::cellsMerge()
{
    m_document->mergeSelectedCells();
}
