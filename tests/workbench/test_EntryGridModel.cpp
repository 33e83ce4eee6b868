/*
 * Tests a sorting proxy that shows the data module's entry list as seven columns: four taken from
 * the source list and three button columns that map to no source cell. Each test fills the
 * database with four entries, points the proxy at the module's list source and checks it under a
 * fatal model tester. The `show` helper reloads and filters the list query, and the grid must
 * follow each reload, filter, sort and delete on its own.
 */
#include "workbench/EntryGridModel.h"

#include "WorkbenchFixture.h"
#include "store/Sql.h"
#include "store/uWinPublic.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

namespace {

class EntryGridModelTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // The fourth argument fills FenLei. Filtering by mode keeps A and C for 0, and B and D for
        // 1.
        insert("A", "2024-03-01", "春天", 0, QStringLiteral("春天,花朵"));
        insert("B", "2024-05-01", "划", 1, QStringLiteral("计划,划船"));
        insert("C", "2024-04-01", "夏天", 0, QStringLiteral("夏天"));
        insert("D", "2024-01-01", "长", 1, QStringLiteral("长大,长短"));
        m_model.setSourceModel(m_dm->dsModule());
        // In fatal mode, any inconsistent signal or index the proxy emits during reloads, sorts or
        // deletes ends the test at once.
        m_tester =
            std::make_unique<QAbstractItemModelTester>(&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void show(int mode)
    {
        // Reloading must come before filtering, since the filter works on the freshly loaded list.
        ReloadQuery(m_dm->qryModule, Sql::List);
        FilterQuery(m_dm->qryModule, mode);
    }

    QStringList column(int c)
    {
        // Reads the display text of column `c` for every visible row, in the proxy's current
        // order.
        QStringList values;
        for (int row = 0; row < m_model.rowCount(); ++row)
            values << m_model.index(row, c).data().toString();
        return values;
    }

    EntryGridModel m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(EntryGridModelTest, SevenColumnsOverTheListsFour)
{
    show(0);
    EXPECT_EQ(m_model.columnCount(), 7);
    // C (2024-04-01) comes before A (2024-03-01).
    EXPECT_EQ(column(EntryGridModel::ColID), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    EXPECT_EQ(column(EntryGridModel::ColRiQi),
              (QStringList{QStringLiteral("2024-04-01"), QStringLiteral("2024-03-01")}));
    EXPECT_EQ(column(EntryGridModel::ColBiaoTi), (QStringList{QStringLiteral("夏天"), QStringLiteral("春天")}));
    EXPECT_EQ(column(EntryGridModel::ColFenLei), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    for (int c : {int(EntryGridModel::ColOpen), int(EntryGridModel::ColNeiRongPreview), int(EntryGridModel::ColDel)}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(column(c), (QStringList{QString(), QString()}));
        EXPECT_FALSE(m_model.mapToSource(m_model.index(0, c)).isValid());
    }
    for (int c = 0; c < m_model.columnCount(); ++c)
        EXPECT_FALSE(m_model.flags(m_model.index(0, c)).testFlag(Qt::ItemIsEditable)) << c;
}

TEST_F(EntryGridModelTest, FollowsReloadFilterSortAndDelete)
{
    show(0);
    show(1);
    EXPECT_EQ(column(EntryGridModel::ColID), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    show(2);
    // Mode 2 matches none of the four entries.
    EXPECT_EQ(m_model.rowCount(), 0);
    show(0);

    m_model.sort(EntryGridModel::ColBiaoTi, Qt::DescendingOrder);
    const QStringList descending = column(EntryGridModel::ColBiaoTi);
    m_model.sort(EntryGridModel::ColBiaoTi, Qt::AscendingOrder);
    // Ascending order must be the descending titles swapped.
    EXPECT_EQ(column(EntryGridModel::ColBiaoTi), (QStringList{descending.value(1), descending.value(0)}));
    m_model.sort(EntryGridModel::ColRiQi, Qt::AscendingOrder);
    EXPECT_EQ(column(EntryGridModel::ColID), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // Button columns do not sort.
    m_model.sort(EntryGridModel::ColOpen, Qt::DescendingOrder);
    EXPECT_EQ(column(EntryGridModel::ColID), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));

    m_dm->qryModule.setCurrentRow(0);
    // Answers yes to the delete prompt. The grid then shows only C without being reloaded.
    m_dialogs.answers = {true};
    DeleteCurrentRecord(m_dm->qryModule);
    EXPECT_EQ(column(EntryGridModel::ColID), QStringList{QStringLiteral("C")});
}

TEST_F(EntryGridModelTest, ButtonCellsFollowTheirRowThroughASort)
{
    show(0);
    const QPersistentModelIndex openCell = m_model.index(0, EntryGridModel::ColOpen); // row of C
    m_model.sort(EntryGridModel::ColRiQi, Qt::AscendingOrder);
    ASSERT_TRUE(openCell.isValid());
    // Ascending dates put A (03-01) first and C second, so the persistent cell moves from row 0 to
    // row 1.
    EXPECT_EQ(openCell.row(), 1);
    EXPECT_EQ(openCell.column(), int(EntryGridModel::ColOpen));
    EXPECT_EQ(m_model.index(openCell.row(), EntryGridModel::ColID).data().toString(), QStringLiteral("C"));
}

} // namespace
