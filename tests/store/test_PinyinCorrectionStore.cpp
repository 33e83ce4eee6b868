#include "store/PinyinCorrectionStore.h"

#include "store/BackupCommands.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/udmMain.h"
#include "support/DatabaseFixture.h"
#include "support/FileBytes.h"
#include "support/StoreFailure.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Readings = std::vector<std::pair<QString, QString>>;

const QDate Today(2026, 12, 13);

class PinyinCorrectionStoreTest : public DatabaseFixture
{
protected:
    PinyinCorrectionStore store() { return PinyinCorrectionStore(m_dm->conMain); }

    bool tableExists()
    {
        QSqlQuery exists(m_dm->conMain.handle());
        EXPECT_TRUE(exists.exec(QStringLiteral("select count(*) from sqlite_master where name='PinYin'")));
        return exists.next() && exists.value(0).toInt() == 1;
    }

    static QStringList rowsOf(const std::vector<StoredCorrection>& corrections)
    {
        QStringList rows;
        for (const StoredCorrection& c : corrections)
            rows << c.ciYu + u'|' + c.pinYin + u'|' + c.riQi;
        return rows;
    }

};

TEST_F(PinyinCorrectionStoreTest, TheTableIsMadeByTheFirstSaveOnly)
{
    // Reading, removing and saving nothing leave the database without the table.
    EXPECT_TRUE(store().all().empty());
    store().remove(QStringLiteral("长大"));
    store().save({}, Today);
    EXPECT_FALSE(tableExists());

    store().save({{QStringLiteral("长大"), QStringLiteral("cháng dà")}}, Today);
    EXPECT_TRUE(tableExists());
    EXPECT_EQ(rowsOf(store().all()), QStringList{QStringLiteral("长大|cháng dà|2026-12-13")});
}

TEST(FreshDatabase, TheBuildsEmptyDatabaseHasTheCorrectionTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pavex_Lumo.db"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(LUMO_MAKEDB), {path}), 0);
    // Read as a tool reads it: the table is there, and empty.
    EXPECT_TRUE(LoadRememberedReadings(path).isEmpty());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fresh"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QStringList tables;
    {
        QSqlQuery query(QStringLiteral("select name from sqlite_master where type='table' order by name"), db);
        while (query.next())
            tables << query.value(0).toString();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
    EXPECT_EQ(tables, (QStringList{QStringLiteral("PinYin"), QStringLiteral("lumo")}));
}

TEST_F(PinyinCorrectionStoreTest, ASecondSaveReplacesTheReadingAndItsDate)
{
    store().save({{QStringLiteral("长大"), QStringLiteral("cháng dà")}, {QStringLiteral("中药"), QStringLiteral("zhōng yào")}},
                 Today);
    store().save({{QStringLiteral("长大"), QStringLiteral("zhǎng dà")}}, Today.addDays(1));
    EXPECT_EQ(rowsOf(store().all()),
              (QStringList{QStringLiteral("中药|zhōng yào|2026-12-13"), QStringLiteral("长大|zhǎng dà|2026-12-14")}));

    store().remove(QStringLiteral("中药"));
    EXPECT_EQ(rowsOf(store().all()), QStringList{QStringLiteral("长大|zhǎng dà|2026-12-14")});
}

TEST_F(PinyinCorrectionStoreTest, AMissingDatabaseIsNotCreatedAndTheFailureIsTold)
{
    m_dm->conMain.close();
    ASSERT_TRUE(QFile::remove(m_dbPath));

    const QString failure = StoreFailureOf([&] { store().save({{QStringLiteral("长大"), QStringLiteral("cháng dà")}}, Today); });
    EXPECT_TRUE(failure.contains(QStringLiteral("数据库文件不存在"))) << failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_dbPath));
}

TEST_F(PinyinCorrectionStoreTest, AFailedSaveKeepsWhatWasStored)
{
    store().save({{QStringLiteral("长大"), QStringLiteral("cháng dà")}}, Today);
    // The second reading breaks the NOT NULL of the column: the first of the same save must not stay either.
    const QString failure = StoreFailureOf([&] {
        store().save({{QStringLiteral("中药"), QStringLiteral("zhōng yào")}, {QStringLiteral("长大"), QString()}}, Today);
    });
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(rowsOf(store().all()), QStringList{QStringLiteral("长大|cháng dà|2026-12-13")});
}

TEST_F(PinyinCorrectionStoreTest, ReadingTheFileForAToolChangesNothing)
{
    store().save({{QStringLiteral("长大"), QStringLiteral("cháng dà")}}, Today);
    m_dm->conMain.close();
    const QByteArray before = readBytes(m_dbPath);
    const PinyinCorrections readings = LoadRememberedReadings(m_dbPath);
    const std::optional<QStringView> found = readings.find(QStringLiteral("长大"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->toString(), QStringLiteral("cháng dà"));
    EXPECT_EQ(readBytes(m_dbPath), before);
    EXPECT_FALSE(QFileInfo::exists(m_dbPath + QStringLiteral("-journal")));
}

TEST_F(PinyinCorrectionStoreTest, AToolIsToldOfAFileItCannotUse)
{
    m_dm->conMain.close();
    const QString notADatabase = m_dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("这不是数据库，只是一段文字。这不是数据库，只是一段文字。这不是数据库，只是一段文字。");
    }
    const struct
    {
        QString path;
        const char16_t* said;
    } cases[] = {
        {m_dir.filePath(QStringLiteral("missing.db")), u"数据库文件不存在"},
        {notADatabase, u"不是 Lumo 的数据库"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString failure = StoreFailureOf([&] { LoadRememberedReadings(c.path); });
        EXPECT_TRUE(failure.contains(QString::fromUtf16(c.said))) << failure.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("missing.db"))));
    // A database from before the table existed simply has no corrections.
    EXPECT_TRUE(LoadRememberedReadings(m_dbPath).isEmpty());
}

TEST_F(PinyinCorrectionStoreTest, BackupAndRestoreCarryTheCorrections)
{
    m_dm->entries.showMode(0); // both commands reopen the list afterwards
    store().save({{QStringLiteral("长大"), QStringLiteral("cháng dà")}}, Today);
    const QString archive = m_dir.filePath(QStringLiteral("备份.zip"));
    BackupCommands(*m_dm).backup(archive, [] {});

    store().remove(QStringLiteral("长大"));
    store().save({{QStringLiteral("中药"), QStringLiteral("zhōng yào")}}, Today);
    BackupCommands(*m_dm).restore(archive, [](int) {});

    EXPECT_EQ(rowsOf(store().all()), QStringList{QStringLiteral("长大|cháng dà|2026-12-13")});
}

} // namespace
