/*
 * Runs the pinyin command-line tool at LUMO_PINYIN_TOOL as a child process, feeds it bytes on
 * standard input, and checks its standard output, exit code and error text. The cases cover
 * per-line conversion, the separator option, line ends, a byte order mark, invalid UTF-8,
 * corrections read from a database that is left unchanged, very long lines, input that arrives in
 * several reads, and answers given while input is still open. Most tests go through runTool, which
 * returns the collected ToolRun. The last test drives QProcess directly because it has to write
 * while the tool is running.
 */
#include "support/EntryDatabase.h"
#include "support/FileBytes.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Fixes the tool path, set at build time, so each test passes only arguments and standard input.
ToolRun runTool(const QStringList& args, const QByteArray& input)
{
    return RunTool(QStringLiteral(LUMO_PINYIN_TOOL), args, input);
}

// One row of the table below; name is shown through SCOPED_TRACE when a row fails.
struct ToolCase
{
    const char* name;
    QStringList args;
    QByteArray input;
    QByteArray expected;
};

// Output always ends each line with '\n', even when the input's last line has none, and CR LF
// becomes LF. Syllables are joined by one space unless a separator is given. For example, "长大"
// with no line end gives "zhǎng dà\n".
const ToolCase toolCases[] = {
    {"one line per line", {}, "长大\n不是\n", "zhǎng dà\nbú shì\n"},
    {"separator", {u"--separator"_s, u"-"_s}, "长大\n", "zhǎng-dà\n"},
    {"separator with =", {u"--separator=/"_s}, "银行行长\n", "yín/háng/háng/zhǎng\n"},
    {"last line without a line end", {}, "长大", "zhǎng dà\n"},
    {"CR LF line ends", {}, "长大\r\n东西\r\n", "zhǎng dà\ndōng xi\n"},
    {"empty lines stay", {}, "\n长\n\n", "\ncháng\n\n"},
    {"byte order mark skipped", {}, "\xEF\xBB\xBF长大\n", "zhǎng dà\n"},
    // Each bad byte becomes U+FFFD, which reads as itself.
    {"invalid UTF-8 is replaced", {}, "\xFF长大\n\xE4\xB8\n", "\xEF\xBF\xBD zhǎng dà\n\xEF\xBF\xBD \xEF\xBF\xBD\n"},
    {"no input, no output", {}, "", ""},
};

// Every row must exit with 0 and produce exactly the expected bytes.
TEST(LumoPinyin, answersEachLine)
{
    for (const ToolCase& c : toolCases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.args, c.input);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(LumoPinyin, refusesUnknownArguments)
{
    // "--sep" is a prefix of "--separator" but is still refused, so options are not matched by
    // prefix. The tool exits with 2, writes nothing to standard output and prints its usage to
    // standard error.
    const ToolRun run = runTool({u"--sep"_s}, "长大\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("usage"));
}

TEST(LumoPinyin, readsTheCorrectionsOfTheDatabaseOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(u"Pavex_Lumo.db"_s);
    ASSERT_TRUE(CreateEntryDatabase(db));
    // The correction "cháng dà" must replace the default "zhǎng dà", both when 长大 stands alone and
    // when it sits inside 他长大了.
    ASSERT_TRUE(InsertPinYin(db, u"长大"_s, u"cháng dà"_s, u"2026-12-13"_s));
    ASSERT_TRUE(InsertPinYin(db, u"中药"_s, u"zhòng"_s, u"2026-12-13"_s)); // one syllable short: ignored
    // Byte snapshot that shows the tool never writes to the database, not even while opening it.
    const QByteArray before = readBytes(db);
    const struct
    {
        const char* name;
        QStringList args;
        QByteArray expected;
    } cases[] = {
        {"--database FILE", {u"--database"_s, db}, "cháng dà\ntā cháng dà le\nzhōng yào\n"},
        {"--database=FILE", {u"--database="_s + db}, "cháng dà\ntā cháng dà le\nzhōng yào\n"},
        {"without the option", {}, "zhǎng dà\ntā zhǎng dà le\nzhōng yào\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.args, "长大\n他长大了\n中药\n");
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.expected);
    }
    EXPECT_EQ(readBytes(db), before);
}

// Three unreadable targets: a path that does not exist, a 2048-byte text file, and a directory.
// The directory is reported in the same way as a missing file.
TEST(LumoPinyin, refusesADatabaseItCannotRead)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(u"words.txt"_s);
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
    }
    const struct
    {
        QString path;
        const char* said;
    } cases[] = {
        {dir.filePath(u"missing.db"_s), "数据库文件不存在"},
        {text, "不是 Lumo 的数据库"},
        {dir.path(), "数据库文件不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ToolRun run = runTool({u"--database"_s, c.path}, "长大\n");
        // Each failure exits with 1 before any line is answered, so standard output stays empty.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    }
    // Trying to open the missing path must not create it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"missing.db"_s)));
}

TEST(LumoPinyin, answersALineOfOneMegabyte)
{
    // 349,525 characters of 银 (3 bytes each) and a second, short line after it.
    QByteArray input;
    // Stops at the first size of at least 1 MiB, so the line is a little over one megabyte.
    while (input.size() < 1024 * 1024)
        input += "银";
    input += "\n长大\n";
    const ToolRun run = runTool({}, input);
    EXPECT_EQ(run.exitCode, 0);
    // Splitting at '\n' gives the long line, the short line, and an empty piece after the final
    // line end.
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("yín yín"));
    EXPECT_EQ(lines[1], "zhǎng dà");
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(LumoPinyin, lineOfTwoThousandCharactersReadsLikeItsPiecesCutAtPunctuation)
{
    QFile file(QStringLiteral(LUMO_PINYIN_LESSON_TEXT));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    text.remove(u'\n');
    // QString::size counts UTF-16 units, so this assert also proves the lesson text is long
    // enough.
    const QString line = text.left(2000);
    ASSERT_EQ(line.size(), 2000);

    // The same text, one line per run of characters and per punctuation mark.
    QString cutInput;
    for (const QChar c : line) {
        const bool mark = QStringView(u"，。！？；：、“”").contains(c);
        // Breaks the line before a mark only when the current line is not empty, so two marks in a
        // row, or a mark at the start, make no empty line.
        if (mark && !cutInput.isEmpty() && !cutInput.endsWith(u'\n'))
            cutInput += u'\n';
        cutInput += c;
        if (mark)
            cutInput += u'\n';
    }

    const ToolRun whole = runTool({}, (line + u'\n').toUtf8());
    const ToolRun cut = runTool({}, cutInput.toUtf8());
    ASSERT_EQ(whole.exitCode, 0);
    ASSERT_EQ(cut.exitCode, 0);
    ASSERT_TRUE(whole.out.endsWith('\n'));
    QList<QByteArray> cutLines = cut.out.split('\n');
    // The last piece is empty because the output ends with '\n'; it is dropped before the pieces
    // are joined.
    ASSERT_TRUE(cutLines.last().isEmpty());
    cutLines.removeLast();
    // The whole line must read exactly like its pieces joined with single spaces.
    EXPECT_EQ(whole.out.chopped(1), cutLines.join(' '));
    // 1999 spaces means 2000 tokens: every character, punctuation marks included, becomes one
    // token.
    EXPECT_EQ(whole.out.count(' '), 1999);
}

TEST(LumoPinyin, answersLinesSplitAcrossReads)
{
    // Many lines, so that the input is read in several blocks and lines are cut between them.
    QByteArray input;
    QByteArray expected;
    // 20,000 lines alternating LF and CR LF; every expected line ends with LF alone.
    for (int i = 0; i < 20000; ++i) {
        input += i % 2 == 0 ? "长大\n" : "银行\r\n";
        expected += i % 2 == 0 ? "zhǎng dà\n" : "yín háng\n";
    }
    const ToolRun run = runTool({}, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
}

TEST(LumoPinyin, answersEachLineBeforeTheInputEnds)
{
    // A line sent through a pipe is answered while the input stays open, as at a terminal.
    QProcess tool;
    tool.start(QStringLiteral(LUMO_PINYIN_TOOL), {});
    ASSERT_TRUE(tool.waitForStarted(10000));
    const std::pair<QByteArray, QByteArray> lines[] = {{"长大\n", "zhǎng dà\n"}, {"银行\n", "yín háng\n"}};
    for (const auto& [line, answer] : lines) {
        tool.write(line);
        QByteArray out;
        // Keeps reading until a line end arrives or a 30-second wait runs out. If the wait runs
        // out, out stays incomplete and the next check fails.
        while (!out.endsWith('\n') && tool.waitForReadyRead(30000))
            out += tool.readAllStandardOutput();
        EXPECT_EQ(out, answer);
    }
    // Closing standard input gives the tool its end of input, after which it must exit with 0.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0);
}

} // namespace
