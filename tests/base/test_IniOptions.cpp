#include "base/uIniOptions.h"

#include "base/IniFile.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The whole file that a first run writes, in UTF-8 (the hyphen is U+FF0D: EF BC 8D; 上 is E4 B8 8A).
const QByteArray DefaultFile("[System]\r\n"
                             "Skin=Office2010Silver.skinres\r\n"
                             "ApplicationName=Pavex\xEF\xBC\x8DLumotek\r\n"
                             "selJieGous=20130208142522573E1069699E25A4\r\n"
                             "[Const]\r\n"
                             "NianJi=2\r\n"
                             "XueQi=\xE4\xB8\x8A\r\n"
                             "lastMuLuID=20130208142522573E1069699E25A4\r\n");

class IniOptionsTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("Lumo_Config.ini")); }

    // Load and save, as one run of the program does.
    TIniOptions run()
    {
        TIniOptions options;
        options.LoadFromFile(path());
        options.SaveToFile(path());
        return options;
    }

    QTemporaryDir m_dir;
};

TEST_F(IniOptionsTest, StartsEmpty)
{
    const TIniOptions options;
    EXPECT_EQ(options.SystemSkin(), QString());
    EXPECT_EQ(options.SystemApplicationName(), QString());
    EXPECT_EQ(options.SystemselJieGous(), QString());
    EXPECT_EQ(options.ConstNianJi(), 0);
    EXPECT_EQ(options.ConstXueQi(), QString());
    EXPECT_EQ(options.ConstlastMuLuID(), QString());
}

TEST_F(IniOptionsTest, FirstRunWithoutFileWritesAllSixDefaults)
{
    const TIniOptions options = run();
    EXPECT_EQ(options.SystemSkin(), "Office2010Silver.skinres");
    EXPECT_EQ(options.SystemApplicationName(), QStringLiteral("Pavex\uFF0DLumotek"));
    EXPECT_EQ(options.SystemselJieGous(), "20130208142522573E1069699E25A4");
    EXPECT_EQ(options.ConstNianJi(), 2);
    EXPECT_EQ(options.ConstXueQi(), QStringLiteral("\u4E0A"));
    EXPECT_EQ(options.ConstlastMuLuID(), "20130208142522573E1069699E25A4");
    EXPECT_EQ(readBytes(path()), DefaultFile);
}

TEST_F(IniOptionsTest, SecondRunChangesNothing)
{
    run();
    run();
    EXPECT_EQ(readBytes(path()), DefaultFile);
}

TEST_F(IniOptionsTest, MissingKeysAreAddedAndOtherLinesSurviveUnchanged)
{
    writeBytes(path(), "; Lumo settings\n"
                       "\n"
                       "[Window]\n"
                       "Left=10\n"
                       "[system]\n"
                       "  skin = Blue.qss  \n"
                       "Extra=keep me\n"
                       "\n"
                       "[Recent]\n"
                       "File1=a.db\n"
                       "an odd line\n");
    const TIniOptions options = run();
    EXPECT_EQ(options.SystemSkin(), "Blue.qss");
    EXPECT_EQ(readBytes(path()), QByteArray("; Lumo settings\n"
                                            "\n"
                                            "[Window]\n"
                                            "Left=10\n"
                                            "[system]\n"
                                            "  skin = Blue.qss  \n"
                                            "Extra=keep me\n"
                                            "ApplicationName=Pavex\xEF\xBC\x8DLumotek\n"
                                            "selJieGous=20130208142522573E1069699E25A4\n"
                                            "\n"
                                            "[Recent]\n"
                                            "File1=a.db\n"
                                            "an odd line\n"
                                            "[Const]\n"
                                            "NianJi=2\n"
                                            "XueQi=\xE4\xB8\x8A\n"
                                            "lastMuLuID=20130208142522573E1069699E25A4\n"));
}

// The settings file of a first run with `line` after the last key of [System] and `tail` at the end.
QByteArray DefaultFileWith(const QByteArray& line, const QByteArray& tail = {})
{
    QByteArray file = DefaultFile;
    if (!line.isEmpty())
        file.insert(file.indexOf("[Const]"), line + "\r\n");
    return file + tail;
}

// The two folders a teacher may never use: the documents folder and the folder of the last backup.
TEST_F(IniOptionsTest, FoldersAndGridStyleAreKeptInSystemOnceUsedWithoutTouchingAnythingElse)
{
    const struct
    {
        QByteArray key;
        const QString& (TIniOptions::*read)() const;
        void (TIniOptions::*set)(const QString&);
    } keys[] = {
        {"DocumentsFolder", &TIniOptions::SystemDocumentsFolder, &TIniOptions::setSystemDocumentsFolder},
        {"BackupFolder", &TIniOptions::SystemBackupFolder, &TIniOptions::setSystemBackupFolder},
        // The writing grids' style follows the same rule: a teacher who never chose one keeps the file as it was.
        {"GridBoxSize", &TIniOptions::SystemGridBoxSize, &TIniOptions::setSystemGridBoxSize},
        {"GridPinyinBand", &TIniOptions::SystemGridPinyinBand, &TIniOptions::setSystemGridPinyinBand},
        {"GridGuides", &TIniOptions::SystemGridGuides, &TIniOptions::setSystemGridGuides},
    };
    // Written with the key DocumentsFolder; each key's run puts its own name in its place.
    const QByteArray other = "; my own note\r\n[Other]\r\nDocumentsFolder=not ours\r\n";
    const struct
    {
        const char* name;
        QByteArray file;
        const char* chosen; // nullptr: left as read
        const char* expectedRead;
        QByteArray expectedFile;
    } cases[] = {
        {"never chosen: nothing is added", DefaultFileWith({}, other), nullptr, "", DefaultFileWith({}, other)},
        {"chosen: one line after the section's last key", DefaultFileWith({}, other), "/home/t/练习卷", "",
         DefaultFileWith("DocumentsFolder=/home/t/练习卷", other)},
        {"changed in place", DefaultFileWith("documentsfolder = /old", other), "/new", "/old",
         DefaultFileWith("documentsfolder = /new", other)},
        {"back to the default: the key stays, empty", DefaultFileWith("DocumentsFolder=/old"), "", "/old",
         DefaultFileWith("DocumentsFolder=")},
        {"kept as read", DefaultFileWith("DocumentsFolder=/a b"), nullptr, "/a b",
         DefaultFileWith("DocumentsFolder=/a b")},
    };
    for (const auto& k : keys) {
        const auto named = [&k](QByteArray bytes) {
            return bytes.replace("DocumentsFolder", k.key).replace("documentsfolder", k.key.toLower());
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(k.key.toStdString() + ": " + c.name);
            writeBytes(path(), named(c.file));
            TIniOptions options;
            options.LoadFromFile(path());
            EXPECT_EQ((options.*k.read)(), QString::fromUtf8(c.expectedRead));
            if (c.chosen)
                (options.*k.set)(QString::fromUtf8(c.chosen));
            options.SaveToFile(path());
            EXPECT_EQ(readBytes(path()), named(c.expectedFile));
        }
    }
}

TEST_F(IniOptionsTest, EmptyApplicationNameStaysEmpty)
{
    writeBytes(path(), "[System]\r\nApplicationName=\r\n");
    const TIniOptions options = run();
    EXPECT_EQ(options.SystemApplicationName(), QString());
    EXPECT_TRUE(readBytes(path()).contains("\r\nApplicationName=\r\n"));
    EXPECT_EQ(IniFile(path()).readString("System", "ApplicationName", "default"), QString());
}

TEST_F(IniOptionsTest, NianJiIsReadAsNumberAndSavedInDecimal)
{
    const struct
    {
        const char* inFile;
        qint32 value;
        const char* savedLine;
    } cases[] = {
        {"NianJi=0x1F", 31, "NianJi=31"}, {"NianJi=$1F", 31, "NianJi=31"},       {"NianJi=abc", 2, "NianJi=2"},
        {"NianJi=", 2, "NianJi=2"},       {"NianJi=-5", -5, "NianJi=-5"},        {"NianJi= 6 ", 6, "NianJi= 6 "},
        {"NianJi=0x", 2, "NianJi=2"},     {"NianJi=99999999999", 2, "NianJi=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inFile);
        writeBytes(path(), QByteArray("[Const]\r\n") + c.inFile + "\r\n");
        const TIniOptions options = run();
        EXPECT_EQ(options.ConstNianJi(), c.value);
        EXPECT_TRUE(readBytes(path()).startsWith(QByteArray("[Const]\r\n") + c.savedLine + "\r\n"))
            << readBytes(path()).constData();
    }
}

TEST_F(IniOptionsTest, LongValueIsReadCutAndWrittenBackCut)
{
    writeBytes(path(), "[Const]\r\nlastMuLuID=" + QByteArray(3000, '7') + "\r\n");
    const TIniOptions options = run();
    EXPECT_EQ(options.ConstlastMuLuID(), QString(2047, u'7'));
    EXPECT_TRUE(readBytes(path()).startsWith("[Const]\r\nlastMuLuID=" + QByteArray(2047, '7') + "\r\n"));
}

TEST_F(IniOptionsTest, PropertiesAreSavedAndLoaded)
{
    TIniOptions options;
    options.setSystemSkin(QStringLiteral("\u84DD\u8272.qss"));
    options.setSystemApplicationName(" spaced ");
    options.setSystemselJieGous("A");
    options.setConstNianJi(-2147483647 - 1);
    options.setConstXueQi(QStringLiteral("\u4E0B"));
    options.setConstlastMuLuID("'B'");
    options.SaveToFile(path());

    TIniOptions loaded;
    loaded.LoadFromFile(path());
    EXPECT_EQ(loaded.SystemSkin(), QStringLiteral("\u84DD\u8272.qss"));
    EXPECT_EQ(loaded.SystemApplicationName(), " spaced ");
    EXPECT_EQ(loaded.SystemselJieGous(), "A");
    EXPECT_EQ(loaded.ConstNianJi(), -2147483647 - 1);
    EXPECT_EQ(loaded.ConstXueQi(), QStringLiteral("\u4E0B"));
    EXPECT_EQ(loaded.ConstlastMuLuID(), "'B'");
}

TEST_F(IniOptionsTest, NullIniDoesNothing)
{
    TIniOptions options;
    options.setSystemSkin("x");
    options.LoadSettings(nullptr);
    options.SaveSettings(nullptr);
    EXPECT_EQ(options.SystemSkin(), "x");
}

TEST_F(IniOptionsTest, Utf16FileStaysUtf16)
{
    const QString text = QStringLiteral("[System]\r\nApplicationName=\u8BFE\u5802\r\n");
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    writeBytes(path(), bytes);

    const TIniOptions options = run();
    EXPECT_EQ(options.SystemApplicationName(), QStringLiteral("\u8BFE\u5802"));
    const QByteArray after = readBytes(path());
    ASSERT_TRUE(after.startsWith(bytes));
    // XueQi=上 as UTF-16 LE.
    EXPECT_TRUE(after.contains(QByteArray("X\0u\0e\0Q\0i\0=\0\x0A\x4E\r\0\n\0", 18)));
}

TEST_F(IniOptionsTest, KeyThatCannotBeWrittenEndsTheSaveThere)
{
    TIniOptions options;
    options.LoadFromFile(path());
    options.setSystemApplicationName("two\nlines");

    IniFile ini(path());
    EXPECT_THROW(options.SaveSettings(&ini), IniFile::Error);
    EXPECT_EQ(ini.readString("System", "Skin", "missing"), "Office2010Silver.skinres");
    EXPECT_EQ(ini.readString("System", "ApplicationName", "missing"), "missing");
    EXPECT_EQ(ini.readString("System", "selJieGous", "missing"), "missing");
    EXPECT_EQ(ini.readString("Const", "NianJi", "missing"), "missing");

    EXPECT_THROW(options.SaveToFile(path()), IniFile::Error);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniOptionsTest, FailedSaveRaisesAndLeavesTheOldFile)
{
    const QByteArray before("[System]\r\nSkin=Blue.qss\r\n[Mine]\r\nNote=keep\r\n");
    writeBytes(path(), before);
    TIniOptions options;
    options.LoadFromFile(path());
    options.setConstlastMuLuID(QString(5000, u'9'));
    {
        const FileSizeLimit limit(1024);
        EXPECT_THROW(options.SaveToFile(path()), IniFile::Error);
    }
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(IniOptionsTest, SaveIntoAPathThatCannotExistRaises)
{
    writeBytes(m_dir.filePath("file"), "x");
    TIniOptions options;
    options.LoadFromFile(m_dir.filePath("file/Lumo_Config.ini"));
    EXPECT_EQ(options.SystemSkin(), "Office2010Silver.skinres");
    try {
        options.SaveToFile(m_dir.filePath("file/Lumo_Config.ini"));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QString::fromUtf8("无法写入设置文件"))) << error.what();
    }
    EXPECT_EQ(readBytes(m_dir.filePath("file")), QByteArray("x"));
}

} // namespace
