// Worksheets built and written in-process: the word review sheet (kind 2) for 1,000 and 10,000 words and the
// polyphonic review sheet for 10,000 lines, with the real pinyin dictionary, each into a fresh .docx file.
#include "export/uCLS_Export.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Words of the kind primary-school lists hold; repeated to the length wanted.
const char16_t* const kWords[] = {
    u"春天", u"花朵", u"美丽", u"读书", u"快乐", u"朋友", u"学校", u"老师", u"长大", u"音乐", u"银行", u"重要",
    u"太阳", u"月亮", u"星星", u"天空", u"白云", u"小鸟", u"树叶", u"草地", u"河水", u"大海", u"高山", u"森林",
    u"妈妈", u"爸爸", u"爷爷", u"奶奶", u"哥哥", u"姐姐", u"弟弟", u"妹妹", u"同学", u"课本", u"铅笔", u"作业",
    u"早上", u"晚上", u"今天", u"明天", u"昨天", u"时间", u"学习", u"认真", u"努力", u"开心", u"高兴", u"干净",
    u"一个", u"不是", u"东西", u"地方", u"事情", u"回家", u"吃饭", u"睡觉", u"游戏", u"运动", u"跑步", u"唱歌",
    u"画画", u"写字", u"故事", u"问题", u"回答", u"听话", u"礼貌", u"谢谢", u"再见", u"欢迎", u"希望", u"明白",
    u"秋天", u"冬天", u"夏天", u"雪花", u"雨点", u"彩虹", u"风筝", u"公园", u"动物", u"植物", u"种子", u"果实",
};

const char16_t* const kLines[] = {
    u"计划,划船",      u"长大,长短,成长", u"音乐,快乐", u"重要,重复", u"银行,行走",
    u"睡觉,觉得",      u"教书,教室",      u"好人,爱好", u"还是,还书", u"种子,种树",
    u"着急,看着,着火", u"数学,数一数",    u"为了,成为", u"中间,中奖", u"背包,背书",
};

QString wordList(int count)
{
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words.append(QString::fromUtf16(kWords[static_cast<size_t>(i) % std::size(kWords)]));
    return words.join(u',');
}

QString polyphonicLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QString::fromUtf16(kLines[static_cast<size_t>(i) % std::size(kLines)]));
    return lines.join(QStringLiteral("\r\n"));
}

void BM_WordReviewSheet(benchmark::State& state)
{
    const QString text = wordList(static_cast<int>(state.range(0)));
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
    const QString text = polyphonicLines(static_cast<int>(state.range(0)));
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
