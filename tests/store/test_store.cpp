#include "base/CommandGuard.h"
#include "base/UserDialogs.h"
#include "store/EntryStore.h"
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
        QSqlQuery q = OpenQuery(m_dm->conMain, Sql::OneEntry, {id});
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
        ExecuteSQL(m_dm->conMain, Sql::Insert, {id, QStringLiteral("2024-01-0%1").arg(++n), text, 0, text});
        QSqlQuery q = OpenQuery(m_dm->conMain, Sql::OneEntry, {id});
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

TEST_F(StoreTest, DeleteRemovesTheCurrentRowFromListAndTableAndAsksNothing)
{
    seed();
    showMode(0);
    m_dm->qryModule.locate(QStringLiteral("A"));

    DeleteCurrentRecord(m_dm->qryModule);
    EXPECT_TRUE(m_dialogs.questions.isEmpty()) << "asking is the window's part";
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("C")});
    EXPECT_EQ(m_dm->qryModule.currentId(), QStringLiteral("C"));
    ReloadQuery(m_dm->qryModule, Sql::List);
    EXPECT_EQ(visibleIds(), QStringList{QStringLiteral("C")}) << "the row must be gone from the table too";
    EXPECT_TRUE(OpenQuery(m_dm->conMain, Sql::OneEntry, {QStringLiteral("B")}).next()) << "other rows untouched";
}

TEST_F(StoreTest, DeleteOnAnEmptyListDoesNothing)
{
    seed();
    showMode(2);
    EXPECT_FALSE(m_dm->entries.hasCurrent());
    m_dm->entries.deleteCurrent();
    showMode(0);
    EXPECT_EQ(visibleIds(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
}

TEST_F(StoreTest, PendingEditIsWrittenOnlyOnPost)
{
    seed();
    TEditQuery& edit = m_dm->entries.editRecord();
    m_dm->entries.openForEdit(QStringLiteral("A"));
    EXPECT_EQ(edit.state(), TEditQuery::State::Browse);
    EXPECT_EQ(edit.biaoTi(), QStringLiteral("春天"));
    EXPECT_EQ(edit.lumoNR(), QStringLiteral("春天,花朵"));

    edit.setLumoNR(QStringLiteral("\r\n新内容 \r\n"));
    EXPECT_EQ(edit.state(), TEditQuery::State::Edit);
    EXPECT_EQ(storedContent(QStringLiteral("A")), QStringLiteral("春天,花朵")) << "nothing written before post";

    m_dm->entries.postEdit();
    EXPECT_EQ(edit.state(), TEditQuery::State::Browse);
    EXPECT_EQ(storedContent(QStringLiteral("A")), QStringLiteral("\r\n新内容 \r\n"));

    QSqlQuery row = OpenQuery(m_dm->conMain, Sql::OneEntry, {QStringLiteral("A")});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(QStringLiteral("RiQi")).toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(row.value(QStringLiteral("FenLei")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("BiaoTi")).toString(), QStringLiteral("春天"));
}

TEST_F(StoreTest, ClosingDropsAPendingEdit)
{
    seed();
    m_dm->entries.openForEdit(QStringLiteral("A"));
    m_dm->entries.editRecord().setBiaoTi(QStringLiteral("改过"));
    m_dm->entries.closeEdit();
    m_dm->entries.postEdit();
    QSqlQuery row = OpenQuery(m_dm->conMain, Sql::OneEntry, {QStringLiteral("A")});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(QStringLiteral("BiaoTi")).toString(), QStringLiteral("春天"));
}

TEST_F(StoreTest, PostOfAnEntryDeletedMeanwhileFailsAndKeepsTheEdit)
{
    seed();
    m_dm->entries.openForEdit(QStringLiteral("A"));
    m_dm->qryOther.setBiaoTi(QStringLiteral("改过"));
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where ID=?"), {QStringLiteral("A")});
    EXPECT_THROW(m_dm->entries.postEdit(), StoreError);
    EXPECT_EQ(m_dm->qryOther.state(), TEditQuery::State::Edit);
}

TEST_F(StoreTest, EditingATitleOrContentToWhatItIsIsNoChange)
{
    seed();
    m_dm->entries.openForEdit(QStringLiteral("A"));
    TEditQuery& edit = m_dm->entries.editRecord();
    int loads = 0;
    QObject counting; // the connection ends with the test, before the record is closed
    QObject::connect(&edit, &TEditQuery::fieldsChanged, &counting, [&loads] { ++loads; });
    edit.setBiaoTi(QStringLiteral("春天"));
    edit.setLumoNR(QStringLiteral("春天,花朵"));
    EXPECT_EQ(edit.state(), TEditQuery::State::Browse);
    edit.setBiaoTi(QStringLiteral("新"));
    EXPECT_EQ(edit.state(), TEditQuery::State::Edit);
    EXPECT_EQ(loads, 0) << "the record's own setters send no reload";
    edit.cancel();
    EXPECT_EQ(edit.biaoTi(), QStringLiteral("春天"));
    EXPECT_EQ(loads, 1);
}

// The rules of saving, without a window: the entry box's text, the mode and the title prompt's answer.
TEST_F(StoreTest, SaveStoresTheTrimmedTextUnderTheTitleWithANewIdAndToday)
{
    seed();
    showMode(1);
    int asked = 0;
    QString id;
    const auto outcome = m_dm->entries.save(QStringLiteral("\r\n 计划,划船\r\n长大,长短 \r\n"), 1,
                                            [&asked] { ++asked; return QStringLiteral("第二组"); }, &id);
    EXPECT_EQ(outcome, EntryStore::SaveOutcome::Saved);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}[0-9A-F]{13}$")).match(id).hasMatch()) << id.toStdString();
    QSqlQuery row = OpenQuery(m_dm->conMain, Sql::OneEntry, {id});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(QStringLiteral("RiQi")).toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(row.value(QStringLiteral("BiaoTi")).toString(), QStringLiteral("第二组"));
    EXPECT_EQ(row.value(QStringLiteral("FenLei")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("LumoNR")).toString(), QStringLiteral("计划,划船\r\n长大,长短"));
    EXPECT_EQ(m_dm->qryModule.currentId(), id) << "the list is read again and stands on the new entry";
    EXPECT_EQ(visibleIds().size(), 2);
}

TEST_F(StoreTest, SaveRefusesAnEmptyTextAndStoresNothingWithoutATitle)
{
    seed();
    showMode(0);
    m_dm->qryModule.locate(QStringLiteral("A"));
    const struct
    {
        const char* name;
        QString text;
        QString title;
        EntryStore::SaveOutcome outcome;
        int asked;
    } cases[] = {
        {"empty text", QString(), QStringLiteral("标题"), EntryStore::SaveOutcome::NothingToSave, 0},
        {"blanks and line breaks", QStringLiteral(" \r\n\t \r\n"), QStringLiteral("标题"),
         EntryStore::SaveOutcome::NothingToSave, 0},
        {"no title", QStringLiteral("春天"), QString(), EntryStore::SaveOutcome::NoTitle, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        QString id = QStringLiteral("stale");
        const auto outcome = m_dm->entries.save(c.text, 0, [&] { ++asked; return c.title; }, &id);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(asked, c.asked);
        EXPECT_TRUE(id.isEmpty());
        EXPECT_EQ(visibleIds(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
        EXPECT_EQ(m_dm->qryModule.currentId(), QStringLiteral("A")) << "the list keeps its entry";
    }
}

TEST(EntryStoreTest, ContentToSaveTrimsCodesUpTo32Only)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("  春天  "), QStringLiteral("春天")},
        {QStringLiteral("\r\n\t春天\r\n夏天\r\n\r\n"), QStringLiteral("春天\r\n夏天")},
        {QString(QChar(0x01)) + QStringLiteral("a") + QChar(0x1F), QStringLiteral("a")},
        {QStringLiteral("\u3000春天\u3000"), QStringLiteral("\u3000春天\u3000")},
        {QStringLiteral("\u00A0a"), QStringLiteral("\u00A0a")},
        {QStringLiteral(" \r\n "), QString()},
        {QString(), QString()},
        {QStringLiteral("a b"), QStringLiteral("a b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(EntryStore::contentToSave(c.in), c.out);
    }
}

TEST_F(StoreTest, ContentIsReadFromTheDatabaseEachTime)
{
    seed();
    showMode(0);
    m_dm->qryModule.locate(QStringLiteral("A"));
    EXPECT_EQ(m_dm->entries.currentContent(), QStringLiteral("春天,花朵"));
    ExecuteSQL(m_dm->conMain, QStringLiteral("update lumo set LumoNR=? where ID=?"),
               {QStringLiteral("改了"), QStringLiteral("A")});
    EXPECT_EQ(m_dm->entries.currentContent(), QStringLiteral("改了"));
    EXPECT_EQ(m_dm->entries.content(QStringLiteral("no such entry")), QString());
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
        EXPECT_FALSE(RunGuarded([&] { ExecuteSQL(dm.conMain, Sql::Insert, {QStringLiteral("x"), {}, {}, 0, {}}); }));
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
