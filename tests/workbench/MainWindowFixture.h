/*
 * Builds the main-window fixture on DatabaseFixture: SetUp stores three rows, W1, P1 and W2, then
 * opens TfrmLumo_Main and waits until it is exposed. The helpers act through widgets found by
 * object name, clicking tabs and grid cells at computed points and sending key events. stored,
 * entryCount and updates read the table back through the TdmMain's conMain, so a test can compare
 * what the grid shows with what reached the file.
 */
#pragma once

#include "WorkbenchFixture.h"
#include "store/EntryListModel.h"
#include "workbench/list/EntryGridView.h"
#include "workbench/ribbon/RibbonBar.h"
#include "workbench/uLumo_Main.h"

#include <QAction>
#include <QDate>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabBar>

#include <memory>
#include <optional>

// The main window on a fresh database holding two word entries and one polyphonic entry, with the
// steps a user takes and what the grid and the table then hold.
struct Stored
{
    QString riQi;
    QString biaoTi;
    // Starts at -1, so a Stored not filled from a row differs from both fenLei values the fixture
    // inserts, 0 and 1.
    int fenLei = -1;
    QString lumoNR;
};

class MainWindowTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // P1 is inserted between W1 and W2 with the latest riQi, so insertion order and riQi order
        // differ; multi-line contents use CRLF.
        insert("W1", "2024-03-01", "春天", 0, QStringLiteral("春天,花朵"));
        insert("P1", "2024-05-01", "划", 1, QStringLiteral("计划,划船\r\n长大,长短"));
        insert("W2", "2024-04-01", "夏天", 0, QStringLiteral("夏天\r\n荷花"));
        openWindow();
    }

    // The window is destroyed here, while the TdmMain it was built from is still alive; fixture
    // members go only after TearDown.
    void TearDown() override { m_window.reset(); }

    void openWindow()
    {
        // Can be called again after m_window is reset, giving a new window on the same database,
        // as at a restart.
        m_window = std::make_unique<TfrmLumo_Main>(*m_dm, QStringLiteral("Pavex Lumo 测试"));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    template <typename T> T* child(const char* name)
    {
        T* found = m_window->findChild<T*>(QString::fromUtf8(name));
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function returning a value; a
        // missing child fails the test with its name and returns nullptr.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    RibbonBar* ribbon() { return child<RibbonBar>("rbnMain"); }
    EntryGridView* grid() { return child<EntryGridView>("grdLumo"); }
    QAbstractItemModel* gridModel() { return grid()->model(); }
    QPlainTextEdit* box() { return child<QPlainTextEdit>("mmoMain"); }
    QAction* action(const char* name) { return child<QAction>(name); }

    // Clicks the tab as the user does.
    void switchTo(int mode)
    {
        QTabBar* tabs = ribbon()->tabBar();
        // Clicks the centre of the tab's rectangle, so the switch goes through the tab bar's own
        // mouse handling.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(mode).center());
        ASSERT_EQ(ribbon()->activeTabIndex(), mode);
    }

    QStringList shownIds()
    {
        QStringList ids;
        for (int row = 0; row < gridModel()->rowCount(); ++row)
            ids << gridModel()->index(row, EntryListModel::ColID).data().toString();
        return ids;
    }

    QStringList shownTitles()
    {
        QStringList titles;
        for (int row = 0; row < gridModel()->rowCount(); ++row)
            titles << gridModel()->index(row, EntryListModel::ColBiaoTi).data().toString();
        return titles;
    }

    QString currentId() { return m_dm->qryModule.currentId(); }

    // Clicks button `button` of `count` in a button cell, then lets its command run.
    void clickCell(int row, int column, int button = 0, int count = 1)
    {
        EntryGridView* view = grid();
        const QRect cell = view->visualRect(gridModel()->index(row, column));
        ASSERT_TRUE(cell.isValid());
        // The button's horizontal midpoint: for count 2 on an 80-pixel cell, button 0 is at
        // left+20 and button 1 at left+60.
        const QPoint at(cell.left() + cell.width() * (2 * button + 1) / (2 * count), cell.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // Lets queued events and the command the click started run before the test checks the
        // result.
        QCoreApplication::processEvents();
    }
    void clickOpen(int row, int button) { clickCell(row, EntryListModel::ColOpen, button, 2); }
    void clickDel(int row, int button) { clickCell(row, EntryListModel::ColDel, button, 2); }

    // -1 when the id is not among the shown rows.
    int rowOf(const QString& id) { return int(shownIds().indexOf(id)); }

    void typeInBox(const QString& text)
    {
        box()->setFocus();
        TypeText(box(), text);
    }

    std::optional<Stored> stored(const QString& id)
    {
        QSqlQuery q = OpenQuery(m_dm->conMain, QStringLiteral("select RiQi,BiaoTi,FenLei,LumoNR from lumo where ID=?"), {id});
        // nullopt when no row has that ID.
        if (!q.next())
            return std::nullopt;
        return Stored{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
    }

    int entryCount()
    {
        QSqlQuery q = OpenQuery(m_dm->conMain, QStringLiteral("select count(*) from lumo"));
        // -1 when the query yields no row.
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Counts the UPDATEs that reach the table from now on.
    void countUpdates()
    {
        // The trigger runs once per updated row, so updates() counts changed rows, not UPDATE
        // statements.
        ExecuteSQL(m_dm->conMain, QStringLiteral("create table updates(n integer)"));
        ExecuteSQL(m_dm->conMain, 
            QStringLiteral("create trigger counted after update on lumo begin insert into updates values(1); end"));
    }
    int updates()
    {
        QSqlQuery q = OpenQuery(m_dm->conMain, QStringLiteral("select count(*) from updates"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    // The same yyyy-MM-dd form as the riQi values the fixture inserts.
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    std::unique_ptr<TfrmLumo_Main> m_window;
};
