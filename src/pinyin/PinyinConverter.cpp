#include "pinyin/PinyinConverter.h"

#include "pinyin/PinyinDictionary.h"
#include "pinyin/PinyinText.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace F = PinyinDictionaryFormat;

// A unit that no word covers costs more than the rarest word, so a known word always wins over it.
constexpr std::uint32_t UnknownUnitCost = 40 * 256;
constexpr std::uint32_t NoPath = std::numeric_limits<std::uint32_t>::max();
constexpr std::int32_t NoWord = -1;
// Words of the cut this long are set phrases, the lines of poems among them: the context rules leave them as
// the table reads them.
constexpr std::uint32_t SetPhraseUnits = 5;
// Inputs up to this many units leave their buffers for the next call.
constexpr std::uint32_t KeptUnits = 4096;

enum class UnitKind : std::uint8_t
{
    Syllable,
    Literal,
    Nothing
};

struct Unit
{
    UnitKind kind = UnitKind::Nothing;
    std::uint16_t syllable = F::NoSyllable;
    // The word of the cut that the unit belongs to.
    std::uint32_t segmentStart = 0;
    std::uint32_t segmentLength = 0;
};

// One place of the search: the cheapest cut of the input up to here, and its last word.
struct Step
{
    std::uint32_t best = NoPath;
    std::uint32_t from = 0;
    std::int32_t via = NoWord;
};

struct Scratch
{
    std::u16string key;
    std::vector<Step> steps;
    std::vector<Unit> units;
    std::vector<char> inAabb;
};

bool contains(std::u16string_view set, char16_t c)
{
    return set.find(c) != std::u16string_view::npos;
}

// Neighbours of 一 that make it a digit of a number or a count (十一, 一二三), where it keeps yī.
constexpr std::u16string_view Digits = u"〇零一二三四五六七八九十";
// Subjects before which 得 is the modal "must" (我得走了, 大家得, 自己得) or, with 了 after it, "obtain".
constexpr std::u16string_view Pronouns = u"我你您他她它们咱谁家己";
// Counters and demonstratives before the measure word 只 (两只, 这只); elsewhere 只 is "only".
constexpr std::u16string_view MeasureLead = u"一二两三四五六七八九十百千万几这那每哪半多好";
// Measure words before the noun 地 (一块地); after other words 地 is the adverbial particle.
constexpr std::u16string_view MeasureWords = u"块片亩座处个";
// Words before which a closing 地 is still the noun (很多地, 许多地: "much land").
constexpr std::u16string_view QuantityWords = u"多少";
// One-syllable verbs that pupils' texts double for "have a try" (摸摸, 猜猜): the second syllable is
// unstressed. Characters that also double as adjectives, nouns or sounds (红红, 点点, 等等, 刷刷) are
// not here.
constexpr std::u16string_view DoubledVerbs = u"看想听试走问尝说摸猜闻洗读拍找擦写比唱玩讲算聊学练查逛歇坐抱揉搓"
                                     u"晒吹扫动帮摇挥拉伸踢敲捏梳补修理翻搬笑瞧称量转教";
// Verbs after which 过 is the unstressed particle of experience (去过, 看过, 学习过); after verbs of
// motion it is the complement "across" and keeps guò (穿过, 越过, 跑过来).
constexpr std::u16string_view ExperienceVerbs = u"去来看吃见学听说做用住到读写试遇碰坐骑当喝玩唱画讲爱哭想问找教种养演拿得受"
                                        u"建盖修造干犯输赢丢救帮骗笑病习观加历论验助";
// Verbs after which a word read 着X (着手, 着地) is cut wrongly: the 着 is the particle zhe (背着手,
// 打着手势, 躺着地上).
constexpr std::u16string_view ZheVerbs = u"背拿提抱握捧举端扛挑拉牵扶搂穿戴披看望盯听唱说笑哭喊叫跑走跳飞游爬坐站躺靠"
                                 u"蹲跪等守写画读吹放摆挂插堆装藏留围打骑推赶追带领指摸拍挥摇搓揉捂捏抓想念";
// Nouns that 场 counts as something that happens and passes (一场大雨, 一场大病, 一场梦, 一场大火): cháng.
// Shows, games and films keep chǎng (一场电影, 一场比赛).
constexpr std::u16string_view PassingEvents = u"雨雪风雹霜雾寒病灾祸梦仗战架空火洪震旱荒疫劫水暴感";
// What 背 carries on the back (背她回家, 背着书包, 背弟弟): bēi. Texts, poems and faces keep bèi
// (背课文, 背诗, 背对着).
constexpr std::u16string_view CarriedLeads = u"他她我你它孩弟妹奶爷妈爸老伤柴筐篓袋包";
// What 盛 ladles or fills (盛饭, 盛汤, 盛了一碗, 盛满): chéng. Elsewhere 盛 is shèng (茂盛, 花开正盛).
constexpr std::u16string_view LadledLeads = u"饭汤粥菜水了一碗满些点";
// 多少 asking "how many" (多少本书, 多少钱, 有多少呢) is unstressed; at the end of a line it keeps
// shǎo (花落知多少).
constexpr std::u16string_view QuestionEnds = u"呢吗啊";
// Degree words before which 盛 is the adjective shèng (开得正盛, 很盛了).
constexpr std::u16string_view DegreeWords = u"很正得最太更极";
// Before 儿 "child", not the retroflex ending: 早产儿, 新生儿, 孤儿, 妻儿, 混血儿, 乞儿, 流浪儿, 我的儿, 一儿一女.
constexpr std::u16string_view ChildLeads = u"生产孤婴幼胎健男女宠患孙养弃育侄乳妻娇血乞浪童的一两";
// Around 血 the noun said on its own (xiě): after a quantity or a particle (流了血, 一口血, 一点血), before
// what a subject takes (血是红的, 血从伤口流出来).
constexpr std::u16string_view BloodLeads = u"了的点口摊些";
constexpr std::u16string_view BloodFollows = u"是从都也就呢啊吗";
// Before 一 of 一场 closing a clause, an order of shows or games, not a count of what was done: 第一场, 下一场.
constexpr std::u16string_view OrdinalLeads = u"第下上这那每前后";
// Personal pronouns: 还 before one gives something back (还我, 还你钱).
constexpr std::u16string_view PersonalPronouns = u"我你您他她它";
// What follows 数 "to count" (数了三遍, 数到十, 数不清) or leads to it (会数, 请数).
constexpr std::u16string_view CountingFollows = u"了到过着一不得出清完错对遍起钱星";
constexpr std::u16string_view CountingLeads = u"会请来再要先能去帮教让叫在都没快";
// What comes after 长 "grow" and not after 长 "long": 长着, 长出, 长满.
constexpr std::u16string_view GrowingFollows = u"着出满";
// Measure words of what grows (长了一颗牙, 长了两片叶子); not of a length (长了一米, 长了一点).
constexpr std::u16string_view GrownThings = u"颗个片根朵只条棵粒层身";
// Degree words after which 长 is "long" (太长了, 很长).
constexpr std::u16string_view DegreeLeads = u"很太真好多更最挺特那这么";
// What 种 "plant" is followed by (种了一棵树, 种在院子里, 种下); after a number or a demonstrative
// 种 is the measure word zhǒng (这种花, 每种).
constexpr std::u16string_view PlantingFollows = u"了着过下上满出完好在的";
constexpr std::u16string_view KindLeads = u"这那哪每一两几各某该此同";
// What 倒 "pour" is followed by (倒茶, 倒进, 倒一杯); elsewhere 倒 is dǎo "fall".
constexpr std::u16string_view PouredFollows = u"茶水酒汤油奶垃进入满";
constexpr std::u16string_view Vessels = u"杯碗盆壶瓶桶勺盘";
// Where what 把 names is poured or turned (把水倒在杯子里, 把垃圾倒掉, 把瓶子倒过来).
constexpr std::u16string_view PouredAway = u"在进入掉出了给回过着";
// Verbs that knock something over, with 倒 after them as the complement (把他撞倒, 把树砍倒).
constexpr std::u16string_view KnockingVerbs = u"推撞打吹踢碰绊砍摔扳掀压刮冲放扑";
// One-syllable action verbs and the result complements that follow them across an unstressed 不
// (吃不完, 拿不动, 看不清, 追不上, 认不出). The verbs are action verbs only, so that a locative before 不 (天上不下雨)
// is not taken for one.
constexpr std::u16string_view PotentialVerbs =
    u"吃喝拿看听走跑跳飞说写做学记想找买卖搬抬抱扛提推拉打穿戴洗擦扫用睡坐站爬数"
    u"游等装挤办干弄修读猜算答比追赶抓跟画唱念认分挑选放收搞洗留逃躲忍";
constexpr std::u16string_view Complements = u"完动好见到懂清开起住成掉惯赢醒透通会对准全满饱稳远快倒上下出进过回及";
// Complements of two characters (洗不干净, 说不清楚, 想不明白).
constexpr std::u16string_view WordComplements = u" 干净 清楚 明白 整齐 完整 利索 ";
// Arithmetic and scores around 一: 一加一, 二减一, 一比零 count, with no tone change.
constexpr std::u16string_view Arithmetic = u"加减乘除比";
// Verbs before 得了 and 不了 "can (not) manage" (受得了, 来不了), with those of PotentialVerbs: there 了 is liǎo.
constexpr std::u16string_view ManageableVerbs = u"受来去办忘免少好过回进出起动";
// Of those, the ones the cut may join to 得 (来得 of 来得及) where it is still "can manage" before 了 (来得了);
// 记得了, 觉得了 are "now remember", "now feel" with le.
constexpr std::u16string_view ManageableWithDe = u"来去过回进出";
// Words between which and a potential 不了 there is no verb: 也不了, 就不了 say something else.
constexpr std::u16string_view NotVerbsBeforeBu = u"也都就还再又才并决绝永从可没我你您他她它们";
// Adverbs that the cut joins to a following 着 (就着 "with"): before 了 the 着 is still zháo (灯一下子就着了).
constexpr std::u16string_view AdverbsBeforeZhao = u"就又也都才早";
// What 乐得 "be glad to" goes with (乐得清闲, 乐得自在); anything else after it is a complement (乐得哈哈大笑).
constexpr std::u16string_view GladToLeads = u"清自轻省逍安做如";
// Verbs after which the object and then 为 make 为 "as" (选他为班长, 拜他为师, 以他为荣): wéi.
constexpr std::u16string_view AppointingVerbs = u"选拜称尊推封以奉评聘任认";
// 看 after 帮 or 替 and a person, before these, is "keep an eye on" (帮我看着书包, 替他看好): kān.
constexpr std::u16string_view MindingFollows = u"着好住";
constexpr std::u16string_view MindedChildren = u" 孩子 小孩 小孩子 小孩儿 娃娃 宝宝 ";
// What 缝 "sew" is not followed by: the crack is in it (缝里, 缝中, 缝隙), or counted (一条缝).
constexpr std::u16string_view CrackFollows = u"里中隙儿间";
constexpr std::u16string_view CrackLeads = u"条道个的一有大小";
// Words of one character after which 缝 is the verb (妈妈在缝, 我来缝, 把扣子缝上); after others it is
// the crack they name (门缝, 指缝, 无缝, 双缝).
constexpr std::u16string_view SewingLeads = u"在正要会来去帮给着再先又就也都我你他她把";
// Things that spin (风车转, 陀螺转得飞快): 转 after them is zhuàn. Words separated by spaces.
constexpr std::u16string_view Spinners =
    u" 风车 水车 车轮 轮子 轮 陀螺 风扇 电扇 扇叶 地球 石磨 磨 齿轮 转盘 指针 螺旋桨 风轮 摩天轮 呼啦圈 ";
// Adverbs that may stand between a spinning thing and 转 (风扇在转, 轮子又转了).
constexpr std::u16string_view SpinAdverbs = u"在又还也都就正";
// Between 转 and a 圈 it makes (转了三圈, 转个不停).
constexpr std::u16string_view TurnCounts = u"了一两三四五六七八九十几个好";
// What 把 puts down somewhere and leaves (把书落在家里, 把钥匙落下了): 落 is là.
constexpr std::u16string_view LeftFollows = u"在下到";
// Things tied that come loose (鞋带散了, 头发散开了): 散 after them is sǎn.
constexpr std::u16string_view TiedThings = u" 鞋带 带 带子 绳子 绳 头发 辫子 发辫 毛线 线 鞋带儿 ";
// What 系 "tie" is followed by (系好, 系上, 系鞋带) or ties on (系红领巾): jì.
constexpr std::u16string_view TyingFollows = u"好上紧着了在住";
constexpr std::u16string_view TiedOn =
    u" 红领巾 领巾 领带 鞋带 围巾 安全带 腰带 绳子 丝带 蝴蝶结 扣子 带子 红绳 ";
// Lengths of time and the verbs of leave before a closing 假 "holiday" (放了三天假, 请了一周假): jià.
constexpr std::u16string_view LeaveLeads = u"天周月年期放请休";
constexpr std::u16string_view ClauseEnds = u"了吗呢啊吧";
// What 卷 "roll up" is followed by (卷起, 卷成一团, 卷着): juǎn. A 卷 of paper stays juàn (一卷纸, 试卷).
constexpr std::u16string_view RollingFollows = u"起成着了好住进走入";
// What stands between 结 "bear" and its fruit (结了果子, 结满了果).
constexpr std::u16string_view BearingBetween = u"了满出着一个很多些";
// Characters of a word after 为 that keep it wèi "for" even closing a clause: people, the country and 此 (为你,
// 为大家, 为人民, 为祖国, 为此).
constexpr std::u16string_view ForWhomWei = u"我你您他她它们咱此何谁什之人家国";
// Measure words between 这 or 那 and the thing named (这件事, 那道题).
constexpr std::u16string_view Classifiers = u"个件道种本张条只位些次回样块片把首篇句台辆棵朵间所门节";
// Adverbs after which 得 is the modal "must" (都得去, 也得来, 你可得小心).
constexpr std::u16string_view AdverbsBeforeDei = u"都也还就总须可";
// Words before 干 "do" closing a clause (我来干, 要好好干): gàn. 干 after a subject that dries (衣服干了) is gān.
constexpr std::u16string_view DoingLeads = u"要来去会能想敢肯在好";
// A word of the list no more frequent than one in ten billion (-ln 1e-10) is a rare name or a corpus group: 天都,
// 李家都.
constexpr double RareWordCost = 23.0 * F::CostScale;
// What cannot stand in the object between 着 and a closing 了: verbs of motion, adverbs, 着 itself.
constexpr std::u16string_view NotAnObject = u"去来到走回进出上下过就又也都还才便着在把被给得地";
// Characters whose verb is read otherwise than the character alone, and that verb's reading: 扇 shàn "a fan",
// shān "to fan"; 铺 pù "a shop", pū "to spread"; 钉 dīng "a nail", dìng "to nail"...
constexpr std::u16string_view VerbUnits = u"扇数缝卷钻铺种盛粘钉系载";
constexpr std::u16string_view VerbSyllables[] = {u"shān",  u"shǔ",   u"féng", u"juǎn", u"zuān", u"pū",
                                                 u"zhòng", u"chéng", u"zhān", u"dìng", u"jì",   u"zài"};
static_assert(std::size(VerbSyllables) == VerbUnits.size());
// What follows a verb and not the thing: the particles and the complements of where and how it ended (粘在手上,
// 钉好, 钻进, 铺成, 盛得太满).
constexpr std::u16string_view VerbFollows = u"着了过得在好到成进上起出";
// Words after which a character of VerbUnits standing alone is the verb (在铺床, 要钉, 请你扇).
constexpr std::u16string_view VerbalLeads = u"在会能要想来去请帮别快再又先";
// Place words after which it is the thing (在系里, 在铺里).
constexpr std::u16string_view PlaceFollows = u"里中上内外下边";
// Every character a case of the rules' switches below names: a rule adds one here.
constexpr std::u16string_view RuleUnits =
    u"一不得地过还只场背盛着多儿数长血种倒重为看觉缝转落散系假当卷结都冲干扇钻铺粘钉调露宿载";

// One-syllable action verbs of the lists above: those that take a result complement, a 着 or are said twice.
bool isActionVerb(char16_t c)
{
    return c != u'\0' && (contains(PotentialVerbs, c) || contains(ZheVerbs, c) || contains(DoubledVerbs, c));
}

std::u16string withoutToneMarks(std::u16string_view syllable)
{
    static constexpr std::pair<char16_t, char16_t> Marked[] = {
        {u'ā', u'a'}, {u'á', u'a'}, {u'ǎ', u'a'}, {u'à', u'a'}, {u'ē', u'e'}, {u'é', u'e'}, {u'ě', u'e'},
        {u'è', u'e'}, {u'ī', u'i'}, {u'í', u'i'}, {u'ǐ', u'i'}, {u'ì', u'i'}, {u'ō', u'o'}, {u'ó', u'o'},
        {u'ǒ', u'o'}, {u'ò', u'o'}, {u'ū', u'u'}, {u'ú', u'u'}, {u'ǔ', u'u'}, {u'ù', u'u'}, {u'ǖ', u'ü'},
        {u'ǘ', u'ü'}, {u'ǚ', u'ü'}, {u'ǜ', u'ü'}, {u'ń', u'n'}, {u'ň', u'n'}, {u'ǹ', u'n'}, {u'ḿ', u'm'}};
    std::u16string plain;
    plain.reserve(syllable.size());
    for (const char16_t c : syllable) {
        char16_t out = c;
        for (const auto& [marked, bare] : Marked)
            if (out == marked)
                out = bare;
        plain += out;
    }
    return plain;
}

// Whether word is one of the words of list, which are separated by spaces.
bool isListed(std::u16string_view list, std::u16string_view word)
{
    if (word.empty())
        return false;
    for (std::size_t at = list.find(word); at != std::u16string_view::npos; at = list.find(word, at + 1))
        if (at > 0 && list[at - 1] == u' ' && at + word.size() < list.size() && list[at + word.size()] == u' ')
            return true;
    return false;
}

} // namespace

PinyinConverter::PinyinConverter(const PinyinDictionary& dictionary)
    : m_dictionary(dictionary), m_yi1(syllableId(u"yī")), m_yi2(syllableId(u"yí")), m_yi4(syllableId(u"yì")),
      m_yi0(syllableId(u"yi")), m_bu2(syllableId(u"bú")), m_bu4(syllableId(u"bù")), m_bu0(syllableId(u"bu")),
      m_de0(syllableId(u"de")), m_de2(syllableId(u"dé")), m_dei3(syllableId(u"děi")), m_zhi1(syllableId(u"zhī")),
      m_zhi3(syllableId(u"zhǐ")), m_huan2(syllableId(u"huán")), m_zhe0(syllableId(u"zhe")), m_guo0(syllableId(u"guo")),
      m_chang2(syllableId(u"cháng")), m_bei1(syllableId(u"bēi")), m_cheng2(syllableId(u"chéng")),
      m_shao0(syllableId(u"shao")), m_r(syllableId(u"r")), m_xie3(syllableId(u"xiě")), m_shu3(syllableId(u"shǔ")),
      m_zhang3(syllableId(u"zhǎng")), m_chang2Long(syllableId(u"cháng")), m_zhong4(syllableId(u"zhòng")),
      m_zhong3(syllableId(u"zhǒng")), m_dao4(syllableId(u"dào")), m_zhao2(syllableId(u"zháo")),
      m_liao3(syllableId(u"liǎo")), m_wei2(syllableId(u"wéi")), m_kan1(syllableId(u"kān")),
      m_jiao4(syllableId(u"jiào")), m_feng2(syllableId(u"féng")), m_zhuan4(syllableId(u"zhuàn")),
      m_la4(syllableId(u"là")), m_san3(syllableId(u"sǎn")), m_ji4(syllableId(u"jì")), m_jia4(syllableId(u"jià")),
      m_dang4(syllableId(u"dàng")), m_juan3(syllableId(u"juǎn")), m_jie1(syllableId(u"jiē")),
      m_chong2(syllableId(u"chóng")), m_er2(syllableId(u"ér")), m_chong4(syllableId(u"chòng")),
      m_gan4(syllableId(u"gàn")), m_du1(syllableId(u"dū")), m_dou1(syllableId(u"dōu")), m_zhuo2(syllableId(u"zhuó")),
      m_diao4(syllableId(u"diào")), m_lou4(syllableId(u"lòu")), m_xiu3(syllableId(u"xiǔ"))
{
    for (const char16_t c : RuleUnits)
        m_ruleUnits[c / 64] |= std::uint64_t{1} << (c % 64);
    for (const std::u16string_view verb : VerbSyllables)
        m_verbReadings.push_back(syllableId(verb));
    for (std::uint32_t id = 0; id < F::NoSyllable; ++id) {
        const std::u16string_view s = m_dictionary.syllable(static_cast<std::uint16_t>(id));
        if (s.data() == nullptr)
            break;
        m_longestSyllable = std::max(m_longestSyllable, static_cast<std::size_t>(s.size()));
    }
}

std::uint16_t PinyinConverter::neutralOf(std::uint16_t syllable) const
{
    if (syllable == F::NoSyllable)
        return F::NoSyllable;
    return syllableId(withoutToneMarks(m_dictionary.syllable(syllable)));
}

std::uint16_t PinyinConverter::characterReading(char16_t c) const
{
    const std::int64_t word = m_dictionary.find(&c, 1);
    return word >= 0 ? m_dictionary.readingOf(static_cast<std::uint32_t>(word))[0] : F::NoSyllable;
}

bool PinyinConverter::sameLetters(std::uint16_t a, std::uint16_t b) const
{
    return a != F::NoSyllable && b != F::NoSyllable &&
           withoutToneMarks(m_dictionary.syllable(a)) == withoutToneMarks(m_dictionary.syllable(b));
}

std::uint16_t PinyinConverter::syllableId(std::u16string_view text) const
{
    for (std::uint32_t id = 0; id < F::NoSyllable; ++id) {
        const std::u16string_view s = m_dictionary.syllable(static_cast<std::uint16_t>(id));
        if (s.data() == nullptr)
            break;
        if (s == text)
            return static_cast<std::uint16_t>(id);
    }
    return F::NoSyllable;
}

// One conversion: the input, its units and this thread's buffers, shared by the cut, the rules and the
// output.
struct PinyinConverter::Conversion
{
    const char16_t* in; // the input as given
    char16_t* key;      // the input with traditional characters simplified: what the table and the rules see
    std::uint32_t n;
    Unit* units;
    Scratch& scratch;
    // Units that the AABB rule read, which the rule for doubled verbs leaves alone.
    char* inAabb;

    // The reading of unit i when it is a syllable; NoSyllable otherwise, and outside the input.
    std::uint16_t syllableAt(std::int64_t i) const
    {
        return i >= 0 && i < n && units[i].kind == UnitKind::Syllable ? units[i].syllable : F::NoSyllable;
    }
    bool isSyllable(std::int64_t i) const { return syllableAt(i) != F::NoSyllable; }
    char16_t keyAt(std::int64_t i) const { return i >= 0 && i < n ? key[i] : u'\0'; }
    // The character at i when it is read as a syllable; '\0' otherwise, and outside the input.
    char16_t spokenAt(std::int64_t i) const { return isSyllable(i) ? key[i] : u'\0'; }
    // The length of the word of the cut that unit i belongs to; 0 outside the input.
    std::uint32_t segmentLength(std::int64_t i) const { return i >= 0 && i < n ? units[i].segmentLength : 0; }
    bool startsSegment(std::uint32_t i) const { return units[i].segmentStart == i; }
    bool endsSegment(std::uint32_t i) const { return units[i].segmentStart + units[i].segmentLength == i + 1; }
    bool standsAlone(std::int64_t i) const { return isSyllable(i) && units[i].segmentLength == 1; }
    // The word of the cut that ends just before unit i; empty when i starts no word or there is none.
    std::u16string_view wordBefore(std::int64_t i) const
    {
        if (i <= 0 || i > n || (i < n && units[i].segmentStart != i) || !isSyllable(i - 1))
            return {};
        const std::uint32_t start = units[i - 1].segmentStart;
        return {key + start, static_cast<std::size_t>(i - start)};
    }
    // The first unit from i on that is not one of set, looking at most reach units ahead (then the one after them).
    std::uint32_t pastAny(std::uint32_t i, std::uint32_t reach, std::u16string_view set) const
    {
        const std::uint32_t last = i + reach - 1;
        while (i < n && i <= last && set.find(key[i]) != std::u16string_view::npos)
            ++i;
        return i;
    }
    // The nearest unit from i - 1 back to i - reach that is a word of one character of set, all between read as
    // syllables; -1 when there is none.
    std::int64_t singleBefore(std::int64_t i, std::int64_t reach, std::u16string_view set) const
    {
        for (std::int64_t j = i - 1; j >= 0 && j >= i - reach && isSyllable(j); --j)
            if (standsAlone(j) && set.find(key[j]) != std::u16string_view::npos)
                return j;
        return -1;
    }
    // Puts a rule's reading in place; NoSyllable (no decision, or a syllable the table lacks) leaves it, and so
    // does a unit of a set phrase (a line of a poem), which reads as written.
    void set(std::int64_t i, std::uint16_t syllable)
    {
        if (syllable != F::NoSyllable && units[i].segmentLength < SetPhraseUnits)
            units[i].syllable = syllable;
    }
};

bool PinyinConverter::convert(std::u16string_view input, std::u16string& readingText,
                              std::vector<PinyinPosition>& readingPositions) const
{
    if (!m_dictionary.isValid())
        return false;

    // Buffers kept from call to call, one set per thread: most inputs are a word or a line, and
    // allocating them anew for each took more time than the search itself.
    thread_local Scratch scratch;
    const auto n = static_cast<std::uint32_t>(input.size());
    scratch.key.resize(n);
    scratch.units.resize(n);
    Conversion c{input.data(), scratch.key.data(), n, scratch.units.data(), scratch, nullptr};

    simplifyAndPrefetch(c);
    findCheapestCut(c);
    readUnitsOfCut(c);
    if (needsContextRules(c))
        applyContextRules(c);
    writeReading(c, readingText, readingPositions);

    if (n > KeptUnits)
        scratch = Scratch{}; // a long text does not keep its megabytes for the rest of the run
    return true;
}

void PinyinConverter::simplifyAndPrefetch(Conversion& c) const
{
    const std::uint32_t n = c.n;
    const char16_t* const in = c.in;
    char16_t* const key = c.key;
    for (std::uint32_t i = 0; i < n; ++i)
        key[i] = m_dictionary.simplified(in[i]);
    // The table is larger than the cache and most of the time goes in waiting for it: the first reads
    // of every place are started together, and the reading of each word the search keeps is fetched
    // while the search goes on.
    for (std::uint32_t i = 0; i < n; ++i)
        m_dictionary.prefetchRun(key[i]);
}

void PinyinConverter::findCheapestCut(Conversion& c) const
{
    // Copies, so that the stores into the steps need not be read back through c.
    const std::uint32_t n = c.n;
    const char16_t* const key = c.key;
    // steps[j].best is the lowest cost of covering key[0, j).
    c.scratch.steps.assign(std::size_t{n} + 1, Step{});
    Step* const steps = c.scratch.steps.data();
    steps[0].best = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t here = steps[i].best;
        if (here == NoPath)
            continue;
        const std::uint32_t unknownLength = PinyinText::pairAt(key, i, n) ? 2 : 1;
        bool covered = false;
        m_dictionary.forEachPrefix(key + i, n - i, [&](std::uint32_t word, std::size_t length) {
            const std::uint32_t j = i + static_cast<std::uint32_t>(length);
            const std::uint32_t cost = here + m_dictionary.costOf(word);
            covered = covered || length == unknownLength;
            if (cost < steps[j].best) {
                steps[j] = {cost, i, static_cast<std::int32_t>(word)};
                m_dictionary.prefetchReading(word);
            }
        });
        if (!covered) {
            const std::uint32_t j = i + unknownLength;
            const std::uint32_t cost = here + UnknownUnitCost;
            if (cost < steps[j].best)
                steps[j] = {cost, i, NoWord};
        }
    }
}

void PinyinConverter::readUnitsOfCut(Conversion& c) const
{
    const Step* const steps = c.scratch.steps.data();
    const char16_t* const in = c.in;
    Unit* const units = c.units;
    for (std::uint32_t j = c.n; j > 0;) {
        const std::uint32_t start = steps[j].from;
        const std::uint32_t length = j - start;
        const std::int32_t word = steps[j].via;
        const std::uint16_t* reading =
            word == NoWord ? nullptr : m_dictionary.readingOf(static_cast<std::uint32_t>(word));
        for (std::uint32_t k = 0; k < length; ++k) {
            Unit& unit = units[start + k];
            unit.segmentStart = start;
            unit.segmentLength = length;
            if (reading) {
                unit.syllable = reading[k];
                unit.kind = reading[k] == F::NoSyllable ? UnitKind::Nothing : UnitKind::Syllable;
            } else {
                const bool blank = PinyinText::isBlank(in[start + k]);
                unit.syllable = F::NoSyllable;
                unit.kind = blank || k > 0 ? UnitKind::Nothing : UnitKind::Literal;
            }
        }
        j = start;
    }
}

bool PinyinConverter::needsContextRules(const Conversion& c) const
{
    // The rules look only at the characters of RuleUnits and at a character said twice in a row; most
    // words have neither, and then the rules are passed over.
    const char16_t* const key = c.key;
    for (std::uint32_t i = 0; i < c.n; ++i)
        if ((m_ruleUnits[key[i] / 64] >> (key[i] % 64) & 1) != 0 || (i > 0 && key[i] == key[i - 1]))
            return true;
    return false;
}

void PinyinConverter::applyContextRules(Conversion& c) const
{
    // In this order: the AABB rule starts from the readings the rules between words gave, and the rule
    // for doubled verbs leaves alone what the AABB rule read.
    readSinglesBetweenWords(c);
    readAabbInFullTones(c);
    readPastTheCut(c);
}

void PinyinConverter::readSinglesBetweenWords(Conversion& c) const
{
    // Left to right: the tone changes of 一 and 不 read the syllable after them as the cut gave it.
    for (std::uint32_t i = 0; i < c.n; ++i) {
        if (c.units[i].kind != UnitKind::Syllable || c.segmentLength(i) != 1)
            continue;
        const char16_t prev = c.spokenAt(i - std::int64_t{1});
        const char16_t next = c.spokenAt(i + 1);
        switch (c.key[i]) {
        case u'一':
            c.set(i, yiBetweenWords(c, i, prev, next));
            break;
        case u'不':
            c.set(i, buBetweenWords(c, i, prev, next));
            break;
        case u'得':
            c.set(i, modalOrParticleDe(c, i, prev, next));
            break;
        case u'地':
            c.set(i, adverbialDi(c, i, prev, next));
            break;
        case u'过':
            c.set(i, experienceGuo(prev, next));
            break;
        case u'还':
            c.set(i, givenBackHuan(prev, next));
            break;
        case u'儿':
            // 儿 that no word of the cut holds, after a syllable, is the retroflex ending (小鸡儿, 笑脸儿),
            // but "child" after what a child is (早产儿, 新生儿, 妻儿).
            c.set(i, prev != u'\0' && !contains(ChildLeads, prev) ? m_r : F::NoSyllable);
            break;
        case u'血':
            // The noun said on its own is xiě (流了血, 一口血, 血是红的, 地上都是血); in words, also those the word
            // list leaves out (止血, 冷血), it keeps xuè.
            c.set(i, (prev != u'\0' && (contains(BloodLeads, prev) || !c.isSyllable(i + 1))) ||
                             (next != u'\0' && contains(BloodFollows, next))
                         ? m_xie3
                         : F::NoSyllable);
            break;
        case u'数':
            c.set(i, countingShu(c, i, prev, next));
            break;
        case u'倒':
            c.set(i, pouringDao(c, i, next));
            break;
        case u'只':
            c.set(i, prev != u'\0' && contains(MeasureLead, prev) ? m_zhi1 : m_zhi3);
            break;
        default:
            break;
        }
    }
}

int PinyinConverter::sandhiTone(const Conversion& c, std::int64_t i) const
{
    const std::uint16_t s = c.syllableAt(i);
    if (s == F::NoSyllable)
        return -1;
    if (const int tone = m_dictionary.tone(s); tone > 0)
        return tone;
    // A neutral syllable changes 一 and 不 as its citation tone would.
    const std::int64_t word = m_dictionary.find(c.key + i, 1);
    return word >= 0 ? m_dictionary.tone(m_dictionary.readingOf(static_cast<std::uint32_t>(word))[0]) : 0;
}

std::uint16_t PinyinConverter::changedYi(const Conversion& c, std::int64_t next) const
{
    // 一 before a syllable takes yí before a fourth tone, yì before the others.
    return sandhiTone(c, next) == 4 ? m_yi2 : m_yi4;
}

std::uint16_t PinyinConverter::givenBackHuan(char16_t prev, char16_t next) const
{
    // 我还了书, 还我一支笔, and closing a clause (要按时还, 明天就还): "give back". Before a verb or an
    // adjective it is hái "still".
    // 要还的, 该还吗: what must be given back; 还钱, 还债: what is owed.
    const bool owed = (prev == u'要' || prev == u'该' || prev == u'得') &&
                      (next == u'的' || (next != u'\0' && contains(ClauseEnds, next) && next != u'了'));
    const bool givenBack = next == u'了' || (next != u'\0' && contains(PersonalPronouns, next)) ||
                           (next == u'\0' && prev != u'\0') || owed || (next != u'\0' && contains(u"钱债账", next));
    return givenBack ? m_huan2 : F::NoSyllable;
}

std::uint16_t PinyinConverter::countingShu(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // The verb (数了三遍, 会数钱, 数到十); after a measure word or a demonstrative it is the noun (这个数).
    if (prev != u'\0' && (contains(MeasureWords, prev) || contains(KindLeads, prev) || contains(Digits, prev)))
        return F::NoSyllable;
    const bool counting = (next != u'\0' && contains(CountingFollows, next)) ||
                          (prev != u'\0' && contains(CountingLeads, prev) && c.isSyllable(i + 1));
    return counting ? m_shu3 : F::NoSyllable;
}

std::uint16_t PinyinConverter::pouringDao(const Conversion& c, std::uint32_t i, char16_t next) const
{
    // 倒一杯, 倒了两碗: the vessels poured, counted.
    const std::uint32_t count = c.keyAt(i + std::int64_t{1}) == u'了' ? i + 2 : i + 1;
    const bool pouring = next != u'\0' && (contains(PouredFollows, next) ||
                                           ((contains(Digits, c.keyAt(count)) || c.keyAt(count) == u'两') &&
                                            contains(Vessels, c.keyAt(count + std::int64_t{1}))));
    // 把水倒在杯子里, 把垃圾倒掉: 把 takes a verb that acts on its object, and falling does not; a verb right before
    // 倒 makes it the complement "over" (把树推倒).
    const char16_t prev = c.spokenAt(i - std::int64_t{1});
    const bool moved = c.singleBefore(i, 6, u"把") >= 0 && prev != u'把' && !isActionVerb(prev) &&
                       !contains(KnockingVerbs, prev) && (next == u'\0' || contains(PouredAway, next));
    return pouring || moved ? m_dao4 : F::NoSyllable;
}

std::uint16_t PinyinConverter::yiBetweenWords(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    if (next == u'\0' || prev == u'第' || contains(Digits, prev) || contains(Digits, next) || inASum(c, i, prev, next))
        return m_yi1;
    if (prev == next)
        return m_yi0; // 看一看
    return changedYi(c, i + 1);
}

std::uint16_t PinyinConverter::buBetweenWords(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    if (next == u'\0')
        return m_bu4;
    if (prev == next)
        return m_bu0; // 好不好
    return sandhiTone(c, i + 1) == 4 ? m_bu2 : m_bu4;
}

std::uint16_t PinyinConverter::modalOrParticleDe(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    if (prev == u'\0')
        return F::NoSyllable;
    if (contains(Pronouns, prev))
        return next == u'了' ? m_de2 : m_dei3;
    // 这件事得问老师, 这道题得这样做: a subject named with 这 or 那 and what it is, then what must be done; 都得去,
    // 也得来: an adverb before it.
    if (next != u'\0' && next != u'了' && (contains(AdverbsBeforeDei, prev) || namedSubjectBefore(c, i)))
        return m_dei3;
    // 小明得了一百分, 大家都得了奖: 得了 "got" after a name or an adverb; after a verb it is "can manage"
    // (受得了), which the rule for 了 reads.
    if (next == u'了' && c.endsSegment(i + 1) && !contains(PotentialVerbs, prev) && !contains(ManageableVerbs, prev))
        return m_de2;
    return m_de0;
}

std::uint16_t PinyinConverter::adverbialDi(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // After a word of two or more characters or a doubled one (慢慢地), before the verb or closing an
    // adverbial that is written on its own (慢慢地, 一如既往地); after 很多 it is land. A counted
    // repetition (一个一个地) is adverbial too.
    const auto at = [&](std::int64_t back) { return c.keyAt(i - back); };
    const bool countedRepetition = at(2) == u'一' && at(3) == prev && at(4) == u'一';
    const bool adverbial = prev != u'\0' && (!contains(MeasureWords, prev) || countedRepetition) &&
                           (next != u'\0' || !contains(QuantityWords, prev)) &&
                           (c.segmentLength(i - std::int64_t{1}) >= 2 || at(2) == prev);
    return adverbial ? m_de0 : F::NoSyllable;
}

std::uint16_t PinyinConverter::experienceGuo(char16_t prev, char16_t next) const
{
    const bool particle =
        prev != u'\0' && contains(ExperienceVerbs, prev) && next != u'来' && next != u'去' && next != u'得';
    return particle ? m_guo0 : F::NoSyllable;
}

void PinyinConverter::readAabbInFullTones(Conversion& c) const
{
    c.scratch.inAabb.assign(c.n, 0);
    c.inAabb = c.scratch.inAabb.data();
    const char16_t* const key = c.key;
    for (std::uint32_t i = 0; i + 4 <= c.n; ++i) {
        // AABB (清清楚楚, 漂漂亮亮, 说说笑笑): textbooks print all four full tones. Pairs of kin words
        // (弟弟妹妹, 哥哥姐姐) are two words, each unstressed the second time.
        if (key[i] != key[i + 1] || key[i + 2] != key[i + 3] || key[i] == key[i + 2] || !c.isSyllable(i) ||
            !c.isSyllable(i + 1) || !c.isSyllable(i + 2) || !c.isSyllable(i + 3))
            continue;
        if (secondIsNeutral(c, i) && secondIsNeutral(c, i + 2))
            continue;
        giveFullTone(c, i);
        giveFullTone(c, i + 2);
        c.inAabb[i] = c.inAabb[i + 1] = c.inAabb[i + 2] = c.inAabb[i + 3] = 1;
        i += 3;
    }
}

bool PinyinConverter::secondIsNeutral(const Conversion& c, std::uint32_t i) const
{
    const std::int64_t word = m_dictionary.find(c.key + i, 2);
    return word >= 0 && m_dictionary.tone(m_dictionary.readingOf(static_cast<std::uint32_t>(word))[1]) == 0;
}

void PinyinConverter::giveFullTone(Conversion& c, std::uint32_t i) const
{
    const auto toned = [&](std::uint16_t s) { return s != F::NoSyllable && m_dictionary.tone(s) > 0; };
    if (c.units[i].segmentLength >= SetPhraseUnits)
        return;
    const std::uint16_t first = c.units[i].syllable;
    const std::uint16_t second = c.units[i + 1].syllable;
    const std::uint16_t full = toned(first) ? first : toned(second) ? second : characterReading(c.key[i]);
    if (!toned(full) || !sameLetters(full, first) || !sameLetters(full, second))
        return;
    c.units[i].syllable = full;
    c.units[i + 1].syllable = full;
}

void PinyinConverter::readPastTheCut(Conversion& c) const
{
    for (std::uint32_t i = 0; i < c.n; ++i) {
        if (!c.isSyllable(i))
            continue;
        const char16_t next = c.spokenAt(i + 1);
        const char16_t prev = c.spokenAt(i - std::int64_t{1});
        if (const std::size_t verb = VerbUnits.find(c.key[i]);
            verb != std::u16string_view::npos && inVerbsPlace(c, i, prev, next))
            c.set(i, m_verbReadings[verb]);
        if ((prev == u'了' || prev == u'一') && c.keyAt(i - std::int64_t{2}) == c.key[i])
            repeatVerbReading(c, i, 2);
        else if (prev == u'又' && c.keyAt(i - std::int64_t{2}) == u'了' && c.keyAt(i - std::int64_t{3}) == c.key[i])
            repeatVerbReading(c, i, 3); // 数了又数
        if (isDoubledVerb(c, i, prev, next)) {
            c.set(i + 1, neutralOf(c.units[i].syllable));
            ++i; // the pair is read
            continue;
        }
        switch (c.key[i]) {
        case u'一':
            c.set(i, yiInDatesAndCounts(c, i, prev, next));
            break;
        case u'地':
            // 雨沙沙地下, 不停地下着: an adverbial before 地 and a verb after it that the cut joined to it (地下).
            if (prev != u'\0' && c.startsSegment(i) && c.segmentLength(i) == 2 && next != u'\0' &&
                (isActionVerb(next) || contains(u"下上落流响", next)) && adverbialDi(c, i, prev, next) == m_de0) {
                c.set(i, m_de0);
                c.set(i + 1, characterReading(next));
            }
            break;
        case u'数':
            // 数一下, 数不到: a word group of the list that starts with the verb "count" and reads it shù.
            if (c.startsSegment(i) && c.segmentLength(i) >= 2 && c.segmentLength(i) < 4 && next != u'\0' &&
                contains(CountingFollows, next) && !contains(Digits, c.keyAt(i + std::int64_t{2})) &&
                c.keyAt(i + std::int64_t{2}) != u'点')
                c.set(i, m_shu3);
            break;
        case u'不':
            c.set(i, unstressedBu(c, i, prev, next));
            readPotentialLiao(c, i, prev, next);
            break;
        case u'长':
            readGrowingZhang(c, i, prev, next);
            break;
        case u'种':
            c.set(i, plantingZhong(c, i, prev, next));
            break;
        case u'场':
            c.set(i, passingEventChang(c, i, prev, next));
            break;
        case u'背':
            c.set(i, carryingBei(c, i));
            break;
        case u'盛':
            c.set(i, ladlingCheng(c, i, prev, next));
            break;
        case u'着':
            c.set(i, particleZhe(c, i, prev, next));
            c.set(i, reachedZhao(c, i, prev, next));
            // 她的穿着: after 的, 穿着 is what one wears (zhuó), not the verb and its particle.
            if (prev == u'穿' && c.units[i].segmentStart == i - 1 && c.segmentLength(i) == 2 &&
                c.keyAt(i - std::int64_t{2}) == u'的')
                c.set(i, m_zhuo2);
            break;
        case u'得':
            readPotentialLiao(c, i, prev, next);
            if (prev == u'乐' && c.units[i].segmentStart == i - 1 && c.segmentLength(i) == 2 && next != u'\0' &&
                !contains(GladToLeads, next))
                c.set(i, m_de0); // 乐得哈哈大笑: the complement, not 乐得 "be glad to"
            break;
        case u'重':
            c.set(i, heavyZhong(c, i, prev, next));
            // 重说一遍, 重写: "again" before a verb; after a degree word it is heavy (太重, 这么重).
            if (c.standsAlone(i) && isActionVerb(next) && c.startsSegment(i + 1) &&
                (prev == u'\0' || (!contains(DegreeLeads, prev) && !contains(DegreeWords, prev))))
                c.set(i, m_chong2);
            break;
        case u'为':
            // 选他为班长, 以他为荣, 化悲痛为力量: after a verb and its object, 为 and what it becomes closing the
            // clause, 为 is "as".
            if (c.standsAlone(i) && (appointedAs(c, i) || becomesWei(c, i, prev, next)))
                c.set(i, m_wei2);
            break;
        case u'都':
            // 天都黑了: 都 read dū closing a rare word of the list (a place name, a corpus group) and followed by
            // more is the adverb dōu; 首都, 成都 are common enough to be meant.
            if (c.syllableAt(i) == m_du1 && !c.startsSegment(i) && c.endsSegment(i) && c.isSyllable(i + 1) &&
                isRareWord(c, i))
                c.set(i, m_dou1);
            break;
        case u'冲':
            // 冲我笑, 冲他喊: facing someone is chòng; so is 冲 "blunt, strong" after a degree word (说话很冲).
            if (c.standsAlone(i) &&
                ((next != u'\0' && contains(PersonalPronouns, next)) || (prev != u'\0' && contains(DegreeWords, prev))))
                c.set(i, m_chong4);
            break;
        case u'调':
            // 曲子的调: the tune, a thing, after 的.
            if (c.standsAlone(i) && prev == u'的')
                c.set(i, m_diao4);
            break;
        case u'露':
            // 露了一手, 露一下: the spoken verb "show" is lòu.
            if (c.standsAlone(i) && (next == u'了' || next == u'一'))
                c.set(i, m_lou4);
            break;
        case u'宿':
            // 住了一宿, 两宿: counted nights are xiǔ, with 一 changing its tone before it.
            if (c.endsSegment(i) && prev != u'\0' && (contains(Digits, prev) || contains(u"两几半", prev)) &&
                c.segmentLength(i) <= 2) {
                c.set(i, m_xiu3);
                if (prev == u'一')
                    c.set(i - 1, changedYi(c, i));
            }
            break;
        case u'干':
            // 我来干, 要好好干: the verb "do" closing its clause.
            if (c.standsAlone(i) && prev != u'\0' && contains(DoingLeads, prev) &&
                (next == u'\0' || contains(QuestionEnds, next) || next == u'吧'))
                c.set(i, m_gan4);
            break;
        case u'儿':
            // A word of the list that ends in the retroflex 儿 after what a child is (育儿, 患儿): the child, ér.
            if (c.syllableAt(i) == m_r && prev != u'\0' && contains(ChildLeads, prev) && !c.startsSegment(i))
                c.set(i, m_er2);
            break;
        case u'看':
            c.set(i, mindingKan(c, i, prev, next));
            break;
        case u'觉':
            // 睡了一觉, 睡个好觉, 睡不着觉: the sleep that 睡 had; not 觉得 and other words from 觉.
            if (c.endsSegment(i) && sleptBefore(c, i))
                c.set(i, m_jiao4);
            break;
        case u'缝':
            c.set(i, sewingFeng(c, i, prev, next));
            break;
        case u'转':
            c.set(i, spinningZhuan(c, i, prev));
            break;
        case u'落':
            c.set(i, leftBehindLa(c, i, next));
            break;
        case u'散':
            // 鞋带散了, 头发散开了: what was tied comes loose (sǎn); 人散了, 散会 keep sàn.
            if (c.startsSegment(i) && c.segmentLength(i) <= 2 &&
                (isListed(TiedThings, c.wordBefore(i)) ||
                 (contains(SpinAdverbs, prev) && isListed(TiedThings, c.wordBefore(i - std::int64_t{1})))))
                c.set(i, m_san3);
            break;
        case u'系':
            c.set(i, tyingJi(c, i, next));
            break;
        case u'假':
            // 放了三天假, 请一天假: the holiday closing its clause; 是假的, 假话 keep jiǎ.
            if (c.standsAlone(i) && prev != u'\0' &&
                (contains(LeaveLeads, prev) || (prev == u'的' && contains(LeaveLeads, c.keyAt(i - std::int64_t{2})))) &&
                (next == u'\0' || contains(ClauseEnds, next)))
                c.set(i, m_jia4);
            break;
        case u'当':
            c.set(i, takenAsDang(c, i, prev));
            break;
        case u'卷':
            // 卷起来, 卷成一团: the verb "roll up"; 卷卷的 "curly"; 一卷纸, 两卷布: the measure of rolls. A volume
            // keeps juàn (第一卷, 试卷).
            if (c.endsSegment(i) && c.segmentLength(i) <= 2 && prev != u'\0' &&
                (contains(Digits, prev) || contains(u"几两这那每半", prev)) &&
                c.keyAt(i - std::int64_t{2}) != u'第' && c.isSyllable(i + 1)) {
                c.set(i, m_juan3);
                if (prev == u'一')
                    c.set(i - 1, m_yi4);
            } else if (c.standsAlone(i) && next != u'\0' && contains(RollingFollows, next)) {
                c.set(i, m_juan3);
            } else if (c.standsAlone(i) && next == u'卷' && prev != u'卷' && !contains(MeasureLead, prev) &&
                       c.keyAt(i + std::int64_t{2}) != u'卷') {
                c.set(i, m_juan3);
                c.set(i + 1, m_juan3);
                ++i;
            }
            break;
        case u'结':
            c.set(i, bearingJie(c, i));
            break;
        case u'多':
            c.set(i + 1, questionShao(c, i, prev, next));
            break;
        default:
            break;
        }
    }
}

bool PinyinConverter::isDoubledVerb(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // A doubled one-syllable verb (摸摸, 猜猜, 拍拍手): the pair is one word of the cut, or two cuts of
    // which the first is the verb alone; not three in a row, and not part of an AABB.
    const char16_t verb = c.key[i];
    return next == verb && contains(DoubledVerbs, verb) && !c.inAabb[i] && prev != verb &&
           c.keyAt(i + std::int64_t{2}) != verb && c.startsSegment(i) &&
           (c.segmentLength(i) == 2 || (c.segmentLength(i) == 1 && c.startsSegment(i + 1)));
}

std::uint16_t PinyinConverter::yiInDatesAndCounts(const Conversion& c, std::uint32_t i, char16_t prev,
                                                  char16_t next) const
{
    // Dates and 万一 ("in case") keep yī even inside a word the cut found (五月一日, 万一下雨); so does an order
    // (第一百天, where the cut took 一百).
    if ((prev == u'月' && (next == u'日' || next == u'号')) || (prev == u'第' && c.startsSegment(i)))
        return m_yi1;
    if (prev == u'万' && !contains(Digits, c.keyAt(i - std::int64_t{2})) && !contains(Digits, next) && next != u'百' &&
        next != u'千')
        return m_yi1;
    // 一万一千, 一千一百: a count inside the number, with its tone change (not the word 万一).
    if ((prev == u'万' || prev == u'千' || prev == u'亿') && (next == u'百' || next == u'千' || next == u'万'))
        return changedYi(c, i + 1);
    // 一年级, 一单元 name the first grade and unit (我上一年级), whatever the cut joined 一 to.
    if ((next == u'年' && c.keyAt(i + std::int64_t{2}) == u'级') ||
        (next == u'单' && c.keyAt(i + std::int64_t{2}) == u'元'))
        return m_yi1;
    if (inASum(c, i, prev, next))
        return m_yi1; // 一加一: a number in a sum, also where the cut found a word (一乘)
    // 一高一低, 一大一小: two opposites each counted once, whatever the cut made of them (高一, or the whole as a word
    // of the list read yī): the second 一 takes its tone change as the first does; not before a number's name (一号).
    const bool pairOfOnes = c.units[i].segmentStart == i - 2 && c.segmentLength(i) == 4;
    if (prev != u'\0' && next != u'\0' && c.keyAt(i - std::int64_t{2}) == u'一' && !contains(Digits, prev) &&
        !contains(Digits, next) && !contains(u"号班级", next) && c.isSyllable(i + 1) &&
        (pairOfOnes || (c.segmentLength(i) < 4 && c.segmentLength(i - std::int64_t{2}) < 4)))
        return changedYi(c, i + 1);
    // A digit of a number that the cut joined to the next word (六点零|一分, 二十|一个): yī.
    if (prev != u'\0' && contains(Digits, prev) && c.startsSegment(i))
        return m_yi1;
    // A set phrase of four holds its own 一 (数一数二 shǔ yī shǔ èr).
    if (c.segmentLength(i) >= 4)
        return F::NoSyllable;
    // 闻一闻, 试一试: a one-syllable verb said twice with 一 between, also where the cut took 一 with one half;
    // not a counted repetition (一步一步), an order (第一第二) or a number (十一十).
    if (prev != u'\0' && prev == next && prev != u'第' && !contains(Digits, prev) &&
        c.keyAt(i - std::int64_t{2}) != u'一')
        return m_yi0;
    return F::NoSyllable;
}

bool PinyinConverter::inASum(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 一加二, 三减一, 等于一: between numbers, not 增加一倍 or 罪加一等.
    const auto digit = [](char16_t unit) { return unit != u'\0' && contains(Digits, unit); };
    return (next != u'\0' && contains(Arithmetic, next) && digit(c.keyAt(i + std::int64_t{2}))) ||
           (prev != u'\0' && contains(Arithmetic, prev) && digit(c.keyAt(i - std::int64_t{2}))) ||
           (prev == u'于' && c.keyAt(i - std::int64_t{2}) == u'等');
}

std::uint16_t PinyinConverter::unstressedBu(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // A yes-no question (要不要, 能不能) and a verb with its result complement (吃不完, 拿不动) leave 不
    // unstressed, also where the cut joined 不 to the word after it.
    if (prev == u'\0' || next == u'\0')
        return F::NoSyllable;
    if (prev == next)
        return c.keyAt(i - std::int64_t{2}) == u'一' ? F::NoSyllable : m_bu0; // not 一动不动
    // 喜欢不喜欢, 干净不干净: the question asked with a word of two characters.
    if (c.keyAt(i - std::int64_t{2}) == next && prev == c.keyAt(i + std::int64_t{2}) && c.isSyllable(i - 2) &&
        c.isSyllable(i + 2) && c.keyAt(i - std::int64_t{3}) != u'一')
        return m_bu0;
    // The verb is a word of its own or starts the word of the cut (睡不着 as one word), not the end of another.
    // 起不来, 回不去, 上不去: a verb of direction and 来 or 去.
    if (c.startsSegment(i - 1) && contains(u"起回上出进下过", prev) && (next == u'来' || next == u'去'))
        return m_bu0;
    const bool complement =
        isActionVerb(prev) && c.startsSegment(i - 1) &&
        (contains(Complements, next) || next == u'着' ||
         (c.startsSegment(i + 1) &&
          isListed(WordComplements, std::u16string_view(c.key + i + 1, c.segmentLength(i + std::int64_t{1})))));
    return complement ? m_bu0 : F::NoSyllable;
}

void PinyinConverter::readGrowingZhang(Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 长 "grow": before 着, 出, 满 (树上长着果子, 长出来), and the first of 长长了 ("has grown long").
    // After a degree word it is "long" (太长了, 很长).
    if (!c.startsSegment(i) || c.segmentLength(i) > 2 || (prev != u'\0' && contains(DegreeLeads, prev)))
        return;
    // 长了一颗牙, 长了两片叶子, 长了很多果子: what grew, counted.
    const char16_t counted = c.keyAt(i + std::int64_t{2});
    const char16_t unit = c.keyAt(i + std::int64_t{3});
    const bool many = (unit == u'多' && contains(u"很许好", counted)) || (counted == u'不' && unit == u'少');
    const bool grewCounted =
        next == u'了' &&
        (many || ((counted == u'一' || counted == u'两' || contains(Digits, counted)) && contains(GrownThings, unit)));
    if ((next != u'\0' && contains(GrowingFollows, next)) || grewCounted) {
        c.set(i, m_zhang3);
    } else if (next == u'长' && (c.keyAt(i + std::int64_t{2}) == u'了' || c.keyAt(i + std::int64_t{2}) == u'啦')) {
        c.set(i, m_zhang3);
        c.set(i + 1, m_chang2Long);
    }
}

std::uint16_t PinyinConverter::plantingZhong(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    if (!c.startsSegment(i))
        return F::NoSyllable;
    if (prev != u'\0' && contains(KindLeads, prev))
        return m_zhong3; // 这种花: the measure word, even where the cut found 种花
    const bool planting = c.segmentLength(i) == 1 && next != u'\0' && contains(PlantingFollows, next);
    return planting ? m_zhong4 : F::NoSyllable;
}

std::uint16_t PinyinConverter::reachedZhao(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 找着了, 猜着了: the verb reached its end; 火着了, 灯着了: it caught fire. 睡不着, 找得着: the same, in a
    // potential complement. The particle zhe does not stand before 了 (着了火 at the start too).
    if (prev == u'\0')
        return next == u'了' && c.segmentLength(i) == 1 ? m_zhao2 : F::NoSyllable;
    const bool joinedToAdverb = c.units[i].segmentStart == i - 1 && c.segmentLength(i) == 2 &&
                                contains(AdverbsBeforeZhao, prev); // 就着 of the cut in 就着了
    if (next == u'了' && (c.segmentLength(i) == 1 || joinedToAdverb))
        return m_zhao2;
    if (c.startsSegment(i) && c.standsAlone(i - std::int64_t{1}) && reachedWithObject(c, i))
        return m_zhao2;
    if (c.segmentLength(i) != 1)
        return F::NoSyllable;
    const bool potential = (prev == u'不' || prev == u'得') && c.isSyllable(i - std::int64_t{2}) &&
                           (next == u'\0' || next == u'了');
    return potential ? m_zhao2 : F::NoSyllable;
}

bool PinyinConverter::reachedWithObject(const Conversion& c, std::uint32_t i) const
{
    // 喝着水了, 找着你的铅笔了: what the verb reached, then 了 closing the clause. A verb or an adverb between
    // them (拿着书走了, 带着弟弟去了, 下着下着就停了) makes 着 the particle.
    for (std::uint32_t j = i + 1; j < c.n && j <= i + 6 && c.isSyllable(j); ++j) {
        const char16_t unit = c.key[j];
        if (unit == u'了') {
            const char16_t after = c.spokenAt(j + std::int64_t{1});
            return j > i + 1 && (after == u'\0' || contains(ClauseEnds, after));
        }
        if (isActionVerb(unit) || contains(NotAnObject, unit))
            return false;
    }
    return false;
}

std::uint16_t PinyinConverter::passingEventChang(const Conversion& c, std::uint32_t i, char16_t prev,
                                                 char16_t next) const
{
    // 一场大雨, 这场病, 下了场雪: a passing event is counted cháng.
    if (prev == u'\0' || (!contains(MeasureLead, prev) && prev != u'了'))
        return F::NoSyllable;
    if (next == u'空')
        return m_chang2;
    // 大哭一场, 大干一场: closing the clause, it counts what was done (not 第一场, 下一场, 十一场).
    const char16_t beforeCount = c.spokenAt(i - std::int64_t{2});
    if (next == u'\0' && prev == u'一' && beforeCount != u'\0' && !contains(OrdinalLeads, beforeCount) &&
        !contains(Digits, beforeCount))
        return m_chang2;
    for (std::uint32_t j = i + 1; j < c.n && j <= i + 3 && c.isSyllable(j); ++j)
        if (c.key[j] != u'空' && contains(PassingEvents, c.key[j]))
            return m_chang2;
    return F::NoSyllable;
}

std::uint16_t PinyinConverter::carryingBei(const Conversion& c, std::uint32_t i) const
{
    if (!c.startsSegment(i))
        return F::NoSyllable;
    std::uint32_t j = i + 1;
    if (j < c.n && contains(u"着起上回走到", c.key[j]))
        ++j;
    const bool carried =
        j < c.n && c.isSyllable(j) &&
        (contains(CarriedLeads, c.key[j]) || (c.key[j] == u'书' && c.keyAt(j + std::int64_t{1}) == u'包'));
    return carried ? m_bei1 : F::NoSyllable;
}

std::uint16_t PinyinConverter::ladlingCheng(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    const bool ladles = c.startsSegment(i) && c.segmentLength(i) == 1 && next != u'\0' && contains(LadledLeads, next) &&
                        !(prev != u'\0' && contains(DegreeWords, prev));
    return ladles ? m_cheng2 : F::NoSyllable;
}

void PinyinConverter::readPotentialLiao(Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 受得了, 来不了, 吃不了: "can (not) manage", with 了 liǎo and the 得 or 不 unstressed; a sentence-final 了
    // after it stays le (他来不了了). Not where 了 begins a word (不了解, 了不起).
    if (next != u'了' || prev == u'\0' || !c.endsSegment(i + 1))
        return;
    const bool verb = c.key[i] == u'不' ? !contains(NotVerbsBeforeBu, prev)
                                        : contains(PotentialVerbs, prev) || contains(ManageableVerbs, prev);
    // The verb is a word of its own or starts the word of the cut (吃不了 as one word); not 记得了, where 得 ends
    // the word 记得.
    const bool joined = c.units[i - 1].segmentStart == i - 1 &&
                        (c.segmentLength(i) == 3 || (c.segmentLength(i) == 2 && contains(ManageableWithDe, prev)));
    if (!verb || !(c.standsAlone(i - std::int64_t{1}) || joined))
        return;
    c.set(i, c.key[i] == u'不' ? m_bu0 : m_de0);
    c.set(i + 1, m_liao3);
}

bool PinyinConverter::appointedAs(const Conversion& c, std::uint32_t i) const
{
    // The verb stands alone or ends a word (推选, 评选), with an object of one to three characters before 为;
    // 以 only alone, since 所以 and 可以 end in it.
    for (std::int64_t j = i - std::int64_t{2}; j >= 0 && j >= i - std::int64_t{4} && c.isSyllable(j); --j) {
        const auto at = static_cast<std::uint32_t>(j);
        if (contains(AppointingVerbs, c.key[at]) && (c.standsAlone(j) || (c.endsSegment(at) && c.key[at] != u'以' &&
                                                                          c.key[at] != u'认' && c.key[at] != u'任')))
            return true;
    }
    return false;
}

bool PinyinConverter::becomesWei(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // A verb and its object before 为 (at least two syllables in the clause), then one word of one to three
    // characters closing the clause: 化悲痛为力量, 变废为宝. 为你, 为此 and 为 before a verb (为大家做饭) keep wèi.
    if (prev == u'\0' || !c.isSyllable(i - std::int64_t{2}) || next == u'\0' || !c.startsSegment(i + 1))
        return false;
    const std::uint32_t length = c.segmentLength(i + std::int64_t{1});
    for (std::uint32_t k = 1; k <= length; ++k)
        if (contains(ForWhomWei, c.key[i + k]))
            return false;
    return length <= 3 && !c.isSyllable(i + std::int64_t{1} + length);
}

void PinyinConverter::repeatVerbReading(Conversion& c, std::uint32_t i, std::uint32_t back) const
{
    // 数了数, 量一量, 数了又数: the verb said again is the same verb, read as the first time, however the cut
    // took them.
    const std::uint16_t first = c.syllableAt(static_cast<std::int64_t>(i) - back);
    if (first == F::NoSyllable || m_dictionary.tone(first) == 0 || contains(Digits, c.key[i]) || c.key[i] == u'不' ||
        !sameLetters(first, c.units[i].syllable))
        return;
    c.set(i, first);
}

bool PinyinConverter::namedSubjectBefore(const Conversion& c, std::uint32_t i) const
{
    // The word before i (one or two characters) follows 这 or 那, or one of them and a measure word.
    const std::u16string_view named = c.wordBefore(i);
    if (named.empty() || named.size() > 2 || isActionVerb(named.back())) // 这本书写得: the cut took 书写
        return false;
    const std::int64_t j = i - static_cast<std::int64_t>(named.size());
    const char16_t before = c.spokenAt(j - 1);
    if (before == u'这' || before == u'那')
        return true;
    const char16_t pointer = c.spokenAt(j - 2);
    return before != u'\0' && contains(Classifiers, before) && (pointer == u'这' || pointer == u'那');
}

bool PinyinConverter::inVerbsPlace(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // Standing alone: said again with 一 or 了 between (扇一扇, 钉了钉) or before 一下, before a particle or a
    // complement (铺着, 钉了一颗钉子, 粘在手上), or after a word that asks for a verb with something after it (在铺床,
    // 要钻山洞), not a place (在系里).
    if (!c.standsAlone(i))
        return false;
    const char16_t unit = c.key[i];
    if ((next == u'一' || next == u'了') && c.keyAt(i + std::int64_t{2}) == unit)
        return true;
    if (next == u'一' && c.keyAt(i + std::int64_t{2}) == u'下')
        return true; // 钉一下
    if ((prev == u'一' || prev == u'了') && c.keyAt(i - std::int64_t{2}) == unit)
        return true;
    if (next != u'\0' && contains(VerbFollows, next))
        return true;
    return prev != u'\0' && contains(VerbalLeads, prev) && next != u'\0' && !contains(PlaceFollows, next);
}

bool PinyinConverter::isRareWord(const Conversion& c, std::uint32_t i) const
{
    const std::uint32_t start = c.units[i].segmentStart;
    const std::int64_t word = m_dictionary.find(c.key + start, c.units[i].segmentLength);
    return word >= 0 && m_dictionary.costOf(static_cast<std::uint32_t>(word)) >= RareWordCost;
}

bool PinyinConverter::sleptBefore(const Conversion& c, std::uint32_t i) const
{
    // 睡 a few characters before, also inside a word of the cut (睡不着觉, 睡了一大觉).
    for (std::int64_t j = i - std::int64_t{1}; j >= 0 && j >= i - std::int64_t{4} && c.isSyllable(j); --j)
        if (c.key[j] == u'睡')
            return true;
    return false;
}

std::uint16_t PinyinConverter::heavyZhong(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 有多重, 这箱子多重啊: 多 asks about the weight. 多重 "multiple" goes on to a noun (多重身份); 多重要 is
    // the word 重要.
    if (prev != u'多' || !c.endsSegment(i))
        return F::NoSyllable;
    const char16_t beforeDuo = c.spokenAt(i - std::int64_t{2});
    const bool asked = beforeDuo == u'有' || next == u'\0' || contains(QuestionEnds, next) || next == u'了';
    return asked ? m_zhong4 : F::NoSyllable;
}

std::uint16_t PinyinConverter::mindingKan(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 帮我看着书包, 替他看好东西: keeping an eye on something for someone is kān; 帮我看看 keeps kàn. A small
    // child closing the clause is looked after (奶奶在家看孩子), not looked at (看孩子们玩).
    if (next == u'\0' || !c.startsSegment(i) || c.segmentLength(i) > 2)
        return F::NoSyllable;
    if (c.standsAlone(i) && c.startsSegment(i + 1)) {
        const std::uint32_t length = c.segmentLength(i + std::int64_t{1});
        const char16_t after = c.spokenAt(i + std::int64_t{1} + length);
        if (isListed(MindedChildren, std::u16string_view(c.key + i + 1, length)) &&
            (after == u'\0' || contains(ClauseEnds, after)))
            return m_kan1;
    }
    if (!contains(MindingFollows, next))
        return F::NoSyllable;
    const bool forSomeone = prev == u'帮' || prev == u'替' ||
                            (prev != u'\0' && contains(PersonalPronouns, prev) &&
                             (c.keyAt(i - std::int64_t{2}) == u'帮' || c.keyAt(i - std::int64_t{2}) == u'替'));
    return forSomeone ? m_kan1 : F::NoSyllable;
}

std::uint16_t PinyinConverter::sewingFeng(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // 缝 on its own after a subject or an adverb is the verb "sew" (妈妈缝扣子, 缝了一针, 妈妈在缝); the
    // crack is counted, named by the word before, or has something in it (一条缝, 指缝, 缝里).
    if (!c.standsAlone(i) || next == u'缝' || (next != u'\0' && contains(CrackFollows, next)) ||
        (prev != u'\0' && contains(CrackLeads, prev)))
        return F::NoSyllable;
    // Closing the clause after a longer word it is the crack that word names (手指缝, 沉降缝).
    const bool afterSubject = prev == u'\0' ? next != u'\0'
                                             : contains(SewingLeads, prev) || (next != u'\0' && c.wordBefore(i).size() >= 2);
    return afterSubject ? m_feng2 : F::NoSyllable;
}

std::uint16_t PinyinConverter::spinningZhuan(const Conversion& c, std::uint32_t i, char16_t prev) const
{
    // 转 "spin": what spins (风车转, 风扇在转), going round something (绕着太阳转, 围着桌子转) and the rounds it
    // makes (转了三圈, 转个不停). Turning to face elsewhere keeps zhuǎn (转身, 转过头来, 向左转).
    if (!c.startsSegment(i) || (c.segmentLength(i) > 1 && c.keyAt(i + std::int64_t{1}) != u'得'))
        return F::NoSyllable;
    if (isListed(Spinners, c.wordBefore(i)) ||
        (prev != u'\0' && contains(SpinAdverbs, prev) && c.standsAlone(i - std::int64_t{1}) &&
         isListed(Spinners, c.wordBefore(i - std::int64_t{1}))))
        return m_zhuan4;
    if ((prev == u'呀' || prev == u'啊') && c.keyAt(i - std::int64_t{2}) == u'转')
        return m_zhuan4; // 转呀转
    // Going round: 绕着 or 围着 something, 转 closing the clause.
    const char16_t next = c.spokenAt(i + std::int64_t{1});
    for (std::int64_t j = i - std::int64_t{1}; j >= 0 && j >= i - std::int64_t{8} && c.isSyllable(j); --j)
        if ((c.key[j] == u'绕' || c.key[j] == u'围') && c.keyAt(j + 1) == u'着' &&
            (next == u'\0' || contains(ClauseEnds, next) || next == u'呀' || next == u'着'))
            return m_zhuan4;
    const std::uint32_t j = c.pastAny(i + 1, 3, TurnCounts);
    const bool rounds = j < c.n && c.isSyllable(j) &&
                        (c.key[j] == u'圈' || (c.key[j] == u'不' && c.keyAt(j + std::int64_t{1}) == u'停'));
    return rounds && j > i + 1 ? m_zhuan4 : F::NoSyllable;
}

std::uint16_t PinyinConverter::leftBehindLa(const Conversion& c, std::uint32_t i, char16_t next) const
{
    // Leaving something behind is là: 把书落在家里, 把钥匙落下了, 落了东西. Without 把 or such an object a falling
    // thing keeps luò (树叶落在地上, 太阳落下去了).
    if (!c.startsSegment(i) || c.segmentLength(i) > 2 || next == u'\0')
        return F::NoSyllable;
    // Falling onto the ground (落在地上) or down (落下来) is luò even after 把.
    const char16_t then = c.keyAt(i + std::int64_t{2});
    if (contains(LeftFollows, next) && c.singleBefore(i, 6, u"把") >= 0 && then != u'地' && then != u'来' &&
        then != u'去')
        return m_la4;
    std::uint32_t j = i + 1;
    if (c.keyAt(j) == u'下')
        ++j;
    if (c.keyAt(j) == u'了')
        ++j;
    return j > i + 1 && c.keyAt(j) == u'东' && c.keyAt(j + std::int64_t{1}) == u'西' ? m_la4 : F::NoSyllable;
}

std::uint16_t PinyinConverter::tyingJi(const Conversion& c, std::uint32_t i, char16_t next) const
{
    // 系 "tie" before what is tied or how (系鞋带, 系红领巾, 系好安全带, 系在腰上); 关系, 中文系 are words.
    if (!c.standsAlone(i) || next == u'\0')
        return F::NoSyllable;
    if (contains(TyingFollows, next))
        return m_ji4;
    const std::uint32_t length = c.segmentLength(i + std::int64_t{1});
    return c.startsSegment(i + 1) && isListed(TiedOn, std::u16string_view(c.key + i + 1, length)) ? m_ji4
                                                                                                 : F::NoSyllable;
}

std::uint16_t PinyinConverter::takenAsDang(const Conversion& c, std::uint32_t i, char16_t prev) const
{
    // 上了他的当, 上了当: being taken in is dàng; so is 当 "as" after 把 (把他当朋友, 把书包当枕头).
    if (!c.standsAlone(i) || prev == u'\0')
        return F::NoSyllable;
    if ((prev == u'的' || prev == u'了') && c.singleBefore(i - std::int64_t{1}, 4, u"上") >= 0)
        return m_dang4;
    return c.singleBefore(i, 6, u"把") >= 0 ? m_dang4 : F::NoSyllable;
}

std::uint16_t PinyinConverter::bearingJie(const Conversion& c, std::uint32_t i) const
{
    // A tree bears fruit (树上结果了, 结了果子, 结满了果): jiē. 结果 "result" goes on (结果他...) or is named.
    if (c.startsSegment(i) && c.segmentLength(i) == 2 && c.keyAt(i + std::int64_t{1}) == u'果')
        return c.keyAt(i + std::int64_t{2}) == u'了' ? m_jie1 : F::NoSyllable;
    if (!c.standsAlone(i))
        return F::NoSyllable;
    const std::uint32_t j = c.pastAny(i + 1, 3, BearingBetween);
    return j < c.n && c.key[j] == u'果' && c.isSyllable(j) ? m_jie1 : F::NoSyllable;
}

std::uint16_t PinyinConverter::particleZhe(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    // A word 着X after a verb was cut wrongly: the 着 is the particle (背着手). So is the first of a
    // repeated "V着V着" (想着想着).
    const bool particle = c.startsSegment(i) && c.segmentLength(i) >= 2 && prev != u'\0' &&
                          c.segmentLength(i - std::int64_t{1}) == 1 &&
                          (isActionVerb(prev) || (next == prev && c.keyAt(i + std::int64_t{2}) == u'着'));
    return particle ? m_zhe0 : F::NoSyllable;
}

std::uint16_t PinyinConverter::questionShao(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const
{
    const char16_t after = c.keyAt(i + std::int64_t{2});
    const bool question =
        next == u'少' && prev != u'多' && after != u'少' && (c.isSyllable(i + 2) || contains(QuestionEnds, after));
    return question ? m_shao0 : F::NoSyllable;
}

void PinyinConverter::writeReading(const Conversion& c, std::u16string& readingText,
                                   std::vector<PinyinPosition>& readingPositions) const
{
    const std::uint32_t n = c.n;
    const char16_t* const in = c.in;
    const Unit* const units = c.units;
    // The longest a reading can be, so that it is written without checks and cut to size once.
    readingPositions.resize(std::size_t{n} + 1);
    PinyinPosition* const positions = readingPositions.data();
    readingText.resize(std::size_t{n} * std::max<std::size_t>(m_longestSyllable, 2));
    char16_t* const text = readingText.data();
    char16_t* to = text;
    for (std::uint32_t i = 0; i < n; ++i) {
        positions[i] = static_cast<PinyinPosition>(to - text);
        if (units[i].kind == UnitKind::Syllable) {
            const std::u16string_view syllable = m_dictionary.syllable(units[i].syllable);
            to = PinyinText::copyUnits(syllable.data(), syllable.size(), to);
        } else if (units[i].kind == UnitKind::Literal) {
            *to++ = in[i];
            if (PinyinText::pairAt(in, i, n))
                *to++ = in[i + 1];
        }
    }
    positions[n] = static_cast<PinyinPosition>(to - text);
    readingText.resize(static_cast<std::size_t>(to - text));
}

bool PinyinConverter::read(std::u16string_view input, std::u16string& text,
                           std::vector<PinyinPosition>& positions) const
{
    return convert(input, text, positions);
}

bool PinyinConverter::holdsInLongerWord(std::u16string_view text, std::size_t start, std::size_t length) const
{
    // Words of the table are far shorter than this; the poems' lines are the longest.
    constexpr std::size_t LongestReach = 32;
    const std::size_t end = start + length;
    bool held = false;
    for (std::size_t from = start > LongestReach ? start - LongestReach : 0; from <= start && !held; ++from) {
        m_dictionary.forEachPrefix(text.data() + from, text.size() - from, [&](std::uint32_t, std::size_t size) {
            held = held || (from + size >= end && size > length);
        });
    }
    return held;
}

std::u16string PinyinConverter::ownReading(char32_t character, std::u16string_view syllableInWord) const
{
    const std::u16string given(syllableInWord);
    if (character > 0xFFFF || syllableInWord.empty())
        return given;
    const char16_t unit = m_dictionary.simplified(static_cast<char16_t>(character));
    if (unit == u'儿' && syllableInWord == u"r")
        return std::u16string(u"ér");
    const std::uint16_t syllable = syllableId(syllableInWord);
    if (syllable == F::NoSyllable)
        return given;
    std::uint16_t own = syllable;
    if (unit == u'一' && sameLetters(syllable, m_yi1))
        own = m_yi1;
    else if (unit == u'不' && sameLetters(syllable, m_bu4))
        own = m_bu4;
    else if (m_dictionary.tone(syllable) == 0) {
        const std::uint16_t full = characterReading(unit);
        if (full != F::NoSyllable && m_dictionary.tone(full) > 0 && sameLetters(full, syllable))
            own = full;
    }
    return std::u16string(m_dictionary.syllable(own));
}

const PinyinConverter& PinyinConverter::builtIn()
{
    static const PinyinConverter converter(PinyinDictionary::embedded());
    return converter;
}
