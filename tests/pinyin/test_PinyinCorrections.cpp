/*
 * Tests three parts of pinyin handling. The first is turning typed pinyin into tone-marked
 * syllables. The second is refusing input that is not pinyin, or whose syllable count does not fit
 * its word, with a message in Chinese. The third is CorrectedPinyinSource, which lays remembered
 * word readings from PinyinCorrections over the default source. Corrections are added first, and
 * then a source built from them reads the text.
 */
#include "pinyin/PinyinCorrections.h"
#include "pinyin/PinyinSpelling.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Tone digits 1–4 become marks, while 0, 5 or no digit give a neutral syllable; v and u: both
// become ü; case, apostrophes and extra blanks do not survive into the result.
TEST(PinyinSpelling, TypedReadingsAreWrittenWithToneMarks)
{
    const struct
    {
        QString typed;
        QString expected;
    } cases[] = {
        {u"zhong4 yao4"_s, u"zhòng yào"_s},
        {u"zhong4yao4"_s, u"zhòng yào"_s},   // a digit ends its syllable
        {u"  Zhong4   YAO4 "_s, u"zhòng yào"_s},
        {u"zhòng yào"_s, u"zhòng yào"_s},   // marks stay
        {u"lv4"_s, u"lǜ"_s},
        {u"lu:4"_s, u"lǜ"_s},
        {u"nü3"_s, u"nǚ"_s},
        {u"NV3"_s, u"nǚ"_s},
        {u"lve4"_s, u"lüè"_s},
        {u"jv4 qv1"_s, u"jù qū"_s},          // after j, q, x, y ü is written u
        {u"ma0"_s, u"ma"_s},
        {u"ma5"_s, u"ma"_s},
        {u"ma"_s, u"ma"_s},
        {u"hao3 gui4 liu2 xue2 er2 zhou1"_s, u"hǎo guì liú xué ér zhōu"_s}, // where the mark goes
        {u"xi1'an1"_s, u"xī ān"_s},
        {u"ng2"_s, u"ńg"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // normalise reports success through ok(), and on failure gives its message in error, which
        // is streamed so a failing case shows why.
        const PinyinSpelling::Result result = PinyinSpelling::normalise(c.typed);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.reading.toStdString(), c.expected.toStdString());
    }
}

// forWord counts only Chinese characters against syllables: 中药 is 2 characters, so "zhong4" with 1
// syllable is refused; 血 and 型 make 2 in A型血 against 3 syllables; ABC has none.
TEST(PinyinSpelling, WhatIsNotPinyinIsRefusedWithItsReason)
{
    const struct
    {
        QString word;
        QString typed;
        QString said;
    } cases[] = {
        {u"中药"_s, u"zhong6 yao4"_s, u"“zhong6”不是有效的拼音"_s},
        {u"中药"_s, u"zhongyao"_s, u"“zhongyao”不是有效的拼音"_s},
        {u"中药"_s, u"zhòng4 yao4"_s, u"“zhòng4”不是有效的拼音"_s}, // a mark and a digit
        {u"中药"_s, u"xyz1 yao4"_s, u"“xyz1”不是有效的拼音"_s},
        {u"中药"_s, u"4 yao4"_s, u"“4”不是有效的拼音"_s},
        {u"中药"_s, u"hǎo!"_s, u"“hǎo!”不是有效的拼音"_s},
        {u"中药"_s, u""_s, u"请输入拼音。"_s},
        {u"中药"_s, u"zhong4"_s, u"“中药”有 2 个汉字，拼音“zhòng”却有 1 个音节。请每个汉字写一个音节。"_s},
        {u"A型血"_s, u"a xing2 xie3"_s, u"“A型血”有 2 个汉字，拼音“a xíng xiě”却有 3 个音节。请每个汉字写一个音节。"_s},
        {u"ABC"_s, u"a"_s, u"“ABC”里没有汉字，不需要拼音。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const PinyinSpelling::Result result = PinyinSpelling::forWord(c.word, c.typed);
        EXPECT_FALSE(result.ok());
        // Only the start is compared, so a message may carry more text after it; the expected
        // messages quote the reading already normalised (zhòng, xíng).
        EXPECT_TRUE(result.error.startsWith(c.said)) << result.error.toStdString();
    }
}

class CorrectedSourceTest : public ::testing::Test
{
protected:
    // A new source is built on each call, so it sees every correction added so far in the test.
    QString read(const QString& text, const QString& separator = u" "_s)
    {
        CorrectedPinyinSource source(defaultPinyinSource(), m_corrections);
        return GetPinYin(source, text, separator);
    }

    // gtest makes a fresh fixture for each test, so every test starts with no corrections.
    PinyinCorrections m_corrections;
};

TEST_F(CorrectedSourceTest, ARememberedWordIsReadAsRememberedWholeAndInsideLongerText)
{
    ASSERT_TRUE(m_corrections.add(u"长大"_s, u"cháng dà"_s));
    ASSERT_TRUE(m_corrections.add(u"大人"_s, u"dài rén"_s));
    // Accepted with two syllables because the Latin A needs none; when read, the A is written as
    // itself.
    ASSERT_TRUE(m_corrections.add(u"A型血"_s, u"xíng xiě"_s));
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {u"长大"_s, u"cháng dà"_s},                 // the whole item
        {u"他长大了"_s, u"tā cháng dà le"_s},        // inside, the rest from the dictionary
        {u"长大以后"_s, u"cháng dà yǐ hòu"_s},
        {u"长大长大"_s, u"cháng dà cháng dà"_s},
        {u"个大人"_s, u"gè dài rén"_s},
        {u"长大人"_s, u"cháng dà rén"_s},          // from the left: 长大 before 大人
        {u"A型血"_s, u"A xíng xiě"_s},              // other characters read as themselves
        {u"我是A型血"_s, u"wǒ shì A xíng xiě"_s},
        {u"中药"_s, u"zhōng yào"_s},                // no remembered word: as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(read(c.text).toStdString(), c.expected.toStdString());
    }
    EXPECT_EQ(read(u"长大"_s, u"-"_s), u"cháng-dà"_s);
}

// Among remembered words starting at the same place the longest is used: 长大人 takes the
// three-character entry, while 长大了 can only match 长大, and 了 comes from the dictionary.
TEST_F(CorrectedSourceTest, TheLongestRememberedWordWins)
{
    ASSERT_TRUE(m_corrections.add(u"长大"_s, u"cháng dà"_s));
    ASSERT_TRUE(m_corrections.add(u"长大人"_s, u"zhǎng dà rén"_s));
    EXPECT_EQ(read(u"长大人"_s), u"zhǎng dà rén"_s);
    EXPECT_EQ(read(u"长大了"_s), u"cháng dà le"_s);
}

// Each refused add must leave nothing behind, so after all five the corrections stay empty and 中药
// keeps the dictionary reading.
TEST_F(CorrectedSourceTest, AReadingThatDoesNotFitItsWordIsIgnored)
{
    const struct
    {
        QString word;
        QString reading;
    } cases[] = {
        {u"中药"_s, u"zhòng"_s},
        {u"中药"_s, u"zhòng yào yào"_s},
        {u"中药"_s, u""_s},
        {u"ABC"_s, u""_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString() + " " + c.reading.toStdString());
        EXPECT_FALSE(m_corrections.add(c.word, c.reading));
    }
    EXPECT_TRUE(m_corrections.isEmpty());
    EXPECT_EQ(read(u"中药"_s), u"zhōng yào"_s);
}

TEST_F(CorrectedSourceTest, WithoutARememberedWordTheSourceAnswersUnchanged)
{
    ASSERT_TRUE(m_corrections.add(u"长大"_s, u"cháng dà"_s));
    CorrectedPinyinSource corrected(defaultPinyinSource(), m_corrections);
    // The empty string is included, and the assertion below requires both sources to return a
    // reading for it.
    for (const QString& text : {u"一场大雨"_s, u"他打着伞回家"_s, u"ABC 的 一二三"_s, u""_s}) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<PinyinReading> plain = defaultPinyinSource().reverseConvert(text);
        const std::optional<PinyinReading> through = corrected.reverseConvert(text);
        ASSERT_TRUE(plain && through);
        EXPECT_EQ(through->text, plain->text);
        // Both the text and the positions must match, so passing through the corrected source
        // changes nothing when no remembered word occurs.
        EXPECT_EQ(through->positions, plain->positions);
    }
}

} // namespace
