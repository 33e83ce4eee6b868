/*
 * Tests how GetPinYin cuts a source's reading into pieces. FakeSource returns one fixed
 * PinyinReading, its text plus positions (one per unit of the word and one more), and records what
 * it was asked. Each case expects one call with the word as given. Piece i spans positions[i] to
 * positions[i+1], empty when they fall; the pieces are joined with the separator, one trailing
 * separator character is dropped, and the result is trimmed.
 */
#include "pinyin/PinyinSource.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Answers every lookup with one fixed reply and remembers what it was asked.
class FakeSource final : public IPinyinSource
{
public:
    // Each call returns a copy of the stored reply, so the same reading can be served to every
    // call.
    explicit FakeSource(std::optional<PinyinReading> reply) : m_reply(std::move(reply)) {}
    std::optional<PinyinReading> reverseConvert(const QString& input) override
    {
        m_asked = input;
        ++m_calls;
        return m_reply;
    }
    // Public so that the tests can check the input passed and the number of calls.
    QString m_asked;
    int m_calls = 0;

private:
    std::optional<PinyinReading> m_reply;
};

struct CuttingCase
{
    const char* name;
    QString word;
    std::optional<PinyinReading> reply;
    QString separator;
    QString expected;
};

QString repeated(char16_t c, int count)
{
    return QString(count, QChar(c));
}

// Worked cut: "长大" with {0, 5, 7} gives "zhǎng" and "dà". A trailing empty piece with separator
// "-" yields "a-b-", losing its last character to give "a-b"; with " -" it yields "a -b -", then
// "a -b ", then trimmed "a -b".
const CuttingCase cuttingCases[] = {
    {"two units, one piece each", u"长大"_s, PinyinReading{u"zhǎngdà"_s, {0, 5, 7}}, u" "_s, u"zhǎng dà"_s},
    {"empty middle piece leaves two separators", u"甲乙丙"_s, PinyinReading{u"aacc"_s, {0, 2, 2, 4}}, u" "_s,
     u"aa  cc"_s},
    {"positions past the end give empty trailing pieces, trimmed away", u"一二三"_s,
     PinyinReading{u"yī"_s, {0, 2, 4, 6}}, u" "_s, u"yī"_s},
    {"a piece that runs past the end is shortened", u"甲乙"_s, PinyinReading{u"abc"_s, {0, 2, 9}}, u" "_s, u"ab c"_s},
    {"falling position gives an empty piece", u"甲乙丙"_s, PinyinReading{u"abcd"_s, {0, 3, 1, 4}}, u"/"_s,
     u"abc//bcd"_s},
    {"entry 0 of the positions is not read", u"甲乙"_s, PinyinReading{u"xy"_s, {7, 1, 2}}, u" "_s, u"x y"_s},
    {"one unit gives the whole reading, trimmed, without cutting", u"我"_s, PinyinReading{u" \twǒ men\n"_s, {0, 1}},
     u" "_s, u"wǒ men"_s},
    {"one unit without positions still reads", u"我"_s, PinyinReading{u"wǒ"_s, {}}, u" "_s, u"wǒ"_s},
    {"empty word gives the trimmed reading", QString(), PinyinReading{u"  x "_s, {0}}, u" "_s, u"x"_s},
    {"empty word with an empty reading", QString(), PinyinReading{QString(), {0}}, u" "_s, QString()},
    {"failing source", u"长大"_s, std::nullopt, u" "_s, QString()},
    {"failing source, empty word", QString(), std::nullopt, u" "_s, QString()},
    {"positions apply to the reading after its trimming", u"甲乙"_s, PinyinReading{u"  xy"_s, {0, 2, 4}}, u" "_s,
     u"xy"_s},
    {"reading ends at a NUL unit", u"甲乙"_s, PinyinReading{QStringView(u"ab\0cd", 5).toString(), {0, 1, 5}}, u" "_s,
     u"a b"_s},
    {"empty first piece: the leading separator is trimmed", u"甲乙丙"_s, PinyinReading{u"a\tb"_s, {0, 0, 1, 3}}, u" "_s,
     u"a \tb"_s},
    {"no position array for two units: no reading", u"甲乙"_s, PinyinReading{u"xy"_s, {}}, u" "_s, QString()},
    {"too few positions: no reading", u"甲乙"_s, PinyinReading{u"xy"_s, {0, 1}}, u" "_s, QString()},
    {"other separator", u"甲乙丙"_s, PinyinReading{u"abc"_s, {0, 1, 2, 3}}, u"-"_s, u"a-b-c"_s},
    {"trailing separator: its last character is removed", u"甲乙丙"_s, PinyinReading{u"ab"_s, {0, 1, 2, 2}}, u"-"_s,
     u"a-b"_s},
    {"trailing two-character separator loses one character", u"甲乙丙"_s, PinyinReading{u"ab"_s, {0, 1, 2, 2}}, u"--"_s,
     u"a--b-"_s},
    {"trailing separator then blanks: trimmed again", u"甲乙丙"_s, PinyinReading{u"ab"_s, {0, 1, 2, 2}}, u" -"_s,
     u"a -b"_s},
    {"empty separator never shortens the result", u"甲乙"_s, PinyinReading{u"xy"_s, {0, 1, 2}}, QString(), u"xy"_s},
    // Positions past 255 (and past 65,535) are used as they are.
    {"reading over 255 units: cut at the exact positions", u"甲乙"_s,
     PinyinReading{repeated(u'b', 260) + repeated(u'c', 40), {0, 260, 300}}, u" "_s,
     repeated(u'b', 260) + u" "_s + repeated(u'c', 40)},
    {"reading over 255 units: a position of 256 is not read as 0", u"甲乙"_s,
     PinyinReading{repeated(u'a', 256) + repeated(u'z', 44), {0, 256, 300}}, u" "_s,
     repeated(u'a', 256) + u" "_s + repeated(u'z', 44)},
    {"reading over 65,535 units: cut at the exact positions", u"甲乙"_s,
     PinyinReading{repeated(u'a', 70000) + repeated(u'z', 3), {0, 70000, 70003}}, u" "_s,
     repeated(u'a', 70000) + u" zzz"_s},
};

// One test over the whole table (each case traced), so the suite starts one process, not dozens.
TEST(GetPinYin, followsTheCuttingRules)
{
    // A fresh source per case, so m_calls counts only this call of GetPinYin.
    for (const CuttingCase& c : cuttingCases) {
        SCOPED_TRACE(c.name);
        FakeSource source(c.reply);
        EXPECT_EQ(GetPinYin(source, c.word, c.separator), c.expected);
        EXPECT_EQ(source.m_calls, 1);
        EXPECT_EQ(source.m_asked, c.word);
    }
}

// Positions {0, 0, 2, 2} over three units give "", "wǒ" and "", so " wǒ " is trimmed to "wǒ",
// while the source must still see the blanks.
TEST(GetPinYin, wordIsPassedUntrimmed)
{
    FakeSource source(PinyinReading{u"wǒ"_s, {0, 0, 2, 2}});
    EXPECT_EQ(GetPinYin(source, u" 我 "_s, u" "_s), u"wǒ"_s);
    EXPECT_EQ(source.m_asked, u" 我 "_s);
}

TEST(GetPinYin, longWordWithExactPositionsIsCutCorrectlyUpTo255Units)
{
    // 51 two-character words' worth: 102 units of "ab", 204 reading units, all positions below 256.
    const int units = 102;
    QString word = repeated(u'甲', units);
    QString text;
    std::vector<PinyinPosition> positions;
    QString expected;
    for (int i = 0; i < units; ++i) {
        // Each position is taken before its "ab" is appended, so it marks the piece's start (0, 2,
        // 4 and so on); the push after the loop adds the end, 204.
        positions.push_back(static_cast<PinyinPosition>(text.size()));
        text += u"ab"_s;
        expected += i ? u" ab"_s : u"ab"_s;
    }
    positions.push_back(static_cast<PinyinPosition>(text.size()));
    FakeSource source(PinyinReading{text, positions});
    EXPECT_EQ(GetPinYin(source, word, u" "_s), expected);
}

} // namespace
