#include "store/BackupCommands.h"

#include "base/UserDialogs.h"
#include "store/Sql.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"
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

const QString Mode0First = QStringLiteral("20240501090000000AAAAAAAA00004");
const QString Mode0Second = QStringLiteral("20240401090000000BBBBBBBB00004");
const QString Mode1Only = QStringLiteral("20240601090000000CCCCCCCC00004");

class BackupCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.filePath(QStringLiteral("app"));
        ASSERT_TRUE(QDir().mkpath(m_app));
        m_db = m_app + QStringLiteral("/Pavex_Lumo.db");
        ASSERT_TRUE(CreateEntryDatabase(m_db));
        ASSERT_TRUE(InsertEntry(m_db, Mode0First, QStringLiteral("2024-05-01"), QStringLiteral("春天"), 0,
                                QStringLiteral("春天,花朵")));
        ASSERT_TRUE(InsertEntry(m_db, Mode0Second, QStringLiteral("2024-04-01"), QStringLiteral("小明's"), 0,
                                QStringLiteral("夏天")));
        ASSERT_TRUE(InsertEntry(m_db, Mode1Only, QStringLiteral("2024-06-01"), QStringLiteral("划"), 1,
                                QStringLiteral("计划,划船")));
        m_dm = std::make_unique<TdmMain>();
        m_dm->DataModuleCreate(m_app, {});
        ASSERT_TRUE(m_dm->conMain.connected());
        ReloadQuery(m_dm->qryModule, Sql::List);
        FilterQuery(m_dm->qryModule, 0);
        // The views must follow the list again after every command: each hold is released.
        QAbstractItemModel* rows = &m_dm->qryModule.rows();
        QObject::connect(rows, &QAbstractItemModel::modelAboutToBeReset, [this] { ++m_resetsBegun; });
        QObject::connect(rows, &QAbstractItemModel::modelReset, [this] { ++m_resetsEnded; });
    }

    void TearDown() override { m_dm.reset(); }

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
        EXPECT_EQ(m_resetsBegun, m_resetsEnded);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_app;
    QString m_db;
    std::unique_ptr<TdmMain> m_dm;
    ScriptedDialogs m_dialogs;
    int m_resetsBegun = 0;
    int m_resetsEnded = 0;
};

TEST_F(BackupCommandsTest, BackupChangeRestoreGivesTheBackedUpDatabaseBack)
{
    m_dm->qryModule.setCurrentRow(1);
    ASSERT_EQ(m_dm->qryModule.currentId(), Mode0Second);

    m_dialogs.fileNames.push_back(path(QStringLiteral("周五")));
    ASSERT_TRUE(BackupCommands(*m_dm).backup());
    EXPECT_EQ(m_dialogs.infos(), QStringList({QStringLiteral("备份完成!")}));
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // A name typed without extension gets ".zip".
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("周五.zip"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("周五"))));
    // The list is back on the remembered entry.
    EXPECT_EQ(m_dm->qryModule.currentId(), Mode0Second);
    expectWorking({Mode0First, Mode0Second});
    const QByteArray backedUp = FileBytes(m_db);

    ExecuteSQL(Sql::Insert, {QStringLiteral("20240701090000000DDDDDDDD00004"), QStringLiteral("2024-07-01"),
                             QStringLiteral("新的"), 0, QStringLiteral("秋天")});
    ExecuteSQL(QStringLiteral("delete from lumo where ID=?"), {Mode0First});
    ReloadQuery(m_dm->qryModule, Sql::List);
    m_dm->qryModule.setCurrentRow(1);
    ASSERT_NE(FileBytes(m_db), backedUp);

    m_dialogs.fileNames.push_back(path(QStringLiteral("周五.zip")));
    ASSERT_TRUE(BackupCommands(*m_dm).restore());
    EXPECT_EQ(m_dialogs.infos(), QStringList({QStringLiteral("备份完成!"), QStringLiteral("还原完成!")}));
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    m_dm->conMain.close();
    EXPECT_EQ(FileBytes(m_db), backedUp);
    m_dm->conMain.open();
    m_dm->qryModule.open();
    expectWorking({Mode0First, Mode0Second});
    EXPECT_EQ(m_dm->qryModule.currentRow(), 0);
}

TEST_F(BackupCommandsTest, RestoreShowsTheFirstRowOfTheRestoredList)
{
    const QString archivePath = path(QStringLiteral("b.zip"));
    m_dialogs.fileNames.push_back(archivePath);
    ASSERT_TRUE(BackupCommands(*m_dm).backup());
    m_dm->qryModule.setCurrentRow(1);
    // Typed without extension in the open dialog.
    m_dialogs.fileNames.push_back(path(QStringLiteral("b")));
    ASSERT_TRUE(BackupCommands(*m_dm).restore());
    expectWorking({Mode0First, Mode0Second});
    EXPECT_EQ(m_dm->qryModule.currentRow(), 0);
}

TEST_F(BackupCommandsTest, BackupOntoAnExistingFileReplacesItWithoutAsking)
{
    const QString archivePath = path(QStringLiteral("old.zip"));
    ASSERT_TRUE(WriteBytes(archivePath, "yesterday's archive"));
    m_dialogs.fileNames.push_back(archivePath);
    ASSERT_TRUE(BackupCommands(*m_dm).backup());
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    const std::vector<ReadBackEntry> entries = ReadTestZip(archivePath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Pavex_Lumo.db"));
    EXPECT_EQ(entries[0].data, FileBytes(m_db));
}

TEST_F(BackupCommandsTest, BackupWithAnEmptyListLocatesNothing)
{
    FilterQuery(m_dm->qryModule, 2);
    ASSERT_EQ(m_dm->qryModule.recordCount(), 0);
    m_dialogs.fileNames.push_back(path(QStringLiteral("empty.zip")));
    EXPECT_TRUE(BackupCommands(*m_dm).backup());
    EXPECT_EQ(m_dialogs.infos(), QStringList({QStringLiteral("备份完成!")}));
    expectWorking({});
    EXPECT_EQ(m_dm->qryModule.currentRow(), -1);
}

TEST_F(BackupCommandsTest, CancellingEitherDialogChangesNothing)
{
    m_dm->qryModule.setCurrentRow(1);
    const QStringList before = TreeOf(m_dir.path());
    EXPECT_TRUE(BackupCommands(*m_dm).backup());
    EXPECT_TRUE(BackupCommands(*m_dm).restore());
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(m_dm->qryModule.currentId(), Mode0Second);
    expectWorking({Mode0First, Mode0Second});
    EXPECT_EQ(TreeOf(m_dir.path()), before);
}

TEST_F(BackupCommandsTest, AFailedBackupLeavesTheWindowWorking)
{
    m_dm->qryModule.setCurrentRow(1);
    m_dialogs.fileNames.push_back(path(QStringLiteral("no such folder/b.zip")));
    EXPECT_FALSE(BackupCommands(*m_dm).backup());
    EXPECT_TRUE(m_dialogs.infos().isEmpty());
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("无法写入备份文件")))
        << m_dialogs.errors().at(0).toStdString();
    expectWorking({Mode0First, Mode0Second});
}

TEST_F(BackupCommandsTest, ACorruptOrTruncatedArchiveLeavesTheDatabaseAndTheWindowAsTheyWere)
{
    const QString good = path(QStringLiteral("good.zip"));
    m_dialogs.fileNames.push_back(good);
    ASSERT_TRUE(BackupCommands(*m_dm).backup());
    m_dialogs.messages.clear();
    const QByteArray whole = FileBytes(good);
    QByteArray damaged = whole;
    damaged[whole.size() / 2] = char(damaged.at(whole.size() / 2) ^ 0x5A);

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
        m_dialogs.messages.clear();
        m_dm->conMain.close();
        const QByteArray before = FileBytes(m_db);
        m_dm->conMain.open();
        m_dm->qryModule.open();
        const QString archivePath = path(QStringLiteral("broken.zip"));
        ASSERT_TRUE(WriteBytes(archivePath, c.bytes));
        m_dialogs.fileNames.push_back(archivePath);
        EXPECT_FALSE(BackupCommands(*m_dm).restore());
        EXPECT_TRUE(m_dialogs.infos().isEmpty());
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QStringLiteral("无法读取备份文件")))
            << m_dialogs.errors().at(0).toStdString();
        expectWorking({Mode0First, Mode0Second});
        m_dm->conMain.close();
        EXPECT_EQ(FileBytes(m_db), before);
        m_dm->conMain.open();
        m_dm->qryModule.open();
    }
}

TEST_F(BackupCommandsTest, AnUnsafeArchiveIsRefusedWithAClearMessage)
{
    const QString archivePath = path(QStringLiteral("evil.zip"));
    ASSERT_TRUE(WriteTestZip(archivePath, {{"Pavex_Lumo.db", FakeDatabaseBytes("x")}, {"../evil.txt", "x"}}));
    m_dialogs.fileNames.push_back(archivePath);
    EXPECT_FALSE(BackupCommands(*m_dm).restore());
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_EQ(m_dialogs.errors().at(0),
              QStringLiteral("备份文件中的条目“../evil.txt”不安全（绝对路径、含有“..”或是链接），没有还原任何文件。"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil.txt"))));
    expectWorking({Mode0First, Mode0Second});
}

TEST_F(BackupCommandsTest, CompactionOnAHealthyDatabaseReportsSuccess)
{
    EXPECT_TRUE(BackupCommands(*m_dm).compact());
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].kind, IUserDialogs::Kind::Information);
    EXPECT_EQ(m_dialogs.messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(m_dialogs.messages[0].text, QStringLiteral("优化完毕！"));
    expectWorking({Mode0First, Mode0Second});
}

TEST_F(BackupCommandsTest, CompactionFailuresShowOnlyTheFixedErrorText)
{
    const auto expectError = [this] {
        ASSERT_EQ(m_dialogs.messages.size(), 1u);
        EXPECT_EQ(m_dialogs.messages[0].kind, IUserDialogs::Kind::Error);
        EXPECT_EQ(m_dialogs.messages[0].caption, QStringLiteral("错误"));
        EXPECT_EQ(m_dialogs.messages[0].text, QStringLiteral("优化错误！"));
        m_dialogs.messages.clear();
    };
    {
        SCOPED_TRACE("locked by another connection");
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        other.setDatabaseName(m_db);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << lock.lastError().text().toStdString();
        EXPECT_FALSE(BackupCommands(*m_dm).compact());
        expectError();
        lock.exec(QStringLiteral("ROLLBACK"));
        lock = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    }
    {
        SCOPED_TRACE("not a database");
        m_dm->conMain.close();
        ASSERT_TRUE(WriteBytes(m_db, QByteArray(4096, 'x')));
        EXPECT_FALSE(BackupCommands(*m_dm).compact());
        expectError();
    }
    {
        SCOPED_TRACE("missing");
        m_dm->conMain.close();
        ASSERT_TRUE(QFile::remove(m_db));
        EXPECT_FALSE(BackupCommands(*m_dm).compact());
        expectError();
    }
}

TEST(BackupDefaultSuffix, AddsZipOnlyToNamesWithoutExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("plain")), "x"));
    const struct
    {
        QString chosen;
        bool forOpening;
        QString expected;
    } cases[] = {
        {QStringLiteral("/a/备份"), false, QStringLiteral("/a/备份.zip")},
        {QStringLiteral("/a/备份.zip"), false, QStringLiteral("/a/备份.zip")},
        {QStringLiteral("/a/备份.ZIP"), false, QStringLiteral("/a/备份.ZIP")},
        {QStringLiteral("/a/b.bak"), false, QStringLiteral("/a/b.bak")},
        {QStringLiteral("/a.d/b"), false, QStringLiteral("/a.d/b.zip")},
        {QStringLiteral("/a/b"), true, QStringLiteral("/a/b.zip")},
        {dir.filePath(QStringLiteral("plain")), true, dir.filePath(QStringLiteral("plain"))},
        {dir.filePath(QStringLiteral("plain")), false, dir.filePath(QStringLiteral("plain.zip"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(BackupCommands::withDefaultSuffix(c.chosen, c.forOpening), c.expected);
    }
}

} // namespace
