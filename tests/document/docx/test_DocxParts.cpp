#include "document/docx/DocxParts.h"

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
