/*
 * Tests the DOCX export. DocxParts turns a WordDocument into XML parts, DocxWriter packs them into
 * a zip package, and DocxRules holds the checks a package must pass. buildSample makes one
 * document that reaches every body element, and its document.xml is compared byte for byte; the
 * section, font table and core properties are checked piece by piece. The package tests read
 * archives back through DocxReader and check part names, archive order and whole-file replacement.
 * They then give DocxRules broken copies of a good package to show that each fault is reported.
 */
#include "export/word/DocxWriter.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "export/word/DocxParts.h"
#include "export/word/WordDocument.h"
#include "export/word/XmlBuffer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct EscapeCase
{
    const char* name;
    QString input;
    QByteArray text;      // as element content
    QByteArray attribute; // as attribute value
};

TEST(XmlBufferTest, EscapesAndDropsWhatXmlCannotHold)
{
    const EscapeCase cases[] = {
        {"markup characters", u"a&b<c>d"_s, "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
        {"double quote", u"\"x\""_s, "\"x\"", "&quot;x&quot;"},
        {"tab and line feed", u"a\tb\nc"_s, "a\tb\nc", "a&#9;b&#10;c"},
        {"carriage return survives parsing", u"a\rb"_s, "a&#13;b", "a&#13;b"},
        {"control characters dropped", u"a\u0001b\u0007c\u001Fd"_s, "abcd", "abcd"},
        {"Chinese and tone marks", u"汉字 hàn zì ǚ"_s, "汉字 hàn zì ǚ", "汉字 hàn zì ǚ"},
        {"surrogate pair", QString::fromUcs4(U"a\U0001F600b"),
         "a\xF0\x9F\x98\x80"
         "b",
         "a\xF0\x9F\x98\x80"
         "b"},
        {"lone high surrogate dropped", QString(QChar(0xD83D)) + u"x"_s, "x", "x"},
        {"lone low surrogate dropped", u"x"_s + QChar(0xDE00), "x", "x"},
        {"reversed pair dropped", QString(QChar(0xDE00)) + QChar(0xD83D), "", ""},
        {"non-characters dropped", u"a\uFFFEb\uFFFFc"_s, "abc", "abc"},
    };
    // Each mode writes into its own buffer, so the output of one cannot run into the other.
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmlBuffer text;
        text.text(c.input);
        EXPECT_EQ(text.data(), c.text);
        XmlBuffer attribute;
        attribute.attribute(c.input);
        EXPECT_EQ(attribute.data(), c.attribute);
    }
}

TEST(XmlBufferTest, PreserveWhereBlanksWouldBeLost)
{
    EXPECT_FALSE(XmlBuffer::needsPreserve(u"计划"));
    EXPECT_FALSE(XmlBuffer::needsPreserve(u""));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u"jì huà"));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u" a"));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u"a "));
    EXPECT_TRUE(XmlBuffer::needsPreserve(u"a\u3000"));
}

// A small document that touches every element the body writer makes.
void buildSample(WordDocument& doc)
{
    // The title goes in before the closing paragraph, so paragraph 2 below is the closing
    // paragraph and the table lands between the two.
    doc.range().insertAfter(u"标题\r"_s);
    WordRange title = doc.paragraph(1);
    title.setFontName(u"黑体"_s);
    title.setFontSize(18);
    title.setAlignment(WordEnum::AlignCenter);
    WordTable table = doc.addTable(doc.paragraph(2), 2, 2);
    // Border items 1 to 6 come out as top, left, bottom, right, insideH and insideV in the
    // expected XML.
    for (int i = 1; i <= 6; ++i)
        table.setBorderLineStyle(i, WordEnum::LineStyleSingle);
    table.setHeadingFormat(1, true);
    // Widths are in points, while the XML holds twentieths of a point. So 30 and 80 become 600 and
    // 1600, and the table width becomes 2200.
    table.column(1).setWidth(30);
    table.column(2).setWidth(80);
    table.column(2).setCellsVerticalAlignment(WordEnum::CellAlignCenter);
    // The leading space forces xml:space="preserve", and the & must be escaped.
    table.cell(1, 1).range().setText(u" a&b"_s);
    // The tab becomes a w:tab element between two w:t pieces of the same run.
    table.cell(2, 1).range().setText(u"x\ty"_s);
    // This cell stays empty, so there is no run to carry the font. It shows up only in the
    // paragraph properties.
    table.cell(1, 2).range().setFontName(u"宋体"_s);
    table.cell(1, 2).range().setFontSize(12);
    WordSelection selection = doc.selection();
    // Merging rows 1 and 2 of column 2 makes cell 1,2 the restart cell. Row 2 keeps a continuation
    // cell with a bare vMerge and an empty paragraph, and both cells keep the column width and
    // vertical alignment.
    selection.setStart(table.cell(1, 2).range().start());
    selection.setEnd(table.column(2).cellsItem(2).range().end());
    selection.cellsMerge();
}

TEST(DocumentXmlTest, WritesTheBodyLiterally)
{
    WordDocument doc;
    buildSample(doc);
    QStringList fonts;
    // fonts gets each font name once, in order of first use, even though the title font appears in
    // two rPr blocks.
    const QByteArray xml = DocxParts::documentXml(doc, &fonts);

    // Size 18 points is written as 36 half-points in both sz and szCs. The title's run properties
    // appear both in the paragraph mark and in the run.
    const QByteArray title = R"(<w:rPr><w:rFonts w:ascii="黑体" w:eastAsia="黑体" w:hAnsi="黑体" w:cs="黑体"/>)"
                             R"(<w:sz w:val="36"/><w:szCs w:val="36"/></w:rPr>)";
    const QByteArray song = R"(<w:rPr><w:rFonts w:ascii="宋体" w:eastAsia="宋体" w:hAnsi="宋体" w:cs="宋体"/>)"
                            R"(<w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr>)";
    const QByteArray single = R"( w:val="single" w:sz="4" w:space="0" w:color="auto"/>)";
    // The section uses the defaults: a page of 11906 by 16838 twips, and margins of 1440 and 1800
    // twips, which are 72 and 90 points.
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
    // Margins of 40, 36 and 40.5 points become 800, 720 and 810 twips. One column writes only the
    // spacing, 21.25 points as 425. More columns add num and equalWidth, and a rule between them
    // adds sep.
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

TEST(FontTableXmlTest, NamesEveryFontWithWordsDetailsWhereKnown)
{
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        R"(<w:fonts xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:font w:name="微软雅黑"><w:altName w:val="Microsoft YaHei"/><w:panose1 w:val="020B0503020204020204"/>)"
        R"(<w:charset w:val="86"/><w:family w:val="swiss"/><w:pitch w:val="variable"/></w:font>)"
        R"(<w:font w:name="A&amp;&quot;B"></w:font>)"
        R"(</w:fonts>)";
    // A font the writer has details for gets its alternate name, panose, charset, family and
    // pitch. An unknown name gets an empty element, with its & and quote escaped in the attribute.
    EXPECT_EQ(DocxParts::fontTableXml({u"微软雅黑"_s, u"A&\"B"_s}), expected);
}

TEST(CorePropertiesXmlTest, RecordsTheCreationTimeInUtc)
{
    // 08:30:05 at an offset of eight hours is written as 00:30:05 with a Z, meaning the time is
    // converted to UTC.
    const QByteArray xml =
        DocxParts::corePropertiesXml(QDateTime(QDate(2024, 9, 1), QTime(8, 30, 5), QTimeZone(8 * 3600)));
    EXPECT_TRUE(xml.contains(R"(<dcterms:created xsi:type="dcterms:W3CDTF">2024-09-01T00:30:05Z</dcterms:created>)"));
    EXPECT_TRUE(xml.contains("<dc:creator>Lumo</dc:creator>"));
}

TEST(DocxWriterTest, PackageHoldsEveryPartAndFollowsTheRules)
{
    WordDocument doc;
    buildSample(doc);
    DocxWriter writer(doc);
    const QByteArray bytes = writer.toByteArray();
    ASSERT_FALSE(bytes.isEmpty()) << writer.errorString().toStdString();

    QString error;
    // entries maps part names to their contents. QMap keeps its keys sorted, so the list below is
    // alphabetical, not the order in the archive.
    const QMap<QString, QByteArray> entries = DocxReader::entries(bytes, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(entries.keys(),
              (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"docProps/app.xml"_s, u"docProps/core.xml"_s,
                           u"word/_rels/document.xml.rels"_s, u"word/document.xml"_s, u"word/fontTable.xml"_s,
                           u"word/settings.xml"_s, u"word/styles.xml"_s}));
    // The packed document part must equal a direct documentXml call made without a fonts list.
    EXPECT_EQ(entries.value(u"word/document.xml"_s), DocxParts::documentXml(doc));
    // The fonts the document names are in the font table, with the defaults.
    const QByteArray fontTable = entries.value(u"word/fontTable.xml"_s);
    // The sample never names Times New Roman, so it can only come from the defaults.
    for (const char* font : {"Times New Roman", "宋体", "黑体"})
        EXPECT_TRUE(fontTable.contains(QByteArray("w:name=\"") + font + "\"")) << font;

    // checkAll returns one message per problem it finds, so an empty list is a pass.
    const QStringList problems = DocxRules::checkAll(entries);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(DocxWriterTest, ContentTypesComeFirstInTheArchive)
{
    QTemporaryDir dir;
    WordDocument doc;
    const QString path = dir.filePath(u"a.docx"_s);
    DocxWriter writer(doc);
    ASSERT_TRUE(writer.writeFile(path)) << writer.errorString().toStdString();
    // entryOrder gives the names in archive order. value(0) yields an empty string if the list is
    // empty, so the test then fails instead of crashing.
    EXPECT_EQ(DocxReader::entryOrder(path).value(0), u"[Content_Types].xml"_s);
}

TEST(DocxWriterTest, FailedWriteLeavesNothingAndKeepsWhatWasThere)
{
    QTemporaryDir dir;
    WordDocument doc;
    DocxWriter writer(doc);

    const QString missingFolder = dir.filePath(u"missing/a.docx"_s);
    // The parent folder does not exist, so the write must fail with a message and create no file.
    EXPECT_FALSE(writer.writeFile(missingFolder));
    EXPECT_FALSE(writer.errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A folder where the file should go cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"taken.docx"_s));
    EXPECT_FALSE(writer.writeFile(dir.filePath(u"taken.docx"_s)));
    // Hidden files are listed too, so a temporary file left behind would be caught. The folder
    // itself is not a file and does not appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A successful write replaces an existing file whole.
    const QString existing = dir.filePath(u"old.docx"_s);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is far longer than the new archive. Only a whole replacement leaves an archive
    // that reads back and passes the rules.
    old.write(QByteArray(100000, 'x'));
    old.close();
    ASSERT_TRUE(writer.writeFile(existing));
    EXPECT_TRUE(DocxRules::checkAll(DocxReader::entries(existing)).isEmpty());
}

// The rules must catch the faults that make Word ask to repair a file.
TEST(DocxRulesTest, CatchesTheFaultsThatMakeWordRepairAFile)
{
    WordDocument doc;
    buildSample(doc);
    DocxWriter writer(doc);
    // This is a good package built from the sample. Each case below breaks a copy of it with a
    // single text replacement.
    const QMap<QString, QByteArray> good = DocxReader::entries(writer.toByteArray());
    ASSERT_TRUE(DocxRules::checkAll(good).isEmpty());

    struct Case
    {
        const char* name;
        QString part;
        QByteArray from;
        QByteArray to;
    };
    // The cases cover element order inside tcPr, rPr and tblPr, and a vMerge continuation whose
    // restart is removed. They also cover a row short of a cell, an unclosed root element, a
    // relationship aimed at a missing part, and content types without the rels default or the
    // styles override.
    const Case cases[] = {
        {"vAlign before tcW", u"word/document.xml"_s,
         R"(<w:tcW w:w="1600" w:type="dxa"/><w:vMerge w:val="restart"/><w:vAlign w:val="center"/>)",
         R"(<w:vAlign w:val="center"/><w:tcW w:w="1600" w:type="dxa"/><w:vMerge w:val="restart"/>)"},
        {"sz before rFonts", u"word/document.xml"_s,
         R"(<w:rFonts w:ascii="黑体" w:eastAsia="黑体" w:hAnsi="黑体" w:cs="黑体"/><w:sz w:val="36"/>)",
         R"(<w:sz w:val="36"/><w:rFonts w:ascii="黑体" w:eastAsia="黑体" w:hAnsi="黑体" w:cs="黑体"/>)"},
        {"tblLayout before tblBorders", u"word/document.xml"_s, R"(<w:tblPr><w:tblW w:w="2200" w:type="dxa"/>)",
         R"(<w:tblPr><w:tblLayout w:type="fixed"/><w:tblW w:w="2200" w:type="dxa"/>)"},
        {"merge continued without a start", u"word/document.xml"_s, R"(<w:vMerge w:val="restart"/>)", ""},
        {"row short of a cell", u"word/document.xml"_s,
         R"(<w:tc><w:tcPr><w:tcW w:w="1600" w:type="dxa"/><w:vMerge/><w:vAlign w:val="center"/></w:tcPr><w:p/></w:tc>)",
         ""},
        {"unclosed element", u"word/styles.xml"_s, "</w:styles>", ""},
        {"dangling relationship", u"word/_rels/document.xml.rels"_s, R"(Target="styles.xml")", R"(Target="style.xml")"},
        {"relationships without content type", u"[Content_Types].xml"_s,
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)", ""},
        {"styles part of the wrong type", u"[Content_Types].xml"_s,
         R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> broken = good;
        // Asserts that the pattern is present, so that a change in the writer's output cannot let
        // a case pass by replacing nothing.
        ASSERT_TRUE(broken[c.part].contains(c.from));
        broken[c.part].replace(c.from, c.to);
        EXPECT_FALSE(DocxRules::checkAll(broken).isEmpty());
    }
}

} // namespace
