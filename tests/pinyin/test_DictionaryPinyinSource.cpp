#include "pinyin/DictionaryPinyinSource.h"

#include "pinyin/PinyinDictionary.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

struct ReadingCase
{
    const char* rule;
    QString word;
    QString expected;
};

// Readings as current primary-school textbooks print them.
const ReadingCase readingCases[] = {
    // Whole words: a polyphonic character takes its reading in the word.
    {"whole word", u"长大"_s, u"zhǎng dà"_s},
    {"whole word", u"长短"_s, u"cháng duǎn"_s},
    {"whole word", u"银行"_s, u"yín háng"_s},
    {"whole word", u"行走"_s, u"xíng zǒu"_s},
    {"whole word", u"重新"_s, u"chóng xīn"_s},
    {"whole word", u"重要"_s, u"zhòng yào"_s},
    {"whole word", u"教书"_s, u"jiāo shū"_s},
    {"whole word", u"教室"_s, u"jiào shì"_s},
    {"whole word", u"女儿"_s, u"nǚ ér"_s},
    {"whole word", u"着急"_s, u"zháo jí"_s},
    {"whole word, ü", u"绿色"_s, u"lǜ sè"_s},
    {"whole word, traditional characters", u"銀行"_s, u"yín háng"_s},
    // Neutral tones as the dictionary marks them.
    {"neutral tone", u"妈妈"_s, u"mā ma"_s},
    {"neutral tone", u"东西"_s, u"dōng xi"_s},
    {"neutral tone", u"葡萄"_s, u"pú tao"_s},
    {"neutral tone", u"朋友"_s, u"péng you"_s},
    {"erhua: the retroflex ending is spelt r", u"一点儿"_s, u"yì diǎn r"_s},
    // Segmentation of text that is not one word.
    {"segmented", u"银行行长"_s, u"yín háng háng zhǎng"_s},
    {"segmented", u"他长得很高"_s, u"tā zhǎng de hěn gāo"_s},
    {"segmented", u"我长大了"_s, u"wǒ zhǎng dà le"_s},
    {"segmented", u"这个东西很好"_s, u"zhè ge dōng xi hěn hǎo"_s},
    {"segmented", u"他在银行工作"_s, u"tā zài yín háng gōng zuò"_s},
    {"segmented, 长 as grow", u"小草长出了新芽"_s, u"xiǎo cǎo zhǎng chū le xīn yá"_s},
    // Characters outside any word: their most common reading.
    {"single character", u"长"_s, u"cháng"_s},
    {"single character", u"行"_s, u"xíng"_s},
    {"single character", u"了"_s, u"le"_s},
    // 一 and 不 in words and across segmented words.
    {"一 before a fourth tone", u"一个"_s, u"yí gè"_s},
    {"一 before a third tone", u"一起"_s, u"yì qǐ"_s},
    {"一 across words, fourth tone", u"一件衣服"_s, u"yí jiàn yī fu"_s},
    {"一 across words, first tone", u"一张纸"_s, u"yì zhāng zhǐ"_s},
    {"一 ordinal", u"第一"_s, u"dì yī"_s},
    {"一 in a number", u"十一"_s, u"shí yī"_s},
    {"一 counting", u"一二三"_s, u"yī èr sān"_s},
    {"一 in a date", u"一月"_s, u"yī yuè"_s},
    {"一 at the end of a word", u"统一"_s, u"tǒng yī"_s},
    {"一 on its own", u"一"_s, u"yī"_s},
    {"一 between doubled verbs", u"看一看"_s, u"kàn yi kàn"_s},
    {"不 before a fourth tone", u"不是"_s, u"bú shì"_s},
    {"不 before a third tone", u"不好"_s, u"bù hǎo"_s},
    {"不 across words, fourth tone", u"不认识"_s, u"bú rèn shi"_s},
    {"不 across words, first tone", u"不吃饭"_s, u"bù chī fàn"_s},
    {"不 on its own", u"不"_s, u"bù"_s},
    {"不 in a yes-no question", u"好不好"_s, u"hǎo bu hǎo"_s},
    {"不 in a verb complement", u"看不见"_s, u"kàn bu jiàn"_s},
    // Particles between words.
    {"得 after a verb", u"跑得快"_s, u"pǎo de kuài"_s},
    {"得 as must", u"我得走了"_s, u"wǒ děi zǒu le"_s},
    {"地 after an adverb", u"认真地写"_s, u"rèn zhēn de xiě"_s},
    {"地 after a doubled adjective", u"慢慢地走"_s, u"màn màn de zǒu"_s},
    {"地 as ground", u"一块地"_s, u"yí kuài dì"_s},
    {"只 as only", u"他只有一个"_s, u"tā zhǐ yǒu yí gè"_s},
    {"只 as a measure word", u"那只小狗"_s, u"nà zhī xiǎo gǒu"_s},
    {"还 as give back", u"我还了书"_s, u"wǒ huán le shū"_s},
    // Characters that are not Chinese read as themselves; blanks read as nothing.
    {"not Chinese", u"3D打印"_s, u"3 D dǎ yìn"_s},
    {"not Chinese", u"ABC"_s, u"A B C"_s},
    {"full-width punctuation", u"我，你"_s, u"wǒ ， nǐ"_s},
    {"blank inside", u"我 们"_s, u"wǒ  men"_s},
    {"blanks around", u"  我们\t"_s, u"wǒ men"_s},
    {"empty", QString(), QString()},
};

TEST(DictionaryPinyinSource, readingsMatchTheTextbook)
{
    for (const ReadingCase& c : readingCases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(GetPinYin(c.word, u" "_s), c.expected) << c.rule;
    }
}

TEST(DictionaryPinyinSource, answersWithOnePositionPerUnitAndOneMore)
{
    const QString inputs[] = {u"银行行长"_s, u"3D打印"_s, u" 我 "_s, QString(), u"𠮷野家"_s, u"a\u0000b"_s};
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const std::optional<PinyinReading> reading = defaultPinyinSource().reverseConvert(input);
        ASSERT_TRUE(reading.has_value());
        ASSERT_EQ(reading->positions.size(), static_cast<std::size_t>(input.size()) + 1);
        EXPECT_EQ(reading->positions.front(), 0);
        EXPECT_EQ(reading->positions.back(), reading->text.size());
        for (std::size_t i = 1; i < reading->positions.size(); ++i)
            EXPECT_LE(reading->positions[i - 1], reading->positions[i]);
        // Never a blank at either end, so the cutting after the trimming stays exact.
        if (!reading->text.isEmpty()) {
            EXPECT_GT(reading->text.front().unicode(), 0x20);
            EXPECT_GT(reading->text.back().unicode(), 0x20);
        }
    }
}

TEST(DictionaryPinyinSource, readingIsTheSyllablesBackToBack)
{
    const std::optional<PinyinReading> reading = defaultPinyinSource().reverseConvert(u"长大"_s);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->text, u"zhǎngdà"_s);
    EXPECT_EQ(reading->positions, (std::vector<PinyinPosition>{0, 5, 7}));
}

TEST(DictionaryPinyinSource, characterOutsideTheBasicPlaneKeepsItsPairTogether)
{
    // U+20BB7 is one character in two UTF-16 units: its reading goes to the first unit.
    const QString word = QString::fromUcs4(U"𠮷");
    const std::optional<PinyinReading> reading = defaultPinyinSource().reverseConvert(word + u"家"_s);
    ASSERT_TRUE(reading.has_value());
    ASSERT_EQ(reading->positions.size(), 4u);
    EXPECT_EQ(reading->positions[1], reading->positions[2]);
    EXPECT_EQ(reading->text.right(3), u"jiā"_s);
}

TEST(DictionaryPinyinSource, invalidTableGivesNoReading)
{
    alignas(4) const unsigned char garbage[128] = {'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 'l', 'e'};
    const PinyinDictionary broken(garbage, sizeof garbage);
    EXPECT_FALSE(broken.isValid());
    DictionaryPinyinSource source(broken);
    EXPECT_FALSE(source.reverseConvert(u"长大"_s).has_value());
    EXPECT_EQ(GetPinYin(source, u"长大"_s, u" "_s), QString());
}

TEST(DictionaryPinyinSource, longLineIsCutAtExactPositions)
{
    // 1,000 repetitions of 银行: 2,000 units, a reading of 6,000 units, every piece where it belongs.
    QString word;
    QString expected;
    for (int i = 0; i < 1000; ++i) {
        word += u"银行"_s;
        expected += i ? u" yín háng"_s : u"yín háng"_s;
    }
    EXPECT_EQ(GetPinYin(word, u" "_s), expected);
}

// The first 2,000 characters of a lesson text, its line ends removed.
QString lessonLine()
{
    QFile file(QStringLiteral(LUMO_PINYIN_LESSON_TEXT));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(u'\n');
    return text.left(2000);
}

bool isPunctuation(QChar c)
{
    return QStringView(u"，。！？；：、“”").contains(c);
}

// The line cut into runs of characters and single punctuation marks, in order.
QStringList cutAtPunctuation(const QString& line)
{
    QStringList pieces;
    QString run;
    for (const QChar c : line) {
        if (isPunctuation(c)) {
            if (!run.isEmpty())
                pieces.append(std::exchange(run, QString()));
            pieces.append(QString(c));
        } else {
            run += c;
        }
    }
    if (!run.isEmpty())
        pieces.append(run);
    return pieces;
}

TEST(DictionaryPinyinSource, lineOfTwoThousandCharactersReadsLikeItsPieces)
{
    const QString line = lessonLine();
    ASSERT_EQ(line.size(), 2000);
    const QString whole = GetPinYin(line, u" "_s);

    // One piece per character: a syllable of letters for each Chinese character, the mark itself for
    // punctuation.
    const QStringList pieces = whole.split(u' ');
    ASSERT_EQ(pieces.size(), line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        SCOPED_TRACE(i);
        if (isPunctuation(line[i])) {
            EXPECT_EQ(pieces[i], QString(line[i]));
        } else {
            ASSERT_FALSE(pieces[i].isEmpty());
            for (const QChar c : pieces[i])
                EXPECT_TRUE(c.isLetter() && c.unicode() < 0x300) << qPrintable(pieces[i]);
        }
    }

    // The same as the text cut at its punctuation, each piece read on its own.
    QStringList cut;
    for (const QString& piece : cutAtPunctuation(line))
        cut.append(GetPinYin(piece, u" "_s));
    EXPECT_EQ(whole, cut.join(u' '));
}

TEST(DictionaryPinyinSource, sharedSourceReadsTheSameFromManyThreads)
{
    const QString words[] = {u"银行行长"_s, u"一件衣服"_s, u"他长得很高"_s, u"不认识"_s};
    const QString expected[] = {u"yín háng háng zhǎng"_s, u"yí jiàn yī fu"_s, u"tā zhǎng de hěn gāo"_s,
                                u"bú rèn shi"_s};
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                if (GetPinYin(words[(t + i) % 4], u" "_s) != expected[(t + i) % 4])
                    ++wrong;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Hands a source's answers on unchanged, so that GetPinYin takes its path for any source.
class ForwardingSource final : public IPinyinSource
{
public:
    explicit ForwardingSource(IPinyinSource& source) : m_source(source) {}
    std::optional<PinyinReading> reverseConvert(const QString& input) override
    {
        return m_source.reverseConvert(input);
    }

private:
    IPinyinSource& m_source;
};

TEST(DictionaryPinyinSource, readsIntoKeptBuffersAsItAnswers)
{
    // GetPinYin lets the built-in source write into buffers it keeps; the answer through the interface
    // must cut the same. Long inputs drop the kept buffers, so a short one after a long one is here too.
    QFile file(QStringLiteral(LUMO_PINYIN_LESSON_TEXT));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList inputs = text.split(u'\n', Qt::SkipEmptyParts);
    inputs << QString() << u"长"_s << u" 长 "_s << u"\t银行\r"_s << u"a\u0000b一个"_s << u"𠮷一个"_s
           << QString(QChar(0xD800)) + u"不是"_s << u"3D打印"_s << u"我，你"_s
           << QString(text).remove(u'\n').repeated(3) << u"长大"_s;
    DictionaryPinyinSource dictionary(PinyinDictionary::embedded());
    ForwardingSource forwarding(dictionary);
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.left(20).toStdString());
        for (const QString& separator : {u" "_s, QString(), u"--"_s}) {
            EXPECT_EQ(GetPinYin(dictionary, input, separator), GetPinYin(forwarding, input, separator));
        }
        std::u16string readingText;
        std::vector<PinyinPosition> positions;
        ASSERT_TRUE(dictionary.convert(input, readingText, positions));
        const std::optional<PinyinReading> answer = dictionary.reverseConvert(input);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(QStringView(readingText), answer->text);
        EXPECT_EQ(positions, answer->positions);
    }
}

} // namespace
