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
        {u"你教教我"_s, u"nǐ jiāo jiao wǒ"_s},
        {u"看看"_s, u"kàn kan"_s},
        // Doubled adjectives and adverbs keep both tones.
        {u"红红的"_s, u"hóng hóng de"_s},
        {u"轻轻"_s, u"qīng qīng"_s},
        {u"慢慢"_s, u"màn màn"_s},
        // 一 between the two: the verb keeps its tone, 一 is unstressed.
        {u"看一看"_s, u"kàn yi kàn"_s},
        // Also where the word list joins 一 to one half (一闻), and not in a counted repetition.
        {u"闻一闻"_s, u"wén yi wén"_s},
        {u"你尝一尝"_s, u"nǐ cháng yi cháng"_s},
        {u"一步一步地走"_s, u"yí bù yí bù de zǒu"_s},
        {u"一天一天"_s, u"yì tiān yì tiān"_s},
        {u"第一第二"_s, u"dì yī dì èr"_s},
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

TEST(ReadingClasses, poemLinesReadAsTextbooksPrintThem)
{
    // The classical sense or the rhyme decides, as the textbooks print the lines of the poems pupils learn.
    expectReadings({
        {u"劝君更尽一杯酒"_s, u"quàn jūn gèng jìn yì bēi jiǔ"_s},
        {u"乡音无改鬓毛衰"_s, u"xiāng yīn wú gǎi bìn máo cuī"_s},
        {u"不知细叶谁裁出"_s, u"bù zhī xì yè shéi cái chū"_s},
        {u"牧童骑黄牛"_s, u"mù tóng qí huáng niú"_s},
        {u"一道残阳铺水中"_s, u"yí dào cán yáng pū shuǐ zhōng"_s},
        {u"春风又绿江南岸"_s, u"chūn fēng yòu lǜ jiāng nán àn"_s},
        {u"遥知兄弟登高处"_s, u"yáo zhī xiōng dì dēng gāo chù"_s},
        {u"只缘身在此山中"_s, u"zhǐ yuán shēn zài cǐ shān zhōng"_s},
        {u"相看两不厌"_s, u"xiāng kàn liǎng bú yàn"_s},
        {u"不破楼兰终不还"_s, u"bú pò lóu lán zhōng bù huán"_s},
        {u"梅雪争春未肯降"_s, u"méi xuě zhēng chūn wèi kěn xiáng"_s},
        {u"待到重阳日"_s, u"dài dào chóng yáng rì"_s},
        // Verse keeps the full tone of 上头 and of 不 before a full tone.
        {u"早有蜻蜓立上头"_s, u"zǎo yǒu qīng tíng lì shàng tóu"_s},
        // A couplet as typed, with its punctuation.
        {u"乱入池中看不见，闻歌始觉有人来。"_s, u"luàn rù chí zhōng kàn bú jiàn ， wén gē shǐ jué yǒu rén lái 。"_s},
    });
}

TEST(ReadingClasses, huanWhenSomethingIsGivenBack)
{
    expectReadings({
        {u"他还我一支笔"_s, u"tā huán wǒ yì zhī bǐ"_s},
        {u"借的书要按时还"_s, u"jiè de shū yào àn shí huán"_s},
        {u"明天就还，好吗"_s, u"míng tiān jiù huán ， hǎo ma"_s},
        {u"快把钱还给他"_s, u"kuài bǎ qián huán gěi tā"_s},
        // "Still", "also": hái.
        {u"他还没来"_s, u"tā hái méi lái"_s},
        {u"我还要一个"_s, u"wǒ hái yào yí gè"_s},
        {u"天还很冷"_s, u"tiān hái hěn lěng"_s},
    });
}

TEST(ReadingClasses, shuWhenCountingShuForTheNumber)
{
    expectReadings({
        {u"他数了三遍"_s, u"tā shǔ le sān biàn"_s},
        {u"我会数钱"_s, u"wǒ huì shǔ qián"_s},
        {u"请大家数到十"_s, u"qǐng dà jiā shǔ dào shí"_s},
        {u"数星星"_s, u"shǔ xīng xing"_s},
        {u"数一数"_s, u"shǔ yi shǔ"_s},
        // The noun.
        {u"数学"_s, u"shù xué"_s},
        {u"三个数"_s, u"sān gè shù"_s},
        {u"人数"_s, u"rén shù"_s},
    });
}

TEST(ReadingClasses, zhangWhenSomethingGrows)
{
    expectReadings({
        {u"指甲长长了"_s, u"zhǐ jia zhǎng cháng le"_s},
        {u"树上长着果子"_s, u"shù shàng zhǎng zhe guǒ zi"_s},
        {u"小草长出来了"_s, u"xiǎo cǎo zhǎng chū lái le"_s},
        {u"他长胖了"_s, u"tā zhǎng pàng le"_s},
        {u"小猫长得真快"_s, u"xiǎo māo zhǎng de zhēn kuài"_s},
        // Long.
        {u"长长的头发"_s, u"cháng cháng de tóu fa"_s},
        {u"这条路太长了"_s, u"zhè tiáo lù tài cháng le"_s},
        {u"长短"_s, u"cháng duǎn"_s},
    });
}

TEST(ReadingClasses, xieForBloodOnItsOwnXueInWords)
{
    expectReadings({
        {u"出了一点血"_s, u"chū le yì diǎn xiě"_s},
        {u"他的手流了血"_s, u"tā de shǒu liú le xiě"_s},
        {u"血是红的"_s, u"xiě shì hóng de"_s},
        {u"血液"_s, u"xuè yè"_s},
        {u"血管"_s, u"xuè guǎn"_s},
        {u"流血"_s, u"liú xuè"_s},
    });
}

TEST(ReadingClasses, verbsReadByWhatFollows)
{
    expectReadings({
        // 种 zhòng "plant" against the measure word zhǒng.
        {u"爷爷在院子里种了一棵树"_s, u"yé ye zài yuàn zi lǐ zhòng le yì kē shù"_s},
        {u"这种花"_s, u"zhè zhǒng huā"_s},
        {u"种子"_s, u"zhǒng zi"_s},
        // 倒 dào "pour" against dǎo "fall".
        {u"给妈妈倒一杯水"_s, u"gěi mā ma dào yì bēi shuǐ"_s},
        {u"把水倒进盆里"_s, u"bǎ shuǐ dào jìn pén lǐ"_s},
        {u"摔倒"_s, u"shuāi dǎo"_s},
        {u"大树倒了"_s, u"dà shù dǎo le"_s},
        // 着 zháo when the verb reaches its end.
        {u"钱包找着了"_s, u"qián bāo zhǎo zháo le"_s},
        {u"我猜着了"_s, u"wǒ cāi zháo le"_s},
        {u"睡不着"_s, u"shuì bu zháo"_s},
        {u"他笑着说"_s, u"tā xiào zhe shuō"_s},
    });
}

TEST(ReadingClasses, lightTonesOfTheProficiencyTestList)
{
    // Words of the list of words read with a light tone that Mandarin proficiency tests use.
    expectReadings({
        {u"活泼"_s, u"huó po"_s},
        {u"木匠"_s, u"mù jiang"_s},
        {u"动静"_s, u"dòng jing"_s},
        {u"首饰"_s, u"shǒu shi"_s},
        {u"大方"_s, u"dà fang"_s},
        {u"算计"_s, u"suàn ji"_s},
        {u"连累"_s, u"lián lei"_s},
        {u"将就"_s, u"jiāng jiu"_s},
        {u"先生"_s, u"xiān sheng"_s},
        {u"知识"_s, u"zhī shi"_s},
        {u"打扮"_s, u"dǎ ban"_s},
        {u"豆腐"_s, u"dòu fu"_s},
        {u"云彩"_s, u"yún cai"_s},
        {u"护士"_s, u"hù shi"_s},
        {u"消息"_s, u"xiāo xi"_s},
        {u"窗户"_s, u"chuāng hu"_s},
        {u"骆驼"_s, u"luò tuo"_s},
        {u"萝卜"_s, u"luó bo"_s},
        {u"便宜"_s, u"pián yi"_s},
        {u"结实"_s, u"jiē shi"_s},
        {u"大夫"_s, u"dài fu"_s},
        {u"胡萝卜"_s, u"hú luó bo"_s},
        {u"老太太"_s, u"lǎo tài tai"_s},
        {u"不在乎"_s, u"bú zài hu"_s},
        {u"队伍"_s, u"duì wu"_s},
        {u"困难"_s, u"kùn nan"_s},
        {u"部分"_s, u"bù fen"_s},
        {u"钥匙"_s, u"yào shi"_s},
    });
}

TEST(ReadingClasses, yiCountsAndNamesWithoutItsToneChange)
{
    expectReadings({
        {u"一加二等于三"_s, u"yī jiā èr děng yú sān"_s},
        {u"一减一"_s, u"yī jiǎn yī"_s},
        {u"一乘五"_s, u"yī chéng wǔ"_s},
        {u"他是一号"_s, u"tā shì yī hào"_s},
        {u"我在一班"_s, u"wǒ zài yī bān"_s},
        {u"一二一"_s, u"yī èr yī"_s},
        // A score.
        {u"一比零"_s, u"yī bǐ líng"_s},
        {u"三比一"_s, u"sān bǐ yī"_s},
        {u"比一比"_s, u"bǐ yi bǐ"_s},
        // A count of things keeps its tone change.
        {u"一个"_s, u"yí gè"_s},
        {u"一起"_s, u"yì qǐ"_s},
    });
}

TEST(ReadingClasses, changClosingACountedEvent)
{
    expectReadings({
        {u"他们大吵了一场"_s, u"tā men dà chǎo le yì cháng"_s},
        {u"大干一场"_s, u"dà gàn yì cháng"_s},
        {u"哭了一场"_s, u"kū le yì cháng"_s},
        {u"一场大战"_s, u"yì cháng dà zhàn"_s},
        {u"一场球赛"_s, u"yì chǎng qiú sài"_s},
    });
}

TEST(ReadingClasses, buBetweenAVerbAndItsComplementAndInQuestions)
{
    expectReadings({
        {u"吃不完"_s, u"chī bu wán"_s},
        {u"拿不动"_s, u"ná bu dòng"_s},
        {u"做不好"_s, u"zuò bu hǎo"_s},
        {u"要不要"_s, u"yào bu yào"_s},
        {u"能不能"_s, u"néng bu néng"_s},
        {u"会不会去"_s, u"huì bu huì qù"_s},
        {u"对不对"_s, u"duì bu duì"_s},
        // 不 before a verb or an adjective keeps its tone change.
        {u"他不去"_s, u"tā bú qù"_s},
        {u"我不完成"_s, u"wǒ bù wán chéng"_s},
        {u"不好"_s, u"bù hǎo"_s},
    });
}

TEST(ReadingClasses, erhuaAfterAnyCharacter)
{
    expectReadings({
        {u"小鸡儿"_s, u"xiǎo jī r"_s},
        {u"笑脸儿"_s, u"xiào liǎn r"_s},
        {u"山坡儿"_s, u"shān pō r"_s},
        {u"跳绳儿"_s, u"tiào shéng r"_s},
        {u"冰糖葫芦儿"_s, u"bīng táng hú lu r"_s},
        {u"花儿"_s, u"huā r"_s},
        {u"一点儿"_s, u"yì diǎn r"_s},
        // 儿 as a full syllable.
        {u"女儿"_s, u"nǚ ér"_s},
        {u"儿子"_s, u"ér zi"_s},
        {u"婴儿"_s, u"yīng ér"_s},
        {u"幼儿园"_s, u"yòu ér yuán"_s},
        {u"儿"_s, u"ér"_s},
    });
}

TEST(ReadingClasses, zhaoWhereSomethingCatchesFireOrIsReached)
{
    expectReadings({
        {u"火着了"_s, u"huǒ zháo le"_s},
        {u"炉子里的火着了"_s, u"lú zi lǐ de huǒ zháo le"_s},
        {u"灯一下子就着了"_s, u"dēng yí xià zi jiù zháo le"_s},
        {u"着了火"_s, u"zháo le huǒ"_s},
        {u"他着了凉"_s, u"tā zháo le liáng"_s},
        {u"你看着了吗"_s, u"nǐ kàn zháo le ma"_s},
        // The particle before anything but 了.
        {u"他看着我"_s, u"tā kàn zhe wǒ"_s},
        {u"沿着河走"_s, u"yán zhe hé zǒu"_s},
    });
}

TEST(ReadingClasses, liaoWhereAVerbCanOrCannotManage)
{
    expectReadings({
        {u"这么冷你受得了吗"_s, u"zhè me lěng nǐ shòu de liǎo ma"_s},
        {u"这么多我吃得了"_s, u"zhè me duō wǒ chī de liǎo"_s},
        {u"明天你来得了吗"_s, u"míng tiān nǐ lái de liǎo ma"_s},
        {u"我走不了"_s, u"wǒ zǒu bu liǎo"_s},
        {u"这件事他办不了"_s, u"zhè jiàn shì tā bàn bu liǎo"_s},
        // A sentence-final 了 after it stays le.
        {u"他来不了了"_s, u"tā lái bu liǎo le"_s},
        // 得了 "got" after a name or an adverb; 记得了 "now remember"; words from 了 keep their reading.
        {u"小明得了一百分"_s, u"xiǎo míng dé le yì bǎi fēn"_s},
        {u"大家都得了奖"_s, u"dà jiā dōu dé le jiǎng"_s},
        {u"他得了感冒"_s, u"tā dé le gǎn mào"_s},
        {u"我记得了"_s, u"wǒ jì de le"_s},
        {u"我不了解他"_s, u"wǒ bù liǎo jiě tā"_s},
        {u"他高兴得了不得"_s, u"tā gāo xìng de liǎo bu dé"_s},
        // 得 after a verb is the complement, also where the word list joined the two.
        {u"乐得哈哈大笑"_s, u"lè de hā ha dà xiào"_s},
        {u"乐得清闲"_s, u"lè dé qīng xián"_s},
    });
}

TEST(ReadingClasses, zhongWhenAskingHowHeavy)
{
    expectReadings({
        {u"这个西瓜有多重"_s, u"zhè ge xī guā yǒu duō zhòng"_s},
        {u"你的书包多重啊"_s, u"nǐ de shū bāo duō zhòng a"_s},
        {u"多重身份"_s, u"duō chóng shēn fèn"_s},
        {u"这件事有多重要"_s, u"zhè jiàn shì yǒu duō zhòng yào"_s},
        {u"请你重写一遍"_s, u"qǐng nǐ chóng xiě yí biàn"_s},
    });
}

TEST(ReadingClasses, weiAsAfterAVerbOfNaming)
{
    expectReadings({
        {u"大家选他为班长"_s, u"dà jiā xuǎn tā wéi bān zhǎng"_s},
        {u"我们以他为榜样"_s, u"wǒ men yǐ tā wéi bǎng yàng"_s},
        {u"拜他为师"_s, u"bài tā wéi shī"_s},
        {u"同学们推选她为代表"_s, u"tóng xué men tuī xuǎn tā wéi dài biǎo"_s},
        {u"他为人很好"_s, u"tā wéi rén hěn hǎo"_s},
        // 为 "for".
        {u"他为我们唱歌"_s, u"tā wèi wǒ men chàng gē"_s},
        {u"所以他为大家做饭"_s, u"suǒ yǐ tā wèi dà jiā zuò fàn"_s},
        {u"为人民服务"_s, u"wèi rén mín fú wù"_s},
        {u"选了一本书为妹妹过生日"_s, u"xuǎn le yì běn shū wèi mèi mei guò shēng rì"_s},
    });
}

TEST(ReadingClasses, kanWhenLookingAfter)
{
    expectReadings({
        {u"帮我看着书包"_s, u"bāng wǒ kān zhe shū bāo"_s},
        {u"你替他看好东西"_s, u"nǐ tì tā kān hǎo dōng xi"_s},
        {u"奶奶在家看孩子"_s, u"nǎi nai zài jiā kān hái zi"_s},
        {u"小狗看家"_s, u"xiǎo gǒu kān jiā"_s},
        // Looking at.
        {u"帮我看看"_s, u"bāng wǒ kàn kan"_s},
        {u"他在看孩子们玩"_s, u"tā zài kàn hái zi men wán"_s},
        {u"他看着我"_s, u"tā kàn zhe wǒ"_s},
    });
}

TEST(ReadingClasses, jiaoForTheSleepOfShui)
{
    expectReadings({
        {u"他睡了一大觉"_s, u"tā shuì le yí dà jiào"_s},
        {u"晚上睡不着觉"_s, u"wǎn shang shuì bu zháo jiào"_s},
        {u"睡个好觉"_s, u"shuì gè hǎo jiào"_s},
        // 觉得 after sleeping is still "feel".
        {u"他睡醒了觉得很累"_s, u"tā shuì xǐng le jué de hěn lèi"_s},
        {u"我觉得他睡了"_s, u"wǒ jué de tā shuì le"_s},
    });
}

TEST(ReadingClasses, fengWhenSewing)
{
    expectReadings({
        {u"妈妈在缝扣子"_s, u"mā ma zài féng kòu zi"_s},
        {u"我把扣子缝上"_s, u"wǒ bǎ kòu zi féng shàng"_s},
        {u"奶奶正在缝"_s, u"nǎi nai zhèng zài féng"_s},
        // The crack.
        {u"墙上有一条缝"_s, u"qiáng shàng yǒu yì tiáo fèng"_s},
        {u"从缝里钻出来"_s, u"cóng fèng lǐ zuān chū lái"_s},
        {u"手指缝"_s, u"shǒu zhǐ fèng"_s},
        {u"门缝"_s, u"mén fèng"_s},
    });
}

TEST(ReadingClasses, zhuanWhenSpinningOrGoingRound)
{
    expectReadings({
        {u"地球绕着太阳转"_s, u"dì qiú rào zhe tài yáng zhuàn"_s},
        {u"风车转得很快"_s, u"fēng chē zhuàn de hěn kuài"_s},
        {u"风扇在转"_s, u"fēng shàn zài zhuàn"_s},
        {u"轮子转个不停"_s, u"lún zi zhuàn gè bù tíng"_s},
        {u"他转了三圈"_s, u"tā zhuàn le sān quān"_s},
        {u"风车转呀转"_s, u"fēng chē zhuàn ya zhuàn"_s},
        // Turning to face or go elsewhere.
        {u"他转过身来"_s, u"tā zhuǎn guò shēn lái"_s},
        {u"车子转了个弯"_s, u"chē zi zhuǎn le gè wān"_s},
        {u"他绕过小河转到了山后"_s, u"tā rào guò xiǎo hé zhuǎn dào le shān hòu"_s},
        {u"向左转"_s, u"xiàng zuǒ zhuǎn"_s},
    });
}

TEST(ReadingClasses, laWhenLeftBehind)
{
    expectReadings({
        {u"我把书包落在学校了"_s, u"wǒ bǎ shū bāo là zài xué xiào le"_s},
        {u"他把钥匙落在车上"_s, u"tā bǎ yào shi là zài chē shàng"_s},
        {u"我落了东西"_s, u"wǒ là le dōng xi"_s},
        // Falling.
        {u"树叶落在地上"_s, u"shù yè luò zài dì shàng"_s},
        {u"太阳落下去了"_s, u"tài yáng luò xià qù le"_s},
        {u"他把旗子落下来"_s, u"tā bǎ qí zi luò xià lái"_s},
    });
}

TEST(ReadingClasses, sanWhenSomethingTiedComesLoose)
{
    expectReadings({
        {u"鞋带散了"_s, u"xié dài sǎn le"_s},
        {u"她的头发散开了"_s, u"tā de tóu fa sǎn kāi le"_s},
        // Dispersing.
        {u"人都散了"_s, u"rén dōu sàn le"_s},
        {u"我们去散步"_s, u"wǒ men qù sàn bù"_s},
    });
}

TEST(ReadingClasses, jiWhenTying)
{
    expectReadings({
        {u"我们系红领巾"_s, u"wǒ men jì hóng lǐng jīn"_s},
        {u"请系好安全带"_s, u"qǐng jì hǎo ān quán dài"_s},
        {u"他把围巾系在脖子上"_s, u"tā bǎ wéi jīn jì zài bó zi shàng"_s},
        // Words of xì.
        {u"关系很好"_s, u"guān xì hěn hǎo"_s},
        {u"中文系的学生"_s, u"zhōng wén xì de xué shēng"_s},
    });
}

TEST(ReadingClasses, jiaForAHoliday)
{
    expectReadings({
        {u"放了三天假"_s, u"fàng le sān tiān jià"_s},
        {u"放了一个月的假"_s, u"fàng le yí gè yuè de jià"_s},
        {u"他请了两天假"_s, u"tā qǐng le liǎng tiān jià"_s},
        // False.
        {u"这是假的"_s, u"zhè shì jiǎ de"_s},
        {u"他说假话"_s, u"tā shuō jiǎ huà"_s},
    });
}

TEST(ReadingClasses, dangWhenTakenInOrTakenAs)
{
    expectReadings({
        {u"别上他的当"_s, u"bié shàng tā de dàng"_s},
        {u"他上了坏人的当"_s, u"tā shàng le huài rén de dàng"_s},
        {u"我把书包当枕头"_s, u"wǒ bǎ shū bāo dàng zhěn tou"_s},
        // dāng "when", "serve as".
        {u"当我回家的时候"_s, u"dāng wǒ huí jiā de shí hou"_s},
        {u"他当上了队长"_s, u"tā dāng shàng le duì zhǎng"_s},
    });
}

TEST(ReadingClasses, juanWhenRollingUp)
{
    expectReadings({
        {u"卷起来"_s, u"juǎn qǐ lái"_s},
        {u"把席子卷好"_s, u"bǎ xí zi juǎn hǎo"_s},
        {u"头发卷卷的"_s, u"tóu fa juǎn juǎn de"_s},
        {u"一卷纸"_s, u"yì juǎn zhǐ"_s},
        {u"买了两卷胶带"_s, u"mǎi le liǎng juǎn jiāo dài"_s},
        // A volume, a paper.
        {u"第一卷"_s, u"dì yī juàn"_s},
        {u"试卷"_s, u"shì juàn"_s},
        {u"卷子"_s, u"juàn zi"_s},
    });
}

TEST(ReadingClasses, jieWhenBearingFruit)
{
    expectReadings({
        {u"苹果树结果了"_s, u"píng guǒ shù jiē guǒ le"_s},
        {u"树上结满了果子"_s, u"shù shàng jiē mǎn le guǒ zi"_s},
        // The result; other knots.
        {u"结果他没来"_s, u"jié guǒ tā méi lái"_s},
        {u"他说出了结果"_s, u"tā shuō chū le jié guǒ"_s},
        {u"河面结了冰"_s, u"hé miàn jié le bīng"_s},
    });
}

TEST(ReadingClasses, changCountsAFire)
{
    expectReadings({
        {u"一场大火"_s, u"yì cháng dà huǒ"_s},
        {u"那场火烧了三天"_s, u"nà cháng huǒ shāo le sān tiān"_s},
        {u"一场火灾"_s, u"yì cháng huǒ zāi"_s},
        // Floods and earthquakes pass too.
        {u"一场洪水"_s, u"yì cháng hóng shuǐ"_s},
        {u"一场地震"_s, u"yì cháng dì zhèn"_s},
    });
}

TEST(ReadingClasses, buInQuestionsOfTwoCharactersAndBeforeDirectionalComplements)
{
    expectReadings({
        {u"你喜欢不喜欢"_s, u"nǐ xǐ huan bu xǐ huan"_s},
        {u"知道不知道"_s, u"zhī dào bu zhī dào"_s},
        {u"可以不可以"_s, u"kě yǐ bu kě yǐ"_s},
        {u"追不上"_s, u"zhuī bu shàng"_s},
        {u"装不下"_s, u"zhuāng bu xià"_s},
        {u"认不出"_s, u"rèn bu chū"_s},
        {u"跳不过去"_s, u"tiào bu guò qù"_s},
        {u"等不及"_s, u"děng bu jí"_s},
        {u"他早上起不来"_s, u"tā zǎo shang qǐ bu lái"_s},
        {u"门太小，进不去"_s, u"mén tài xiǎo ， jìn bu qù"_s},
        {u"大风吹不倒小树"_s, u"dà fēng chuī bu dǎo xiǎo shù"_s},
        {u"洗不干净"_s, u"xǐ bu gān jìng"_s},
        {u"想不明白"_s, u"xiǎng bu míng bai"_s},
        // A place word before 不 is no verb; 一A不A keeps its tone change.
        {u"天上不下雨"_s, u"tiān shàng bú xià yǔ"_s},
        {u"一动不动"_s, u"yí dòng bú dòng"_s},
        {u"他不出去"_s, u"tā bù chū qù"_s},
    });
}

TEST(ReadingClasses, yiCountsInsideNumbersAndNamesTheFirstGrade)
{
    expectReadings({
        {u"六点零一分"_s, u"liù diǎn líng yī fēn"_s},
        {u"一千零一"_s, u"yì qiān líng yī"_s},
        {u"一千一百"_s, u"yì qiān yì bǎi"_s},
        {u"一千一万"_s, u"yì qiān yí wàn"_s},
        {u"我上一年级"_s, u"wǒ shàng yī nián jí"_s},
        {u"我家住在一单元"_s, u"wǒ jiā zhù zài yī dān yuán"_s},
        // A set phrase keeps its own 一; 一 before a count keeps its tone change.
        {u"数一数二"_s, u"shǔ yī shǔ èr"_s},
        {u"一年四季"_s, u"yì nián sì jì"_s},
        {u"一万"_s, u"yí wàn"_s},
    });
}

TEST(ReadingClasses, aVerbSaidAgainReadsAsTheFirstTime)
{
    expectReadings({
        {u"我数了数，一共十个"_s, u"wǒ shǔ le shǔ ， yí gòng shí gè"_s},
        {u"请你量一量"_s, u"qǐng nǐ liáng yi liáng"_s},
        {u"他看了看表"_s, u"tā kàn le kàn biǎo"_s},
        // 数 "count" also where a word group of the list reads it shù, and blood closing a clause.
        {u"你数一下有几本书"_s, u"nǐ shǔ yí xià yǒu jǐ běn shū"_s},
        {u"弟弟数不到十"_s, u"dì di shǔ bu dào shí"_s},
        {u"地上都是血"_s, u"dì shàng dōu shì xiě"_s},
        {u"他的血型"_s, u"tā de xuè xíng"_s},
        // 不 and 一 are not verbs said again.
        {u"不了不当"_s, u"bù liǎo bú dàng"_s},
        {u"一个一个地"_s, u"yí gè yí gè de"_s},
    });
}

TEST(ReadingClasses, verbsReadByTheirPlaceInTheSentence)
{
    expectReadings({
        // 重 "again" before a verb; heavy after a degree word.
        {u"请把这句话重说一遍"_s, u"qǐng bǎ zhè jù huà chóng shuō yí biàn"_s},
        {u"请你重写一遍"_s, u"qǐng nǐ chóng xiě yí biàn"_s},
        {u"这个箱子太重了"_s, u"zhè ge xiāng zi tài zhòng le"_s},
        {u"这个箱子很重"_s, u"zhè ge xiāng zi hěn zhòng"_s},
        // 为 "as" before what something becomes, closing the clause; "for" before a person or a verb.
        {u"化悲痛为力量"_s, u"huà bēi tòng wéi lì liàng"_s},
        {u"他把敌人化为灰烬"_s, u"tā bǎ dí rén huà wéi huī jìn"_s},
        {u"我为你高兴"_s, u"wǒ wèi nǐ gāo xìng"_s},
        {u"大家为他鼓掌"_s, u"dà jiā wèi tā gǔ zhǎng"_s},
        {u"他们为国争光"_s, u"tā men wèi guó zhēng guāng"_s},
        // 得 "must" after a subject named with 这 and after an adverb; the particle after a verb.
        {u"这件事得问老师"_s, u"zhè jiàn shì děi wèn lǎo shī"_s},
        {u"这道题得这样做"_s, u"zhè dào tí děi zhè yàng zuò"_s},
        {u"我们都得去"_s, u"wǒ men dōu děi qù"_s},
        {u"你也得来"_s, u"nǐ yě děi lái"_s},
        {u"这本书写得真好"_s, u"zhè běn shū xiě de zhēn hǎo"_s},
        {u"这次得了第一"_s, u"zhè cì dé le dì yī"_s},
        {u"这个人得了重病"_s, u"zhè ge rén dé le zhòng bìng"_s},
        // 冲 facing someone; 干 "do" closing a clause.
        {u"他冲我笑了笑"_s, u"tā chòng wǒ xiào le xiào"_s},
        {u"他冲进了教室"_s, u"tā chōng jìn le jiào shì"_s},
        {u"这件事我来干"_s, u"zhè jiàn shì wǒ lái gàn"_s},
        {u"衣服快干了"_s, u"yī fu kuài gān le"_s},
    });
}

TEST(ReadingClasses, douTheAdverbAfterARareWordOfTheList)
{
    expectReadings({
        {u"天都黑了"_s, u"tiān dōu hēi le"_s},
        {u"他每天都乐呵呵的"_s, u"tā měi tiān dōu lè hē hē de"_s},
        {u"他们大都是学生"_s, u"tā men dà dōu shì xué shēng"_s},
        // Capitals that are meant.
        {u"首都北京"_s, u"shǒu dū běi jīng"_s},
        {u"成都是一座美丽的城市"_s, u"chéng dū shì yí zuò měi lì de chéng shì"_s},
        {u"我们去过成都"_s, u"wǒ men qù guo chéng dū"_s},
    });
}

TEST(ReadingClasses, erInWordsOfAChildAndLightWordsOfTheList)
{
    expectReadings({
        {u"育儿"_s, u"yù ér"_s},
        {u"患儿"_s, u"huàn ér"_s},
        {u"孙儿"_s, u"sūn ér"_s},
        {u"流浪儿"_s, u"liú làng ér"_s},
        {u"她有一儿一女"_s, u"tā yǒu yì ér yì nǚ"_s},
        {u"托儿所"_s, u"tuō ér suǒ"_s},
        {u"晌午"_s, u"shǎng wu"_s},
        {u"相声"_s, u"xiàng sheng"_s},
        // A light word after one more character in a word of the list (小朋友), not in a set phrase of four.
        {u"幼儿园的小朋友"_s, u"yòu ér yuán de xiǎo péng you"_s},
        {u"做学问"_s, u"zuò xué wen"_s},
        {u"各奔东西"_s, u"gè bèn dōng xī"_s},
        // The retroflex ending stays where no child is meant.
        {u"花儿"_s, u"huā r"_s},
        {u"小孩儿"_s, u"xiǎo hái r"_s},
    });
}

TEST(ReadingClasses, daoWhenPouredOrTurnedDaoWhenFallen)
{
    expectReadings({
        {u"他把水倒在杯子里"_s, u"tā bǎ shuǐ dào zài bēi zi lǐ"_s},
        {u"把瓶子倒过来"_s, u"bǎ píng zi dào guò lái"_s},
        {u"他倒了一杯水"_s, u"tā dào le yì bēi shuǐ"_s},
        {u"他把书倒着放"_s, u"tā bǎ shū dào zhe fàng"_s},
        {u"他倒是很聪明"_s, u"tā dào shì hěn cōng ming"_s},
        // Falling, also after a verb that knocks over.
        {u"大风把树吹倒了"_s, u"dà fēng bǎ shù chuī dǎo le"_s},
        {u"他把我撞倒了"_s, u"tā bǎ wǒ zhuàng dǎo le"_s},
        {u"杯子倒了"_s, u"bēi zi dǎo le"_s},
        {u"他倒在地上"_s, u"tā dǎo zài dì shàng"_s},
        // 种 planted before 的; the kind after 这.
        {u"他种的花开了"_s, u"tā zhòng de huā kāi le"_s},
        {u"这种花很香"_s, u"zhè zhǒng huā hěn xiāng"_s},
    });
}

TEST(ReadingClasses, zhaoWhereTheVerbReachedWhatItSought)
{
    expectReadings({
        {u"乌鸦就喝着水了"_s, u"wū yā jiù hē zháo shuǐ le"_s},
        {u"我找着你的铅笔了"_s, u"wǒ zhǎo zháo nǐ de qiān bǐ le"_s},
        {u"他终于买着票了"_s, u"tā zhōng yú mǎi zháo piào le"_s},
        // A verb or an adverb after the object: the particle.
        {u"他拿着书走了"_s, u"tā ná zhe shū zǒu le"_s},
        {u"他带着弟弟去了"_s, u"tā dài zhe dì di qù le"_s},
        {u"雨下着下着就停了"_s, u"yǔ xià zhe xià zhe jiù tíng le"_s},
        {u"他看着我笑了"_s, u"tā kàn zhe wǒ xiào le"_s},
        {u"他吃着饭呢"_s, u"tā chī zhe fàn ne"_s},
    });
}

TEST(ReadingClasses, deBeforeAVerbThatTheCutJoinedToIt)
{
    expectReadings({
        {u"雨沙沙地下"_s, u"yǔ shā shā de xià"_s},
        {u"雨不停地下着"_s, u"yǔ bù tíng de xià zhe"_s},
        {u"他认真地上课"_s, u"tā rèn zhēn de shàng kè"_s},
        // The ground after a measure word, a place or on its own.
        {u"这块地上种着菜"_s, u"zhè kuài dì shàng zhòng zhe cài"_s},
        {u"小鸟在地上走"_s, u"xiǎo niǎo zài dì shàng zǒu"_s},
        {u"地下有水"_s, u"dì xià yǒu shuǐ"_s},
    });
}

TEST(ReadingClasses, huanOwedAndZhangGrownWhenCounted)
{
    expectReadings({
        {u"这本书是要还的"_s, u"zhè běn shū shì yào huán de"_s},
        {u"你还钱了吗"_s, u"nǐ huán qián le ma"_s},
        {u"他还要去"_s, u"tā hái yào qù"_s},
        {u"他要还在这儿吗"_s, u"tā yào hái zài zhè r ma"_s},
        {u"他长了一颗牙"_s, u"tā zhǎng le yì kē yá"_s},
        {u"树上长了很多果子"_s, u"shù shàng zhǎng le hěn duō guǒ zi"_s},
        {u"裤子长了一点"_s, u"kù zi cháng le yì diǎn"_s},
        {u"他把钱数了又数"_s, u"tā bǎ qián shǔ le yòu shǔ"_s},
    });
}

TEST(ReadingClasses, mendedAfterTheHeldOutLists)
{
    // Faults that the seventh and eighth held-out lists showed once they had been scored.
    expectReadings({
        {u"卡车载着货物"_s, u"kǎ chē zài zhe huò wù"_s},
        {u"这盘菜盛得太满了"_s, u"zhè pán cài chéng de tài mǎn le"_s},
        {u"刮了一场沙尘暴"_s, u"guā le yì cháng shā chén bào"_s},
        {u"一场重感冒"_s, u"yì cháng zhòng gǎn mào"_s},
        {u"看不清楚"_s, u"kàn bu qīng chu"_s},
        {u"一高一低"_s, u"yì gāo yì dī"_s},
        {u"一大一小"_s, u"yí dà yì xiǎo"_s},
        {u"他上高一了"_s, u"tā shàng gāo yī le"_s},
        {u"一五一十"_s, u"yī wǔ yī shí"_s},
        {u"覆盆子"_s, u"fù pén zǐ"_s},
        {u"绝胜烟柳满皇都"_s, u"jué shèng yān liǔ mǎn huáng dū"_s},
        {u"第一百天"_s, u"dì yī bǎi tiān"_s},
        {u"豆角儿"_s, u"dòu jiǎo r"_s},
        {u"拐角儿"_s, u"guǎi jiǎo r"_s},
        {u"名角儿"_s, u"míng jué r"_s},
    });
}

TEST(ReadingClasses, aVerbReadAsTheVerbWhereTheSentenceWantsOne)
{
    expectReadings({
        {u"用扇子扇一扇"_s, u"yòng shàn zi shān yi shān"_s},
        {u"她用手扇着风"_s, u"tā yòng shǒu shān zhe fēng"_s},
        {u"妈妈在铺床"_s, u"mā ma zài pū chuáng"_s},
        {u"路上铺着石子"_s, u"lù shang pū zhe shí zǐ"_s},
        {u"爸爸在墙上钉了一颗钉子"_s, u"bà ba zài qiáng shàng dìng le yì kē dīng zi"_s},
        {u"请你钉一下"_s, u"qǐng nǐ dìng yí xià"_s},
        {u"纸粘在手上了"_s, u"zhǐ zhān zài shǒu shàng le"_s},
        {u"碗里盛着汤"_s, u"wǎn lǐ chéng zhe tāng"_s},
        {u"奶奶数着手中的硬币"_s, u"nǎi nai shǔ zhe shǒu zhōng de yìng bì"_s},
        // The thing: counted, named, in a word, a place.
        {u"这扇门"_s, u"zhè shàn mén"_s},
        {u"门口有一家铺子"_s, u"mén kǒu yǒu yì jiā pù zi"_s},
        {u"他在系里工作"_s, u"tā zài xì lǐ gōng zuò"_s},
        {u"胶水很粘"_s, u"jiāo shuǐ hěn nián"_s},
        // What one wears, after 的.
        {u"她的穿着很朴素"_s, u"tā de chuān zhuó hěn pǔ sù"_s},
        {u"他穿着新衣服"_s, u"tā chuān zhe xīn yī fu"_s},
    });
}

TEST(ReadingClasses, spokenReadingsOfShowBluntNightAndTune)
{
    expectReadings({
        {u"他说话很冲"_s, u"tā shuō huà hěn chòng"_s},
        {u"这首曲子的调很好听"_s, u"zhè shǒu qǔ zi de diào hěn hǎo tīng"_s},
        {u"爸爸在厨房露了一手"_s, u"bà ba zài chú fáng lòu le yì shǒu"_s},
        {u"我们在山中住了一宿"_s, u"wǒ men zài shān zhōng zhù le yì xiǔ"_s},
        {u"住了两宿"_s, u"zhù le liǎng xiǔ"_s},
        // Words keep their own.
        {u"冲过去"_s, u"chōng guò qù"_s},
        {u"调皮"_s, u"tiáo pí"_s},
        {u"露水"_s, u"lù shuǐ"_s},
        {u"宿舍"_s, u"sù shè"_s},
    });
}
