#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "support/DatabaseFixture.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StoreTest : public DatabaseFixture
{
protected:
    void seed()
    {
        ASSERT_TRUE(InsertEntry(m_dbPath, QStringLiteral("A"), QStringLiteral("2024-03-01"), QStringLiteral("春天"), 0,
                                QStringLiteral("春天,花朵")));
        ASSERT_TRUE(InsertEntry(m_dbPath, QStringLiteral("B"), QStringLiteral("2024-05-01"), QStringLiteral("划"), 1,
                                QStringLiteral("计划,划船")));
        ASSERT_TRUE(InsertEntry(m_dbPath, QStringLiteral("C"), QStringLiteral("2024-04-01"), QStringLiteral("夏天"), 0,
                                QStringLiteral("夏天")));
    }

    QStringList visibleIds()
    {
        QStringList ids;
        QAbstractItemModel* model = m_dm->dsModule();
        for (int row = 0; row < model->rowCount(); ++row)
            ids << model->index(row, EntryListModel::ColID).data().toString();
        return ids;
    }

    void showMode(int mode)
    {
        ReloadQuery(m_dm->qryModule, Sql::List);
        FilterQuery(m_dm->qryModule, mode);
    }

    QString storedContent(const QString& id)
    {
        QSqlQuery q = OpenQuery(Sql::OneEntry, {id});
        EXPECT_TRUE(q.next());
        return q.value(QStringLiteral("LumoNR")).toString();
    }
};

TEST_F(StoreTest, ValuesRoundTripExactlyThroughBoundStatements)
{
    const QString awkward[] = {
        QStringLiteral("小明's \"书\""),
        QStringLiteral("100% \\ 反斜杠 %s %1"),
        QStringLiteral("  两行\r\n第二行\r\n"),
        QStringLiteral("'); drop table lumo; --"),
        QString(),
    };
    int n = 0;
    for (const QString& text : awkward) {
        SCOPED_TRACE(text.toStdString());
        const QString id = NewRecordID();
        ExecuteSQL(Sql::Insert, {id, QStringLiteral("2024-01-0%1").arg(++n), text, 0, text});
        QSqlQuery q = OpenQuery(Sql::OneEntry, {id});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(QStringLiteral("BiaoTi")).toString(), text);
        EXPECT_EQ(q.value(QStringLiteral("LumoNR")).toString(), text);
    }
    showMode(0);
    EXPECT_EQ(m_dm->qryModule.recordCount(), 5);
}

TEST_F(StoreTest, ModeFilterShowsOnlyItsRowsLatestDateFirst)
{
    seed();
    QAbstractItemModelTester tester(m_dm->dsModule(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const struct
    {
        int mode;
        QStringList ids;
    } cases[] = {
        {0, {QStringLiteral("C"), QStringLiteral("A")}},
        {1, {QStringLiteral("B")}},
        {2, {}},
        {0, {QStringLiteral("C"), QStringLiteral("A")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        showMode(c.mode);
        EXPECT_EQ(visibleIds(), c.ids);
        EXPECT_EQ(m_dm->qryModule.currentId(), c.ids.value(0));
    }
}

TEST_F(StoreTest, FilterSurvivesReload)
{
    seed();
    showMode(1);
    ReloadQuery(m_dm->qryModule, Sql::List);
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("B")});
}

TEST_F(StoreTest, LocateFindsExactIdOnlyAndOtherwiseStays)
{
    seed();
    showMode(0);
    EXPECT_TRUE(m_dm->qryModule.locate(QStringLiteral("A")));
    EXPECT_EQ(m_dm->qryModule.currentId(), QStringLiteral("A"));
    EXPECT_FALSE(m_dm->qryModule.locate(QStringLiteral("a")));
    EXPECT_FALSE(m_dm->qryModule.locate(QStringLiteral("B"))); // hidden by the filter
    EXPECT_EQ(m_dm->qryModule.currentId(), QStringLiteral("A"));
}

TEST_F(StoreTest, DeleteAsksAndRespectsTheAnswer)
{
    seed();
    showMode(0);
    m_dm->qryModule.locate(QStringLiteral("A"));

    m_dialogs.answers = {false};
    DeleteCurrentRecord(m_dm->qryModule);
    EXPECT_EQ(m_dialogs.questions, QStringList{QStringLiteral("提示|是否确认要删除当前记录?")});
    EXPECT_EQ(visibleIds(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));

    m_dialogs.answers = {true};
    DeleteCurrentRecord(m_dm->qryModule);
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("C")});
    ReloadQuery(m_dm->qryModule, Sql::List);
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("C")}) << "the row must be gone from the table too";
    EXPECT_TRUE(OpenQuery(Sql::OneEntry, {QStringLiteral("B")}).next()) << "other rows untouched";
}

TEST_F(StoreTest, DeleteOnEmptyListAsksNothing)
{
    showMode(2);
    DeleteCurrentRecord(m_dm->qryModule);
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
}

TEST_F(StoreTest, PendingEditIsWrittenOnlyOnPost)
{
    seed();
    TEditQuery& edit = m_dm->qryOther;
    ReloadQuery(edit, Sql::OneEntry, QStringLiteral("A"));
    EXPECT_EQ(edit.state(), TEditQuery::State::Browse);
    EXPECT_EQ(edit.fieldText(QStringLiteral("BiaoTi")), QStringLiteral("春天"));

    edit.setFieldText(QStringLiteral("LumoNR"), QStringLiteral("\r\n新内容 \r\n"));
    EXPECT_EQ(edit.state(), TEditQuery::State::Edit);
    EXPECT_EQ(storedContent(QStringLiteral("A")), QStringLiteral("春天,花朵")) << "nothing written before post";

    PostIfEditing(edit);
    EXPECT_EQ(edit.state(), TEditQuery::State::Browse);
    EXPECT_EQ(storedContent(QStringLiteral("A")), QStringLiteral("\r\n新内容 \r\n"));

    QSqlQuery row = OpenQuery(Sql::OneEntry, {QStringLiteral("A")});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(QStringLiteral("RiQi")).toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(row.value(QStringLiteral("FenLei")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("BiaoTi")).toString(), QStringLiteral("春天"));
}

TEST_F(StoreTest, ClosingDropsAPendingEdit)
{
    seed();
    ReloadQuery(m_dm->qryOther, Sql::OneEntry, QStringLiteral("A"));
    m_dm->qryOther.setFieldText(QStringLiteral("BiaoTi"), QStringLiteral("改过"));
    m_dm->qryOther.close();
    PostIfEditing(m_dm->qryOther);
    QSqlQuery row = OpenQuery(Sql::OneEntry, {QStringLiteral("A")});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(QStringLiteral("BiaoTi")).toString(), QStringLiteral("春天"));
}

TEST_F(StoreTest, PostOfAnEntryDeletedMeanwhileFailsAndKeepsTheEdit)
{
    seed();
    ReloadQuery(m_dm->qryOther, Sql::OneEntry, QStringLiteral("A"));
    m_dm->qryOther.setFieldText(QStringLiteral("BiaoTi"), QStringLiteral("改过"));
    ExecuteSQL(QStringLiteral("delete from lumo where ID=?"), {QStringLiteral("A")});
    EXPECT_THROW(PostIfEditing(m_dm->qryOther), StoreError);
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Edit);
}

TEST(NewRecordIDTest, HasTheTimeStampAndGuidForm)
{
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd"));
    const QString id = NewRecordID();
    EXPECT_EQ(id.size(), 30);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}[0-9A-F]{13}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_TRUE(id.startsWith(before));
}

TEST(NewRecordIDTest, IdsMadeInOneMillisecondDiffer)
{
    QSet<QString> ids;
    for (int i = 0; i < 2000; ++i)
        ids.insert(NewRecordID());
    EXPECT_EQ(ids.size(), 2000);
}

class BrokenDatabaseTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
};

TEST_F(BrokenDatabaseTest, MissingFileIsNeverCreatedAndEveryUseFailsClearly)
{
    TdmMain dm;
    dm.DataModuleCreate(m_dir.path(), {});
    const QString path = m_dir.filePath(QStringLiteral("Pavex_Lumo.db"));
    EXPECT_FALSE(dm.conMain.connected());
    EXPECT_FALSE(ConnectDatabase(dm.conMain, path));

    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(RunGuarded([&] { ReloadQuery(dm.qryModule, Sql::List); }));
        EXPECT_FALSE(RunGuarded([&] { ExecuteSQL(Sql::Insert, {QStringLiteral("x"), {}, {}, 0, {}}); }));
    }
    ASSERT_EQ(m_dialogs.messages.size(), 4u);
    for (const auto& shown : m_dialogs.messages) {
        EXPECT_EQ(shown.kind, IUserDialogs::Kind::Error);
        EXPECT_EQ(shown.caption, QStringLiteral("错误"));
        EXPECT_TRUE(shown.text.contains(QStringLiteral("Database does not exist"))) << shown.text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(dm.qryModule.recordCount(), 0);

    // Once the file is there, the same connection works without a restart.
    ASSERT_TRUE(CreateEntryDatabase(path));
    EXPECT_TRUE(RunGuarded([&] { ReloadQuery(dm.qryModule, Sql::List); }));
}

TEST_F(BrokenDatabaseTest, NotADatabaseOrMissingTableIsShownAndNothingIsLost)
{
    const QString path = m_dir.filePath(QStringLiteral("Pavex_Lumo.db"));
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"garbage", QByteArray("this is not a database, only text\n").repeated(200)},
        {"empty file", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        m_dialogs.messages.clear();
        TdmMain dm;
        dm.DataModuleCreate(m_dir.path(), {});
        EXPECT_FALSE(RunGuarded([&] { ReloadQuery(dm.qryModule, Sql::List); }));
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_FALSE(m_dialogs.errors().first().isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.content) << "the file must be left as it was";
    }
}

} // namespace
