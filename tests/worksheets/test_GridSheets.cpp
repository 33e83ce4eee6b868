#include "document/ExportError.h"
#include "document/WordDocument.h"
#include "document/pages/PageLayout.h"
#include "strokes/StrokeTable.h"
#include "worksheets/GridFaceMetrics.h"
#include "worksheets/GridSheetLayout.h"
#include "worksheets/GridSheets.h"
#include "worksheets/GridStyle.h"
#include "worksheets/SheetPages.h"
#include "worksheets/WordListParser.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include "DocxReader.h"
#include "pinyin/PinyinSource.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"
#include "SheetInputs.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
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
            EXPECT_LE(group.offset + group.width(g), g.lineWidth) << "word " << group.item << " split";
            x = group.offset + group.width(g) + g.gap;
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

TEST(GridSheetLayoutTest, PinyinWiderThanItsBoxesWidensItsGroupToBothSides)
{
    const GridGeometry g = GridGeometry::withBox(15);
    // Pinyin that fits leaves the group its boxes; wider pinyin gets its room, half at each side, in whole points.
    EXPECT_EQ(g.sidePad(1, 500), 0);
    EXPECT_EQ(g.sidePad(2, 1500), 0);
    const int wide = 1000;
    const int pad = g.sidePad(1, wide);
    EXPECT_GE(g.box + 2 * pad, GridGeometry::pinyinRoom(wide));
    EXPECT_LT(g.box + 2 * pad, GridGeometry::pinyinRoom(wide) + 40);
    EXPECT_EQ(pad % 20, 0);
    EXPECT_GT(GridGeometry::pinyinRoom(wide), wide);

    // Twelve one-box words fill a line with gaps between them; pinyin twice a box wide makes each group wider, and
    // the line holds fewer.
    const std::vector<int> boxes(12, 1);
    const std::vector<GridLine> narrow = LayOutWordGroups(boxes, g, std::vector<int>(12, 400));
    const std::vector<int> widths(12, 2 * g.box);
    const std::vector<GridLine> widened = LayOutWordGroups(boxes, g, widths);
    EXPECT_EQ(narrow.front().groups.size(), 9u);
    EXPECT_LT(widened.front().groups.size(), narrow.front().groups.size());
    for (const GridLine& line : widened) {
        for (const GridGroup& group : line.groups)
            EXPECT_GE(group.width(g), GridGeometry::pinyinRoom(widths[0]));
    }
    expectSoundLayout(widened, boxes, g);
    // Pinyin wider than a whole line is told, not clipped.
    EXPECT_THROW(LayOutWordGroups({1}, g, {g.lineWidth}), ExportError);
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

// The boxes of a line's box rows: the half boxes of each group, keyed by the grid column they start at. 生字描红 has
// the row of the stroke order above the band.
void expectBoxRows(const DocxTable& table, size_t rows = 3)
{
    ASSERT_EQ(table.rows.size(), rows);
    for (const DocxRow& row : table.rows) {
        EXPECT_TRUE(row.cantSplit);
        EXPECT_EQ(row.heightRule, u"exact"_s);
    }
    EXPECT_EQ(table.rows[rows - 2].height + table.rows[rows - 1].height, 850);
}

// The row of the band in a line's table: under the stroke order on 生字描红.
size_t bandRow(const DocxTable& table)
{
    return table.rows.size() == 4 ? 1 : 0;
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
        expectBoxRows(table, 4);
        // The stroke order across the line above the band: its count, a small box for each stroke.
        const char32_t code = characters[static_cast<qsizetype>(t)].toUcs4().front();
        const int strokes = StrokeTable::builtIn().strokeCount(code);
        ASSERT_GT(strokes, 0);
        ASSERT_EQ(table.rows[0].cells.size(), 1u);
        EXPECT_EQ(table.rows[0].cells[0].gridSpan, 24);
        ASSERT_EQ(table.rows[0].cells[0].paragraphs.size(), 2u) << "the line holding the drawings, then the count";
        EXPECT_EQ(table.rows[0].cells[0].paragraphs[1].text, u"笔画数：%1"_s.arg(strokes));
        // The small boxes' guides and frame; then each box's earlier strokes in one shape (after the first box),
        // its new stroke in another. Each in the box's own coordinates, the same in every box, which the zip packs.
        const std::vector<DocxDrawing>& drawings = table.rows[0].cells[0].paragraphs[0].drawings;
        ASSERT_EQ(drawings.size(), 1u + 2u * static_cast<size_t>(strokes));
        EXPECT_EQ(drawings[2].fill, u"202020"_s);
        EXPECT_EQ(drawings[2].paths, 1);
        for (int k = 2; k <= strokes; ++k) {
            const DocxDrawing& earlier = drawings[static_cast<size_t>(2 * k - 1)];
            EXPECT_EQ(earlier.fill, u"C8C8C8"_s);
            EXPECT_EQ(earlier.paths, k - 1);
            EXPECT_EQ(earlier.path, drawings[2].path) << "the first stroke, as the first box has it";
            EXPECT_EQ(drawings[static_cast<size_t>(2 * k)].fill, u"202020"_s);
            EXPECT_EQ(drawings[static_cast<size_t>(2 * k)].paths, 1);
        }
        EXPECT_EQ(table.rows[1].cells[0].gridSpan, 2);
        EXPECT_FALSE(table.rows[1].cells[0].text.isEmpty()) << "pinyin over the first box";
        const DocxRow& upper = table.rows[2];
        // The black character, three grey ones, then eight empty boxes of two half cells each.
        ASSERT_EQ(upper.cells.size(), 4u + 16u);
        for (int b = 0; b < 4; ++b) {
            const DocxCell& box = upper.cells[static_cast<size_t>(b)];
            EXPECT_EQ(box.gridSpan, 2);
            EXPECT_EQ(box.vMerge, u"restart"_s);
            // An empty line holding the guide lines (and the grey copy drawn from the strokes), then the black
            // character as text.
            ASSERT_EQ(box.paragraphs.size(), 2u);
            EXPECT_EQ(box.paragraphs[0].drawings.size(), b == 0 ? 1u : 2u);
            EXPECT_EQ(box.paragraphs[1].text, b == 0 ? characters[static_cast<qsizetype>(t)] : QString());
            if (b == 0) {
                ASSERT_FALSE(box.paragraphs[1].runs.empty());
                EXPECT_EQ(box.paragraphs[1].runs[0].eastAsiaFont, GridCharacterFace());
                EXPECT_EQ(box.paragraphs[1].runs[0].color, QString());
            } else {
                EXPECT_EQ(box.paragraphs[0].drawings[1].fill, u"B0B0B0"_s);
            }
        }
        for (size_t c = 4; c < upper.cells.size(); ++c)
            EXPECT_TRUE(upper.cells[c].text.isEmpty());
        EXPECT_EQ(table.rows[3].cells[0].vMerge, u"continue"_s);
    }
    // 长 read as in 长大, where the list first has it.
    EXPECT_EQ(tables[0].rows[1].cells[0].text, u"cháng"_s);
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
    const DocxRow& upper = tables[0].rows[2];
    // Ten boxes of 18 mm: four with the character, six empty of two half cells each.
    ASSERT_EQ(upper.cells.size(), 4u + 12u);
    EXPECT_EQ(tables[0].rows[2].height + tables[0].rows[3].height, 1020);
    ASSERT_FALSE(upper.cells[0].paragraphs.empty());
    ASSERT_FALSE(upper.cells[0].paragraphs.back().runs.empty());
    EXPECT_EQ(upper.cells[0].paragraphs.back().runs[0].halfPoints, 72);
}

TEST(GridSheetsTest, PinyinWiderThanALineIsToldNotClipped)
{
    const PinyinOf endless = [](const QString&) { return QString(90, u'w'); };
    for (const int kind : {kGridWords, kTracing}) {
        SCOPED_TRACE(kind);
        WordDocument document;
        try {
            if (kind == kGridWords)
                AppendPinyinGrid(document, {u"长"_s}, endless);
            else
                AppendTracingRows(document, {u"长"_s}, endless);
            ADD_FAILURE() << "written";
        } catch (const ExportError& error) {
            EXPECT_TRUE(error.text().contains(u"拼音"_s) && error.text().contains(u"一行放不下"_s))
                << error.text().toStdString();
        }
        EXPECT_EQ(document.tableCount(), 0);
    }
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
        const char* guides;
        const char* copies;
        int expectedBox;
        PinyinBand expectedBand;
        BoxGuides expectedGuides;
        int expectedCopies;
    } cases[] = {
        {"12", "lines", "mi", "1", 12, PinyinBand::FourLines, BoxGuides::Mi, 1},
        {"18", "plain", "tian", "6", 18, PinyinBand::Plain, BoxGuides::Tian, 6},
        {" 15 ", " lines ", " mi ", " 4 ", 15, PinyinBand::FourLines, BoxGuides::Mi, 4},
        {"", "", "", "", 15, PinyinBand::Plain, BoxGuides::Tian, 3},
        {"13", "Lines", "Mi", "7", 15, PinyinBand::Plain, BoxGuides::Tian, 3},
        {"0x0C", "四线三格", "米字格", "三", 15, PinyinBand::Plain, BoxGuides::Tian, 3},
        {"12mm", "line", "mitian", "0", 15, PinyinBand::Plain, BoxGuides::Tian, 3},
        {"-12", "plain,lines", "tian,mi", "+2", 15, PinyinBand::Plain, BoxGuides::Tian, 3},
        {"15", "plain", "tian", "05", 15, PinyinBand::Plain, BoxGuides::Tian, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + "|" + c.band + "|" + c.guides + "|" + c.copies);
        const GridStyle style = GridStyleFromTexts(QString::fromUtf8(c.box), QString::fromUtf8(c.band),
                                                   QString::fromUtf8(c.guides), QString::fromUtf8(c.copies));
        EXPECT_EQ(style.box, c.expectedBox);
        EXPECT_EQ(style.band, c.expectedBand);
        EXPECT_EQ(style.guides, c.expectedGuides);
        EXPECT_EQ(style.copies, c.expectedCopies);
    }
    EXPECT_EQ(GridBoxText(18), u"18"_s);
    EXPECT_EQ(PinyinBandText(PinyinBand::FourLines), u"lines"_s);
    EXPECT_EQ(PinyinBandText(PinyinBand::Plain), u"plain"_s);
    // Each style written as its texts reads back as itself.
    for (const int box : GridGeometry::BoxSizes) {
        for (const PinyinBand band : {PinyinBand::Plain, PinyinBand::FourLines}) {
            for (const BoxGuides guides : {BoxGuides::Tian, BoxGuides::Mi}) {
                for (int copies = GridStyle::MinCopies; copies <= GridStyle::MaxCopies; ++copies) {
                    const GridStyle style{box, band, guides, copies};
                    EXPECT_EQ(GridStyleFromTexts(GridBoxText(box), PinyinBandText(band), BoxGuidesText(guides),
                                                 TracingCopiesText(copies)),
                              style);
                }
            }
        }
    }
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

// The guide lines of a box: behind the character of every box that has one, and with 米字格 in every box, in the
// .docx (a shape behind the text, in the empty line at the cell's top) and on Lumo's pages (a shape over the box,
// under the character, which stands where it did in the middle of the box).
TEST(GridSheetsTest, GuideLinesStandBehindTheCharactersOfBothSheets)
{
    const QString words = u"长大,小"_s;
    // Whole twips of the box, as they are.
    const QString tian = u"M 425 0 L 425 850 M 0 425 L 850 425"_s;
    const QString mi = tian + u" M 0 0 L 850 850 M 850 0 L 0 850"_s;
    const struct
    {
        int kind;
        BoxGuides guides;
        int shapes;     // boxes with guide shapes
        int characters; // boxes with a character, as text or drawn from its strokes
        int texts;      // of them, as text: the black models
    } cases[] = {
        {kGridWords, BoxGuides::Tian, 0, 0, 0},
        {kGridWords, BoxGuides::Mi, 3, 0, 0},
        {kTracing, BoxGuides::Tian, 3 * 4, 12, 3},
        {kTracing, BoxGuides::Mi, 3 * 12, 12, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kind).arg(BoxGuidesText(c.guides)).toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"guides.docx"_s);
        FakePinyinSource pinyin;
        const GridStyle style{15, PinyinBand::Plain, c.guides};
        {
            TExport_Word exporter(words, etCiYu, &pinyin, path);
            exporter.setGridStyle(style);
            RunWorksheet(exporter, c.kind);
        }
        const QMap<QString, QByteArray> entries = DocxReader::entries(path);
        const QStringList problems = DocxRules::checkAll(entries);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        int shapes = 0;
        int characters = 0;
        for (const DocxTable& table : DocxReader::body(entries.value(u"word/document.xml"_s)).tables()) {
            for (const DocxCell& cell : table.rows.at(bandRow(table) + 1).cells) {
                if (cell.paragraphs.empty() || cell.paragraphs[0].drawings.empty())
                    continue;
                ++shapes;
                // The drawing in an empty line of its own at the top of the box, the character (if any) after it.
                EXPECT_EQ(cell.vAlign, u"top"_s);
                EXPECT_TRUE(cell.paragraphs[0].text.isEmpty());
                const bool drawn = cell.paragraphs[0].drawings.size() == 2;
                characters += (cell.paragraphs.size() == 2 && !cell.paragraphs[1].text.isEmpty()) || drawn;
                if (drawn) {
                    // The grey copy after the guides, so in front of them.
                    EXPECT_EQ(cell.paragraphs[0].drawings[1].fill, u"B0B0B0"_s);
                    EXPECT_GT(cell.paragraphs[0].drawings[1].anchor.value(u"relativeHeight"_s).toInt(),
                              cell.paragraphs[0].drawings[0].anchor.value(u"relativeHeight"_s).toInt());
                }
                ASSERT_GE(cell.paragraphs[0].drawings.size(), 1u);
                const DocxDrawing& d = cell.paragraphs[0].drawings[0];
                EXPECT_EQ(d.anchor.value(u"behindDoc"_s), u"1"_s);
                EXPECT_EQ(d.anchor.value(u"layoutInCell"_s), u"1"_s);
                EXPECT_EQ(d.offsetH, 0);
                EXPECT_EQ(d.offsetV, 0);
                EXPECT_EQ(d.cx, 850 * 635);
                EXPECT_EQ(d.cy, 850 * 635);
                EXPECT_EQ(d.path, c.guides == BoxGuides::Mi ? mi : tian);
                EXPECT_EQ(d.stroke, u"000000"_s);
                EXPECT_EQ(d.dash, u"dash"_s);
                EXPECT_TRUE(d.fill.isEmpty());
            }
        }
        EXPECT_EQ(shapes, c.shapes);
        EXPECT_EQ(characters, c.characters);

        // Lumo's pages: a shape over each such box, the box's own square; each character inside one, drawn later.
        FakePinyinSource memoryPinyin;
        TExport_Word exporter(words, etCiYu, &memoryPinyin);
        exporter.setDocumentFormat(DocumentFormat::InMemory);
        exporter.setGridStyle(style);
        RunWorksheet(exporter, c.kind);
        const PageLayout layout(exporter.document());
        ASSERT_EQ(layout.pages().size(), 1u);
        const PageLayout::Page& page = layout.pages()[0];
        // The boxes' guides (black dashes), apart from the stroke order's small boxes and the drawn copies.
        std::vector<PageLayout::Page::Shape> guides;
        std::vector<QRectF> copies;
        for (const PageLayout::Page::Shape& shape : page.shapes) {
            if (shape.shape->paths.size() == 1 && shape.shape->paths[0].strokeColor == 0x000000)
                guides.push_back(shape);
            else if (!shape.shape->paths.empty() && shape.shape->paths[0].fillColor == 0xB0B0B0)
                copies.push_back(shape.rect);
        }
        ASSERT_EQ(static_cast<int>(guides.size()), c.shapes);
        ASSERT_EQ(static_cast<int>(copies.size()), c.characters - c.texts);
        for (const QRectF& copy : copies) {
            // Drawn after the guides of its box, in the middle of it.
            const bool inABox = std::any_of(guides.begin(), guides.end(), [&copy](const auto& guide) {
                return std::abs(guide.rect.center().x() - copy.center().x()) < 0.01 &&
                       std::abs(guide.rect.center().y() - copy.center().y()) < 0.01;
            });
            EXPECT_TRUE(inABox);
        }
        int inside = 0;
        for (const PageLayout::Page::Shape& shape : guides) {
            EXPECT_NEAR(shape.rect.width(), 42.5, 1e-9);
            EXPECT_NEAR(shape.rect.height(), 42.5, 1e-9);
            for (const PageLayout::Text& text : page.texts) {
                if (layout.fonts()[static_cast<size_t>(text.font)].family != GridCharacterFace())
                    continue;
                const double size = layout.fonts()[static_cast<size_t>(text.font)].points;
                const QRectF glyph(text.baseline.x(), text.baseline.y() - 0.88 * size, size, size);
                if (shape.rect.contains(glyph.center())) {
                    ++inside;
                    // In the middle of its box.
                    EXPECT_NEAR(glyph.center().y(), shape.rect.center().y(), 3.0);
                    EXPECT_NEAR(glyph.center().x(), shape.rect.center().x(), 1.0);
                }
            }
        }
        EXPECT_EQ(inside, c.texts);
    }
}

// Each pinyin text of Lumo's pages of a grid sheet, in the pinyin face.
QStringList pinyinOnPages(const WordDocument& document)
{
    const PageLayout layout(document);
    QStringList out;
    for (const PageLayout::Page& page : layout.pages()) {
        for (const PageLayout::Text& text : page.texts) {
            if (layout.fonts()[static_cast<size_t>(text.font)].family == PageLayout::standInFace(GridPinyinFace()))
                out << text.text;
        }
    }
    return out;
}

TEST(GridSheetsTest, WidePinyinStaysWholeAtEverySizeOnEveryBandOfBothSheets)
{
    QMap<QString, QString> readings;
    QStringList words;
    for (const auto& [word, reading] : SheetInputs::wideSyllables()) {
        words << word;
        readings.insert(word, reading);
        const QStringList characters = ChineseCharacters(word);
        const QStringList syllables = reading.split(u' ');
        for (qsizetype i = 0; i < characters.size(); ++i)
            readings.insert(characters.at(i), syllables.at(i));
    }
    const PinyinOf pinyin = [&](const QString& text) { return readings.value(text); };
    QStringList tracingSyllables;
    for (const TracingRow& row : TracingRows(words))
        tracingSyllables << PinyinInWord(row.character, words.at(row.word), pinyin);
    for (const int box : GridGeometry::BoxSizes) {
        for (const PinyinBand band : {PinyinBand::Plain, PinyinBand::FourLines}) {
            const GridGeometry g = GridGeometry::withStyle({box, band});
            SCOPED_TRACE(QStringLiteral("%1 mm, %2").arg(box).arg(PinyinBandText(band)).toStdString());
            for (const int kind : {kGridWords, kTracing}) {
                WordDocument document;
                if (kind == kGridWords)
                    AppendPinyinGrid(document, words, pinyin, g);
                else
                    AppendTracingRows(document, words, pinyin, 3, g);
                // Every word's pinyin drawn as one whole text, none broken or left out.
                QStringList expected = tracingSyllables;
                if (kind == kGridWords) {
                    expected.clear();
                    for (const QString& word : words)
                        expected << readings.value(word);
                }
                EXPECT_EQ(pinyinOnPages(document), expected) << (kind == kGridWords ? "看拼音写词语" : "生字描红");
                // And each band at least as wide as its pinyin measured.
                for (size_t t = 0; t < static_cast<size_t>(document.tableCount()); ++t) {
                    const TableData& table = document.tableData(static_cast<int>(t));
                    for (int c = 0; c < table.cols; ++c) {
                        const CellData& cell = table.at(0, c);
                        if (cell.spanned || cell.text.isEmpty())
                            continue;
                        int width = 0;
                        for (int k = c; k < c + cell.colSpan; ++k)
                            width += table.columnWidths[static_cast<size_t>(k)];
                        EXPECT_GE(width, GridGeometry::pinyinRoom(PinyinTwips(cell.text, g)))
                            << cell.text.toStdString();
                    }
                }
            }
        }
    }
}

// The table of the faces' advances measures pinyin as Lumo's pages do, in every face the grids may name.
TEST(GridSheetsTest, PinyinIsMeasuredAsLumoDrawsIt)
{
    for (const QString& face : {GridTextbookPinyinFace(), GridFallbackPinyinFace()}) {
        QFont font(PageLayout::standInFace(face));
        font.setPixelSize(1000);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::PreferOutline);
        if (QFontInfo(font).family() != PageLayout::standInFace(face))
            continue; // not installed: the table counts an em a letter
        SCOPED_TRACE(face.toStdString());
        const QFontMetricsF metrics(font);
        for (const auto& [word, reading] : SheetInputs::wideSyllables()) {
            for (const int halfPoints : {22, 24, 30, 36}) {
                const double drawn = metrics.horizontalAdvance(reading) / 1000.0 * halfPoints * 10.0;
                const int measured = PinyinTextTwips(reading, face, halfPoints);
                EXPECT_GE(measured, drawn - 0.5) << reading.toStdString();
                // Each advance is rounded up to a thousandth of an em.
                EXPECT_LE(measured, drawn + 1.0 + static_cast<double>(reading.size()) * halfPoints / 100.0)
                    << reading.toStdString();
            }
        }
    }
    // A character outside the table counts an em; a face the table does not know, an em a character.
    EXPECT_EQ(PinyinTextTwips(u"床"_s, GridTextbookPinyinFace(), 20), 200);
    EXPECT_EQ(PinyinTextTwips(u"ab"_s, u"Unknown Face"_s, 20), 400);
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
        const DocxCell& band = tables[0].rows.at(bandRow(tables[0])).cells.at(0);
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
        inDocx << table.rows.at(2).cells.at(0).text.trimmed() + u' ' + table.rows.at(1).cells.at(0).text.trimmed();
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

// 生字描红's rows on the model, at every box size with one copy and with six: above each row its stroke order
// (笔画数：N and N small boxes on one line, box k the character up to stroke k, the new stroke dark) where the stroke
// data has the character, and nothing there where it has not; the grey copies drawn from the strokes where the
// data has the character, its text otherwise. The 33 strokes of 鱻 stay on the line.
TEST(GridSheetsTest, TheStrokeOrderAndTheCopiesOfEveryRow)
{
    const QStringList words = {u"永远"_s, u"齉"_s, u"A"_s, u"矗爨鱻"_s};
    const QStringList characters = {u"永"_s, u"远"_s, u"齉"_s, u"矗"_s, u"爨"_s, u"鱻"_s};
    const PinyinOf pinyin = [](const QString& text) { return QString(u"a "_s).repeated(text.size()).trimmed(); };
    ASSERT_EQ(StrokeTable::builtIn().strokeCount(U'齉'), 0) << "a character without stroke data";
    ASSERT_EQ(StrokeTable::builtIn().strokeCount(U'鱻'), 33);
    for (const int box : GridGeometry::BoxSizes) {
        for (const int copies : {1, 6}) {
            SCOPED_TRACE(QStringLiteral("%1 mm, %2 copies").arg(box).arg(copies).toStdString());
            const GridGeometry geometry = GridGeometry::withStyle({box, PinyinBand::Plain, BoxGuides::Tian, copies});
            WordDocument document;
            AppendTracingRows(document, words, pinyin, copies, geometry);
            std::vector<const TableData*> tables;
            for (const WordDocument::Block& block : document.blocks()) {
                if (block.kind == WordDocument::Block::Table)
                    tables.push_back(&document.tableData(block.id));
            }
            ASSERT_EQ(tables.size(), static_cast<size_t>(characters.size()));
            for (size_t t = 0; t < tables.size(); ++t) {
                const QString character = characters[static_cast<qsizetype>(t)];
                SCOPED_TRACE(character.toStdString());
                const TableData& table = *tables[t];
                const int strokes = StrokeTable::builtIn().strokeCount(character.toUcs4().front());
                ASSERT_EQ(table.rows, 4);
                ASSERT_EQ(table.exactRowHeights.size(), 4u);
                EXPECT_EQ(table.exactRowHeights[0], geometry.withStrokeStrip().strokeStrip);
                const CellData& strip = table.at(0, 0);
                EXPECT_EQ(strip.colSpan, table.cols);
                if (strokes == 0) {
                    EXPECT_EQ(strip.text, QString());
                    EXPECT_TRUE(strip.shapes.empty());
                } else {
                    EXPECT_EQ(strip.text, u"笔画数：%1"_s.arg(strokes));
                    // The frame and guides of the small boxes, then one drawing per box.
                    ASSERT_EQ(strip.shapes.size(), 1u + static_cast<size_t>(strokes));
                    const CellShape& frame = strip.shapes[0];
                    EXPECT_LE(frame.left + frame.width, geometry.lineWidth) << "all strokes on the line";
                    EXPECT_EQ(frame.width, strokes * frame.height);
                    EXPECT_LE(frame.height, geometry.box / 2);
                    EXPECT_LE(frame.height + 2 * frame.top, geometry.withStrokeStrip().strokeStrip);
                    for (int k = 1; k <= strokes; ++k) {
                        const CellShape& step = strip.shapes[static_cast<size_t>(k)];
                        ASSERT_EQ(step.paths.size(), static_cast<size_t>(k));
                        EXPECT_GE(step.left, frame.left + (k - 1) * frame.height);
                        EXPECT_LE(step.left + step.width, frame.left + k * frame.height);
                        for (int i = 0; i < k; ++i)
                            EXPECT_EQ(step.paths[static_cast<size_t>(i)].fillColor, i + 1 == k ? 0x202020 : 0xC8C8C8);
                    }
                }
                // The boxes with a character: the black model, then the grey copies.
                std::vector<const CellData*> filled;
                for (int c = 0; c < table.cols; ++c) {
                    const CellData& cell = table.at(2, c);
                    if (!cell.continuation && (!cell.text.isEmpty() || cell.shapes.size() > 1))
                        filled.push_back(&cell);
                }
                ASSERT_EQ(filled.size(), 1u + static_cast<size_t>(copies));
                EXPECT_EQ(filled[0]->text, character);
                EXPECT_EQ(filled[0]->font.color, CharFormat::NoColor);
                for (size_t k = 1; k < filled.size(); ++k) {
                    const CellData& copy = *filled[k];
                    if (strokes > 0) {
                        EXPECT_EQ(copy.text, QString());
                        ASSERT_EQ(copy.shapes.size(), 2u) << "the guides, then the character drawn";
                        ASSERT_EQ(copy.shapes[1].paths.size(), static_cast<size_t>(strokes));
                        for (const ShapePath& path : copy.shapes[1].paths)
                            EXPECT_EQ(path.fillColor, 0xB0B0B0);
                    } else {
                        EXPECT_EQ(copy.text, character);
                        EXPECT_EQ(copy.font.color, 0xB0B0B0);
                        EXPECT_EQ(copy.shapes.size(), 1u);
                    }
                }
            }
        }
    }
}

// The taller rows break the pages where Lumo's pages break them: each page break of the document is where
// PagesOfLines puts one with the row of the stroke order counted, at every box size.
TEST(GridSheetsTest, TheStrokeOrderTakesItsHeightInThePageBreaks)
{
    const QStringList words = WordListParser::parseCiYu(SheetInputs::words(300));
    const int rows = static_cast<int>(TracingRows(words).size());
    const PinyinOf pinyin = [](const QString& text) { return QString(u"a "_s).repeated(text.size()).trimmed(); };
    for (const int box : GridGeometry::BoxSizes) {
        SCOPED_TRACE(box);
        const GridGeometry geometry = GridGeometry::withBox(box);
        WordDocument document;
        AppendTracingRows(document, words, pinyin, 3, geometry);
        const std::vector<int> pages = PagesOfLines(rows, geometry.withStrokeStrip());
        EXPECT_NE(pages.back(), PagesOfLines(rows, geometry).back()) << "the rows are taller";
        const PageLayout layout(document);
        EXPECT_EQ(static_cast<int>(layout.pages().size()), pages.back() + 1);
    }
}
