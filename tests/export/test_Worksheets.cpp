/*
 * Tests the worksheet table and its dispatch. FindWorksheetModel finds a model by its exact
 * command-line name, and IsWorksheetKind accepts kinds from 0 to the model's highestKind.
 * NothingToExport treats only empty text as nothing. RunWorksheet starts the exporter's model's
 * operation with the given kind, and each case checks the shape of the document that results.
 */
#include "export/Worksheets.h"

#include "FakePinyinSource.h"

#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lookup is exact and case-sensitive: "Words", "word", " words", the enum name and "" all give
// null, and a found model reports the same name back.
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

    // Exactly two models, words first; the HandOut test walks them in this order.
    const std::span<const WorksheetModel> models = WorksheetModels();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].type, etCiYu);
    EXPECT_EQ(models[1].type, etDuoYinZ);
}

// Kinds are valid from 0 up to highestKind inclusive (words 0 to 4, polyphonic 0 to 1); -1 and one
// past the top are refused.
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

// Only a string of length zero, null or not, is nothing to export; a blank, a bare line break or
// bare commas still count as text.
TEST(WorksheetsTest, OnlyTheEmptyTextIsNothingToExport)
{
    const struct
    {
        const char* name;
        QString text;
        bool nothing;
    } cases[] = {
        {"empty", QString(), true},      {"empty but not null", u""_s, true},
        {"one blank", u" "_s, false},    {"only a line break", u"\r\n"_s, false},
        {"only commas", u",,"_s, false}, {"a word", u"计划"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NothingToExport(c.text), c.nothing);
    }
    EXPECT_EQ(NothingToExportText(), u"没有要输出的内容！"_s);
}

// Kinds beyond a model's highest are run too: words kind 5 gives only the closing paragraph, and
// polyphonic kind 2 gives a table with no title. documentPath must equal the given path in every
// case.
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
            // Paragraphs are numbered from 1, and their text carries the paragraph mark "\r", so
            // the title "词语复习资料" reads "词语复习资料\r".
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

} // namespace
