// The workbench with a large store: 10,000 saved entries (half per mode) and 1 MB entry texts.
//   workbench_bench [--benchmark_filter=...]     (runs offscreen unless QT_QPA_PLATFORM is set)
//   (no page browsers: LUMO_NO_WEBENGINE=1 unless set otherwise)
// Goals: showing the list and switching modes ≤ 200 ms each; saving and opening a 1 MB entry ≤ 200 ms each.
#include "store/Sql.h"
#include "store/uWinPublic.h"
#include "store/udmMain.h"
#include "workbench/EntryGridView.h"
#include "workbench/EntryText.h"
#include "workbench/RibbonBar.h"
#include "workbench/uLumo_Main.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int EntryCount = 10000;

// Answers every prompt with its preset and every question with Yes; reports messages on stderr.
class QuietDialogs final : public IUserDialogs
{
public:
    void message(Kind, const QString& caption, const QString& text) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        ++failures;
    }
    bool question(const QString&, const QString&) override { return true; }
    QString inputBox(const QString&, const QString&, const QString& preset) override { return preset; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    int failures = 0;
};

// About 1 MiB of UTF-8: comma-separated two-character words, `lineLength` characters a line (0: one line).
QString largeEntry(int lineLength)
{
    static const QString words[] = {QStringLiteral("春天"), QStringLiteral("花朵"), QStringLiteral("计划"),
                                    QStringLiteral("划船"), QStringLiteral("长大"), QStringLiteral("长短"),
                                    QStringLiteral("学校"), QStringLiteral("老师")};
    QString text;
    int sinceBreak = 0;
    for (int i = 0; text.toUtf8().size() < 1024 * 1024 || i % 1000 != 0; ++i) {
        text += words[i % 8];
        sinceBreak += 2;
        if (lineLength > 0 && sinceBreak >= lineLength) {
            text += QStringLiteral("\r\n");
            sinceBreak = 0;
        } else {
            text += QLatin1Char(',');
        }
    }
    return text;
}

// A database of EntryCount entries, the data module on it and the main window, shown.
class Workbench
{
public:
    Workbench()
    {
        SetUserDialogs(&m_dialogs);
        const QString path = m_dir.filePath(QStringLiteral("Pavex_Lumo.db"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.close();
        m_dm = std::make_unique<TdmMain>();
        m_dm->DataModuleCreate(m_dir.path(), {});
        ExecuteSQL(QStringLiteral("create table lumo (ID text primary key not null, RiQi text, BiaoTi text, "
                                  "FenLei integer, LumoNR text)"));
        QSqlDatabase db = m_dm->conMain.handle();
        db.transaction();
        for (int i = 0; i < EntryCount; ++i) {
            const QString date = QStringLiteral("20%1-%2-%3")
                                     .arg(10 + i % 15)
                                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            ExecuteSQL(Sql::Insert, {NewRecordID(), date, QStringLiteral("第%1课 词语").arg(i), i % 2,
                                     QStringLiteral("春天,花朵,夏天,荷花,秋天,落叶")});
        }
        db.commit();
    }
    ~Workbench()
    {
        m_window.reset();
        m_dm.reset();
        SetUserDialogs(nullptr);
    }

    TfrmLumo_Main& window()
    {
        if (!m_window)
            show();
        return *m_window;
    }

    // Creates and shows the window (its list loads when shown) and paints it once.
    void show()
    {
        m_window = std::make_unique<TfrmLumo_Main>(QStringLiteral("Lumo"));
        m_window->show();
        paint();
    }
    void closeWindow() { m_window.reset(); }

    void paint()
    {
        m_window->findChild<EntryGridView*>(QStringLiteral("grdLumo"))->viewport()->repaint();
        m_window->findChild<QPlainTextEdit*>(QStringLiteral("mmoMain"))->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    int failures() const { return m_dialogs.failures; }

private:
    QTemporaryDir m_dir;
    QuietDialogs m_dialogs;
    std::unique_ptr<TdmMain> m_dm;
    std::unique_ptr<TfrmLumo_Main> m_window;
};

// Released before the application object goes, as the window must be (a static would outlive it and crash at exit).
std::unique_ptr<Workbench> instance;

Workbench& workbench()
{
    if (!instance)
        instance = std::make_unique<Workbench>();
    return *instance;
}

void BM_ShowWindowWithList(benchmark::State& state)
{
    Workbench& bench = workbench();
    for (auto _ : state) {
        bench.show();
        state.PauseTiming();
        bench.closeWindow();
        state.ResumeTiming();
    }
    state.counters["failures"] = bench.failures();
}
BENCHMARK(BM_ShowWindowWithList)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SwitchMode(benchmark::State& state)
{
    Workbench& bench = workbench();
    RibbonBar* ribbon = bench.window().findChild<RibbonBar*>(QStringLiteral("rbnMain"));
    int mode = 0;
    for (auto _ : state) {
        mode = 1 - mode;
        ribbon->setActiveTabIndex(mode);
        bench.paint();
    }
    ribbon->setActiveTabIndex(0);
    state.counters["rows"] = bench.window().findChild<EntryGridView*>(QStringLiteral("grdLumo"))->model()->rowCount();
    state.counters["failures"] = bench.failures();
}
BENCHMARK(BM_SwitchMode)->Unit(benchmark::kMillisecond)->Iterations(20);

// Saving the box as a new entry: trim, insert, refresh the list of 10,000 and find the new row.
void BM_Save1MB(benchmark::State& state)
{
    Workbench& bench = workbench();
    TfrmLumo_Main& window = bench.window();
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("mmoMain"));
    EntryText::toBox(box, largeEntry(int(state.range(0))));
    auto* save = window.findChild<QAction*>(QStringLiteral("actSaveData"));
    for (auto _ : state) {
        save->trigger();
        bench.paint();
        state.PauseTiming();
        ExecuteSQL(QStringLiteral("delete from lumo where ID=?"), {dmMain->qryModule.currentId()});
        state.ResumeTiming();
    }
    box->clear();
    state.counters["failures"] = bench.failures();
}
BENCHMARK(BM_Save1MB)->Arg(60)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening a 1 MB entry into the box: read it from the database and show it.
void BM_Open1MB(benchmark::State& state)
{
    Workbench& bench = workbench();
    TfrmLumo_Main& window = bench.window();
    const QString id = NewRecordID();
    ExecuteSQL(Sql::Insert,
               {id, QStringLiteral("2099-01-01"), QStringLiteral("大"), 0, largeEntry(int(state.range(0)))});
    window.GetData();
    dmMain->qryModule.locate(id);
    for (auto _ : state) {
        window.grdColOpenPropertiesButtonClick(nullptr, 0);
        bench.paint();
    }
    state.counters["chars"] = double(window.entryText().size());
    ExecuteSQL(QStringLiteral("delete from lumo where ID=?"), {id});
    window.findChild<QPlainTextEdit*>(QStringLiteral("mmoMain"))->clear();
    state.counters["failures"] = bench.failures();
}
BENCHMARK(BM_Open1MB)->Arg(60)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The list and the entry box are measured, not the page browsers.
    for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", "offscreen"}, std::pair{"LUMO_NO_WEBENGINE", "1"}}) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    instance.reset();
    benchmark::Shutdown();
    return 0;
}
