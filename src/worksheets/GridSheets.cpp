#include "worksheets/GridSheets.h"

#include "document/ExportError.h"
#include "document/WordDocument.h"
#include "pinyin/PinyinSource.h"
#include "worksheets/GridFaceMetrics.h"
#include "worksheets/SheetPages.h"

#include <algorithm>

namespace {
constexpr int kBandLineColor = 0xA6A6A6;
const QString kSeparatorFace = QStringLiteral("宋体");
constexpr int kSeparatorHalfPoints = 12;
constexpr int kTracingGrey = 0xB0B0B0;
constexpr int kGuideColor = 0x000000;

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
    void fill(int column, const QString& character, int color) { m_filled.push_back({column, character, color}); }

    void appendTo(WordDocument& document) const
    {
        TableData table;
        table.rows = 3;
        table.cols = static_cast<int>(m_widths.size());
        table.columnWidths = m_widths;
        table.cells.resize(static_cast<size_t>(table.rows) * static_cast<size_t>(table.cols));
        table.exactRowHeights = {m_geometry.pinyinBand, m_geometry.box / 2, m_geometry.box - m_geometry.box / 2};
        table.cellMargin = 0;
        for (const Band& band : m_pinyin) {
            // One cell of the band row spans the group; the gaps between groups stay cells of their own.
            for (int c = band.column + 1; c < band.column + band.columns; ++c)
                table.at(0, c).spanned = table.at(0, c).continuation = true;
            CellData& cell = table.at(0, band.column);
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
                for (int r = 1; r <= 2; ++r) {
                    CellData& half = table.at(r, c);
                    half.borders[CellTop] = r == 1 ? LineStyleSingle : LineStyleDashLargeGap;
                    half.borders[CellBottom] = r == 2 ? LineStyleSingle : LineStyleDashLargeGap;
                    half.borders[CellLeft] = leftHalf ? LineStyleSingle : LineStyleDashLargeGap;
                    half.borders[CellRight] = leftHalf ? LineStyleDashLargeGap : LineStyleSingle;
                }
            }
        }
        // A box with a character is one merged cell (a character cannot stand across cell borders), and so is every
        // box of 米字格, whose diagonals cross the box: its guides are a shape behind the character.
        std::vector<Filled> merged = m_filled;
        if (m_geometry.guides == BoxGuides::Mi) {
            for (const Band& band : m_pinyin) {
                for (int c = band.firstBox; c < band.firstBox + band.boxColumns; c += 2) {
                    const bool filled =
                        std::any_of(m_filled.begin(), m_filled.end(), [c](const Filled& f) { return f.column == c; });
                    if (!filled)
                        merged.push_back({c, QString(), CharFormat::NoColor});
                }
            }
        }
        for (const Filled& filled : merged) {
            for (int r = 1; r <= 2; ++r) {
                CellData& head = table.at(r, filled.column);
                head.colSpan = 2;
                head.borders = {LineStyleSingle, LineStyleSingle, LineStyleSingle, LineStyleSingle};
                CellData& covered = table.at(r, filled.column + 1);
                covered.spanned = covered.continuation = true;
                covered.borders = head.borders;
            }
            CellData& box = table.at(1, filled.column);
            box.rowSpan = 2;
            box.text = filled.character;
            box.font = CharFormat{GridCharacterFace(), characterHalfPoints(m_geometry), filled.color};
            box.alignment = WordEnum::AlignCenter;
            // Its guides are placed from the cell's top, so the character stands there too, lowered to the middle
            // by an empty line (CellData::shapes).
            box.verticalAlignment = WordEnum::CellAlignTop;
            box.topSpace = std::max((m_geometry.box - CharacterLineTwips(box.font.halfPoints)) / 2, 0);
            box.shapes = {BoxGuideShape(m_geometry)};
            table.at(2, filled.column).continuation = true;
        }
        document.appendTable(table);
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
    };

    const GridGeometry& m_geometry;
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
        table.appendTo(document);
    }
}

void AppendTracingRows(WordDocument& document, const QStringList& words, const PinyinOf& pinyin, int tracing,
                       const GridGeometry& geometry)
{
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
        for (int k = 0; k < tracing && k < boxes - 1; ++k)
            table.fill(copies + 2 * k, row.character, kTracingGrey);
        table.appendTo(document);
    }
}
