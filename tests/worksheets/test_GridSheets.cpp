#include "document/ExportError.h"
#include "document/pages/PageLayout.h"
#include "worksheets/SheetPages.h"
#include "worksheets/GridSheetLayout.h"
#include "worksheets/GridSheets.h"
#include "worksheets/GridStyle.h"
#include "worksheets/WordListParser.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include "DocxReader.h"
#include "pinyin/PinyinSource.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"
#include "SheetInputs.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int kGridWords = 3;
constexpr int kTracing = 4;

// Every group of every line lies within the line, in list order, and the lines of a page fit it.
void expectSoundLayout(const std::vector<GridLine>& lines, const std::vector<int>& boxes, const GridGeometry& g)
{
    std::vector<int> placed;
    std::map<int, int> linesOnPage;
    int previousPage = 0;
    for (const GridLine& line : lines) {
        ASSERT_FALSE(line.groups.empty());
        EXPECT_GE(line.page, previousPage);
        previousPage = line.page;
        ++linesOnPage[line.page];
        int x = 0;
        for (const GridGroup& group : line.groups) {
            EXPECT_EQ(group.boxes, boxes[static_cast<size_t>(group.item)]);
            EXPECT_GE(group.offset, x);
            EXPECT_LE(group.offset + group.boxes * g.box, g.lineWidth) << "word " << group.item << " split";
            x = group.offset + group.boxes * g.box + g.gap;
            placed.push_back(group.item);
        }
    }
    for (const auto& [page, count] : linesOnPage)
        EXPECT_LE(count, g.linesOnPage(page == 0));
    std::vector<int> expected;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] > 0)
            expected.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(placed, expected);
}

TEST(GridSheetLayoutTest, ChineseCharactersAreWholeHanCodePoints)
{
    const struct
    {
        QString text;
        QStringList characters;
    } cases[] = {
        {u"春天"_s, {u"春"_s, u"天"_s}},
        {u"A计划1号"_s, {u"计"_s, u"划"_s, u"号"_s}},
        {u"𠮷祥"_s, {u"𠮷"_s, u"祥"_s}},
        {u"ABC，。"_s, {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ChineseCharacters(c.text), c.characters);
    }
}

TEST(GridSheetLayoutTest, WordsFlowWithoutBeingSplit)
{
    const GridGeometry g;
    ASSERT_EQ(g.boxesPerLine(), 12);
    const struct
    {
        const char* name;
        std::vector<int> boxes;
        std::vector<std::vector<int>> itemsPerLine;
    } cases[] = {
        {"nothing", {}, {}},
        {"one word", {2}, {{0}}},
        // Five words of two and four gaps fit (9636 twips); three of three and a fourth do not.
        {"five pairs on a line", {2, 2, 2, 2, 2}, {{0, 1, 2, 3, 4}}},
        {"three triples then a wrap", {3, 3, 3, 3}, {{0, 1, 2}, {3}}},
        {"a word that would cross the edge goes down whole", {5, 5, 3, 1}, {{0, 1}, {2, 3}}},
        {"a full line", {12, 1}, {{0}, {1}}},
        {"words without Chinese characters get no boxes", {0, 2, 0, 3}, {{1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GridLine> lines = LayOutWordGroups(c.boxes, g);
        std::vector<std::vector<int>> items;
        for (const GridLine& line : lines) {
            items.emplace_back();
            for (const GridGroup& group : line.groups)
                items.back().push_back(group.item);
        }
        EXPECT_EQ(items, c.itemsPerLine);
        expectSoundLayout(lines, c.boxes, g);
    }
}

TEST(GridSheetLayoutTest, RandomListsKeepEveryRuleAtEverySize)
{
    QRandomGenerator random(17);
    for (const int box : {680, 850, 1020}) {
        GridGeometry g;
        g.box = box;
        std::vector<int> boxes;
        for (int i = 0; i < 2000; ++i)
            boxes.push_back(random.bounded(0, g.boxesPerLine() + 1));
        SCOPED_TRACE(box);
        const std::vector<GridLine> lines = LayOutWordGroups(boxes, g);
        expectSoundLayout(lines, boxes, g);
        EXPECT_GT(lines.back().page, 10);
    }
}

TEST(GridSheetLayoutTest, TheThreeBoxSizes)
{
    const struct
    {
        int millimetres;
        int box;
        int perLine;
    } cases[] = {{12, 680, 15}, {15, 850, 12}, {18, 1020, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millimetres);
        const GridGeometry g = GridGeometry::withBox(c.millimetres);
        EXPECT_EQ(g.box, c.box);
        EXPECT_EQ(g.boxesPerLine(), c.perLine);
    }
}

TEST(GridSheetLayoutTest, AWordLongerThanALineIsRefused)
{
    try {
        LayOutWordGroups({2, 13}, GridGeometry{});
        FAIL() << "no error";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.text(), u"第 2 个词语有 13 个汉字，一行最多只能放 12 个田字格，无法输出。"_s);
    }
}

TEST(GridSheetLayoutTest, PagesHoldFewerLinesBelowTheTitle)
{
    const GridGeometry g;
    const int first = g.linesOnPage(true);
    const int other = g.linesOnPage(false);
    EXPECT_LT(first, other);
    const std::vector<int> pages = PagesOfLines(first + other + 1, g);
    EXPECT_EQ(pages[static_cast<size_t>(first) - 1], 0);
    EXPECT_EQ(pages[static_cast<size_t>(first)], 1);
    EXPECT_EQ(pages[static_cast<size_t>(first + other) - 1], 1);
    EXPECT_EQ(pages.back(), 2);
}

TEST(GridSheetLayoutTest, OneTracingRowPerDistinctCharacterInListOrder)
{
    const QStringList words = {u"长大"_s, u"大小"_s, u"ABC"_s, u"长短𠮷"_s, u"小"_s};
    const std::vector<TracingRow> rows = TracingRows(words);
    QStringList characters;
    std::vector<int> firstWords;
    for (const TracingRow& row : rows) {
        characters << row.character;
        firstWords.push_back(row.word);
    }
    EXPECT_EQ(characters, (QStringList{u"长"_s, u"大"_s, u"小"_s, u"短"_s, u"𠮷"_s}));
    EXPECT_EQ(firstWords, (std::vector<int>{0, 0, 1, 3, 3}));
}

TEST(GridSheetsTest, ACharactersPinyinIsItsSyllableInTheWord)
{
    const PinyinOf pinyin = [](const QString& text) {
        static const QMap<QString, QString> readings = {
            {u"长大"_s, u"zhǎng dà"_s}, {u"长"_s, u"cháng"_s}, {u"A长"_s, u"A cháng"_s}, {u"大"_s, u"dà"_s}};
        return readings.value(text);
    };
    EXPECT_EQ(PinyinInWord(u"长"_s, u"长大"_s, pinyin), u"zhǎng"_s);
    EXPECT_EQ(PinyinInWord(u"大"_s, u"长大"_s, pinyin), u"dà"_s);
    // Not Chinese characters only: the character's own reading.
    EXPECT_EQ(PinyinInWord(u"长"_s, u"A长"_s, pinyin), u"cháng"_s);
}

// The sheets as written: title, name line, then per line of boxes an empty paragraph and a table.
struct Written
{
    DocxBody body;
    QStringList problems;
};

Written write(int kind, const QString& text, const QString& path)
{
    FakePinyinSource pinyin;
    TExport_Word exporter(text, etCiYu, &pinyin, path);
    RunWorksheet(exporter, kind);
    const QMap<QString, QByteArray> entries = DocxReader::entries(path);
    return {DocxReader::body(entries.value(u"word/document.xml"_s)), DocxRules::checkAll(entries)};
}

// The boxes of a line's box rows: the half boxes of each group, keyed by the grid column they start at.
void expectBoxRows(const DocxTable& table)
{
    ASSERT_EQ(table.rows.size(), 3u);
    for (const DocxRow& row : table.rows) {
        EXPECT_TRUE(row.cantSplit);
        EXPECT_EQ(row.heightRule, u"exact"_s);
    }
    EXPECT_EQ(table.rows[1].height + table.rows[2].height, 850);
}

TEST(GridSheetsTest, PinyinOverOneEmptyBoxPerCharacter)
{
    QTemporaryDir dir;
    const Written w = write(kGridWords, u"计划,A划船,长大成,XYZ,书"_s, dir.filePath(u"grid.docx"_s));
    EXPECT_TRUE(w.problems.isEmpty()) << w.problems.join(u'\n').toStdString();
    const std::vector<DocxParagraph> paragraphs = w.body.paragraphs();
    ASSERT_GE(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0].text, u"看拼音写词语"_s);
    EXPECT_EQ(paragraphs[1].text, u"姓名＿＿＿ 日期＿＿＿"_s);
    const std::vector<DocxTable> tables = w.body.tables();
    ASSERT_EQ(tables.size(), 1u);
    const DocxTable& table = tables[0];
    expectBoxRows(table);

    // Groups 计划 (2), A划船 (2), 长大成 (3), 书 (1) with gaps between; XYZ has no box.
    QStringList pinyin;
    std::vector<int> spans;
    for (const DocxCell& cell : table.rows[0].cells) {
        pinyin << cell.text;
        spans.push_back(cell.gridSpan);
    }
    // Non-Chinese characters take no box but stay in the pinyin, as the other sheets print it.
    FakePinyinSource source;
    EXPECT_EQ(pinyin, (QStringList{u"jì huà"_s, u""_s, TExport_Word::PrintedPinYin(source, u"A划船"_s), u""_s,
                                   u"cháng dà chéng"_s, u""_s, u"shū"_s}));
    EXPECT_EQ(spans, (std::vector<int>{4, 1, 4, 1, 6, 1, 2}));

    // Each box is two cells wide in each half, dashed where its centre lines run, solid around it.
    const DocxRow& upper = table.rows[1];
    const DocxRow& lower = table.rows[2];
    ASSERT_EQ(upper.cells.size(), 4u + 1 + 4 + 1 + 6 + 1 + 2);
    const DocxCell& left = upper.cells[0];
    const DocxCell& right = upper.cells[1];
    EXPECT_EQ(left.borders, (QMap<QString, QString>{{u"top"_s, u"single"_s},
                                                     {u"left"_s, u"single"_s},
                                                     {u"bottom"_s, u"dashed"_s},
                                                     {u"right"_s, u"dashed"_s}}));
    EXPECT_EQ(right.borders.value(u"left"_s), u"dashed"_s);
    EXPECT_EQ(right.borders.value(u"right"_s), u"single"_s);
    EXPECT_EQ(lower.cells[0].borders.value(u"top"_s), u"dashed"_s);
    EXPECT_EQ(lower.cells[0].borders.value(u"bottom"_s), u"single"_s);
    EXPECT_TRUE(upper.cells[4].borders.isEmpty()) << "the gap has no box";
    for (const DocxCell& cell : upper.cells)
        EXPECT_TRUE(cell.text.isEmpty());
}

TEST(GridSheetsTest, ALongListBreaksPagesBetweenLinesOnly)
{
    QTemporaryDir dir;
    const Written w = write(kGridWords, SheetInputs::words(400), dir.filePath(u"grid.docx"_s));
    EXPECT_TRUE(w.problems.isEmpty()) << w.problems.join(u'\n').toStdString();
    int breaks = 0;
    bool previousWasSeparator = false;
    for (const DocxBody::Block& block : w.body.blocks) {
        if (block.isTable) {
            EXPECT_TRUE(previousWasSeparator) << "each line of boxes follows its own paragraph";
            expectBoxRows(block.table);
        } else if (block.paragraph.pageBreakBefore) {
            ++breaks;
        }
        previousWasSeparator = !block.isTable && block.paragraph.text.isEmpty();
    }
    EXPECT_GT(breaks, 0);

    // Lumo's own pages: one per page break and the first.
    FakePinyinSource pinyin;
    TExport_Word exporter(SheetInputs::words(400), etCiYu, &pinyin);
    exporter.setDocumentFormat(DocumentFormat::InMemory);
    RunWorksheet(exporter, kGridWords);
    const PageLayout layout(exporter.document());
    EXPECT_EQ(static_cast<int>(layout.pages().size()), breaks + 1);
    for (const PageLayout::Page& page : layout.pages())
        EXPECT_FALSE(page.dashedRules.empty());
}

TEST(GridSheetsTest, TracingRowsStartBlackThenGrey)
{
    QTemporaryDir dir;
    const Written w = write(kTracing, u"长大,大小,A,长短"_s, dir.filePath(u"trace.docx"_s));
    EXPECT_TRUE(w.problems.isEmpty()) << w.problems.join(u'\n').toStdString();
    const std::vector<DocxParagraph> paragraphs = w.body.paragraphs();
    ASSERT_FALSE(paragraphs.empty());
    EXPECT_EQ(paragraphs[0].text, u"生字描红"_s);
    const std::vector<DocxTable> tables = w.body.tables();
    const QStringList characters = {u"长"_s, u"大"_s, u"小"_s, u"短"_s};
    ASSERT_EQ(tables.size(), static_cast<size_t>(characters.size()));
    for (size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE(t);
        const DocxTable& table = tables[t];
        expectBoxRows(table);
        EXPECT_EQ(table.rows[0].cells[0].gridSpan, 2);
        EXPECT_FALSE(table.rows[0].cells[0].text.isEmpty()) << "pinyin over the first box";
        const DocxRow& upper = table.rows[1];
        // The black character, three grey ones, then eight empty boxes of two half cells each.
        ASSERT_EQ(upper.cells.size(), 4u + 16u);
        for (int b = 0; b < 4; ++b) {
            const DocxCell& box = upper.cells[static_cast<size_t>(b)];
            EXPECT_EQ(box.text, characters[static_cast<qsizetype>(t)]);
            EXPECT_EQ(box.gridSpan, 2);
            EXPECT_EQ(box.vMerge, u"restart"_s);
            ASSERT_FALSE(box.paragraphs.empty());
            ASSERT_FALSE(box.paragraphs[0].runs.empty());
            EXPECT_EQ(box.paragraphs[0].runs[0].eastAsiaFont, GridCharacterFace());
            EXPECT_EQ(box.paragraphs[0].runs[0].color, b == 0 ? QString() : u"B0B0B0"_s);
        }
        for (size_t c = 4; c < upper.cells.size(); ++c)
            EXPECT_TRUE(upper.cells[c].text.isEmpty());
        EXPECT_EQ(table.rows[2].cells[0].vMerge, u"continue"_s);
    }
    // 长 read as in 长大, where the list first has it.
    EXPECT_EQ(tables[0].rows[0].cells[0].text, u"cháng"_s);
}

TEST(GridSheetsTest, LargeBoxesMakeShorterTracingRowsAndLargerCharacters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"large.docx"_s);
    FakePinyinSource pinyin;
    TExport_Word exporter(u"长大"_s, etCiYu, &pinyin, path);
    exporter.setGridStyle({18, PinyinBand::Plain});
    RunWorksheet(exporter, kTracing);
    const std::vector<DocxTable> tables = DocxReader::bodyOf(path).tables();
    ASSERT_EQ(tables.size(), 2u);
    const DocxRow& upper = tables[0].rows[1];
    // Ten boxes of 18 mm: four with the character, six empty of two half cells each.
    ASSERT_EQ(upper.cells.size(), 4u + 12u);
    EXPECT_EQ(tables[0].rows[1].height + tables[0].rows[2].height, 1020);
    ASSERT_FALSE(upper.cells[0].paragraphs.empty());
    ASSERT_FALSE(upper.cells[0].paragraphs[0].runs.empty());
    EXPECT_EQ(upper.cells[0].paragraphs[0].runs[0].halfPoints, 72);
}

TEST(GridSheetsTest, AWordTooLongForALineIsToldAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"grid.docx"_s);
    FakePinyinSource pinyin;
    TExport_Word exporter(u"计划,春天春天春天春天春天春天春天"_s, etCiYu, &pinyin, path);
    EXPECT_THROW(RunWorksheet(exporter, kGridWords), ExportError);
    EXPECT_FALSE(QFileInfo::exists(path));
}
} // namespace

TEST(GridStyleTest, TextsReadAsTheirStyleAnythingElseAsTheDefault)
{
    const struct
    {
        const char* box;
        const char* band;
        int expectedBox;
        PinyinBand expectedBand;
    } cases[] = {
        {"12", "lines", 12, PinyinBand::FourLines},     {"18", "plain", 18, PinyinBand::Plain},
        {" 15 ", " lines ", 15, PinyinBand::FourLines}, {"", "", 15, PinyinBand::Plain},
        {"13", "Lines", 15, PinyinBand::Plain},         {"0x0C", "四线三格", 15, PinyinBand::Plain},
        {"12mm", "line", 15, PinyinBand::Plain},        {"-12", "plain,lines", 15, PinyinBand::Plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + "|" + c.band);
        const GridStyle style = GridStyleFromTexts(QString::fromUtf8(c.box), QString::fromUtf8(c.band));
        EXPECT_EQ(style.box, c.expectedBox);
        EXPECT_EQ(style.band, c.expectedBand);
    }
    EXPECT_EQ(GridBoxText(18), u"18"_s);
    EXPECT_EQ(PinyinBandText(PinyinBand::FourLines), u"lines"_s);
    EXPECT_EQ(PinyinBandText(PinyinBand::Plain), u"plain"_s);
}

TEST(GridSheetLayoutTest, TheFourLineBandKeepsEveryRuleAtEverySize)
{
    QRandomGenerator random(23);
    for (const int millimetres : GridGeometry::BoxSizes) {
        SCOPED_TRACE(millimetres);
        const GridGeometry plain = GridGeometry::withBox(millimetres);
        const GridGeometry g = GridGeometry::withStyle({millimetres, PinyinBand::FourLines});
        ASSERT_TRUE(g.fourLines());
        EXPECT_FALSE(plain.fourLines());
        EXPECT_EQ(g.box, plain.box);
        // The band holds its three spaces, the three lines under them and a gap above the boxes.
        EXPECT_GT(g.pinyinBand, g.bandTop + g.bandMiddle + g.bandBottom);
        EXPECT_GT(g.bandMiddle, g.bandTop);
        EXPECT_EQ(g.bandTop, g.bandBottom);
        EXPECT_EQ(g.lineHeight(), g.separator + g.pinyinBand + g.box);
        std::vector<int> boxes;
        for (int i = 0; i < 1500; ++i)
            boxes.push_back(random.bounded(0, g.boxesPerLine() + 1));
        expectSoundLayout(LayOutWordGroups(boxes, g), boxes, g);
    }
}

// The tables of a sheet with the four-line band, and Lumo's pages of it.
struct FourLineSheet
{
    QString documentXml;
    DocxBody body;
    QStringList problems;
    std::unique_ptr<PageLayout> layout;
    std::unique_ptr<TExport_Word> exporter;
};

FourLineSheet writeFourLines(int kind, const QString& text, const QString& path, int box = 15)
{
    FourLineSheet sheet;
    FakePinyinSource pinyin;
    {
        TExport_Word exporter(text, etCiYu, &pinyin, path);
        exporter.setGridStyle({box, PinyinBand::FourLines});
        RunWorksheet(exporter, kind);
    }
    const QMap<QString, QByteArray> entries = DocxReader::entries(path);
    sheet.documentXml = QString::fromUtf8(entries.value(u"word/document.xml"_s));
    sheet.body = DocxReader::body(entries.value(u"word/document.xml"_s));
    sheet.problems = DocxRules::checkAll(entries);
    static FakePinyinSource memoryPinyin;
    sheet.exporter = std::make_unique<TExport_Word>(text, etCiYu, &memoryPinyin);
    sheet.exporter->setDocumentFormat(DocumentFormat::InMemory);
    sheet.exporter->setGridStyle({box, PinyinBand::FourLines});
    RunWorksheet(*sheet.exporter, kind);
    sheet.layout = std::make_unique<PageLayout>(sheet.exporter->document());
    return sheet;
}

TEST(GridSheetsTest, PinyinOnFourLinesInTheDocxAndOnLumosPages)
{
    QTemporaryDir dir;
    const FourLineSheet sheet = writeFourLines(kGridWords, u"计划,长大成,书"_s, dir.filePath(u"lines.docx"_s));
    EXPECT_TRUE(sheet.problems.isEmpty()) << sheet.problems.join(u'\n').toStdString();
    const GridGeometry g = GridGeometry::withStyle({15, PinyinBand::FourLines});
    const std::vector<DocxTable> tables = sheet.body.tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].rows[0].height, g.pinyinBand);
    EXPECT_EQ(tables[0].rows[1].height + tables[0].rows[2].height, 850);
    // Each group's band: three exact spaces, the pinyin in the middle one, lowered onto the third line.
    const DocxCell& band = tables[0].rows[0].cells[0];
    ASSERT_EQ(band.paragraphs.size(), 3u);
    EXPECT_EQ(band.paragraphs[1].text, u"jì huà"_s);
    EXPECT_TRUE(band.paragraphs[0].text.isEmpty() && band.paragraphs[2].text.isEmpty());
    EXPECT_EQ(band.borders.value(u"top"_s), u"single"_s);
    EXPECT_EQ(band.paragraphs[1].runs.at(0).asciiFont, GridPinyinFace());
    EXPECT_EQ(sheet.documentXml.count(u"w:lineRule=\"exact\""_s), 9) << "three spaces under each of three words";
    EXPECT_EQ(sheet.documentXml.count(u"<w:position w:val=\"-2\"/>"_s), 3);
    EXPECT_TRUE(tables[0].rows[0].cells[1].paragraphs.size() <= 1u) << "the gap between words has no lines";

    // Lumo's page: four light lines over each group, the pinyin's baseline on the third of them.
    ASSERT_EQ(sheet.layout->pages().size(), 1u);
    const PageLayout::Page& page = sheet.layout->pages()[0];
    ASSERT_EQ(page.colouredRules.size(), 12u);
    int onThirdLine = 0;
    for (const PageLayout::Text& text : page.texts) {
        if (sheet.layout->fonts()[static_cast<size_t>(text.font)].family != GridPinyinFace())
            continue;
        for (size_t group = 0; group < 3; ++group) {
            const QLineF& third = page.colouredRules[group * 4 + 2].line;
            if (text.baseline.x() >= third.x1() && text.baseline.x() <= third.x2() &&
                std::abs(text.baseline.y() - third.y1()) < 0.3)
                ++onThirdLine;
        }
    }
    EXPECT_EQ(onThirdLine, 3);
}

TEST(GridSheetsTest, TheFourLineBandTakesItsHeightInThePageBreaks)
{
    QTemporaryDir dir;
    const QString words = SheetInputs::words(400);
    const FourLineSheet sheet = writeFourLines(kGridWords, words, dir.filePath(u"long.docx"_s));
    EXPECT_TRUE(sheet.problems.isEmpty()) << sheet.problems.join(u'\n').toStdString();
    int breaks = 0;
    for (const DocxBody::Block& block : sheet.body.blocks)
        breaks += !block.isTable && block.paragraph.pageBreakBefore;
    EXPECT_EQ(static_cast<int>(sheet.layout->pages().size()), breaks + 1);

    // The same lines as the layout's own arithmetic, on as many pages.
    std::vector<int> boxes;
    for (const QString& word : WordListParser::parseCiYu(words))
        boxes.push_back(static_cast<int>(ChineseCharacters(word).size()));
    const std::vector<GridLine> lines = LayOutWordGroups(boxes, GridGeometry::withStyle({15, PinyinBand::FourLines}));
    EXPECT_EQ(lines.back().page, breaks);
    const std::vector<GridLine> plain = LayOutWordGroups(boxes, GridGeometry::withBox(15));
    EXPECT_NE(lines.back().page, plain.back().page) << "the band is taller than the plain one";
}

TEST(GridSheetsTest, PinyinFaceIsTheTextbookFaceWhereInstalled)
{
    const bool andika = QFontDatabase::families().contains(u"Andika"_s);
    EXPECT_EQ(GridPinyinFace(), andika ? u"Andika"_s : u"微软雅黑"_s);
    // Named by the .docx of both sheets and drawn in Lumo's pages.
    for (const int kind : {kGridWords, kTracing}) {
        SCOPED_TRACE(kind);
        QTemporaryDir dir;
        const Written w = write(kind, u"长大"_s, dir.filePath(u"face.docx"_s));
        const std::vector<DocxTable> tables = w.body.tables();
        ASSERT_FALSE(tables.empty());
        const DocxCell& band = tables[0].rows.at(0).cells.at(0);
        ASSERT_FALSE(band.paragraphs.empty());
        ASSERT_FALSE(band.paragraphs[0].runs.empty());
        EXPECT_EQ(band.paragraphs[0].runs[0].asciiFont, GridPinyinFace());
        FakePinyinSource pinyin;
        TExport_Word exporter(u"长大"_s, etCiYu, &pinyin);
        exporter.setDocumentFormat(DocumentFormat::InMemory);
        RunWorksheet(exporter, kind);
        const PageLayout layout(exporter.document());
        bool drawn = false;
        for (const PageLayout::Font& font : layout.fonts())
            drawn = drawn || font.family == GridPinyinFace();
        EXPECT_TRUE(drawn);
    }
}

TEST(GridSheetsTest, ATracingRowShowsTheCharactersOwnReading)
{
    // The word decides which reading (长 of 长大 is zhǎng); the card shows it as the character has it alone:
    // tone changes undone, light tones and the retroflex 儿 given back their full syllable.
    TExport_Word exporter(u"一会儿，不是，朋友，女儿，长大"_s, etCiYu, &defaultPinyinSource());
    exporter.setDocumentFormat(DocumentFormat::InMemory);
    RunWorksheet(exporter, kTracing);
    const QStringList expected = {u"一 yī"_s, u"会 huì"_s, u"儿 ér"_s,  u"不 bù"_s, u"是 shì"_s,
                                  u"朋 péng"_s, u"友 yǒu"_s, u"女 nǚ"_s, u"长 zhǎng"_s, u"大 dà"_s};

    QStringList inDocx;
    const DocxBody body = DocxReader::body(
        DocxReader::entries(exporter.fileBytes(DocumentFormat::Docx)).value(u"word/document.xml"_s));
    for (const DocxTable& table : body.tables())
        inDocx << table.rows.at(1).cells.at(0).text + u' ' + table.rows.at(0).cells.at(0).text;
    EXPECT_EQ(inDocx, expected);

    // Lumo's pages: the same syllables over the same rows.
    const PageLayout layout(exporter.document());
    QStringList onPages;
    for (const PageLayout::Page& page : layout.pages())
        for (const PageLayout::Text& text : page.texts)
            if (layout.fonts()[static_cast<size_t>(text.font)].family == GridPinyinFace())
                onPages << text.text;
    QStringList syllables;
    for (const QString& row : expected)
        syllables << row.section(u' ', 1);
    EXPECT_EQ(onPages, syllables);
}
