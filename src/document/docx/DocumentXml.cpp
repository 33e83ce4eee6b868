#include "document/docx/DocxParts.h"

#include "document/WordDocument.h"
#include "document/XmlBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Word's Normal Table style: the side margin of a cell whose table sets none, in twips.
constexpr int kWordCellMargin = 108;

const char* alignmentValue(int alignment)
{
    switch (alignment) {
    case WordEnum::AlignCenter:
        return "center";
    case WordEnum::AlignRight:
        return "right";
    case WordEnum::AlignJustify:
        return "both";
    default:
        return "left";
    }
}

const char* verticalAlignmentValue(int alignment)
{
    switch (alignment) {
    case WordEnum::CellAlignCenter:
        return "center";
    case WordEnum::CellAlignBottom:
        return "bottom";
    default:
        return "top";
    }
}

const char* borderValue(int style)
{
    switch (style) {
    case WordEnum::LineStyleSingle:
        return " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
    case WordEnum::LineStyleDashLargeGap:
        return " w:val=\"dashed\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
    default:
        return " w:val=\"none\" w:sz=\"0\" w:space=\"0\" w:color=\"auto\"/>";
    }
}

// w:sectPr: the page size, the margins and the text columns of a section.
void sectionProperties(XmlBuffer& out, const PageSetupData& page)
{
    out.raw("<w:sectPr><w:pgSz w:w=\"").number(page.pageWidth).raw("\" w:h=\"").number(page.pageHeight);
    out.raw("\"/><w:pgMar w:top=\"").number(page.topMargin);
    out.raw("\" w:right=\"").number(page.rightMargin);
    out.raw("\" w:bottom=\"").number(page.bottomMargin);
    out.raw("\" w:left=\"").number(page.leftMargin);
    out.raw("\" w:header=\"").number(page.headerDistance);
    out.raw("\" w:footer=\"").number(page.footerDistance);
    out.raw("\" w:gutter=\"0\"/><w:cols");
    if (page.textColumns > 1)
        out.raw(" w:num=\"").number(page.textColumns).raw("\"");
    out.raw(" w:space=\"").number(page.columnSpacing).raw("\"");
    if (page.lineBetween)
        out.raw(" w:sep=\"1\"");
    if (page.textColumns > 1)
        out.raw(" w:equalWidth=\"1\"");
    out.raw("/></w:sectPr>");
}

class BodyWriter
{
public:
    BodyWriter(XmlBuffer& out, QStringList* fonts) : m_out(out), m_fonts(fonts) {}

    void paragraphs(const QString& text, const CharFormat& font, int alignment, bool pageBreakBefore = false,
                    const PageSetupData* endsSection = nullptr)
    {
        const QByteArray& runProperties = runPropertiesFor(font);
        qsizetype from = 0;
        while (true) {
            const qsizetype cr = text.indexOf(u'\r', from);
            const qsizetype to = cr < 0 ? text.size() : cr;
            // A section ends with the last of the paragraphs.
            paragraph(QStringView(text).sliced(from, to - from), runProperties, alignment, pageBreakBefore,
                      cr < 0 ? endsSection : nullptr);
            pageBreakBefore = false;
            if (cr < 0)
                break;
            from = cr + 1;
        }
    }

    void table(const TableData& table)
    {
        XmlBuffer& out = m_out;
        qint64 totalWidth = 0;
        for (const int width : table.columnWidths)
            totalWidth += width;
        out.raw("<w:tbl><w:tblPr><w:tblW w:w=\"").number(totalWidth).raw("\" w:type=\"dxa\"/>");
        bool anyBorder = false;
        for (const int style : table.borders)
            anyBorder = anyBorder || style != WordEnum::LineStyleNone;
        if (anyBorder) {
            static const char* const kBorderNames[kBorderItems] = {"top",   "left",    "bottom",
                                                                   "right", "insideH", "insideV"};
            out.raw("<w:tblBorders>");
            for (int i = 0; i < kBorderItems; ++i) {
                out.raw("<w:").raw(kBorderNames[i]);
                out.raw(borderValue(table.borders[static_cast<size_t>(i)]));
            }
            out.raw("</w:tblBorders>");
        }
        // Word's Tables.Add keeps the widths it is given rather than fitting them to the content.
        out.raw("<w:tblLayout w:type=\"fixed\"/>");
        if (table.cellMargin >= 0) {
            out.raw("<w:tblCellMar><w:left w:w=\"").number(table.cellMargin).raw("\" w:type=\"dxa\"/>");
            out.raw("<w:right w:w=\"").number(table.cellMargin).raw("\" w:type=\"dxa\"/></w:tblCellMar>");
        }
        out.raw("</w:tblPr><w:tblGrid>");
        std::vector<QByteArray> cellWidths;
        for (const int width : table.columnWidths) {
            out.raw("<w:gridCol w:w=\"").number(width).raw("\"/>");
            cellWidths.push_back("<w:tcW w:w=\"" + QByteArray::number(width) + "\" w:type=\"dxa\"/>");
        }
        out.raw("</w:tblGrid>");

        for (int r = 0; r < table.rows; ++r) {
            out.raw("<w:tr>");
            if (!table.exactRowHeights.empty()) {
                out.raw("<w:trPr><w:cantSplit/><w:trHeight w:val=\"");
                out.number(table.exactRowHeights[static_cast<size_t>(r)]).raw("\" w:hRule=\"exact\"/></w:trPr>");
            } else if (table.headingRows[static_cast<size_t>(r)]) {
                out.raw("<w:trPr><w:tblHeader/></w:trPr>");
            }
            for (int c = 0; c < table.cols; ++c) {
                const CellData& cell = table.at(r, c);
                if (cell.spanned)
                    continue;
                out.raw("<w:tc><w:tcPr>");
                if (cell.colSpan > 1) {
                    qint64 width = 0;
                    for (int k = c; k < c + cell.colSpan && k < table.cols; ++k)
                        width += table.columnWidths[static_cast<size_t>(k)];
                    out.raw("<w:tcW w:w=\"").number(width).raw("\" w:type=\"dxa\"/>");
                    out.raw("<w:gridSpan w:val=\"").number(cell.colSpan).raw("\"/>");
                } else {
                    out.raw(cellWidths[static_cast<size_t>(c)]);
                }
                if (cell.continuation)
                    out.raw("<w:vMerge/>");
                else if (cell.rowSpan > 1)
                    out.raw("<w:vMerge w:val=\"restart\"/>");
                if (cell.fourLines.middle > 0 && !cell.continuation) {
                    fourLinesCell(cell);
                    out.raw("</w:tc>");
                    continue;
                }
                bool ownBorders = false;
                for (const int style : cell.borders)
                    ownBorders = ownBorders || style != WordEnum::NotSet;
                if (ownBorders) {
                    static const char* const kCellBorderNames[CellBorderCount] = {"top", "left", "bottom", "right"};
                    out.raw("<w:tcBorders>");
                    for (int i = 0; i < CellBorderCount; ++i) {
                        const int style = cell.borders[static_cast<size_t>(i)];
                        if (style != WordEnum::NotSet)
                            out.raw("<w:").raw(kCellBorderNames[i]).raw(borderValue(style));
                    }
                    out.raw("</w:tcBorders>");
                }
                if (cell.verticalAlignment != WordEnum::NotSet)
                    out.raw("<w:vAlign w:val=\"").raw(verticalAlignmentValue(cell.verticalAlignment)).raw("\"/>");
                out.raw("</w:tcPr>");
                if (!cell.continuation)
                    m_drawings = {&cell.shapes, table.cellMargin >= 0 ? table.cellMargin : kWordCellMargin};
                if (!cell.continuation && cell.topSpace > 0) {
                    // The empty line above the text: its own paragraph at the cell's top, with the shapes.
                    out.raw("<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"").number(cell.topSpace);
                    out.raw("\" w:lineRule=\"exact\"/></w:pPr>");
                    writeDrawings(std::exchange(m_drawings, {}));
                    out.raw("</w:p>");
                }
                paragraphs(cell.continuation ? QString() : cell.text, cell.font, cell.alignment);
                out.raw("</w:tc>");
            }
            out.raw("</w:tr>");
        }
        out.raw("</w:tbl>");
    }

private:
    // A cell's shapes as runs for its first paragraph: each shape's paths DrawingML shapes anchored in the cell behind
    // its text, placed from the cell's top left corner and stretched over its rectangle. Neighbouring paths drawn
    // alike (the light strokes of a character) share one shape, each still a path of its own in its path list.
    // Word and LibreOffice measure across from the cell's text, inside its margin, and down from the paragraph: the
    // cell's top when the paragraph is its first and the cell is top-aligned (CellData::shapes).
    // `margin`: the cell's side margin, which the horizontal position is measured from. They are written straight
    // into the part where the paragraph takes them: a tracing sheet's shapes are most of it.
    struct Drawings
    {
        const std::vector<CellShape>* shapes = nullptr;
        int margin = 0;
        bool any() const
        {
            return shapes && std::any_of(shapes->begin(), shapes->end(), [](const CellShape& shape) {
                       return shape.boxWidth > 0 && shape.boxHeight > 0 && !shape.paths.empty();
                   });
        }
    };
    void writeDrawings(const Drawings& drawings)
    {
        if (!drawings.shapes)
            return;
        for (const CellShape& shape : *drawings.shapes) {
            if (shape.boxWidth <= 0 || shape.boxHeight <= 0)
                continue;
            const double scale = wholeNumbers(shape) ? 1.0 : 100.0;
            for (size_t first = 0; first < shape.paths.size();) {
                size_t end = first + 1;
                while (end < shape.paths.size() && drawnAlike(shape.paths[first], shape.paths[end]))
                    ++end;
                drawing(m_out, shape, scale, first, end, drawings.margin);
                first = end;
            }
        }
    }

    static bool drawnAlike(const ShapePath& a, const ShapePath& b)
    {
        return a.fillColor == b.fillColor && a.strokeColor == b.strokeColor && a.strokeWidth == b.strokeWidth &&
               a.dash == b.dash;
    }

    // Whether the shape's box and points are whole numbers, written as they are; otherwise in hundredths, since
    // DrawingML path coordinates are whole numbers.
    static bool wholeNumbers(const CellShape& shape)
    {
        const auto whole = [](double v) { return v == std::floor(v) && std::abs(v) < 1e9; };
        if (!whole(shape.boxWidth) || !whole(shape.boxHeight))
            return false;
        for (const ShapePath& path : shape.paths) {
            for (const PathStep& step : path.steps) {
                for (const PathPoint& p : step.points) {
                    if (!whole(p.x) || !whole(p.y))
                        return false;
                }
            }
        }
        return true;
    }

    // The paths [first, end) of the shape, drawn alike, as one DrawingML shape.
    void drawing(XmlBuffer& xml, const CellShape& shape, double scale, size_t first, size_t end, int margin)
    {
        constexpr qint64 kEmuPerTwip = 635;
        constexpr double kEmuPerPoint = 12700.0;
        const ShapePath& look = shape.paths[first];
        const qint64 width = std::max<qint64>(shape.width, 1) * kEmuPerTwip;
        const qint64 height = std::max<qint64>(shape.height, 1) * kEmuPerTwip;
        const int id = ++m_drawingCount;
        xml.raw("<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" ");
        xml.raw("relativeHeight=\"").number(id);
        xml.raw("\" behindDoc=\"1\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">");
        xml.raw("<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:posOffset>");
        xml.number(static_cast<qint64>(shape.left - margin) * kEmuPerTwip);
        xml.raw("</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>");
        xml.number(static_cast<qint64>(shape.top) * kEmuPerTwip).raw("</wp:posOffset></wp:positionV>");
        xml.raw("<wp:extent cx=\"").number(width).raw("\" cy=\"").number(height).raw("\"/>");
        xml.raw("<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/>");
        xml.raw("<wp:docPr id=\"").number(id).raw("\" name=\"Shape ").number(id).raw("\"/><wp:cNvGraphicFramePr/>");
        xml.raw("<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">");
        xml.raw("<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>");
        xml.raw("<a:ext cx=\"").number(width).raw("\" cy=\"").number(height).raw("\"/></a:xfrm>");
        xml.raw("<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/>");
        xml.raw("<a:pathLst>");
        QByteArray pathHead = "<a:path w=\"" + QByteArray::number(qRound64(shape.boxWidth * scale)) + "\" h=\"" +
                              QByteArray::number(qRound64(shape.boxHeight * scale));
        pathHead += look.fillColor == ShapePath::NoColor ? "\" fill=\"none\"" : "\"";
        pathHead += look.strokeColor == ShapePath::NoColor ? " stroke=\"0\">" : ">";
        const auto point = [&](const PathPoint& p) {
            xml.raw("<a:pt x=\"").number(qRound64(p.x * scale)).raw("\" y=\"").number(qRound64(p.y * scale));
            xml.raw("\"/>");
        };
        for (size_t i = first; i < end; ++i) {
            xml.raw(pathHead);
            for (const PathStep& step : shape.paths[i].steps) {
                switch (step.kind) {
                case PathStep::Move:
                    xml.raw("<a:moveTo>");
                    point(step.points[0]);
                    xml.raw("</a:moveTo>");
                    break;
                case PathStep::Line:
                    xml.raw("<a:lnTo>");
                    point(step.points[0]);
                    xml.raw("</a:lnTo>");
                    break;
                case PathStep::Quad:
                    xml.raw("<a:quadBezTo>");
                    point(step.points[0]);
                    point(step.points[1]);
                    xml.raw("</a:quadBezTo>");
                    break;
                case PathStep::Cubic:
                    xml.raw("<a:cubicBezTo>");
                    point(step.points[0]);
                    point(step.points[1]);
                    point(step.points[2]);
                    xml.raw("</a:cubicBezTo>");
                    break;
                case PathStep::Close:
                    xml.raw("<a:close/>");
                    break;
                }
            }
            xml.raw("</a:path>");
        }
        xml.raw("</a:pathLst></a:custGeom>");
        if (look.fillColor == ShapePath::NoColor)
            xml.raw("<a:noFill/>");
        else
            xml.raw("<a:solidFill><a:srgbClr val=\"").raw(hexColor(look.fillColor)).raw("\"/></a:solidFill>");
        if (look.strokeColor == ShapePath::NoColor) {
            xml.raw("<a:ln><a:noFill/></a:ln>");
        } else {
            xml.raw("<a:ln w=\"").number(qRound64(look.strokeWidth * kEmuPerPoint)).raw("\">");
            xml.raw("<a:solidFill><a:srgbClr val=\"").raw(hexColor(look.strokeColor)).raw("\"/></a:solidFill>");
            if (look.dash == ShapePath::Dash::Dashed)
                xml.raw("<a:prstDash val=\"dash\"/>");
            xml.raw("</a:ln>");
        }
        xml.raw("</wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>");
    }

    static QByteArray hexColor(int color) { return QByteArray::number(color, 16).rightJustified(6, '0').toUpper(); }

    // The rest of a four-line cell after its width and merge: the first line as the cell's top border, then the
    // three spaces as exact-height paragraphs, the second line under the first, the third and fourth around the
    // last, the text in the middle one.
    void fourLinesCell(const CellData& cell)
    {
        XmlBuffer& out = m_out;
        const FourLines& lines = cell.fourLines;
        const QByteArray color = QByteArray::number(lines.color, 16).rightJustified(6, '0').toUpper();
        const QByteArray rule = " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"" + color + "\"/>";
        out.raw("<w:tcBorders><w:top").raw(rule).raw("</w:tcBorders>");
        out.raw("<w:vAlign w:val=\"top\"/></w:tcPr>");
        const QByteArray& runProperties = runPropertiesFor(cell.font);
        const int spaces[3] = {lines.top, lines.middle, lines.bottom};
        for (int i = 0; i < 3; ++i) {
            // Two neighbours with the same borders would be joined into one bordered block: the middle space has
            // none, the bottom one its top border too, and each line stays.
            out.raw("<w:p><w:pPr>");
            if (i == 0)
                out.raw("<w:pBdr><w:bottom").raw(rule).raw("</w:pBdr>");
            else if (i == 2)
                out.raw("<w:pBdr><w:top").raw(rule).raw("<w:bottom").raw(rule).raw("</w:pBdr>");
            out.raw("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"").number(spaces[i]);
            out.raw("\" w:lineRule=\"exact\"/>");
            if (cell.alignment != WordEnum::NotSet)
                out.raw("<w:jc w:val=\"").raw(alignmentValue(cell.alignment)).raw("\"/>");
            out.raw(runProperties).raw("</w:pPr>");
            if (i == 1 && !cell.text.isEmpty()) {
                out.raw("<w:r>");
                QByteArray lowered = runProperties;
                const QByteArray position =
                    "<w:position w:val=\"-" + QByteArray::number(lines.loweredHalfPoints()) + "\"/>";
                // w:position comes before the size in a run's properties.
                if (lowered.isEmpty())
                    lowered = "<w:rPr>" + position + "</w:rPr>";
                else if (lowered.contains("<w:sz "))
                    lowered.insert(lowered.indexOf("<w:sz "), position);
                else
                    lowered.insert(lowered.indexOf("</w:rPr>"), position);
                out.raw(lowered);
                out.raw(XmlBuffer::needsPreserve(cell.text) ? "<w:t xml:space=\"preserve\">" : "<w:t>");
                out.text(cell.text).raw("</w:t></w:r>");
            }
            out.raw("</w:p>");
        }
    }

    // w:rPr for a format, made once per distinct format: a worksheet has only a handful.
    const QByteArray& runPropertiesFor(const CharFormat& font)
    {
        for (const auto& [format, xml] : m_runProperties) {
            if (format == font)
                return xml;
        }
        XmlBuffer xml;
        if (!font.fontName.isEmpty() || font.halfPoints > 0 || font.color != CharFormat::NoColor) {
            xml.raw("<w:rPr>");
            if (!font.fontName.isEmpty()) {
                xml.raw("<w:rFonts w:ascii=\"").attribute(font.fontName);
                xml.raw("\" w:eastAsia=\"").attribute(font.fontName);
                xml.raw("\" w:hAnsi=\"").attribute(font.fontName);
                xml.raw("\" w:cs=\"").attribute(font.fontName).raw("\"/>");
                if (m_fonts && !m_fonts->contains(font.fontName))
                    m_fonts->append(font.fontName);
            }
            if (font.color != CharFormat::NoColor) {
                xml.raw("<w:color w:val=\"");
                xml.raw(QByteArray::number(font.color, 16).rightJustified(6, '0').toUpper()).raw("\"/>");
            }
            if (font.halfPoints > 0) {
                xml.raw("<w:sz w:val=\"").number(font.halfPoints).raw("\"/>");
                xml.raw("<w:szCs w:val=\"").number(font.halfPoints).raw("\"/>");
            }
            xml.raw("</w:rPr>");
        }
        m_runProperties.emplace_back(font, xml.take());
        return m_runProperties.back().second;
    }

    void paragraph(QStringView text, const QByteArray& runProperties, int alignment, bool pageBreakBefore,
                   const PageSetupData* endsSection)
    {
        XmlBuffer& out = m_out;
        const bool hasProperties =
            alignment != WordEnum::NotSet || !runProperties.isEmpty() || pageBreakBefore || endsSection;
        const Drawings drawings = std::exchange(m_drawings, {});
        if (text.isEmpty() && !hasProperties && !drawings.any()) {
            out.raw("<w:p/>");
            return;
        }
        out.raw("<w:p>");
        if (hasProperties) {
            out.raw("<w:pPr>");
            if (pageBreakBefore)
                out.raw("<w:pageBreakBefore/>");
            if (alignment != WordEnum::NotSet)
                out.raw("<w:jc w:val=\"").raw(alignmentValue(alignment)).raw("\"/>");
            out.raw(runProperties); // the paragraph mark's own format
            if (endsSection)
                sectionProperties(out, *endsSection);
            out.raw("</w:pPr>");
        }
        writeDrawings(drawings);
        if (!text.isEmpty()) {
            out.raw("<w:r>").raw(runProperties);
            qsizetype from = 0;
            for (qsizetype i = 0; i <= text.size(); ++i) {
                const bool atEnd = i == text.size();
                const QChar c = atEnd ? QChar() : text.at(i);
                if (!atEnd && c != u'\t' && c != u'\n' && c != u'\v')
                    continue;
                if (i > from) {
                    const QStringView piece = text.sliced(from, i - from);
                    out.raw(XmlBuffer::needsPreserve(piece) ? "<w:t xml:space=\"preserve\">" : "<w:t>");
                    out.text(piece).raw("</w:t>");
                }
                if (!atEnd)
                    out.raw(c == u'\t' ? "<w:tab/>" : "<w:br/>");
                from = i + 1;
            }
            out.raw("</w:r>");
        }
        out.raw("</w:p>");
    }

    XmlBuffer& m_out;
    QStringList* m_fonts;
    Drawings m_drawings; // a cell's shapes, for its first paragraph
    int m_drawingCount = 0;
    std::vector<std::pair<CharFormat, QByteArray>> m_runProperties;
};
} // namespace

namespace DocxParts {
QByteArray documentXml(const WordDocument& document, QStringList* fontsUsed,
                       const std::function<void(QByteArray&&)>& pieces)
{
    // Handed out, the part is written a piece of about this size at a time instead of held whole.
    constexpr qsizetype kPieceBytes = 4 * 1024 * 1024;
    XmlBuffer out;
    qsizetype estimate = 4096;
    bool shapes = false;
    for (const WordDocument::Block& block : document.blocks()) {
        if (block.kind == WordDocument::Block::Table) {
            const TableData& table = document.tableData(block.id);
            estimate += static_cast<qsizetype>(table.cells.size()) * 420;
            for (const CellData& cell : table.cells) {
                shapes = shapes || !cell.shapes.empty();
                // A shape's frame, then about 70 bytes a step (a quadratic's two points): reserved whole, the
                // buffer is not copied as it grows, which for drawn characters is most of the document.
                for (const CellShape& shape : cell.shapes) {
                    estimate += 1500;
                    for (const ShapePath& path : shape.paths)
                        estimate += 60 + static_cast<qsizetype>(path.steps.size()) * 70;
                }
            }
        }
    }
    out.reserve(pieces ? std::min(estimate, kPieceBytes + kPieceBytes / 2) : estimate);

    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
    // DrawingML's namespaces only where there are drawings: the other sheets stay as they were.
    if (shapes)
        out.raw(" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"");
    out.raw("><w:body>");
    BodyWriter body(out, fontsUsed);
    for (const WordDocument::Block& block : document.blocks()) {
        if (block.kind == WordDocument::Block::Paragraph) {
            const ParagraphData& paragraph = document.paragraphData(block.id);
            body.paragraphs(paragraph.text, paragraph.font, paragraph.alignment, paragraph.pageBreakBefore,
                            paragraph.endsSection ? &*paragraph.endsSection : nullptr);
        } else {
            body.table(document.tableData(block.id));
        }
        if (pieces && out.data().size() >= kPieceBytes) {
            pieces(out.take());
            out.reserve(kPieceBytes + kPieceBytes / 2);
        }
    }

    sectionProperties(out, document.pageSetup());
    out.raw("</w:body></w:document>");
    return out.take();
}
} // namespace DocxParts
