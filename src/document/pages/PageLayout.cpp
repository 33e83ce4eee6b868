#include "document/pages/PageLayout.h"

#include "document/WordDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <map>
#include <memory>

namespace {
constexpr double kTwip = 1.0 / 20.0;
// Word's Normal Table style: 108 twips of margin on each side of a cell's text.
constexpr double kCellMargin = 108 * kTwip;
// What LibreOffice takes from the document defaults for a paragraph without a format of its own.
const QString kDefaultFace = QStringLiteral("宋体");
constexpr int kDefaultHalfPoints = 21;
// Widths are compared in points; LibreOffice measures in twips, so anything within a fraction of one fits.
constexpr double kSlack = 0.01;
// Metrics are taken at this pixel size, where hinting and rounding no longer matter, then scaled.
constexpr double kMetricsSize = 1000.0;

// One face's metrics per point of size, and its text widths, each distinct text measured once.
class Face
{
public:
    explicit Face(const QString& family) : m_font(family), m_metrics(setUp(m_font))
    {
        m_ascent = m_metrics.ascent() / kMetricsSize;
        m_descent = m_metrics.descent() / kMetricsSize;
    }

    double ascent(double points) const { return m_ascent * points; }
    double lineHeight(double points) const { return (m_ascent + m_descent) * points; }
    double width(QStringView text, double points)
    {
        if (text.isEmpty())
            return 0.0;
        const auto found = m_widths.constFind(text.toString());
        if (found != m_widths.constEnd())
            return *found * points;
        const double width = m_metrics.horizontalAdvance(text.toString()) / kMetricsSize;
        m_widths.insert(text.toString(), width);
        return width * points;
    }

private:
    static const QFont& setUp(QFont& font)
    {
        font.setPixelSize(static_cast<int>(kMetricsSize));
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::PreferOutline);
        return font;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    double m_ascent = 0.0;
    double m_descent = 0.0;
    QHash<QString, double> m_widths;
};

// The lines of one cell or paragraph, all in its one format.
struct Lines
{
    std::vector<QString> lines;
    std::vector<double> widths;
    std::vector<bool> wrapped; // the line ends where the box did, not where its paragraph does
    Face* face = nullptr;
    double points = 0.0;
    int font = 0;
    double lineHeight = 0.0;
    double ascent = 0.0;
    int alignment = WordEnum::NotSet;
    int verticalAlignment = WordEnum::NotSet;
    int color = CharFormat::NoColor;
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

bool hasIdeograph(QStringView text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han)
            return true;
    }
    return false;
}

QStringView trimmedEnd(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}
} // namespace

QString PageLayout::standInFace(const QString& wordFace)
{
    static const std::map<QString, QString> kStandIns = {
        {QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("楷体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("KaiTi"), QStringLiteral("Noto Serif CJK SC")},
    };
    const auto found = kStandIns.find(wordFace.isEmpty() ? kDefaultFace : wordFace);
    return found == kStandIns.end() ? wordFace : found->second;
}

class PageLayoutBuilder
{
public:
    explicit PageLayoutBuilder(PageLayout& layout) : m_layout(layout) {}

    void build(const WordDocument& document)
    {
        const PageSetupData& last = document.pageSetup();
        m_layout.m_pageSize = QSizeF(last.pageWidth * kTwip, last.pageHeight * kTwip);
        // The page setup of each section in order: those a paragraph ends, then the document's own.
        std::vector<const PageSetupData*> sections;
        for (const WordDocument::Block& block : document.blocks()) {
            if (block.kind == WordDocument::Block::Paragraph && document.paragraphData(block.id).endsSection)
                sections.push_back(&*document.paragraphData(block.id).endsSection);
        }
        sections.push_back(&last);

        size_t section = 0;
        setUpSection(*sections[section]);
        newPage();
        for (const WordDocument::Block& block : document.blocks()) {
            if (block.kind == WordDocument::Block::Paragraph) {
                const ParagraphData& data = document.paragraphData(block.id);
                paragraph(data);
                if (data.endsSection) {
                    // The next section starts on a new page.
                    setUpSection(*sections[++section]);
                    newPage();
                }
            } else {
                table(document.tableData(block.id));
            }
        }
    }

private:
    struct Span
    {
        bool active = false;
        bool drawn = false;
        Lines lines;
        double top = 0.0;
        double bottom = 0.0;
        double left = 0.0;
        double width = 0.0;
    };

    // --- measuring -------------------------------------------------------------------------------------

    Face& face(const QString& family)
    {
        auto& slot = m_faces[family];
        if (!slot)
            slot = std::make_unique<Face>(family);
        return *slot;
    }

    int fontIndex(const QString& family, double points)
    {
        const auto key = std::make_pair(family, points);
        const auto found = m_fontIndex.find(key);
        if (found != m_fontIndex.end())
            return found->second;
        const int index = static_cast<int>(m_layout.m_fonts.size());
        m_layout.m_fonts.push_back(PageLayout::Font{family, points});
        m_fontIndex.emplace(key, index);
        return index;
    }

    // Breaks text into the lines of a box `width` wide: at line-break opportunities, spaces hanging past the
    // end, and inside a word only when the word alone is wider than the box.
    Lines lay(const QString& text, const CharFormat& format, int alignment, double width)
    {
        Lines out;
        const QString family = PageLayout::standInFace(format.fontName);
        const double points = (format.halfPoints > 0 ? format.halfPoints : kDefaultHalfPoints) / 2.0;
        Face& f = face(family);
        out.face = &f;
        out.points = points;
        out.font = fontIndex(family, points);
        out.lineHeight = f.lineHeight(points);
        out.ascent = f.ascent(points);
        out.alignment = alignment;
        out.color = format.color;

        qsizetype from = 0;
        while (true) {
            qsizetype end = from;
            while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n' && text.at(end) != u'\v')
                ++end;
            breakParagraph(out, f, points, QStringView(text).sliced(from, end - from), width);
            out.wrapped.back() = false;
            if (end >= text.size())
                break;
            from = end + 1;
        }
        return out;
    }

    void breakParagraph(Lines& out, Face& f, double points, QStringView text, double width)
    {
        const auto addLine = [&](QStringView line) {
            const QStringView shown = trimmedEnd(line);
            out.lines.push_back(shown.toString());
            out.widths.push_back(f.width(shown, points));
            out.wrapped.push_back(true);
        };
        if (text.isEmpty() || f.width(trimmedEnd(text), points) <= width + kSlack) {
            addLine(text);
            return;
        }
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.toString());
        qsizetype lineStart = 0;
        double lineWidth = 0.0;
        qsizetype segmentStart = 0;
        while (segmentStart < text.size()) {
            finder.setPosition(static_cast<int>(segmentStart));
            qsizetype segmentEnd = finder.toNextBoundary();
            if (segmentEnd < 0 || segmentEnd > text.size())
                segmentEnd = text.size();
            const QStringView segment = text.sliced(segmentStart, segmentEnd - segmentStart);
            const double full = f.width(segment, points);
            const double visible = f.width(trimmedEnd(segment), points);
            if (lineWidth + visible <= width + kSlack) {
                lineWidth += full;
            } else if (lineStart < segmentStart) {
                addLine(text.sliced(lineStart, segmentStart - lineStart));
                lineStart = segmentStart;
                lineWidth = 0.0;
                continue; // the segment starts the next line
            } else {
                // A word wider than the whole line: broken between its characters.
                for (qsizetype i = segmentStart; i < segmentEnd;) {
                    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < segmentEnd ? 2 : 1;
                    const double w = f.width(text.sliced(i, length), points);
                    if (lineWidth + w > width + kSlack && i > lineStart && !isSpace(text.at(i))) {
                        addLine(text.sliced(lineStart, i - lineStart));
                        lineStart = i;
                        lineWidth = 0.0;
                    }
                    lineWidth += w;
                    i += length;
                }
            }
            segmentStart = segmentEnd;
        }
        if (lineStart < text.size() || out.lines.empty())
            addLine(text.sliced(lineStart));
    }

    // --- placing ----------------------------------------------------------------------------------------

    void setUpSection(const PageSetupData& page)
    {
        m_top = page.topMargin * kTwip;
        m_bottom = (page.pageHeight - page.bottomMargin) * kTwip;
        const int columns = std::max(page.textColumns, 1);
        const double textWidth = (page.pageWidth - page.leftMargin - page.rightMargin) * kTwip;
        const double spacing = columns > 1 ? page.columnSpacing * kTwip : 0.0;
        m_columnWidth = (textWidth - spacing * (columns - 1)) / columns;
        m_columnLeft.clear();
        for (int c = 0; c < columns; ++c)
            m_columnLeft.push_back(page.leftMargin * kTwip + c * (m_columnWidth + spacing));
    }

    PageLayout::Page& page() { return m_layout.m_pages.back(); }

    void newPage()
    {
        m_layout.m_pages.emplace_back();
        m_column = 0;
        m_y = m_top;
    }

    void nextColumn()
    {
        if (m_column + 1 < static_cast<int>(m_columnLeft.size())) {
            ++m_column;
            m_y = m_top;
        } else {
            newPage();
        }
    }

    double left() const { return m_columnLeft[static_cast<size_t>(m_column)]; }

    void drawLines(const Lines& lines, size_t from, size_t to, double boxLeft, double boxWidth, double top)
    {
        double y = top;
        for (size_t i = from; i < to; ++i) {
            double x = boxLeft;
            if (lines.alignment == WordEnum::AlignCenter)
                x += (boxWidth - lines.widths[i]) / 2.0;
            else if (lines.alignment == WordEnum::AlignRight)
                x += boxWidth - lines.widths[i];
            const bool justified =
                lines.wrapped[i] && (lines.alignment == WordEnum::AlignJustify || lines.alignment == WordEnum::NotSet);
            if (justified)
                drawJustified(lines, i, x, y + lines.ascent, boxWidth);
            else if (!lines.lines[i].isEmpty())
                page().texts.push_back(
                    PageLayout::Text{QPointF(x, y + lines.ascent), lines.font, lines.lines[i], lines.color});
            y += lines.lineHeight;
        }
    }

    // A line that the box ended is spread to the box's full width, as the Normal style's justified paragraphs
    // are: the room goes into its blanks, or, in a Chinese line without blanks, between its characters; a
    // line of Latin letters or digits without blanks stays as it is.
    void drawJustified(const Lines& lines, size_t i, double x, double baseline, double boxWidth)
    {
        const QString& line = lines.lines[i];
        const double room = std::max(boxWidth - lines.widths[i], 0.0);
        std::vector<QStringView> pieces;
        const bool blanks = line.contains(u' ');
        if (!blanks && !hasIdeograph(line)) {
            page().texts.push_back(PageLayout::Text{QPointF(x, baseline), lines.font, line});
            return;
        }
        if (blanks) {
            for (const QStringView word : QStringView(line).split(u' '))
                pieces.push_back(word);
        } else {
            for (qsizetype at = 0; at < line.size();) {
                const qsizetype length = line.at(at).isHighSurrogate() && at + 1 < line.size() ? 2 : 1;
                pieces.push_back(QStringView(line).sliced(at, length));
                at += length;
            }
        }
        const double gap = pieces.size() > 1 ? room / static_cast<double>(pieces.size() - 1) : 0.0;
        const double blank = blanks ? lines.face->width(u" ", lines.points) : 0.0;
        for (const QStringView piece : pieces) {
            if (!piece.isEmpty())
                page().texts.push_back(PageLayout::Text{QPointF(x, baseline), lines.font, piece.toString()});
            x += lines.face->width(piece, lines.points) + blank + gap;
        }
    }

    void paragraph(const ParagraphData& data)
    {
        if (data.pageBreakBefore)
            newPage();
        const Lines lines = lay(data.text, data.font, data.alignment, m_columnWidth);
        for (size_t i = 0; i < lines.lines.size(); ++i) {
            if (m_y + lines.lineHeight > m_bottom + kSlack && m_y > m_top)
                nextColumn();
            drawLines(lines, i, i + 1, left(), m_columnWidth, m_y);
            m_y += lines.lineHeight;
        }
    }

    // --- tables -----------------------------------------------------------------------------------------

    // A writing grid: rows exactly as tall as set, each kept whole (moved to the next column when it does not
    // fit), cells spanning columns and rows, each cell's own borders, text centred in its box.
    void fixedTable(const TableData& data)
    {
        const double margin = (data.cellMargin >= 0 ? data.cellMargin : 108) * kTwip;
        std::vector<double> columnLeft(static_cast<size_t>(data.cols) + 1, 0.0);
        for (int c = 0; c < data.cols; ++c)
            columnLeft[static_cast<size_t>(c) + 1] =
                columnLeft[static_cast<size_t>(c)] + data.columnWidths[static_cast<size_t>(c)] * kTwip;
        std::vector<double> rowTop(static_cast<size_t>(data.rows), 0.0);
        for (int r = 0; r < data.rows; ++r) {
            const double height = data.exactRowHeights[static_cast<size_t>(r)] * kTwip;
            if (m_y + height > m_bottom + kSlack && m_y > m_top)
                nextColumn();
            rowTop[static_cast<size_t>(r)] = m_y;
            for (int c = 0; c < data.cols; ++c) {
                const CellData& cell = data.at(r, c);
                if (cell.spanned || cell.continuation)
                    continue;
                const int lastColumn = std::min(c + std::max(cell.colSpan, 1), data.cols);
                const int lastRow = std::min(r + std::max(cell.rowSpan, 1), data.rows);
                double cellHeight = 0.0;
                for (int k = r; k < lastRow; ++k)
                    cellHeight += data.exactRowHeights[static_cast<size_t>(k)] * kTwip;
                const double x0 = left() + columnLeft[static_cast<size_t>(c)];
                const double x1 = left() + columnLeft[static_cast<size_t>(lastColumn)];
                const double y1 = m_y + cellHeight;
                const auto border = [&](int item, const QLineF& line) {
                    const int style = cell.borders[static_cast<size_t>(item)];
                    if (style == WordEnum::LineStyleSingle)
                        page().rules.push_back(line);
                    else if (style == WordEnum::LineStyleDashLargeGap)
                        page().dashedRules.push_back(line);
                };
                addShapes(cell, x0, m_y);
                border(CellTop, QLineF(x0, m_y, x1, m_y));
                border(CellLeft, QLineF(x0, m_y, x0, y1));
                border(CellBottom, QLineF(x0, y1, x1, y1));
                border(CellRight, QLineF(x1, m_y, x1, y1));
                if (cell.fourLines.middle > 0) {
                    fourLines(cell, x0, x1, m_y, margin);
                    continue;
                }
                if (cell.text.isEmpty())
                    continue;
                const double width = std::max(x1 - x0 - 2 * margin, 0.0);
                Lines lines = lay(cell.text, cell.font, cell.alignment, width);
                const double content = lines.lineHeight * static_cast<double>(lines.lines.size());
                double y = m_y;
                if (cell.topSpace > 0)
                    y += cell.topSpace * kTwip;
                else if (cell.verticalAlignment == WordEnum::CellAlignCenter)
                    y += (cellHeight - content) / 2.0;
                else if (cell.verticalAlignment == WordEnum::CellAlignBottom)
                    y += cellHeight - content;
                drawLines(lines, 0, lines.lines.size(), x0 + margin, width, y);
            }
            m_y += data.exactRowHeights[static_cast<size_t>(r)] * kTwip;
        }
    }

    // A cell's shapes, from its top left corner.
    void addShapes(const CellData& cell, double left, double top)
    {
        for (const CellShape& shape : cell.shapes) {
            const QRectF rect(left + shape.left * kTwip, top + shape.top * kTwip, shape.width * kTwip,
                              shape.height * kTwip);
            page().shapes.push_back({rect, &shape});
        }
    }

    // The four lines as a word processor draws the .docx: the cell's top border, then each space's paragraph
    // and the borders between them; the baseline where LibreOffice puts it (FourLines::baselineInMiddle).
    void fourLines(const CellData& cell, double x0, double x1, double top, double margin)
    {
        const FourLines& band = cell.fourLines;
        const double rule = FourLines::RuleTwips * kTwip;
        const double middleTop = top + band.top * kTwip + rule;
        const double bottomTop = middleTop + band.middle * kTwip + rule;
        for (const double y :
             {top, middleTop - rule / 2.0, bottomTop - rule / 2.0, bottomTop + band.bottom * kTwip + rule / 2.0})
            page().colouredRules.push_back({QLineF(x0, y, x1, y), band.color});
        if (cell.text.isEmpty())
            return;
        const double width = std::max(x1 - x0 - 2 * margin, 0.0);
        const Lines lines = lay(cell.text, cell.font, cell.alignment, width);
        const double baseline = middleTop + band.baselineInMiddle();
        double x = x0 + margin;
        if (cell.alignment == WordEnum::AlignCenter)
            x += (width - lines.widths.front()) / 2.0;
        page().texts.push_back(PageLayout::Text{QPointF(x, baseline), lines.font, lines.lines.front(), lines.color});
    }

    void table(const TableData& data)
    {
        if (!data.exactRowHeights.empty()) {
            fixedTable(data);
            return;
        }
        m_table = &data;
        m_cellLeft.assign(static_cast<size_t>(data.cols) + 1, 0.0);
        for (int c = 0; c < data.cols; ++c) {
            const int width =
                c < static_cast<int>(data.columnWidths.size()) ? data.columnWidths[static_cast<size_t>(c)] : 0;
            m_cellLeft[static_cast<size_t>(c) + 1] = m_cellLeft[static_cast<size_t>(c)] + width * kTwip;
        }
        m_ruled = false;
        for (const int style : data.borders)
            m_ruled = m_ruled || style != WordEnum::LineStyleNone;
        m_spans.assign(static_cast<size_t>(data.cols), Span{});

        int headingRows = 0;
        while (headingRows < data.rows && data.headingRows[static_cast<size_t>(headingRows)])
            ++headingRows;
        m_heading.clear();
        for (int r = 0; r < headingRows; ++r)
            m_heading.push_back(rowLines(r, true));

        openPart();
        for (int r = 0; r < data.rows; ++r) {
            placeRow(r, r < headingRows ? m_heading[static_cast<size_t>(r)] : rowLines(r, false), r >= headingRows);
        }
        closePart();
        m_table = nullptr;
    }

    std::vector<Lines> rowLines(int r, bool asHeading)
    {
        std::vector<Lines> cells(static_cast<size_t>(m_table->cols));
        for (int c = 0; c < m_table->cols; ++c) {
            const CellData& cell = m_table->at(r, c);
            if (cell.continuation && !asHeading)
                continue;
            cells[static_cast<size_t>(c)] = lay(cell.text, cell.font, cell.alignment, textWidth(c));
            cells[static_cast<size_t>(c)].verticalAlignment = cell.verticalAlignment;
        }
        return cells;
    }

    double cellLeft(int c) const { return left() + m_cellLeft[static_cast<size_t>(c)]; }
    double cellWidth(int c) const
    {
        return m_cellLeft[static_cast<size_t>(c) + 1] - m_cellLeft[static_cast<size_t>(c)];
    }
    double textWidth(int c) const { return std::max(cellWidth(c) - 2 * kCellMargin, 0.0); }

    bool spansRows(int r, int c, bool asHeading) const { return !asHeading && m_table->at(r, c).rowSpan > 1; }

    // Places row r, split between its lines over as many columns as it needs.
    void placeRow(int r, const std::vector<Lines>& cells, bool body)
    {
        const int cols = m_table->cols;
        const bool asHeading = !body;
        std::vector<size_t> next(static_cast<size_t>(cols), 0);
        bool firstPart = true;
        while (true) {
            double need = 0.0;
            for (int c = 0; c < cols; ++c) {
                const Lines& cell = cells[static_cast<size_t>(c)];
                if (cell.lines.empty() || spansRows(r, c, asHeading))
                    continue;
                need = std::max(need, cell.lineHeight *
                                          static_cast<double>(cell.lines.size() - next[static_cast<size_t>(c)]));
            }
            const double room = m_bottom - m_y - PageLayout::RuleWidth;
            std::vector<size_t> upTo(static_cast<size_t>(cols));
            double height = need;
            if (need > room + kSlack) {
                // As many whole lines of each cell as the column still holds.
                bool progress = false;
                bool rest = false;
                height = 0.0;
                for (int c = 0; c < cols; ++c) {
                    const Lines& cell = cells[static_cast<size_t>(c)];
                    size_t& from = next[static_cast<size_t>(c)];
                    size_t fit = from;
                    if (!cell.lines.empty() && !spansRows(r, c, asHeading)) {
                        while (fit < cell.lines.size() &&
                               cell.lineHeight * static_cast<double>(fit + 1 - from) <= room + kSlack)
                            ++fit;
                        progress = progress || fit > from;
                        rest = rest || fit < cell.lines.size();
                        height = std::max(height, cell.lineHeight * static_cast<double>(fit - from));
                    }
                    upTo[static_cast<size_t>(c)] = fit;
                }
                const bool columnEmpty = !m_bodyInColumnPlaced;
                if (!(body && progress && rest) && !columnEmpty) {
                    breakTable();
                    continue;
                }
                if (!(body && progress && rest)) {
                    // Taller than a whole column: it goes where it is, as a word processor must.
                    height = need;
                    for (int c = 0; c < cols; ++c)
                        upTo[static_cast<size_t>(c)] = cells[static_cast<size_t>(c)].lines.size();
                }
            } else {
                for (int c = 0; c < cols; ++c)
                    upTo[static_cast<size_t>(c)] = cells[static_cast<size_t>(c)].lines.size();
            }
            placeFragment(r, cells, next, upTo, height + PageLayout::RuleWidth, asHeading, firstPart);
            firstPart = false;
            bool done = true;
            for (int c = 0; c < cols; ++c) {
                next[static_cast<size_t>(c)] = upTo[static_cast<size_t>(c)];
                done = done && next[static_cast<size_t>(c)] >= cells[static_cast<size_t>(c)].lines.size();
            }
            if (done)
                return;
            breakTable();
        }
    }

    void placeFragment(int r, const std::vector<Lines>& cells, const std::vector<size_t>& from,
                       const std::vector<size_t>& to, double height, bool asHeading, bool firstPart)
    {
        const int cols = m_table->cols;
        const double top = m_y;
        const double inner = top + PageLayout::RuleWidth / 2.0;
        const double innerHeight = height - PageLayout::RuleWidth;
        double ruleFrom = -1.0;
        for (int c = 0; c < cols; ++c) {
            const CellData& data = m_table->at(r, c);
            Span& span = m_spans[static_cast<size_t>(c)];
            const bool covered = !asHeading && data.continuation;
            if (!asHeading && !covered)
                flushSpan(c);
            // The top rule of each cell that begins here; a merged cell has none between its rows.
            const bool ruleHere = !covered || !m_bodyInColumnPlaced;
            if (ruleHere && ruleFrom < 0)
                ruleFrom = cellLeft(c);
            if ((!ruleHere || c + 1 == cols) && ruleFrom >= 0) {
                rule(QLineF(ruleFrom, top, ruleHere ? cellLeft(c) + cellWidth(c) : cellLeft(c), top));
                ruleFrom = -1.0;
            }
            if (covered) {
                if (span.active)
                    span.bottom = top + height;
                continue;
            }
            if (firstPart && !asHeading)
                addShapes(data, cellLeft(c), top);
            const Lines& cell = cells[static_cast<size_t>(c)];
            if (spansRows(r, c, asHeading)) {
                span.active = true;
                span.drawn = false;
                span.lines = cell;
                span.top = top;
                span.bottom = top + height;
                span.left = cellLeft(c) + kCellMargin;
                span.width = textWidth(c);
                continue;
            }
            const size_t first = from[static_cast<size_t>(c)];
            const size_t last = to[static_cast<size_t>(c)];
            if (first >= last)
                continue;
            double y = inner;
            const double content = cell.lineHeight * static_cast<double>(last - first);
            if (firstPart && last == cell.lines.size()) {
                if (cell.verticalAlignment == WordEnum::CellAlignCenter)
                    y += (innerHeight - content) / 2.0;
                else if (cell.verticalAlignment == WordEnum::CellAlignBottom)
                    y += innerHeight - content;
            }
            drawLines(cell, first, last, cellLeft(c) + kCellMargin, textWidth(c), y);
        }
        m_y = top + height;
        if (!asHeading)
            m_bodyInColumnPlaced = true;
        if (r + 1 == m_table->rows) {
            for (int c = 0; c < cols; ++c)
                flushSpan(c);
        }
    }

    void flushSpan(int c)
    {
        Span& span = m_spans[static_cast<size_t>(c)];
        if (!span.active)
            return;
        if (!span.drawn) {
            const double content = span.lines.lineHeight * static_cast<double>(span.lines.lines.size());
            double y = span.top + PageLayout::RuleWidth / 2.0;
            if (span.lines.verticalAlignment == WordEnum::CellAlignCenter)
                y += (span.bottom - span.top - PageLayout::RuleWidth - content) / 2.0;
            drawLines(span.lines, 0, span.lines.lines.size(), span.left, span.width, y);
        }
        span = Span{};
    }

    void rule(const QLineF& line)
    {
        if (m_ruled)
            page().rules.push_back(line);
    }

    void openPart()
    {
        m_partTop = m_y;
        m_bodyInColumnPlaced = false;
    }

    // The table's part in this column ends: its outer rules, then the heading rows again in the next column.
    void closePart()
    {
        for (int c = 0; c < m_table->cols; ++c) {
            Span& span = m_spans[static_cast<size_t>(c)];
            if (span.active && !span.drawn)
                flushSpanKeepingActive(c);
        }
        if (m_y > m_partTop) {
            const double right = cellLeft(m_table->cols - 1) + cellWidth(m_table->cols - 1);
            rule(QLineF(cellLeft(0), m_y, right, m_y));
            for (int c = 0; c <= m_table->cols; ++c) {
                const double x = c < m_table->cols ? cellLeft(c) : right;
                rule(QLineF(x, m_partTop, x, m_y));
            }
        }
    }

    void flushSpanKeepingActive(int c)
    {
        Span keep = m_spans[static_cast<size_t>(c)];
        flushSpan(c);
        keep.drawn = true;
        m_spans[static_cast<size_t>(c)] = keep;
    }

    void breakTable()
    {
        closePart();
        nextColumn();
        openPart();
        for (size_t h = 0; h < m_heading.size(); ++h) {
            std::vector<size_t> from(static_cast<size_t>(m_table->cols), 0);
            std::vector<size_t> to(static_cast<size_t>(m_table->cols));
            double need = 0.0;
            for (int c = 0; c < m_table->cols; ++c) {
                const Lines& cell = m_heading[h][static_cast<size_t>(c)];
                to[static_cast<size_t>(c)] = cell.lines.size();
                need = std::max(need, cell.lineHeight * static_cast<double>(cell.lines.size()));
            }
            placeFragment(static_cast<int>(h), m_heading[h], from, to, need + PageLayout::RuleWidth, true, true);
        }
    }

    PageLayout& m_layout;
    std::map<QString, std::unique_ptr<Face>> m_faces;
    std::map<std::pair<QString, double>, int> m_fontIndex;

    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_columnWidth = 0.0;
    std::vector<double> m_columnLeft;
    int m_column = 0;
    double m_y = 0.0;

    const TableData* m_table = nullptr;
    std::vector<double> m_cellLeft;
    std::vector<std::vector<Lines>> m_heading;
    std::vector<Span> m_spans;
    bool m_ruled = false;
    double m_partTop = 0.0;
    bool m_bodyInColumnPlaced = false;
};

PageLayout::PageLayout(const WordDocument& document)
{
    PageLayoutBuilder(*this).build(document);
}
