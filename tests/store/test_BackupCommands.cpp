/*
 * Tests the backup, restore and compaction commands against a real database file in a temporary
 * folder, driven through a TdmMain instance. Each test starts from three entries, two of mode 0
 * and one of mode 1. The list is reloaded and filtered to mode 0, so the visible rows are the two
 * mode-0 entries with the newer date first. Backup and restore go through helpers that record, at
 * each completion callback, whether the connection was open and the list active. Counters on the
 * list model's reset signals let each test check that every reset that began also ended.
 */
#include "store/BackupCommands.h"

#include "base/UserDialogs.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/StoreFailure.h"
#include "test_BackupSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Entry ids for the fixture; their dates, given separately in SetUp, fix the list order:
// Mode0First (2024-05-01) shows above Mode0Second (2024-04-01).
const QString Mode0First = QStringLiteral("20240501090000000AAAAAAAA00004");
const QString Mode0Second = QStringLiteral("20240401090000000BBBBBBBB00004");
const QString Mode1Only = QStringLiteral("20240601090000000CCCCCCCC00004");

class BackupCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every path below lies inside this temporary folder, which is removed when the fixture is
        // destroyed.
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.filePath(QStringLiteral("app"));
        ASSERT_TRUE(QDir().mkpath(m_app));
        // The database sits in the app folder handed to DataModuleCreate, under the file name that
        // the backup archive later holds as its only entry.
        m_db = m_app + QStringLiteral("/Pavex_Lumo.db");
        ASSERT_TRUE(CreateEntryDatabase(m_db));
        ASSERT_TRUE(InsertEntry(m_db, Mode0First, QStringLiteral("2024-05-01"), QStringLiteral("春天"), 0,
                                QStringLiteral("春天,花朵")));
        ASSERT_TRUE(InsertEntry(m_db, Mode0Second, QStringLiteral("2024-04-01"), QStringLiteral("小明's"), 0,
                                QStringLiteral("夏天")));
        // The only mode-1 entry; filtering to mode 0 must keep it out of every expected list.
        ASSERT_TRUE(InsertEntry(m_db, Mode1Only, QStringLiteral("2024-06-01"), QStringLiteral("划"), 1,
                                QStringLiteral("计划,划船")));
        m_dm = std::make_unique<TdmMain>();
        m_dm->DataModuleCreate(m_app, {});
        ASSERT_TRUE(m_dm->conMain.connected());
        // Reload, then filter: every test expects exactly the two mode-0 rows from here on.
        ReloadQuery(m_dm->qryModule, Sql::List);
        FilterQuery(m_dm->qryModule, 0);
        // The views must follow the list again after every command: each hold is released.
        QAbstractItemModel* rows = &m_dm->qryModule.rows();
        QObject::connect(rows, &QAbstractItemModel::modelAboutToBeReset, [this] { ++m_resetsBegun; });
        QObject::connect(rows, &QAbstractItemModel::modelReset, [this] { ++m_resetsEnded; });
    }

    // The module is destroyed before the temporary folder, so its connection is closed before the
    // folder and its database file are removed.
    void TearDown() override { m_dm.reset(); }

    // Reads the ID column of the model from dsModule, so it reports what views see after filtering
    // and sorting.
    QStringList visibleIds() const
    {
        QStringList ids;
        QAbstractItemModel* model = m_dm->dsModule();
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, EntryListModel::ColID).data().toString();
        return ids;
    }

    // The window is working: connected, list open with its filter, views following it.
    void expectWorking(const QStringList& ids)
    {
        EXPECT_TRUE(m_dm->conMain.connected());
        EXPECT_TRUE(m_dm->qryModule.active());
        EXPECT_EQ(visibleIds(), ids);
        // Equal counts mean no reset was left open; a command that began a reset and threw before
        // ending it would leave m_resetsBegun one higher.
        EXPECT_EQ(m_resetsBegun, m_resetsEnded);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs a backup or restore, noting whether the database was connected, and the list open, when it told of
    // completion.
    void noteCompletion()
    {
        m_completedConnected << m_dm->conMain.connected();
        m_completedListOpen << m_dm->qryModule.active();
    }
    // Each call builds a fresh BackupCommands on the same module; the callback appends one value
    // per completion, so a command that never completes leaves both lists unchanged.
    void backup(const QString& archivePath)
    {
        BackupCommands(*m_dm).backup(archivePath, [this] { noteCompletion(); });
    }
    void restore(const QString& archivePath)
    {
        BackupCommands(*m_dm).restore(archivePath, [this](int) { noteCompletion(); });
    }
    QTemporaryDir m_dir;
    QString m_app;
    QString m_db;
    std::unique_ptr<TdmMain> m_dm;
    ScriptedDialogs m_dialogs;
    QList<bool> m_completedConnected;
    QList<bool> m_completedListOpen;
    int m_resetsBegun = 0;
    int m_resetsEnded = 0;
};

// Round trip: select the second row, back up, change the database with one insert and one delete,
// restore, and compare the file with its bytes right after the backup.
TEST_F(BackupCommandsTest, BackupChangeRestoreGivesTheBackedUpDatabaseBack)
{
    m_dm->qryModule.setCurrentRow(1);
    ASSERT_EQ(m_dm->qryModule.currentId(), Mode0Second);

    backup(path(QStringLiteral("周五.zip")));
    // Told while the database is still closed.
    EXPECT_EQ(m_completedConnected, QList<bool>{false});
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("周五.zip"))));
    // The list is back on the remembered entry.
    EXPECT_EQ(m_dm->qryModule.currentId(), Mode0Second);
    expectWorking({Mode0First, Mode0Second});
    // Taken only after the backup returned, so these are the bytes the archive should give back.
    const QByteArray backedUp = FileBytes(m_db);

    ExecuteSQL(m_dm->conMain, Sql::Insert, {QStringLiteral("20240701090000000DDDDDDDD00004"), QStringLiteral("2024-07-01"),
                             QStringLiteral("新的"), 0, QStringLiteral("秋天")});
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where ID=?"), {Mode0First});
    ReloadQuery(m_dm->qryModule, Sql::List);
    m_dm->qryModule.setCurrentRow(1);
    // Guards the test itself: if the changes had not reached the file, the byte comparison after
    // the restore would pass without the restore doing anything.
    ASSERT_NE(FileBytes(m_db), backedUp);

    restore(path(QStringLiteral("周五.zip")));
    // Told once connected again, before the list is reopened.
    EXPECT_EQ(m_completedConnected, (QList<bool>{false, true}));
    EXPECT_EQ(m_completedListOpen, (QList<bool>{false, false}));
    // The connection is closed so the file is read at rest; both connection and list are then
    // reopened by hand before the working check.
    m_dm->conMain.close();
    EXPECT_EQ(FileBytes(m_db), backedUp);
    m_dm->conMain.open();
    m_dm->qryModule.open();
    expectWorking({Mode0First, Mode0Second});
    // After a restore the current row is 0, not the row selected before it, unlike after a backup.
    EXPECT_EQ(m_dm->qryModule.currentRow(), 0);
}

TEST_F(BackupCommandsTest, RestoreShowsTheFirstRowOfTheRestoredList)
{
    const QString archivePath = path(QStringLiteral("b.zip"));
    backup(archivePath);
    m_dm->qryModule.setCurrentRow(1);
    restore(archivePath);
    expectWorking({Mode0First, Mode0Second});
    EXPECT_EQ(m_dm->qryModule.currentRow(), 0);
}

TEST_F(BackupCommandsTest, BackupOntoAnExistingFileReplacesItWithoutAsking)
{
    const QString archivePath = path(QStringLiteral("old.zip"));
    // Content that is no archive at all: the backup must overwrite it, neither failing to open it
    // nor asking.
    ASSERT_TRUE(WriteBytes(archivePath, "yesterday's archive"));
    backup(archivePath);
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    // Exactly one entry, named as the database file, whose bytes match the live file.
    const std::vector<ReadBackEntry> entries = ReadTestZip(archivePath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Pavex_Lumo.db"));
    EXPECT_EQ(entries[0].data, FileBytes(m_db));
}

TEST_F(BackupCommandsTest, BackupWithAnEmptyListLocatesNothing)
{
    // Mode 2 matches none of the three entries, so there is no current entry to return to after
    // the backup and the current row stays -1.
    FilterQuery(m_dm->qryModule, 2);
    ASSERT_EQ(m_dm->qryModule.recordCount(), 0);
    backup(path(QStringLiteral("empty.zip")));
    EXPECT_EQ(m_completedConnected, QList<bool>{false});
    expectWorking({});
    EXPECT_EQ(m_dm->qryModule.currentRow(), -1);
}

TEST_F(BackupCommandsTest, AFailedBackupLeavesTheWindowWorking)
{
    m_dm->qryModule.setCurrentRow(1);
    // The folder in the path does not exist, so writing the archive fails and StoreFailureOf gives
    // back the failure text.
    const QString failure = StoreFailureOf([this] { backup(path(QStringLiteral("no such folder/b.zip"))); });
    EXPECT_TRUE(failure.startsWith(QStringLiteral("无法写入备份文件"))) << failure.toStdString();
    // No completion callback: a failed backup never reports completion.
    EXPECT_TRUE(m_completedConnected.isEmpty());
    // Working again before the failure reaches whoever shows it.
    expectWorking({Mode0First, Mode0Second});
}

TEST_F(BackupCommandsTest, ACorruptOrTruncatedArchiveLeavesTheDatabaseAndTheWindowAsTheyWere)
{
    const QString good = path(QStringLiteral("good.zip"));
    backup(good);
    m_completedConnected.clear();
    const QByteArray whole = FileBytes(good);
    QByteArray damaged = whole;
    // XOR with a nonzero mask always changes the middle byte, so the damaged copy differs from the
    // good archive in exactly one byte.
    damaged[whole.size() / 2] = char(damaged.at(whole.size() / 2) ^ 0x5A);

    // Three broken archives: cut to two thirds of its length, one byte changed, and a short text
    // that is no archive at all.
    const struct
    {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"truncated", whole.left(whole.size() * 2 / 3)},
        {"damaged in the middle", damaged},
        {"not an archive", "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The reference bytes are read with the connection closed, then connection and list are
        // reopened, so each case starts from a working window.
        m_dm->conMain.close();
        const QByteArray before = FileBytes(m_db);
        m_dm->conMain.open();
        m_dm->qryModule.open();
        const QString archivePath = path(QStringLiteral("broken.zip"));
        ASSERT_TRUE(WriteBytes(archivePath, c.bytes));
        const QString failure = StoreFailureOf([&] { restore(archivePath); });
        EXPECT_TRUE(failure.startsWith(QStringLiteral("无法读取备份文件"))) << failure.toStdString();
        EXPECT_TRUE(m_completedConnected.isEmpty());
        expectWorking({Mode0First, Mode0Second});
        m_dm->conMain.close();
        // Byte for byte the same as before: a failed restore must not have written any part of the
        // database.
        EXPECT_EQ(FileBytes(m_db), before);
        // Reopened so the next case, and TearDown, start from a working module.
        m_dm->conMain.open();
        m_dm->qryModule.open();
    }
}

TEST_F(BackupCommandsTest, AnUnsafeArchiveIsRefusedWithAClearMessage)
{
    const QString archivePath = path(QStringLiteral("evil.zip"));
    // A valid database entry next to a name that climbs out of the target: the app folder sits
    // inside the temporary folder, so honouring ../evil.txt would create evil.txt beside it, which
    // the check after the call looks for.
    ASSERT_TRUE(WriteTestZip(archivePath,
                             {{"Pavex_Lumo.db", EntryDatabaseBytes(QStringLiteral("秋天"))}, {"../evil.txt", "x"}}));
    // The whole restore is refused, valid database entry included, and the message names the
    // offending entry.
    EXPECT_EQ(StoreFailureOf([&] { restore(archivePath); }),
              QStringLiteral("备份文件中的条目“../evil.txt”不安全（绝对路径、含有“..”或是链接），没有还原任何文件。"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil.txt"))));
    expectWorking({Mode0First, Mode0Second});
}

TEST_F(BackupCommandsTest, CompactionOnAHealthyDatabaseSucceedsAndLeavesTheListAlone)
{
    // No reset began: compaction on a healthy database leaves the list model untouched.
    EXPECT_NO_THROW(BackupCommands(*m_dm).compact());
    EXPECT_EQ(m_resetsBegun, 0);
    expectWorking({Mode0First, Mode0Second});
}

TEST_F(BackupCommandsTest, CompactionFailsOnALockedBrokenOrMissingDatabase)
{
    {
        SCOPED_TRACE("locked by another connection");
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        other.setDatabaseName(m_db);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        // An exclusive transaction on a second connection holds the file's lock, so compaction
        // through conMain cannot go ahead and must throw.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << lock.lastError().text().toStdString();
        EXPECT_ANY_THROW(BackupCommands(*m_dm).compact());
        lock.exec(QStringLiteral("ROLLBACK"));
        // The query and the handle are released before removeDatabase, which warns while a
        // connection is still in use.
        lock = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    }
    {
        SCOPED_TRACE("not a database");
        m_dm->conMain.close();
        // With the connection closed, the file is overwritten with 4096 bytes that carry no SQLite
        // header.
        ASSERT_TRUE(WriteBytes(m_db, QByteArray(4096, 'x')));
        EXPECT_ANY_THROW(BackupCommands(*m_dm).compact());
    }
    {
        SCOPED_TRACE("missing");
        m_dm->conMain.close();
        ASSERT_TRUE(QFile::remove(m_db));
        EXPECT_ANY_THROW(BackupCommands(*m_dm).compact());
    }
}

} // namespace
