#include "SheetInputs.h"

#include "document/WordDocument.h"
#include "document/pages/PageLayout.h"
#include "document/pages/PdfWriter.h"
#include "worksheets/HandOut.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include "QtPrinters.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
std::unique_ptr<TExport_Word> sheet(TExportType model, int kind, const QString& text)
{
    auto exporter = std::make_unique<TExport_Word>(text, model);
    exporter->setDocumentFormat(DocumentFormat::InMemory);
    RunWorksheet(*exporter, kind);
    return exporter;
}

QStringList textsOf(const PageLayout::Page& page)
{
    QStringList out;
    for (const PageLayout::Text& text : page.texts)
        out << text.text;
    return out;
}

// The texts of a page that stand in the given text column (0 left, 1 right), top to bottom.
std::vector<PageLayout::Text> column(const PageLayout& layout, const PageLayout::Page& page, int index)
{
    const double middle = layout.pageSize().width() / 2.0;
    std::vector<PageLayout::Text> out;
    for (const PageLayout::Text& text : page.texts) {
        if ((text.baseline.x() >= middle) == (index == 1))
            out.push_back(text);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.baseline.y() < b.baseline.y(); });
    return out;
}

int pdfPageCount(const QByteArray& pdf)
{
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}
} // namespace

// A section starts on a new page and fills its own text columns; a page break before a paragraph starts a page.
TEST(PageLayoutTest, SectionsAndPageBreaksStartNewPages)
{
    WordDocument doc;
    doc.range().insertAfter(u"一栏\r"_s);
    doc.insertSectionBreak();
    doc.setTextColumnCount(2);
    doc.setTextColumnsSpacing(20);
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << u"两栏%1"_s.arg(i);
    doc.range().insertAfter(lines.join(u'\r') + u"\r后页\r"_s);
    doc.paragraph(doc.paragraphCount() - 1).setPageBreakBefore(true);

    const PageLayout layout(doc);
    ASSERT_EQ(layout.pages().size(), 3u);
    EXPECT_EQ(textsOf(layout.pages()[0]), QStringList{u"一栏"_s});
    const auto left = column(layout, layout.pages()[1], 0);
    const auto right = column(layout, layout.pages()[1], 1);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_EQ(left.front().text, u"两栏0"_s);
    EXPECT_EQ(left.size() + right.size(), 60u);
    EXPECT_EQ(textsOf(layout.pages()[2]), QStringList{u"后页"_s});
}

// Page counts as LibreOffice gives them for the .docx of the same sheets (the parity test checks them there).
TEST(PageLayoutTest, PagesAsTheRowsNeedThem)
{
    struct Case
    {
        TExportType model;
        int kind;
        QString text;
        int pages;
    };
    const Case cases[] = {
        {etCiYu, 0, u"春天"_s, 1},
        {etCiYu, 1, SheetInputs::words(80), 1},
        // 81 rows fill the page to the last row; the document's closing paragraph then starts a second page.
        {etCiYu, 1, SheetInputs::words(81), 2},
        // Every row one line high, the four-digit numbers too: 13 pages of about 81 rows.
        {etCiYu, 2, SheetInputs::words(1000), 13},
        {etCiYu, 0, SheetInputs::words(1000), 13},
        {etDuoYinZ, 0, u"计划,划船"_s, 1},
        {etDuoYinZ, 1, SheetInputs::polyphonicLines(300), 8},
        {etCiYu, 5, u"春天"_s, 1}, // no such sheet: the blank page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 kind %2, %3 characters")
                         .arg(c.model)
                         .arg(c.kind)
                         .arg(c.text.size())
                         .toStdString());
        const auto exporter = sheet(c.model, c.kind, c.text);
        const PageLayout layout(exporter->document());
        EXPECT_EQ(static_cast<int>(layout.pages().size()), c.pages);
        EXPECT_NEAR(layout.pageSize().width(), 595.3, 0.1);
        EXPECT_NEAR(layout.pageSize().height(), 841.9, 0.1);
    }
}

// Every row number stands whole on one line of its cell, with three, four or five digits, on each numbered sheet
// and on the answer sheet after a test: the numbers drawn are 1 to N, each once per sheet, and nothing else.
TEST(PageLayoutTest, RowNumbersNeverBreak)
{
    struct Case
    {
        int kind;
        int rows;
        bool answers = false;
    };
    const Case cases[] = {{0, 1000}, {1, 1000}, {2, 1000}, {0, 120, true}, {0, 32760}, {1, 32760}, {2, 32760}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, %2 rows%3")
                         .arg(c.kind)
                         .arg(c.rows)
                         .arg(c.answers ? u", answers"_s : u""_s)
                         .toStdString());
        TExport_Word exporter(SheetInputs::words(c.rows), etCiYu);
        exporter.setDocumentFormat(DocumentFormat::InMemory);
        HandOutOptions options;
        options.answers = c.answers;
        exporter.setHandOut(options);
        RunWorksheet(exporter, c.kind);
        const PageLayout layout(exporter.document());
        const int sheets = c.answers ? 2 : 1;
        std::vector<int> drawn(static_cast<size_t>(c.rows) + 1, 0);
        QStringList others;
        static const QRegularExpression digits(u"^[0-9]+$"_s);
        for (const PageLayout::Page& page : layout.pages()) {
            for (const PageLayout::Text& text : page.texts) {
                if (!digits.match(text.text).hasMatch())
                    continue;
                const int number = text.text.toInt();
                if (number >= 1 && number <= c.rows && !text.text.startsWith(u'0'))
                    ++drawn[static_cast<size_t>(number)];
                else if (others.size() < 10)
                    others << text.text;
            }
        }
        EXPECT_EQ(others, QStringList());
        int wrong = 0;
        for (int k = 1; k <= c.rows; ++k) {
            if (drawn[static_cast<size_t>(k)] != sheets && ++wrong <= 10)
                ADD_FAILURE() << k << " drawn " << drawn[static_cast<size_t>(k)] << " times";
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PageLayoutTest, HeaderRowStartsEveryColumnAfterTheFirst)
{
    const auto exporter = sheet(etCiYu, 2, SheetInputs::words(300));
    const PageLayout layout(exporter->document());
    ASSERT_GE(layout.pages().size(), 3u);
    for (size_t p = 0; p < layout.pages().size(); ++p) {
        for (int c = 0; c < 2; ++c) {
            const std::vector<PageLayout::Text> texts = column(layout, layout.pages()[p], c);
            if (texts.empty())
                continue;
            SCOPED_TRACE(QStringLiteral("page %1 column %2").arg(p + 1).arg(c).toStdString());
            // The title heads the first column; the header row comes first everywhere else.
            const size_t first = p == 0 && c == 0 ? 1 : 0;
            if (first == 1) {
                EXPECT_EQ(texts[0].text, u"词语复习资料"_s);
            }
            ASSERT_GE(texts.size(), first + 3);
            QStringList header;
            for (size_t i = first; i < first + 3; ++i)
                header << texts[i].text;
            header.sort();
            EXPECT_EQ(header, (QStringList{u"*"_s, u"拼音"_s, u"词语"_s}));
        }
    }
}

TEST(PageLayoutTest, MergedCharacterStandsOnceInTheMiddleOfItsRows)
{
    const auto exporter = sheet(etDuoYinZ, 1, u"计划,划船\r\n长大,长短,成长"_s);
    const PageLayout layout(exporter->document());
    ASSERT_EQ(layout.pages().size(), 1u);
    const PageLayout::Page& page = layout.pages().front();
    const QStringList texts = textsOf(page);
    EXPECT_EQ(texts.count(u"长"_s), 1);
    EXPECT_EQ(texts.count(u"划"_s), 1);
    double characterY = 0, middleWordY = 0, firstWordY = 0, lastWordY = 0;
    for (const PageLayout::Text& text : page.texts) {
        if (text.text == u"长")
            characterY = text.baseline.y();
        else if (text.text == u"长短")
            middleWordY = text.baseline.y();
        else if (text.text == u"长大")
            firstWordY = text.baseline.y();
        else if (text.text == u"成长")
            lastWordY = text.baseline.y();
    }
    // Same face and size as the words beside it: centred over three equal rows it shares the middle one's line.
    EXPECT_NEAR(characterY, middleWordY, 0.01);
    EXPECT_LT(firstWordY, characterY);
    EXPECT_GT(lastWordY, characterY);
}

TEST(PageLayoutTest, LongWordsWrapInsideTheirCell)
{
    // 6 characters of 12 points do not fit the 80-point word column less its margins: two lines.
    const auto exporter = sheet(etCiYu, 1, u"中华人民共和,春天"_s);
    const PageLayout layout(exporter->document());
    const QStringList texts = textsOf(layout.pages().front());
    // The first line is spread to the full width, one character at a time; the second stands as it is.
    for (const QString& c : {u"中"_s, u"华"_s, u"人"_s, u"民"_s, u"共"_s})
        EXPECT_TRUE(texts.contains(c)) << c.toStdString();
    EXPECT_TRUE(texts.contains(u"和"_s));
    EXPECT_TRUE(texts.contains(u"春天"_s));
}

TEST(PdfWriterTest, EachSheetIsAPdfWithItsPagesAndTextInEmbeddedFonts)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    for (const WorksheetModel& model : WorksheetModels()) {
        for (int kind = 0; kind <= model.highestKind; ++kind) {
            SCOPED_TRACE(QStringLiteral("model %1 kind %2").arg(model.type).arg(kind).toStdString());
            const QString text = model.type == etCiYu ? SheetInputs::words(200) : SheetInputs::polyphonicLines(100);
            const auto exporter = sheet(model.type, kind, text);
            const PageLayout layout(exporter->document());
            PdfWriter writer(exporter->document());
            const QByteArray pdf = writer.toByteArray();
            ASSERT_TRUE(pdf.startsWith("%PDF-"));
            EXPECT_EQ(pdfPageCount(pdf), static_cast<int>(layout.pages().size()));
            EXPECT_TRUE(pdf.contains("/FontFile2")) << "fonts embedded";
            EXPECT_TRUE(pdf.contains("/ToUnicode")) << "text selectable";
            // 长 and its radical form ⻓ share a glyph; the text map must give the character.
            EXPECT_FALSE(pdf.contains("<2ED3>"));

            if (pdftotext.isEmpty())
                continue;
            QProcess process;
            process.start(pdftotext, {u"-"_s, u"-"_s});
            process.write(pdf);
            process.closeWriteChannel();
            ASSERT_TRUE(process.waitForFinished(60000));
            const QString extracted = QString::fromUtf8(process.readAllStandardOutput());
            EXPECT_TRUE(extracted.contains(TExport_Word::WorksheetTitle(model.type, kind)));
            // The writing grids of the word model (kinds 3 and 4) have no table header and no word column.
            if (model.type == etCiYu && kind >= 3) {
                if (kind == 3) {
                    EXPECT_TRUE(extracted.contains(u"zhǎng dà"_s));
                    EXPECT_FALSE(extracted.contains(u"长"_s)); // pinyin over empty boxes
                } else {
                    EXPECT_TRUE(extracted.contains(u"长"_s));
                    EXPECT_TRUE(extracted.contains(u"zhǎng"_s));
                }
                EXPECT_FALSE(extracted.contains(QChar(0x2ED3)));
                continue;
            }
            EXPECT_TRUE(extracted.contains(model.type == etCiYu ? u"拼音"_s : u"字"_s));
            // The words stand on every sheet but the two where the pupil writes them.
            if (kind != 0) {
                EXPECT_TRUE(extracted.contains(u"长大"_s));
            }
            if (!(model.type == etCiYu && kind == 0)) {
                EXPECT_TRUE(extracted.contains(u"长"_s)); // the pinyin-to-characters sheet has pinyin only
            }
            // The review sheets: words with their pinyin.
            if (kind == (model.type == etCiYu ? 2 : 1)) {
                EXPECT_TRUE(extracted.contains(u"zhǎng dà"_s));
            }
            EXPECT_FALSE(extracted.contains(QChar(0x2ED3)));
        }
    }
}

// A cell's shapes stand on the page where the cell puts them, its text under the empty line at the cell's top, and
// the PDF draws them.
TEST(PageLayoutTest, CellShapesArePlacedFromTheCellsTopLeftCorner)
{
    WordDocument doc;
    TableData table;
    table.rows = 1;
    table.cols = 2;
    table.cells.resize(2);
    table.columnWidths = {600, 1000};
    table.exactRowHeights = {1000};
    table.cellMargin = 0;
    CellData& cell = table.at(0, 1);
    cell.text = u"永"_s;
    cell.alignment = WordEnum::AlignCenter;
    cell.verticalAlignment = WordEnum::CellAlignTop;
    cell.topSpace = 200;
    CellShape shape;
    shape.left = 100;
    shape.top = 40;
    shape.width = 800;
    shape.height = 900;
    ShapePath path;
    path.fillColor = 0x808080;
    path.moveTo(0, 0).lineTo(1024, 0).quadTo(1024, 1024, 0, 1024).close();
    shape.paths = {path};
    cell.shapes = {shape};
    doc.appendTable(table);

    const PageLayout layout(doc);
    ASSERT_EQ(layout.pages().size(), 1u);
    const PageLayout::Page& page = layout.pages()[0];
    ASSERT_EQ(page.shapes.size(), 1u);
    const PageSetupData setup = doc.pageSetup();
    const QRectF expected((setup.leftMargin + 600 + 100) / 20.0, (setup.topMargin + 40) / 20.0, 40.0, 45.0);
    EXPECT_NEAR(page.shapes[0].rect.left(), expected.left(), 1e-6);
    EXPECT_NEAR(page.shapes[0].rect.top(), expected.top(), 1e-6);
    EXPECT_NEAR(page.shapes[0].rect.width(), expected.width(), 1e-6);
    EXPECT_NEAR(page.shapes[0].rect.height(), expected.height(), 1e-6);
    EXPECT_EQ(*page.shapes[0].shape, shape);
    // The text's line starts under the empty line, not in the middle of the row.
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_GT(page.texts[0].baseline.y(), (setup.topMargin + 200) / 20.0);
    EXPECT_LT(page.texts[0].baseline.y(), (setup.topMargin + 200) / 20.0 + 10.5 * 1.5);

    PdfWriter writer(doc);
    const QByteArray pdf = writer.toByteArray();
    EXPECT_EQ(pdfPageCount(pdf), 1);

    // In a table whose rows are as tall as their text, from the top left corner of the row the cell starts in.
    WordDocument flowing;
    TableData rows;
    rows.rows = 2;
    rows.cols = 2;
    rows.cells.resize(4);
    rows.columnWidths = {600, 1000};
    rows.headingRows = {false, false};
    rows.at(0, 0).text = u"一"_s;
    rows.at(1, 0).text = u"二"_s;
    rows.at(1, 1).shapes = {shape};
    flowing.appendTable(rows);
    const PageLayout flowingLayout(flowing);
    ASSERT_EQ(flowingLayout.pages().size(), 1u);
    const PageLayout::Page& flowingPage = flowingLayout.pages()[0];
    ASSERT_EQ(flowingPage.shapes.size(), 1u);
    const QRectF placed = flowingPage.shapes[0].rect;
    EXPECT_NEAR(placed.left(), (setup.leftMargin + 600 + 100) / 20.0, 1e-6);
    // The second row starts where the first one's text ends, a line or so below the top margin.
    EXPECT_GT(placed.top(), (setup.topMargin + 40) / 20.0 + 10.0);
    EXPECT_LT(placed.top(), (setup.topMargin + 40) / 20.0 + 20.0);
}

// A border two cells share is drawn once, and touching pieces of one line as one line; what only looks alike
// (a gap between, another level, a slant) stays as it was.
TEST(PagePainterTest, SharedBordersAreJoined)
{
    struct Case
    {
        const char* what;
        std::vector<QLineF> lines;
        std::vector<QLineF> joined;
    };
    const std::vector<Case> cases = {
        {"the same border twice", {{0, 10, 50, 10}, {0, 10, 50, 10}}, {{0, 10, 50, 10}}},
        {"pieces end to end", {{0, 10, 50, 10}, {50, 10, 80, 10}, {80, 10, 100, 10}}, {{0, 10, 100, 10}}},
        {"overlapping, either way round", {{60, 10, 0, 10}, {40, 10, 90, 10}}, {{0, 10, 90, 10}}},
        {"upright pieces", {{5, 0, 5, 20}, {5, 20, 5, 30}}, {{5, 0, 5, 30}}},
        {"a gap between", {{0, 10, 50, 10}, {51, 10, 80, 10}}, {{0, 10, 50, 10}, {51, 10, 80, 10}}},
        {"another level", {{0, 10, 50, 10}, {0, 11, 50, 11}}, {{0, 10, 50, 10}, {0, 11, 50, 11}}},
        {"a slant stays", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}, {0, 0, 10, 10}}},
        {"a cell's frame", {{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 10, 10, 10}, {0, 0, 0, 10}, {10, 0, 20, 0},
                            {20, 0, 20, 10}, {10, 10, 20, 10}, {10, 0, 10, 10}},
         {{0, 0, 20, 0}, {0, 10, 20, 10}, {0, 0, 0, 10}, {10, 0, 10, 10}, {20, 0, 20, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PagePainter::joinedLines(c.lines), c.joined);
    }
}
