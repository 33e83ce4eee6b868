#include "worksheets/Worksheets.h"

#include "DocxReader.h"
#include "FakePinyinSource.h"
#include "worksheets/PinyinReviewRows.h"

#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

TEST(WorksheetsTest, ModelsByTheirCommandLineNames)
{
    const struct
    {
        const char16_t* name;
        bool found;
        TExportType type;
        int highestKind;
    } cases[] = {
        {u"words", true, etCiYu, 4}, {u"polyphonic", true, etDuoYinZ, 1}, {u"Words", false, etCiYu, 0},
        {u"word", false, etCiYu, 0}, {u" words", false, etCiYu, 0},       {u"etDuoYinZ", false, etCiYu, 0},
        {u"", false, etCiYu, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const WorksheetModel* model = FindWorksheetModel(QString::fromUtf16(c.name));
        ASSERT_EQ(model != nullptr, c.found);
        if (!model)
            continue;
        EXPECT_EQ(model->type, c.type);
        EXPECT_EQ(model->highestKind, c.highestKind);
        EXPECT_EQ(QString::fromUtf16(model->name), QString::fromUtf16(c.name));
    }

    const std::span<const WorksheetModel> models = WorksheetModels();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].type, etCiYu);
    EXPECT_EQ(models[1].type, etDuoYinZ);
}

TEST(WorksheetsTest, KindsOfEachModel)
{
    const struct
    {
        const char16_t* model;
        int kind;
        bool valid;
    } cases[] = {
        {u"words", -1, false},    {u"words", 0, true},      {u"words", 1, true},
        {u"words", 2, true},      {u"words", 3, true},      {u"words", 4, true},
        {u"words", 5, false},     {u"polyphonic", -1, false},
        {u"polyphonic", 0, true}, {u"polyphonic", 1, true}, {u"polyphonic", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(c.model).toStdString() << " kind " << c.kind);
        const WorksheetModel* model = FindWorksheetModel(QString::fromUtf16(c.model));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(IsWorksheetKind(*model, c.kind), c.valid);
    }
}

TEST(WorksheetsTest, TheRefusalText)
{
    EXPECT_EQ(NothingToExportText(), u"没有要输出的内容！"_s);
}

TEST(WorksheetsTest, RunWorksheetTakesTheOperationOfTheExportersModelAndHandsTheKindOn)
{
    enum Start
    {
        Title,       // the title paragraph, then the table
        BlankPage,   // nothing but the closing paragraph
        TableAtOnce, // the table with no title before it
    };
    const struct
    {
        TExportType model;
        int kind;
        Start start;
        const char16_t* title;
    } cases[] = {
        {etCiYu, 0, Title, u"根据拼音写汉字"},  {etCiYu, 1, Title, u"根据词语写拼音"},
        {etCiYu, 2, Title, u"词语复习资料"},    {etCiYu, 5, BlankPage, u""},
        {etDuoYinZ, 0, Title, u"多音字测试卷"}, {etDuoYinZ, 1, Title, u"多音字资料"},
        {etDuoYinZ, 2, TableAtOnce, u""},
    };
    QTemporaryDir dir;
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model) << " kind " << c.kind);
        FakePinyinSource pinyin;
        const QString path = dir.filePath(u"sheet%1.docx"_s.arg(++count));
        TExport_Word exporter(u"计划,划船"_s, c.model, &pinyin, path);
        RunWorksheet(exporter, c.kind);
        EXPECT_EQ(exporter.documentPath(), path);

        WordDocument& doc = exporter.document();
        const std::vector<WordDocument::Block>& blocks = doc.blocks();
        switch (c.start) {
        case Title:
            ASSERT_EQ(blocks.size(), 3u);
            EXPECT_EQ(doc.paragraph(1).text(), QString::fromUtf16(c.title) + u"\r"_s);
            EXPECT_EQ(blocks[1].kind, WordDocument::Block::Table);
            break;
        case BlankPage:
            ASSERT_EQ(blocks.size(), 1u);
            EXPECT_EQ(doc.paragraph(1).text(), u"\r"_s);
            break;
        case TableAtOnce:
            ASSERT_EQ(blocks.size(), 2u);
            EXPECT_EQ(blocks[0].kind, WordDocument::Block::Table);
            break;
        }
    }
}

// ---- Word lists as teachers paste them -------------------------------------------------------------------

// A tab separates words like a comma, and an empty item is no word: in every sheet of the model, in the answer
// sheets, in the pinyin review, in the count under the entry box and in the refusal of a text without words.
struct PastedCase
{
    const char* name;
    TExportType model;
    const char16_t* text;
    QStringList words;      // the rows every sheet prints, in order; none: nothing to export
    QStringList pinyin;     // of each word, as the sheets print it
    QStringList characters; // words: the rows of 生字描红; polyphonic: the 字 column, "^" continuing the cell above
};

void PrintTo(const PastedCase& c, std::ostream* os)
{
    *os << c.name;
}

const QStringList kSpring = {u"春天"_s, u"花朵"_s, u"小草"_s};
const QStringList kSpringPinyin = {u"chūn tiān"_s, u"huā duǒ"_s, u"xiǎo cǎo"_s};
const QStringList kSpringCharacters = {u"春"_s, u"天"_s, u"花"_s, u"朵"_s, u"小"_s, u"草"_s};

const PastedCase kPastedCases[] = {
    {"tab row", etCiYu, u"春天\t花朵\t小草", kSpring, kSpringPinyin, kSpringCharacters},
    {"doubled separators and a blank item", etCiYu, u"春天，，花朵，  ，小草，", kSpring, kSpringPinyin,
     kSpringCharacters},
    {"trailing separator with blanks", etCiYu, u"春天,花朵,小草, \t\u3000\r\n", kSpring, kSpringPinyin,
     kSpringCharacters},
    {"mixed comma, space and tab", etCiYu, u"\t春天,\t花朵 \t小草\t,", kSpring, kSpringPinyin, kSpringCharacters},
    {"quotes around nothing", etCiYu, u"春天,\"\",花朵,小草", kSpring, kSpringPinyin, kSpringCharacters},
    {"blanks and separators alone", etCiYu, u" ，\t,\u3000 \r\n ,\t", {}, {}, {}},
    {"polyphonic lines with tabs",
     etDuoYinZ,
     u"计划\t划船\r\n长大\t长短\t成长\t\r\n",
     {u"计划"_s, u"划船"_s, u"长大"_s, u"长短"_s, u"成长"_s},
     {u"jì huà"_s, u"huá chuán"_s, u"zhǎng dà"_s, u"cháng duǎn"_s, u"chéng zhǎng"_s},
     {u"划"_s, u"^"_s, u"长"_s, u"^"_s, u"^"_s}},
    // A word and a trailing blank is one word: the line is dropped as any single word is.
    {"polyphonic empty items",
     etDuoYinZ,
     u"计划,,划船, \r\n \t,\r\n划船 \t",
     {u"计划"_s, u"划船"_s},
     {u"jì huà"_s, u"huá chuán"_s},
     {u"划"_s, u"^"_s}},
    {"polyphonic blanks and separators alone", etDuoYinZ, u"\t \r\n，,\r\n", {}, {}, {}},
};

class PastedListTest : public ::testing::TestWithParam<PastedCase>
{
protected:
    // The tables of the sheet of this kind, with its answer sheet where it has one.
    std::vector<DocxTable> tablesOf(int kind)
    {
        const PastedCase& c = GetParam();
        const QString path = m_dir.filePath(u"sheet%1.docx"_s.arg(kind));
        TExport_Word exporter(QString::fromUtf16(c.text), c.model, &defaultPinyinSource(), path);
        HandOutOptions options;
        options.answers = true;
        exporter.setHandOut(options);
        RunWorksheet(exporter, kind);
        return DocxReader::bodyOf(path).tables();
    }

    // A numbered table of words: 1 2 3 … beside the words, or beside their pinyin.
    static void expectNumbered(const DocxTable& table, const QStringList& column2, const QStringList& column3)
    {
        QStringList numbers;
        for (qsizetype k = 1; k <= column2.size(); ++k)
            numbers << QString::number(k);
        EXPECT_EQ(table.column(1), numbers);
        EXPECT_EQ(table.column(2), column2);
        EXPECT_EQ(table.column(3), column3);
    }

    QTemporaryDir m_dir;
};

TEST_P(PastedListTest, EverySheetPrintsTheWordsAndNoEmptyRow)
{
    const PastedCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(NothingToExport(text, c.model), c.words.isEmpty());
    EXPECT_EQ(CountWorksheetWords(text, c.model).words, c.words.size());
    QStringList reviewed;
    for (const PinyinReviewRow& row : PinyinReviewRows(text, c.model, defaultPinyinSource()))
        reviewed << row.word;
    EXPECT_EQ(reviewed, c.words);
    if (c.words.isEmpty())
        return;

    const QStringList none(c.words.size(), QString());
    const WorksheetModel& model = WorksheetModels()[c.model];
    for (int kind = 0; kind <= model.highestKind; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const std::vector<DocxTable> tables = tablesOf(kind);
        ASSERT_FALSE(tables.empty());
        if (c.model == etDuoYinZ) {
            // The test sheet with its answers, the review sheet alone.
            ASSERT_EQ(tables.size(), kind == 0 ? 2u : 1u);
            EXPECT_EQ(tables.front().column(1), c.characters);
            EXPECT_EQ(tables.front().column(3), kind == 0 ? none : c.words);
            EXPECT_EQ(tables.back().column(2), c.pinyin);
            EXPECT_EQ(tables.back().column(3), c.words);
            continue;
        }
        switch (kind) {
        case 0:
            expectNumbered(tables.front(), c.pinyin, none);
            break;
        case 1:
            expectNumbered(tables.front(), c.words, none);
            break;
        case 2:
            ASSERT_EQ(tables.size(), 1u);
            break;
        case 3: {
            // 看拼音写词语: one group of boxes under each word's pinyin; the answers follow.
            QStringList bands;
            for (size_t t = 0; t + 1 < tables.size(); ++t) {
                for (const DocxCell& cell : tables[t].rows.at(0).cells) {
                    if (!cell.text.isEmpty())
                        bands << cell.text;
                }
            }
            EXPECT_EQ(bands, c.pinyin);
            break;
        }
        case 4: {
            // 生字描红: a row of boxes for each character, no answers.
            QStringList characters;
            // The character under the empty line that holds the box's guide lines, in the upper of the two box
            // rows (the last two).
            for (const DocxTable& table : tables)
                characters << table.rows.at(table.rows.size() - 2).cells.at(0).paragraphs.back().text;
            EXPECT_EQ(characters, c.characters);
            continue;
        }
        }
        // Every word sheet but 生字描红 ends in 词语复习资料, as a sheet or as the answers.
        expectNumbered(tables.back(), c.words, c.pinyin);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PastedListTest, ::testing::ValuesIn(kPastedCases),
                         [](const ::testing::TestParamInfo<PastedCase>& testCase) {
                             std::string name;
                             for (const char* p = testCase.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
