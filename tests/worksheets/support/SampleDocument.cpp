#include "SampleDocument.h"

#include "document/WordDocument.h"

using namespace Qt::StringLiterals;

void buildSample(WordDocument& doc)
{
    doc.range().insertAfter(u"标题\r"_s);
    WordRange title = doc.paragraph(1);
    title.setFontName(u"黑体"_s);
    title.setFontSize(18);
    title.setAlignment(WordEnum::AlignCenter);
    WordTable table = doc.addTable(doc.paragraph(2), 2, 2);
    for (int i = 1; i <= 6; ++i)
        table.setBorderLineStyle(i, WordEnum::LineStyleSingle);
    table.setHeadingFormat(1, true);
    table.column(1).setWidth(30);
    table.column(2).setWidth(80);
    table.column(2).setCellsVerticalAlignment(WordEnum::CellAlignCenter);
    table.cell(1, 1).range().setText(u" a&b"_s);
    table.cell(2, 1).range().setText(u"x\ty"_s);
    table.cell(1, 2).range().setFontName(u"宋体"_s);
    table.cell(1, 2).range().setFontSize(12);
    WordSelection selection = doc.selection();
    selection.setStart(table.cell(1, 2).range().start());
    selection.setEnd(table.column(2).cellsItem(2).range().end());
    selection.cellsMerge();
}
