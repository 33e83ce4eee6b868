// Speed of the stroke table: opening it, looking up the characters of a 1,000-character sheet, and the paths of
// every stroke-order box of those characters.
#include "strokes/StrokeData.h"
#include "strokes/StrokeDrawing.h"
#include "strokes/StrokeTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 1,000 different characters spread over the whole table, so that the lookups touch its whole extent as a
// sheet of unrelated characters would.
std::vector<char32_t> sheetCharacters()
{
    const StrokeTable& table = StrokeTable::builtIn();
    std::vector<char32_t> characters;
    const std::size_t count = table.characterCount();
    for (std::size_t i = 0; i < 1000 && count > 0; ++i)
        characters.push_back(table.characterAt(i * count / 1000));
    return characters;
}

// Opening checks the header and that the index is sorted.
void BM_OpenTable(benchmark::State& state)
{
    for (auto _ : state) {
        StrokeTable table(embeddedStrokeTable(), embeddedStrokeTableSize());
        benchmark::DoNotOptimize(&table);
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMicrosecond);

void BM_StrokeCount1000(benchmark::State& state)
{
    const std::vector<char32_t> characters = sheetCharacters();
    const StrokeTable& table = StrokeTable::builtIn();
    for (auto _ : state)
        for (const char32_t c : characters)
            benchmark::DoNotOptimize(table.strokeCount(c));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters.size()));
}
BENCHMARK(BM_StrokeCount1000)->Unit(benchmark::kMicrosecond);

// Every outline and median of 1,000 characters decoded.
void BM_Find1000(benchmark::State& state)
{
    const std::vector<char32_t> characters = sheetCharacters();
    const StrokeTable& table = StrokeTable::builtIn();
    for (auto _ : state)
        for (const char32_t c : characters)
            benchmark::DoNotOptimize(table.find(c));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters.size()));
}
BENCHMARK(BM_Find1000)->Unit(benchmark::kMillisecond);

// A stroke-order row for each of 1,000 characters: one box per stroke, built up to it, cubic only (as for PDF).
void BM_BuildUpRows1000(benchmark::State& state)
{
    const std::vector<char32_t> characters = sheetCharacters();
    const StrokeTable& table = StrokeTable::builtIn();
    std::int64_t paths = 0;
    for (auto _ : state)
        for (const char32_t c : characters) {
            const std::optional<CharacterStrokes> found = table.find(c);
            if (!found)
                continue;
            for (int k = 1; k <= found->strokeCount(); ++k) {
                const std::vector<FilledPath> box =
                    buildUpPaths(*found, k, StrokeBox{0, 0, 12}, {}, StrokeCurves::CubicOnly);
                paths += static_cast<std::int64_t>(box.size());
                benchmark::DoNotOptimize(box.data());
            }
        }
    state.counters["paths"] = benchmark::Counter(static_cast<double>(paths) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BuildUpRows1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
