#include "worksheets/HandOut.h"

#include "DocxFonts.h"
#include "DocxReader.h"
#include "DocxRules.h"
#include "FakePinyinSource.h"
#include "SheetInputs.h"
#include "document/docx/FontSubset.h"
#include "document/pages/PageLayout.h"
#include "worksheets/GridSheetLayout.h"
#include "worksheets/GridSheets.h"
#include "worksheets/SheetPages.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The lists the fixtures were made from.
const QString kWordList = u"春天,长大,A划船,长大"_s;
const QString kPolyphonicList = u"计划,划船\r\n长大,长短,成长\r\n读书,书单,字典"_s;

// Lists to shuffle: every word known to the fake source, each with its own pinyin; polyphonic lines whose
// characters differ, so that no two lines' character cells ever merge, whatever their order.
const QString kShuffleWords = u"计划,划船,长大,长短,成长,读书,字典,小,单独,春天,大小,书单"_s;
const QStringList kShuffleLines = {u"计划,划船"_s, u"长大,长短,成长"_s, u"读书,书单"_s, u"单独,独"_s,
                                   u"小,大小"_s,   u"字典,典"_s,        u"春天,天"_s};

struct SheetKind
{
    TExportType model;
    int kind;
};

std::vector<SheetKind> everySheet()
{
    std::vector<SheetKind> out;
    for (const WorksheetModel& model : WorksheetModels()) {
        for (int kind = 0; kind <= model.highestKind; ++kind)
            out.push_back({model.type, kind});
    }
    return out;
}

QString sheetName(const SheetKind& sheet)
{
    return u"%1-%2"_s.arg(sheet.model == etCiYu ? u"words"_s : u"polyphonic"_s).arg(sheet.kind);
}

bool isGrid(const SheetKind& sheet)
{
    return sheet.model == etCiYu && sheet.kind >= 3;
}

// Every part of a package but its creation time, in archive order, each under its name.
// The parts of a package as text, an embedded face as its family and characters: its bytes depend on the
// HarfBuzz and font versions installed, what it holds does not.
QByteArray packageText(const QString& path)
{
    const QMap<QString, QByteArray> entries = DocxReader::entries(path);
    QStringList problems;
    QMap<QString, QByteArray> fonts;
    for (const DocxEmbeddedFont& font : DocxFonts::embedded(entries, &problems))
        fonts.insert(font.part, "(font) " + font.family.toUtf8() + ": " + DocxFonts::text(font.characters).toUtf8());
    QByteArray out;
    for (const QString& name : DocxReader::entryOrder(path)) {
        if (name == u"docProps/core.xml")
            continue;
        out += "== " + name.toUtf8() + '\n' + fonts.value(name, entries.value(name)) + '\n';
    }
    return out + problems.join(u'\n').toUtf8();
}

QStringList paragraphTexts(const DocxBody& body)
{
    QStringList out;
    for (const DocxParagraph& paragraph : body.paragraphs())
        out << paragraph.text;
    return out;
}

bool isGridTable(const DocxTable& table)
{
    return !table.rows.empty() && table.rows.front().heightRule == u"exact";
}

// The rows of a sheet in the order it shows them: the second column of a table sheet of words (pinyin or
// word), the character column of a polyphonic sheet (continuation cells as "^"), the pinyin over each word of
// 看拼音写词语, the character that starts each line of 生字描红.
QStringList sheetRows(const DocxBody& body, const SheetKind& sheet)
{
    const std::vector<DocxTable> tables = body.tables();
    if (!isGrid(sheet))
        return tables.empty() ? QStringList() : tables.front().column(sheet.model == etCiYu ? 2 : 1);
    QStringList out;
    for (const DocxTable& table : tables) {
        if (!isGridTable(table))
            break; // the answer sheet
        for (const DocxCell& cell : table.rows.at(sheet.kind == 3 ? 0 : 1).cells) {
            if (!cell.text.isEmpty()) {
                out << cell.text;
                if (sheet.kind == 4)
                    break;
            }
        }
    }
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

class HandOutTest : public ::testing::Test
{
protected:
    // Writes the sheet as a .docx, checks it against the rules Word and LibreOffice hold a file to, and
    // reads it back.
    DocxBody exportSheet(const SheetKind& sheet, const HandOutOptions& options = {}, const QString& text = {})
    {
        m_path = m_dir.filePath(u"sheet%1.docx"_s.arg(++m_count));
        TExport_Word exporter(text.isEmpty() ? defaultText(sheet) : text, sheet.model, &m_pinyin, m_path);
        exporter.setHandOut(options);
        RunWorksheet(exporter, sheet.kind);
        const QMap<QString, QByteArray> entries = DocxReader::entries(m_path);
        const QStringList problems = DocxRules::checkAll(entries);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        return DocxReader::body(entries.value(u"word/document.xml"_s));
    }

    // The pages Lumo draws of the sheet.
    std::vector<PageLayout::Page> pages(const SheetKind& sheet, const HandOutOptions& options = {},
                                        const QString& text = {})
    {
        TExport_Word exporter(text.isEmpty() ? defaultText(sheet) : text, sheet.model, &m_pinyin);
        exporter.setDocumentFormat(DocumentFormat::InMemory);
        exporter.setHandOut(options);
        RunWorksheet(exporter, sheet.kind);
        return PageLayout(exporter.document()).pages();
    }

    static QString defaultText(const SheetKind& sheet)
    {
        return sheet.model == etCiYu ? kShuffleWords : kShuffleLines.join(u"\r\n"_s);
    }

    QTemporaryDir m_dir;
    FakePinyinSource m_pinyin;
    QString m_path; // of the last sheet written
    int m_count = 0;
};

// With no option chosen every sheet is the document it was before the options existed, byte for byte. The
// fixtures were written by the exporter of that time; LUMO_WRITE_FIXTURES=1 writes them again after a change
// that is meant to alter the sheets.
TEST_F(HandOutTest, EverythingOffGivesTheSheetsAsTheyWere)
{
    const QDir fixtures(QStringLiteral(LUMO_SHEET_FIXTURES "/everything-off"));
    const bool write = qEnvironmentVariableIsSet("LUMO_WRITE_FIXTURES");
    // The writing grids' fixtures name the textbook pinyin face, which the sheets use only where it is installed,
    // and embed it and the Kai face, which they can only where both are.
    const bool gridFixturesApply = GridPinyinFace() == u"Andika"_s &&
                                   FontSubset::EmbeddableFace(GridPinyinFace()).has_value() &&
                                   FontSubset::EmbeddableFace(GridCharacterFace()).has_value();
    for (const SheetKind& sheet : everySheet()) {
        SCOPED_TRACE(sheetName(sheet).toStdString());
        if (IsGridSheet(sheet.model, sheet.kind) && !gridFixturesApply && !write) {
            std::printf("%s not compared: the Andika or the Kai face is not installed\n", qPrintable(sheetName(sheet)));
            continue;
        }
        exportSheet(sheet, {}, sheet.model == etCiYu ? kWordList : kPolyphonicList);
        const QByteArray made = packageText(m_path);
        QFile file(fixtures.filePath(sheetName(sheet) + u".txt"_s));
        if (write) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(made) == made.size());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_TRUE(made == file.readAll());
    }
}

// The line for names stands once, right under the title, on every sheet, the answer sheet included; the
// writing grids show it in place of their own shorter line.
TEST_F(HandOutTest, NameLineOnceUnderTheTitleOfEverySheet)
{
    for (const SheetKind& sheet : everySheet()) {
        for (const bool answers : {false, true}) {
            SCOPED_TRACE(sheetName(sheet).toStdString() + (answers ? " with answers" : ""));
            HandOutOptions options;
            options.nameLine = true;
            options.answers = answers;
            const DocxBody body = exportSheet(sheet, options);
            const QStringList texts = paragraphTexts(body);
            EXPECT_EQ(texts.count(HandOut::NameLine()), 1);
            EXPECT_EQ(texts.count(u"姓名＿＿＿ 日期＿＿＿"_s), 0);
            ASSERT_GE(texts.size(), 2);
            EXPECT_EQ(texts.at(0), TExport_Word::WorksheetTitle(sheet.model, sheet.kind));
            EXPECT_EQ(texts.at(1), u"姓名＿＿＿ 班级＿＿＿ 日期＿＿＿"_s);
            const DocxParagraph line = body.paragraphs().at(1);
            EXPECT_EQ(line.alignment, u"center"_s);
            EXPECT_EQ(line.runs.at(0).eastAsiaFont, u"宋体"_s);
            EXPECT_EQ(line.runs.at(0).halfPoints, 24);
        }
    }
}

// The subtitle is the text given, as one line, under the title; nothing given, nothing shown, and the
// document is the one without it.
TEST_F(HandOutTest, SubtitleOnlyWhenGiven)
{
    struct Case
    {
        const char* name;
        QString given;
        QString shown; // empty: no subtitle
    };
    const Case cases[] = {
        {"a title", u"第三课 春天里"_s, u"第三课 春天里"_s},
        {"line breaks become spaces", u"  第一\r\n单元\t复习 "_s, u"第一  单元 复习"_s},
        {"nothing", QString(), QString()},
        {"blanks only", u" \r\n "_s, QString()},
    };
    for (const SheetKind& sheet : everySheet()) {
        exportSheet(sheet);
        const QByteArray without = packageText(m_path);
        for (const Case& c : cases) {
            SCOPED_TRACE(sheetName(sheet).toStdString() + ": " + c.name);
            HandOutOptions options;
            options.subtitle = c.given;
            const DocxBody body = exportSheet(sheet, options);
            const QStringList texts = paragraphTexts(body);
            if (c.shown.isEmpty()) {
                EXPECT_TRUE(packageText(m_path) == without);
                continue;
            }
            EXPECT_EQ(texts.count(c.shown), 1);
            ASSERT_GE(texts.size(), 2);
            EXPECT_EQ(texts.at(1), c.shown);
            EXPECT_EQ(body.paragraphs().at(1).runs.at(0).halfPoints, 28);
        }
    }
}

// The order of a seed: the same seed, the same sheet; another seed, another order; every row still there
// once; and the seed in small print under the title, once.
TEST_F(HandOutTest, ShuffledRowsFollowTheSeed)
{
    for (const SheetKind& sheet : everySheet()) {
        SCOPED_TRACE(sheetName(sheet).toStdString());
        const QStringList listOrder = sheetRows(exportSheet(sheet), sheet);
        ASSERT_GE(listOrder.size(), 7);

        HandOutOptions options;
        options.shuffleSeed = 12345;
        const DocxBody first = exportSheet(sheet, options);
        const QByteArray firstBytes = packageText(m_path);
        const QStringList shuffled = sheetRows(first, sheet);
        exportSheet(sheet, options);
        EXPECT_TRUE(packageText(m_path) == firstBytes) << "the same seed made another sheet";

        options.shuffleSeed = 54321;
        const QStringList other = sheetRows(exportSheet(sheet, options), sheet);

        EXPECT_NE(shuffled, listOrder);
        EXPECT_NE(other, shuffled);
        EXPECT_EQ(sorted(shuffled), sorted(listOrder));
        EXPECT_EQ(sorted(other), sorted(listOrder));
        const QStringList texts = paragraphTexts(first);
        EXPECT_EQ(texts.count(u"顺序编号 12345"_s), 1);
        const std::vector<DocxParagraph> paragraphs = first.paragraphs();
        const auto seedLine = std::find_if(paragraphs.begin(), paragraphs.end(),
                                           [](const DocxParagraph& p) { return p.text == u"顺序编号 12345"_s; });
        ASSERT_NE(seedLine, paragraphs.end());
        EXPECT_EQ(seedLine->runs.at(0).halfPoints, 18);
        EXPECT_LT(seedLine - paragraphs.begin(), isGrid(sheet) ? 3 : 2) << "not among the head lines";
    }
}

// A polyphonic line moves as a whole: its example words stay together, in their order, beside its character.
TEST_F(HandOutTest, PolyphonicLinesKeepTheirExampleWords)
{
    const SheetKind review{etDuoYinZ, 1};
    for (const quint32 seed : {1u, 2u, 12345u, 999999u}) {
        SCOPED_TRACE(seed);
        HandOutOptions options;
        options.shuffleSeed = seed;
        const DocxTable table = exportSheet(review, options).tables().at(0);
        const QStringList characters = table.column(1);
        const QStringList words = table.column(3);
        QStringList linesSeen;
        for (qsizetype at = 0; at < words.size();) {
            const auto line = std::find_if(kShuffleLines.begin(), kShuffleLines.end(), [&](const QString& l) {
                const QStringList lineWords = l.split(u',');
                return words.mid(at, lineWords.size()) == lineWords;
            });
            ASSERT_NE(line, kShuffleLines.end()) << "no line starts at row " << at + 2;
            const qsizetype count = line->split(u',').size();
            EXPECT_NE(characters.at(at), u"^"_s);
            for (qsizetype i = 1; i < count; ++i)
                EXPECT_EQ(characters.at(at + i), u"^"_s) << "row " << at + i + 2;
            linesSeen << *line;
            at += count;
        }
        EXPECT_EQ(sorted(linesSeen), sorted(kShuffleLines));
    }
}

// The order itself is pinned: a sheet made again anywhere, with any standard library, has its rows in the
// same order.
TEST(HandOutOrderTest, SeedsGiveTheSameOrderEverywhere)
{
    EXPECT_EQ(HandOut::ShuffledOrder(10, 12345), (std::vector<qsizetype>{8, 6, 7, 2, 1, 3, 9, 5, 0, 4}));
    EXPECT_EQ(HandOut::ShuffledOrder(10, 0), (std::vector<qsizetype>{6, 3, 2, 9, 8, 1, 4, 7, 0, 5}));
    EXPECT_TRUE(HandOut::ShuffledOrder(0, 7).empty());
    EXPECT_EQ(HandOut::ShuffledOrder(1, 7), std::vector<qsizetype>{0});
    EXPECT_EQ(HandOut::Shuffled(QStringList{u"a"_s, u"b"_s, u"c"_s}, 5).size(), 3);
}

TEST(HandOutOrderTest, SeedsAreSixDigitNumbers)
{
    EXPECT_EQ(HandOut::ParseSeed(u"0"), 0u);
    EXPECT_EQ(HandOut::ParseSeed(u"004711"), 4711u);
    EXPECT_EQ(HandOut::ParseSeed(u"999999"), 999999u);
    for (const QString& bad : {u""_s, u"1000000"_s, u"-1"_s, u"+5"_s, u" 5"_s, u"5x"_s, u"１２"_s})
        EXPECT_FALSE(HandOut::ParseSeed(bad)) << bad.toStdString();
    for (int i = 0; i < 100; ++i) {
        const quint32 seed = HandOut::NewSeed();
        EXPECT_GE(seed, 1u);
        EXPECT_LE(seed, HandOut::MaxSeed);
    }
}

// The answer sheet is the review sheet of the same rows in the same order, as the review sheet made alone
// would be, starting on a page of its own after the test.
TEST_F(HandOutTest, AnswersFollowTheTestOnNewPages)
{
    struct Case
    {
        SheetKind test;
        int answerColumn; // of the review sheet, holding what the test's rows show
    };
    const Case cases[] = {{{etCiYu, 0}, 3}, {{etCiYu, 1}, 2}, {{etCiYu, 3}, 3}, {{etDuoYinZ, 0}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sheetName(c.test).toStdString());
        const SheetKind review{c.test.model, HandOut::AnswerKind(c.test.model, c.test.kind)};
        HandOutOptions options;
        options.shuffleSeed = 4711;
        options.subtitle = u"第五课"_s;
        options.nameLine = true;
        const HandOutOptions alone = options;
        const HandOutOptions reviewAlone = [&] {
            HandOutOptions o = options;
            o.nameLine = false;
            return o;
        }();
        options.answers = true;

        const DocxBody test = exportSheet(c.test, alone);
        const DocxBody both = exportSheet(c.test, options);
        const DocxBody reviewSheet = exportSheet(review, reviewAlone);
        const DocxTable answers = both.tables().back();
        const DocxTable expected = reviewSheet.tables().back();
        ASSERT_EQ(answers.rows.size(), expected.rows.size());
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(answers.column(col), expected.column(col)) << "column " << col;
        EXPECT_EQ(answers.column(c.answerColumn), sheetRows(test, c.test));
        EXPECT_EQ(sheetRows(both, c.test), sheetRows(test, c.test));

        // The answer sheet's head: its title, the subtitle and the order, no line for names.
        const std::vector<DocxParagraph> paragraphs = both.paragraphs();
        const auto title = std::find_if(paragraphs.begin(), paragraphs.end(), [&](const DocxParagraph& p) {
            return p.text == TExport_Word::WorksheetTitle(review.model, review.kind);
        });
        ASSERT_NE(title, paragraphs.end());
        EXPECT_EQ((title + 1)->text, u"第五课"_s);
        EXPECT_EQ((title + 2)->text, u"顺序编号 4711"_s);
        EXPECT_EQ(paragraphTexts(both).count(HandOut::NameLine()), 1);
        if (isGrid(c.test)) {
            // The grid's one column ends with its section; the answers have the review sheet's two.
            ASSERT_TRUE((title - 1)->endsSection);
            EXPECT_FALSE((title - 1)->sectionColumns.contains(u"w:num"_s));
            EXPECT_FALSE(title->pageBreakBefore);
            EXPECT_EQ(both.columns.value(u"w:num"_s), u"2"_s);
        } else {
            EXPECT_TRUE(title->pageBreakBefore);
        }

        // Drawn, the answers take exactly the pages of the review sheet after those of the test.
        const auto testPages = pages(c.test, alone);
        const auto reviewPages = pages(review, reviewAlone);
        const auto allPages = pages(c.test, options);
        ASSERT_EQ(allPages.size(), testPages.size() + reviewPages.size());
        const PageLayout::Page& firstAnswerPage = allPages.at(testPages.size());
        ASSERT_FALSE(firstAnswerPage.texts.empty());
        EXPECT_EQ(firstAnswerPage.texts.front().text, TExport_Word::WorksheetTitle(review.model, review.kind));
    }
}

// The writing grids break their pages themselves, below a head of known height: the head lines the options
// add must fit the room the grid leaves them, or a page would spill its last line onto a page of its own.
TEST_F(HandOutTest, HeadLinesFitTheRoomTheGridLeavesThem)
{
    const QString words = SheetInputs::words(81);
    for (const QString& subtitle :
         {u"第五课"_s, u"第三单元 词语复习 Unit 3 review（春天里的故事与古诗词，课后练习与拓展阅读"
                       u"共二十四课时，另附生字表与听写表）"_s}) {
        for (const int box : GridGeometry::BoxSizes) {
            SCOPED_TRACE(subtitle.size());
            SCOPED_TRACE(box);
            HandOutOptions options;
            options.nameLine = true;
            options.subtitle = subtitle;
            options.shuffleSeed = 99;
            GridGeometry geometry = GridGeometry::withBox(box);
            geometry.firstPageHead += HandOut::ExtraHeadTwips(options, geometry.lineWidth);

            TExport_Word exporter(words, etCiYu, &m_pinyin);
            exporter.setDocumentFormat(DocumentFormat::InMemory);
            exporter.setGridStyle({box, PinyinBand::Plain});
            exporter.setHandOut(options);
            exporter.ExportCiYu(3);
            const PageLayout layout(exporter.document());

            std::vector<int> boxes;
            for (const QString& word : exporter.ciYuList())
                boxes.push_back(static_cast<int>(ChineseCharacters(word).size()));
            const std::vector<GridLine> lines = LayOutWordGroups(boxes, geometry);
            EXPECT_EQ(layout.pages().size(), static_cast<size_t>(lines.back().page + 1));

            double firstRule = 1e9;
            for (const QLineF& rule : layout.pages().front().rules)
                firstRule = std::min({firstRule, rule.y1(), rule.y2()});
            const double margin = 40.0;
            EXPECT_LE(firstRule, margin + (geometry.firstPageHead + geometry.separator + geometry.pinyinBand) / 20.0);
        }
    }
}

// A sheet that shows its own answers gets none: the option leaves it as it was.
TEST_F(HandOutTest, AnswersChangeNothingOnSheetsThatShowTheirAnswers)
{
    for (const SheetKind& sheet : {SheetKind{etCiYu, 2}, SheetKind{etCiYu, 4}, SheetKind{etDuoYinZ, 1}}) {
        SCOPED_TRACE(sheetName(sheet).toStdString());
        EXPECT_EQ(HandOut::AnswerKind(sheet.model, sheet.kind), -1);
        HandOutOptions options;
        options.nameLine = true;
        exportSheet(sheet, options);
        const QByteArray without = packageText(m_path);
        options.answers = true;
        exportSheet(sheet, options);
        EXPECT_TRUE(packageText(m_path) == without);
    }
}

} // namespace
