// Worksheets built and written in-process: the word review sheet (kind 2) for 1,000 and 10,000 words and the
// polyphonic review sheet for 10,000 lines, with the real pinyin dictionary, each into a fresh .docx file.
#include "BenchText.h"
#include "worksheets/uCLS_Export.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_WordReviewSheet(benchmark::State& state)
{
    const QString text = BenchText::cycledWordList(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.docx"));
    defaultPinyinSource(); // the dictionary loads once per process, not per worksheet
    for (auto _ : state) {
        TExport_Word exporter(text, etCiYu, &defaultPinyinSource(), path);
        exporter.ExportCiYu(2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WordReviewSheet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PolyphonicReviewSheet(benchmark::State& state)
{
    const QString text = BenchText::cycledPolyphonicLines(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("sheet.docx"));
    defaultPinyinSource();
    for (auto _ : state) {
        TExport_Word exporter(text, etDuoYinZ, &defaultPinyinSource(), path);
        exporter.ExportDuoYinZ(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolyphonicReviewSheet)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
