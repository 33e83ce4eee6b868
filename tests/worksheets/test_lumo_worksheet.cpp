#include "DocxReader.h"
#include "DocxRules.h"
#include "support/EntryDatabase.h"
#include "worksheets/uCLS_Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString stderrText;
};

class LumoWorksheetTest : public ::testing::Test
{
protected:
    ToolRun run(const QStringList& arguments)
    {
        QProcess process;
        process.start(QString::fromUtf8(LUMO_WORKSHEET), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        ToolRun result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.stderrText = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QString writeInput(const QByteArray& bytes, const QString& name = u"in.txt"_s)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString out() const { return m_dir.filePath(u"out.docx"_s); }

    QTemporaryDir m_dir;
};

TEST_F(LumoWorksheetTest, WritesEachWorksheet)
{
    struct Case
    {
        const char* model;
        int kind;
        const char16_t* title;
        size_t tables = 1;
    };
    const Case cases[] = {
        {"words", 0, u"根据拼音写汉字"},    {"words", 1, u"根据词语写拼音"},  {"words", 2, u"词语复习资料"},
        {"polyphonic", 0, u"多音字测试卷"}, {"polyphonic", 1, u"多音字资料"},
        // A line of boxes for the five words; a tracing row for each of 计划船长大短成.
        {"words", 3, u"看拼音写词语", 1},   {"words", 4, u"生字描红", 7},
    };
    const QString input = writeInput("计划,划船\n长大,长短,成长\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.kind);
        QFile::remove(out());
        const ToolRun r = run({u"--model"_s, QString::fromLatin1(c.model), u"--kind"_s, QString::number(c.kind),
                               u"--input"_s, input, u"--output"_s, out()});
        EXPECT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        EXPECT_TRUE(r.stderrText.isEmpty());
        const QMap<QString, QByteArray> entries = DocxReader::entries(out());
        EXPECT_TRUE(DocxRules::checkAll(entries).isEmpty());
        const DocxBody body = DocxReader::body(entries.value(u"word/document.xml"_s));
        ASSERT_EQ(body.tables().size(), c.tables);
        EXPECT_EQ(body.paragraphs().front().text, QString::fromUtf16(c.title));
    }
}

TEST_F(LumoWorksheetTest, BoxSizeOfTheWritingGrids)
{
    const QString input = writeInput("计划,划船");
    for (const auto& [size, box] : {std::pair{u"12"_s, 680}, std::pair{u"18"_s, 1020}}) {
        SCOPED_TRACE(size.toStdString());
        const ToolRun r = run({u"--model=words"_s, u"--kind=3"_s, u"--box"_s, size, u"--input"_s, input,
                               u"--output"_s, out()});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        const std::vector<DocxTable> tables = DocxReader::bodyOf(out()).tables();
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0].rows.size(), 3u);
        EXPECT_EQ(tables[0].rows[1].height + tables[0].rows[2].height, box);
    }
}

TEST_F(LumoWorksheetTest, PinyinBandOfTheWritingGrids)
{
    const QString input = writeInput("计划,划船");
    const struct
    {
        QStringList band;
        int spaces; // exact-height paragraphs of the band
    } cases[] = {{{}, 0}, {{u"--band"_s, u"plain"_s}, 0}, {{u"--band=lines"_s}, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band.join(u' ').toStdString());
        const ToolRun r =
            run(QStringList{u"--model=words"_s, u"--kind=3"_s, u"--input"_s, input, u"--output"_s, out()} + c.band);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        const QByteArray xml = DocxReader::entries(out()).value(u"word/document.xml"_s);
        EXPECT_EQ(xml.count("w:lineRule=\"exact\""), c.spaces);
    }
    QFile::remove(out());
    const ToolRun bad =
        run({u"--model=words"_s, u"--kind=3"_s, u"--band=四线三格"_s, u"--input"_s, input, u"--output"_s, out()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.stderrText.contains(u"--band must be 'plain' or 'lines', not '四线三格'"_s))
        << bad.stderrText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST_F(LumoWorksheetTest, GuideLinesOfTheWritingGrids)
{
    // 生字描红 of 计划: two rows of twelve boxes, four of them with the character.
    const QString input = writeInput("计划");
    const struct
    {
        QStringList guide;
        size_t drawings; // guides: every box with a character, and with 米字格 every box
        bool diagonals;
        size_t copies; // the grey copies drawn from the strokes, three of each character unless told
    } cases[] = {{{}, 8, false, 6},
                 {{u"--guide"_s, u"tian"_s}, 8, false, 6},
                 {{u"--guide=mi"_s}, 24, true, 6},
                 {{u"--copies"_s, u"1"_s}, 4, false, 2},
                 {{u"--copies=6"_s, u"--guide=mi"_s}, 24, true, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guide.join(u' ').toStdString());
        const ToolRun r =
            run(QStringList{u"--model=words"_s, u"--kind=4"_s, u"--input"_s, input, u"--output"_s, out()} + c.guide);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        const QMap<QString, QByteArray> entries = DocxReader::entries(out());
        EXPECT_TRUE(DocxRules::checkAll(entries).isEmpty());
        std::vector<DocxDrawing> drawings;
        size_t copies = 0;
        for (const DocxTable& table : DocxReader::body(entries.value(u"word/document.xml"_s)).tables()) {
            // The upper of the two box rows, under the stroke order and the band.
            for (const DocxCell& cell : table.rows.at(table.rows.size() - 2).cells) {
                for (const DocxParagraph& paragraph : cell.paragraphs) {
                    for (const DocxDrawing& d : paragraph.drawings) {
                        if (d.fill == u"B0B0B0"_s)
                            ++copies;
                        else
                            drawings.push_back(d);
                    }
                }
            }
        }
        EXPECT_EQ(copies, c.copies);
        ASSERT_EQ(drawings.size(), c.drawings);
        for (const DocxDrawing& d : drawings) {
            EXPECT_EQ(d.anchor.value(u"behindDoc"_s), u"1"_s);
            EXPECT_EQ(d.dash, u"dash"_s);
            EXPECT_EQ(d.path.count(u'M'), c.diagonals ? 4 : 2) << d.path.toStdString();
        }
    }
    QFile::remove(out());
    const ToolRun bad =
        run({u"--model=words"_s, u"--kind=4"_s, u"--guide=米字格"_s, u"--input"_s, input, u"--output"_s, out()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.stderrText.contains(u"--guide must be 'tian' or 'mi', not '米字格'"_s))
        << bad.stderrText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out()));
    for (const QString& copies : {u"0"_s, u"7"_s, u"3.5"_s, u"三"_s, QString()}) {
        SCOPED_TRACE(copies.toStdString());
        const ToolRun refused = run({u"--model=words"_s, u"--kind=4"_s, u"--copies="_s + copies, u"--input"_s, input,
                                     u"--output"_s, out()});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.stderrText.contains(u"--copies must be a whole number from 1 to 6, not '%1'"_s.arg(copies)))
            << refused.stderrText.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
}

TEST_F(LumoWorksheetTest, FileLinesBecomeTheEntryBoxLines)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList column3;
    };
    const Case cases[] = {
        {"LF", "计划,划船\n长大,长短\n", {u"计划"_s, u"划船"_s, u"长大"_s, u"长短"_s}},
        {"CR LF without a final break", "计划,划船\r\n长大,长短", {u"计划"_s, u"划船"_s, u"长大"_s, u"长短"_s}},
        {"lone CR", "计划,划船\r长大,长短\r", {u"计划"_s, u"划船"_s, u"长大"_s, u"长短"_s}},
        {"byte-order mark", "\xEF\xBB\xBF计划,划船", {u"计划"_s, u"划船"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r =
            run({u"--model=polyphonic"_s, u"--kind=1"_s, u"--input"_s, writeInput(c.bytes), u"--output"_s, out()});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        const std::vector<DocxTable> tables = DocxReader::bodyOf(out()).tables();
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0].column(3), c.column3);
    }
}

TEST_F(LumoWorksheetTest, ShowsTheDictionarysPinyin)
{
    const ToolRun r =
        run({u"--model"_s, u"words"_s, u"--kind"_s, u"2"_s, u"--input"_s, writeInput("长大"), u"--output"_s, out()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
    EXPECT_EQ(DocxReader::bodyOf(out()).tables().at(0).cell(2, 3).text, u"zhǎng dà"_s);
}

TEST_F(LumoWorksheetTest, WritesAPdfWhenTheNameOrTheFormatSaysSo)
{
    struct Case
    {
        const char16_t* name;
        QStringList format;
        bool pdf;
    };
    const Case cases[] = {
        {u"sheet.pdf", {}, true},
        {u"SHEET.PDF", {}, true},
        {u"sheet.docx", {}, false},
        {u"sheet", {}, false},
        {u"sheet", {u"--format"_s, u"pdf"_s}, true},
        {u"sheet.pdf", {u"--format=docx"_s}, false},
    };
    const QString input = writeInput("长大,长短");
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + " " + c.format.join(u' ').toStdString());
        const QString output = m_dir.filePath(QString::fromUtf16(c.name));
        QFile::remove(output);
        const ToolRun r =
            run(QStringList{u"--model"_s, u"words"_s, u"--kind"_s, u"2"_s, u"--input"_s, input, u"--output"_s, output} +
                c.format);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        EXPECT_TRUE(r.stderrText.isEmpty()) << r.stderrText.toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(4), c.pdf ? QByteArray("%PDF") : QByteArray("PK\x03\x04"));
    }
}

TEST_F(LumoWorksheetTest, UsesTheCorrectionsOfTheDatabaseItIsGiven)
{
    const QString db = m_dir.filePath(u"Pavex_Lumo.db"_s);
    ASSERT_TRUE(CreateEntryDatabase(db));
    ASSERT_TRUE(InsertPinYin(db, u"长大"_s, u"cháng dà"_s, u"2026-12-13"_s));
    const QString input = writeInput("长大,他长大了");
    const struct
    {
        const char* name;
        QStringList database;
        QString first, second;
    } cases[] = {
        {"--database", {u"--database"_s, db}, u"cháng dà"_s, u"tā cháng dà le"_s},
        {"without", {}, u"zhǎng dà"_s, u"tā zhǎng dà le"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run(QStringList{u"--model"_s, u"words"_s, u"--kind"_s, u"2"_s, u"--input"_s, input,
                                          u"--output"_s, out()} +
                              c.database);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        const DocxTable table = DocxReader::bodyOf(out()).tables().at(0);
        EXPECT_EQ(table.cell(2, 3).text, c.first);
        EXPECT_EQ(table.cell(3, 3).text, c.second);
    }
}

TEST_F(LumoWorksheetTest, AMissingDatabaseIsRefusedAndNothingIsWritten)
{
    const QString missing = m_dir.filePath(u"missing.db"_s);
    const ToolRun r = run({u"--model"_s, u"words"_s, u"--kind"_s, u"2"_s, u"--input"_s, writeInput("长大"),
                           u"--output"_s, out(), u"--database"_s, missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.stderrText.contains(u"数据库文件不存在"_s)) << r.stderrText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(LumoWorksheetTest, EmptyInputIsRefusedAndTheOldOutputStays)
{
    QFile old(out());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\n"), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bytes.toStdString());
        const ToolRun r =
            run({u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, writeInput(bytes), u"--output"_s, out()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.stderrText.contains(u"没有要输出的内容！"_s)) << r.stderrText.toStdString();
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
        old.close();
    }
}

// A row copied from a spreadsheet, and stray separators: the words alone, numbered 1 2 3. A file of blanks and
// separators alone is refused as an empty one is, and writes nothing.
TEST_F(LumoWorksheetTest, TabsSeparateWordsAndEmptyItemsMakeNoRow)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList words;
    } cases[] = {
        {"tab row", "春天\t花朵\t小草\n", {u"春天"_s, u"花朵"_s, u"小草"_s}},
        {"empty items", "春天，，花朵，  ，小草，", {u"春天"_s, u"花朵"_s, u"小草"_s}},
        {"blanks alone", " \t，,\u3000 \n  \n", {}},
    };
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out());
        const ToolRun r =
            run({u"--model=words"_s, u"--kind=2"_s, u"--input"_s, writeInput(c.bytes), u"--output"_s, out()});
        if (c.words.isEmpty()) {
            EXPECT_NE(r.exitCode, 0);
            EXPECT_TRUE(r.stderrText.contains(u"没有要输出的内容！"_s)) << r.stderrText.toStdString();
            EXPECT_FALSE(QFileInfo::exists(out()));
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
        const std::vector<DocxTable> tables = DocxReader::bodyOf(out()).tables();
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0].column(1), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        EXPECT_EQ(tables[0].column(2), c.words);

        // What the PDF prints, row by row, where poppler's pdftotext is installed.
        if (pdftotext.isEmpty())
            continue;
        const QString pdf = m_dir.filePath(u"out.pdf"_s);
        ASSERT_EQ(
            run({u"--model=words"_s, u"--kind=2"_s, u"--input"_s, writeInput(c.bytes), u"--output"_s, pdf}).exitCode,
            0);
        QProcess text;
        text.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
        ASSERT_TRUE(text.waitForFinished(30000));
        QStringList lines;
        for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(u'\n')) {
            const QString simplified = line.simplified();
            if (!simplified.isEmpty())
                lines << simplified;
        }
        EXPECT_EQ(lines, (QStringList{u"词语复习资料"_s, u"* 词语 拼音"_s, u"1 春天 chūn tiān"_s, u"2 花朵 huā duǒ"_s,
                                      u"3 小草 xiǎo cǎo"_s}));
    }
}

TEST_F(LumoWorksheetTest, BadArgumentsAreRefused)
{
    const QString input = writeInput("计划");
    const QString o = out();
    const std::pair<const char*, QStringList> cases[] = {
        {"nothing", {}},
        {"no output", {u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, input}},
        {"unknown model", {u"--model"_s, u"idioms"_s, u"--kind"_s, u"0"_s, u"--input"_s, input, u"--output"_s, o}},
        {"word kind 5", {u"--model"_s, u"words"_s, u"--kind"_s, u"5"_s, u"--input"_s, input, u"--output"_s, o}},
        {"polyphonic kind 2",
         {u"--model"_s, u"polyphonic"_s, u"--kind"_s, u"2"_s, u"--input"_s, input, u"--output"_s, o}},
        {"negative kind", {u"--model"_s, u"words"_s, u"--kind"_s, u"-1"_s, u"--input"_s, input, u"--output"_s, o}},
        {"kind not a number", {u"--model"_s, u"words"_s, u"--kind"_s, u"1x"_s, u"--input"_s, input, u"--output"_s, o}},
        {"unknown option",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, input, u"--output"_s, o, u"--open"_s}},
        {"option twice",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--kind"_s, u"1"_s, u"--input"_s, input, u"--output"_s, o}},
        {"box size not offered",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"3"_s, u"--input"_s, input, u"--output"_s, o, u"--box=13"_s}},
        {"band not offered",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"4"_s, u"--input"_s, input, u"--output"_s, o, u"--band=dots"_s}},
        {"guide not offered",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"4"_s, u"--input"_s, input, u"--output"_s, o, u"--guide=x"_s}},
        {"guide without value",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"4"_s, u"--input"_s, input, u"--output"_s, o, u"--guide"_s}},
        {"band without value",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"4"_s, u"--input"_s, input, u"--output"_s, o, u"--band"_s}},
        {"unknown format",
         {u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, input, u"--output"_s, o, u"--format=odt"_s}},
        {"value missing", {u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, input, u"--output"_s}},
        {"empty output name", {u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, input, u"--output="_s}},
    };
    for (const auto& [name, arguments] : cases) {
        SCOPED_TRACE(name);
        const ToolRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.stderrText.contains(u"usage:"_s)) << r.stderrText.toStdString();
        EXPECT_FALSE(QFileInfo::exists(o));
    }
}

// The hand-out flags give the sheet the window's print preview gives for the same choices.
TEST_F(LumoWorksheetTest, HandOutFlags)
{
    const QString input = writeInput("计划,划船,长大,长短,成长,读书,字典,音乐");
    const ToolRun r = run({u"--model=words"_s, u"--kind=0"_s, u"--input"_s, input, u"--output"_s, out(),
                           u"--name-line"_s, u"--subtitle"_s, u"第二课"_s, u"--shuffle"_s, u"4711"_s, u"--answers"_s});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText.toStdString();
    const QMap<QString, QByteArray> entries = DocxReader::entries(out());
    EXPECT_TRUE(DocxRules::checkAll(entries).isEmpty());
    const DocxBody body = DocxReader::body(entries.value(u"word/document.xml"_s));
    QStringList texts;
    for (const DocxParagraph& paragraph : body.paragraphs())
        texts << paragraph.text;
    EXPECT_EQ(texts.mid(0, 4), (QStringList{u"根据拼音写汉字"_s, u"第二课"_s, u"姓名＿＿＿ 班级＿＿＿ 日期＿＿＿"_s,
                                            u"顺序编号 4711"_s}));
    EXPECT_EQ(body.tables().size(), 2u);

    HandOutOptions options;
    options.nameLine = true;
    options.subtitle = u"第二课"_s;
    options.shuffleSeed = 4711;
    options.answers = true;
    const QString expected = m_dir.filePath(u"expected.docx"_s);
    TExport_Word exporter(u"计划,划船,长大,长短,成长,读书,字典,音乐"_s, etCiYu, &defaultPinyinSource(), expected);
    exporter.setHandOut(options);
    exporter.ExportCiYu(0);
    EXPECT_TRUE(entries.value(u"word/document.xml"_s) ==
                DocxReader::entries(expected).value(u"word/document.xml"_s));
}

TEST_F(LumoWorksheetTest, BadOrderNumbersAreRefused)
{
    const QString input = writeInput("计划");
    const QStringList common = {u"--model=words"_s, u"--kind=0"_s, u"--input"_s, input, u"--output"_s, out()};
    const std::pair<const char*, QStringList> cases[] = {
        {"letters", {u"--shuffle"_s, u"abc"_s}},
        {"negative", {u"--shuffle=-1"_s}},
        {"seven digits", {u"--shuffle"_s, u"1000000"_s}},
        {"blank", {u"--shuffle"_s, u" 12"_s}},
        {"empty", {u"--shuffle="_s}},
    };
    for (const auto& [name, arguments] : cases) {
        SCOPED_TRACE(name);
        const ToolRun r = run(common + arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.stderrText.startsWith(u"lumo-worksheet: --shuffle must be a whole number from 0 to 999999"_s))
            << r.stderrText.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
    for (const QStringList& twice : {QStringList{u"--answers"_s, u"--answers"_s},
                                     QStringList{u"--shuffle=1"_s, u"--shuffle=2"_s}, QStringList{u"--shuffle"_s}}) {
        const ToolRun r = run(common + twice);
        EXPECT_EQ(r.exitCode, 2) << twice.join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(out()));
        // The usage lists the hand-out flags.
        for (const QString& flag : {u"[--name-line]"_s, u"[--subtitle TEXT]"_s, u"[--shuffle SEED]"_s, u"[--answers]"_s})
            EXPECT_TRUE(r.stderrText.contains(flag)) << flag.toStdString();
    }
}

TEST_F(LumoWorksheetTest, UnreadableInputOrUnwritableOutputFailsCleanly)
{
    const QString good = writeInput("计划");
    const QString invalid = writeInput("\xE8\xAE\xA1\xFF", u"bad.txt"_s);
    const QString missingFolder = m_dir.filePath(u"missing/out.docx"_s);
    struct Case
    {
        const char* name;
        QString input;
        QString output;
        QString message;
    };
    const Case cases[] = {
        {"missing input", m_dir.filePath(u"none.txt"_s), out(), u"无法读取输入文件"_s},
        {"input is a folder", m_dir.path(), out(), u"无法读取输入文件"_s},
        {"input not UTF-8", invalid, out(), u"不是有效的 UTF-8 文本"_s},
        {"output folder missing", good, missingFolder, u"无法写入文档“"_s + missingFolder},
        {"output is a folder", good, m_dir.path(), u"无法写入文档"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r =
            run({u"--model"_s, u"words"_s, u"--kind"_s, u"0"_s, u"--input"_s, c.input, u"--output"_s, c.output});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.stderrText.contains(c.message)) << r.stderrText.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out()));
        EXPECT_FALSE(QFileInfo::exists(missingFolder));
    }
    // Nothing but the two inputs in the folder: no temporary files left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace
