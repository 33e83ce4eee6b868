// Speed of the pinyin lookup: opening the table, typical words, a long text.
#include "pinyin/DictionaryPinyinSource.h"
#include "pinyin/PinyinData.h"
#include "pinyin/PinyinDictionary.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QString readText(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList typicalWords()
{
    QStringList words;
    const QStringList lines = readText(LUMO_PINYIN_ACCURACY_LIST).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString word = line.section(QLatin1Char('\t'), 0, 0);
        if (!line.startsWith(QLatin1Char('#')) && word.size() >= 2 && word.size() <= 4)
            words << word;
    }
    return words;
}

QString text5000()
{
    const QString base = readText(LUMO_PINYIN_TEXT);
    QString text;
    while (!base.isEmpty() && text.size() < 5000)
        text += base;
    return text.left(5000);
}

// Opening the table and the source over it: header checks, nothing parsed.
void BM_OpenTable(benchmark::State& state)
{
    for (auto _ : state) {
        PinyinDictionary dictionary(embeddedPinyinTable(), embeddedPinyinTableSize());
        DictionaryPinyinSource source(dictionary);
        benchmark::DoNotOptimize(&source);
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMicrosecond);

void BM_TypicalWords(benchmark::State& state)
{
    const QStringList words = typicalWords();
    qsizetype chars = 0;
    for (const QString& w : words)
        chars += w.size();
    for (auto _ : state)
        for (const QString& w : words)
            benchmark::DoNotOptimize(GetPinYin(w, QStringLiteral(" ")));
    state.SetItemsProcessed(state.iterations() * chars);
    state.counters["words"] = static_cast<double>(words.size());
}
BENCHMARK(BM_TypicalWords)->Unit(benchmark::kMicrosecond);

void BM_Text5000Convert(benchmark::State& state)
{
    const QString text = text5000();
    for (auto _ : state)
        benchmark::DoNotOptimize(defaultPinyinSource().reverseConvert(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Text5000Convert)->Unit(benchmark::kMillisecond);

void BM_Text5000GetPinYin(benchmark::State& state)
{
    const QString text = text5000();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetPinYin(text, QStringLiteral(" ")));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Text5000GetPinYin)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
