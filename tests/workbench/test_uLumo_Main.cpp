/*
 * Google Test cases that drive the main window through the MainWindowTest fixture and check what
 * the user would see. The fixture's database starts with W1 and W2 in word mode and P1 in
 * polyphonic mode. Its helpers switch modes, type text, click row buttons and read back the grid
 * or the stored rows. The dialog recorder m_dialogs has two jobs. Its answers, inputs and
 * fileNames queues must be filled before an action is triggered, because they supply the replies
 * to questions and prompts. Its messages, questions, prompts and fileDialogs lists record what was
 * shown. ExportTest swaps in a recording export runner. DocumentsTest uses the real exporter, with
 * a temporary home folder and shell-script openers.
 */
#include "workbench/uLumo_Main.h"

#include "MainWindowFixture.h"
#include "store/EntryListModel.h"
#include "store/Sql.h"
#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "workbench/entry/EntryText.h"
#include "workbench/list/ButtonColumnDelegate.h"
#include "workbench/list/EntryGridView.h"
#include "workbench/list/uNeiRong_Edit.h"
#include "workbench/ribbon/BackstageView.h"
#include "workbench/ribbon/RibbonBar.h"
#include "workbench/ribbon/RibbonGroup.h"
#include "worksheets/DocumentOpener.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace {

// Expected group-box title in mode 0; mode 2 shows no hint of its own and keeps whichever of the
// two was set last, as the mode table below shows.
const QString HintCiYu = QStringLiteral("输入词语（词与词以逗号分开），就可以输出了！");
// Expected group-box title in mode 1, the polyphonic mode.
const QString HintDuoYinZ = QStringLiteral("每行对应一个多音字。如“划”，输入“计划,划船” ，就可以输出了！");

// ---- Layout -------------------------------------------------------------------------------

TEST_F(MainWindowTest, StartsInWordModeWithItsEntriesLatestFirst)
{
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Pavex Lumo 测试"));
    // Mode index 0 is the word tab, 1 the polyphonic tab, 2 the PavexQuilmet tab.
    EXPECT_EQ(m_window->modeIndex(), 0);
    // Newest date first: W2 comes before W1, whose date is 2024-03-01.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W2"), QStringLiteral("W1")}));
    EXPECT_EQ(currentId(), QStringLiteral("W2"));
    // The grid's cursor follows the current entry, so the first row is selected as well as
    // current.
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(child<QGroupBox>("grpMain")->title(), HintCiYu);
    EXPECT_EQ(child<QStackedWidget>("pcMain")->currentWidget(), child<QWidget>("tsLuRu"));
    EXPECT_TRUE(box()->toPlainText().isEmpty());
    // Starting the window raises no message box.
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// The frame is inside the work area, not only the window's inside (the offscreen platform draws a frame too;
// test_WorkAreaFit checks the same under a real window manager).
TEST_F(MainWindowTest, WindowFillsTheWorkArea)
{
    const QRect area = m_window->screen()->availableGeometry();
    // Without a frame the next check would only repeat the geometry check, so the test stops here
    // if the platform draws none.
    ASSERT_NE(m_window->frameGeometry(), m_window->geometry()) << "no frame to fit";
    EXPECT_EQ(m_window->frameGeometry(), area);
    // The window is sized to the work area rather than maximised.
    EXPECT_FALSE(m_window->isMaximized());
}

TEST_F(MainWindowTest, RibbonTabsGroupsAndButtonsInOrder)
{
    RibbonBar* bar = ribbon();
    // Exactly three tabs: words, polyphonic characters and the PavexQuilmet reference tab.
    ASSERT_EQ(bar->tabCount(), 3);
    EXPECT_EQ(bar->applicationButton()->text(), QStringLiteral("数据备份、还原与帮助"));

    // Each row names a tab, one of its ribbon groups and that group's buttons from left to right;
    // a tab can appear in two rows when it has two groups.
    const struct
    {
        const char* tab;
        const char* caption;
        const char* group;
        const char* groupCaption;
        QStringList buttons;
    } expected[] = {
        {"rbnTabCiYu",
         "词语",
         "barExport_CiYu",
         "输出－词语",
         {QStringLiteral("btn1"), QStringLiteral("btn2"), QStringLiteral("btn3"), QStringLiteral("btnTianZiGe_CiYu"),
          QStringLiteral("btnMiaoHong_CiYu"), QStringLiteral("btnReviewPinyin_CiYu"),
          QStringLiteral("btnPrintPreview_CiYu")}},
        {"rbnTabCiYu",
         "词语",
         "barData_Operate_CiYu",
         "数据操作－词语",
         {QStringLiteral("btn6"), QStringLiteral("btn7")}},
        {"rbnTabDuoYinZ",
         "多音字",
         "barExport_DuoYinZ",
         "输出－多音字",
         {QStringLiteral("btn4"), QStringLiteral("btn5"), QStringLiteral("btnReviewPinyin_DuoYinZ"),
          QStringLiteral("btnPrintPreview_DuoYinZ")}},
        {"rbnTabDuoYinZ",
         "多音字",
         "barDataOperate_DuoYinZ",
         "数据操作－多音字",
         {QStringLiteral("btn6"), QStringLiteral("btn7")}},
        {"rbnTabZiLiao_Quilmet",
         "PavexQuilmet",
         "barHome",
         "官方资料",
         {QStringLiteral("btnIntroduction_Quilmet"), QStringLiteral("btn10"), QStringLiteral("btn11"),
          QStringLiteral("btn12"), QStringLiteral("btn9"), QStringLiteral("btn13")}},
    };
    for (const auto& row : expected) {
        // SCOPED_TRACE puts the group name into any failure raised inside this iteration.
        SCOPED_TRACE(row.group);
        auto* tab = child<QWidget>(row.tab);
        ASSERT_NE(tab, nullptr);
        // Finds the bar index of the tab widget, or -1 when the bar does not hold it.
        const int index = [&] {
            for (int i = 0; i < bar->tabCount(); ++i)
                if (bar->tab(i) == tab)
                    return i;
            return -1;
        }();
        EXPECT_EQ(bar->tabCaption(index), QString::fromUtf8(row.caption));
        // The group is looked up inside its own tab, because both tabs carry groups whose buttons
        // share object names (btn6, btn7).
        auto* group = tab->findChild<RibbonGroup*>(QString::fromUtf8(row.group));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->caption(), QString::fromUtf8(row.groupCaption));
        // Only direct children count, so widgets nested deeper inside a button's layout are not
        // mistaken for ribbon buttons.
        QList<QToolButton*> buttons = group->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        // findChildren returns object-tree order, so the buttons are sorted by x to compare the
        // order the user sees.
        std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
        QStringList names;
        for (QToolButton* button : buttons)
            names << button->objectName();
        EXPECT_EQ(names, row.buttons);
    }
    // Checking the captions by index pins the tab order, which the loop above does not.
    EXPECT_EQ(bar->tabCaption(0), QStringLiteral("词语"));
    EXPECT_EQ(bar->tabCaption(1), QStringLiteral("多音字"));
    EXPECT_EQ(bar->tabCaption(2), QStringLiteral("PavexQuilmet"));
}

// Each action's data() holds an integer tag; the export tags are the kind numbers the export
// runner receives (0 to 4 for words, 0 to 1 for polyphonic).
TEST_F(MainWindowTest, ActionsCarryTheirCaptionsAndTags)
{
    const struct
    {
        const char* name;
        const char* caption;
        int tag;
    } expected[] = {
        {"actCiYu_Export_Juan_HanZi", "根据拼音 写汉字", 0},
        {"actCiYu_Export_Juan_PinYin", "根据汉字 写拼音", 1},
        {"actCiYu_Export_ZiLiao", "输出资料", 2},
        {"actCiYu_Export_TianZiGe", "看拼音 写词语", 3},
        {"actCiYu_Export_MiaoHong", "生字 描红", 4},
        {"actDuoYinZ_Export_Juan", "写出拼音 并组词", 0},
        {"actDuoYinZ_Export_ZiLiao", "输出资料", 1},
        {"actClearData", "清空 录入框", 0},
        {"actSaveData", "保存当前 编辑数据", 0},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.name);
        QAction* a = action(row.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(a->data().toInt(), row.tag);
    }
    // The large buttons run their actions; the 数据操作 items stand on both tabs.
    EXPECT_EQ(child<QToolButton>("btn1")->defaultAction(), action("actCiYu_Export_Juan_HanZi"));
    EXPECT_EQ(child<QToolButton>("btn5")->defaultAction(), action("actDuoYinZ_Export_ZiLiao"));
    // btn7 exists on both tabs, so it is looked up under the polyphonic tab to prove that copy
    // also saves.
    EXPECT_EQ(child<QWidget>("rbnTabDuoYinZ")->findChild<QToolButton*>(QStringLiteral("btn7"))->defaultAction(),
              action("actSaveData"));
    // 68 px is the fixed width of both the large export buttons and the data-operation buttons.
    EXPECT_EQ(child<QToolButton>("btn1")->width(), 68);
    EXPECT_EQ(child<QToolButton>("btn6")->width(), 68);
}

TEST_F(MainWindowTest, QuickAccessButtonsInOrderAndColoursDoNothing)
{
    auto* quick = child<QWidget>("barQuick");
    ASSERT_NE(quick, nullptr);
    QList<QToolButton*> buttons = quick->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QStringList order;
    // Name and tooltip are joined so one comparison checks both, in on-screen order.
    for (QToolButton* b : buttons)
        order << b->objectName() + QLatin1Char(':') + b->toolTip();
    EXPECT_EQ(order, (QStringList{QStringLiteral("btnBlack:黑色"), QStringLiteral("btnSilver:银色"),
                                  QStringLiteral("btnBlue:蓝色"), QStringLiteral("btnCamera:棕色"),
                                  QStringLiteral("btn8:优化数据库")}));

    // Text in the box shows that the colour buttons leave the entry untouched.
    typeInBox(QStringLiteral("abc"));
    // The application style sheet is captured so the test can show the colour buttons do not
    // change it.
    const QString styleSheet = qApp->styleSheet();
    for (const char* name : {"btnBlack", "btnSilver", "btnBlue", "btnCamera"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(child<QToolButton>(name), Qt::LeftButton);
    }
    // Lets any queued reaction to the clicks run before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(qApp->styleSheet(), styleSheet);
    EXPECT_EQ(m_window->entryText(), QStringLiteral("abc"));
    // The list is neither reloaded into a different state nor reordered by the clicks.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W2"), QStringLiteral("W1")}));
}

TEST_F(MainWindowTest, ApplicationButtonOpensTheBackstageAndBackReturns)
{
    // pnlBody switches between the normal body and the backstage view.
    auto* body = child<QStackedWidget>("pnlBody");
    auto* backstage = child<BackstageView>("bgViewMain");
    EXPECT_FALSE(backstage->isVisible());
    QTest::mouseClick(ribbon()->applicationButton(), Qt::LeftButton);
    EXPECT_EQ(body->currentWidget(), backstage);
    EXPECT_TRUE(backstage->isVisible());
    EXPECT_EQ(child<QPushButton>("btnBackup")->text(), QStringLiteral("备份数据"));
    EXPECT_EQ(child<QPushButton>("btnRestore")->text(), QStringLiteral("还原数据"));
    // The help page is the one showing when the backstage opens.
    EXPECT_TRUE(child<QWidget>("bgViewTabHelp")->isVisible());
    EXPECT_TRUE(child<QWidget>("wbHelpHost")->isVisible());

    // The back button returns to the body page, so the ribbon and grid are visible again.
    QTest::mouseClick(child<QToolButton>("btnBackstageBack"), Qt::LeftButton);
    EXPECT_FALSE(backstage->isVisible());
    EXPECT_TRUE(ribbon()->isVisible());
    EXPECT_TRUE(grid()->isVisible());
}

TEST_F(MainWindowTest, GridShowsFiveColumnsAndNeverTheHiddenTwo)
{
    QHeaderView* header = grid()->horizontalHeader();
    const struct
    {
        int column;
        const char* title;
        bool hidden;
    } expected[] = {
        {EntryListModel::ColID, "", true},        {EntryListModel::ColOpen, "*", false},
        {EntryListModel::ColRiQi, "日期", false}, {EntryListModel::ColBiaoTi, "标题", false},
        {EntryListModel::ColFenLei, "", true},    {EntryListModel::ColNeiRongPreview, "内容", false},
        {EntryListModel::ColDel, "*", false},
    };
    // Hidden they stay, through reloads of every kind.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& column : expected) {
            SCOPED_TRACE(column.column);
            EXPECT_EQ(gridModel()->headerData(column.column, Qt::Horizontal).toString(),
                      QString::fromUtf8(column.title));
            EXPECT_EQ(grid()->isColumnHidden(column.column), column.hidden);
            // Every column has a fixed resize mode, so the user cannot drag a column to a new
            // width.
            EXPECT_EQ(header->sectionResizeMode(column.column), QHeaderView::Fixed);
        }
        if (round == 0)
            switchTo(1);
        if (round == 1) {
            typeInBox(QStringLiteral("新词"));
            // The save action prompts for a title; this queued input is its answer.
            m_dialogs.inputs.push_back(QStringLiteral("新"));
            action("actSaveData")->trigger();
        }
    }
    // No column customisation is offered anywhere.
    EXPECT_EQ(header->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(header->sectionsMovable());
    // The grid itself keeps the default context menu policy but carries no actions, so there is
    // nothing for a menu to show.
    EXPECT_EQ(grid()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_TRUE(grid()->actions().isEmpty());
}

TEST_F(MainWindowTest, VisibleColumnsShareTheGridWidthInProportion)
{
    // The second round has rows enough for the vertical scroll bar, which narrows the viewport.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The viewport width is read anew each round because the scroll bar takes part of it in
        // round 1.
        const int width = grid()->viewport()->width();
        // 108 : 97 : 128 : 41 : 74 of 448.
        EXPECT_NEAR(grid()->columnWidth(EntryListModel::ColOpen), width * 108 / 448, 1);
        EXPECT_NEAR(grid()->columnWidth(EntryListModel::ColBiaoTi), width * 128 / 448, 1);
        // The sum must hit the viewport width exactly, so rounding remainders are absorbed by some
        // column rather than left as a gap.
        int total = 0;
        for (int column = 0; column < EntryListModel::ColumnCount; ++column)
            if (!grid()->isColumnHidden(column))
                total += grid()->columnWidth(column);
        EXPECT_EQ(total, width);
        EXPECT_EQ(grid()->verticalScrollBar()->isVisible(), round == 1);
        // The second round only measures; it must not insert again.
        if (round == 1)
            break;
        // Sixty more mode-0 rows are inserted straight into the database, which is enough to need
        // a vertical scroll bar.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(InsertEntry(m_dbPath, QStringLiteral("X%1").arg(i), QStringLiteral("2023-01-01"),
                                    QStringLiteral("多"), 0, QStringLiteral("x")));
        // Switching modes away and back reloads the list from the database.
        switchTo(1);
        switchTo(0);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid()->verticalScrollBar()->isVisible());
    }
}

TEST_F(MainWindowTest, SplitterStartsAt450AndDraggingResizesTheList)
{
    auto* splitter = child<QSplitter>("split1");
    // The grid starts 450 px wide, with a 4 px splitter handle.
    EXPECT_EQ(grid()->width(), 450);
    EXPECT_EQ(splitter->handleWidth(), 4);
    const int boxWidth = child<QGroupBox>("grpMain")->width();

    // handle(1) is the first handle the user can drag; handle 0 sits before the first widget and
    // is never shown.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    // The events are sent straight to the handle; mapToGlobal supplies the screen position that
    // QSplitterHandle uses to track the drag.
    QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(handle, &press);
    const QPoint end = start - QPoint(100, 0);
    // A move carries no button of its own, but the left button is reported as held, so the
    // splitter treats it as a drag.
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(handle, &release);

    // Dragging 100 px to the left widens the grid by 100 px and narrows the entry group box by the
    // same amount, so the grid sits right of the handle.
    EXPECT_EQ(grid()->width(), 550);
    EXPECT_EQ(child<QGroupBox>("grpMain")->width(), boxWidth - 100);
}

TEST_F(MainWindowTest, StatusBarShowsOneFixedPanel)
{
    auto* panel = child<QLabel>("rbnStatusMainPanel");
    // The status panel is a 400 px label with an 11 px font, placed directly in the status bar.
    EXPECT_EQ(panel->width(), 400);
    EXPECT_EQ(panel->font().pixelSize(), 11);
    EXPECT_FALSE(panel->text().isEmpty());
    EXPECT_EQ(panel->parentWidget(), child<QStatusBar>("rbnStatusMain"));
}

TEST_F(MainWindowTest, FontsOfWindowAndEntryBox)
{
    EXPECT_EQ(m_window->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(m_window->font().pixelSize(), 13);
    EXPECT_EQ(box()->font().family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(box()->font().pixelSize(), 16);
}

// ---- Modes ----------------------------------------------------------------------------------

TEST_F(MainWindowTest, SwitchingModesChangesPageHintAndListButNeverTheEntryBox)
{
    typeInBox(QStringLiteral("第一行"));
    // Return in the box gives a line break; entryText reports it as CRLF, as the expected text
    // shows.
    QTest::keyClick(box(), Qt::Key_Return);
    // The trailing space is part of the text and must survive every switch below.
    TypeText(box(), QStringLiteral("第二行 "));
    const QString typed = QStringLiteral("第一行\r\n第二行 ");
    ASSERT_EQ(m_window->entryText(), typed);

    const struct
    {
        int mode;
        const char* page;
        QString hint;
        QStringList ids;
    } steps[] = {
        {1, "tsLuRu", HintDuoYinZ, {QStringLiteral("P1")}},
        {0, "tsLuRu", HintCiYu, {QStringLiteral("W2"), QStringLiteral("W1")}},
        {2, "tsQuilmet", HintCiYu, {}},
        {1, "tsLuRu", HintDuoYinZ, {QStringLiteral("P1")}},
        {2, "tsQuilmet", HintDuoYinZ, {}},
        {0, "tsLuRu", HintCiYu, {QStringLiteral("W2"), QStringLiteral("W1")}},
        {1, "tsLuRu", HintDuoYinZ, {QStringLiteral("P1")}},
    };
    // n numbers the steps for SCOPED_TRACE, since a mode appears in several steps.
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(n++);
        switchTo(step.mode);
        EXPECT_EQ(child<QStackedWidget>("pcMain")->currentWidget(), child<QWidget>(step.page));
        EXPECT_EQ(child<QGroupBox>("grpMain")->title(), step.hint);
        EXPECT_EQ(shownIds(), step.ids);
        // QStringList::value(0) yields an empty string for an empty list, so in mode 2 the
        // expected current id is empty.
        EXPECT_EQ(currentId(), step.ids.value(0));
        // Switching modes never touches the box, whatever the order of the switches.
        EXPECT_EQ(m_window->entryText(), typed);
    }
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(MainWindowTest, EmptyListPaintsItsEmptyText)
{
    // The grid draws this text when it has no rows.
    EXPECT_EQ(grid()->emptyText(), QStringLiteral("<没有任何记录>"));
    switchTo(2);
    switchTo(1);
    // Deleting the polyphonic rows behind the window's back and then switching away and back makes
    // the grid reload an empty list.
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where FenLei=1"));
    switchTo(0);
    switchTo(1);
    ASSERT_EQ(gridModel()->rowCount(), 0);

    // An empty table paints nothing of its own: all ink is the text, centred in the first row's strip.
    const QImage image = grid()->viewport()->grab().toImage();
    // A pixel near the bottom-right corner, far from any text, is taken as the background colour.
    const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
    // The first 40 px, or the whole image if it is shorter, count as the first row's strip where
    // the text may appear.
    const int strip = qMin(image.height(), 40);
    int ink = 0;
    int inkBelow = 0;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background)
                continue;
            // Any ink below the strip would mean the empty table paints grid lines or rows of its
            // own.
            if (y >= strip) {
                ++inkBelow;
                continue;
            }
            ++ink;
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(inkBelow, 0);
    // The left margin is compared with the right margin; with a 400 px image, ink from x=150 to
    // x=249 leaves 150 px on each side, a difference of 0.
    EXPECT_LE(qAbs(left - (image.width() - 1 - right)), 4) << left << " " << right << " of " << image.width();
}

TEST_F(MainWindowTest, HeadersSortByDateAndTitleOnly)
{
    // W3 is dated a month before W1, so it sorts last by date but the titles give a different
    // order.
    insert("W3", "2024-02-01", "阿姨", 0, QStringLiteral("阿姨"));
    switchTo(1);
    // The mode round trip reloads the list so W3 appears.
    switchTo(0);
    ASSERT_EQ(shownTitles(), (QStringList{QStringLiteral("夏天"), QStringLiteral("春天"), QStringLiteral("阿姨")}));
    // The second argument selects the Open column's button: 0 opens the entry, 1 appends it.
    clickOpen(rowOf(QStringLiteral("W1")), 0);
    ASSERT_EQ(currentId(), QStringLiteral("W1"));

    QHeaderView* header = grid()->horizontalHeader();
    const auto clickHeader = [header](int column) {
        // The click lands in the middle of the section, in the header viewport's coordinates.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    clickHeader(EntryListModel::ColBiaoTi);
    // The first title order is not pinned; the test only requires the second click to reverse it.
    const QStringList byTitle = shownTitles();
    clickHeader(EntryListModel::ColBiaoTi);
    QStringList reversed = byTitle;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(shownTitles(), reversed);
    EXPECT_NE(byTitle, shownTitles());

    clickHeader(EntryListModel::ColRiQi);
    // The first click on the date header sorts ascending: W3 (2024-02-01), W1 (2024-03-01), then
    // W2.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W3"), QStringLiteral("W1"), QStringLiteral("W2")}));
    // The current entry stays current through sorting, and the grid shows it so.
    EXPECT_EQ(currentId(), QStringLiteral("W1"));
    // W1 moved from row 1 to row 1 by chance here, but the grid's current index must track the
    // entry, not a fixed row.
    EXPECT_EQ(grid()->currentIndex().row(), 1);

    // Clicks on the button and preview columns neither sort nor move the sort indicator off the
    // date column.
    for (int column :
         {int(EntryListModel::ColOpen), int(EntryListModel::ColNeiRongPreview), int(EntryListModel::ColDel)}) {
        SCOPED_TRACE(column);
        clickHeader(column);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W3"), QStringLiteral("W1"), QStringLiteral("W2")}));
        EXPECT_EQ(header->sortIndicatorSection(), int(EntryListModel::ColRiQi));
    }
    // A header click must not fire the Open or Del button of a row.
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// ---- Clear and save -------------------------------------------------------------------------

TEST_F(MainWindowTest, ClearAsksAndEmptiesOnlyOnYes)
{
    typeInBox(QStringLiteral("春天"));
    // The answers queue replies to the confirmation question; No leaves the box as it was.
    m_dialogs.answers = {false};
    action("actClearData")->trigger();
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天"));
    m_dialogs.answers = {true};
    action("actClearData")->trigger();
    EXPECT_EQ(m_window->entryText(), QString());
    // Each question is recorded as caption and text joined by a bar, once per trigger.
    EXPECT_EQ(m_dialogs.questions,
              (QStringList{QStringLiteral("提示|确认要清除吗?"), QStringLiteral("提示|确认要清除吗?")}));
}

// Runs the save test once in mode 0 and once in mode 1.
class SaveInModeTest : public MainWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SaveInModeTest, NewEntryIsCurrentWithTodaysDateAndOnlyInItsMode)
{
    const int mode = GetParam();
    switchTo(mode);
    // Leading and trailing blank lines, spaces and a tab surround two lines of content.
    const QString typed = QStringLiteral("\r\n  \t计划,划船\r\n长大,长短  \r\n\r\n");
    EntryText::toBox(box(), typed);
    // The title contains a space and a quote and must be stored as typed.
    m_dialogs.inputs.push_back(QStringLiteral("我的 '标题'"));
    action("actSaveData")->trigger();

    // The prompt is recorded as caption, label and default text; the default title is the third
    // part.
    EXPECT_EQ(m_dialogs.prompts, QStringList{QStringLiteral("标题(关键字)|请输入:|自录内容")});
    const QString id = currentId();
    // The generated id is 30 characters long, while the seeded ids are short.
    ASSERT_EQ(id.size(), 30);
    EXPECT_TRUE(shownIds().contains(id));
    EXPECT_EQ(grid()->currentIndex().row(), rowOf(id));
    const std::optional<Stored> row = stored(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->riQi, today());
    EXPECT_EQ(row->biaoTi, QStringLiteral("我的 '标题'"));
    EXPECT_EQ(row->fenLei, mode);
    // Stored without the surrounding blanks; the box keeps them.
    EXPECT_EQ(row->lumoNR, QStringLiteral("计划,划船\r\n长大,长短"));
    EXPECT_EQ(m_window->entryText(), typed);
    EXPECT_EQ(gridModel()->index(rowOf(id), EntryListModel::ColRiQi).data().toString(), today());

    // 1 - mode is the other data mode, so the new entry must be absent there.
    switchTo(1 - mode);
    EXPECT_FALSE(shownIds().contains(id));
    switchTo(mode);
    EXPECT_TRUE(shownIds().contains(id));
    EXPECT_TRUE(m_dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveInModeTest, ::testing::Values(0, 1));

TEST_F(MainWindowTest, SaveWithOnlyBlanksWarnsAndAsksNothing)
{
    // The empty string, spaces, blank lines with a tab, and a control character (U+001F) with a
    // space all count as nothing to save.
    const QString blanks[] = {QString(), QStringLiteral("   "), QStringLiteral(" \r\n\t\r\n "),
                              QString(QChar(0x1F)) + QLatin1Char(' ')};
    for (const QString& text : blanks) {
        SCOPED_TRACE(text.toStdString());
        m_dialogs.messages.clear();
        EntryText::toBox(box(), text);
        action("actSaveData")->trigger();
        EXPECT_EQ(m_dialogs.warnings(), QStringList{QStringLiteral("没有要储存的内容!")});
        EXPECT_EQ(m_dialogs.messages.at(0).caption, QStringLiteral("提示"));
    }
    EXPECT_TRUE(m_dialogs.prompts.isEmpty());
    // Still only the three seeded entries.
    EXPECT_EQ(entryCount(), 3);
}

// The ideographic space U+3000 counts as content for saving, though the export check treats it as
// a separator.
TEST_F(MainWindowTest, IdeographicSpaceIsContent)
{
    EntryText::toBox(box(), QStringLiteral("\u3000"));
    m_dialogs.inputs.push_back(QStringLiteral("空格"));
    action("actSaveData")->trigger();
    EXPECT_TRUE(m_dialogs.warnings().isEmpty());
    EXPECT_EQ(stored(currentId())->lumoNR, QStringLiteral("\u3000"));
}

TEST_F(MainWindowTest, TitlePromptAnswers)
{
    const struct
    {
        std::optional<QString> answer;
        bool saved;
        QString title;
    } cases[] = {
        {std::nullopt, true, QStringLiteral("自录内容")}, // Cancel or the close box
        {QStringLiteral("秋天"), true, QStringLiteral("秋天")},
        {QStringLiteral("  "), true, QStringLiteral("  ")}, // not trimmed
        {QString(), false, QString()},                      // emptied and OK: nothing saved
    };
    typeInBox(QStringLiteral("秋天,落叶"));
    // Each case starts from W1 being current, so the check can tell whether the current entry
    // changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        clickOpen(rowOf(QStringLiteral("W1")), 0);
        ASSERT_EQ(currentId(), QStringLiteral("W1"));
        // Opening W1 replaced the box, so the text to save is put back.
        EntryText::toBox(box(), QStringLiteral("秋天,落叶"));
        const int before = entryCount();
        m_dialogs.inputs.push_back(c.answer);
        action("actSaveData")->trigger();
        // Only an answer emptied and confirmed saves nothing.
        EXPECT_EQ(entryCount(), before + (c.saved ? 1 : 0));
        if (c.saved) {
            EXPECT_EQ(stored(currentId())->biaoTi, c.title);
            EXPECT_NE(currentId(), QStringLiteral("W1"));
        } else {
            // The list was read again; the row current before stays current.
            EXPECT_EQ(currentId(), QStringLiteral("W1"));
        }
    }
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(MainWindowTest, SaveWithoutTitleStillRefreshesTheList)
{
    // W9 is inserted behind the window's back with a future date, so it shows up first once the
    // list is read again.
    insert("W9", "2030-01-01", "别处加的", 0, QStringLiteral("x"));
    EXPECT_FALSE(shownIds().contains(QStringLiteral("W9")));
    typeInBox(QStringLiteral("春天"));
    // An empty title saves nothing, but the list is reloaded all the same.
    m_dialogs.inputs.push_back(QString());
    action("actSaveData")->trigger();
    EXPECT_EQ(shownIds().value(0), QStringLiteral("W9"));
}

TEST_F(MainWindowTest, SavingTheSameTextTwiceMakesTwoEntries)
{
    typeInBox(QStringLiteral("春天"));
    // No title answer is queued; both saves still add a row, so the count goes from the three
    // seeded entries to 5.
    action("actSaveData")->trigger();
    const QString first = currentId();
    action("actSaveData")->trigger();
    // Each save gets a new id, so the second entry is a new row.
    EXPECT_NE(currentId(), first);
    EXPECT_EQ(entryCount(), 5);
}

// ---- Row commands ---------------------------------------------------------------------------

TEST_F(MainWindowTest, OpenReplacesTheBoxWithoutAsking)
{
    // Unsaved text is replaced without a confirmation question.
    typeInBox(QStringLiteral("未保存的"));
    clickOpen(rowOf(QStringLiteral("W2")), 0);
    EXPECT_EQ(currentId(), QStringLiteral("W2"));
    EXPECT_EQ(m_window->entryText(), QStringLiteral("夏天\r\n荷花"));
    // entryText uses CRLF while the widget holds plain newlines.
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("夏天\n荷花"));
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
}

// What was typed and not saved is one Ctrl+Z away after 打开, and Ctrl+Shift+Z opens the entry again.
TEST_F(MainWindowTest, CtrlZAfterOpenBringsBackTheTypedText)
{
    typeInBox(QStringLiteral("秋天，落叶"));
    QTest::keyClick(box(), Qt::Key_Return);
    typeInBox(QStringLiteral("未保存的"));
    clickOpen(rowOf(QStringLiteral("W2")), 0);
    ASSERT_EQ(m_window->entryText(), QStringLiteral("夏天\r\n荷花"));
    // After opening, the cursor is at the start of the box.
    EXPECT_EQ(box()->textCursor().position(), 0);

    // The shortcut only reaches the box when it has focus.
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
    // One undo restores everything typed before the open, including the line break.
    EXPECT_EQ(m_window->entryText(), QStringLiteral("秋天，落叶\r\n未保存的"));
    QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_window->entryText(), QStringLiteral("夏天\r\n荷花"));
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
}

TEST_F(MainWindowTest, OpenReadsTheDatabaseEachTime)
{
    // The stored content is changed directly with bound parameters, leaving the loaded list as it
    // was.
    ExecuteSQL(m_dm->conMain, QStringLiteral("update lumo set LumoNR=? where ID=?"), {QStringLiteral("改过了"), QStringLiteral("W1")});
    clickOpen(rowOf(QStringLiteral("W1")), 0);
    // Open reads the content from the database, not from the list model.
    EXPECT_EQ(m_window->entryText(), QStringLiteral("改过了"));
}

TEST_F(MainWindowTest, AppendAddsSpaceLineBreakAndContent)
{
    const struct
    {
        QString before;
        QString after;
    } cases[] = {
        {QString(), QStringLiteral(" \r\n春天,花朵")},
        {QStringLiteral("夏天"), QStringLiteral("夏天 \r\n春天,花朵")},
        {QStringLiteral("夏天\r\n"), QStringLiteral("夏天\r\n \r\n春天,花朵")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        EntryText::toBox(box(), c.before);
        clickOpen(rowOf(QStringLiteral("W1")), 1);
        EXPECT_EQ(m_window->entryText(), c.after);
    }
}

TEST_F(MainWindowTest, TypingIntoThePreviewIsNotKept)
{
    auto* preview = child<QPlainTextEdit>("mmoPopup");
    // Clicking the preview cell drops down a popup holding the row's content.
    clickCell(rowOf(QStringLiteral("W1")), EntryListModel::ColNeiRongPreview);
    ASSERT_TRUE(preview->isVisible());
    preview->moveCursor(QTextCursor::End);
    // Typing into the popup changes neither the popup's text as read back nor the stored row.
    TypeText(preview, QStringLiteral("秋天"));
    EXPECT_EQ(EntryText::fromBox(preview), QStringLiteral("春天,花朵")) << "the preview only shows";
    // The popup is a separate window and is closed by hiding it.
    preview->window()->hide();
    EXPECT_EQ(stored(QStringLiteral("W1"))->lumoNR, QStringLiteral("春天,花朵"));
    clickCell(rowOf(QStringLiteral("W1")), EntryListModel::ColNeiRongPreview);
    EXPECT_EQ(EntryText::fromBox(preview), QStringLiteral("春天,花朵"));
    preview->window()->hide();
}

TEST_F(MainWindowTest, AnEmptyTitleShowsAsAnEmptyCell)
{
    insert("W3", "2024-06-01", "", 0, QStringLiteral("秋天"));
    // GetData reloads the list directly, without a mode switch.
    m_window->GetData();
    // W3, dated 2024-06-01, is newest and so comes first.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W3"), QStringLiteral("W2"), QStringLiteral("W1")}));
    const QVariant title = gridModel()->index(rowOf(QStringLiteral("W3")), EntryListModel::ColBiaoTi).data();
    // The empty title is shown as an empty string, not a placeholder.
    EXPECT_EQ(title.toString(), QString());
    EXPECT_EQ(shownTitles(), (QStringList{QString(), QStringLiteral("夏天"), QStringLiteral("春天")}));
}

TEST_F(MainWindowTest, PreviewDropsDownTheRowsContent)
{
    auto* preview = child<QPlainTextEdit>("mmoPopup");
    clickCell(rowOf(QStringLiteral("W1")), EntryListModel::ColNeiRongPreview);
    // Clicking the preview cell also makes that row current.
    EXPECT_EQ(currentId(), QStringLiteral("W1"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(EntryText::fromBox(preview), QStringLiteral("春天,花朵"));
    EXPECT_TRUE(preview->window()->windowFlags().testFlag(Qt::Popup));
    preview->window()->hide();

    clickCell(rowOf(QStringLiteral("W2")), EntryListModel::ColNeiRongPreview);
    EXPECT_EQ(EntryText::fromBox(preview), QStringLiteral("夏天\r\n荷花"));
    // Showing the preview leaves the entry box empty.
    EXPECT_EQ(m_window->entryText(), QString());
    preview->window()->hide();
}

TEST_F(MainWindowTest, DeleteAsksAndRemovesOnlyOnYes)
{
    const int row = rowOf(QStringLiteral("W1"));
    m_dialogs.answers = {false};
    // The second argument picks the Del column's button: 0 deletes, 1 modifies.
    clickDel(row, 0);
    // The question quotes the title of the row clicked.
    EXPECT_EQ(m_dialogs.questions, QStringList{QStringLiteral("提示|是否确认要删除当前记录“春天”?")});
    EXPECT_TRUE(stored(QStringLiteral("W1")));
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W2"), QStringLiteral("W1")}));

    m_dialogs.answers = {true};
    clickDel(row, 0);
    EXPECT_FALSE(stored(QStringLiteral("W1")));
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("W2")});
    EXPECT_EQ(entryCount(), 2);
    // After the delete, W2 is the only row and is current.
    EXPECT_EQ(currentId(), QStringLiteral("W2"));
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(MainWindowTest, DeleteQuestionNamesTheClickedRowsTitle)
{
    // W3 has an empty title, W4 a title with a space in it.
    insert("W3", "2024-06-01", "", 0, QStringLiteral("秋天"));
    insert("W4", "2024-07-01", "二年级 上", 0, QStringLiteral("冬天"));
    m_window->GetData();
    const struct
    {
        const char* id;
        const char* question;
    } cases[] = {
        {"W1", "是否确认要删除当前记录“春天”?"},
        {"W4", "是否确认要删除当前记录“二年级 上”?"},
        // No title to name: the question as it stands, without empty quotes.
        {"W3", "是否确认要删除当前记录?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The questions list is cleared so each case checks one question only.
        m_dialogs.questions.clear();
        clickDel(rowOf(QString::fromUtf8(c.id)), 0);
        EXPECT_EQ(m_dialogs.questions, QStringList{QStringLiteral("提示|") + QString::fromUtf8(c.question)});
        // No Yes answer is queued, so each entry is still stored after its question.
        EXPECT_TRUE(stored(QString::fromUtf8(c.id)));
    }
}

TEST_F(MainWindowTest, DeleteOnAnEmptyListAsksNothing)
{
    switchTo(2);
    // The polyphonic rows are deleted while mode 2 is shown, and switching to mode 1 loads an
    // empty list.
    ExecuteSQL(m_dm->conMain, QStringLiteral("delete from lumo where FenLei=1"));
    switchTo(1);
    ASSERT_EQ(gridModel()->rowCount(), 0);
    // The handler is called directly with no sender, because an empty grid has no button to click.
    m_window->grdColDelPropertiesButtonClick(nullptr, 0);
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    EXPECT_TRUE(m_dialogs.messages.empty());
    // W1 and W2 remain, so nothing was deleted.
    EXPECT_EQ(entryCount(), 2);
}

TEST_F(MainWindowTest, ClickingAButtonMakesItsRowCurrentFirst)
{
    // W2 is current before the click, so the test can tell which row the delete acts on.
    ASSERT_EQ(currentId(), QStringLiteral("W2"));
    m_dialogs.answers = {true};
    clickDel(rowOf(QStringLiteral("W1")), 0);
    // The clicked row went, not the row that was current before.
    EXPECT_TRUE(stored(QStringLiteral("W2")));
    EXPECT_FALSE(stored(QStringLiteral("W1")));
}

TEST_F(MainWindowTest, ModifyOkWritesTheChangeAndRefreshes)
{
    insert("W9", "2030-01-01", "别处加的", 0, QStringLiteral("x"));
    // WhenModal registers a handler that runs on the edit dialog once it is shown modally, and
    // clicking the row's second Del-column button opens it.
    WhenModal<TfrmNeiRong_Edit>([](TfrmNeiRong_Edit* dialog) {
        auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("txtEdtBiaoTi"));
        // The title is selected first so the typed text replaces it.
        title->selectAll();
        TypeText(title, QStringLiteral("春天来了"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    clickDel(rowOf(QStringLiteral("W1")), 1);

    const std::optional<Stored> row = stored(QStringLiteral("W1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->biaoTi, QStringLiteral("春天来了"));
    // Only the title changes; date, mode and content keep their stored values.
    EXPECT_EQ(row->riQi, QStringLiteral("2024-03-01"));
    EXPECT_EQ(row->fenLei, 0);
    EXPECT_EQ(row->lumoNR, QStringLiteral("春天,花朵"));
    // The reload after OK also picks up W9, added behind the window's back.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W9"), QStringLiteral("W2"), QStringLiteral("W1")}));
    EXPECT_EQ(gridModel()->index(rowOf(QStringLiteral("W1")), EntryListModel::ColBiaoTi).data().toString(),
              QStringLiteral("春天来了"));
    // The edited row stays current through the reload.
    EXPECT_EQ(currentId(), QStringLiteral("W1"));
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(MainWindowTest, ModifyOkWithoutChangeWritesNothingButRefreshes)
{
    // countUpdates starts the count that updates() reads back below.
    countUpdates();
    insert("W9", "2030-01-01", "别处加的", 0, QStringLiteral("x"));
    WhenModal<TfrmNeiRong_Edit>([](TfrmNeiRong_Edit* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    clickDel(rowOf(QStringLiteral("W1")), 1);
    // OK with no change writes nothing, yet the list is reloaded, as W9 shows.
    EXPECT_EQ(updates(), 0);
    EXPECT_TRUE(shownIds().contains(QStringLiteral("W9")));
}

TEST_F(MainWindowTest, ModifyCancelAndCloseBoxWriteNothingAndDoNotRefresh)
{
    countUpdates();
    insert("W9", "2030-01-01", "别处加的", 0, QStringLiteral("x"));
    // Two ways to leave the dialog: the Cancel button and closing the window.
    const std::function<void(TfrmNeiRong_Edit*)> endings[] = {
        [](TfrmNeiRong_Edit* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        },
        [](TfrmNeiRong_Edit* dialog) { dialog->close(); },
    };
    int n = 0;
    for (const auto& ending : endings) {
        SCOPED_TRACE(n++);
        WhenModal<TfrmNeiRong_Edit>([ending](TfrmNeiRong_Edit* dialog) {
            auto* content = dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmoNeiRong"));
            // The content field needs focus for TypeText to reach it.
            content->setFocus();
            TypeText(content, QStringLiteral("改"));
            ending(dialog);
        });
        clickDel(rowOf(QStringLiteral("W1")), 1);
        EXPECT_EQ(stored(QStringLiteral("W1"))->lumoNR, QStringLiteral("春天,花朵"));
        // Neither ending reloads the list, so W9 stays unseen.
        EXPECT_FALSE(shownIds().contains(QStringLiteral("W9")));
    }
    EXPECT_EQ(updates(), 0);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// ---- Export ---------------------------------------------------------------------------------

class ExportTest : public MainWindowTest
{
protected:
    // The export runner is replaced before any test action; it records text, export type and kind
    // as one string and returns an empty string.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_window->setExportRunner([this](const QString& text, TExportType model, int kind) {
            // The export type is recorded as its integer: 0 for words, 1 for polyphonic.
            m_calls << QStringLiteral("%1|%2|%3").arg(text).arg(int(model)).arg(kind);
            return QString();
        });
    }
    QStringList m_calls;
};

// A text without a word would make a sheet of the header alone: it is refused as the empty box is, by every
// export command, while a polyphonic line of one word still goes to the sheet that says it prints nothing.
TEST_F(ExportTest, ATextWithoutWordsWarnsAndExportsNothing)
{
    const char* const actions[] = {"actCiYu_Export_Juan_HanZi", "actCiYu_Export_Juan_PinYin", "actCiYu_Export_ZiLiao",
                                   "actCiYu_Export_TianZiGe",   "actCiYu_Export_MiaoHong",    "actDuoYinZ_Export_Juan",
                                   "actDuoYinZ_Export_ZiLiao"};
    // Each text holds only blanks or separators: space, newline, commas, tab, the fullwidth comma
    // and U+3000.
    for (const QString& text : {QString(), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral(",,"),
                                QStringLiteral("\t，\u3000\n ,\t")}) {
        // setPlainText writes the widget directly, so the newline here is a plain newline.
        box()->setPlainText(text);
        for (const char* name : actions) {
            SCOPED_TRACE(testing::Message() << name << " on \"" << text.toStdString() << '"');
            m_dialogs.messages.clear();
            action(name)->trigger();
            EXPECT_EQ(m_dialogs.warnings(), QStringList{QStringLiteral("没有要输出的内容！")});
            EXPECT_EQ(m_dialogs.messages.at(0).caption, QStringLiteral("提示"));
        }
    }
    EXPECT_TRUE(m_calls.isEmpty());

    m_dialogs.messages.clear();
    box()->setPlainText(QStringLiteral("长大\t"));
    // A single polyphonic word, even with a trailing tab, is sent on to the runner.
    action("actDuoYinZ_Export_Juan")->trigger();
    // The text reaches the runner as typed, trailing tab included.
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("长大\t|1|0")});
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(ExportTest, EachActionUsesItsModelAndTagFromAnyTab)
{
    const struct
    {
        int tab;
        const char* button;
        const char* expected;
    } cases[] = {
        {0, "btn1", "计划,划船\r\n长大|0|0"}, {0, "btn2", "计划,划船\r\n长大|0|1"},
        {0, "btn3", "计划,划船\r\n长大|0|2"}, {1, "btn4", "计划,划船\r\n长大|1|0"},
        {1, "btn5", "计划,划船\r\n长大|1|1"}, {0, "btnTianZiGe_CiYu", "计划,划船\r\n长大|0|3"},
        {0, "btnMiaoHong_CiYu", "计划,划船\r\n长大|0|4"},
    };
    EntryText::toBox(box(), QStringLiteral("计划,划船\r\n长大"));
    // Clicking the date cell makes W1 current without the Open button, so the box keeps the text.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(gridModel()->index(1, EntryListModel::ColRiQi)).center());
    ASSERT_EQ(currentId(), QStringLiteral("W1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        m_calls.clear();
        // The mode is switched to the button's tab first, since a button only shows on its own
        // tab.
        switchTo(c.tab);
        const QStringList idsBefore = shownIds();
        const QString currentBefore = currentId();
        // The button is looked up within its tab, since some button names appear on more than one
        // tab.
        QTest::mouseClick(ribbon()->tab(c.tab)->findChild<QToolButton*>(QString::fromUtf8(c.button)), Qt::LeftButton);
        EXPECT_EQ(m_calls, QStringList{QString::fromUtf8(c.expected)});
        EXPECT_EQ(m_window->entryText(), QStringLiteral("计划,划船\r\n长大"));
        EXPECT_EQ(m_window->modeIndex(), c.tab);
        // An export neither reloads nor reorders the list, nor changes the current entry.
        EXPECT_EQ(shownIds(), idsBefore);
        EXPECT_EQ(currentId(), currentBefore);
    }
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(ExportTest, FailureIsShownAndTheWindowKeepsWorking)
{
    m_window->setExportRunner(
        [](const QString&, TExportType, int) -> QString { throw std::runtime_error("Word 出错了"); });
    typeInBox(QStringLiteral("春天"));
    action("actDuoYinZ_Export_Juan")->trigger();
    EXPECT_EQ(m_dialogs.errors(), QStringList{QStringLiteral("Word 出错了")});
    // The error box carries its own caption, unlike the warnings.
    EXPECT_EQ(m_dialogs.messages.at(0).caption, QStringLiteral("错误"));
    switchTo(1);
    // The list still loads after the failed export.
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天"));
}

// The real exporter into a documents folder of the test's own, with openers that are real processes.
class DocumentsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        // The documents folder is set inside the temporary folder.
        m_folder = m_temp.filePath(QStringLiteral("练习卷"));
        // The default documents folder lies in the test's home folder (no user-dirs.dirs there).
        m_env.set("HOME", QFile::encodeName(m_temp.path()))
            .set("XDG_CONFIG_HOME", QFile::encodeName(m_temp.filePath(QStringLiteral("config"))))
            .set("LUMO_NO_OPEN", "1");
        m_window->setDocumentsFolder(m_folder);
    }

    // The opener writes each path it is given to a log, and fails for documents with exitCode.
    void useOpener(int exitCode)
    {
        const QString script = m_temp.filePath(QStringLiteral("opener"));
        // The script appends its first argument to the log; for a .docx path it waits 0.2 s and
        // exits with exitCode, and any other path, such as a folder, falls through with status 0.
        writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(openerLog()) +
                               "'\ncase \"$1\" in *.docx) sleep 0.2; exit " + QByteArray::number(exitCode) +
                               ";; esac\n");
        // The script must be executable for the opener process to start it.
        ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The window is told to run this script and the no-open switch is removed.
        m_env.set("LUMO_OPENER", QFile::encodeName(script)).unset("LUMO_NO_OPEN");
    }
    QString openerLog() const { return m_temp.filePath(QStringLiteral("opened")); }
    QStringList opened() const
    {
        if (!QFile::exists(openerLog()))
            return {};
        // One path per line; SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromUtf8(readBytes(openerLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void waitForOpeners()
    {
        auto* documentOpener = m_window->findChild<DocumentOpener*>(QStringLiteral("documentOpener"));
        ASSERT_NE(documentOpener, nullptr);
        // Blocks on the event loop until every opener process has finished.
        while (documentOpener->running() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // One more pass delivers anything queued by the last process finishing, such as the
        // question after a failure.
        QCoreApplication::processEvents();
    }
    // Only .docx files count as saved documents.
    QStringList documents() const { return QDir(m_folder).entryList({QStringLiteral("*.docx")}, QDir::Files); }
    QString exportWords()
    {
        // The list before the export is kept so the new file can be found by difference; an empty
        // string means no new file appeared.
        const QStringList before = documents();
        EntryText::toBox(box(), QStringLiteral("春天,花朵,夏天"));
        action("actCiYu_Export_Juan_PinYin")->trigger();
        for (const QString& name : documents())
            if (!before.contains(name))
                return QDir(m_folder).filePath(name);
        return QString();
    }
    QLabel* savedLine() { return child<QLabel>("lblDocumentSaved"); }

    QTemporaryDir m_temp;
    ScopedEnvironment m_env;
    QString m_folder;
};

TEST_F(DocumentsTest, EachExportIsSavedAndTheStatusBarSaysWhereWithALinkToTheFolder)
{
    // The saved-line label is empty before the first export here because setDocumentsFolder was
    // given a folder.
    EXPECT_EQ(savedLine()->text(), QString());
    EntryText::toBox(box(), QStringLiteral("春天,花朵,夏天"));
    action("actCiYu_Export_Juan_PinYin")->trigger();
    switchTo(1);
    EntryText::toBox(box(), QStringLiteral("计划,划船"));
    action("actDuoYinZ_Export_Juan")->trigger();

    EXPECT_TRUE(m_dialogs.messages.empty()) << m_dialogs.messages.at(0).text.toStdString();
    const QStringList saved = documents();
    ASSERT_EQ(saved.size(), 2);
    // The second export, the polyphonic sheet, is the last one, and the label names it.
    const QString last = QDir(m_folder).filePath(saved.filter(QStringLiteral("多音字测试卷")).value(0));
    // The folder URL is fully encoded because the folder name has non-ASCII characters.
    EXPECT_EQ(savedLine()->text(), QStringLiteral("已保存到 %1　<a href=\"%2\">打开文件夹</a>")
                                       .arg(last, QUrl::fromLocalFile(m_folder).toString(QUrl::FullyEncoded)));
    EXPECT_TRUE(savedLine()->isVisible());
}

TEST_F(DocumentsTest, TheLinkOpensTheFolder)
{
    useOpener(0);
    exportWords();
    waitForOpeners();
    // The first opened path is the exported document.
    ASSERT_EQ(opened().size(), 1);
    // Emitting linkActivated stands in for a click on the label's link.
    emit savedLine()->linkActivated(QUrl::fromLocalFile(m_folder).toString(QUrl::FullyEncoded));
    waitForOpeners();
    // The folder is the second path the opener received.
    EXPECT_EQ(opened().value(1), m_folder);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(DocumentsTest, AnOpenerThatFailsOrIsMissingAsksOnceToOpenTheFolder)
{
    const struct
    {
        const char* name;
        std::optional<int> exitCode; // nullopt: no such program
        bool answer;
        bool expectedQuestion;
        bool expectedFolderOpened;
        bool expectedFolderError; // the missing opener cannot open the folder either
    } cases[] = {
        {"succeeds", 0, true, false, false, false},
        {"fails, folder wanted", 4, true, true, true, false},
        {"fails, folder not wanted", 4, false, true, false, false},
        {"missing", std::nullopt, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(openerLog());
        m_dialogs.questions.clear();
        m_dialogs.messages.clear();
        m_dialogs.answers = {c.answer};
        // The script is always written, then for the missing case LUMO_OPENER is pointed at a path
        // that does not exist.
        useOpener(c.exitCode.value_or(0));
        if (!c.exitCode)
            m_env.set("LUMO_OPENER", QFile::encodeName(m_temp.filePath(QStringLiteral("no-such-opener"))));
        const QString document = exportWords();
        ASSERT_FALSE(document.isEmpty());
        waitForOpeners();
        // A second wait covers an opener started in answer to the first one's failure, such as the
        // folder after a Yes.
        waitForOpeners();

        const QStringList expectedQuestions{
            QStringLiteral("提示|练习卷已保存为“%1”，但无法用默认程序打开它。\n要打开它所在的文件夹吗?").arg(document)};
        EXPECT_EQ(m_dialogs.questions, c.expectedQuestion ? expectedQuestions : QStringList());
        QStringList expectedOpened;
        // The document is logged only when the script exists and ran.
        if (c.exitCode)
            expectedOpened << document;
        if (c.expectedFolderOpened)
            expectedOpened << m_folder;
        EXPECT_EQ(opened(), expectedOpened);
        // The missing opener cannot open the folder either, which is reported as an error naming
        // the folder.
        EXPECT_EQ(m_dialogs.errors(),
                  c.expectedFolderError
                      ? QStringList{QStringLiteral("无法打开文件夹“%1”，请在文件管理器中打开它。").arg(m_folder)}
                      : QStringList());
    }
}

TEST_F(DocumentsTest, TheBackstageChoosesTheFolderThroughTheDialog)
{
    QStringList kept;
    // Records every folder the window reports through documentsFolderChanged.
    QObject::connect(m_window.get(), &TfrmLumo_Main::documentsFolderChanged, [&](const QString& folder) { kept << folder; });
    // The default folder derived from the temporary HOME.
    const QString defaultFolder = m_temp.filePath(QStringLiteral("Documents/Lumo练习卷"));
    const QString plain = m_temp.filePath(QStringLiteral("plain"));
    // A plain file at a path the dialog can return, to show a file is refused as a folder.
    writeBytes(plain, "not a folder");
    const QString chosen = m_temp.filePath(QStringLiteral("二年级"));
    const struct
    {
        const char* name;
        QString answer; // empty: Cancel
        QString expectedStart;
        QString expectedSetting;
        QStringList expectedKept;
        const char* expectedError;
    } cases[] = {
        {"cancelled", QString(), m_folder, m_folder, {}, nullptr},
        {"a new folder is made and kept", chosen, m_folder, chosen, {chosen}, nullptr},
        {"a file is refused", plain, chosen, chosen, {}, "无法建立文档文件夹“"},
        {"the default is kept as empty", defaultFolder, chosen, QString(), {QString()}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.messages.clear();
        m_dialogs.fileDialogs.clear();
        kept.clear();
        m_dialogs.fileNames.push_back(c.answer);
        child<QPushButton>("btnDocumentsFolder")->click();
        // The file dialog is recorded as kind, caption and starting folder.
        EXPECT_EQ(m_dialogs.fileDialogs, QStringList{QStringLiteral("folder|选择保存练习卷的文件夹|") + c.expectedStart});
        // Choosing the default folder stores an empty setting and reports an empty string.
        EXPECT_EQ(m_window->documentsFolder(), c.expectedSetting);
        EXPECT_EQ(kept, c.expectedKept);
        if (c.expectedError) {
            ASSERT_EQ(m_dialogs.errors().size(), 1);
            EXPECT_TRUE(m_dialogs.errors().at(0).startsWith(QString::fromUtf8(c.expectedError)));
        } else {
            EXPECT_TRUE(m_dialogs.messages.empty());
        }
    }
    // Choosing a folder that does not yet exist creates it.
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());
    // With an empty setting, the button's tooltip shows the default folder it stands for.
    EXPECT_EQ(child<QPushButton>("btnDocumentsFolder")->toolTip(), defaultFolder);
    // Before any export the label says where sheets will be saved rather than where one was saved.
    EXPECT_EQ(savedLine()->text(), QStringLiteral("练习卷将保存到 %1　<a href=\"%2\">打开文件夹</a>")
                                       .arg(defaultFolder, QUrl::fromLocalFile(defaultFolder).toString(QUrl::FullyEncoded)));

    // The next export goes to the default folder.
    exportWords();
    // Exactly one sheet lands in the default folder.
    EXPECT_EQ(QDir(defaultFolder).entryList({QStringLiteral("*.docx")}, QDir::Files).size(), 1);
}

// ---- Failures -------------------------------------------------------------------------------

TEST_F(MainWindowTest, DatabaseFailuresAreShownAndTheWindowKeepsWorking)
{
    // The connection is closed and pointed at a file that does not exist, so the next database
    // access fails.
    m_dm->conMain.close();
    m_dm->conMain.setDatabase(m_dir.filePath(QStringLiteral("gone.db")));

    switchTo(1);
    // Switching modes reports one error.
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    // The page and hint changed before the list failed.
    EXPECT_EQ(child<QGroupBox>("grpMain")->title(), HintDuoYinZ);

    typeInBox(QStringLiteral("计划"));
    m_dialogs.inputs.push_back(QStringLiteral("标题"));
    action("actSaveData")->trigger();
    // The failed save reports a second error and keeps the typed text.
    EXPECT_EQ(m_dialogs.errors().size(), 2);
    EXPECT_EQ(m_window->entryText(), QStringLiteral("计划"));

    // Pointing the connection back at the real file lets the next switch load the list again.
    m_dm->conMain.setDatabase(m_dbPath);
    switchTo(0);
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("W2"), QStringLiteral("W1")}));
    // The error count stays at 2, so the reload raised no new error.
    EXPECT_EQ(m_dialogs.errors().size(), 2);
}

TEST_F(MainWindowTest, ReadFailuresKeepTheBoxAndDropNothingDown)
{
    typeInBox(QStringLiteral("留着"));
    const int row = rowOf(QStringLiteral("W1"));
    // The list stays as loaded; reading an entry's content now fails.
    ExecuteSQL(m_dm->conMain, QStringLiteral("alter table lumo rename to lumo_gone"));
    clickOpen(row, 0);
    clickOpen(row, 1);
    clickCell(row, EntryListModel::ColNeiRongPreview);
    // One error each for open, append and preview.
    EXPECT_EQ(m_dialogs.errors().size(), 3);
    EXPECT_EQ(m_window->entryText(), QStringLiteral("留着"));
    // The popup is not shown when its content could not be read.
    EXPECT_FALSE(child<QPlainTextEdit>("mmoPopup")->isVisible());
}

} // namespace
