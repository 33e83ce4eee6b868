#include "document/WordRange.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"

namespace {
// Word's limits for a font size in points.
constexpr double kMinFontPoints = 1.0;
constexpr double kMaxFontPoints = 1638.0;

const QString kCellEnd = QStringLiteral("\r\a");

[[noreturn]] void fail(const QString& what)
{
    throw ExportError(QStringLiteral("文档操作失败：%1").arg(what));
}

void appendTable(QString& out, const TableData& table)
{
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.cols; ++c) {
            const CellData& cell = table.at(r, c);
            if (!cell.continuation)
                out += cell.text + kCellEnd;
        }
        out += kCellEnd;
    }
}

} // namespace

QString WordRange::text() const
{
    const WordDocument& doc = *m_document;
    switch (m_kind) {
    case Kind::Document: {
        QString out;
        for (const WordDocument::Block& block : doc.blocks()) {
            if (block.kind == WordDocument::Block::Paragraph)
                out += doc.paragraphData(block.id).text + u'\r';
            else
                appendTable(out, doc.tableData(block.id));
        }
        return out;
    }
    case Kind::Paragraph:
        return doc.paragraphData(m_id).text + u'\r';
    case Kind::Table: {
        QString out;
        appendTable(out, doc.checkedTable(m_id));
        return out;
    }
    case Kind::Cell:
        return doc.checkedCell(m_id, m_row, m_col).text + kCellEnd;
    }
    return {};
}

void WordRange::setText(const QString& text)
{
    if (m_kind != Kind::Cell)
        fail(QStringLiteral("只能改写单元格中的文字。"));
    m_document->checkedCell(m_id, m_row, m_col).text = text;
    m_document->tableChanged(m_id, m_row);
}

void WordRange::insertAfter(const QString& text)
{
    switch (m_kind) {
    case Kind::Document:
        m_document->insertText(text);
        return;
    case Kind::Cell:
        m_document->checkedCell(m_id, m_row, m_col).text += text;
        m_document->tableChanged(m_id, m_row);
        return;
    default:
        fail(QStringLiteral("只能在整篇文档或单元格末尾追加文字。"));
    }
}

qsizetype WordRange::start() const
{
    const WordDocument& doc = *m_document;
    switch (m_kind) {
    case Kind::Document:
        return 0;
    case Kind::Paragraph:
        return doc.blockStart(doc.blockIndexOfParagraph(m_id));
    case Kind::Table:
        return doc.blockStart(doc.checkedTable(m_id).blockIndex);
    case Kind::Cell:
        doc.checkedCell(m_id, m_row, m_col);
        return doc.cellStart(m_id, m_row, m_col);
    }
    return 0;
}

qsizetype WordRange::end() const
{
    const WordDocument& doc = *m_document;
    switch (m_kind) {
    case Kind::Document:
        return doc.documentEnd();
    case Kind::Paragraph:
        return start() + doc.paragraphData(m_id).text.size() + 1;
    case Kind::Table: {
        const int block = doc.checkedTable(m_id).blockIndex;
        return doc.blockStart(block) + doc.blockLength(block);
    }
    case Kind::Cell:
        return start() + doc.checkedCell(m_id, m_row, m_col).text.size() + 1;
    }
    return 0;
}

void WordRange::setFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        fail(QStringLiteral("字体名称不能为空。"));
    m_document->forEachFormatIn(*this, [&](CharFormat& font, int&) { font.fontName = name; });
}

void WordRange::setFontSize(double points)
{
    if (!(points >= kMinFontPoints && points <= kMaxFontPoints))
        fail(QStringLiteral("字号 %1 磅超出范围。").arg(points));
    const int halfPoints = static_cast<int>(points * 2.0 + 0.5);
    m_document->forEachFormatIn(*this, [&](CharFormat& font, int&) { font.halfPoints = halfPoints; });
}

void WordRange::setAlignment(int alignment)
{
    if (alignment < WordEnum::AlignLeft || alignment > WordEnum::AlignJustify)
        fail(QStringLiteral("不支持段落对齐方式 %1。").arg(alignment));
    m_document->forEachFormatIn(*this, [&](CharFormat&, int& value) { value = alignment; });
}

void WordRange::setPageBreakBefore(bool on)
{
    if (m_kind != Kind::Paragraph)
        fail(QStringLiteral("只能为段落设置段前分页。"));
    m_document->paragraphAt(m_id).pageBreakBefore = on;
}

QString WordRange::fontName() const
{
    switch (m_kind) {
    case Kind::Paragraph:
        return m_document->paragraphData(m_id).font.fontName;
    case Kind::Cell:
        return m_document->checkedCell(m_id, m_row, m_col).font.fontName;
    default:
        fail(QStringLiteral("只能读取段落或单元格的字体。"));
    }
}

double WordRange::fontSize() const
{
    switch (m_kind) {
    case Kind::Paragraph:
        return m_document->paragraphData(m_id).font.halfPoints / 2.0;
    case Kind::Cell:
        return m_document->checkedCell(m_id, m_row, m_col).font.halfPoints / 2.0;
    default:
        fail(QStringLiteral("只能读取段落或单元格的字号。"));
    }
}

int WordRange::alignment() const
{
    switch (m_kind) {
    case Kind::Paragraph:
        return m_document->paragraphData(m_id).alignment;
    case Kind::Cell:
        return m_document->checkedCell(m_id, m_row, m_col).alignment;
    default:
        fail(QStringLiteral("只能读取段落或单元格的对齐方式。"));
    }
}
