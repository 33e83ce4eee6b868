// The line under the entry box on a 1 MB entry text, per key typed (offscreen):
//   - BM_AidRefresh: what the line costs for one key: the box's text read, counted by the parser, searched for
//     slips, and the labels set (TypingAidBar::refresh);
//   - BM_AidAnalyse: the counting and searching alone, on the text as a string (TypingAid::analyse);
//   - BM_Keystroke: one character typed at the end of the box, laid out, painted and the line brought up to date,
//     with the line (aid 1) and without it (aid 0), so that the difference is the line's share of a key.
// Arguments: model (0 words, 1 polyphonic) and shape (0 one long line of words, 1 lines of about 60 characters
// with no separator at the breaks, which makes every break a slip; the polyphonic text is always one line per
// character).
//   typing_aid_bench [--benchmark_filter=...] [--benchmark_repetitions=5]
#include "BenchText.h"
#include "WidgetBenchMain.h"

#include "workbench/entry/EntryText.h"
#include "workbench/entry/TypingAid.h"
#include "workbench/entry/TypingAidBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype MB = 1024 * 1024;

QString entryText(int model, int shape)
{
    if (model == 1) {
        // About 20 bytes a line: enough lines for 1 MB.
        QString text = BenchText::polyphonicLines(MB / 16, MB, false);
        qsizetype bytes = text.toUtf8().size();
        while (bytes < MB) {
            const QString more = BenchText::polyphonicLines(1000, 1000 * 3, false);
            text += QStringLiteral("\r\n") + more;
            bytes += more.toUtf8().size() + 2;
        }
        return text;
    }
    return BenchText::wordListOfSize(MB, shape == 1 ? 60 : 0);
}

TExportType modelOf(const benchmark::State& state)
{
    return state.range(0) == 1 ? etDuoYinZ : etCiYu;
}

// The entry box as the window has it, with or without the line under it, holding the text, the cursor at its end.
class Box
{
public:
    Box(const QString& text, TExportType model, bool withAid)
    {
        m_window.resize(900, 700);
        auto* layout = new QVBoxLayout(&m_window);
        m_box = new QPlainTextEdit(&m_window);
        layout->addWidget(m_box);
        if (withAid) {
            m_aid = new TypingAidBar(m_box, &m_window);
            m_aid->setModel(model);
            layout->addWidget(m_aid);
        }
        EntryText::toBox(m_box, text);
        m_window.show();
        m_box->setFocus();
        m_box->moveCursor(QTextCursor::End);
        settle();
    }

    QPlainTextEdit& box() { return *m_box; }
    TypingAidBar* aid() { return m_aid; }

    void type(const QString& character)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(m_box, &press);
        settle();
    }
    void backspace()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(m_box, &press);
        settle();
    }
    // Painted, and the line's pending update run.
    void settle()
    {
        m_box->viewport()->repaint();
        QCoreApplication::processEvents();
    }

private:
    QWidget m_window;
    QPlainTextEdit* m_box = nullptr;
    TypingAidBar* m_aid = nullptr;
};

void counters(benchmark::State& state, const QString& text, const TypingAid::Analysis& analysis)
{
    state.counters["chars"] = static_cast<double>(text.size());
    state.counters["MB_utf8"] = static_cast<double>(text.toUtf8().size()) / MB;
    state.counters["rows"] = static_cast<double>(analysis.count.words);
    state.counters["slips"] = static_cast<double>(analysis.findings.size());
}

void BM_AidAnalyse(benchmark::State& state)
{
    const QString text = entryText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TypingAid::Analysis analysis;
    for (auto _ : state) {
        analysis = TypingAid::analyse(text, modelOf(state));
        benchmark::DoNotOptimize(analysis.count.words);
    }
    counters(state, text, analysis);
}

void BM_AidRefresh(benchmark::State& state)
{
    const QString text = entryText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Box box(text, modelOf(state), true);
    for (auto _ : state)
        box.aid()->refresh();
    counters(state, text, box.aid()->analysis());
}

void BM_Keystroke(benchmark::State& state)
{
    const QString text = entryText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool withAid = state.range(2) == 1;
    Box box(text, modelOf(state), withAid);
    for (auto _ : state) {
        box.type(QStringLiteral("春"));
        state.PauseTiming();
        box.backspace();
        state.ResumeTiming();
    }
    const TypingAid::Analysis analysis = withAid ? box.aid()->analysis() : TypingAid::analyse(text, modelOf(state));
    counters(state, text, analysis);
    state.counters["same"] = EntryText::fromBox(&box.box()) == text ? 1 : 0;
}

BENCHMARK(BM_AidAnalyse)->ArgNames({"model", "shape"})->Args({0, 0})->Args({0, 1})->Args({1, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AidRefresh)->ArgNames({"model", "shape"})->Args({0, 0})->Args({0, 1})->Args({1, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->ArgNames({"model", "shape", "aid"})
    ->ArgsProduct({{0}, {0, 1}, {0, 1}})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
