#pragma once

// Inputs for the benchmarks, made the same way on every run: words of the kind primary-school lists hold, picked
// by a generator with a fixed seed, and the process's peak memory for the figures.
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <cstdint>
#include <iterator>
#include <random>

namespace BenchText {

inline const char16_t* const Words[] = {
    u"春天",   u"花朵",     u"美丽",     u"读书",     u"快乐",     u"朋友",     u"学校",   u"老师",   u"长大",
    u"音乐",   u"银行",     u"重要",     u"太阳",     u"月亮",     u"星星",     u"天空",   u"白云",   u"小鸟",
    u"树叶",   u"草地",     u"河水",     u"大海",     u"高山",     u"森林",     u"妈妈",   u"爸爸",   u"爷爷",
    u"奶奶",   u"同学",     u"课本",     u"铅笔",     u"作业",     u"早上",     u"晚上",   u"今天",   u"明天",
    u"时间",   u"学习",     u"认真",     u"努力",     u"高兴",     u"干净",     u"一个",   u"不是",   u"东西",
    u"地方",   u"回家",     u"吃饭",     u"睡觉",     u"游戏",     u"运动",     u"唱歌",   u"故事",   u"问题",
    u"回答",   u"礼貌",     u"谢谢",     u"欢迎",     u"希望",     u"明白",     u"秋天",   u"冬天",   u"雪花",
    u"彩虹",   u"风筝",     u"公园",     u"动物",     u"种子",     u"图书馆",   u"运动会", u"星期天", u"小朋友",
    u"红领巾", u"一心一意", u"五颜六色", u"自言自语", u"春暖花开", u"千言万语", u"数一数", u"看着",
};

// Lines of the polyphonic tab: two or three example words, the character in the first two.
inline const char16_t* const PolyphonicLines[] = {
    u"计划,划船",      u"长大,长短,成长", u"音乐,快乐", u"重要,重复", u"银行,行走",
    u"睡觉,觉得",      u"教书,教室",      u"好人,爱好", u"还是,还书", u"种子,种树",
    u"着急,看着,着火", u"数学,数一数",    u"为了,成为", u"中间,中奖", u"背包,背书",
};

// Words in a fixed order, and the lines above, repeated to the length wanted: inputs that are the same in every
// run without a generator, for the benchmarks whose figures are compared from run to run.
inline const char16_t* const CycledWords[] = {
    u"春天", u"花朵", u"美丽", u"读书", u"快乐", u"朋友", u"学校", u"老师", u"长大", u"音乐", u"银行", u"重要",
    u"太阳", u"月亮", u"星星", u"天空", u"白云", u"小鸟", u"树叶", u"草地", u"河水", u"大海", u"高山", u"森林",
    u"妈妈", u"爸爸", u"爷爷", u"奶奶", u"哥哥", u"姐姐", u"弟弟", u"妹妹", u"同学", u"课本", u"铅笔", u"作业",
    u"早上", u"晚上", u"今天", u"明天", u"昨天", u"时间", u"学习", u"认真", u"努力", u"开心", u"高兴", u"干净",
    u"一个", u"不是", u"东西", u"地方", u"事情", u"回家", u"吃饭", u"睡觉", u"游戏", u"运动", u"跑步", u"唱歌",
    u"画画", u"写字", u"故事", u"问题", u"回答", u"听话", u"礼貌", u"谢谢", u"再见", u"欢迎", u"希望", u"明白",
    u"秋天", u"冬天", u"夏天", u"雪花", u"雨点", u"彩虹", u"风筝", u"公园", u"动物", u"植物", u"种子", u"果实",
};

template <std::size_t N> QString cycled(const char16_t* const (&items)[N], int count, const QString& separator)
{
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(QString::fromUtf16(items[static_cast<std::size_t>(i) % N]));
    return out.join(separator);
}
inline QString cycledWordList(int count) { return cycled(CycledWords, count, QStringLiteral(",")); }
inline QString cycledPolyphonicLines(int count) { return cycled(PolyphonicLines, count, QStringLiteral("\r\n")); }

class Picker
{
public:
    explicit Picker(std::uint32_t seed = 20240901) : m_random(seed) {}
    template <typename T, std::size_t N> const T& pick(const T (&items)[N])
    {
        return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(m_random)];
    }

private:
    std::mt19937 m_random;
};

// `count` words joined by commas, as a teacher types them on the 词语 tab. With `lineLength` > 0 a line break
// (CR LF) replaces the comma once a line holds that many characters.
inline QString wordList(qsizetype count, int lineLength = 0)
{
    Picker picker;
    QString text;
    text.reserve(count * 4);
    qsizetype sinceBreak = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) {
            if (lineLength > 0 && sinceBreak >= lineLength) {
                text += QStringLiteral("\r\n");
                sinceBreak = 0;
            } else {
                text += u',';
            }
        }
        const QString word = QString::fromUtf16(picker.pick(Words));
        text += word;
        sinceBreak += word.size() + 1;
    }
    return text;
}

// Words joined by commas until the text holds at least `bytes` bytes of UTF-8 (three per character here).
inline QString wordListOfSize(qsizetype bytes, int lineLength = 0)
{
    // Mostly two characters a word, and a comma: about 7.6 bytes a word on average; generate generously, then cut
    // at the first separator after the size.
    QString text = wordList(bytes / 6 + 16, lineLength);
    qsizetype chars = 0;
    qsizetype utf8 = 0;
    while (chars < text.size() && utf8 < bytes) {
        utf8 += text.at(chars).unicode() < 0x80 ? 1 : 3;
        ++chars;
    }
    while (chars < text.size() && text.at(chars) != u',' && text.at(chars) != u'\r')
        ++chars;
    text.truncate(chars);
    return text;
}

// `count` words of `length` characters each, joined by commas: long "words" that make a large text of few rows.
inline QString longWordList(qsizetype count, int length)
{
    Picker picker;
    QString text;
    text.reserve(count * (length + 1));
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            text += u',';
        QString word;
        while (word.size() < length)
            word += QString::fromUtf16(picker.pick(Words));
        word.truncate(length);
        text += word;
    }
    return text;
}

// Polyphonic lines (CR LF between them): at most `maxLines` lines holding at most `maxWords` example words in all;
// `words` receives the number of words. With `oneCharacter` every line is for 划, so the whole character column
// merges into one cell.
inline QString polyphonicLines(qsizetype maxLines, qsizetype maxWords, bool oneCharacter, qsizetype* words = nullptr)
{
    Picker picker;
    QStringList lines;
    qsizetype total = 0;
    while (lines.size() < maxLines) {
        const QString line =
            oneCharacter ? QStringLiteral("计划,划船") : QString::fromUtf16(picker.pick(PolyphonicLines));
        const qsizetype n = line.count(u',') + 1;
        if (total + n > maxWords)
            break;
        total += n;
        lines.append(line);
    }
    if (words)
        *words = total;
    return lines.join(QStringLiteral("\r\n"));
}

// The peak resident memory of this process so far, in MB: run one case per process for a figure per case.
inline double peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace BenchText
