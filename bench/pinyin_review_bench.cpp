// The teacher's pinyin corrections under load:
//   BM_ReviewDialogOpens/1000       the review dialog on 1,000 words with 10,000 remembered readings, until shown
//   BM_ExportWithCorrections/N      the word review sheet of 1,000 words with N remembered readings (0 or 10,000),
//                                   the readings read from the database once, as every export does
// The goals: the dialog opens in 300 ms or less; 10,000 readings add 10 ms or less to an export.
//   pinyin_review_bench [--benchmark_filter=...]    (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "BenchText.h"
#include "WidgetBenchMain.h"
#include "pinyin/PinyinCorrections.h"
#include "store/PinyinCorrectionStore.h"
#include "store/Sql.h"
#include "store/TConnection.h"
#include "workbench/review/PinyinReview.h"
#include "worksheets/uCLS_Export.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A database holding `count` remembered readings: the list's own words (so they are used) and made-up words
// of two to four common characters.
class CorrectionDatabase
{
public:
    explicit CorrectionDatabase(int count) : m_connection(QStringLiteral("bench-%1").arg(count))
    {
        m_path = QDir(m_dir.path()).filePath(QStringLiteral("Pavex_Lumo.db"));
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
        sqlite3_exec(db.get(), Sql::CreateTable, nullptr, nullptr, nullptr);
        sqlite3_exec(db.get(), Sql::CreatePinYinTable, nullptr, nullptr, nullptr);
        sqlite3_exec(db.get(), Sql::Begin, nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db.get(), Sql::PinYinSave, -1, &insert, nullptr);
        for (int i = 0; i < count; ++i) {
            QString word;
            if (i < static_cast<int>(std::size(BenchText::CycledWords))) {
                word = QString::fromUtf16(BenchText::CycledWords[i]);
            } else {
                const int length = 2 + i % 3;
                for (int k = 0; k < length; ++k)
                    word += QChar(char16_t(0x4E00 + (i * 37 + k * 1009) % 8000));
            }
            const QByteArray w = word.toUtf8();
            const QByteArray r = QStringList(word.size(), QStringLiteral("ā")).join(u' ').toUtf8();
            sqlite3_bind_text(insert, 1, w.constData(), int(w.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, r.constData(), int(r.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, "2026-12-13", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db.get(), Sql::Commit, nullptr, nullptr, nullptr);
        m_connection.setDatabase(m_path);
    }

    TConnection& connection() { return m_connection; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    TConnection m_connection;
};

void BM_ReviewDialogOpens(benchmark::State& state)
{
    CorrectionDatabase database(10000);
    const QString text = BenchText::cycledWordList(static_cast<int>(state.range(0)));
    defaultPinyinSource();
    for (auto _ : state) {
        PinyinReviewDialog dialog(database.connection(), text, etCiYu);
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
    }
}
BENCHMARK(BM_ReviewDialogOpens)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ExportWithCorrections(benchmark::State& state)
{
    CorrectionDatabase database(static_cast<int>(state.range(0)));
    const QString text = BenchText::cycledWordList(1000);
    const QString path = QDir(database.folder()).filePath(QStringLiteral("sheet.docx"));
    defaultPinyinSource();
    for (auto _ : state) {
        const PinyinCorrections corrections = LoadRememberedReadings(database.connection().database());
        CorrectedPinyinSource source(defaultPinyinSource(), corrections);
        TExport_Word exporter(text, etCiYu, &source, path);
        exporter.ExportCiYu(2);
    }
    state.counters["corrections"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ExportWithCorrections)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// The parts of the difference: reading the rows, and building the in-memory set from them.
void BM_ReadStoredCorrections(benchmark::State& state)
{
    CorrectionDatabase database(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PinyinCorrectionStore(database.connection()).all());
}
BENCHMARK(BM_ReadStoredCorrections)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadCorrections(benchmark::State& state)
{
    CorrectionDatabase database(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadRememberedReadings(database.connection().database()));
}
BENCHMARK(BM_LoadCorrections)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
