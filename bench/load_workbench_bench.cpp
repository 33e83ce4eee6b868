// The main window under load, through its own commands, at two sizes ten times apart:
//   - 5,000 and 50,000 saved entries: the window shown with the list, mode switch, mode filter, moving to the last
//     row, deleting one entry, saving one more, sorting by title (BM_List*, argument: entries in the database);
//   - entry texts of 1 MB and 10 MB: saved from the entry box, opened into the entry box and into the edit dialog,
//     and exported as the word review sheet (BM_Big*, arguments: MB, shape).
//   load_workbench_bench [--benchmark_filter=...]    (offscreen, no page browsers, unless set otherwise)
// bench/load-cases.sh runs each case in its own process, so peak_MB is the case's own peak memory.
//
// Shapes of the large texts: 0, comma-separated words of 2-4 characters on one line; 1, the same broken into lines
// of about 60 characters; 2, long "words" of 106 characters, 3,276 a MB, few enough for one worksheet table (a list of
// short words this large has far more words than a table takes rows, and its export is refused with a message).
#include "BenchText.h"
#include "WidgetBenchMain.h"

#include "base/UserDialogs.h"
#include "store/EntryListModel.h"
#include "store/Sql.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "workbench/entry/EntryText.h"
#include "workbench/list/EntryGridView.h"
#include "workbench/list/HeaderFilter.h"
#include "workbench/list/uNeiRong_Edit.h"
#include "workbench/ribbon/RibbonBar.h"
#include "workbench/uLumo_Main.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Answers every prompt with its preset and every question with Yes; keeps the last message.
class QuietDialogs final : public IUserDialogs
{
public:
    void message(Kind, const QString&, const QString& text) override
    {
        lastMessage = text;
        ++messages;
    }
    bool question(const QString&, const QString&) override { return true; }
    QString inputBox(const QString&, const QString&, const QString& preset) override { return preset; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    int messages = 0;
    QString lastMessage;
};

struct SqliteCloser
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementCloser
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The entry table as the build lays it down, filled with `count` entries through one bound statement in one
// transaction: half per mode, dates over fifteen years, short word lists as content.
bool createDatabase(const QString& path, int count)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    if (!db || sqlite3_exec(db.get(), Sql::CreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "INSERT INTO lumo VALUES (?,?,?,?,?)", -1, &rawStatement, nullptr) != SQLITE_OK)
        return false;
    const std::unique_ptr<sqlite3_stmt, StatementCloser> insert(rawStatement);
    BenchText::Picker picker(7);
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QStringLiteral("2024%1ABCDEF0123456789A").arg(i, 10, 10, QLatin1Char('0')).toUtf8();
        const QByteArray date = QStringLiteral("20%1-%2-%3")
                                    .arg(10 + i % 15)
                                    .arg(1 + (i / 15) % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + (i / 180) % 28, 2, 10, QLatin1Char('0'))
                                    .toUtf8();
        const QByteArray title = QStringLiteral("第%1课 词语").arg(i).toUtf8();
        QString content;
        for (int w = 0; w < 12; ++w)
            content += (w ? QStringLiteral(",") : QString()) + QString::fromUtf16(picker.pick(BenchText::Words));
        const QByteArray text = content.toUtf8();
        sqlite3_bind_text(insert.get(), 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 4, i % 2);
        sqlite3_bind_text(insert.get(), 5, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return false;
        sqlite3_reset(insert.get());
    }
    return sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A database of `entries` entries in a temporary folder, the data module on it and the main window.
class Workbench
{
public:
    explicit Workbench(int entries) : m_entries(entries)
    {
        SetUserDialogs(&m_dialogs);
        if (!createDatabase(m_dir.filePath(QStringLiteral("Pavex_Lumo.db")), entries))
            std::fprintf(stderr, "could not create the database in %s\n", qUtf8Printable(m_dir.path()));
        m_dm = std::make_unique<TdmMain>();
        m_dm->DataModuleCreate(m_dir.path(), {});
    }
    ~Workbench()
    {
        m_window.reset();
        m_dm.reset();
        SetUserDialogs(nullptr);
    }

    int entries() const { return m_entries; }
    QString folder() const { return m_dir.path(); }

    TfrmLumo_Main& window()
    {
        if (!m_window)
            show();
        return *m_window;
    }
    // Creates and shows the window (its list loads when shown) and paints it once.
    void show()
    {
        m_window = std::make_unique<TfrmLumo_Main>(*m_dm, QStringLiteral("Lumo"));
        m_window->show();
        paint();
    }
    void closeWindow() { m_window.reset(); }

    EntryGridView& grid() { return *window().findChild<EntryGridView*>(QStringLiteral("grdLumo")); }
    QPlainTextEdit& box() { return *window().findChild<QPlainTextEdit*>(QStringLiteral("mmoMain")); }
    QAction& action(const char* name) { return *window().findChild<QAction*>(QString::fromLatin1(name)); }

    void paint()
    {
        grid().viewport()->repaint();
        box().viewport()->repaint();
        QCoreApplication::processEvents();
    }

    QuietDialogs& dialogs() { return m_dialogs; }
    TdmMain& dm() { return *m_dm; }

private:
    int m_entries;
    QTemporaryDir m_dir;
    QuietDialogs m_dialogs;
    std::unique_ptr<TdmMain> m_dm;
    std::unique_ptr<TfrmLumo_Main> m_window;
};

// One workbench at a time; a case that asks for another size gets a new one. Released before the application
// object goes, as the window must be.
std::unique_ptr<Workbench> instance;

Workbench& workbench(int entries)
{
    if (!instance || instance->entries() != entries) {
        instance.reset();
        instance = std::make_unique<Workbench>(entries);
    }
    instance->dialogs().messages = 0;
    instance->dialogs().lastMessage.clear();
    return *instance;
}

void finish(benchmark::State& state, Workbench& bench)
{
    state.counters["rows"] = bench.grid().model()->rowCount();
    state.counters["messages"] = bench.dialogs().messages;
    state.counters["peak_MB"] = BenchText::peakMemoryMB();
    if (bench.dialogs().messages > 0)
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(bench.dialogs().lastMessage));
}

void sendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

constexpr int FewEntries = 5000;
constexpr int ManyEntries = 50000;

// The window created and shown: the whole list read, the 词语 rows shown, painted.
void BM_ListShow(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.show();
        state.PauseTiming();
        bench.closeWindow();
        state.ResumeTiming();
    }
    finish(state, bench);
}
BENCHMARK(BM_ListShow)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

// Switching between the 词语 and 多音字 tabs: the list read again and filtered to the mode.
void BM_ListSwitchMode(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    auto* ribbon = bench.window().findChild<RibbonBar*>(QStringLiteral("rbnMain"));
    int mode = 0;
    for (auto _ : state) {
        mode = 1 - mode;
        ribbon->setActiveTabIndex(mode);
        bench.paint();
    }
    ribbon->setActiveTabIndex(0);
    finish(state, bench);
}
BENCHMARK(BM_ListSwitchMode)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// The local mode filter alone, on the loaded rows: off, set, on.
void BM_ListFilter(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    bench.window();
    int mode = 0;
    for (auto _ : state) {
        mode = 1 - mode;
        FilterQuery(bench.dm().qryModule, mode);
        bench.paint();
    }
    FilterQuery(bench.dm().qryModule, 0);
    finish(state, bench);
}
BENCHMARK(BM_ListFilter)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// Ctrl+End in the list, then Ctrl+Home (timed alone): to the last row and back, scrolled and painted.
void BM_ListLastRow(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    EntryGridView& grid = bench.grid();
    grid.setFocus();
    bool reached = true;
    for (auto _ : state) {
        sendKey(&grid, Qt::Key_End, Qt::ControlModifier);
        bench.paint();
        state.PauseTiming();
        reached = reached && bench.dm().qryModule.currentRow() == grid.model()->rowCount() - 1;
        sendKey(&grid, Qt::Key_Home, Qt::ControlModifier);
        bench.paint();
        state.ResumeTiming();
    }
    state.counters["reached"] = reached ? 1 : 0;
    finish(state, bench);
}
BENCHMARK(BM_ListLastRow)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// The delete button of a row in the middle of the list, answered Yes; the entry is put back (untimed) into the
// table only, so the list shrinks by one row per iteration.
void BM_ListDeleteOne(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    TfrmLumo_Main& window = bench.window();
    TListQuery& list = bench.dm().qryModule;
    for (auto _ : state) {
        state.PauseTiming();
        list.setCurrentRow(list.recordCount() / 2);
        const QString id = list.currentId();
        QSqlQuery row = OpenQuery(bench.dm().conMain, Sql::OneEntry, {id});
        row.next();
        const QVariantList values = {id, row.value(1), row.value(2), row.value(3), row.value(4)};
        row.finish();
        state.ResumeTiming();
        window.grdColDelPropertiesButtonClick(nullptr, 0);
        bench.paint();
        state.PauseTiming();
        if (list.currentId() == id)
            state.SkipWithError("the entry was not deleted");
        ExecuteSQL(bench.dm().conMain, Sql::Insert, values);
        state.ResumeTiming();
    }
    window.GetData();
    finish(state, bench);
}
BENCHMARK(BM_ListDeleteOne)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// 保存当前 编辑数据 with a short list in the box: insert, the whole list read again, the new row found; the new
// entry is deleted again (untimed).
void BM_ListSaveOne(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    bench.window();
    EntryText::toBox(&bench.box(), BenchText::wordList(20));
    QAction& save = bench.action("actSaveData");
    for (auto _ : state) {
        save.trigger();
        bench.paint();
        state.PauseTiming();
        ExecuteSQL(bench.dm().conMain, Sql::Delete, {bench.dm().qryModule.currentId()});
        state.ResumeTiming();
    }
    bench.box().clear();
    bench.window().GetData();
    finish(state, bench);
}
BENCHMARK(BM_ListSaveOne)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// A click on the 标题 header: the shown rows sorted by title, ascending and descending in turn, painted. The list's
// own order (latest date first) comes back afterwards.
void BM_ListSortByTitle(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    EntryGridView& grid = bench.grid();
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        grid.horizontalHeader()->setSortIndicator(EntryListModel::ColBiaoTi, order);
        bench.paint();
    }
    grid.model()->sort(-1);
    finish(state, bench);
}
BENCHMARK(BM_ListSortByTitle)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same sort right after the list was read again: the titles' collation keys are made first (once per list).
void BM_ListSortByTitleFresh(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    EntryGridView& grid = bench.grid();
    for (auto _ : state) {
        state.PauseTiming();
        grid.horizontalHeader()->setSortIndicator(EntryListModel::ColRiQi, Qt::DescendingOrder);
        bench.window().GetData();
        bench.paint();
        state.ResumeTiming();
        grid.horizontalHeader()->setSortIndicator(EntryListModel::ColBiaoTi, Qt::AscendingOrder);
        bench.paint();
    }
    grid.model()->sort(-1);
    finish(state, bench);
}
BENCHMARK(BM_ListSortByTitleFresh)->Arg(FewEntries)->Arg(ManyEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

void click(QWidget* to, const QPoint& at, QEvent::Type type = QEvent::MouseButtonPress)
{
    const QPoint global = to->mapToGlobal(at);
    QMouseEvent press(type, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    if (type == QEvent::MouseButtonPress) {
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
    }
}

void paintPopup(HeaderFilterPopup* popup)
{
    popup->repaint();
    popup->valueList()->viewport()->repaint();
    QCoreApplication::processEvents();
}

// A press on the filter button of the date (column 2) or title (3) header: the mode's distinct values gathered and
// ordered, the drop-down shown and painted. It is closed again untimed.
void BM_ListFilterOpen(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    const int column = static_cast<int>(state.range(1));
    HeaderFilter* header = bench.grid().headerFilter();
    const QPoint button = header->filterButtonRect(column).center();
    int listed = 0;
    for (auto _ : state) {
        click(header->viewport(), button);
        paintPopup(header->popup());
        state.PauseTiming();
        listed = static_cast<int>(header->popup()->listedValues().size());
        header->popup()->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["values"] = listed;
    finish(state, bench);
}
BENCHMARK(BM_ListFilterOpen)
    ->ArgNames({"entries", "column"})
    ->ArgsProduct({{FewEntries, ManyEntries}, {EntryListModel::ColRiQi, EntryListModel::ColBiaoTi}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Applying a title filter from the open drop-down, each the list filtered again and painted with its count:
// how 0, a click on the first listed value (unticked and ticked in turn); how 1, one character typed into the
// "contains" box and taken out again in turn (the values narrowed too).
void BM_ListFilterApply(benchmark::State& state)
{
    Workbench& bench = workbench(static_cast<int>(state.range(0)));
    const int how = static_cast<int>(state.range(1));
    HeaderFilter* header = bench.grid().headerFilter();
    header->showFilter(EntryListModel::ColBiaoTi);
    HeaderFilterPopup* popup = header->popup();
    paintPopup(popup);
    QListView* list = popup->valueList();
    QLineEdit* contains = popup->containsBox();
    contains->setFocus();
    bool typed = false;
    int shownMin = bench.grid().model()->rowCount();
    for (auto _ : state) {
        if (how == 0) {
            click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
        } else {
            typed = !typed;
            if (typed) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
                QApplication::sendEvent(contains, &key);
            } else {
                sendKey(contains, Qt::Key_Backspace, Qt::NoModifier);
            }
        }
        bench.paint();
        paintPopup(popup);
        state.PauseTiming();
        shownMin = qMin(shownMin, bench.grid().model()->rowCount());
        state.ResumeTiming();
    }
    state.counters["shown_min"] = shownMin;
    popup->close();
    bench.dm().qryModule.filter().clearColumnFilter(EntryListModel::ColBiaoTi);
    bench.paint();
    finish(state, bench);
}
BENCHMARK(BM_ListFilterApply)
    ->ArgNames({"entries", "how"})
    ->ArgsProduct({{FewEntries, ManyEntries}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// ---- Large entry texts -------------------------------------------------------------------------------------------

constexpr int BigListEntries = 1000;
constexpr int MB = 1024 * 1024;

QString bigText(int megabytes, int shape)
{
    if (shape == 2)
        return BenchText::longWordList(qsizetype(megabytes) * 3276, 106); // 106 characters: 319 bytes with the comma
    return BenchText::wordListOfSize(qsizetype(megabytes) * MB, shape == 1 ? 60 : 0);
}

// Puts a large entry into the database, in the list and current; removes it again when done.
class BigEntry
{
public:
    BigEntry(Workbench& bench, const QString& text) : m_bench(bench), m_id(NewRecordID())
    {
        ExecuteSQL(bench.dm().conMain, Sql::Insert, {m_id, QStringLiteral("2099-01-01"), QStringLiteral("大"), 0, text});
        bench.window().GetData();
        bench.dm().qryModule.locate(m_id);
    }
    ~BigEntry()
    {
        ExecuteSQL(m_bench.dm().conMain, Sql::Delete, {m_id});
        m_bench.box().clear();
        m_bench.window().GetData();
    }

private:
    Workbench& m_bench;
    QString m_id;
};

void bigCounters(benchmark::State& state, const QString& text)
{
    state.counters["chars"] = static_cast<double>(text.size());
    state.counters["MB_utf8"] = static_cast<double>(text.toUtf8().size()) / MB;
}

// 保存当前 编辑数据 with the large text in the entry box; the new entry is deleted again (untimed).
void BM_BigSave(benchmark::State& state)
{
    Workbench& bench = workbench(BigListEntries);
    const QString text = bigText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EntryText::toBox(&bench.box(), text);
    bench.paint();
    QAction& save = bench.action("actSaveData");
    bool stored = true;
    for (auto _ : state) {
        save.trigger();
        bench.paint();
        state.PauseTiming();
        const QString id = bench.dm().qryModule.currentId();
        QSqlQuery row = OpenQuery(bench.dm().conMain, Sql::OneEntry, {id});
        stored = stored && row.next() && row.value(4).toString().size() == text.size();
        row.finish();
        ExecuteSQL(bench.dm().conMain, Sql::Delete, {id});
        state.ResumeTiming();
    }
    bench.box().clear();
    state.counters["stored"] = stored ? 1 : 0;
    bigCounters(state, text);
    finish(state, bench);
}
BENCHMARK(BM_BigSave)
    ->ArgNames({"MB", "shape"})
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The open button of the row: the entry read from the database into the entry box, painted.
void BM_BigOpen(benchmark::State& state)
{
    Workbench& bench = workbench(BigListEntries);
    const QString text = bigText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const BigEntry entry(bench, text);
    TfrmLumo_Main& window = bench.window();
    for (auto _ : state) {
        window.grdColOpenPropertiesButtonClick(nullptr, 0);
        bench.paint();
        state.PauseTiming();
        bench.box().clear();
        bench.paint();
        state.ResumeTiming();
    }
    window.grdColOpenPropertiesButtonClick(nullptr, 0);
    state.counters["same"] = window.entryText() == text ? 1 : 0;
    bigCounters(state, text);
    finish(state, bench);
}
BENCHMARK(BM_BigOpen)
    ->ArgNames({"MB", "shape"})
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The edit button of the row: the dialog opens with the entry, is painted, and OK closes it (nothing changed, so
// nothing is written; the list is read again).
void BM_BigEdit(benchmark::State& state)
{
    Workbench& bench = workbench(BigListEntries);
    const QString text = bigText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const BigEntry entry(bench, text);
    TfrmLumo_Main& window = bench.window();
    bool same = true;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher, &same, &text, &state] {
        auto* dialog = qobject_cast<TfrmNeiRong_Edit*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watcher.stop();
        auto* content = dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmoNeiRong"));
        content->viewport()->repaint();
        state.PauseTiming();
        same = same && EntryText::fromBox(content) == text;
        state.ResumeTiming();
        dialog->btnOKClick();
    });
    for (auto _ : state) {
        watcher.start();
        window.grdColDelPropertiesButtonClick(nullptr, 1);
        bench.paint();
    }
    state.counters["same"] = same ? 1 : 0;
    bigCounters(state, text);
    finish(state, bench);
}
BENCHMARK(BM_BigEdit)
    ->ArgNames({"MB", "shape"})
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One character typed at the end of the large text, in the entry box (where 0) or in the edit dialog's content box
// (where 1, the dialog opened on the entry), laid out and painted; the text is put back between keys (untimed).
void BM_BigTypeOne(benchmark::State& state)
{
    Workbench& bench = workbench(BigListEntries);
    const QString text = bigText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const BigEntry entry(bench, text);
    TfrmLumo_Main& window = bench.window();
    std::unique_ptr<TfrmNeiRong_Edit> dialog;
    QPlainTextEdit* box = &bench.box();
    if (state.range(2) == 1) {
        dialog = std::make_unique<TfrmNeiRong_Edit>(bench.dm().entries, &window);
        dialog->id = bench.dm().qryModule.currentId();
        dialog->show();
        box = dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmoNeiRong"));
    } else {
        window.grdColOpenPropertiesButtonClick(nullptr, 0);
    }
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    box->viewport()->repaint();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("春"));
        QApplication::sendEvent(box, &press);
        box->viewport()->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        QKeyEvent undo(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(box, &undo);
        box->viewport()->repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["same"] = EntryText::fromBox(box) == text ? 1 : 0;
    if (dialog)
        dialog->btnCancelClick();
    dialog.reset();
    bigCounters(state, text);
    finish(state, bench);
}
BENCHMARK(BM_BigTypeOne)
    ->ArgNames({"MB", "shape", "where"})
    ->ArgsProduct({{1, 10}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The entry opened into the box, then 输出资料 on the 词语 tab: the word review sheet written as a .docx into the
// workbench's folder (the window's export command with an output path instead of the documents folder).
void BM_BigExport(benchmark::State& state)
{
    Workbench& bench = workbench(BigListEntries);
    const QString text = bigText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const BigEntry entry(bench, text);
    TfrmLumo_Main& window = bench.window();
    window.grdColOpenPropertiesButtonClick(nullptr, 0);
    bench.paint();
    const QString path = QDir(bench.folder()).filePath(QStringLiteral("sheet.docx"));
    window.setExportRunner([&path](const QString& entryText, TExportType model, int kind) {
        TExport_Word exporter(entryText, model, &defaultPinyinSource(), path);
        exporter.ExportCiYu(kind);
        return exporter.documentPath();
    });
    defaultPinyinSource();
    const int before = bench.dialogs().messages;
    QAction& exportSheet = bench.action("actCiYu_Export_ZiLiao");
    for (auto _ : state)
        exportSheet.trigger();
    window.setExportRunner({});
    state.counters["refused"] = bench.dialogs().messages - before;
    state.counters["docx_MB"] = QFile::exists(path) ? double(QFile(path).size()) / MB : 0.0;
    QFile::remove(path);
    bigCounters(state, text);
    finish(state, bench);
}
BENCHMARK(BM_BigExport)
    ->ArgNames({"MB", "shape"})
    ->ArgsProduct({{1, 10}, {0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { instance.reset(); });
}
