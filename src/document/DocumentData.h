#pragma once

#include <QString>

#include <algorithm>
#include <array>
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
