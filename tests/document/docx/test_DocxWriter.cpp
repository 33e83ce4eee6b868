#include "document/docx/DocxWriter.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "SampleDocument.h"
#include "document/WordDocument.h"
#include "document/docx/DocxParts.h"

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The parts of the document's .docx, by name; none if it could not be written or read back.
QMap<QString, QByteArray> writtenEntries(const WordDocument& doc)
{
    DocxWriter writer(doc);
    const QByteArray bytes = writer.toByteArray();
    EXPECT_FALSE(bytes.isEmpty()) << writer.errorString().toStdString();
    QString error;
    const QMap<QString, QByteArray> entries = DocxReader::entries(bytes, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return entries;
}

TEST(DocxWriterTest, PackageHoldsEveryPartAndFollowsTheRules)
{
    WordDocument doc;
    buildSample(doc);
    const QMap<QString, QByteArray> entries = writtenEntries(doc);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.keys(),
              (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"docProps/app.xml"_s, u"docProps/core.xml"_s,
                           u"word/_rels/document.xml.rels"_s, u"word/document.xml"_s, u"word/fontTable.xml"_s,
                           u"word/settings.xml"_s, u"word/styles.xml"_s}));
    EXPECT_EQ(entries.value(u"word/document.xml"_s), DocxParts::documentXml(doc));
    // The fonts the document names are in the font table, with the defaults.
    const QByteArray fontTable = entries.value(u"word/fontTable.xml"_s);
    for (const char* font : {"Times New Roman", "宋体", "黑体"})
        EXPECT_TRUE(fontTable.contains(QByteArray("w:name=\"") + font + "\"")) << font;

    const QStringList problems = DocxRules::checkAll(entries);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(DocxWriterTest, ContentTypesComeFirstInTheArchive)
{
    QTemporaryDir dir;
    WordDocument doc;
    DocxWriter writer(doc);
    const QByteArray bytes = writer.toByteArray();
    ASSERT_FALSE(bytes.isEmpty()) << writer.errorString().toStdString();
    const QString path = dir.filePath(u"a.docx"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    EXPECT_EQ(DocxReader::entryOrder(path).value(0), u"[Content_Types].xml"_s);
}

// The rules must catch the faults that make Word ask to repair a file.
TEST(DocxRulesTest, CatchesTheFaultsThatMakeWordRepairAFile)
{
    WordDocument doc;
    buildSample(doc);
    DocxWriter writer(doc);
    const QMap<QString, QByteArray> good = DocxReader::entries(writer.toByteArray());
    ASSERT_TRUE(DocxRules::checkAll(good).isEmpty());

    struct Case
    {
        const char* name;
        QString part;
        QByteArray from;
        QByteArray to;
    };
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
        ASSERT_TRUE(broken[c.part].contains(c.from));
        broken[c.part].replace(c.from, c.to);
        EXPECT_FALSE(DocxRules::checkAll(broken).isEmpty());
    }
}

} // namespace

// A long document is written and packed a piece at a time: the part in the file is the one written whole, and the
// characters of each face are found across the pieces as in the whole.
TEST(DocxWriterTest, ALongDocumentIsPackedPieceByPieceAsItWasWritten)
{
    WordDocument doc;
    QString line;
    for (int i = 0; i < 400; ++i)
        line.append(QChar(0x4E00 + i * 7));
    for (int i = 0; i < 16000; ++i) {
        ParagraphData paragraph;
        paragraph.text = i % 2 == 0 ? line : u"pīn yīn & <%1>"_s.arg(i);
        paragraph.font = CharFormat{i % 2 == 0 ? u"Kai"_s : u"Pin"_s, 24};
        doc.appendParagraph(paragraph);
    }
    const QByteArray whole = DocxParts::documentXml(doc);
    std::vector<QByteArray> pieces;
    QByteArray joined = DocxParts::documentXml(doc, nullptr, [&pieces](QByteArray&& piece) {
        pieces.push_back(std::move(piece));
    });
    ASSERT_GE(pieces.size(), 2u) << "the document is too short to be handed out in pieces";
    DocxParts::FontCharacters piecewise;
    for (const QByteArray& piece : pieces)
        piecewise.scan(piece);
    piecewise.scan(joined);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        joined.prepend(*it);
    EXPECT_EQ(joined, whole);
    const QStringList faces{u"Kai"_s, u"Pin"_s};
    EXPECT_EQ(piecewise.byFont(faces), DocxParts::charactersByFont(whole, faces));
    EXPECT_EQ(piecewise.byFont(faces).at(u"Kai"_s).size(), 400u);

    EXPECT_EQ(writtenEntries(doc).value(u"word/document.xml"_s), whole);
}
