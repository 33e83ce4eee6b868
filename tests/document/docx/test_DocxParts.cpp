#include "document/docx/DocxParts.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "SampleDocument.h"
#include "document/WordDocument.h"

#include <QDateTime>
#include <QTimeZone>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DocumentXmlTest, WritesTheBodyLiterally)
{
    WordDocument doc;
    buildSample(doc);
    QStringList fonts;
    const QByteArray xml = DocxParts::documentXml(doc, &fonts);

    const QByteArray title = R"(<w:rPr><w:rFonts w:ascii="黑体" w:eastAsia="黑体" w:hAnsi="黑体" w:cs="黑体"/>)"
                             R"(<w:sz w:val="36"/><w:szCs w:val="36"/></w:rPr>)";
    const QByteArray song = R"(<w:rPr><w:rFonts w:ascii="宋体" w:eastAsia="宋体" w:hAnsi="宋体" w:cs="宋体"/>)"
                            R"(<w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr>)";
    const QByteArray single = R"( w:val="single" w:sz="4" w:space="0" w:color="auto"/>)";
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)"
        R"(<w:p><w:pPr><w:jc w:val="center"/>)" +
        title + R"(</w:pPr><w:r>)" + title +
        R"(<w:t>标题</w:t></w:r></w:p>)"
        R"(<w:tbl><w:tblPr><w:tblW w:w="2200" w:type="dxa"/><w:tblBorders>)"
        "<w:top" +
        single + "<w:left" + single + "<w:bottom" + single + "<w:right" + single + "<w:insideH" + single +
        "<w:insideV" + single +
        R"(</w:tblBorders><w:tblLayout w:type="fixed"/></w:tblPr>)"
        R"(<w:tblGrid><w:gridCol w:w="600"/><w:gridCol w:w="1600"/></w:tblGrid>)"
        R"(<w:tr><w:trPr><w:tblHeader/></w:trPr>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="600" w:type="dxa"/></w:tcPr>)"
        R"(<w:p><w:r><w:t xml:space="preserve"> a&amp;b</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="1600" w:type="dxa"/><w:vMerge w:val="restart"/><w:vAlign w:val="center"/></w:tcPr>)"
        R"(<w:p><w:pPr>)" +
        song +
        R"(</w:pPr></w:p></w:tc></w:tr>)"
        R"(<w:tr><w:tc><w:tcPr><w:tcW w:w="600" w:type="dxa"/></w:tcPr>)"
        R"(<w:p><w:r><w:t>x</w:t><w:tab/><w:t>y</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:tcPr><w:tcW w:w="1600" w:type="dxa"/><w:vMerge/><w:vAlign w:val="center"/></w:tcPr>)"
        R"(<w:p/></w:tc></w:tr></w:tbl><w:p/>)"
        R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1800" w:bottom="1440" )"
        R"(w:left="1800" w:header="851" w:footer="992" w:gutter="0"/><w:cols w:space="425"/></w:sectPr>)"
        R"(</w:body></w:document>)";
    EXPECT_EQ(QString::fromUtf8(xml).toStdString(), QString::fromUtf8(expected).toStdString());
    EXPECT_EQ(fonts, (QStringList{u"黑体"_s, u"宋体"_s}));
}

TEST(DocumentXmlTest, SectionCarriesMarginsInTwipsAndTheTextColumns)
{
    struct Case
    {
        const char* name;
        int columns;
        double spacing;
        bool line;
        QByteArray cols;
    };
    const Case cases[] = {
        {"one column", 1, 21.25, false, R"(<w:cols w:space="425"/>)"},
        {"two columns 20 points apart", 2, 20, false, R"(<w:cols w:num="2" w:space="400" w:equalWidth="1"/>)"},
        {"three columns with a rule", 3, 10, true, R"(<w:cols w:num="3" w:space="200" w:sep="1" w:equalWidth="1"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordDocument doc;
        doc.setTopMargin(40);
        doc.setBottomMargin(36);
        doc.setLeftMargin(40.5);
        doc.setRightMargin(0);
        doc.setTextColumnCount(c.columns);
        doc.setTextColumnsSpacing(c.spacing);
        doc.setTextColumnsLineBetween(c.line);
        const QByteArray xml = DocxParts::documentXml(doc);
        EXPECT_TRUE(xml.contains(R"(<w:pgMar w:top="800" w:right="0" w:bottom="720" w:left="810" w:header="851" )"
                                 R"(w:footer="992" w:gutter="0"/>)"));
        EXPECT_TRUE(xml.contains(c.cols)) << xml.constData();
    }
}

// The section a break ends keeps its own page setup in the paragraph that ends it; the body's own is the last
// section's, and a page break before a paragraph stands first in its properties.
TEST(DocumentXmlTest, ASectionBreakEndsItsLastParagraphWithItsOwnColumns)
{
    WordDocument doc;
    doc.setTopMargin(40);
    doc.setBottomMargin(40);
    doc.setLeftMargin(40);
    doc.setRightMargin(40);
    doc.insertSectionBreak();
    doc.setTextColumnCount(2);
    doc.setTextColumnsSpacing(20);
    doc.range().insertAfter(u"答\r"_s);
    doc.paragraph(doc.paragraphCount() - 1).setAlignment(WordEnum::AlignCenter);
    doc.paragraph(doc.paragraphCount() - 1).setPageBreakBefore(true);
    const QByteArray margins = R"(<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="800" w:right="800" w:bottom="800" )"
                               R"(w:left="800" w:header="851" w:footer="992" w:gutter="0"/>)";
    const QByteArray body = R"(<w:body><w:p><w:pPr><w:sectPr>)" + margins + R"(<w:cols w:space="425"/></w:sectPr>)"
                            R"(</w:pPr></w:p><w:p><w:pPr><w:pageBreakBefore/><w:jc w:val="center"/></w:pPr>)"
                            R"(<w:r><w:t>答</w:t></w:r></w:p><w:p/><w:sectPr>)" +
                            margins + R"(<w:cols w:num="2" w:space="400" w:equalWidth="1"/></w:sectPr></w:body>)";
    const QByteArray xml = DocxParts::documentXml(doc);
    EXPECT_TRUE(xml.contains(body)) << xml.constData();
}

TEST(FontTableXmlTest, NamesEveryFontWithWordsDetailsWhereKnown)
{
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        R"(<w:fonts xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:font w:name="微软雅黑"><w:altName w:val="Microsoft YaHei"/><w:panose1 w:val="020B0503020204020204"/>)"
        R"(<w:charset w:val="86"/><w:family w:val="swiss"/><w:pitch w:val="variable"/></w:font>)"
        R"(<w:font w:name="A&amp;&quot;B"></w:font>)"
        R"(</w:fonts>)";
    EXPECT_EQ(DocxParts::fontTableXml({u"微软雅黑"_s, u"A&\"B"_s}), expected);
}

TEST(CorePropertiesXmlTest, RecordsTheCreationTimeInUtc)
{
    const QByteArray xml =
        DocxParts::corePropertiesXml(QDateTime(QDate(2024, 9, 1), QTime(8, 30, 5), QTimeZone(8 * 3600)));
    EXPECT_TRUE(xml.contains(R"(<dcterms:created xsi:type="dcterms:W3CDTF">2024-09-01T00:30:05Z</dcterms:created>)"));
    EXPECT_TRUE(xml.contains("<dc:creator>Lumo</dc:creator>"));
}

} // namespace

namespace {
// A table of one exact row whose cell holds a filled outline of quadratic and cubic steps and a dashed stroke.
void appendShapeTable(WordDocument& doc)
{
    TableData table;
    table.rows = 1;
    table.cols = 2;
    table.cells.resize(2);
    table.columnWidths = {1000, 500};
    table.exactRowHeights = {1000};
    table.cellMargin = 0;
    CellData& cell = table.at(0, 0);
    cell.text = u"永"_s;
    cell.topSpace = 120;
    CellShape shape;
    shape.left = 100;
    shape.top = 50;
    shape.width = 800;
    shape.height = 900;
    ShapePath outline;
    outline.fillColor = 0xB0B0B0;
    outline.moveTo(0, 0).quadTo(512, 100.5, 1024, 0).cubicTo(1024, 300, 800, 1024, 512, 1024).close();
    ShapePath cross;
    cross.strokeColor = 0x123456;
    cross.strokeWidth = 1.0;
    cross.dash = ShapePath::Dash::Dashed;
    cross.moveTo(512, 0).lineTo(512, 1024);
    shape.paths = {outline, cross};
    cell.shapes = {shape};
    doc.appendTable(table);
}
} // namespace

// Each path of a cell's shape is a DrawingML shape anchored in the cell behind its text, in the empty line over it.
TEST(DocumentXmlTest, CellShapesAreDrawingsBehindTheText)
{
    WordDocument doc;
    appendShapeTable(doc);
    const QByteArray xml = DocxParts::documentXml(doc);
    const DocxBody body = DocxReader::body(xml);
    const std::vector<DocxTable> tables = body.tables();
    ASSERT_EQ(tables.size(), 1u);
    const DocxCell& cell = tables[0].rows.at(0).cells.at(0);
    ASSERT_EQ(cell.paragraphs.size(), 2u);
    EXPECT_EQ(cell.paragraphs[1].text, u"永"_s);
    EXPECT_TRUE(xml.contains("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"120\" w:lineRule=\"exact\"/>"));
    const std::vector<DocxDrawing>& drawings = cell.paragraphs[0].drawings;
    ASSERT_EQ(drawings.size(), 2u);
    for (const DocxDrawing& d : drawings) {
        EXPECT_EQ(d.anchor.value(u"behindDoc"_s), u"1"_s);
        EXPECT_EQ(d.anchor.value(u"layoutInCell"_s), u"1"_s);
        EXPECT_EQ(d.relativeFromH, u"column"_s);
        EXPECT_EQ(d.relativeFromV, u"paragraph"_s);
        EXPECT_EQ(d.offsetH, 100 * 635);
        EXPECT_EQ(d.offsetV, 50 * 635);
        EXPECT_EQ(d.cx, 800 * 635);
        EXPECT_EQ(d.cy, 900 * 635);
        EXPECT_EQ(d.pathWidth, 102400);
        EXPECT_EQ(d.pathHeight, 102400);
    }
    EXPECT_EQ(drawings[0].path, u"M 0 0 Q 51200 10050 102400 0 C 102400 30000 80000 102400 51200 102400 Z"_s);
    EXPECT_EQ(drawings[0].fill, u"B0B0B0"_s);
    EXPECT_EQ(drawings[0].stroke, QString());
    EXPECT_EQ(drawings[1].path, u"M 51200 0 L 51200 102400"_s);
    EXPECT_EQ(drawings[1].fill, QString());
    EXPECT_EQ(drawings[1].stroke, u"123456"_s);
    EXPECT_EQ(drawings[1].dash, u"dash"_s);
    EXPECT_TRUE(xml.contains("<a:ln w=\"12700\">"));
    // Unique drawing ids, and the body in the schema's order.
    EXPECT_TRUE(xml.contains("<wp:docPr id=\"1\"") && xml.contains("<wp:docPr id=\"2\""));
    const QStringList problems =
        DocxRules::checkElementOrder(u"word/document.xml"_s, xml) + DocxRules::checkTables(xml);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
