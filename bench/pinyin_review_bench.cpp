// The teacher's pinyin corrections under load:
//   BM_ReviewDialogOpens/1000       the review dialog on 1,000 words with 10,000 remembered readings, until shown
//   BM_ExportWithCorrections/N      the word review sheet of 1,000 words with N remembered readings (0 or 10,000),
//                                   the readings read from the database once, as every export does
// The goals: the dialog opens in 300 ms or less; 10,000 readings add 10 ms or less to an export.
//   pinyin_review_bench [--benchmark_filter=...]    (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "WidgetBenchMain.h"
#include "export/pinyin/PinyinCorrections.h"
#include "export/uCLS_Export.h"
#include "store/PinyinCorrectionStore.h"
#include "store/Sql.h"
#include "store/TConnection.h"
#include "workbench/PinyinReview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char16_t* const kWords[] = {
    u"春天", u"花朵", u"美丽", u"读书", u"快乐", u"朋友", u"学校", u"老师", u"长大", u"音乐", u"银行", u"重要",
    u"太阳", u"月亮", u"星星", u"天空", u"白云", u"小鸟", u"树叶", u"草地", u"河水", u"大海", u"高山", u"森林",
    u"妈妈", u"爸爸", u"爷爷", u"奶奶", u"哥哥", u"姐姐", u"弟弟", u"妹妹", u"同学", u"课本", u"铅笔", u"作业",
    u"早上", u"晚上", u"今天", u"明天", u"昨天", u"时间", u"学习", u"认真", u"努力", u"开心", u"高兴", u"干净",
    u"一个", u"不是", u"东西", u"地方", u"事情", u"回家", u"吃饭", u"睡觉", u"游戏", u"运动", u"跑步", u"唱歌",
};

QString wordList(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(QString::fromUtf16(kWords[static_cast<size_t>(i) % std::size(kWords)]));
    return words.join(u',');
}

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
        sqlite3_exec(db.get(), "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db.get(), "insert or replace into PinYin values (?,?,'2026-12-13')", -1, &insert, nullptr);
        for (int i = 0; i < count; ++i) {
            QString word;
            if (i < static_cast<int>(std::size(kWords))) {
                word = QString::fromUtf16(kWords[i]);
            } else {
                const int length = 2 + i % 3;
                for (int k = 0; k < length; ++k)
                    word += QChar(char16_t(0x4E00 + (i * 37 + k * 1009) % 8000));
            }
            const QByteArray w = word.toUtf8();
            const QByteArray r = QStringList(word.size(), QStringLiteral("ā")).join(u' ').toUtf8();
            sqlite3_bind_text(insert, 1, w.constData(), int(w.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, r.constData(), int(r.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db.get(), "commit", nullptr, nullptr, nullptr);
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
    const QString text = wordList(static_cast<int>(state.range(0)));
    defaultPinyinSource();
    for (auto _ : state) {
        TfrmPinyinReview dialog(database.connection(), text, etCiYu);
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
    }
}
BENCHMARK(BM_ReviewDialogOpens)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ExportWithCorrections(benchmark::State& state)
{
    CorrectionDatabase database(static_cast<int>(state.range(0)));
    const QString text = wordList(1000);
    const QString path = QDir(database.folder()).filePath(QStringLiteral("sheet.docx"));
    defaultPinyinSource();
    for (auto _ : state) {
        const PinyinCorrections corrections = LoadPinyinCorrections(database.connection());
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
        benchmark::DoNotOptimize(LoadPinyinCorrections(database.connection()));
}
BENCHMARK(BM_LoadCorrections)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
