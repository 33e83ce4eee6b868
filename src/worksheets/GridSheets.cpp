#include "worksheets/GridSheets.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"
#include "pinyin/PinyinSource.h"
#include "strokes/StrokeDrawing.h"
#include "worksheets/GridFaceMetrics.h"
#include "worksheets/SheetPages.h"

#include <algorithm>
#include <optional>

namespace {
constexpr int kBandLineColor = 0xA6A6A6;
const QString kSeparatorFace = QStringLiteral("宋体");
constexpr int kSeparatorHalfPoints = 12;
constexpr int kTracingGrey = 0xB0B0B0;
constexpr int kGuideColor = 0x000000;
constexpr int kStripFrameColor = 0x808080;

int rgb(const StrokeColour& colour)
{
    return colour.red << 16 | colour.green << 8 | colour.blue;
}

// Each stroke's outline in the data's own 1024-unit box, made once for every box that draws it: the paths below
// share these, however many boxes of the stroke order and copies draw a stroke.
std::vector<QList<PathStep>> strokeOutlines(const CharacterStrokes& strokes)
{
    std::vector<QList<PathStep>> outlines;
    outlines.reserve(strokes.strokes.size());
    for (const Stroke& stroke : strokes.strokes) {
        ShapePath path;
        path.steps.reserve(static_cast<qsizetype>(stroke.outline.size()));
        for (const OutlineStep& step : stroke.outline) {
            switch (step.kind) {
            case OutlineStep::Kind::Move:
                path.moveTo(step.x[0], step.y[0]);
                break;
            case OutlineStep::Kind::Line:
                path.lineTo(step.x[0], step.y[0]);
                break;
            case OutlineStep::Kind::Quadratic:
                path.quadTo(step.x[0], step.y[0], step.x[1], step.y[1]);
                break;
            case OutlineStep::Kind::Cubic:
                path.cubicTo(step.x[0], step.y[0], step.x[1], step.y[1], step.x[2], step.y[2]);
                break;
            case OutlineStep::Kind::Close:
                path.close();
                break;
            }
        }
        outlines.push_back(std::move(path.steps));
    }
    return outlines;
}

// Strokes as one shape's paths, each stroke a path of its own (see FilledPath); neighbouring strokes of one colour
// share a shape in the .docx.
ShapePath strokePath(const QList<PathStep>& outline, int fill)
{
    ShapePath path;
    path.steps = outline;
    path.fillColor = fill;
    return path;
}

// The data's whole em box, so that the coordinates stay its own whole numbers.
constexpr StrokeBox kEmBox{0.0f, 0.0f, 1024.0f};

CellShape strokeShape(std::vector<ShapePath> paths, int left, int top, int side)
{
    CellShape shape;
    shape.boxWidth = kEmBox.size;
    shape.boxHeight = kEmBox.size;
    shape.left = left;
    shape.top = top;
    shape.width = side;
    shape.height = side;
    shape.paths = std::move(paths);
    return shape;
}

// The stroke-order row of one character: its stroke count, then a small box for each stroke with the character
// built up to it (the strokes before in light grey, the new one dark), all on one line.
CellData strokeStripCell(const std::vector<QList<PathStep>>& outlines, const GridGeometry& geometry)
{
    const int count = static_cast<int>(outlines.size());
    const int side = geometry.strokeBox(count) / 2 * 2;
    const int top = (geometry.strokeStrip - side) / 2;
    const int left = GridGeometry::StrokeCountTwips;
    CellData cell;
    cell.text = QStringLiteral("笔画数：%1").arg(count);
    cell.font = CharFormat{GridCharacterFace(), GridGeometry::StrokeCountHalfPoints};
    cell.alignment = WordEnum::AlignLeft;
    cell.verticalAlignment = WordEnum::CellAlignTop;
    cell.topSpace = std::max((geometry.strokeStrip - CharacterLineTwips(cell.font.halfPoints)) / 2, 0);

    // The small boxes in the sheet's own guides, in twips of the strip: one frame, then the guides of all boxes.
    ShapePath frame;
    frame.strokeColor = kStripFrameColor;
    frame.strokeWidth = 0.5;
    const int width = count * side;
    frame.moveTo(0, 0).lineTo(width, 0).lineTo(width, side).lineTo(0, side).close();
    ShapePath guides;
    guides.strokeColor = kStripFrameColor;
    guides.strokeWidth = 0.25;
    guides.dash = ShapePath::Dash::Dashed;
    const int half = side / 2;
    for (int k = 0; k < count; ++k) {
        const int x = k * side;
        if (k > 0)
            frame.moveTo(x, 0).lineTo(x, side);
        guides.moveTo(x + half, 0).lineTo(x + half, side).moveTo(x, half).lineTo(x + side, half);
        if (geometry.guides == BoxGuides::Mi)
            guides.moveTo(x, 0).lineTo(x + side, side).moveTo(x + side, 0).lineTo(x, side);
    }
    CellShape boxes;
    boxes.boxWidth = width;
    boxes.boxHeight = side;
    boxes.left = left;
    boxes.top = top;
    boxes.width = width;
    boxes.height = side;
    boxes.paths = {guides, frame};
    cell.shapes.push_back(std::move(boxes));

    // The character a twelfth of the box in from each side, so that its strokes keep off the frame.
    const int inset = side / 12;
    for (int k = 1; k <= count; ++k) {
        std::vector<ShapePath> paths;
        for (const BuildUpStroke& stroke : buildUp(count, k))
            paths.push_back(strokePath(outlines[static_cast<size_t>(stroke.stroke)], rgb(stroke.fill)));
        cell.shapes.push_back(
            strokeShape(std::move(paths), left + (k - 1) * side + inset, top + inset, side - 2 * inset));
    }
    return cell;
}

using WordEnum::LineStyleDashLargeGap;
using WordEnum::LineStyleSingle;

// 30 points in a 15 mm box, in proportion in the others, in whole points.
int characterHalfPoints(const GridGeometry& geometry)
{
    return geometry.box * 30 / 850 * 2;
}

void appendSeparator(WordDocument& document, bool newPage)
{
    ParagraphData separator;
    separator.font = CharFormat{kSeparatorFace, kSeparatorHalfPoints};
    separator.pageBreakBefore = newPage;
    document.appendParagraph(separator);
}

// A line of boxes under construction: columns of half boxes and gaps, the pinyin band and the two halves.
class GridLineTable
{
public:
    explicit GridLineTable(const GridGeometry& geometry) : m_geometry(geometry) {}

    // Adds `boxes` empty boxes with `pinyin` over them, the band `pad` twips wider at each side
    // (GridGeometry::sidePad); returns the first half-box column.
    int addGroup(int boxes, const QString& pinyin, int pad = 0)
    {
        const int bandStart = static_cast<int>(m_widths.size());
        if (pad > 0)
            m_widths.push_back(pad);
        const int first = static_cast<int>(m_widths.size());
        for (int i = 0; i < 2 * boxes; ++i)
            m_widths.push_back(m_geometry.box / 2);
        if (pad > 0)
            m_widths.push_back(pad);
        m_pinyin.push_back({bandStart, static_cast<int>(m_widths.size()) - bandStart, first, 2 * boxes, pinyin});
        return first;
    }
    void addGap() { m_widths.push_back(m_geometry.gap); }
    // The box starting at this half-box column holds a character, drawn over its guide lines.
    void fill(int column, const QString& character, int color) { m_filled.push_back({column, character, color, {}}); }
    // The box holds a drawing of the character instead of its text.
    void draw(int column, const CellShape& character) { m_filled.push_back({column, QString(), CharFormat::NoColor, character}); }
    // The stroke-order row above the band (GridGeometry::strokeStrip): one cell across the line.
    void setStrip(CellData strip) { m_strip = std::move(strip); }

    // Hands the line to the document, its drawings moved rather than copied: a line of drawn characters holds
    // tens of thousands of points.
    void appendTo(WordDocument& document) &&
    {
        TableData table;
        // The stroke-order row, when the sheet has one, stands above the band: the rows below it start at `b`.
        const int b = m_geometry.strokeStrip > 0 ? 1 : 0;
        table.rows = 3 + b;
        table.cols = static_cast<int>(m_widths.size());
        table.columnWidths = m_widths;
        table.cells.resize(static_cast<size_t>(table.rows) * static_cast<size_t>(table.cols));
        table.exactRowHeights = {m_geometry.pinyinBand, m_geometry.box / 2, m_geometry.box - m_geometry.box / 2};
        if (b > 0) {
            table.exactRowHeights.insert(table.exactRowHeights.begin(), m_geometry.strokeStrip);
            CellData& strip = table.at(0, 0);
            strip = std::move(m_strip);
            strip.colSpan = table.cols;
            for (int c = 1; c < table.cols; ++c)
                table.at(0, c).spanned = table.at(0, c).continuation = true;
        }
        table.cellMargin = 0;
        for (const Band& band : m_pinyin) {
            // One cell of the band row spans the group; the gaps between groups stay cells of their own.
            for (int c = band.column + 1; c < band.column + band.columns; ++c)
                table.at(b, c).spanned = table.at(b, c).continuation = true;
            CellData& cell = table.at(b, band.column);
            cell.colSpan = band.columns;
            cell.text = band.pinyin;
            cell.font = CharFormat{GridPinyinFace(), m_geometry.pinyinHalfPoints()};
            cell.alignment = WordEnum::AlignCenter;
            cell.verticalAlignment = WordEnum::CellAlignBottom;
            if (m_geometry.fourLines() && !band.pinyin.isEmpty()) {
                cell.fourLines =
                    FourLines{m_geometry.bandTop, m_geometry.bandMiddle, m_geometry.bandBottom, kBandLineColor};
            }
            for (int c = band.firstBox; c < band.firstBox + band.boxColumns; ++c) {
                // Each half box: outer sides solid, the sides at the box's centre dashed.
                const bool leftHalf = (c - band.firstBox) % 2 == 0;
                for (int r = b + 1; r <= b + 2; ++r) {
                    CellData& half = table.at(r, c);
                    half.borders[CellTop] = r == b + 1 ? LineStyleSingle : LineStyleDashLargeGap;
                    half.borders[CellBottom] = r == b + 2 ? LineStyleSingle : LineStyleDashLargeGap;
                    half.borders[CellLeft] = leftHalf ? LineStyleSingle : LineStyleDashLargeGap;
                    half.borders[CellRight] = leftHalf ? LineStyleDashLargeGap : LineStyleSingle;
                }
            }
        }
        // A box with a character is one merged cell (a character cannot stand across cell borders), and so is every
        // box of 米字格, whose diagonals cross the box: its guides are a shape behind the character.
        std::vector<Filled> merged = std::move(m_filled);
        if (m_geometry.guides == BoxGuides::Mi) {
            for (const Band& band : m_pinyin) {
                for (int c = band.firstBox; c < band.firstBox + band.boxColumns; c += 2) {
                    const bool filled =
                        std::any_of(merged.begin(), merged.end(), [c](const Filled& f) { return f.column == c; });
                    if (!filled)
                        merged.push_back({c, QString(), CharFormat::NoColor, {}});
                }
            }
        }
        for (Filled& filled : merged) {
            for (int r = b + 1; r <= b + 2; ++r) {
                CellData& head = table.at(r, filled.column);
                head.colSpan = 2;
                head.borders = {LineStyleSingle, LineStyleSingle, LineStyleSingle, LineStyleSingle};
                CellData& covered = table.at(r, filled.column + 1);
                covered.spanned = covered.continuation = true;
                covered.borders = head.borders;
            }
            CellData& box = table.at(b + 1, filled.column);
            box.rowSpan = 2;
            box.text = filled.character;
            box.font = CharFormat{GridCharacterFace(), characterHalfPoints(m_geometry), filled.color};
            box.alignment = WordEnum::AlignCenter;
            // Its guides are placed from the cell's top, so the character stands there too, lowered to the middle
            // by an empty line (CellData::shapes).
            box.verticalAlignment = WordEnum::CellAlignTop;
            box.topSpace = std::max((m_geometry.box - CharacterLineTwips(box.font.halfPoints)) / 2, 0);
            box.shapes = {BoxGuideShape(m_geometry)};
            if (filled.drawing)
                box.shapes.push_back(std::move(*filled.drawing));
            table.at(b + 2, filled.column).continuation = true;
        }
        document.appendTable(std::move(table));
    }

private:
    struct Band
    {
        int column;  // the band's, from its left pad
        int columns; // the band's, pads included
        int firstBox;
        int boxColumns;
        QString pinyin;
    };
    struct Filled
    {
        int column;
        QString character;
        int color;
        std::optional<CellShape> drawing;
    };

    const GridGeometry& m_geometry;
    CellData m_strip;
    std::vector<int> m_widths;
    std::vector<Band> m_pinyin;
    std::vector<Filled> m_filled;
};
} // namespace

CellShape BoxGuideShape(const GridGeometry& geometry)
{
    // In the box's own twips: the centre lines, and for 米字格 the diagonals, dashed as the borders of the
    // empty 田字格 boxes are.
    const double side = geometry.box;
    const double middle = side / 2.0;
    ShapePath guides;
    guides.strokeColor = kGuideColor;
    guides.strokeWidth = 0.5;
    guides.dash = ShapePath::Dash::Dashed;
    guides.moveTo(middle, 0).lineTo(middle, side).moveTo(0, middle).lineTo(side, middle);
    if (geometry.guides == BoxGuides::Mi)
        guides.moveTo(0, 0).lineTo(side, side).moveTo(side, 0).lineTo(0, side);
    CellShape shape;
    shape.boxWidth = side;
    shape.boxHeight = side;
    shape.width = geometry.box;
    shape.height = geometry.box;
    shape.paths = {guides};
    return shape;
}

int PinyinTwips(const QString& pinyin, const GridGeometry& geometry)
{
    return PinyinTextTwips(pinyin, GridPinyinFace(), geometry.pinyinHalfPoints());
}

QString PinyinInWord(const QString& character, const QString& word, const PinyinOf& pinyin)
{
    const QStringList characters = ChineseCharacters(word);
    const QStringList syllables = pinyin(word).split(u' ', Qt::SkipEmptyParts);
    if (characters.join(QString()) == word && syllables.size() == characters.size()) {
        const qsizetype at = characters.indexOf(character);
        if (at >= 0)
            return syllables.at(at);
    }
    return pinyin(character);
}

void AppendPinyinGrid(WordDocument& document, const QStringList& words, const PinyinOf& pinyin,
                      const GridGeometry& geometry)
{
    std::vector<int> boxes;
    QStringList pinyinOfWords;
    std::vector<int> pinyinTwips;
    for (const QString& word : words) {
        boxes.push_back(static_cast<int>(ChineseCharacters(word).size()));
        pinyinOfWords << (boxes.back() > 0 ? pinyin(word) : QString());
        pinyinTwips.push_back(PinyinTwips(pinyinOfWords.constLast(), geometry));
    }
    const std::vector<GridLine> lines = LayOutWordGroups(boxes, geometry, pinyinTwips);
    int page = 0;
    for (const GridLine& line : lines) {
        appendSeparator(document, line.page != page);
        page = line.page;
        GridLineTable table(geometry);
        for (size_t g = 0; g < line.groups.size(); ++g) {
            if (g > 0)
                table.addGap();
            const GridGroup& group = line.groups[g];
            table.addGroup(group.boxes, pinyinOfWords.at(group.item), group.pad);
        }
        std::move(table).appendTo(document);
    }
}

void AppendTracingRows(WordDocument& document, const QStringList& words, const PinyinOf& pinyin, int tracing,
                       const GridGeometry& lineGeometry)
{
    // Every row has its stroke-order strip, empty for a character without stroke data, so that all rows are as
    // tall and the pages end where PagesOfLines says.
    const GridGeometry geometry = lineGeometry.withStrokeStrip();
    const StrokeTable& strokeTable = StrokeTable::builtIn();
    const int em = characterHalfPoints(geometry) * 10;
    const int emAt = (geometry.box - em) / 2;
    const std::vector<TracingRow> rows = TracingRows(words);
    const std::vector<int> pages = PagesOfLines(static_cast<int>(rows.size()), geometry);
    int page = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        appendSeparator(document, pages[i] != page);
        page = pages[i];
        const TracingRow& row = rows[i];
        // A character card shows the character's own reading; the word decides which one (长 of 长大 is zhǎng).
        const QString syllable = OwnReading(row.character, PinyinInWord(row.character, words.at(row.word), pinyin));
        // Pinyin wider than the model's box widens its band; the copies follow after it, as many as still fit.
        const int pad = geometry.sidePad(1, PinyinTwips(syllable, geometry));
        const int boxes = (geometry.lineWidth - 2 * pad) / geometry.box;
        if (boxes < 2) {
            throw ExportError(
                QStringLiteral("“%1”的拼音“%2”太长，一行放不下，无法输出。").arg(row.character, syllable));
        }
        GridLineTable table(geometry);
        const int model = table.addGroup(1, syllable, pad);
        table.fill(model, row.character, CharFormat::NoColor);
        const int copies = table.addGroup(boxes - 1, QString());
        // Copies drawn from the strokes' outlines where the data has the character: the same shapes as in the
        // stroke order, in the em box of the model's text so that they stand where it stands. Otherwise the text.
        const std::optional<CharacterStrokes> strokes =
            row.character.size() <= 2 ? strokeTable.find(row.character.toUcs4().value(0)) : std::nullopt;
        std::optional<CellShape> drawn;
        if (strokes && strokes->strokeCount() > 0) {
            const std::vector<QList<PathStep>> outlines = strokeOutlines(*strokes);
            table.setStrip(strokeStripCell(outlines, geometry));
            std::vector<ShapePath> grey;
            for (const QList<PathStep>& outline : outlines)
                grey.push_back(strokePath(outline, kTracingGrey));
            drawn = strokeShape(std::move(grey), emAt, emAt, em);
        }
        for (int k = 0; k < tracing && k < boxes - 1; ++k) {
            if (drawn)
                table.draw(copies + 2 * k, *drawn);
            else
                table.fill(copies + 2 * k, row.character, kTracingGrey);
        }
        std::move(table).appendTo(document);
    }
}
