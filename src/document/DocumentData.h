#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The plain data behind WordDocument. The handles (WordRange, WordTable, ...) read and change it only through
// the document, which keeps the character positions consistent.

// Word's own numbers for these settings (wdAlignParagraph..., wdCellAlignVertical..., wdLineStyle...), so a
// value means here what it means in Word.
namespace WordEnum {
constexpr int AlignLeft = 0;
constexpr int AlignCenter = 1;
constexpr int AlignRight = 2;
constexpr int AlignJustify = 3;
constexpr int CellAlignTop = 0;
constexpr int CellAlignCenter = 1;
constexpr int CellAlignBottom = 3;
constexpr int LineStyleNone = 0;
constexpr int LineStyleSingle = 1;
constexpr int LineStyleDashLargeGap = 3; // "dashed" in a .docx
constexpr int NotSet = -1;
} // namespace WordEnum

// One uniform character format; an empty name or a zero size leaves the style's default.
struct CharFormat
{
    QString fontName;
    int halfPoints = 0;
    int color = NoColor; // 0xRRGGBB

    static constexpr int NoColor = -1;
    bool operator==(const CharFormat&) const = default;
};

struct PageSetupData
{
    // A4, Word's defaults for a Chinese installation; all in twips.
    int pageWidth = 11906;
    int pageHeight = 16838;
    int topMargin = 1440;
    int bottomMargin = 1440;
    int leftMargin = 1800;
    int rightMargin = 1800;
    int headerDistance = 851;
    int footerDistance = 992;
    int textColumns = 1;
    bool evenlySpaced = true;
    bool lineBetween = false;
    int columnSpacing = 425;
};

struct ParagraphData
{
    QString text; // without the paragraph mark
    CharFormat font;
    int alignment = WordEnum::NotSet;
    bool pageBreakBefore = false;
    // The page setup of the section this paragraph ends, as it was when the section was ended; the next section
    // starts on a new page. Unset for every paragraph but a section's last one (and the document's own last
    // section, whose setup is the document's).
    std::optional<PageSetupData> endsSection;
};

// A cell's own borders, in this order; NotSet leaves the table's.
enum CellBorder
{
    CellTop,
    CellLeft,
    CellBottom,
    CellRight,
    CellBorderCount
};

// Pinyin written on four lines (四线三格) across a cell: the first line is the cell's top edge, the other three
// each close one of the three spaces below it; the text's baseline stands on the third line. In the .docx the
// three spaces are paragraphs of exact height with borders between them, the text in the middle one lowered to
// its line; in a word processor each such border takes RuleTwips beside its paragraph.
struct FourLines
{
    static constexpr int RuleTwips = 10; // the thinnest line, half a point
    int top = 0;                         // the spaces, in twips; middle 0 means no lines
    int middle = 0;
    int bottom = 0;
    int color = 0; // 0xRRGGBB

    bool operator==(const FourLines&) const = default;
    // How far the text is lowered in half-points, a whole number as the .docx writes it. LibreOffice puts the
    // baseline of an exact-height line at four fifths of its height and half a point (a rule) further down; the
    // space's bottom is a fifth lower.
    int loweredHalfPoints() const { return std::max((middle - 25) / 50, 0); }
    // The baseline below the top of the middle space, in points.
    double baselineInMiddle() const { return 0.8 * middle / 20.0 + RuleTwips / 20.0 + loweredHalfPoints() / 2.0; }
};

// A drawing in a table cell, behind its text: paths in a box of coordinates of the shape's own (a stroke outline's
// 1024 units, a writing box's guides), the box stretched over a rectangle placed from the cell's top left corner.
// The .docx has each path as a DrawingML shape anchored in the cell behind the text; Lumo's PDF draws them under
// the cell's text and borders.
// Single precision: a drawn character has tens of thousands of points, and a float holds the whole units of its
// box exactly.
struct PathPoint
{
    float x = 0.0f; // in the shape's own box, y downwards
    float y = 0.0f;
    bool operator==(const PathPoint&) const = default;
};

struct PathStep
{
    enum Kind : std::uint8_t
    {
        Move,  // starts a figure at points[0]
        Line,  // to points[0]
        Quad,  // control points[0], to points[1]
        Cubic, // controls points[0] and points[1], to points[2]
        Close  // back to the figure's start
    };
    Kind kind = Move;
    std::array<PathPoint, 3> points{};
    int pointCount() const { return kind == Close ? 0 : kind == Quad ? 2 : kind == Cubic ? 3 : 1; }
    bool operator==(const PathStep&) const = default;
};

// One path and how it is drawn: a stroke, a fill, or both.
struct ShapePath
{
    static constexpr int NoColor = -1;
    enum class Dash
    {
        Solid,
        Dashed // four widths drawn, three left out (DrawingML's "dash")
    };

    // Shared by copies (a list of Qt's): one stroke's outline is drawn in many boxes of a tracing sheet.
    QList<PathStep> steps;
    int strokeColor = NoColor; // 0xRRGGBB; NoColor draws no outline
    double strokeWidth = 0.5;  // points
    Dash dash = Dash::Solid;
    int fillColor = NoColor; // 0xRRGGBB; NoColor leaves it unfilled (figures filled nonzero)

    ShapePath& moveTo(double x, double y) { return add({PathStep::Move, {{at(x, y), {}, {}}}}); }
    ShapePath& lineTo(double x, double y) { return add({PathStep::Line, {{at(x, y), {}, {}}}}); }
    ShapePath& quadTo(double cx, double cy, double x, double y)
    {
        return add({PathStep::Quad, {{at(cx, cy), at(x, y), {}}}});
    }
    ShapePath& cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
    {
        return add({PathStep::Cubic, {{at(c1x, c1y), at(c2x, c2y), at(x, y)}}});
    }
    ShapePath& close() { return add({PathStep::Close, {}}); }
    bool operator==(const ShapePath&) const = default;

private:
    static PathPoint at(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }
    ShapePath& add(const PathStep& step)
    {
        steps.push_back(step);
        return *this;
    }
};

struct CellShape
{
    double boxWidth = 1024.0; // the paths' own coordinates run from 0 to these
    double boxHeight = 1024.0;
    // Where the box goes, in twips from the cell's top left corner (its edges, not its text): the merged cell's
    // when the cell heads a merge.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<ShapePath> paths;
    bool operator==(const CellShape&) const = default;
};

struct CellData
{
    QString text; // without the end-of-cell mark; CR separates the cell's paragraphs
    CharFormat font;
    int alignment = WordEnum::NotSet;
    int verticalAlignment = WordEnum::NotSet;
    int rowSpan = 1;           // rows this cell covers when it heads a vertical merge
    bool continuation = false; // covered by the cell above: no text, no position of its own
    int colSpan = 1;           // columns this cell covers to its right
    bool spanned = false;      // covered by the cell to its left: not written at all (also a continuation)
    std::array<int, CellBorderCount> borders{WordEnum::NotSet, WordEnum::NotSet, WordEnum::NotSet, WordEnum::NotSet};
    FourLines fourLines; // the text written on four lines; only in tables of exact row heights
    // Drawn behind the text, placed from the cell's top. Word places a cell's drawings from the top of the paragraph
    // that holds them, which vertical centring moves down, and LibreOffice from the cell's top: a cell with shapes
    // keeps its text at the top (WordEnum::CellAlignTop), lowered by topSpace where it should stand lower.
    std::vector<CellShape> shapes;
    // An empty line this tall (twips) above the text, of exact height: in the .docx a paragraph of its own at the
    // cell's top, which holds the cell's shapes. Only in tables of exact row heights.
    int topSpace = 0;
};

// Border items 1 to 6 in Word's order: top, left, bottom, right, inside horizontal, inside vertical.
constexpr int kBorderItems = 6;

struct TableData
{
    int rows = 0;
    int cols = 0;
    std::vector<CellData> cells;   // row-major
    std::vector<int> columnWidths; // twips
    std::array<int, kBorderItems> borders{};
    std::vector<bool> headingRows;
    // Writing grids: each row exactly this tall (twips) and never split; empty means rows as tall as their text.
    std::vector<int> exactRowHeights;
    int cellMargin = -1; // side margin of every cell in twips; -1 keeps Word's
    int blockIndex = 0;

    // Character offsets of the row starts relative to the table's start, valid for rows 0..validRows.
    mutable std::vector<qsizetype> rowStart;
    mutable int validRows = 0;

    CellData& at(int row, int col)
    {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
    }
    const CellData& at(int row, int col) const
    {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
    }
};
