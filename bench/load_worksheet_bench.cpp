// Worksheets of very long lists, built in-process through TExport_Word and written as .docx files, at two sizes
// ten times apart so the ratio of the times shows how the work grows (about 10 for linear work).
//   load_worksheet_bench [--benchmark_filter=...]    bench/load-cases.sh runs each case in its own process
//
// A worksheet is one table with a row per word (per example word on the polyphonic sheets) and Word takes at most
// 32,767 rows in a table, so the largest list that makes a worksheet has 32,766 words; the large cases use 32,760
// (ten times 3,276). Longer lists, 100,000 and 1,000,000 words or lines, are refused with a clear error: those cases
// measure how quickly and in how much memory the refusal comes (parsing the whole list comes first).
#include "BenchText.h"

#include "document/ExportError.h"
#include "worksheets/uCLS_Export.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr qsizetype LargeList = 32760;
constexpr qsizetype RefusedList = 100000;

// Runs one worksheet per iteration into a fresh .docx; counts refusals instead of stopping at them.
void runSheets(benchmark::State& state, const QString& text, TExportType model, int kind)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.docx"));
    defaultPinyinSource(); // the dictionary loads once per process, not per worksheet
    int refused = 0;
    QString refusal;
    const auto sheet = [&] {
        try {
            TExport_Word exporter(text, model, &defaultPinyinSource(), path);
            if (model == etCiYu)
                exporter.ExportCiYu(kind);
            else
                exporter.ExportDuoYinZ(kind);
        } catch (const ExportError& e) {
            ++refused;
            refusal = QString::fromUtf8(e.what());
        }
    };
    sheet(); // untimed: the first run in a process also pays for the allocator's and the dictionary's first touches
    refused = 0;
    for (auto _ : state)
        sheet();
    if (!refusal.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(refusal));
    state.counters["refused"] = refused;
    state.counters["docx_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = BenchText::peakMemoryMB();
}

// Args: kind, words.
void BM_WordSheet(benchmark::State& state)
{
    const qsizetype words = state.range(1);
    runSheets(state, BenchText::wordList(words), etCiYu, static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * words);
}
BENCHMARK(BM_WordSheet)
    ->ArgNames({"kind", "words"})
    ->Args({0, LargeList / 10})
    ->Args({0, LargeList})
    ->Args({1, LargeList / 10})
    ->Args({1, LargeList})
    ->Args({2, LargeList / 10})
    ->Args({2, LargeList})
    ->Args({2, RefusedList})
    ->Args({2, RefusedList * 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Args: kind, example words at most (or lines, for the refused list), one character on every line (1) or varied (0).
void BM_PolyphonicSheet(benchmark::State& state)
{
    const qsizetype limit = state.range(1);
    const bool refusedList = limit >= RefusedList;
    qsizetype words = 0;
    const QString text = BenchText::polyphonicLines(refusedList ? limit : limit * 10, refusedList ? limit * 10 : limit,
                                                    state.range(2) != 0, &words);
    runSheets(state, text, etDuoYinZ, static_cast<int>(state.range(0)));
    state.counters["lines"] = static_cast<double>(text.count(u'\n') + 1);
    state.counters["rows"] = static_cast<double>(words);
    state.SetItemsProcessed(state.iterations() * words);
}
BENCHMARK(BM_PolyphonicSheet)
    ->ArgNames({"kind", "limit", "one"})
    ->Args({0, LargeList / 10, 0})
    ->Args({0, LargeList, 0})
    ->Args({1, LargeList / 10, 0})
    ->Args({1, LargeList, 0})
    ->Args({1, LargeList / 10, 1})
    ->Args({1, LargeList, 1})
    ->Args({1, RefusedList, 0})
    ->Args({1, RefusedList * 10, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
