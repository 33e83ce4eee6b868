#pragma once

#include "pinyin/PinyinText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PinyinDictionary;

// A source of readings in plain C++: the reading of an input (the syllables without separators) and
// input.size() + 1 positions at which the readings of its units begin. False when no reading can be had.
class PinyinReader
{
public:
    virtual ~PinyinReader() = default;
    virtual bool read(std::u16string_view input, std::u16string& text, std::vector<PinyinPosition>& positions) const = 0;
    // Whether a word the source knows, longer than text[start, start + length), holds that stretch: then a
    // remembered reading of the stretch leaves the longer word alone (小孩 inside 小孩子).
    virtual bool holdsInLongerWord(std::u16string_view text, std::size_t start, std::size_t length) const = 0;
};

// Reverse conversion (word to reading) from the pinyin dictionary built into the program, so readings need
// no input method and are the same on every machine.
//
// A known word reads as the dictionary has it. Other input is cut into the most probable sequence
// of known words (unigram frequencies), so each polyphonic character takes the reading of the word
// it sits in; a Chinese character that belongs to no word takes its most common reading. 一 and 不
// standing between words take their tone changes from the syllable that follows; a few context rules
// then give doubled words, particles, measure words and verbs the readings textbooks print. Blanks and
// control characters read as nothing, anything else that is not Chinese reads as itself.
// The reading text has no separators; the positions say where each unit's reading begins.
//
// Keeps nothing between calls but buffers of its own thread, and only reads the dictionary, so one
// instance serves all threads.
class PinyinConverter final : public PinyinReader
{
public:
    explicit PinyinConverter(const PinyinDictionary& dictionary);

    // The converter on the table built into the program, made on first use.
    static const PinyinConverter& builtIn();

    // The reading written into buffers the caller keeps: the text, and input.size() + 1 positions.
    // False when no reading can be had. A caller converting word after word keeps the buffers and so
    // pays no allocation per word.
    bool convert(std::u16string_view input, std::u16string& text, std::vector<PinyinPosition>& positions) const;
    bool read(std::u16string_view input, std::u16string& text, std::vector<PinyinPosition>& positions) const override;
    bool holdsInLongerWord(std::u16string_view text, std::size_t start, std::size_t length) const override;

    // The reading a character has on its own, from the syllable it has in a word: tone changes undone (一 yí →
    // yī, 不 bú → bù), a light tone given the full tone of the character's reading with the same letters (友 you
    // → yǒu, 子 zi → zǐ), the retroflex 儿 r as ér. A syllable that needs none of these, or that the character
    // has no toned reading for (的 de), is given back as it is.
    std::u16string ownReading(char32_t character, std::u16string_view syllableInWord) const;

private:
    struct Conversion;

    // The cut: the input simplified and its table entries fetched, the most probable cut into known words,
    // and each unit's reading from the word it sits in.
    void simplifyAndPrefetch(Conversion& c) const;
    void findCheapestCut(Conversion& c) const;
    void readUnitsOfCut(Conversion& c) const;

    // The context rules. Each rule of one character returns the reading it decides, or NoSyllable to
    // leave the reading of the cut.
    bool needsContextRules(const Conversion& c) const;
    void applyContextRules(Conversion& c) const;
    // Single characters standing between words.
    void readSinglesBetweenWords(Conversion& c) const;
    // The tone by which the syllable at i changes 一 and 不 before it; -1 when it is no syllable.
    int sandhiTone(const Conversion& c, std::int64_t i) const;
    std::uint16_t changedYi(const Conversion& c, std::int64_t next) const;
    std::uint16_t yiBetweenWords(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t buBetweenWords(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t modalOrParticleDe(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t adverbialDi(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t experienceGuo(char16_t prev, char16_t next) const;
    std::uint16_t givenBackHuan(char16_t prev, char16_t next) const;
    std::uint16_t countingShu(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t pouringDao(const Conversion& c, std::uint32_t i, char16_t next) const;
    // Doubled pairs AABB read in full tones.
    void readAabbInFullTones(Conversion& c) const;
    // Whether the word of the two units from i has an unstressed second syllable (弟弟).
    bool secondIsNeutral(const Conversion& c, std::uint32_t i) const;
    void giveFullTone(Conversion& c, std::uint32_t i) const;
    // Rules that look past the cut into words.
    void readPastTheCut(Conversion& c) const;
    bool isDoubledVerb(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t yiInDatesAndCounts(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t passingEventChang(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t carryingBei(const Conversion& c, std::uint32_t i) const;
    std::uint16_t ladlingCheng(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t particleZhe(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t reachedZhao(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    bool inASum(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t unstressedBu(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    void readGrowingZhang(Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t plantingZhong(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    // 得了 and 不了 after a verb, "can (not) manage": reads the 得 or 不 at i and the 了 after it.
    void readPotentialLiao(Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    bool appointedAs(const Conversion& c, std::uint32_t i) const;
    bool sleptBefore(const Conversion& c, std::uint32_t i) const;
    bool becomesWei(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    void repeatVerbReading(Conversion& c, std::uint32_t i, std::uint32_t back) const;
    bool namedSubjectBefore(const Conversion& c, std::uint32_t i) const;
    bool isRareWord(const Conversion& c, std::uint32_t i) const;
    bool inVerbsPlace(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    bool reachedWithObject(const Conversion& c, std::uint32_t i) const;
    std::uint16_t heavyZhong(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t mindingKan(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t sewingFeng(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;
    std::uint16_t spinningZhuan(const Conversion& c, std::uint32_t i, char16_t prev) const;
    std::uint16_t leftBehindLa(const Conversion& c, std::uint32_t i, char16_t next) const;
    std::uint16_t tyingJi(const Conversion& c, std::uint32_t i, char16_t next) const;
    std::uint16_t takenAsDang(const Conversion& c, std::uint32_t i, char16_t prev) const;
    std::uint16_t bearingJie(const Conversion& c, std::uint32_t i) const;
    // The reading of 少 after the 多 at i: unstressed in "how many".
    std::uint16_t questionShao(const Conversion& c, std::uint32_t i, char16_t prev, char16_t next) const;

    // The reading text and positions from the units.
    void writeReading(const Conversion& c, std::u16string& readingText,
                      std::vector<PinyinPosition>& readingPositions) const;

    std::uint16_t syllableId(std::u16string_view text) const;
    // The same syllable without its tone mark (kàn -> kan); NoSyllable when the table lacks it.
    std::uint16_t neutralOf(std::uint16_t syllable) const;
    // The most common reading of one character on its own; NoSyllable when it has none.
    std::uint16_t characterReading(char16_t c) const;
    // Whether two syllables differ in their tone only.
    bool sameLetters(std::uint16_t a, std::uint16_t b) const;

    const PinyinDictionary& m_dictionary;
    // Syllables that the tone changes and context rules put in place.
    std::uint16_t m_yi1, m_yi2, m_yi4, m_yi0;
    std::uint16_t m_bu2, m_bu4, m_bu0;
    std::uint16_t m_de0, m_de2, m_dei3;
    std::uint16_t m_zhi1, m_zhi3;
    std::uint16_t m_huan2;
    std::uint16_t m_zhe0, m_guo0, m_chang2, m_bei1, m_cheng2, m_shao0;
    std::uint16_t m_r, m_xie3, m_shu3, m_zhang3, m_chang2Long, m_zhong4, m_zhong3, m_dao4, m_zhao2;
    std::uint16_t m_liao3, m_wei2, m_kan1, m_jiao4, m_feng2, m_zhuan4, m_la4, m_san3, m_ji4, m_jia4, m_dang4, m_juan3,
        m_jie1, m_chong2, m_er2, m_chong4, m_gan4, m_du1, m_dou1, m_zhuo2, m_diao4, m_lou4, m_xiu3;
    // The longest syllable, in UTF-16 units: what one unit's reading takes at most.
    std::size_t m_longestSyllable = 0;
    // One bit per UTF-16 unit that a context rule looks for.
    std::array<std::uint64_t, 65536 / 64> m_ruleUnits{};
    // The verb readings of the characters whose verb reads otherwise than the character alone.
    std::vector<std::uint16_t> m_verbReadings;
};
