/*
 * Checks the in-memory document model, where all content shares one run of character positions:
 * each paragraph ends in \r, each table cell in \r\a, and each table row adds its own end mark.
 * Most tests build a title paragraph and then a table, change text or formatting through ranges,
 * and read back text, positions, block order or formatting. Vertical cell merges go through a
 * selection set to character positions. Misuse such as an index out of range or an unknown enum
 * value must throw ExportError.
 */
#include "document/WordDocument.h"

#include "document/ExportError.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// This is what an empty cell reads back as: the \r of its paragraph and the \a of the cell end,
// two positions in all.
const QString kEnd = u"\r\a"_s;

// A document as the worksheets build it: a title paragraph, then a table at the closing paragraph.
struct TitledTable
{
    // This member is declared before table so that it is constructed first, because the
    // initializer of table calls make on it.
    WordDocument doc;
    WordTable table;

    TitledTable(int rows, int cols) : table(make(doc, rows, cols)) {}

    // Inserts the title before the closing paragraph, then anchors the table at the last
    // paragraph, which is that closing paragraph. The result is title, table, closing paragraph.
    static WordTable make(WordDocument& doc, int rows, int cols)
    {
        doc.range().insertAfter(u"标题\r"_s);
        return doc.addTable(doc.paragraph(doc.paragraphCount()), rows, cols);
    }
};

TEST(WordDocumentTest, NewDocumentHoldsOnlyTheClosingParagraph)
{
    WordDocument doc;
    EXPECT_EQ(doc.paragraphCount(), 1);
    // The closing paragraph mark takes position 0..1 even in an empty document.
    EXPECT_EQ(doc.range().text(), u"\r"_s);
    EXPECT_EQ(doc.range().start(), 0);
    EXPECT_EQ(doc.range().end(), 1);
    EXPECT_EQ(doc.tableCount(), 0);
}

TEST(WordDocumentTest, InsertAfterTheWholeDocumentGoesBeforeTheClosingMark)
{
    WordDocument doc;
    doc.range().insertAfter(u"标题\r"_s);
    ASSERT_EQ(doc.paragraphCount(), 2);
    EXPECT_EQ(doc.paragraph(1).text(), u"标题\r"_s);
    EXPECT_EQ(doc.paragraph(2).text(), u"\r"_s);

    // Text that does not end in \r joins the closing paragraph. 二 starts paragraph 3, so after
    // 标题\r (0..3) and 一\r (3..5) that paragraph is 二\r at 5..7.
    doc.range().insertAfter(u"一\r二"_s);
    ASSERT_EQ(doc.paragraphCount(), 3);
    EXPECT_EQ(doc.range().text(), u"标题\r一\r二\r"_s);
    EXPECT_EQ(doc.paragraph(3).start(), 5);
    EXPECT_EQ(doc.paragraph(3).end(), 7);
}

TEST(WordDocumentTest, FormattingTheTitleLeavesTheClosingParagraphAtItsDefaults)
{
    WordDocument doc;
    doc.range().insertAfter(u"标题\r"_s);
    // With two paragraphs, paragraphCount() - 1 is 1, the title, so none of this formatting may
    // reach the closing paragraph.
    WordRange title = doc.paragraph(doc.paragraphCount() - 1);
    title.setFontName(u"黑体"_s);
    title.setFontSize(18);
    title.setAlignment(WordEnum::AlignCenter);

    EXPECT_EQ(doc.paragraph(1).fontName(), u"黑体"_s);
    EXPECT_EQ(doc.paragraph(1).fontSize(), 18.0);
    EXPECT_EQ(doc.paragraph(1).alignment(), WordEnum::AlignCenter);
    // A property that was never set reads back as an empty name, a size of 0 and NotSet.
    EXPECT_EQ(doc.paragraph(2).fontName(), QString());
    EXPECT_EQ(doc.paragraph(2).fontSize(), 0.0);
    EXPECT_EQ(doc.paragraph(2).alignment(), WordEnum::NotSet);
}

TEST(WordDocumentTest, TableAtTheLastParagraphFollowsTheTitleAndPrecedesTheClosingParagraph)
{
    TitledTable t(2, 3);
    // blocks() lists the top-level content in order. The table is not counted as a paragraph, so
    // paragraphCount stays at 2.
    const auto& blocks = t.doc.blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].kind, WordDocument::Block::Paragraph);
    EXPECT_EQ(blocks[1].kind, WordDocument::Block::Table);
    EXPECT_EQ(blocks[2].kind, WordDocument::Block::Paragraph);
    EXPECT_EQ(t.doc.paragraphCount(), 2);
    EXPECT_EQ(t.doc.paragraph(2).text(), u"\r"_s);
    EXPECT_EQ(t.table.rowCount(), 2);
    EXPECT_EQ(t.table.columnCount(), 3);
}

TEST(WordDocumentTest, CellTextReadsBackWithItsEndMark)
{
    TitledTable t(2, 2);
    WordRange cell = t.table.cell(2, 1).range();
    EXPECT_EQ(cell.text(), kEnd);
    // setText replaces the cell content but keeps its end marks, and insertAfter adds text before
    // those marks. An empty text brings back the bare marks.
    cell.setText(u"计划"_s);
    EXPECT_EQ(cell.text(), u"计划\r\a"_s);
    cell.insertAfter(u"书"_s);
    EXPECT_EQ(cell.text(), u"计划书\r\a"_s);
    cell.setText(QString());
    EXPECT_EQ(cell.text(), kEnd);
    // Two rows of two empty cells give four cell marks and two row marks, which is six \r\a pairs.
    EXPECT_EQ(t.table.range().text(), u"\r\a\r\a\r\a\r\a\r\a\r\a"_s);
}

TEST(WordDocumentTest, PositionsCountTextAndMarks)
{
    // Title "标题" + mark: 0..3. Each cell takes its text and one end mark, each row one more.
    TitledTable t(2, 3);
    // Only cell 2,2 gets text, so it is the one cell three positions long (8..11).
    t.table.cell(2, 2).range().setText(u"计划"_s);

    struct Expected
    {
        int row, col;
        qsizetype start, end;
    };
    const Expected cells[] = {
        {1, 1, 3, 4}, {1, 2, 4, 5}, {1, 3, 5, 6}, {2, 1, 7, 8}, {2, 2, 8, 11}, {2, 3, 11, 12},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << e.row << "," << e.col);
        EXPECT_EQ(t.table.cell(e.row, e.col).range().start(), e.start);
        EXPECT_EQ(t.table.cell(e.row, e.col).range().end(), e.end);
    }
    EXPECT_EQ(t.table.range().start(), 3);
    EXPECT_EQ(t.table.range().end(), 13);
    EXPECT_EQ(t.doc.paragraph(2).start(), 13);
    // The closing paragraph follows the last row mark at 13, so the document ends at 14.
    EXPECT_EQ(t.doc.range().end(), 14);

    // A change early in the table moves everything after it, and only that.
    t.table.cell(1, 1).range().setText(u"*"_s);
    // Writing * into the empty cell 1,1 adds one position. Cell 1,2 moves from 4 to 5, cell 2,3
    // now ends at 13 instead of 12, and the document ends at 15.
    EXPECT_EQ(t.table.cell(1, 1).range().start(), 3);
    EXPECT_EQ(t.table.cell(1, 2).range().start(), 5);
    EXPECT_EQ(t.table.cell(2, 3).range().end(), 13);
    EXPECT_EQ(t.doc.range().end(), 15);
}

TEST(WordDocumentTest, SelectionMergesTheCellsItCoversIntoTheTopCell)
{
    TitledTable t(4, 2);
    const char16_t* texts[] = {u"甲", u"乙", u"", u"丙"};
    for (int r = 1; r <= 4; ++r)
        t.table.cell(r, 1).range().setText(QString::fromUtf16(texts[r - 1]));

    WordSelection selection = t.doc.selection();
    // cellsItem takes a row number within the column, so this selection runs from the start of row
    // 1 to the end of row 3.
    selection.setStart(t.table.column(1).cellsItem(1).range().start());
    selection.setEnd(t.table.column(1).cellsItem(3).range().end());
    selection.cellsMerge();

    const WordCell merged = t.table.cell(1, 1);
    EXPECT_EQ(merged.rowSpan(), 3);
    // Word keeps the content of every non-empty cell, one paragraph each.
    EXPECT_EQ(merged.range().text(), u"甲\r乙\r\a"_s);
    // Covered cells can no longer be reached, either by row and column or through cellsItem. Row 4
    // keeps its number.
    EXPECT_THROW(t.table.cell(2, 1), ExportError);
    EXPECT_THROW(t.table.column(1).cellsItem(3), ExportError);
    EXPECT_EQ(t.table.column(1).cellsItem(4).range().text(), u"丙\r\a"_s);
    // The other column is untouched.
    EXPECT_EQ(t.table.cell(2, 2).rowSpan(), 1);

    // Title 0..3; row 1: "甲\r乙"+mark (4) + column 2 (1) + row mark = 3..9; rows 2 and 3 keep only
    // column 2 and their row marks (2 each); row 4 starts at 13.
    EXPECT_EQ(t.table.cell(1, 2).range().start(), 7);
    EXPECT_EQ(t.table.cell(2, 2).range().start(), 9);
    EXPECT_EQ(t.table.cell(4, 1).range().start(), 13);
    EXPECT_EQ(t.table.cell(4, 1).range().end(), 15);
}

TEST(WordDocumentTest, MergingWithAMergedCellBelowTakesInAllItsRows)
{
    TitledTable t(4, 1);
    for (int r = 1; r <= 4; ++r)
        t.table.cell(r, 1).range().setText(u"长"_s);

    WordSelection selection = t.doc.selection();
    // Merges from the bottom up. From the second pass on, the lower cell is already merged, and
    // its whole span is taken in. Each pass resets the top text to one 长, because a merge joins
    // the texts.
    for (int b = 4; b >= 2; --b) {
        selection.setStart(t.table.column(1).cellsItem(b - 1).range().start());
        selection.setEnd(t.table.column(1).cellsItem(b).range().end());
        selection.cellsMerge();
        t.table.cell(b - 1, 1).range().setText(u"长"_s);
    }
    EXPECT_EQ(t.table.cell(1, 1).rowSpan(), 4);
    EXPECT_EQ(t.table.cell(1, 1).range().text(), u"长\r\a"_s);
    // Title (3) + one cell "长"+mark (2) + four row marks.
    EXPECT_EQ(t.doc.paragraph(2).start(), 9);
}

TEST(WordDocumentTest, SelectionEndsDragEachOther)
{
    WordDocument doc;
    WordSelection selection = doc.selection();
    // Setting one end past the other drags that other end along. Positions are not checked against
    // the document length here; only the merge checks them.
    selection.setStart(5);
    EXPECT_EQ(selection.end(), 5);
    selection.setEnd(2);
    EXPECT_EQ(selection.start(), 2);
    EXPECT_EQ(selection.end(), 2);
}

TEST(WordDocumentTest, MisuseIsReportedNotIgnored)
{
    TitledTable t(2, 2);
    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    // Each case gets one bad argument while the rest stay valid, so the throw belongs to that
    // argument. setText is refused on a document paragraph, and a merge must stay inside one
    // column of a table and inside the document.
    const Case cases[] = {
        {"row 0", [&] { t.table.cell(0, 1); }},
        {"row past the end", [&] { t.table.cell(3, 1); }},
        {"column past the end", [&] { t.table.column(3); }},
        {"paragraph 0", [&] { t.doc.paragraph(0); }},
        {"table at a cell", [&] { t.doc.addTable(t.table.cell(1, 1).range(), 1, 1); }},
        {"table without rows", [&] { t.doc.addTable(t.doc.paragraph(1), 0, 1); }},
        {"text of a paragraph", [&] { t.doc.paragraph(1).setText(u"x"_s); }},
        {"alignment 7", [&] { t.doc.paragraph(1).setAlignment(7); }},
        {"vertical alignment 2", [&] { t.table.cell(1, 1).setVerticalAlignment(2); }},
        {"border item 7", [&] { t.table.setBorderLineStyle(7, 1); }},
        {"line style 9", [&] { t.table.setBorderLineStyle(1, 9); }},
        {"font size 0", [&] { t.doc.paragraph(1).setFontSize(0); }},
        {"empty font name", [&] { t.doc.paragraph(1).setFontName(QString()); }},
        {"negative margin", [&] { t.doc.setTopMargin(-1); }},
        {"no text columns", [&] { t.doc.setTextColumnCount(0); }},
        {"merge across columns",
         [&] {
             WordSelection s = t.doc.selection();
             s.setStart(t.table.cell(1, 1).range().start());
             s.setEnd(t.table.cell(2, 2).range().end());
             s.cellsMerge();
         }},
        {"merge outside a table",
         [&] {
             WordSelection s = t.doc.selection();
             s.setStart(0);
             s.setEnd(1);
             s.cellsMerge();
         }},
        {"merge past the end",
         [&] {
             WordSelection s = t.doc.selection();
             s.setStart(1000);
             s.cellsMerge();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), ExportError);
    }
}

TEST(WordDocumentTest, TableFormattingReachesEveryCell)
{
    TitledTable t(3, 2);
    t.table.range().setFontName(u"宋体"_s);
    t.table.range().setFontSize(12);
    t.table.column(2).setWidth(140);
    t.table.column(2).setCellsVerticalAlignment(WordEnum::CellAlignCenter);
    t.table.setBorderLineStyle(1, WordEnum::LineStyleSingle);
    // A negative border index is accepted and reads back as the border of its absolute value, 6
    // here. Item 7 throws in the misuse test.
    t.table.setBorderLineStyle(-6, WordEnum::LineStyleSingle);
    // Heading rows are numbered from 1 here but are stored 0-based in headingRows.
    t.table.setHeadingFormat(1, true);

    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t.table.cell(r, 1).range().fontName(), u"宋体"_s);
        EXPECT_EQ(t.table.cell(r, 2).range().fontSize(), 12.0);
        EXPECT_EQ(t.table.cell(r, 2).verticalAlignment(), WordEnum::CellAlignCenter);
        EXPECT_EQ(t.table.cell(r, 1).verticalAlignment(), WordEnum::NotSet);
    }
    EXPECT_EQ(t.table.column(2).width(), 140.0);
    EXPECT_EQ(t.table.borderLineStyle(1), WordEnum::LineStyleSingle);
    EXPECT_EQ(t.table.borderLineStyle(6), WordEnum::LineStyleSingle);
    // A border that was never set reads back as LineStyleNone.
    EXPECT_EQ(t.table.borderLineStyle(3), WordEnum::LineStyleNone);
    EXPECT_TRUE(t.doc.tableData(t.table.id()).headingRows[0]);
    EXPECT_FALSE(t.doc.tableData(t.table.id()).headingRows[1]);
    // The title keeps its own format.
    EXPECT_EQ(t.doc.paragraph(1).fontName(), QString());
}

TEST(WordDocumentTest, NewTableSharesTheTextColumnWidthEvenly)
{
    WordDocument doc;
    // Margins and spacing are given in points and turned into twips at 20 per point, so 40 becomes
    // 800 and 20 becomes 400 in the width sum.
    doc.setLeftMargin(40);
    doc.setRightMargin(40);
    doc.setTextColumnCount(2);
    doc.setTextColumnsSpacing(20);
    WordTable table = doc.addTable(doc.paragraph(1), 1, 3);
    // A4 is 11906 twips wide: (11906 - 2 * 800 - 400) / 2 = 4953 per text column, 1651 per table column.
    EXPECT_EQ(doc.tableData(table.id()).columnWidths, (std::vector<int>{1651, 1651, 1651}));
}

} // namespace
