// The list's header filters, its order and its title tooltips, on the real main window.
#include "workbench/list/HeaderFilter.h"

#include "MainWindowFixture.h"
#include "store/EntryFilter.h"
#include "workbench/entry/EntryText.h"
#include "workbench/list/uNeiRong_Edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

// The word mode holds, besides W1 (2024-03-01 春天) and W2 (2024-04-01 夏天), a second 春天 on W2's date and an
// entry without a title; the polyphonic entry P1 (2024-05-01 划) belongs to the other mode.
class HeaderFilterTest : public MainWindowTest
{
protected:
    // Adds W3 and W4 to the fixture's entries, then calls GetData so the window reads the list
    // again with them.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        insert("W3", "2024-04-01", "春天", 0, QStringLiteral("春天,春风"));
        insert("W4", "2024-02-01", "", 0, QStringLiteral("冬天"));
        m_window->GetData();
    }

    HeaderFilter* header() { return grid()->headerFilter(); }
    HeaderFilterPopup* popup() { return header()->popup(); }
    // The filter held by the data module. Tests inspect it directly to confirm what the popup set.
    EntryFilter& filter() { return m_dm->qryModule.filter(); }
    QString countText()
    {
        // Events are processed first so the status bar label shows the latest change before it is
        // read.
        QCoreApplication::processEvents();
        return child<QLabel>("lblEntryCount")->text();
    }

    // Presses the filter button of a column as the user does.
    void openFilter(int column)
    {
        // filterButtonRect is invalid for a column without a filter button, which the ASSERT
        // reports with the column.
        const QRect button = header()->filterButtonRect(column);
        ASSERT_TRUE(button.isValid()) << column;
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, button.center());
        ASSERT_TRUE(popup()->isVisible());
        ASSERT_EQ(popup()->column(), column);
    }
    void closeFilter()
    {
        popup()->close();
        QCoreApplication::processEvents();
    }

    // Clicks the listed value in the drop-down (ticking or unticking it).
    void clickValue(const QString& value)
    {
        QListView* list = popup()->valueList();
        // The row is the value's position in listedValues. A value not listed gives -1 and fails
        // the ASSERT.
        const int row = int(popup()->listedValues().indexOf(value));
        ASSERT_GE(row, 0) << value.toStdString();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    // Clicks the check box ticking all listed values (on its box: the widget is wider than box and text).
    void clickAll()
    {
        QCheckBox* all = popup()->allBox();
        QStyleOptionButton option;
        // The option is built from the widget itself, so the indicator rectangle matches the style
        // and layout the check box really uses.
        option.initFrom(all);
        const QRect indicator = all->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, all);
        QTest::mouseClick(all, Qt::LeftButton, {}, indicator.center());
    }

    void typeContains(const QString& text)
    {
        QLineEdit* box = popup()->containsBox();
        box->setFocus();
        // Selecting all and pressing Delete empties the box by keystrokes, so both the clearing
        // and the new text reach the popup as typing. An empty text only clears the box.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        TypeText(box, text);
    }

    // Pixels of the filled button's colour in the button of a column.
    int activeInk(int column)
    {
        const QImage image = header()->viewport()->grab().toImage();
        const QRect button = header()->filterButtonRect(column);
        const QColor active = HeaderFilter::activeColour();
        int ink = 0;
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                ink += qAbs(pixel.red() - active.red()) + qAbs(pixel.green() - active.green()) +
                           qAbs(pixel.blue() - active.blue()) <
                       60;
            }
        }
        return ink;
    }

    void saveEntry(const QString& text, const QString& title)
    {
        EntryText::toBox(box(), text);
        // Queues the title as the answer to the input prompt that the save action raises.
        m_dialogs.inputs.push_back(title);
        action("actSaveData")->trigger();
    }
};

QStringList ids(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

// Only the date and title columns get a filter button and a valid button rectangle.
TEST_F(HeaderFilterTest, OnlyTheDateAndTitleHeadersHaveAFilterButton)
{
    for (int column = 0; column < EntryListModel::ColumnCount; ++column) {
        SCOPED_TRACE(column);
        const bool filterable = column == EntryListModel::ColRiQi || column == EntryListModel::ColBiaoTi;
        EXPECT_EQ(header()->hasFilterButton(column), filterable);
        EXPECT_EQ(header()->filterButtonRect(column).isValid(), filterable);
    }
    // The right end of a button column's header, where the others have their button, drops nothing down.
    for (int column :
         {int(EntryListModel::ColOpen), int(EntryListModel::ColNeiRongPreview), int(EntryListModel::ColDel)}) {
        SCOPED_TRACE(column);
        // The click lands 4 pixels inside the right end of the section, halfway down, which is
        // where the filter button sits on the filterable columns.
        const QPoint end(header()->sectionViewportPosition(column) + header()->sectionSize(column) - 4,
                         header()->height() / 2);
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, end);
        EXPECT_FALSE(popup()->isVisible());
    }
}

// Pressing the filter button opens the popup as the active popup widget without sorting: the sort
// indicator stays at -1 and the rows keep their default order.
TEST_F(HeaderFilterTest, TheButtonDropsDownWithoutSorting)
{
    openFilter(EntryListModel::ColBiaoTi);
    EXPECT_EQ(QApplication::activePopupWidget(), popup());
    EXPECT_EQ(header()->sortIndicatorSection(), -1);
    EXPECT_EQ(shownIds(), ids({"W3", "W2", "W1", "W4"}));
    // Below the header, from the section's left edge.
    const QPoint section = header()->viewport()->mapToGlobal(
        QPoint(header()->sectionViewportPosition(EntryListModel::ColBiaoTi), header()->viewport()->height()));
    // (the offscreen platform puts a window's frame a pixel or two away from where it was asked)
    EXPECT_LE((popup()->pos() - section).manhattanLength(), 4);
    closeFilter();
}

// Alt+Down on a cell opens the filter of that cell's column, with focus in the contains box. On
// the preview column nothing opens.
TEST_F(HeaderFilterTest, AltDownOnACellDropsDownItsColumnsFilter)
{
    struct Case
    {
        int column;
        bool drops;
    };
    for (const Case& c : {Case{EntryListModel::ColRiQi, true}, Case{EntryListModel::ColBiaoTi, true},
                          Case{EntryListModel::ColNeiRongPreview, false}}) {
        grid()->setFocus();
        grid()->setCurrentIndex(grid()->model()->index(0, c.column));
        QTest::keyClick(grid(), Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(popup()->isVisible(), c.drops) << c.column;
        if (!c.drops)
            continue;
        EXPECT_EQ(popup()->column(), c.column);
        EXPECT_TRUE(popup()->containsBox()->hasFocus());
        // Typing goes to the "contains" box and narrows the list at once.
        TypeText(popup()->containsBox(),
                 c.column == EntryListModel::ColBiaoTi ? QStringLiteral("夏") : QStringLiteral("04"));
        // 夏 matches only W2's title, while 04 matches the dates of both W3 and W2, so the title
        // case drops W3 from the expected pair.
        EXPECT_EQ(shownIds(), ids({"W3", "W2"}).mid(c.column == EntryListModel::ColBiaoTi ? 1 : 0)) << c.column;
        // The filter is cleared in each round so the next column starts from the full list.
        filter().clearColumnFilter(c.column);
        closeFilter();
    }
}

// Each column lists its distinct values once, all ticked: W3's second 春天 and its date shared with
// W2 appear a single time, and P1's date is absent because P1 belongs to the other mode. Dates
// come newest first and the empty title comes first.
TEST_F(HeaderFilterTest, DropDownListsTheModesDistinctValuesAllTicked)
{
    const struct
    {
        int column;
        QStringList values;
    } cases[] = {
        {EntryListModel::ColRiQi, {QStringLiteral("2024-04-01"), QStringLiteral("2024-03-01"), QStringLiteral("2024-02-01")}},
        {EntryListModel::ColBiaoTi, {QString(), QStringLiteral("春天"), QStringLiteral("夏天")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        openFilter(c.column);
        EXPECT_EQ(popup()->listedValues(), c.values);
        for (const QString& value : c.values)
            EXPECT_TRUE(popup()->isTicked(value));
        EXPECT_EQ(popup()->allBox()->checkState(), Qt::Checked);
        EXPECT_TRUE(popup()->containsBox()->text().isEmpty());
        closeFilter();
    }
    // The empty title is listed by name.
    openFilter(EntryListModel::ColBiaoTi);
    EXPECT_EQ(popup()->valueList()->model()->index(0, 0).data().toString(), QStringLiteral("(空白)"));
    EXPECT_EQ(popup()->clearButton()->text(), QStringLiteral("清除过滤"));
    closeFilter();
}

// Unticking 春天 hides W3 and W1, leaves the popup open and makes the all box partly checked. After
// closing, the title button is drawn filled while the date button is not.
TEST_F(HeaderFilterTest, CheckBoxesFilterAndTheHeaderShowsIt)
{
    EXPECT_EQ(activeInk(EntryListModel::ColBiaoTi), 0);
    openFilter(EntryListModel::ColBiaoTi);
    clickValue(QStringLiteral("春天"));
    EXPECT_FALSE(popup()->isTicked(QStringLiteral("春天")));
    EXPECT_EQ(popup()->allBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(shownIds(), ids({"W2", "W4"}));
    EXPECT_TRUE(header()->popup()->isVisible()); // ticking leaves the drop-down open
    closeFilter();

    EXPECT_TRUE(filter().isColumnFiltered(EntryListModel::ColBiaoTi));
    EXPECT_GT(activeInk(EntryListModel::ColBiaoTi), 10);
    EXPECT_EQ(activeInk(EntryListModel::ColRiQi), 0);

    // Reopened, it shows the ticks as they are; ticking the value again lifts the filter.
    openFilter(EntryListModel::ColBiaoTi);
    EXPECT_FALSE(popup()->isTicked(QStringLiteral("春天")));
    EXPECT_TRUE(popup()->isTicked(QStringLiteral("夏天")));
    // Ticking the value again lifts the column's filter entirely, so the button goes back to
    // unfilled and every row shows again.
    clickValue(QStringLiteral("春天"));
    closeFilter();
    EXPECT_FALSE(filter().isColumnFiltered(EntryListModel::ColBiaoTi));
    EXPECT_EQ(shownIds(), ids({"W3", "W2", "W1", "W4"}));
    EXPECT_EQ(activeInk(EntryListModel::ColBiaoTi), 0);

    // The space bar ticks the value the list stands on, as a click does.
    openFilter(EntryListModel::ColBiaoTi);
    QListView* list = popup()->valueList();
    list->setCurrentIndex(list->model()->index(int(popup()->listedValues().indexOf(QStringLiteral("夏天"))), 0));
    // The space bar toggles the value at the list's current row, just as a click does.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(popup()->isTicked(QStringLiteral("夏天")));
    EXPECT_EQ(shownIds(), ids({"W3", "W1", "W4"}));
    closeFilter();
}

// The all box unticks every listed value, which empties the list. Ticking one value brings back
// its row and makes the box partly checked. Ticking all again lifts the column's filter.
TEST_F(HeaderFilterTest, AllBoxUnticksAndTicksWhatIsListed)
{
    openFilter(EntryListModel::ColRiQi);
    QCheckBox* all = popup()->allBox();
    clickAll();
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_TRUE(shownIds().isEmpty());
    clickValue(QStringLiteral("2024-03-01"));
    EXPECT_EQ(shownIds(), ids({"W1"}));
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    clickAll();
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(shownIds(), ids({"W3", "W2", "W1", "W4"}));
    EXPECT_FALSE(filter().isColumnFiltered(EntryListModel::ColRiQi));
    closeFilter();
}

// The contains text narrows both the values listed and the rows shown.
TEST_F(HeaderFilterTest, ContainsNarrowsTheValuesAndTheList)
{
    openFilter(EntryListModel::ColBiaoTi);
    typeContains(QStringLiteral("春"));
    EXPECT_EQ(popup()->listedValues(), QStringList{QStringLiteral("春天")});
    EXPECT_EQ(shownIds(), ids({"W3", "W1"}));
    // The box ticks and unticks only what it lists.
    clickAll();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_TRUE(popup()->isTicked(QStringLiteral("夏天")));
    clickAll();
    typeContains(QString());
    EXPECT_EQ(popup()->listedValues().size(), 3);
    EXPECT_EQ(shownIds(), ids({"W3", "W2", "W1", "W4"}));

    // The text is looked for in this column only: no title holds the dates' "04".
    typeContains(QStringLiteral("04"));
    EXPECT_TRUE(popup()->listedValues().isEmpty());
    EXPECT_TRUE(shownIds().isEmpty());
    typeContains(QString());
    closeFilter();
    openFilter(EntryListModel::ColRiQi);
    typeContains(QStringLiteral("-04-"));
    EXPECT_EQ(popup()->listedValues(), QStringList{QStringLiteral("2024-04-01")});
    closeFilter();
    // With -04- in the date column, only the two entries sharing W2's date remain, and the date
    // button is filled.
    EXPECT_EQ(shownIds(), ids({"W3", "W2"}));
    EXPECT_TRUE(filter().isColumnFiltered(EntryListModel::ColRiQi));
    EXPECT_GT(activeInk(EntryListModel::ColRiQi), 10);
    // Reopened, the box holds its text.
    openFilter(EntryListModel::ColRiQi);
    EXPECT_EQ(popup()->containsBox()->text(), QStringLiteral("-04-"));
    closeFilter();
}

// Clear lifts both the unticked value and the contains text of the column, closes the popup, and
// reopens it empty with all three titles listed.
TEST_F(HeaderFilterTest, ClearLiftsTheColumnsFilterAndCloses)
{
    openFilter(EntryListModel::ColBiaoTi);
    typeContains(QStringLiteral("天"));
    clickValue(QStringLiteral("夏天"));
    ASSERT_EQ(shownIds(), ids({"W3", "W1"}));
    QTest::mouseClick(popup()->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_FALSE(filter().isColumnFiltered(EntryListModel::ColBiaoTi));
    EXPECT_EQ(shownIds(), ids({"W3", "W2", "W1", "W4"}));
    EXPECT_EQ(activeInk(EntryListModel::ColBiaoTi), 0);
    openFilter(EntryListModel::ColBiaoTi);
    EXPECT_TRUE(popup()->containsBox()->text().isEmpty());
    EXPECT_EQ(popup()->listedValues().size(), 3);
    closeFilter();
}

// Filters on different columns combine: the date filter leaves W3 and W2, and the title text 春
// leaves W3. The status bar shows the rows shown against all entries of the current mode.
TEST_F(HeaderFilterTest, FiltersCombineWithEachOtherAndTheModeAndTheStatusBarCounts)
{
    EXPECT_EQ(countText(), QStringLiteral("显示 4 / 共 4 条"));
    openFilter(EntryListModel::ColRiQi);
    clickValue(QStringLiteral("2024-02-01"));
    clickValue(QStringLiteral("2024-03-01"));
    closeFilter();
    EXPECT_EQ(shownIds(), ids({"W3", "W2"}));
    EXPECT_EQ(countText(), QStringLiteral("显示 2 / 共 4 条"));

    openFilter(EntryListModel::ColBiaoTi);
    typeContains(QStringLiteral("春"));
    closeFilter();
    EXPECT_EQ(shownIds(), ids({"W3"}));
    EXPECT_EQ(currentId(), QStringLiteral("W3"));
    EXPECT_EQ(countText(), QStringLiteral("显示 1 / 共 4 条"));

    // The other mode's entries pass the same filters; back in this mode nothing has changed.
    insert("P2", "2024-04-01", "春", 1, QStringLiteral("春,春天"));
    switchTo(1);
    EXPECT_EQ(shownIds(), ids({"P2"}));
    EXPECT_EQ(countText(), QStringLiteral("显示 1 / 共 2 条"));
    openFilter(EntryListModel::ColRiQi);
    EXPECT_EQ(popup()->listedValues(), (QStringList{QStringLiteral("2024-05-01"), QStringLiteral("2024-04-01")}));
    closeFilter();
    switchTo(0);
    EXPECT_EQ(shownIds(), ids({"W3"}));
    EXPECT_TRUE(filter().isColumnFiltered(EntryListModel::ColRiQi));
    EXPECT_TRUE(filter().isColumnFiltered(EntryListModel::ColBiaoTi));

    // Lifting one leaves the other.
    openFilter(EntryListModel::ColRiQi);
    QTest::mouseClick(popup()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(shownIds(), ids({"W3", "W1"}));
    EXPECT_EQ(countText(), QStringLiteral("显示 2 / 共 4 条"));
}

// Filters stay through the reloads that follow saving, modifying and deleting, and so does the
// filled button.
TEST_F(HeaderFilterTest, FiltersSurviveTheRefreshAfterSaveModifyAndDelete)
{
    openFilter(EntryListModel::ColBiaoTi);
    typeContains(QStringLiteral("春"));
    closeFilter();
    ASSERT_EQ(shownIds(), ids({"W3", "W1"}));

    // Saved: one the filter lets through stands current in the list; one it does not stays hidden.
    saveEntry(QStringLiteral("春雨,春风"), QStringLiteral("春雨"));
    const QString spring = currentId();
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("春雨"), QStringLiteral("春天"), QStringLiteral("春天")}));
    EXPECT_EQ(stored(spring)->biaoTi, QStringLiteral("春雨"));
    saveEntry(QStringLiteral("秋天,落叶"), QStringLiteral("秋天"));
    EXPECT_EQ(entryCount(), 7);
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("春雨"), QStringLiteral("春天"), QStringLiteral("春天")}));
    EXPECT_EQ(countText(), QStringLiteral("显示 3 / 共 6 条"));

    // Modified out of the filter: gone after the refresh.
    WhenModal<TfrmNeiRong_Edit>([](TfrmNeiRong_Edit* dialog) {
        auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("txtEdtBiaoTi"));
        title->selectAll();
        TypeText(title, QStringLiteral("夏日"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    // Renaming W1 to 夏日 takes it out of the 春 filter once the list is reloaded.
    clickDel(rowOf(QStringLiteral("W1")), 1);
    EXPECT_EQ(stored(QStringLiteral("W1"))->biaoTi, QStringLiteral("夏日"));
    EXPECT_EQ(shownIds(), (QStringList{spring, QStringLiteral("W3")}));
    EXPECT_EQ(countText(), QStringLiteral("显示 2 / 共 6 条"));

    // Deleted.
    m_dialogs.answers = {true};
    clickDel(rowOf(QStringLiteral("W3")), 0);
    EXPECT_FALSE(stored(QStringLiteral("W3")));
    EXPECT_EQ(shownIds(), QStringList{spring});
    EXPECT_EQ(currentId(), spring);
    EXPECT_EQ(countText(), QStringLiteral("显示 1 / 共 5 条"));
    EXPECT_TRUE(filter().isColumnFiltered(EntryListModel::ColBiaoTi));
    EXPECT_GT(activeInk(EntryListModel::ColBiaoTi), 10);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// Each mode's count uses only its own entries: 4 word entries, 1 polyphonic, none in the third
// mode.
TEST_F(HeaderFilterTest, StatusBarCountFollowsTheMode)
{
    EXPECT_EQ(countText(), QStringLiteral("显示 4 / 共 4 条"));
    switchTo(1);
    EXPECT_EQ(countText(), QStringLiteral("显示 1 / 共 1 条"));
    switchTo(2);
    EXPECT_EQ(countText(), QStringLiteral("显示 0 / 共 0 条"));
    switchTo(0);
    EXPECT_EQ(countText(), QStringLiteral("显示 4 / 共 4 条"));
    // The count label is a child of the main status bar.
    EXPECT_EQ(child<QLabel>("lblEntryCount")->parentWidget(), child<QStatusBar>("rbnStatusMain"));
}

// ---- Order ----------------------------------------------------------------------------------------------------

class ListOrderTest : public MainWindowTest
{
protected:
    void clickHeader(int column)
    {
        QHeaderView* header = grid()->horizontalHeader();
        // Left of the filter button: the section sorts.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 8, header->height() / 2));
    }
};

// Titles sort in pinyin order: 阿姨, 春天, then 第2课 before 第10课 because numbers compare by value, then
// 冬天, 秋天, 夏天. A second click reverses the order, and the title drop-down lists the values in the
// same ascending order.
TEST_F(ListOrderTest, TitlesSortInPinyinOrderAndNumbersByValue)
{
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo"));
    const char* titles[] = {"夏天", "第10课", "秋天", "春天", "第2课", "冬天", "阿姨"};
    int n = 0;
    for (const char* title : titles)
        insert(QStringLiteral("T%1").arg(n++).toUtf8().constData(), "2024-03-01", title, 0, QStringLiteral("x"));
    m_window->GetData();

    const QStringList ascending = {QStringLiteral("阿姨"), QStringLiteral("春天"), QStringLiteral("第2课"),
                                   QStringLiteral("第10课"), QStringLiteral("冬天"), QStringLiteral("秋天"),
                                   QStringLiteral("夏天")};
    clickHeader(EntryListModel::ColBiaoTi);
    EXPECT_EQ(grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(shownTitles(), ascending);
    clickHeader(EntryListModel::ColBiaoTi);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(shownTitles(), descending);

    // The title drop-down lists in the same order.
    grid()->headerFilter()->showFilter(EntryListModel::ColBiaoTi);
    EXPECT_EQ(grid()->headerFilter()->popup()->listedValues(), ascending);
    grid()->headerFilter()->popup()->close();
}

TEST_F(ListOrderTest, EntriesOfOneDayStandNewestFirst)
{
    // Saved in this order on one day (an ID opens with its moment of saving); the table returns them so.
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo"));
    insert("20240301080000000AAAAAAAAAAAAA", "2024-03-01", "早", 0, QStringLiteral("x"));
    insert("20240302090000000AAAAAAAAAAAAA", "2024-03-02", "次日", 0, QStringLiteral("x"));
    insert("20240301120000000AAAAAAAAAAAAA", "2024-03-01", "午", 0, QStringLiteral("x"));
    insert("20240301180000000AAAAAAAAAAAAA", "2024-03-01", "晚", 0, QStringLiteral("x"));
    m_window->GetData();
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("次日"), QStringLiteral("晚"), QStringLiteral("午"),
                                          QStringLiteral("早")}));
    // Sorting by date keeps them so, either way round.
    clickHeader(EntryListModel::ColRiQi);
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("晚"), QStringLiteral("午"), QStringLiteral("早"),
                                          QStringLiteral("次日")}));
    clickHeader(EntryListModel::ColRiQi);
    EXPECT_EQ(shownTitles(), (QStringList{QStringLiteral("次日"), QStringLiteral("晚"), QStringLiteral("午"),
                                          QStringLiteral("早")}));

    // Two entries saved today through the window: the second above the first.
    typeInBox(QStringLiteral("春天"));
    m_dialogs.inputs = {QStringLiteral("先存"), QStringLiteral("后存")};
    action("actSaveData")->trigger();
    // The wait gives the two saves different milliseconds, so their IDs order them.
    QTest::qWait(2); // two different milliseconds
    action("actSaveData")->trigger();
    // sort(-1) removes the column sort so the default order shows.
    grid()->model()->sort(-1);
    EXPECT_EQ(shownTitles().mid(0, 2), (QStringList{QStringLiteral("后存"), QStringLiteral("先存")}));
}

// ---- Tooltip --------------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, ATitleCutOffInItsCellShowsWholeAsATooltip)
{
    // A tooltip shows the whole title only when its cell cuts it off. A short title and the date
    // cell show none.
    const QString longTitle = QStringLiteral("第三单元 生字词与日积月累的全部词语，还有课后练习里的词语");
    insert("W9", "2030-01-01", longTitle.toUtf8().constData(), 0, QStringLiteral("x"));
    m_window->GetData();
    ASSERT_EQ(shownIds().value(0), QStringLiteral("W9"));

    const struct
    {
        const char* id;
        int column;
        QString tip; // empty: none
    } cases[] = {
        {"W9", EntryListModel::ColBiaoTi, longTitle},
        {"W2", EntryListModel::ColBiaoTi, QString()}, // 夏天 fits
        {"W9", EntryListModel::ColRiQi, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QToolTip::hideText();
        // QTRY_VERIFY waits until the previous tooltip is gone, so each case starts with none
        // showing.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QRect cell = grid()->visualRect(gridModel()->index(rowOf(QString::fromUtf8(c.id)), c.column));
        // A tooltip help event at the cell centre is sent straight to the viewport, as hovering
        // there would.
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid()->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(grid()->viewport(), &help);
        if (c.tip.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible());
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), c.tip);
        }
    }
    QToolTip::hideText();
}

} // namespace
