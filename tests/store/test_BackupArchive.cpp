/*
 * Tests BackupArchive, which writes a database file into a zip archive and restores that database
 * from an archive into an application folder, and ZipErrorText, which turns libzip error codes
 * into Chinese sentences. Each fixture test starts from a fresh temporary folder holding
 * app/Pavex_Lumo.db with one entry, and keeps that file's bytes in m_oldDb as a baseline. The
 * checks read raw archive bytes with le16 and le32 at fixed offsets of the ZIP format. They
 * compare whole folder trees from TreeOf before and after each call, and they expect every failed
 * write or restore to leave the database and the folder unchanged.
 */
#include "store/BackupArchive.h"

#include "base/platform/PosixFiles.h"
#include "store/Sql.h"
#include "store/ZipErrorText.h"

#include "support/EntryDatabase.h"
#include "test_BackupSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <cerrno>

namespace {

// Reads a little-endian 16-bit value. The quint8 casts stop bytes of 0x80 and above from
// sign-extending through char; for example, the bytes 0x50 0x4B give 0x4B50.
quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

// Puts the low half first, so the bytes "PK\x03\x04" read as 0x04034B50.
quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return quint32(le16(bytes, at)) | quint32(le16(bytes, at + 2)) << 16;
}

class BackupArchiveTest : public ::testing::Test
{
protected:
    // A failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.filePath(QStringLiteral("app"));
        ASSERT_TRUE(QDir().mkpath(m_app));
        m_db = m_app + QStringLiteral("/Pavex_Lumo.db");
        ASSERT_TRUE(CreateEntryDatabase(m_db));
        ASSERT_TRUE(InsertEntry(m_db, QStringLiteral("20240305142236000ABCDEF0123454"), QStringLiteral("2024-03-05"),
                                QStringLiteral("春天"), 0, QStringLiteral("春天,花朵")));
        // Baseline bytes that every failed operation must leave the database equal to.
        m_oldDb = FileBytes(m_db);
        ASSERT_FALSE(m_oldDb.isEmpty());
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_app;
    QString m_db;
    QByteArray m_oldDb;
};

TEST_F(BackupArchiveTest, WritesOneDeflateEntryWithUtf8NameFlagAndTheFileTime)
{
    {
        QFile db(m_db);
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        // Fixes the modification time so the test can check the time and date fields written into
        // the archive.
        ASSERT_TRUE(db.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 36)), QFileDevice::FileModificationTime));
    }
    const QString archivePath = path(QStringLiteral("备份.zip"));
    BackupArchive archive;
    ASSERT_TRUE(archive.write(m_db, archivePath)) << archive.errorString().toStdString();

    const QByteArray zip = FileBytes(archivePath);
    // Smallest possible size: a 30-byte local header, the 13-byte name "Pavex_Lumo.db" and a
    // 22-byte end record.
    ASSERT_GT(zip.size(), 30 + 13 + 22);
    // Local header: signature, flags with bit 11, Deflate, MS-DOS time 14:22:36 and date 2024-03-05.
    EXPECT_EQ(le32(zip, 0), 0x04034b50u);
    // Bit 11 of the general-purpose flags marks the entry name as UTF-8; method 8 is Deflate.
    EXPECT_EQ(le16(zip, 6) & 0x0800, 0x0800);
    EXPECT_EQ(le16(zip, 8), 8);
    // The MS-DOS time packs hour<<11 | minute<<5 | seconds/2: 14<<11 | 22<<5 | 18 = 0x7000 + 0x2C0
    // + 0x12 = 0x72D2.
    EXPECT_EQ(le16(zip, 10), 0x72D2);
    // The MS-DOS date packs (year−1980)<<9 | month<<5 | day: 44<<9 | 3<<5 | 5 = 0x5800 + 0x60 + 5
    // = 0x5865.
    EXPECT_EQ(le16(zip, 12), 0x5865);
    EXPECT_EQ(zip.mid(30, le16(zip, 26)), QByteArray("Pavex_Lumo.db"));
    // End record: one entry; its central header carries the same flag and method.
    const qsizetype end = zip.size() - 22;
    EXPECT_EQ(le32(zip, end), 0x06054b50u);
    // Offset 10 of the end record holds the total number of entries, and offset 16 holds where the
    // central directory starts.
    EXPECT_EQ(le16(zip, end + 10), 1);
    const qsizetype central = le32(zip, end + 16);
    EXPECT_EQ(le32(zip, central), 0x02014b50u);
    EXPECT_EQ(le16(zip, central + 8) & 0x0800, 0x0800);
    EXPECT_EQ(le16(zip, central + 10), 8);
    // In a central header the name starts at offset 46 and its length is at offset 28.
    EXPECT_EQ(zip.mid(central + 46, le16(zip, central + 28)), QByteArray("Pavex_Lumo.db"));

    const std::vector<ReadBackEntry> entries = ReadTestZip(archivePath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Pavex_Lumo.db"));
    EXPECT_EQ(entries[0].data, m_oldDb);
    // No temporary file or extra file may be left beside the archive.
    EXPECT_EQ(TreeOf(m_dir.path()), QStringList({"app/", "app/Pavex_Lumo.db", "备份.zip"}));
}

TEST_F(BackupArchiveTest, ReplacesAnExistingFile)
{
    const QString archivePath = path(QStringLiteral("old.zip"));
    // The target holds arbitrary non-zip bytes, which write must replace rather than refuse.
    ASSERT_TRUE(WriteBytes(archivePath, "an older archive, or anything else"));
    BackupArchive archive;
    ASSERT_TRUE(archive.write(m_db, archivePath)) << archive.errorString().toStdString();
    const std::vector<ReadBackEntry> entries = ReadTestZip(archivePath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, m_oldDb);
}

TEST_F(BackupArchiveTest, AFailedBackupKeepsTheEarlierArchive)
{
    const QString archivePath = path(QStringLiteral("keep.zip"));
    ASSERT_TRUE(WriteBytes(archivePath, "earlier archive"));
    // With the database gone, write must fail and name the missing file in its error.
    ASSERT_TRUE(QFile::remove(m_db));
    BackupArchive archive;
    EXPECT_FALSE(archive.write(m_db, archivePath));
    EXPECT_TRUE(archive.errorString().contains(QStringLiteral("Pavex_Lumo.db"))) << archive.errorString().toStdString();
    EXPECT_EQ(FileBytes(archivePath), QByteArray("earlier archive"));
    // The earlier archive keeps its bytes, and nothing else appears in the folder.
    EXPECT_EQ(TreeOf(m_dir.path()), QStringList({"app/", "keep.zip"}));
}

TEST_F(BackupArchiveTest, RefusesTargetsItCannotOrMustNotWrite)
{
    const struct
    {
        const char* label;
        QString target;
    } cases[] = {
        {"folder missing", path(QStringLiteral("missing/b.zip"))},
        {"the database itself", m_db},
        {"a folder", m_app},
    };
    // Every refused target must leave both the database bytes and the whole tree as they were.
    const QStringList before = TreeOf(m_dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BackupArchive archive;
        EXPECT_FALSE(archive.write(m_db, c.target));
        EXPECT_FALSE(archive.errorString().isEmpty());
        EXPECT_EQ(FileBytes(m_db), m_oldDb);
        EXPECT_EQ(TreeOf(m_dir.path()), before);
    }
}

TEST_F(BackupArchiveTest, RestoreTakesTheDatabaseAndWritesNothingElse)
{
    // A folder name with what a file name may hold and a URI may not.
    const QString app = path(QStringLiteral("Lumo 程序#1?%20"));
    // The database path is moved into the renamed folder so later checks look in the right place.
    ASSERT_TRUE(QDir().rename(m_app, app));
    m_app = app;
    m_db = m_app + QStringLiteral("/Pavex_Lumo.db");
    // Lumo's own files beside the database, which entries of the same names must not replace.
    const QString program = m_app + QStringLiteral("/lumo-worksheet");
    ASSERT_TRUE(WriteBytes(program, "#!/bin/sh\necho the real one\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeUser));
    // Permissions are saved so the test can show that restore did not touch the executable beside
    // the database.
    const QFile::Permissions programPermissions = QFile::permissions(program);
    ASSERT_TRUE(WriteBytes(m_app + QStringLiteral("/Lumo_Config.ini"), "[System]\r\nSkin=Blue\r\n"));
    const QStringList appBefore = TreeOf(m_app);

    // In WAL mode, for which SQLite would write files beside the database that it checks, if it were let.
    const QByteArray newDb = DatabaseBytes(QByteArray("PRAGMA journal_mode=WAL;") + Sql::CreateTable);
    // Bytes 18 and 19 of an SQLite header are the write and read format versions, and 2 means WAL.
    // This check proves the test database really is in WAL mode.
    ASSERT_EQ(newDb.mid(18, 2), QByteArray("\x02\x02")) << "not in WAL mode";
    const QString archivePath = path(QStringLiteral("full.zip"));
    // Entries carry the names of Lumo's own files, nested paths, a "./" spelling of the database,
    // a backslash name, a folder, and a file "a" next to a path "a/b" that needs a folder of the
    // same name.
    ASSERT_TRUE(WriteTestZip(archivePath, {{"lumo-worksheet", "#!/bin/sh\necho planted\n", TestZipEntry::Program},
                                           {"Pavex_Lumo.db", newDb},
                                           {"lumo", "planted"},
                                           {"Lumo_Config.ini", "[System]\r\nSkin=Black\r\n"},
                                           {"Custom/说明.txt", "帮助"},
                                           {"empty/", {}, TestZipEntry::Folder},
                                           {"sub/Pavex_Lumo.db", EntryDatabaseBytes(QStringLiteral("子文件夹"))},
                                           {"./Pavex_Lumo.db", EntryDatabaseBytes(QStringLiteral("点"))},
                                           {"win\\style.txt", "backslash"},
                                           {"a", "a file"},
                                           {"a/b", "and a file below it"}}));
    const QStringList before = TreeOf(m_dir.path());
    BackupArchive archive;
    ASSERT_TRUE(archive.restore(archivePath, m_app, QStringLiteral("Pavex_Lumo.db")))
        << archive.errorString().toStdString();

    // Only the top-level entry with exactly the database's name is restored.
    EXPECT_EQ(FileBytes(m_db), newDb);
    EXPECT_EQ(archive.leftOut(), 9);
    EXPECT_EQ(FileBytes(program), QByteArray("#!/bin/sh\necho the real one\n"));
    EXPECT_EQ(QFile::permissions(program), programPermissions);
    EXPECT_EQ(FileBytes(m_app + QStringLiteral("/Lumo_Config.ini")), QByteArray("[System]\r\nSkin=Blue\r\n"));
    // No entry adds, replaces or changes a file in the application folder, and nothing is written
    // anywhere else.
    EXPECT_EQ(TreeOf(m_app), appBefore);
    EXPECT_EQ(TreeOf(m_dir.path()), before);
}

TEST_F(BackupArchiveTest, AnArchiveThatIsNoBackupIsRefusedAndChangesNothing)
{
    const QByteArray entryDb = EntryDatabaseBytes(QStringLiteral("秋天"));
    const QString noDatabase = QStringLiteral("中没有数据库文件“Pavex_Lumo.db”");
    const QString notSqlite = QStringLiteral("中的“Pavex_Lumo.db”不是 SQLite 数据库");
    const QString noTable = QStringLiteral("中的数据库“Pavex_Lumo.db”没有存档表“lumo”");
    const struct
    {
        const char* label;
        std::vector<TestZipEntry> entries;
        QString reason;
    } cases[] = {
        {"no database", {{"Lumo_Config.ini", "[System]\r\n"}, {"lumo-worksheet", "program"}}, noDatabase},
        {"no entry at all", {}, noDatabase},
        {"the database inside a folder", {{"data/Pavex_Lumo.db", entryDb}}, noDatabase},
        {"the database under another spelling", {{"./Pavex_Lumo.db", entryDb}, {"pavex_lumo.db", entryDb}}, noDatabase},
        {"a folder of the name", {{"Pavex_Lumo.db/", {}, TestZipEntry::Folder}}, noDatabase},
        {"a text file", {{"Custom/a.txt", "a"}, {"Pavex_Lumo.db", "this is a text file"}}, notSqlite},
        {"an empty file", {{"Pavex_Lumo.db", {}}}, notSqlite},
        {"SQLite without the table", {{"Pavex_Lumo.db", DatabaseBytes("CREATE TABLE other(x);")}}, noTable},
        {"SQLite with a view of the name",
         {{"Pavex_Lumo.db", DatabaseBytes("CREATE TABLE t(x); CREATE VIEW lumo AS SELECT x FROM t;")}},
         noTable},
        {"SQLite's header on no database",
         {{"Pavex_Lumo.db", FakeDatabaseBytes(QByteArray(4096, 'x'))}},
         QStringLiteral("中的数据库“Pavex_Lumo.db”已经损坏")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString archivePath = path(QStringLiteral("其他.zip"));
        // With no entries, only an end record is written: its 4-byte signature plus 18 zero bytes,
        // which give zero entries and an empty central directory.
        if (c.entries.empty()) {
            // End-of-central-directory record alone: a valid archive with no entries.
            ASSERT_TRUE(WriteBytes(archivePath, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        } else {
            ASSERT_TRUE(WriteTestZip(archivePath, c.entries));
        }
        // Taken after the archive is written, so the comparison sees only what restore itself
        // does.
        const QStringList before = TreeOf(m_dir.path());
        BackupArchive archive;
        EXPECT_FALSE(archive.restore(archivePath, m_app, QStringLiteral("Pavex_Lumo.db")));
        EXPECT_EQ(archive.errorString(), QStringLiteral("这个文件不是 Lumo 的备份：") + archivePath + QLatin1Char(' ') +
                                             c.reason + QStringLiteral("。没有还原任何文件。"));
        EXPECT_EQ(FileBytes(m_db), m_oldDb);
        // No temporary file is left either.
        EXPECT_EQ(TreeOf(m_dir.path()), before);
    }
}

TEST_F(BackupArchiveTest, UnsafeEntriesRefuseTheWholeRestore)
{
    const struct
    {
        const char* label;
        TestZipEntry entry;
    } cases[] = {
        {"climbs out", {"../x", "outside"}},
        {"climbs out later", {"a/../../x", "outside"}},
        {"climbs with backslashes", {"..\\x", "outside"}},
        {"absolute", {"/etc/x", "outside"}},
        {"absolute with a drive", {"C:/x", "outside"}},
        {"a link", {"link", "/etc/passwd", TestZipEntry::Link}},
        {"a link in a folder", {"Custom/link", "../../x", TestZipEntry::Link}},
    };
    // Taken once, before any archive exists; unsafe.zip is therefore dropped from the later tree
    // before comparing.
    const QStringList before = TreeOf(m_dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString archivePath = path(QStringLiteral("unsafe.zip"));
        // A good database before the unsafe entry: an archive made to reach outside the folder is trusted for
        // nothing at all.
        ASSERT_TRUE(WriteTestZip(
            archivePath,
            {{"Pavex_Lumo.db", EntryDatabaseBytes(QStringLiteral("秋天"))}, {"first.txt", "safe"}, c.entry}));
        BackupArchive archive;
        EXPECT_FALSE(archive.restore(archivePath, m_app, QStringLiteral("Pavex_Lumo.db")));
        // The error has to name the entry that caused the refusal.
        EXPECT_TRUE(archive.errorString().contains(QString::fromUtf8(c.entry.name)))
            << archive.errorString().toStdString();
        EXPECT_EQ(FileBytes(m_db), m_oldDb);
        QStringList after = TreeOf(m_dir.path());
        after.removeOne(QStringLiteral("unsafe.zip"));
        EXPECT_EQ(after, before);
        // The absolute entry must not have been written at its own path.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/x")));
    }
}

TEST_F(BackupArchiveTest, LinksInTheFolderLeadNothingOutsideIt)
{
    const QString outside = path(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    // Custom is a link to a folder outside the application folder, and the database itself is a
    // link to a file in that outside folder.
    ASSERT_TRUE(QFile::link(outside, m_app + QStringLiteral("/Custom")));
    const QString theirs = outside + QStringLiteral("/theirs.db");
    ASSERT_TRUE(WriteBytes(theirs, m_oldDb));
    ASSERT_TRUE(QFile::remove(m_db));
    ASSERT_TRUE(QFile::link(theirs, m_db));
    const QByteArray newDb = EntryDatabaseBytes(QStringLiteral("秋天"));
    const QString archivePath = path(QStringLiteral("through.zip"));
    ASSERT_TRUE(WriteTestZip(archivePath, {{"Custom/new/face.png", "picture"}, {"Pavex_Lumo.db", newDb}}));
    BackupArchive archive;
    ASSERT_TRUE(archive.restore(archivePath, m_app, QStringLiteral("Pavex_Lumo.db")))
        << archive.errorString().toStdString();
    // A link at the database's name is replaced, not written through.
    EXPECT_FALSE(QFileInfo(m_db).isSymLink());
    EXPECT_EQ(FileBytes(m_db), newDb);
    // The outside folder is unchanged, so "Custom/new/face.png" was not created through the link,
    // and the linked file keeps its old bytes.
    EXPECT_EQ(TreeOf(outside), QStringList({"theirs.db"}));
    EXPECT_EQ(FileBytes(theirs), m_oldDb);
}

TEST_F(BackupArchiveTest, UnreadableArchivesChangeNothing)
{
    const QString good = path(QStringLiteral("good.zip"));
    ASSERT_TRUE(WriteTestZip(
        good, {{"Pavex_Lumo.db", FakeDatabaseBytes(QByteArray(4000, 'n'))}, {"Custom/a.txt", QByteArray(3000, 'a')}}));
    const QByteArray whole = FileBytes(good);
    // The Deflate data of the first entry starts after its 30-byte header and 13-byte name.
    QByteArray flipped = whole;
    // Changing a byte inside the first entry's compressed data makes reading that entry fail,
    // while the archive's structure still opens.
    flipped[30 + 13 + 5] = char(flipped.at(30 + 13 + 5) ^ 0x55);

    // The reason is libzip's, told in Chinese.
    const QString notZip = QStringLiteral("这个文件不是 zip 备份文件，或者已经损坏。");
    const QString damaged = QStringLiteral("已经损坏。");
    const struct
    {
        const char* label;
        QByteArray bytes;
        bool exists;
        QString reason;
    } cases[] = {
        {"not a zip", "PK but not really a zip archive at all", true, notZip},
        {"empty file", {}, true, notZip},
        {"cut in half", whole.left(whole.size() / 2), true, notZip},
        {"end record cut", whole.left(whole.size() - 10), true, notZip},
        {"damaged database data", flipped, true, damaged},
        {"missing", {}, false, QStringLiteral("文件不存在。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString archivePath = path(QStringLiteral("broken.zip"));
        // Clears the previous case's file, so the "missing" case really has no file.
        QFile::remove(archivePath);
        if (c.exists) {
            ASSERT_TRUE(WriteBytes(archivePath, c.bytes));
        }
        const QStringList before = TreeOf(m_dir.path());
        BackupArchive archive;
        EXPECT_FALSE(archive.restore(archivePath, m_app, QStringLiteral("Pavex_Lumo.db")));
        // A read failure has its own message shape: a prefix with the path, then libzip's reason
        // in Chinese at the end.
        EXPECT_TRUE(archive.errorString().startsWith(QStringLiteral("无法读取备份文件 ") + archivePath +
                                                     QStringLiteral("：")))
            << archive.errorString().toStdString();
        EXPECT_TRUE(archive.errorString().endsWith(c.reason)) << archive.errorString().toStdString();
        EXPECT_EQ(FileBytes(m_db), m_oldDb);
        EXPECT_EQ(TreeOf(m_dir.path()), before);
    }
}

TEST_F(BackupArchiveTest, BackupThenRestoreGivesTheSameBytes)
{
    const QString archivePath = path(QStringLiteral("round.zip"));
    BackupArchive archive;
    ASSERT_TRUE(archive.write(m_db, archivePath));
    // Changing the database after the backup proves that restore brings back the earlier bytes.
    ASSERT_TRUE(InsertEntry(m_db, QStringLiteral("20240306000000000ABCDEF0123454"), QStringLiteral("2024-03-06"),
                            QStringLiteral("后来"), 1, QStringLiteral("长大,长短")));
    ASSERT_NE(FileBytes(m_db), m_oldDb);
    ASSERT_TRUE(archive.restore(archivePath, m_app, QStringLiteral("Pavex_Lumo.db")));
    EXPECT_EQ(FileBytes(m_db), m_oldDb);
    // The archive made by write holds only the database, so nothing is left out and the folder
    // holds only that file.
    EXPECT_EQ(archive.leftOut(), 0);
    EXPECT_EQ(TreeOf(m_app), QStringList({"Pavex_Lumo.db"}));
}

} // namespace

namespace {

// Every reason libzip can give reads as a Chinese sentence: no English word of libzip's is left in it.
TEST(ZipErrorTextTest, EveryCodeIsAChineseSentence)
{
    // Two or more Latin letters in a row count as an English word.
    const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{2,}"));
    // Runs one code past ZIP_ER_CANCELLED, so the code just above that constant must also give a
    // Chinese sentence.
    for (int code = ZIP_ER_MULTIDISK; code <= ZIP_ER_CANCELLED + 1; ++code) {
        SCOPED_TRACE(code);
        const QString text = ZipErrorText(code);
        EXPECT_TRUE(text.endsWith(QStringLiteral("。"))) << text.toStdString();
        QString words = text;
        // "zip" is the one Latin word allowed in a reason.
        words.remove(QStringLiteral("zip"));
        EXPECT_FALSE(words.contains(englishWord)) << text.toStdString();
    }
    EXPECT_EQ(ZipErrorText(ZIP_ER_NOZIP), QStringLiteral("这个文件不是 zip 备份文件，或者已经损坏。"));
}

TEST(ZipErrorTextTest, ASystemErrorIsAddedInBrackets)
{
    // A system error is added in full-width brackets before the closing 。; an errno of 0 adds
    // nothing.
    EXPECT_EQ(ZipErrorText(ZIP_ER_WRITE, ENOSPC),
              QStringLiteral("写入文件时出错，磁盘可能已满（") + SystemErrorText(ENOSPC) + QStringLiteral("）。"));
    EXPECT_EQ(ZipErrorText(ZIP_ER_READ, 0), QStringLiteral("读取文件时出错。"));
}

} // namespace
