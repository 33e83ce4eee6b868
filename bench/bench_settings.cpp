// Loading and saving the settings file when it has grown large (1 MB of other sections and keys), and a tenth of
// that for the ratio of the times; peak_MB is the process's peak memory (run one case per process for its own).
#include "BenchText.h"

#include "base/IniFile.h"
#include "base/uIniOptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// About 1 MB for 520 sections of 50 keys, with the program's own two sections last, where a scan reaches them latest.
QByteArray largeSettings(int sections)
{
    QByteArray bytes;
    for (int s = 0; s < sections; ++s) {
        bytes += "[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 50; ++k)
            bytes += "Key" + QByteArray::number(k) + "=value of some length, " + QByteArray::number(s * 50 + k) +
                     " \xE4\xB8\x8A\xE4\xB8\x8B\r\n";
        bytes += "; comment\r\n\r\n";
    }
    bytes += "[System]\r\nSkin=Office2010Silver.skinres\r\n[Const]\r\nNianJi=2\r\n";
    return bytes;
}

class Fixture
{
public:
    explicit Fixture(int sections)
    {
        m_path = m_dir.filePath("Lumo_Config.ini");
        m_bytes = largeSettings(sections);
        reset();
    }
    void reset()
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(m_bytes);
    }
    const QString& path() const { return m_path; }
    qint64 size() const { return m_bytes.size(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_bytes;
};

void BM_LoadFromFile(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TIniOptions options;
        options.LoadFromFile(fixture.path());
        benchmark::DoNotOptimize(options.SystemSkin());
    }
    state.SetBytesProcessed(state.iterations() * fixture.size());
    state.counters["file_MB"] = static_cast<double>(fixture.size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = BenchText::peakMemoryMB();
}
BENCHMARK(BM_LoadFromFile)->ArgName("sections")->Arg(52)->Arg(520)->Unit(benchmark::kMillisecond);

// A first save into the large file: four missing keys are added and the whole file is rewritten.
void BM_LoadAndSaveToFile(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
        TIniOptions options;
        options.LoadFromFile(fixture.path());
        options.setSystemSkin("Blue.qss");
        options.SaveToFile(fixture.path());
    }
    state.SetBytesProcessed(state.iterations() * fixture.size());
    state.counters["file_MB"] = static_cast<double>(fixture.size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = BenchText::peakMemoryMB();
}
BENCHMARK(BM_LoadAndSaveToFile)->ArgName("sections")->Arg(52)->Arg(520)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
