#pragma once

#include "export/pinyin/PinyinSource.h"

#include <cstdint>

class PinyinDictionary;

// Reverse conversion (word to reading) from the pinyin dictionary built into the program, so readings need
// no input method and are the same on every machine.
//
// A known word reads as the dictionary has it. Other input is cut into the most probable sequence
// of known words (unigram frequencies), so each polyphonic character takes the reading of the word
// it sits in; a Chinese character that belongs to no word takes its most common reading. 一 and 不
// standing between words take their tone changes from the syllable that follows. Blanks and
// control characters read as nothing, anything else that is not Chinese reads as itself.
// The reading text has no separators; the positions say where each unit's reading begins.
//
// Keeps no state between calls and only reads the dictionary, so one instance serves all threads.
class DictionaryPinyinSource final : public IPinyinSource
{
public:
    explicit DictionaryPinyinSource(const PinyinDictionary& dictionary);

    std::optional<PinyinReading> reverseConvert(const QString& input) override;

private:
    std::uint16_t syllableId(const QString& text) const;

    const PinyinDictionary& m_dictionary;
    // Syllables that the tone changes and context rules put in place.
    std::uint16_t m_yi1, m_yi2, m_yi4, m_yi0;
    std::uint16_t m_bu2, m_bu4, m_bu0;
    std::uint16_t m_de0, m_de2, m_dei3;
    std::uint16_t m_zhi1, m_zhi3;
    std::uint16_t m_huan2;
};
