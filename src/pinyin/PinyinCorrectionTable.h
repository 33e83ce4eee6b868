#pragma once

#include "pinyin/PinyinConverter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The teacher's remembered readings, held in memory for one export (or one run of lumo-pinyin): read from
// the database once, then asked for every word. A word's reading has one syllable per Chinese character.
//
// Ten thousand readings are read for every export, so they are kept in one buffer of text and found through
// an open-addressing table of indexes, made on the first lookup: no allocation per reading.
class PinyinCorrectionTable
{
public:
    // Keeps the reading of a word; a later reading of the same word wins. A reading whose syllables do not
    // match the word's Chinese characters one for one (or a word without any) is not kept: false.
    bool add(std::u16string_view word, std::u16string_view reading);

    bool isEmpty() const { return m_entries.empty(); }
    // The word's reading, if it has one.
    std::optional<std::u16string_view> find(std::u16string_view word) const;

    // The longest remembered word at `at` in the text, in UTF-16 units; 0 when none begins there.
    std::size_t matchAt(std::u16string_view text, std::size_t at) const;
    // Makes the index that lookups use, which the first lookup otherwise makes: called once before several
    // threads look up at the same time.
    void prepare() const;

private:
    struct Entry
    {
        std::uint32_t word;    // where the word begins in m_text
        std::uint32_t reading; // where its reading begins; the word ends there
        std::uint32_t end;     // where the reading ends
    };
    std::u16string_view wordOf(const Entry& entry) const;
    void buildIndex() const;

    std::u16string m_text;
    std::vector<Entry> m_entries;
    std::size_t m_longest = 0;
    // Index + 1 into m_entries per slot, 0 for an empty slot; made again after an add.
    mutable std::vector<std::uint32_t> m_slots;
    // Units that begin some remembered word, so most positions are passed over without a lookup.
    mutable std::vector<bool> m_firstUnits;
};

// The reading of input with the teacher's corrections read first. A text equal to a remembered word takes
// its reading; inside a longer text each remembered word (the longest one first, from the left) is a
// segment of its own, unless a longer word of `base` holds it, and the pieces between go to `base` as texts
// of their own. False when there is no
// reading (only when no remembered word occurs and base has none).
bool correctedReading(const PinyinCorrectionTable& corrections, const PinyinReader& base, std::u16string_view input,
                      std::u16string& text, std::vector<PinyinPosition>& positions);
