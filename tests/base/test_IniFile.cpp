/*
 * Tests IniFile, which loads a settings file when built, answers readString and readInteger from
 * memory and keeps writeString changes in memory until updateFile saves them. Reading is held to
 * the format's rules: names compared without case, blanks trimmed, one pair of outer quotes
 * dropped and long values cut. Writing must change only the written key's line and keep every
 * other byte, line end and spelling. The encoding found on load, UTF-8 with or without mark,
 * UTF-16LE or GB18030, is kept on saving, and refused writes or failed saves throw IniFile::Error
 * while the old file stays whole.
 */
#include "base/IniFile.h"
#include "support/FileBytes.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds UTF-16LE by hand, low byte then high byte of each UTF-16 unit, so 'A' gives 41 00 and a
// surrogate pair gives two units.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

class IniFileTest : public ::testing::Test
{
protected:
    // Defaults to the config file's name inside the fixture's own temporary folder, which each
    // test gets fresh.
    QString path(const QString& name = QStringLiteral("Lumo_Config.ini")) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// ---- reading ----

struct ReadCase
{
    const char* what;
    const char* file;
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* expected;
};

// Each case writes the file as raw bytes and reads one key. Only the first section with a matching
// name counts, the first of two equal keys wins, a header needs no closing bracket, and after
// trimming one pair of matching outer quotes is dropped. Lines before any section, comment lines
// and lines without an equals sign give the default.
const ReadCase ReadCases[] = {
    {"plain value", "[System]\r\nSkin=a.qss\r\n", "System", "Skin", "d", "a.qss"},
    {"names compare without case", "[sYSTEM]\nsKIN=x\n", "System", "Skin", "d", "x"},
    {"present but empty value", "[System]\nSkin=\n", "System", "Skin", "d", ""},
    {"empty value with blanks", "[System]\nSkin=  \t \n", "System", "Skin", "d", ""},
    {"missing key", "[System]\nOther=1\n", "System", "Skin", "d", "d"},
    {"missing section", "[Const]\nSkin=1\n", "System", "Skin", "d", "d"},
    {"empty file", "", "System", "Skin", "d", "d"},
    {"blanks around key and value", "[System]\n \t Skin \v= \t a  b \t\n", "System", "Skin", "d", "a  b"},
    {"double quotes dropped", "[System]\nSkin=\"  a \"\n", "System", "Skin", "d", "  a "},
    {"single quotes dropped", "[System]\nSkin= 'b' \n", "System", "Skin", "d", "b"},
    {"only the outer quotes", "[System]\nSkin=\"\"c\"\"\n", "System", "Skin", "d", "\"c\""},
    {"unmatched quotes kept", "[System]\nSkin=\"c'\n", "System", "Skin", "d", "\"c'"},
    {"lone quote kept", "[System]\nSkin=\"\n", "System", "Skin", "d", "\""},
    {"semicolon and equals in value", "[System]\nSkin=a;b=c\n", "System", "Skin", "d", "a;b=c"},
    {"commented key", "[System]\n;Skin=x\n", "System", "Skin", "d", "d"},
    {"indented comment", "[System]\n \t;Skin=x\n", "System", "Skin", "d", "d"},
    {"key before any section", "Skin=x\n[System]\n", "System", "Skin", "d", "d"},
    {"line without equals", "[System]\nSkin\n", "System", "Skin", "d", "d"},
    {"first of two keys", "[System]\nSkin=1\nSKIN=2\n", "System", "Skin", "d", "1"},
    {"only the first section counts", "[System]\na=1\n[Const]\n[system]\nSkin=2\n", "System", "Skin", "d", "d"},
    {"header with blanks and trailing text", "  [ System\t]junk\nSkin=x\n", "System", "Skin", "d", "x"},
    {"header without closing bracket", "[System\nSkin=x\n", "System", "Skin", "d", "x"},
    {"key of another section", "[Const]\nSkin=c\n[System]\nSkin=s\n", "System", "Skin", "d", "s"},
    {"spaces around requested names", "[System]\nSkin=x\n", " System ", " Skin ", "d", "x"},
    {"Chinese value", "[Const]\nXueQi=下\n", "Const", "XueQi", "上", "下"},
    {"Chinese default", "", "Const", "XueQi", "上", "上"},
    {"trailing spaces of default dropped", "", "System", "Skin", " d  ", " d"},
};

TEST_F(IniFileTest, ReadsNamesAndValuesByTheFormatRules)
{
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), QByteArray(c.file));
        const IniFile ini(path());
        // readString takes QStrings, so every table field goes through u8 for UTF-8 decoding.
        EXPECT_EQ(ini.readString(u8(c.section), u8(c.key), u8(c.defaultValue)), u8(c.expected));
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreated)
{
    const IniFile ini(path());
    EXPECT_EQ(ini.readString("System", "Skin", "d"), "d");
    // A missing file is no load error, and reading does not create it.
    EXPECT_TRUE(ini.loadError().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

// Values keep at most 2047 UTF-16 units: 2048 'c' come back as 2047, and 5000 Chinese characters
// as 2047 of them.
TEST_F(IniFileTest, LongValuesAreCutToTheBuffer)
{
    const struct
    {
        const char* what;
        QString value;
        QString expected;
    } cases[] = {
        {"2046 characters", QString(2046, u'a'), QString(2046, u'a')},
        {"2047 characters", QString(2047, u'b'), QString(2047, u'b')},
        {"2048 characters", QString(2048, u'c'), QString(2047, u'c')},
        {"5000 Chinese characters", QString(5000, QChar(0x4E0A)), QString(2047, QChar(0x4E0A))},
        // A pair that would be split keeps neither half.
        {"surrogate pair across the cut", QString(2046, u'd') + u8("😀") + u8("e"), QString(2046, u'd')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), "[System]\r\nSkin=" + c.value.toUtf8() + "\r\n");
        const IniFile ini(path());
        EXPECT_EQ(ini.readString("System", "Skin", "d"), c.expected);
    }
}

// ---- writing ----

struct WriteCase
{
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// A replaced value keeps the key's spelling, its indentation and the line's ending; a new key goes
// right after the section's last key, before blanks and comments; a missing section goes at the
// end. A value with blanks at either end or with outer quotes is wrapped in double quotes so it
// reads back unchanged.
const WriteCase WriteCases[] = {
    {"new file", nullptr, "System", "Skin", "a", "[System]\r\nSkin=a\r\n"},
    {"empty file", "", "System", "Skin", "a", "[System]\r\nSkin=a\r\n"},
    {"replace value, CR LF kept", "[System]\r\nSkin=old\r\nX=1\r\n", "System", "Skin", "new",
     "[System]\r\nSkin=new\r\nX=1\r\n"},
    {"replace value, LF kept", "[System]\nSkin=old\nX=1\n", "System", "Skin", "new", "[System]\nSkin=new\nX=1\n"},
    {"key spelling and spacing kept", "[system]\n  SKIN =   old  \n", "System", "Skin", "new",
     "[system]\n  SKIN =   new\n"},
    {"empty value replaced", "[System]\nSkin=\n", "System", "Skin", "x", "[System]\nSkin=x\n"},
    {"value emptied", "[System]\nSkin=x\n", "System", "Skin", "", "[System]\nSkin=\n"},
    {"new key after the last key, before blank and comment", "[System]\nA=1\n\n; about Const\n[Const]\nB=2\n", "System",
     "Skin", "s", "[System]\nA=1\nSkin=s\n\n; about Const\n[Const]\nB=2\n"},
    {"new key in a section without keys", "[System]\n[Const]\n", "System", "Skin", "s", "[System]\nSkin=s\n[Const]\n"},
    {"new key in the last section", "[System]\nA=1\n", "System", "Skin", "s", "[System]\nA=1\nSkin=s\n"},
    {"new section at the end", "; top\n[Other]\nA=1\n", "System", "Skin", "s",
     "; top\n[Other]\nA=1\n[System]\nSkin=s\n"},
    {"last line without line end", "[System]\r\nA=1", "System", "Skin", "s", "[System]\r\nA=1\r\nSkin=s\r\n"},
    {"first duplicate key replaced", "[System]\nSkin=1\nSkin=2\n", "System", "Skin", "3", "[System]\nSkin=3\nSkin=2\n"},
    {"first duplicate section used", "[System]\nA=1\n[Const]\n[System]\nSkin=2\n", "System", "Skin", "3",
     "[System]\nA=1\nSkin=3\n[Const]\n[System]\nSkin=2\n"},
    {"commented key left alone", "[System]\n;Skin=1\n", "System", "Skin", "2", "[System]\n;Skin=1\nSkin=2\n"},
    {"leading blank quoted", "[System]\n", "System", "Skin", " a", "[System]\nSkin=\" a\"\n"},
    {"trailing tab quoted", "[System]\n", "System", "Skin", "a\t", "[System]\nSkin=\"a\t\"\n"},
    {"outer quotes quoted again", "[System]\n", "System", "Skin", "'q'", "[System]\nSkin=\"'q'\"\n"},
    {"inner quote as is", "[System]\n", "System", "Skin", "a\"b", "[System]\nSkin=a\"b\n"},
    {"odd lines survive", "garbage before\n[System]\nno equals here\r\n\t\n;c\nSkin=old\n[Const]\nweird ] line\n",
     "System", "Skin", "new", "garbage before\n[System]\nno equals here\r\n\t\n;c\nSkin=new\n[Const]\nweird ] line\n"},
};

TEST_F(IniFileTest, WritesOneKeyAndLeavesEverythingElse)
{
    for (const WriteCase& c : WriteCases) {
        SCOPED_TRACE(c.what);
        // The fixture folder is shared by every pass of the loop, so the file is removed first and
        // the null-before case starts without one.
        QFile::remove(path());
        if (c.before)
            writeBytes(path(), QByteArray(c.before));
        IniFile ini(path());
        ini.writeString(u8(c.section), u8(c.key), u8(c.value));
        ini.updateFile();
        EXPECT_EQ(readBytes(path()), QByteArray(c.after));
        // A fresh IniFile reads from disk, so the saved bytes must parse back to the written
        // value.
        EXPECT_EQ(IniFile(path()).readString(u8(c.section), u8(c.key), "default"), u8(c.value));
    }
}

TEST_F(IniFileTest, ValuesSurviveAWriteAndRead)
{
    // Blanks at the ends, quotes and characters outside the BMP each need quoting or careful
    // parsing; every one must come back through a save and a fresh load.
    const QString values[] = {u8(""),    u8(" "),  u8("  lead"), u8("trail\t"), u8("\"q\""),
                              u8("'q'"), u8("\""), u8("'"),      u8("\"'"),     u8("a=b;c"),
                              u8("[x]"), u8("上"), u8("😀"),      u8("\v"),      u8("\"\"")};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        {
            IniFile ini(path());
            ini.writeString("System", "Skin", value);
            ini.updateFile();
        }
        EXPECT_EQ(IniFile(path()).readString("System", "Skin", "default"), value);
    }
}

TEST_F(IniFileTest, AnUnchangedValueLeavesItsLineAsWritten)
{
    const QByteArray before("[System]\r\nSkin = \"a.qss\"   \r\n");
    writeBytes(path(), before);
    IniFile ini(path());
    // The same value with names in another case counts as no change: isModified stays false and
    // the quoted, padded line keeps its bytes.
    ini.writeString("system", "skin", "a.qss");
    EXPECT_FALSE(ini.isModified());
    ini.updateFile();
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(IniFileTest, WritesStayInMemoryUntilUpdateFile)
{
    writeBytes(path(), "[System]\nSkin=old\n");
    IniFile ini(path());
    ini.writeString("System", "Skin", "new");
    ini.writeString("Const", "NianJi", "3");
    // Reads see the pending writes at once while the file on disk still holds the old value.
    EXPECT_EQ(ini.readString("System", "Skin", "d"), "new");
    EXPECT_EQ(ini.readString("Const", "NianJi", "d"), "3");
    EXPECT_EQ(readBytes(path()), QByteArray("[System]\nSkin=old\n"));
    ini.updateFile();
    // The new section goes after the last one, with the file's LF line ends.
    EXPECT_EQ(readBytes(path()), QByteArray("[System]\nSkin=new\n[Const]\nNianJi=3\n"));
}

// Each case would break a line or change how it parses, so writeString throws and leaves nothing
// pending; the file after updateFile is byte for byte as before.
TEST_F(IniFileTest, RefusesWhatOneLineCannotHold)
{
    const struct
    {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"LF in value", "System", "Skin", "a\n[Evil]\nX=1"}, {"CR in value", "System", "Skin", "a\rb"},
        {"bracket in section", "Sys]tem", "Skin", "a"},      {"line break in section", "Sys\ntem", "Skin", "a"},
        {"equals in key", "System", "Sk=in", "a"},           {"comment key", "System", ";Skin", "a"},
        {"section-like key", "System", "[Skin", "a"},        {"tab around key", "System", "Skin\t", "a"},
    };
    const QByteArray before("[System]\nSkin=old\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), before);
        IniFile ini(path());
        EXPECT_THROW(ini.writeString(u8(c.section), u8(c.key), u8(c.value)), IniFile::Error);
        ini.updateFile();
        EXPECT_EQ(readBytes(path()), before);
    }
}

// ---- encodings ----

TEST_F(IniFileTest, Utf8KeepsFullWidthCharactersAndNoMarkIsAdded)
{
    // UTF-8 without a mark is detected from valid multi-byte text and saved without adding one.
    const QByteArray before("[System]\nApplicationName=Pavex\xEF\xBC\x8DLumotek\n");
    writeBytes(path(), before);
    IniFile ini(path());
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf8);
    EXPECT_EQ(ini.readString("System", "ApplicationName", "d"), QStringLiteral("Pavex\uFF0DLumotek"));
    ini.writeString("Const", "XueQi", u8("上"));
    ini.updateFile();
    EXPECT_EQ(readBytes(path()), before + "[Const]\nXueQi=\xE4\xB8\x8A\n");
}

TEST_F(IniFileTest, Utf8MarkIsKept)
{
    // A leading UTF-8 mark gives Utf8WithBom and is written back in front.
    writeBytes(path(), "\xEF\xBB\xBF[System]\r\nSkin=a\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf8WithBom);
    EXPECT_EQ(ini.readString("System", "Skin", "d"), "a");
    ini.writeString("System", "Skin", u8("皮肤"));
    ini.updateFile();
    EXPECT_EQ(readBytes(path()), QByteArray("\xEF\xBB\xBF[System]\r\nSkin=\xE7\x9A\xAE\xE8\x82\xA4\r\n"));
}

TEST_F(IniFileTest, Utf16FileIsReadAndWrittenAsUtf16)
{
    // FF FE marks UTF-16LE; the whole file, added lines included, is saved in the same encoding
    // after the same mark.
    const QByteArray mark("\xFF\xFE");
    writeBytes(path(), mark + utf16le(u8("; 设置\r\n[Const]\r\nXueQi=下\r\n[System]\r\nSkin=a\r\n")));
    IniFile ini(path());
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf16LE);
    EXPECT_EQ(ini.readString("Const", "XueQi", "d"), u8("下"));
    ini.writeString("Const", "XueQi", u8("上"));
    ini.writeString("System", "ApplicationName", QStringLiteral("Pavex\uFF0DLumotek"));
    ini.updateFile();
    EXPECT_EQ(readBytes(path()),
              mark + utf16le(u8(
                         "; 设置\r\n[Const]\r\nXueQi=上\r\n[System]\r\nSkin=a\r\nApplicationName=Pavex－Lumotek\r\n")));
}

TEST_F(IniFileTest, LegacyGbkFileIsReadAndKeptInItsEncoding)
{
    // As an earlier version wrote it on a Chinese Windows, in GB18030: 上 is C9 CF, the full-width hyphen A3 AD.
    const QByteArray other("; \xB1\xB8\xD7\xA2\r\n"); // "; 备注"
    writeBytes(path(), other + "[System]\r\nApplicationName=Pavex\xA3\xADLumotek\r\n[Const]\r\nXueQi=\xC9\xCF\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Gb18030);
    EXPECT_EQ(ini.readString("System", "ApplicationName", "d"), QStringLiteral("Pavex\uFF0DLumotek"));
    EXPECT_EQ(ini.readString("Const", "XueQi", "d"), u8("上"));
    // The file stays GB18030 after writing: only the changed value's bytes differ.
    ini.writeString("Const", "XueQi", u8("下"));
    ini.updateFile();
    EXPECT_EQ(readBytes(path()),
              other + "[System]\r\nApplicationName=Pavex\xA3\xADLumotek\r\n[Const]\r\nXueQi=\xCF\xC2\r\n");
}

TEST_F(IniFileTest, UndecodableLinesAreWrittenBackByteForByte)
{
    // Neither UTF-8 nor GB18030: the stray bytes must still come back unchanged.
    const QByteArray odd("junk \xFF\xFE\x80 here\n");
    writeBytes(path(), odd + "[System]\nSkin=a\n");
    IniFile ini(path());
    // Only the Skin line changes; the undecodable line goes back as its raw bytes.
    ini.writeString("System", "Skin", "b");
    ini.updateFile();
    EXPECT_EQ(readBytes(path()), odd + "[System]\nSkin=b\n");
}

// Files on which one write used to make other keys (or the written one) read differently after saving.
TEST_F(IniFileTest, SavedFileReadsBackAsItWasWritten)
{
    const struct
    {
        const char* what;
        QByteArray file;
        const char* section;
        const char* key;
        const char* value;
        QByteArray saved;
        const char* otherKey; // in the same section; reads the same before and after
    } cases[] = {
        {"lone CR ending the last line stays text", "[a]\nx=1\r", "a", "k", "v", "[a]\nx=1\r\r\nk=v\n", "x"},
        {"GB18030 whose only GB-only bytes are overwritten becomes UTF-8 with a mark",
         "[a]\r\nk=\xC9\xCF\r\nx=\xC3\xA9\r\n", "a", "k", "1", "\xEF\xBB\xBF[a]\r\nk=1\r\nx=\xE8\x8C\x85\r\n", "x"},
        {"file that would turn into GB18030 stays UTF-8, with a mark", "[a]\r\nx=\xD6\xD0\r\nk=\xFF\r\n", "a", "k", "1",
         "\xEF\xBB\xBF[a]\r\nx=\xEF\xBF\xBD\xEF\xBF\xBD\r\nk=1\r\n", "x"},
        {"a sequence cut off at the end is no GB18030", "[a]\r\nx=\xFE", "a", "k", "上",
         "[a]\r\nx=\xFE\r\nk=\xE4\xB8\x8A\r\n", "x"},
        {"U+FEFF starting a line is part of the key", "[a]\n\xEF\xBB\xBFx=1\n", "a", "k", "v",
         "[a]\n\xEF\xBB\xBFx=1\nk=v\n", "\xEF\xBB\xBFx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), c.file);
        // otherKey is read by a separate instance before any write, so this is what the file said
        // before the change.
        const QString otherBefore = IniFile(path()).readString("a", u8(c.otherKey), "missing");
        IniFile ini(path());
        ini.writeString(u8(c.section), u8(c.key), u8(c.value));
        ini.updateFile();
        EXPECT_EQ(readBytes(path()), c.saved);
        const IniFile reloaded(path());
        EXPECT_EQ(reloaded.readString(u8(c.section), u8(c.key), "missing"), u8(c.value));
        EXPECT_EQ(reloaded.readString("a", u8(c.otherKey), "missing"), otherBefore);
        // toBytes of the reloaded file must reproduce the saved bytes exactly, so loading it again
        // changes nothing.
        EXPECT_EQ(reloaded.toBytes(), c.saved);
    }
    // The U+FEFF case read the key without its U+FEFF before.
    writeBytes(path(), "[a]\n\xEF\xBB\xBFx=1\n");
    // Only plain x is asked for; getting missing shows the mark stays part of the key's name.
    EXPECT_EQ(IniFile(path()).readString("a", "x", "missing"), "missing");
}

TEST_F(IniFileTest, LoneSurrogatesAreRefusedWhereTheEncodingCannotHoldThem)
{
    // A lone high surrogate has no UTF-8 form, so a section, key or value holding it is refused
    // there.
    const QString lone = QStringLiteral("a") + QChar(0xD800);
    writeBytes(path(), "[a]\r\nk=v\r\n");
    IniFile utf8(path());
    EXPECT_THROW(utf8.writeString("a", "k", lone), IniFile::Error);
    EXPECT_THROW(utf8.writeString("a", lone, "v"), IniFile::Error);
    EXPECT_THROW(utf8.writeString(lone, "k", "v"), IniFile::Error);
    // The refused writes leave nothing pending.
    EXPECT_FALSE(utf8.isModified());

    writeBytes(path(), "\xFF\xFE" + utf16le("[a]\r\nk=v\r\n"));
    IniFile wide(path());
    // UTF-16 can store the lone unit as it is, so the write is accepted and reads back equal.
    wide.writeString("a", "k", lone);
    wide.updateFile();
    EXPECT_EQ(IniFile(path()).readString("a", "k", "missing"), lone);
}

// ---- failures ----

TEST_F(IniFileTest, PathThatIsAFolderIsReadAsMissingAndNeverReplaced)
{
    // A folder at the path gives a load error and reads as missing; updateFile throws and leaves
    // the folder and its contents untouched.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Lumo_Config.ini"));
    writeBytes(path() + "/inside.txt", "keep");
    IniFile ini(path());
    EXPECT_FALSE(ini.loadError().isEmpty());
    EXPECT_EQ(ini.readString("System", "Skin", "d"), "d");
    ini.writeString("System", "Skin", "a");
    EXPECT_THROW(ini.updateFile(), IniFile::Error);
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(readBytes(path() + "/inside.txt"), QByteArray("keep"));
}

TEST_F(IniFileTest, PathUnderARegularFileFailsWithAChineseMessageNamingTheFile)
{
    writeBytes(path("plain.txt"), "keep");
    const QString target = path("plain.txt") + "/Lumo_Config.ini";
    IniFile ini(target);
    ini.writeString("System", "Skin", "a");
    try {
        ini.updateFile();
        FAIL() << "no error";
    } catch (const IniFile::Error& error) {
        // Only the message's start is checked: a Chinese prefix, the target path in full-width
        // quotes and a colon.
        EXPECT_TRUE(error.message().startsWith(u8("无法写入设置文件“") + target + u8("”："))) << error.what();
    }
    EXPECT_EQ(readBytes(path("plain.txt")), QByteArray("keep"));
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole)
{
    const QByteArray before("[System]\r\nSkin=old\r\n; a comment that must survive\r\n");
    writeBytes(path(), before);
    IniFile ini(path());
    // 4000 characters push the saved file past the 1024-byte limit set below.
    ini.writeString("System", "Skin", QString(4000, u'x'));
    {
        const FileSizeLimit limit(1024);
        EXPECT_THROW(ini.updateFile(), IniFile::Error);
    }
    EXPECT_EQ(readBytes(path()), before);
    // Files with Hidden would list a dot-named temporary left beside the file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Lumo_Config.ini"});
    // The failed save keeps the change pending in memory.
    EXPECT_TRUE(ini.isModified());
}

// ---- integers ----

TEST(IniFileInteger, ParsesDecimalAndHexadecimalOrFails)
{
    // Decimal with an optional sign, or hexadecimal after 0x, 0X or $, within qint32; hexadecimal
    // takes no sign, and blanks, fractions and full-width digits fail.
    const struct
    {
        const char* text;
        bool ok;
        qint32 value;
    } cases[] = {
        {"31", true, 31},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"$1F", true, 31},
        {"$1f", true, 31},
        {"007", true, 7},
        {"+7", true, 7},
        {"-5", true, -5},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"$7FFFFFFF", true, 2147483647},
        {"0x00000000000000000001", true, 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$80000000", false, 0},
        {"99999999999999999999", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"0x", false, 0},
        {"$", false, 0},
        {"-", false, 0},
        {"0xG", false, 0},
        {"-0x1F", false, 0},
        {"-$1F", false, 0},
        {"1F", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"1 2", false, 0},
        {"1.5", false, 0},
        {"\xEF\xBC\x91\xEF\xBC\x92", false, 0}, // full-width digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset to 12345; the value after a failed parse is not checked.
        qint32 value = 12345;
        EXPECT_EQ(IniFile::parseInteger(u8(c.text), &value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(IniFileTest, ReadIntegerFallsBackToTheDefault)
{
    // D's quotes are dropped before parsing, so $10 gives 16; empty and non-numeric values give
    // the default.
    writeBytes(path(), "[Const]\nA=0x1F\nB=abc\nC=\nD=\"$10\"\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger("Const", "A", 2), 31);
    EXPECT_EQ(ini.readInteger("Const", "B", 2), 2);
    EXPECT_EQ(ini.readInteger("Const", "C", 2), 2);
    EXPECT_EQ(ini.readInteger("Const", "D", 2), 16);
    EXPECT_EQ(ini.readInteger("Const", "Missing", 2), 2);
}

} // namespace
