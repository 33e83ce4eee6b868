#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Entry texts of a known size for the page tests: common words of two to four characters, and polyphonic lines
// of two or three example words, repeated in a fixed order that no two neighbours share.
namespace SheetInputs {
inline QString words(int count)
{
    static const QStringList pool =
        QStringLiteral(
            "春天 花朵 美丽 读书 快乐 朋友 学校 老师 长大 音乐 银行 重要 太阳 月亮 星星 天空 白云 小鸟 树叶 草地 河水 "
            "大海 高山 森林 妈妈 爸爸 同学 课本 铅笔 作业 今天 明天 时间 学习 认真 努力 一个 不是 东西 回家 吃饭 睡觉 "
            "游戏 运动 唱歌 故事 问题 回答 图书馆 运动会 星期天 小朋友 一心一意 五颜六色 自言自语 春暖花开")
            .split(u' ');
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pool.at((i * 5) % pool.size());
    return out.join(u',');
}

// Words of two characters only, 长大 and 春天 by turns, where a test counts boxes or lines by the word.
inline QString twoCharacterWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << (i % 2 ? QStringLiteral("春天") : QStringLiteral("长大"));
    return words.join(u',');
}

inline QString polyphonicLines(int count)
{
    static const QStringList pool =
        QStringLiteral("计划,划船 长大,长短,成长 音乐,快乐 重要,重复 银行,行走 睡觉,觉得 教书,教室 好人,爱好 还是,还书 "
                       "种子,种树 着急,看着,着火 数学,数一数 为了,成为 中间,中奖 背包,背书")
            .split(u' ');
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pool.at((i * 4) % pool.size());
    return out.join(QStringLiteral("\r\n"));
}
// Words whose pinyin is wider than their boxes at some size (chuáng over one box), with their readings.
inline const std::vector<std::pair<QString, QString>>& wideSyllables()
{
    static const std::vector<std::pair<QString, QString>> words = {
        {QStringLiteral("床"), QStringLiteral("chuáng")},
        {QStringLiteral("庄"), QStringLiteral("zhuāng")},
        {QStringLiteral("爽"), QStringLiteral("shuǎng")},
        {QStringLiteral("闯"), QStringLiteral("chuǎng")},
        {QStringLiteral("黄"), QStringLiteral("huáng")},
        {QStringLiteral("光"), QStringLiteral("guāng")},
        {QStringLiteral("熊"), QStringLiteral("xióng")},
        {QStringLiteral("庄重"), QStringLiteral("zhuāng zhòng")},
        {QStringLiteral("闯荡"), QStringLiteral("chuǎng dàng")},
        {QStringLiteral("爽朗"), QStringLiteral("shuǎng lǎng")},
        {QStringLiteral("黄光"), QStringLiteral("huáng guāng")},
    };
    return words;
}

inline QString wideSyllableWords()
{
    QStringList out;
    for (const auto& [word, pinyin] : wideSyllables())
        out << word;
    return out.join(u',');
}
} // namespace SheetInputs
