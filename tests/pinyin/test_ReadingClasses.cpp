// Readings of whole classes of lesson text that textbooks print in one way: doubled words, the
// particles 地/着/过, measure words, verbs read by their object, 一 in numbers and dates, and
// everyday words with a neutral syllable. Each table holds the reading a textbook prints, written
// out by hand, and the look-alikes that must keep their own reading.
#include "pinyin/PinyinSource.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ReadingCase
{
    QString text;
    QString expected;
};

void expectReadings(std::initializer_list<ReadingCase> cases)
{
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(GetPinYin(c.text, u" "_s).toStdString(), c.expected.toStdString());
    }
}

TEST(ReadingClasses, aabbDoublesKeepFourFullTones)
{
    expectReadings({
        {u"清清楚楚"_s, u"qīng qīng chǔ chǔ"_s},
        {u"他说得清清楚楚"_s, u"tā shuō de qīng qīng chǔ chǔ"_s},
        {u"明明白白"_s, u"míng míng bái bái"_s},
        {u"漂漂亮亮"_s, u"piào piào liàng liàng"_s},
        {u"舒舒服服"_s, u"shū shū fú fú"_s},
        {u"干干净净"_s, u"gān gān jìng jìng"_s},
        {u"说说笑笑"_s, u"shuō shuō xiào xiào"_s},
        {u"多多少少"_s, u"duō duō shǎo shǎo"_s},
        {u"马马虎虎"_s, u"mǎ mǎ hū hū"_s},
        // Two kin words side by side are not a double: each keeps its unstressed second syllable.
        {u"弟弟妹妹"_s, u"dì di mèi mei"_s},
        {u"哥哥姐姐"_s, u"gē ge jiě jie"_s},
    });
}

TEST(ReadingClasses, doubledVerbsAreUnstressedTheSecondTime)
{
    expectReadings({
        {u"摸摸"_s, u"mō mo"_s},
        {u"猜猜"_s, u"cāi cai"_s},
        {u"擦擦桌子"_s, u"cā ca zhuō zi"_s},
        {u"拍拍手"_s, u"pāi pai shǒu"_s},
        {u"摇摇头"_s, u"yáo yao tóu"_s},
        {u"你来闻闻"_s, u"nǐ lái wén wen"_s},
        {u"看看"_s, u"kàn kan"_s},
        // Doubled adjectives and adverbs keep both tones.
        {u"红红的"_s, u"hóng hóng de"_s},
        {u"轻轻"_s, u"qīng qīng"_s},
        {u"慢慢"_s, u"màn màn"_s},
        // 一 between the two: the verb keeps its tone, 一 is unstressed.
        {u"看一看"_s, u"kàn yi kàn"_s},
    });
}

TEST(ReadingClasses, deAfterAnAdverbialIsTheParticle)
{
    expectReadings({
        {u"慢慢地"_s, u"màn màn de"_s},
        {u"一如既往地"_s, u"yì rú jì wǎng de"_s},
        {u"认认真真地"_s, u"rèn rèn zhēn zhēn de"_s},
        {u"认真地写"_s, u"rèn zhēn de xiě"_s},
        {u"慢慢地走"_s, u"màn màn de zǒu"_s},
        {u"一个一个地"_s, u"yí gè yí gè de"_s},
        // The noun stays dì: after a measure word, after 很多, in words.
        {u"一块地"_s, u"yí kuài dì"_s},
        {u"很多地"_s, u"hěn duō dì"_s},
        {u"土地"_s, u"tǔ dì"_s},
    });
}

TEST(ReadingClasses, zheAfterAVerbIsTheParticle)
{
    expectReadings({
        {u"他打着手势"_s, u"tā dǎ zhe shǒu shì"_s},
        {u"背着手"_s, u"bèi zhe shǒu"_s},
        {u"他穿着新衣服"_s, u"tā chuān zhe xīn yī fu"_s},
        {u"他打着伞"_s, u"tā dǎ zhe sǎn"_s},
        {u"想着想着"_s, u"xiǎng zhe xiǎng zhe"_s},
        {u"说着说着"_s, u"shuō zhe shuō zhe"_s},
        // zháo and zhuó where 着 is a verb of its own.
        {u"睡着了"_s, u"shuì zháo le"_s},
        {u"着急"_s, u"zháo jí"_s},
        {u"他着手"_s, u"tā zhuó shǒu"_s},
    });
}

TEST(ReadingClasses, guoAfterAVerbOfExperienceIsTheParticle)
{
    expectReadings({
        {u"他去过"_s, u"tā qù guo"_s},
        {u"看过电影"_s, u"kàn guo diàn yǐng"_s},
        {u"吃过"_s, u"chī guo"_s},
        {u"建过大桥"_s, u"jiàn guo dà qiáo"_s},
        // The verb "pass" and the complement "across" keep guò.
        {u"穿过"_s, u"chuān guò"_s},
        {u"越过"_s, u"yuè guò"_s},
        {u"又过了一天"_s, u"yòu guò le yì tiān"_s},
        {u"过来"_s, u"guò lái"_s},
    });
}

TEST(ReadingClasses, changCountsWeatherIllnessAndPassingEvents)
{
    expectReadings({
        {u"一场大雨"_s, u"yì cháng dà yǔ"_s},
        {u"一场雪"_s, u"yì cháng xuě"_s},
        {u"一场大病"_s, u"yì cháng dà bìng"_s},
        {u"这场梦"_s, u"zhè cháng mèng"_s},
        {u"一场空"_s, u"yì cháng kōng"_s},
        {u"下了场雨"_s, u"xià le cháng yǔ"_s},
        // Shows and games, and 场 as a place, keep chǎng.
        {u"一场电影"_s, u"yì chǎng diàn yǐng"_s},
        {u"一场比赛"_s, u"yì chǎng bǐ sài"_s},
        {u"操场"_s, u"cāo chǎng"_s},
    });
}

TEST(ReadingClasses, verbsReadByTheirObject)
{
    expectReadings({
        {u"他会背她回家"_s, u"tā huì bēi tā huí jiā"_s},
        {u"背书包"_s, u"bēi shū bāo"_s},
        {u"背着弟弟"_s, u"bēi zhe dì di"_s},
        {u"背起"_s, u"bēi qǐ"_s},
        {u"背课文"_s, u"bèi kè wén"_s},
        {u"背诗"_s, u"bèi shī"_s},
        {u"后背"_s, u"hòu bèi"_s},
        {u"盛饭"_s, u"chéng fàn"_s},
        {u"盛汤"_s, u"chéng tāng"_s},
        {u"盛了一碗粥"_s, u"chéng le yì wǎn zhōu"_s},
        {u"茂盛"_s, u"mào shèng"_s},
        {u"开得正盛"_s, u"kāi de zhèng shèng"_s},
    });
}

TEST(ReadingClasses, yiKeepsItsToneInOrdinalsDatesAndWanyi)
{
    expectReadings({
        {u"五月一日"_s, u"wǔ yuè yī rì"_s},
        {u"十月一号"_s, u"shí yuè yī hào"_s},
        {u"第一次"_s, u"dì yī cì"_s},
        {u"一年级"_s, u"yī nián jí"_s},
        {u"一楼"_s, u"yī lóu"_s},
        {u"万一"_s, u"wàn yī"_s},
        {u"万一下雨"_s, u"wàn yī xià yǔ"_s},
        // Counting keeps the tone changes.
        {u"三万一千"_s, u"sān wàn yì qiān"_s},
        {u"一万一千"_s, u"yí wàn yì qiān"_s},
        {u"一日"_s, u"yí rì"_s},
        {u"一天"_s, u"yì tiān"_s},
    });
}

TEST(ReadingClasses, everydayWordsWithANeutralSyllable)
{
    expectReadings({
        {u"商量"_s, u"shāng liang"_s},
        {u"多少钱"_s, u"duō shao qián"_s},
        {u"有多少个"_s, u"yǒu duō shao gè"_s},
        {u"有多少呢"_s, u"yǒu duō shao ne"_s},
        {u"吩咐"_s, u"fēn fu"_s},
        {u"嘱咐"_s, u"zhǔ fu"_s},
        {u"本事"_s, u"běn shi"_s},
        {u"生意"_s, u"shēng yi"_s},
        {u"和气"_s, u"hé qi"_s},
        // 多少 closing a line of verse keeps shǎo.
        {u"花落知多少"_s, u"huā luò zhī duō shǎo"_s},
    });
}

} // namespace
