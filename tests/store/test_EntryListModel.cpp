/*
 * Tests the list model that qryModule exposes through dsModule, over four entries: A and C of mode
 * 0, B and D of mode 1. show reloads the list and filters it to one mode; with mode 0 the rows
 * come out C then A, the newer date first. A QAbstractItemModelTester watches the model for the
 * whole test in fatal mode, so an inconsistent signal sequence during reloads, sorts, deletes or
 * filter changes stops the test. The tests read whole columns to check ordering, button columns,
 * row tracking through sorts and header filters.
 */
#include "store/EntryListModel.h"

#include "store/EntryFilter.h"

#include "store/Sql.h"
#include "store/udmMain.h"
#include "store/uWinPublic.h"
#include "support/DatabaseFixture.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

namespace {

class EntryListModelTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Mode 0 lists C (04-01) then A (03-01); mode 1 lists B (05-01) then D (01-01).
        insert("A", "2024-03-01", "春天", 0, QStringLiteral("春天,花朵"));
        insert("B", "2024-05-01", "划", 1, QStringLiteral("计划,划船"));
        insert("C", "2024-04-01", "夏天", 0, QStringLiteral("夏天"));
        insert("D", "2024-01-01", "长", 1, QStringLiteral("长大,长短"));
        m_model = m_dm->dsModule();
        // Created after the rows are inserted and kept for the whole test; Fatal makes any breach
        // of the model contract abort at once.
        m_tester =
            std::make_unique<QAbstractItemModelTester>(m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void show(int mode)
    {
        ReloadQuery(m_dm->qryModule, Sql::List);
        FilterQuery(m_dm->qryModule, mode);
    }

    // Reads one column through the model's data(), so it reflects filters and sorts.
    QStringList column(int c)
    {
        QStringList values;
        for (int row = 0; row < m_model->rowCount(); ++row)
            values << m_model->index(row, c).data().toString();
        return values;
    }

    QAbstractItemModel* m_model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(EntryListModelTest, SevenColumnsTheButtonColumnsEmpty)
{
    show(0);
    EXPECT_EQ(m_model->columnCount(), 7);
    EXPECT_EQ(column(EntryListModel::ColID), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    EXPECT_EQ(column(EntryListModel::ColRiQi),
              (QStringList{QStringLiteral("2024-04-01"), QStringLiteral("2024-03-01")}));
    EXPECT_EQ(column(EntryListModel::ColBiaoTi), (QStringList{QStringLiteral("夏天"), QStringLiteral("春天")}));
    EXPECT_EQ(column(EntryListModel::ColFenLei), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    // The three button columns carry neither text nor an alignment role.
    for (int c : {int(EntryListModel::ColOpen), int(EntryListModel::ColNeiRongPreview), int(EntryListModel::ColDel)}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(column(c), (QStringList{QString(), QString()}));
        EXPECT_FALSE(m_model->index(0, c).data(Qt::TextAlignmentRole).isValid());
    }
    for (int c = 0; c < m_model->columnCount(); ++c)
        EXPECT_FALSE(m_model->flags(m_model->index(0, c)).testFlag(Qt::ItemIsEditable)) << c;
}

TEST_F(EntryListModelTest, FollowsReloadFilterSortAndDelete)
{
    show(0);
    // Mode 1 gives B then D, again newer date first; mode 2 matches no entry.
    show(1);
    EXPECT_EQ(column(EntryListModel::ColID), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    show(2);
    EXPECT_EQ(m_model->rowCount(), 0);
    show(0);

    m_model->sort(EntryListModel::ColBiaoTi, Qt::DescendingOrder);
    const QStringList descending = column(EntryListModel::ColBiaoTi);
    m_model->sort(EntryListModel::ColBiaoTi, Qt::AscendingOrder);
    // With two rows, ascending must be the exact reverse of descending, whatever order the titles
    // collate in.
    EXPECT_EQ(column(EntryListModel::ColBiaoTi), (QStringList{descending.value(1), descending.value(0)}));
    m_model->sort(EntryListModel::ColRiQi, Qt::AscendingOrder);
    // Ascending by date puts A (03-01) before C (04-01).
    EXPECT_EQ(column(EntryListModel::ColID), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // Button columns do not sort.
    m_model->sort(EntryListModel::ColOpen, Qt::DescendingOrder);
    EXPECT_EQ(column(EntryListModel::ColID), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));

    m_dm->qryModule.setCurrentRow(0);
    // Row 0 is A after the date sort, so C alone remains.
    DeleteCurrentRecord(m_dm->qryModule);
    EXPECT_EQ(column(EntryListModel::ColID), QStringList{QStringLiteral("C")});
}

TEST_F(EntryListModelTest, ButtonCellsAndTheCurrentRowFollowTheirEntryThroughASort)
{
    show(0);
    m_dm->qryModule.setCurrentRow(0);
    // After show(0), row 0 is C, the newer date.
    const QPersistentModelIndex openCell = m_model->index(0, EntryListModel::ColOpen); // row of C
    m_model->sort(EntryListModel::ColRiQi, Qt::AscendingOrder);
    ASSERT_TRUE(openCell.isValid());
    // Ascending by date moves C below A; the persistent index and the current row both follow it
    // to row 1.
    EXPECT_EQ(openCell.row(), 1);
    EXPECT_EQ(openCell.column(), int(EntryListModel::ColOpen));
    EXPECT_EQ(m_model->index(openCell.row(), EntryListModel::ColID).data().toString(), QStringLiteral("C"));
    EXPECT_EQ(m_dm->qryModule.currentId(), QStringLiteral("C"));
    EXPECT_EQ(m_dm->qryModule.currentRow(), 1);
}

TEST_F(EntryListModelTest, TitleOrderAndHeaderFiltersHoldThroughDeleteAndReload)
{
    // E and F share a date, so the date filter below matches more than one row before the title
    // filter narrows it.
    insert("E", "2024-02-01", "秋天", 0, QStringLiteral("秋天"));
    insert("F", "2024-02-01", "冬天", 0, QStringLiteral("冬天"));
    show(0);
    EntryFilter& filter = m_dm->qryModule.filter();
    m_model->sort(EntryListModel::ColBiaoTi, Qt::AscendingOrder);
    EXPECT_EQ(column(EntryListModel::ColBiaoTi),
              (QStringList{QStringLiteral("春天"), QStringLiteral("冬天"), QStringLiteral("秋天"), QStringLiteral("夏天")}));

    // Deleting 春天 leaves the other titles' keys with their rows.
    m_dm->qryModule.setCurrentRow(0);
    // Row 0 under the ascending title sort is A, the 春天 entry.
    DeleteCurrentRecord(m_dm->qryModule);
    m_model->sort(EntryListModel::ColBiaoTi, Qt::DescendingOrder);
    EXPECT_EQ(column(EntryListModel::ColBiaoTi),
              (QStringList{QStringLiteral("夏天"), QStringLiteral("秋天"), QStringLiteral("冬天")}));

    ColumnFilter titles;
    titles.values = QSet<QString>{QStringLiteral("冬天"), QStringLiteral("夏天")};
    filter.setColumnFilter(EntryListModel::ColBiaoTi, titles);
    ColumnFilter dates;
    dates.contains = QStringLiteral("-02-");
    filter.setColumnFilter(EntryListModel::ColRiQi, dates);
    filter.setColumnFilter(EntryListModel::ColOpen, dates); // not a filterable column: ignored
    // Only F is both 冬天 or 夏天 and dated in February: C is 夏天 but dated 04-01, E is dated 02-01 but
    // is 秋天.
    EXPECT_EQ(column(EntryListModel::ColID), QStringList{QStringLiteral("F")});
    EXPECT_FALSE(filter.isColumnFiltered(EntryListModel::ColOpen));

    // G passes both filters too; the filters outlive the reload, giving G then F.
    insert("G", "2024-02-03", "冬天", 0, QStringLiteral("冬天"));
    show(0);
    EXPECT_EQ(column(EntryListModel::ColID), (QStringList{QStringLiteral("G"), QStringLiteral("F")}));
    // modeRowCount counts the mode-0 rows before header filters: C, E, F and G after A's deletion,
    // so 4.
    EXPECT_EQ(filter.modeRowCount(), 4);
    // F and G share 冬天, so the four rows give three distinct titles, in the order of the ascending
    // title sort above.
    EXPECT_EQ(filter.distinctValues(EntryListModel::ColBiaoTi),
              (QStringList{QStringLiteral("冬天"), QStringLiteral("秋天"), QStringLiteral("夏天")}));
    filter.clearColumnFilter(EntryListModel::ColBiaoTi);
    filter.clearColumnFilter(EntryListModel::ColRiQi);
    // With both filters cleared, all four mode-0 rows come back.
    EXPECT_EQ(m_model->rowCount(), 4);
}

} // namespace
