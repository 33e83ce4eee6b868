#include "pinyin/PinyinSpelling.h"

#include "pinyin/PinyinText.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Every syllable of Standard Mandarin without its tone, ü written as "v" (lv, nve); the nasal interjections
// (m, n, ng, hm, hng) included. Sorted, for a binary search.
constexpr std::array<std::string_view, 417> Syllables = {
    "a",      "ai",    "an",    "ang",    "ao",    "ba",    "bai",   "ban",    "bang",  "bao",    "bei",   "ben",
    "beng",   "bi",    "bian",  "biao",   "bie",   "bin",   "bing",  "bo",     "bu",    "ca",     "cai",   "can",
    "cang",   "cao",   "ce",    "cen",    "ceng",  "cha",   "chai",  "chan",   "chang", "chao",   "che",   "chen",
    "cheng",  "chi",   "chong", "chou",   "chu",   "chua",  "chuai", "chuan",  "chuang", "chui",  "chun",  "chuo",
    "ci",     "cong",  "cou",   "cu",     "cuan",  "cui",   "cun",   "cuo",    "da",    "dai",    "dan",   "dang",
    "dao",    "de",    "dei",   "den",    "deng",  "di",    "dia",   "dian",   "diao",  "die",    "ding",  "diu",
    "dong",   "dou",   "du",    "duan",   "dui",   "dun",   "duo",   "e",      "ei",    "en",     "eng",   "er",
    "fa",     "fan",   "fang",  "fei",    "fen",   "feng",  "fo",    "fou",    "fu",    "ga",     "gai",   "gan",
    "gang",   "gao",   "ge",    "gei",    "gen",   "geng",  "gong",  "gou",    "gu",    "gua",    "guai",  "guan",
    "guang",  "gui",   "gun",   "guo",    "ha",    "hai",   "han",   "hang",   "hao",   "he",     "hei",   "hen",
    "heng",   "hm",    "hng",   "hong",   "hou",   "hu",    "hua",   "huai",   "huan",  "huang",  "hui",   "hun",
    "huo",    "ji",    "jia",   "jian",   "jiang", "jiao",  "jie",   "jin",    "jing",  "jiong",  "jiu",   "ju",
    "juan",   "jue",   "jun",   "ka",     "kai",   "kan",   "kang",  "kao",    "ke",    "kei",    "ken",   "keng",
    "kong",   "kou",   "ku",    "kua",    "kuai",  "kuan",  "kuang", "kui",    "kun",   "kuo",    "la",    "lai",
    "lan",    "lang",  "lao",   "le",     "lei",   "leng",  "li",    "lia",    "lian",  "liang",  "liao",  "lie",
    "lin",    "ling",  "liu",   "lo",     "long",  "lou",   "lu",    "luan",   "lun",   "luo",    "lv",    "lve",
    "m",      "ma",    "mai",   "man",    "mang",  "mao",   "me",    "mei",    "men",   "meng",   "mi",    "mian",
    "miao",   "mie",   "min",   "ming",   "miu",   "mo",    "mou",   "mu",     "n",     "na",     "nai",   "nan",
    "nang",   "nao",   "ne",    "nei",    "nen",   "neng",  "ng",    "ni",     "nian",  "niang",  "niao",  "nie",
    "nin",    "ning",  "niu",   "nong",   "nou",   "nu",    "nuan",  "nun",    "nuo",   "nv",     "nve",   "o",
    "ou",     "pa",    "pai",   "pan",    "pang",  "pao",   "pei",   "pen",    "peng",  "pi",     "pian",  "piao",
    "pie",    "pin",   "ping",  "po",     "pou",   "pu",    "qi",    "qia",    "qian",  "qiang",  "qiao",  "qie",
    "qin",    "qing",  "qiong", "qiu",    "qu",    "quan",  "que",   "qun",    "ran",   "rang",   "rao",   "re",
    "ren",    "reng",  "ri",    "rong",   "rou",   "ru",    "rua",   "ruan",   "rui",   "run",    "ruo",   "sa",
    "sai",    "san",   "sang",  "sao",    "se",    "sen",   "seng",  "sha",    "shai",  "shan",   "shang", "shao",
    "she",    "shei",  "shen",  "sheng",  "shi",   "shou",  "shu",   "shua",   "shuai", "shuan",  "shuang", "shui",
    "shun",   "shuo",  "si",    "song",   "sou",   "su",    "suan",  "sui",    "sun",   "suo",    "ta",    "tai",
    "tan",    "tang",  "tao",   "te",     "tei",   "teng",  "ti",    "tian",   "tiao",  "tie",    "ting",  "tong",
    "tou",    "tu",    "tuan",  "tui",    "tun",   "tuo",   "wa",    "wai",    "wan",   "wang",   "wei",   "wen",
    "weng",   "wo",    "wu",    "xi",     "xia",   "xian",  "xiang", "xiao",   "xie",   "xin",    "xing",  "xiong",
    "xiu",    "xu",    "xuan",  "xue",    "xun",   "ya",    "yan",   "yang",   "yao",   "ye",     "yi",    "yin",
    "ying",   "yo",    "yong",  "you",    "yu",    "yuan",  "yue",   "yun",    "za",    "zai",    "zan",   "zang",
    "zao",    "ze",    "zei",   "zen",    "zeng",  "zha",   "zhai",  "zhan",   "zhang", "zhao",   "zhe",   "zhei",
    "zhen",   "zheng", "zhi",   "zhong",  "zhou",  "zhu",   "zhua",  "zhuai",  "zhuan", "zhuang", "zhui",  "zhun",
    "zhuo",   "zi",    "zong",  "zou",    "zu",    "zuan",  "zui",   "zun",    "zuo",
};

bool isSyllable(const std::string& letters)
{
    return std::binary_search(Syllables.begin(), Syllables.end(), std::string_view(letters));
}

// The combining marks of the four tones, in tone order.
constexpr char16_t ToneMarks[] = {u'\u0304', u'\u0301', u'\u030C', u'\u0300'};
constexpr char16_t Diaeresis = u'\u0308';

// The letter that carries the tone mark: a or e; o in "ou"; otherwise the last vowel; in a syllable without
// vowels (ng, hm) its first m or n.
std::size_t markedLetter(const std::string& letters)
{
    if (const std::size_t a = letters.find_first_of("ae"); a != std::string::npos)
        return a;
    if (const std::size_t ou = letters.find("ou"); ou != std::string::npos)
        return ou;
    if (const std::size_t last = letters.find_last_of("iouv"); last != std::string::npos)
        return last;
    return letters.find_first_of("mn");
}

QString spell(const std::string& letters, int tone)
{
    const std::size_t mark = tone >= 1 && tone <= 4 ? markedLetter(letters) : std::string::npos;
    QString out;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == 'v') {
            out += u'u';
            out += Diaeresis;
        } else {
            out += QLatin1Char(letters[i]);
        }
        if (i == mark)
            out += ToneMarks[tone - 1];
    }
    return out.normalized(QString::NormalizationForm_C);
}

QString notPinyin(const QString& token)
{
    return QStringLiteral("“%1”不是有效的拼音。请每个音节写声调符号或声调数字，如 zhòng 或 zhong4；"
                          "ü 可写作 v，轻声可写 0、5 或不写数字。")
        .arg(token);
}

// One typed syllable, its tone digit (if any) already taken off. Gives the tone-marked spelling or nothing.
std::optional<QString> readSyllable(const QString& typed, int digitTone)
{
    const QString decomposed = typed.toLower().normalized(QString::NormalizationForm_D);
    std::string letters;
    int tone = digitTone;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char16_t c = decomposed.at(i).unicode();
        if (c >= u'a' && c <= u'z') {
            letters += static_cast<char>(c);
        } else if (c == Diaeresis || c == u':') {
            if (letters.empty() || letters.back() != 'u')
                return std::nullopt;
            letters.back() = 'v';
        } else if (const auto* mark = std::find(std::begin(ToneMarks), std::end(ToneMarks), c);
                   mark != std::end(ToneMarks)) {
            if (tone >= 0)
                return std::nullopt; // two tones on one syllable
            tone = static_cast<int>(mark - std::begin(ToneMarks)) + 1;
        } else {
            return std::nullopt;
        }
    }
    // After j, q, x and y a ü is written u.
    if (!letters.empty() && std::string_view("jqxy").find(letters.front()) != std::string_view::npos)
        std::replace(letters.begin(), letters.end(), 'v', 'u');
    if (!isSyllable(letters))
        return std::nullopt;
    return spell(letters, tone < 0 ? 0 : tone);
}

} // namespace

bool PinyinSpelling::isChineseCharacter(char32_t codePoint)
{
    return PinyinText::isChineseCharacter(codePoint);
}

qsizetype PinyinSpelling::chineseCharacterCount(QStringView word)
{
    return static_cast<qsizetype>(
        PinyinText::chineseCharacterCount(std::u16string_view(word.utf16(), static_cast<std::size_t>(word.size()))));
}

qsizetype PinyinSpelling::syllableCount(QStringView reading)
{
    return static_cast<qsizetype>(
        PinyinText::syllableCount(std::u16string_view(reading.utf16(), static_cast<std::size_t>(reading.size()))));
}

PinyinSpelling::Result PinyinSpelling::normalise(const QString& typed)
{
    QStringList syllables;
    // Syllables end at blanks and after a tone digit, so "zhong4yao4" reads as two.
    QString token;
    const auto finish = [&](int digitTone) -> bool {
        if (token.isEmpty())
            return digitTone < 0;
        const std::optional<QString> syllable = readSyllable(token, digitTone);
        if (!syllable)
            return false;
        syllables << *syllable;
        token.clear();
        return true;
    };
    for (const QChar c : typed) {
        if (c.isSpace() || c == u'\'' || c == u'’') {
            if (!finish(-1))
                return {{}, notPinyin(token)};
        } else if (c >= u'0' && c <= u'5') {
            const QString what = token + c;
            const int digit = c.unicode() - u'0';
            if (token.isEmpty() || !finish(digit == 5 ? 0 : digit))
                return {{}, notPinyin(what)};
        } else {
            token += c;
        }
    }
    if (!finish(-1))
        return {{}, notPinyin(token)};
    if (syllables.isEmpty())
        return {{}, QStringLiteral("请输入拼音。")};
    return {syllables.join(u' '), {}};
}

PinyinSpelling::Result PinyinSpelling::forWord(const QString& word, const QString& typed)
{
    const qsizetype characters = chineseCharacterCount(word);
    if (characters == 0)
        return {{}, QStringLiteral("“%1”里没有汉字，不需要拼音。").arg(word)};
    Result result = normalise(typed);
    if (!result.ok())
        return result;
    const qsizetype syllables = syllableCount(result.reading);
    if (syllables != characters) {
        return {{},
                QStringLiteral("“%1”有 %2 个汉字，拼音“%3”却有 %4 个音节。请每个汉字写一个音节。")
                    .arg(word)
                    .arg(characters)
                    .arg(result.reading)
                    .arg(syllables)};
    }
    return result;
}
