/*
 * Exercises TExport_Word by exporting each word sheet and polyphonic sheet to a temporary .docx.
 * Each file is checked against DocxRules, and its body is read back through DocxReader to compare
 * page setup, title, table shape, fonts, widths and vertical merges. Parameterised fixtures run
 * each word sheet kind and each polyphonic case. Further tests cover out-of-range kinds, the row
 * limit that refuses oversized lists before any pinyin lookup, characters outside the basic plane,
 * and AddTitle, AddTable and MergeCell called directly on the in-memory WordDocument.
 * FakePinyinSource counts lookups, so tests can tell when pinyin is fetched.
 */
#include "worksheets/uCLS_Export.h"

#include "DocxReader.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"
#include "document/ExportError.h"

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kHei = u"黑体"_s;
const QString kSong = u"宋体"_s;
const QString kYaHei = u"微软雅黑"_s;

// Runs one worksheet into a temporary file and reads the .docx back.
class SheetTest : public ::testing::Test
{
protected:
    // Each call takes a fresh file name from m_count, so several exports in one test never
    // overwrite one another, and m_entries keeps the last archive. The document must pass every
    // DocxRules check before its body is returned.
    DocxBody exportSheet(TExportType et, int kind, const QString& text)
    {
        const QString path = m_dir.filePath(u"sheet%1.docx"_s.arg(++m_count));
        TExport_Word exporter(text, et, &m_pinyin, path);
        if (et == etCiYu)
            exporter.ExportCiYu(kind);
        else
            exporter.ExportDuoYinZ(kind);
        EXPECT_EQ(exporter.documentPath(), path);
        m_entries = DocxReader::entries(path);
        const QStringList problems = DocxRules::checkAll(m_entries);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        return DocxReader::body(m_entries.value(u"word/document.xml"_s));
    }

    // Every sheet must have margins of 800 on all four sides. When twoColumns is set, it needs two
    // equal columns 400 apart with no separator line; otherwise there must be no column count at
    // all.
    static void expectPageSetUp(const DocxBody& body, bool twoColumns)
    {
        for (const char* side : {"w:top", "w:bottom", "w:left", "w:right"})
            EXPECT_EQ(body.pageMargins.value(QLatin1String(side)), u"800"_s) << side;
        if (twoColumns) {
            EXPECT_EQ(body.columns.value(u"w:num"_s), u"2"_s);
            EXPECT_EQ(body.columns.value(u"w:space"_s), u"400"_s);
            EXPECT_EQ(body.columns.value(u"w:equalWidth"_s), u"1"_s);
            EXPECT_FALSE(body.columns.contains(u"w:sep"_s));
        } else {
            EXPECT_FALSE(body.columns.contains(u"w:num"_s));
        }
    }

    // The title is the first block: one centred run in 黑体 for both east-Asian and ASCII text at 36
    // half-points, which is the 18 points passed to AddTitle further down.
    static void expectTitle(const DocxBody& body, const QString& title)
    {
        ASSERT_GE(body.blocks.size(), 1u);
        ASSERT_FALSE(body.blocks.front().isTable);
        const DocxParagraph& p = body.blocks.front().paragraph;
        EXPECT_EQ(p.text, title);
        EXPECT_EQ(p.alignment, u"center"_s);
        ASSERT_EQ(p.runs.size(), 1u);
        EXPECT_EQ(p.runs[0].eastAsiaFont, kHei);
        EXPECT_EQ(p.runs[0].asciiFont, kHei);
        EXPECT_EQ(p.runs[0].halfPoints, 36);
    }

    // Title, table, and the closing paragraph at Word's defaults.
    static const DocxTable& expectTitleTableClosing(const DocxBody& body)
    {
        EXPECT_EQ(body.blocks.size(), 3u);
        // When the shape is wrong, this returns a static empty table once the size failure is
        // recorded, so callers can keep reading rows without touching a missing block.
        static const DocxTable none;
        if (body.blocks.size() != 3u || !body.blocks[1].isTable)
            return none;
        const DocxParagraph& closing = body.blocks[2].paragraph;
        EXPECT_TRUE(closing.text.isEmpty());
        EXPECT_TRUE(closing.alignment.isEmpty());
        EXPECT_TRUE(closing.mark.eastAsiaFont.isEmpty());
        return body.blocks[1].table;
    }

    // Header row: marked as a header, with three centred cells in 黑体 at 24 half-points. No body
    // row may be a header, and all six border kinds must be single lines.
    static void expectHeader(const DocxTable& table, const QStringList& texts)
    {
        ASSERT_FALSE(table.rows.empty());
        const DocxRow& header = table.rows.front();
        EXPECT_TRUE(header.header);
        ASSERT_EQ(header.cells.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(c + 1);
            const DocxCell& cell = header.cells[static_cast<size_t>(c)];
            EXPECT_EQ(cell.text, texts.at(c));
            EXPECT_EQ(cell.vAlign, u"center"_s);
            ASSERT_EQ(cell.paragraphs.size(), 1u);
            EXPECT_EQ(cell.paragraphs[0].alignment, u"center"_s);
            EXPECT_EQ(cell.paragraphs[0].mark.eastAsiaFont, kHei);
            EXPECT_EQ(cell.paragraphs[0].mark.halfPoints, 24);
        }
        for (size_t r = 1; r < table.rows.size(); ++r)
            EXPECT_FALSE(table.rows[r].header) << "row " << r + 1;
        for (const char* border : {"top", "left", "bottom", "right", "insideH", "insideV"})
            EXPECT_EQ(table.borders.value(QLatin1String(border)), u"single"_s) << border;
    }

    // Body cells: 12 points, vertically centred, not centred horizontally, the pinyin column in 微软雅黑.
    static void expectBodyFormat(const DocxTable& table, int pinYinCol)
    {
        for (size_t r = 1; r < table.rows.size(); ++r) {
            for (size_t c = 0; c < table.rows[r].cells.size(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r + 1 << " column " << c + 1);
                const DocxCell& cell = table.rows[r].cells[c];
                EXPECT_EQ(cell.vAlign, u"center"_s);
                const DocxParagraph& p = cell.paragraphs.at(0);
                // pinYinCol is 1-based while c counts from 0, hence the + 1 before the comparison.
                const QString font = static_cast<int>(c) + 1 == pinYinCol ? kYaHei : kSong;
                EXPECT_EQ(p.mark.eastAsiaFont, font);
                EXPECT_EQ(p.mark.asciiFont, font);
                EXPECT_EQ(p.mark.halfPoints, 24);
                for (const DocxRun& run : p.runs)
                    EXPECT_EQ(run.eastAsiaFont, font);
                // Horizontal alignment is checked only on cells outside a vertical merge.
                if (cell.vMerge.isEmpty()) {
                    EXPECT_TRUE(p.alignment.isEmpty());
                }
            }
        }
    }

    QTemporaryDir m_dir;
    FakePinyinSource m_pinyin;
    QMap<QString, QByteArray> m_entries;
    int m_count = 0;
};

struct CiYuSheet
{
    int kind;
    const char16_t* title;
    QStringList header;
    std::vector<int> widths;
    int pinYinCol;
    QStringList column2;
    QStringList column3;
};

// The list holds a duplicate and a word the pinyin source does not know.
const char16_t* const kWords = u"计划，划船 读书,读书,未知\r\n";

// kWords mixes a full-width comma, a space and ASCII commas, and its trailing \r\n adds no entry:
// five words, so five body rows. The unknown word 未知 gets empty pinyin, so in kind 0 its row is
// blank except for its number. In each kind the 2800 width goes to the column that holds pinyin.
const CiYuSheet kCiYuSheets[] = {
    {0,
     u"根据拼音写汉字",
     {u"*"_s, u"拼音"_s, u"词语"_s},
     {600, 2800, 1600},
     2,
     {u"jì huà"_s, u"huà chuán"_s, u"dú shū"_s, u"dú shū"_s, QString()},
     {QString(), QString(), QString(), QString(), QString()}},
    {1,
     u"根据词语写拼音",
     {u"*"_s, u"词语"_s, u"拼音"_s},
     {600, 1600, 2800},
     3,
     {u"计划"_s, u"划船"_s, u"读书"_s, u"读书"_s, u"未知"_s},
     {QString(), QString(), QString(), QString(), QString()}},
    {2,
     u"词语复习资料",
     {u"*"_s, u"词语"_s, u"拼音"_s},
     {600, 1600, 2800},
     3,
     {u"计划"_s, u"划船"_s, u"读书"_s, u"读书"_s, u"未知"_s},
     {u"jì huà"_s, u"huà chuán"_s, u"dú shū"_s, u"dú shū"_s, QString()}},
};

// Names each parameter by its kind in gtest output instead of printing a byte dump of the struct.
void PrintTo(const CiYuSheet& sheet, std::ostream* os)
{
    *os << "kind " << sheet.kind;
}

class CiYuSheetTest : public SheetTest, public ::testing::WithParamInterface<CiYuSheet>
{
};

TEST_P(CiYuSheetTest, WritesTheWorksheet)
{
    const CiYuSheet& sheet = GetParam();
    const DocxBody body = exportSheet(etCiYu, sheet.kind, QString::fromUtf16(kWords));
    expectPageSetUp(body, true);
    expectTitle(body, QString::fromUtf16(sheet.title));
    const DocxTable& table = expectTitleTableClosing(body);
    ASSERT_EQ(table.rows.size(), 6u);
    expectHeader(table, sheet.header);
    EXPECT_EQ(table.gridCols, sheet.widths);
    EXPECT_EQ(table.layout, u"fixed"_s);
    for (const DocxRow& row : table.rows) {
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(row.cells[c].width, sheet.widths[c]);
    }
    // Column 1 numbers the rows with duplicates kept, so the second 读书 still gets a row of its
    // own.
    EXPECT_EQ(table.column(1), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(table.column(2), sheet.column2);
    EXPECT_EQ(table.column(3), sheet.column3);
    expectBodyFormat(table, sheet.pinYinCol);
}

TEST_P(CiYuSheetTest, EmptyListGivesTheHeaderRowAlone)
{
    const CiYuSheet& sheet = GetParam();
    const DocxBody body = exportSheet(etCiYu, sheet.kind, u"\r\n"_s);
    expectPageSetUp(body, true);
    expectTitle(body, QString::fromUtf16(sheet.title));
    const DocxTable& table = expectTitleTableClosing(body);
    ASSERT_EQ(table.rows.size(), 1u);
    expectHeader(table, sheet.header);
}

TEST_P(CiYuSheetTest, LookupRunsOncePerWordAndOnlyWherePinyinIsShown)
{
    const CiYuSheet& sheet = GetParam();
    exportSheet(etCiYu, sheet.kind, QString::fromUtf16(kWords));
    // Kind 1 shows no pinyin and must look none up; the other kinds look up each of the five words
    // once, including the duplicate and the unknown word.
    EXPECT_EQ(m_pinyin.calls, sheet.kind == 1 ? 0 : 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CiYuSheetTest, ::testing::ValuesIn(kCiYuSheets),
                         [](const ::testing::TestParamInfo<CiYuSheet>& testCase) {
                             return "Kind" + std::to_string(testCase.param.kind);
                         });

TEST_F(SheetTest, WordKindOutOfRangeLeavesABlankDocumentWithTheMargins)
{
    // Kinds 5, -1 and 100 are outside the word sheets, so the document keeps only its empty first
    // paragraph, in a single column, and no lookup runs.
    for (const int kind : {5, -1, 100}) {
        SCOPED_TRACE(kind);
        const DocxBody body = exportSheet(etCiYu, kind, u"计划,划船"_s);
        ASSERT_EQ(body.blocks.size(), 1u);
        EXPECT_FALSE(body.blocks[0].isTable);
        EXPECT_TRUE(body.blocks[0].paragraph.text.isEmpty());
        expectPageSetUp(body, false);
    }
    EXPECT_EQ(m_pinyin.calls, 0);
}

TEST_F(SheetTest, LongListRepeatsOnlyTheHeaderRow)
{
    QStringList words;
    // 200 words alternate between two values, so the last row, table row 201, numbered 200, shows
    // that duplicates are not dropped.
    for (int i = 0; i < 200; ++i)
        words.append(i % 2 ? u"计划"_s : u"读书"_s);
    const DocxBody body = exportSheet(etCiYu, 2, words.join(u','));
    const DocxTable& table = expectTitleTableClosing(body);
    ASSERT_EQ(table.rows.size(), 201u);
    EXPECT_TRUE(table.rows[0].header);
    EXPECT_EQ(table.cell(201, 1).text, u"200"_s);
    for (size_t r = 1; r < table.rows.size(); ++r)
        ASSERT_FALSE(table.rows[r].header) << r;
}

TEST_F(SheetTest, AListLongerThanOneTableCanHoldIsRefusedBeforeAnythingIsWritten)
{
    // One row per word below the header: 32,766 words fit, one more does not, in either model.
    const struct
    {
        // 16383 lines of two words give 32766 words, and one more line gives 32768; the count in
        // the message is in words, not lines.
        TExportType model;
        int kind;
        QString text;
        int words;
    } cases[] = {
        {etCiYu, 1, QStringList(32766, u"读书"_s).join(u','), 32766},
        {etCiYu, 1, QStringList(32767, u"读书"_s).join(u','), 32767},
        {etCiYu, 2, QStringList(100000, u"读书"_s).join(u','), 100000},
        {etDuoYinZ, 1, u"计划,划船\r\n"_s.repeated(16383), 32766},
        {etDuoYinZ, 0, u"计划,划船\r\n"_s.repeated(16384), 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const QString path = m_dir.filePath(u"long.docx"_s);
        // The file is removed first, so the existence check after a refusal sees only what this
        // case wrote.
        QFile::remove(path);
        // The count is reset for each case, so the zero check below sees only this case's lookups.
        m_pinyin.calls = 0;
        TExport_Word exporter(c.text, c.model, &m_pinyin, path);
        const auto run = [&] {
            if (c.model == etCiYu)
                exporter.ExportCiYu(c.kind);
            else
                exporter.ExportDuoYinZ(c.kind);
        };
        // At the limit the export must succeed and the file must exist.
        if (c.words <= 32766) {
            EXPECT_NO_THROW(run());
            EXPECT_TRUE(QFile::exists(path));
            continue;
        }
        try {
            run();
            ADD_FAILURE() << "no refusal";
        } catch (const ExportError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      u"内容太多，无法输出：一张练习卷的表格最多放 32766 个词语，这份内容有 %1 个。"
                      u"请把内容分成几份，分别输出。"_s.arg(c.words));
        }
        // A refused list leaves no file behind and no lookups, so the count is checked before any
        // document is built.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(m_pinyin.calls, 0) << "refused before any lookup";
    }
}

struct DuoYinZCase
{
    const char* name;
    const char16_t* text;
    QStringList column1; // "^" where a cell continues the merge above
    QStringList column2; // review sheet
    QStringList column3;
};

// Column 1 holds a character shared by a line's first two words, searched from the start of the
// first word. A line with a single word is dropped. Equal characters on adjacent lines merge into
// one cell, and lines with no shared character get empty cells that merge the same way. Columns 2
// and 3 hold one row for each word of each kept line.
const DuoYinZCase kDuoYinZCases[] = {
    {"two lines, two characters",
     u"计划,划船\r\n长大,长短,成长",
     {u"划"_s, u"^"_s, u"长"_s, u"^"_s, u"^"_s},
     {u"jì huà"_s, u"huà chuán"_s, u"cháng dà"_s, u"cháng duǎn"_s, u"chéng cháng"_s},
     {u"计划"_s, u"划船"_s, u"长大"_s, u"长短"_s, u"成长"_s}},
    {"adjacent lines of one character share one cell",
     u"计划,划船\r\n划船,计划",
     {u"划"_s, u"^"_s, u"^"_s, u"^"_s},
     {u"jì huà"_s, u"huà chuán"_s, u"huà chuán"_s, u"jì huà"_s},
     {u"计划"_s, u"划船"_s, u"划船"_s, u"计划"_s}},
    {"the same character apart gives separate cells",
     u"计划,划船\r\n长大,长短\r\n计划,划船",
     {u"划"_s, u"^"_s, u"长"_s, u"^"_s, u"划"_s, u"^"_s},
     {u"jì huà"_s, u"huà chuán"_s, u"cháng dà"_s, u"cháng duǎn"_s, u"jì huà"_s, u"huà chuán"_s},
     {u"计划"_s, u"划船"_s, u"长大"_s, u"长短"_s, u"计划"_s, u"划船"_s}},
    {"no shared character: empty cells merge across rows",
     u"读书,计划\r\n春天,长大",
     {QString(), u"^"_s, u"^"_s, u"^"_s},
     {u"dú shū"_s, u"jì huà"_s, u"chūn tiān"_s, u"cháng dà"_s},
     {u"读书"_s, u"计划"_s, u"春天"_s, u"长大"_s}},
    {"only the first two words count",
     u"大小,小长,长短",
     {u"小"_s, u"^"_s, u"^"_s},
     {u"dà xiǎo"_s, u"xiǎo cháng"_s, u"cháng duǎn"_s},
     {u"大小"_s, u"小长"_s, u"长短"_s}},
    {"the character nearest the start of the first word",
     u"长大,大长",
     {u"长"_s, u"^"_s},
     {u"cháng dà"_s, u"dà cháng"_s},
     {u"长大"_s, u"大长"_s}},
    {"a dropped line leaves no row",
     u"单独\r\n计划,划船",
     {u"划"_s, u"^"_s},
     {u"jì huà"_s, u"huà chuán"_s},
     {u"计划"_s, u"划船"_s}},
};

void PrintTo(const DuoYinZCase& c, std::ostream* os)
{
    *os << c.name;
}

class DuoYinZSheetTest : public SheetTest, public ::testing::WithParamInterface<DuoYinZCase>
{
};

TEST_P(DuoYinZSheetTest, ReviewSheet)
{
    const DuoYinZCase& c = GetParam();
    const DocxBody body = exportSheet(etDuoYinZ, 1, QString::fromUtf16(c.text));
    expectPageSetUp(body, true);
    expectTitle(body, u"多音字资料"_s);
    const DocxTable& table = expectTitleTableClosing(body);
    ASSERT_EQ(table.rows.size(), static_cast<size_t>(c.column1.size()) + 1);
    expectHeader(table, {u"字"_s, u"拼音"_s, u"词语"_s});
    EXPECT_EQ(table.gridCols, (std::vector<int>{600, 2800, 1600}));
    EXPECT_EQ(table.column(1), c.column1);
    EXPECT_EQ(table.column(2), c.column2);
    EXPECT_EQ(table.column(3), c.column3);
    expectBodyFormat(table, 2);
    // A merged cell starts where its run starts; no cell of the other columns is merged.
    for (qsizetype r = 0; r < c.column1.size(); ++r) {
        const bool startsRun = c.column1.at(r) != u"^" && r + 1 < c.column1.size() && c.column1.at(r + 1) == u"^";
        const QString expected = c.column1.at(r) == u"^" ? u"continue"_s : startsRun ? u"restart"_s : QString();
        EXPECT_EQ(table.cell(static_cast<int>(r) + 2, 1).vMerge, expected) << r;
        EXPECT_TRUE(table.cell(static_cast<int>(r) + 2, 2).vMerge.isEmpty());
    }
    // The review sheet looks up pinyin once for each body row.
    EXPECT_EQ(m_pinyin.calls, c.column1.size());
}

TEST_P(DuoYinZSheetTest, TestSheetHasTheSameRowsWithColumnsTwoAndThreeEmpty)
{
    const DuoYinZCase& c = GetParam();
    const DocxBody body = exportSheet(etDuoYinZ, 0, QString::fromUtf16(c.text));
    expectTitle(body, u"多音字测试卷"_s);
    const DocxTable& table = expectTitleTableClosing(body);
    expectHeader(table, {u"字"_s, u"拼音"_s, u"词语"_s});
    EXPECT_EQ(table.column(1), c.column1);
    const QStringList empty(c.column1.size(), QString());
    EXPECT_EQ(table.column(2), empty);
    EXPECT_EQ(table.column(3), empty);
    expectBodyFormat(table, 2);
    // The test sheet has the same rows and merges as the review sheet but fetches no pinyin.
    EXPECT_EQ(m_pinyin.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuoYinZSheetTest, ::testing::ValuesIn(kDuoYinZCases),
                         [](const ::testing::TestParamInfo<DuoYinZCase>& testCase) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other byte of the case name becomes _. The cast keeps bytes above
                             // 127 from reaching isalnum as negative values.
                             std::string name;
                             for (const char* p = testCase.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The character column goes by whole code points: 𠮷 (U+20BB7) and 𠮸 (U+20BB8) share their first UTF-16 unit.
TEST_F(SheetTest, ACharacterOutsideTheBasicPlaneIsFoundAndMergedWhole)
{
    const struct
    {
        const char* name;
        QString text;
        QStringList column1;
    } cases[] = {
        {"found whole", u"𠮷野,野𠮷"_s, {u"𠮷"_s, u"^"_s}},
        {"not taken for another that shares its first half", u"𠮷大,𠮸小"_s, {QString(), u"^"_s}},
        {"two such characters get cells of their own", u"𠮷大,大𠮷\r\n𠮸小,小𠮸"_s, {u"𠮷"_s, u"^"_s, u"𠮸"_s, u"^"_s}},
        {"a later character in the basic plane still counts", u"𠮷长,𠮸长"_s, {u"长"_s, u"^"_s}},
        // A long second word is searched another way, by the same rule.
        {"long: found whole", u"𠮷野,"_s + u"大"_s.repeated(70) + u"𠮷"_s, {u"𠮷"_s, u"^"_s}},
        {"long: not taken for another that shares its first half", u"𠮷大,"_s + u"𠮸小"_s.repeated(40),
         {QString(), u"^"_s}},
        {"long: the one nearest the start of the first word", u"书大,"_s + u"大"_s.repeated(70) + u"书"_s,
         {u"书"_s, u"^"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind 0 is enough here, since the parameterised tests require column 1 to be the same on
        // both polyphonic sheets.
        const DocxBody body = exportSheet(etDuoYinZ, 0, c.text);
        const DocxTable& table = expectTitleTableClosing(body);
        EXPECT_EQ(table.column(1), c.column1);
    }
}

TEST_F(SheetTest, CharacterZiMergesIntoTheHeaderCell)
{
    // 字 is also the header text of column 1, so the first line's shared 字 merges up into the
    // header. The header cell restarts that merge and keeps its header font and alignment, and the
    // next line's 长 starts a run of its own.
    const DocxBody body = exportSheet(etDuoYinZ, 1, u"字典,典字\r\n长大,长短"_s);
    const DocxTable& table = expectTitleTableClosing(body);
    ASSERT_EQ(table.rows.size(), 5u);
    const DocxCell& header = table.cell(1, 1);
    EXPECT_EQ(header.vMerge, u"restart"_s);
    EXPECT_EQ(header.text, u"字"_s);
    EXPECT_EQ(header.vAlign, u"center"_s);
    EXPECT_EQ(header.paragraphs.at(0).mark.eastAsiaFont, kHei);
    EXPECT_EQ(header.paragraphs.at(0).alignment, u"center"_s);
    EXPECT_EQ(table.column(1), (QStringList{u"^"_s, u"^"_s, u"长"_s, u"^"_s}));
    EXPECT_TRUE(table.rows[0].header);
}

TEST_F(SheetTest, PolyphonicListWithoutRowsGivesTheHeaderRowAlone)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        // 单独 alone, the blank line and 计划 alone each hold fewer than two words and are dropped, so
        // no body row is left.
        const DocxBody body = exportSheet(etDuoYinZ, kind, u"单独\r\n\r\n计划"_s);
        expectTitle(body, kind == 0 ? u"多音字测试卷"_s : u"多音字资料"_s);
        const DocxTable& table = expectTitleTableClosing(body);
        ASSERT_EQ(table.rows.size(), 1u);
        expectHeader(table, {u"字"_s, u"拼音"_s, u"词语"_s});
    }
}

TEST_F(SheetTest, PolyphonicKindOutOfRangeWritesNoTitleAndTheTestSheetTable)
{
    // Polyphonic kinds other than 0 and 1 write no title: the table is the first of two blocks,
    // laid out like the test sheet with empty pinyin, and no lookup runs.
    for (const int kind : {2, -1}) {
        SCOPED_TRACE(kind);
        const DocxBody body = exportSheet(etDuoYinZ, kind, u"计划,划船"_s);
        ASSERT_EQ(body.blocks.size(), 2u);
        ASSERT_TRUE(body.blocks[0].isTable);
        const DocxTable& table = body.blocks[0].table;
        EXPECT_EQ(table.column(1), (QStringList{u"划"_s, u"^"_s}));
        EXPECT_EQ(table.column(2), (QStringList{QString(), QString()}));
        expectPageSetUp(body, true);
    }
    EXPECT_EQ(m_pinyin.calls, 0);
}

TEST(TExportWordTest, CreatingParsesTheModelsList)
{
    FakePinyinSource pinyin;
    // Construction parses the text for its model only and looks nothing up. Words split on the
    // full-width comma and on spaces, and lines become lists of words with one-word lines dropped.
    const TExport_Word words(u"计划，划船 读书"_s, etCiYu, &pinyin, u"unused.docx"_s);
    EXPECT_EQ(words.MyExportType(), etCiYu);
    EXPECT_EQ(words.ciYuList(), (QStringList{u"计划"_s, u"划船"_s, u"读书"_s}));
    EXPECT_TRUE(words.duoYinZList().empty());

    const TExport_Word rows(u"计划,划船\r\n单独\r\n长大 长短"_s, etDuoYinZ, &pinyin, u"unused.docx"_s);
    EXPECT_EQ(rows.MyExportType(), etDuoYinZ);
    EXPECT_TRUE(rows.ciYuList().isEmpty()); // the line list is gone
    EXPECT_EQ(rows.duoYinZList(), (std::vector<QStringList>{{u"计划"_s, u"划船"_s}, {u"长大"_s, u"长短"_s}}));
    EXPECT_EQ(pinyin.calls, 0);
}

TEST(TExportWordTest, CreatingOpensAnEmptyDocumentWithTheWorksheetMargins)
{
    // A null pinyin source is accepted when nothing is exported, and documentPath stays empty
    // until an export has written the file.
    TExport_Word exporter(u"计划"_s, etCiYu, nullptr, u"unused.docx"_s);
    WordDocument& doc = exporter.document();
    EXPECT_EQ(doc.paragraphCount(), 1);
    EXPECT_EQ(doc.pageSetup().topMargin, 800);
    EXPECT_EQ(doc.pageSetup().bottomMargin, 800);
    EXPECT_EQ(doc.pageSetup().leftMargin, 800);
    EXPECT_EQ(doc.pageSetup().rightMargin, 800);
    EXPECT_TRUE(exporter.documentPath().isEmpty());
}

TEST(TExportWordTest, AddTitleGivesTheTitleAndTheClosingParagraph)
{
    TExport_Word exporter(QString(), etCiYu, nullptr, u"unused.docx"_s);
    // The size is given in points: 18 here is the 36 half-points expectTitle looks for. The title
    // takes over paragraph 1, and a plain paragraph 2 follows, where the table is placed next.
    exporter.AddTitle(u"词语复习资料"_s, kHei, 18);
    WordDocument& doc = exporter.document();
    ASSERT_EQ(doc.paragraphCount(), 2);
    EXPECT_EQ(doc.paragraph(1).text(), u"词语复习资料\r"_s);
    EXPECT_EQ(doc.paragraph(1).fontName(), kHei);
    EXPECT_EQ(doc.paragraph(1).fontSize(), 18.0);
    EXPECT_EQ(doc.paragraph(1).alignment(), WordEnum::AlignCenter);
    EXPECT_EQ(doc.paragraph(2).text(), u"\r"_s);
    EXPECT_TRUE(doc.paragraph(2).fontName().isEmpty());

    // The table lands between the title and the closing paragraph, making three blocks; cell texts
    // end in \r\a, Word's end-of-cell mark.
    const WordTable table = exporter.AddTable(doc.paragraph(2), 2, 3, 1, u"*,拼音,词语"_s, 2);
    ASSERT_EQ(doc.blocks().size(), 3u);
    EXPECT_EQ(doc.blocks()[1].kind, WordDocument::Block::Table);
    EXPECT_EQ(table.cell(1, 2).range().text(), u"拼音\r\a"_s);
}

struct AddTableCase
{
    const char* name;
    int rows;
    const char16_t* header;
    int pinYinCol;
    QStringList headerTexts;
    QStringList headerFonts; // per cell
    std::vector<int> headerAlignments;
    QStringList bodyFonts; // row 2, per cell; empty when the table has no row 2
};

TEST(TExportWordTest, AddTableHeaderAndPinyinColumn)
{
    // The header is split on commas with blanks kept. Cells past the last item stay empty, in 宋体,
    // with -1 for alignment. pinYinCol picks the body column set in 微软雅黑, and 0 picks none.
    const AddTableCase cases[] = {
        {"full header",
         3,
         u"*,拼音,词语",
         2,
         {u"*"_s, u"拼音"_s, u"词语"_s},
         {kHei, kHei, kHei},
         {1, 1, 1},
         {kSong, kYaHei, kSong}},
        {"empty header",
         3,
         u"",
         2,
         {QString(), QString(), QString()},
         {kSong, kSong, kSong},
         {-1, -1, -1},
         {kSong, kSong, kSong}},
        {"fewer header items",
         2,
         u"字,拼音",
         3,
         {u"字"_s, u"拼音"_s, QString()},
         {kHei, kHei, kSong},
         {1, 1, -1},
         {kSong, kSong, kYaHei}},
        {"blanks stay in header items",
         2,
         u" a ,b,c",
         0,
         {u" a "_s, u"b"_s, u"c"_s},
         {kHei, kHei, kHei},
         {1, 1, 1},
         {kSong, kSong, kSong}},
        {"header only", 1, u"*,词语,拼音", 3, {u"*"_s, u"词语"_s, u"拼音"_s}, {kHei, kHei, kHei}, {1, 1, 1}, {}},
    };
    for (const AddTableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExport_Word exporter(QString(), etCiYu, nullptr, u"unused.docx"_s);
        WordDocument& doc = exporter.document();
        const WordTable table =
            exporter.AddTable(doc.paragraph(1), c.rows, 3, 1, QString::fromUtf16(c.header), c.pinYinCol);
        EXPECT_EQ(table.rowCount(), c.rows);
        for (int col = 1; col <= 3; ++col) {
            SCOPED_TRACE(col);
            EXPECT_EQ(table.cell(1, col).range().text(), c.headerTexts.at(col - 1) + u"\r\a"_s);
            EXPECT_EQ(table.cell(1, col).range().fontName(), c.headerFonts.at(col - 1));
            EXPECT_EQ(table.cell(1, col).range().fontSize(), 12.0);
            EXPECT_EQ(table.cell(1, col).range().alignment(), c.headerAlignments.at(static_cast<size_t>(col - 1)));
            EXPECT_EQ(table.cell(1, col).verticalAlignment(), c.headerAlignments.at(static_cast<size_t>(col - 1)));
            // The last row is checked; for the one-row table that row is the header, hence its
            // empty list.
            if (!c.bodyFonts.isEmpty()) {
                EXPECT_EQ(table.cell(c.rows, col).range().fontName(), c.bodyFonts.at(col - 1));
            }
            // Through col and col + 3 every border index from 1 to 6 is read, and each must have
            // style 1.
            EXPECT_EQ(table.borderLineStyle(col), 1);
            EXPECT_EQ(table.borderLineStyle(col + 3), 1);
        }
        // The first row is flagged as a heading row, which Word repeats at the top of each page.
        EXPECT_TRUE(doc.tableData(table.id()).headingRows[0]);
    }
}

struct MergeCase
{
    const char* name;
    QStringList texts;    // column 1 from row 1 (the header row)
    QStringList expected; // "^" where the cell continues the merge above
    std::vector<int> spans;
};

TEST(TExportWordTest, MergeCellJoinsEachRunOfEqualTexts)
{
    // MergeCell joins each run of equal adjacent texts in the given column, header row included.
    // The first cell of a run gets the run's length as rowSpan, and the others become
    // continuations; the comparison is case-sensitive.
    const MergeCase cases[] = {
        {"one-row table", {u"字"_s}, {u"字"_s}, {1}},
        {"runs of one", {u"h"_s, u"甲"_s, u"乙"_s, u"甲"_s}, {u"h"_s, u"甲"_s, u"乙"_s, u"甲"_s}, {1, 1, 1, 1}},
        {"run of two", {u"h"_s, u"甲"_s, u"甲"_s, u"乙"_s}, {u"h"_s, u"甲"_s, u"^"_s, u"乙"_s}, {1, 2, 0, 1}},
        {"run of three", {u"h"_s, u"甲"_s, u"甲"_s, u"甲"_s}, {u"h"_s, u"甲"_s, u"^"_s, u"^"_s}, {1, 3, 0, 0}},
        {"empty texts are equal",
         {u"h"_s, QString(), QString(), u"甲"_s},
         {u"h"_s, QString(), u"^"_s, u"甲"_s},
         {1, 2, 0, 1}},
        {"header joins the cell below", {u"字"_s, u"字"_s, u"乙"_s}, {u"字"_s, u"^"_s, u"乙"_s}, {2, 0, 1}},
        {"whole column",
         {u"甲"_s, u"甲"_s, u"甲"_s, u"甲"_s, u"甲"_s},
         {u"甲"_s, u"^"_s, u"^"_s, u"^"_s, u"^"_s},
         {5, 0, 0, 0, 0}},
        {"two runs",
         {u"h"_s, u"甲"_s, u"甲"_s, u"乙"_s, u"乙"_s, u"乙"_s},
         {u"h"_s, u"甲"_s, u"^"_s, u"乙"_s, u"^"_s, u"^"_s},
         {1, 2, 0, 3, 0, 0}},
        {"case matters", {u"h"_s, u"a"_s, u"A"_s}, {u"h"_s, u"a"_s, u"A"_s}, {1, 1, 1}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExport_Word exporter(QString(), etDuoYinZ, nullptr, u"unused.docx"_s);
        WordDocument& doc = exporter.document();
        const int rows = static_cast<int>(c.texts.size());
        // A two-column table with no header text; column 2 is filled with x to show that merging
        // column 1 leaves it untouched.
        WordTable table = exporter.AddTable(doc.paragraph(1), rows, 2, 1, QString(), 0);
        for (int r = 1; r <= rows; ++r) {
            table.cell(r, 1).range().setText(c.texts.at(r - 1));
            table.cell(r, 2).range().setText(u"x"_s);
        }
        exporter.MergeCell(table, 1);

        const TableData& data = doc.tableData(table.id());
        for (int r = 0; r < rows; ++r) {
            SCOPED_TRACE(r + 1);
            const CellData& cell = data.at(r, 0);
            // Continuations print as ^, so each row compares directly with the MergeCase notation.
            EXPECT_EQ(cell.continuation ? u"^"_s : cell.text, c.expected.at(r));
            if (!cell.continuation) {
                EXPECT_EQ(cell.rowSpan, c.spans[static_cast<size_t>(r)]);
                // A merge longer than one row must also be centred vertically.
                if (cell.rowSpan > 1) {
                    EXPECT_EQ(cell.verticalAlignment, WordEnum::CellAlignCenter);
                }
            }
            EXPECT_EQ(data.at(r, 1).text, u"x"_s);
            EXPECT_FALSE(data.at(r, 1).continuation);
        }
    }
}

} // namespace
