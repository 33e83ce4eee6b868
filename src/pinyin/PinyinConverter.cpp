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
                                     u"晒吹扫动帮摇挥拉伸踢敲捏梳补修理翻搬笑瞧称量转";
// Verbs after which 过 is the unstressed particle of experience (去过, 看过, 学习过); after verbs of
// motion it is the complement "across" and keeps guò (穿过, 越过, 跑过来).
constexpr std::u16string_view ExperienceVerbs = u"去来看吃见学听说做用住到读写试遇碰坐骑当喝玩唱画讲爱哭想问找教种养演拿得受"
                                        u"建盖修造干犯输赢丢救帮骗笑病习观加历论验助";
// Verbs after which a word read 着X (着手, 着地) is cut wrongly: the 着 is the particle zhe (背着手,
// 打着手势, 躺着地上).
constexpr std::u16string_view ZheVerbs = u"背拿提抱握捧举端扛挑拉牵扶搂穿戴披看望盯听唱说笑哭喊叫跑走跳飞游爬坐站躺靠"
                                 u"蹲跪等守写画读吹放摆挂插堆装藏留围打骑推赶追带领指摸拍挥摇搓揉捂捏抓想念";
// Nouns that 场 counts as something that happens and passes (一场大雨, 一场大病, 一场梦): cháng.
// Shows, games and films keep chǎng (一场电影, 一场比赛).
constexpr std::u16string_view PassingEvents = u"雨雪风雹霜雾病灾祸梦仗战架空";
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
// Every character a case of the rules' switches below names: a rule adds one here.
constexpr std::u16string_view RuleUnits = u"一不得地过还只场背盛着多";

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

} // namespace

PinyinConverter::PinyinConverter(const PinyinDictionary& dictionary)
    : m_dictionary(dictionary), m_yi1(syllableId(u"yī")), m_yi2(syllableId(u"yí")),
      m_yi4(syllableId(u"yì")), m_yi0(syllableId(u"yi")),
      m_bu2(syllableId(u"bú")), m_bu4(syllableId(u"bù")),
      m_bu0(syllableId(u"bu")), m_de0(syllableId(u"de")),
      m_de2(syllableId(u"dé")), m_dei3(syllableId(u"děi")),
      m_zhi1(syllableId(u"zhī")), m_zhi3(syllableId(u"zhǐ")),
      m_huan2(syllableId(u"huán")), m_zhe0(syllableId(u"zhe")),
      m_guo0(syllableId(u"guo")), m_chang2(syllableId(u"cháng")),
      m_bei1(syllableId(u"bēi")), m_cheng2(syllableId(u"chéng")),
      m_shao0(syllableId(u"shao"))
{
    for (const char16_t c : RuleUnits)
        m_ruleUnits[c / 64] |= std::uint64_t{1} << (c % 64);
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

bool PinyinConverter::convert(std::u16string_view input, std::u16string& readingText,
                              std::vector<PinyinPosition>& readingPositions) const
{
    if (!m_dictionary.isValid())
        return false;

    // Buffers kept from call to call, one set per thread: most inputs are a word or a line, and
    // allocating them anew for each took more time than the search itself.
    thread_local Scratch scratch;
    const auto n = static_cast<std::uint32_t>(input.size());
    const char16_t* const in = input.data();
    scratch.key.resize(n);
    char16_t* const key = scratch.key.data();
    for (std::uint32_t i = 0; i < n; ++i)
        key[i] = m_dictionary.simplified(in[i]);
    // The table is larger than the cache and most of the time goes in waiting for it: the first reads
    // of every place are started together, and the reading of each word the search keeps is fetched
    // while the search goes on.
    for (std::uint32_t i = 0; i < n; ++i)
        m_dictionary.prefetchRun(key[i]);

    // Most probable cut into known words: steps[j].best is the lowest cost of covering key[0, j).
    scratch.steps.assign(std::size_t{n} + 1, Step{});
    Step* const steps = scratch.steps.data();
    steps[0].best = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t here = steps[i].best;
        if (here == NoPath)
            continue;
        const std::uint32_t unknownLength =
            PinyinText::pairAt(key, i, n) ? 2 : 1;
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

    scratch.units.resize(n);
    Unit* const units = scratch.units.data();
    for (std::uint32_t j = n; j > 0;) {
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

    // The rules below look only at the characters of RuleUnits and at a character said twice in a row;
    // most words have neither, and then the rules are passed over.
    bool ruled = false;
    for (std::uint32_t i = 0; i < n && !ruled; ++i)
        ruled = (m_ruleUnits[key[i] / 64] >> (key[i] % 64) & 1) != 0 || (i > 0 && key[i] == key[i - 1]);
    const std::uint32_t rulesEnd = ruled ? n : 0;

    // Context rules for single characters standing between words.
    const auto syllableAt = [&](std::int64_t i) -> std::uint16_t {
        return i >= 0 && i < n && units[i].kind == UnitKind::Syllable ? units[i].syllable : F::NoSyllable;
    };
    const auto keyAt = [&](std::int64_t i) -> char16_t { return i >= 0 && i < n ? key[i] : u'\0'; };
    const auto segmentLength = [&](std::int64_t i) -> std::uint32_t {
        return i >= 0 && i < n ? units[i].segmentLength : 0;
    };
    const auto toneOf = [&](std::int64_t i) {
        const std::uint16_t s = syllableAt(i);
        if (s == F::NoSyllable)
            return -1;
        if (const int tone = m_dictionary.tone(s); tone > 0)
            return tone;
        // A neutral syllable changes 一 and 不 as its citation tone would.
        const std::int64_t word = m_dictionary.find(key + i, 1);
        return word >= 0 ? m_dictionary.tone(m_dictionary.readingOf(static_cast<std::uint32_t>(word))[0]) : 0;
    };
    const auto set = [&](std::uint32_t i, std::uint16_t syllable) {
        if (syllable != F::NoSyllable)
            units[i].syllable = syllable;
    };
    for (std::uint32_t i = 0; i < rulesEnd; ++i) {
        if (units[i].kind != UnitKind::Syllable || segmentLength(i) != 1)
            continue;
        const char16_t prev = syllableAt(i - std::int64_t{1}) == F::NoSyllable ? u'\0' : keyAt(i - std::int64_t{1});
        const char16_t next = syllableAt(i + 1) == F::NoSyllable ? u'\0' : keyAt(i + 1);
        switch (key[i]) {
        case u'一':
            if (next == u'\0' || prev == u'第' || contains(Digits, prev) || contains(Digits, next))
                set(i, m_yi1);
            else if (prev == next)
                set(i, m_yi0); // 看一看
            else
                set(i, toneOf(i + 1) == 4 ? m_yi2 : m_yi4);
            break;
        case u'不':
            if (next == u'\0')
                set(i, m_bu4);
            else if (prev == next)
                set(i, m_bu0); // 好不好
            else
                set(i, toneOf(i + 1) == 4 ? m_bu2 : m_bu4);
            break;
        case u'得':
            if (prev != u'\0' && contains(Pronouns, prev))
                set(i, next == u'了' ? m_de2 : m_dei3);
            else if (prev != u'\0')
                set(i, m_de0);
            break;
        case u'地':
            // After a word of two or more characters or a doubled one (慢慢地), before the verb or closing
            // an adverbial that is written on its own (慢慢地, 一如既往地); after 很多 it is land.
            // A counted repetition (一个一个地) is adverbial too.
            if (prev != u'\0' &&
                (!contains(MeasureWords, prev) ||
                 (keyAt(i - std::int64_t{2}) == u'一' && keyAt(i - std::int64_t{3}) == prev &&
                  keyAt(i - std::int64_t{4}) == u'一')) &&
                (next != u'\0' || !contains(QuantityWords, prev)) &&
                (segmentLength(i - std::int64_t{1}) >= 2 || keyAt(i - std::int64_t{2}) == prev))
                set(i, m_de0);
            break;
        case u'过':
            if (prev != u'\0' && contains(ExperienceVerbs, prev) && next != u'来' && next != u'去' && next != u'得')
                set(i, m_guo0);
            break;
        case u'还':
            if (next == u'了')
                set(i, m_huan2); // 我还了书: "gave back"
            break;
        case u'只':
            set(i, prev != u'\0' && contains(MeasureLead, prev) ? m_zhi1 : m_zhi3);
            break;
        default:
            break;
        }
    }

    // Rules that look past the cut into words.
    const auto isSyllable = [&](std::int64_t i) { return syllableAt(i) != F::NoSyllable; };
    const auto toned = [&](std::uint16_t s) { return s != F::NoSyllable && m_dictionary.tone(s) > 0; };
    const auto neutralSecond = [&](std::uint32_t i) {
        const std::int64_t word = m_dictionary.find(key + i, 2);
        return word >= 0 && m_dictionary.tone(m_dictionary.readingOf(static_cast<std::uint32_t>(word))[1]) == 0;
    };
    // The full tone for both units of a doubled pair (清清楚楚: chu chǔ -> chǔ chǔ).
    const auto fullTone = [&](std::uint32_t i) {
        const std::uint16_t first = units[i].syllable;
        const std::uint16_t second = units[i + 1].syllable;
        std::uint16_t full = toned(first) ? first : toned(second) ? second : characterReading(key[i]);
        if (!toned(full) || !sameLetters(full, first) || !sameLetters(full, second))
            return;
        units[i].syllable = full;
        units[i + 1].syllable = full;
    };
    scratch.inAabb.assign(rulesEnd, 0);
    char* const inAabb = scratch.inAabb.data();
    for (std::uint32_t i = 0; i + 4 <= rulesEnd; ++i) {
        // AABB (清清楚楚, 漂漂亮亮, 说说笑笑): textbooks print all four full tones. Pairs of kin words
        // (弟弟妹妹, 哥哥姐姐) are two words, each unstressed the second time.
        if (key[i] != key[i + 1] || key[i + 2] != key[i + 3] || key[i] == key[i + 2] || !isSyllable(i) ||
            !isSyllable(i + 1) || !isSyllable(i + 2) || !isSyllable(i + 3))
            continue;
        if (neutralSecond(i) && neutralSecond(i + 2))
            continue;
        fullTone(i);
        fullTone(i + 2);
        inAabb[i] = inAabb[i + 1] = inAabb[i + 2] = inAabb[i + 3] = 1;
        i += 3;
    }
    const auto startsSegment = [&](std::uint32_t i) { return units[i].segmentStart == i; };
    for (std::uint32_t i = 0; i < rulesEnd; ++i) {
        if (!isSyllable(i))
            continue;
        const char16_t next = isSyllable(i + 1) ? key[i + 1] : u'\0';
        const char16_t prev = isSyllable(i - std::int64_t{1}) ? key[i - 1] : u'\0';
        // A doubled one-syllable verb (摸摸, 猜猜, 拍拍手): the second syllable unstressed. The pair is one
        // word of the cut, or two cuts of which the first is the verb alone.
        if (next == key[i] && contains(DoubledVerbs, key[i]) && !inAabb[i] && prev != key[i] &&
            keyAt(i + std::int64_t{2}) != key[i] && startsSegment(i) &&
            (segmentLength(i) == 2 || (segmentLength(i) == 1 && startsSegment(i + 1)))) {
            set(i + 1, neutralOf(units[i].syllable));
            ++i;
            continue;
        }
        switch (key[i]) {
        case u'一':
            // Dates and 万一 ("in case") keep yī even inside a word the cut found (五月一日, 万一下雨).
            if ((prev == u'月' && (next == u'日' || next == u'号')) ||
                (prev == u'万' && !contains(Digits, keyAt(i - std::int64_t{2})) && !contains(Digits, next) &&
                 next != u'百' && next != u'千'))
                set(i, m_yi1);
            else if (prev == u'万' && (next == u'百' || next == u'千'))
                set(i, m_yi4); // 一万一千: a count, not the word 万一
            break;
        case u'场': {
            // 一场大雨, 这场病, 下了场雪: a passing event is counted cháng.
            if (prev == u'\0' || (!contains(MeasureLead, prev) && prev != u'了'))
                break;
            if (next == u'空') {
                set(i, m_chang2);
                break;
            }
            for (std::uint32_t j = i + 1; j < n && j <= i + 3 && isSyllable(j); ++j)
                if (key[j] != u'空' && contains(PassingEvents, key[j])) {
                    set(i, m_chang2);
                    break;
                }
            break;
        }
        case u'背': {
            if (!startsSegment(i))
                break;
            std::uint32_t j = i + 1;
            if (j < n && contains(u"着起上回走到", key[j]))
                ++j;
            if (j < n && isSyllable(j) &&
                (contains(CarriedLeads, key[j]) || (key[j] == u'书' && keyAt(j + std::int64_t{1}) == u'包')))
                set(i, m_bei1);
            break;
        }
        case u'盛':
            if (startsSegment(i) && segmentLength(i) == 1 && next != u'\0' && contains(LadledLeads, next) &&
                !(prev != u'\0' && contains(DegreeWords, prev)))
                set(i, m_cheng2);
            break;
        case u'着':
            // A word 着X after a verb was cut wrongly: the 着 is the particle (背着手).
            // So is the first of a repeated "V着V着" (想着想着).
            if (startsSegment(i) && segmentLength(i) >= 2 && prev != u'\0' && segmentLength(i - std::int64_t{1}) == 1 &&
                (contains(ZheVerbs, prev) || (next == prev && keyAt(i + std::int64_t{2}) == u'着')))
                set(i, m_zhe0);
            break;
        case u'多':
            if (next == u'少' && prev != u'多' && keyAt(i + std::int64_t{2}) != u'少' &&
                (isSyllable(i + 2) || contains(QuestionEnds, keyAt(i + std::int64_t{2}))))
                set(i + 1, m_shao0);
            break;
        default:
            break;
        }
    }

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
    if (n > KeptUnits)
        scratch = Scratch{}; // a long text does not keep its megabytes for the rest of the run
    return true;
}

bool PinyinConverter::read(std::u16string_view input, std::u16string& text, std::vector<PinyinPosition>& positions) const
{
    return convert(input, text, positions);
}

const PinyinConverter& PinyinConverter::builtIn()
{
    static const PinyinConverter converter(PinyinDictionary::embedded());
    return converter;
}
