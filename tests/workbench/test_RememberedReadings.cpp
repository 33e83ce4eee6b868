// The window (its sheets and print preview) and lumo-pinyin --database read the same remembered readings from
// one database, and refuse the same database in the same words.
#include "MainWindowFixture.h"

#include "pinyin/PinyinCorrections.h"
#include "pinyin/PinyinSource.h"
#include "support/ToolRun.h"
#include "worksheets/uCLS_Export.h"

#include <QSqlQuery>

namespace {

using RememberedReadingsTest = MainWindowTest;

// Expected start of the window's single warning when the database cannot be read; the check at the
// end appends the tool's error after its "lumo-pinyin: " prefix, so both sides must word the
// failure alike.
const QString Unreadable = QStringLiteral("无法读取已记住的拼音，这份练习卷将使用词典的读音。\n");

TEST_F(RememberedReadingsTest, TheWindowAndTheToolReadTheSameReadingsFromOneDatabase)
{
    // The last word has U+FFFD between its two characters, so it matches the fourth case's stored
    // word once that word's stray byte reads as U+FFFD.
    const QStringList words{QStringLiteral("长大"), QStringLiteral("他长大了"), QStringLiteral("中药"),
                            QStringLiteral("长\uFFFD大")};
    // The cases run in order against one database and each builds on the one before: the second
    // creates the table, the third fills it, the fourth clears it and the fifth drops it.
    const struct
    {
        const char* name;
        QStringList statements;
        QStringList printed; // empty when the database cannot be read
    } cases[] = {
        {"no table", {}, {"zhǎng dà", "tā zhǎng dà le", "zhōng yào", "cháng \uFFFD dà"}},
        {"empty table",
         {"create table PinYin (CiYu TEXT PRIMARY KEY NOT NULL, PinYin TEXT NOT NULL, RiQi TEXT)"},
         {"zhǎng dà", "tā zhǎng dà le", "zhōng yào", "cháng \uFFFD dà"}},
        {"readings, one that does not fit its word",
         {"insert into PinYin values('长大','cháng dà','2026-12-13')",
          "insert into PinYin values('中药','zhòng','2026-12-13')"},
         {"cháng dà", "tā cháng dà le", "zhōng yào", "cháng \uFFFD dà"}},
        // Bytes that are not UTF-8 read as the program reads them everywhere: each one a U+FFFD.
        {"a word stored with a byte that is not UTF-8",
         {"delete from PinYin", "insert into PinYin values(cast(X'E995BF80E5A4A7' as text),'zhǎng dà','2026-12-13')"},
         {"zhǎng dà", "tā zhǎng dà le", "zhōng yào", "zhǎng \uFFFD dà"}},
        {"a table of that name without the columns", {"drop table PinYin", "create table PinYin (Other TEXT)"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The statements run on the window's own connection, so the window then reads exactly what
        // was written.
        QSqlQuery query(m_dm->conMain.handle());
        for (const QString& statement : c.statements)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        // Ends the last statement before the tool opens the same database file from another
        // process.
        query.finish();

        m_dialogs.messages.clear();
        const PinyinCorrections readings = m_window->rememberedReadings();
        CorrectedPinyinSource source(defaultPinyinSource(), readings);
        QStringList printed;
        for (const QString& word : words)
            printed << TExport_Word::PrintedPinYin(source, word);
        // The tool gets every word on a line of its own and reads the same file at m_dbPath.
        const ToolRun tool = RunTool(QStringLiteral(LUMO_PINYIN_TOOL), {QStringLiteral("--database"), m_dbPath},
                                     words.join(u'\n').toUtf8() + '\n');
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList toolLines = QString::fromUtf8(tool.out).split(u'\n', Qt::SkipEmptyParts);
        const QString toolError = QString::fromUtf8(tool.err).trimmed();

        if (c.printed.isEmpty()) {
            ASSERT_EQ(m_dialogs.warnings().size(), 1);
            EXPECT_EQ(tool.exitCode, 1);
            EXPECT_TRUE(toolLines.isEmpty());
            // For example, a tool error of "lumo-pinyin: X" must match a warning of Unreadable
            // followed by "X".
            EXPECT_EQ(m_dialogs.warnings().at(0), Unreadable + toolError.mid(QStringLiteral("lumo-pinyin: ").size()));
            EXPECT_TRUE(readings.isEmpty());
            continue;
        }
        EXPECT_TRUE(m_dialogs.warnings().isEmpty());
        EXPECT_EQ(tool.exitCode, 0) << toolError.toStdString();
        EXPECT_EQ(printed, c.printed);
        // In the third case "zhòng" has one syllable for a two-character word, so both sides keep
        // the dictionary reading of that word.
        EXPECT_EQ(toolLines, c.printed);
    }
}

} // namespace
