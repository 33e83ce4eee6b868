#pragma once

#include "pinyin/PinyinDictionaryFormat.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Read-only view of a compact pinyin table (see PinyinDictionaryFormat.h). It works on the bytes in
// place and never copies them, so it costs little to open and is safe to read from many threads.
class PinyinDictionary
{
public:
    // The bytes must stay alive and 4-byte aligned for the dictionary's lifetime. A table that fails
    // the header checks gives an invalid, empty dictionary.
    PinyinDictionary(const unsigned char* data, std::size_t size);

    // The table built into the program.
    static const PinyinDictionary& embedded();

    bool isValid() const { return m_header != nullptr; }
    std::uint32_t wordCount() const { return isValid() ? m_header->wordCount : 0; }

    // Calls visit(word, length) for every word that is a prefix of units[0, count), shortest first.
    template <typename Visit> void forEachPrefix(const char16_t* units, std::size_t count, Visit&& visit) const;
    // The word whose key is exactly units[0, count), or -1.
    std::int64_t find(const char16_t* units, std::size_t count) const;

    // One syllable id per key unit of the word.
    const std::uint16_t* readingOf(std::uint32_t word) const
    {
        const PinyinDictionaryFormat::Head& head = m_heads[word];
        // A key of one or two units has unit 2 at 0, and its reading in the head.
        if (head.units[PinyinDictionaryFormat::InlineReadingUnits - 1] == 0)
            return head.reading;
        return m_readings + (head.reading[0] | std::uint32_t{head.reading[1]} << 16);
    }
    // Asks the processor to fetch what a lookup reads first for a key starting with unit, or what the
    // reading of a word needs, so that these fetches overlap with other work instead of stalling it.
    void prefetchRun(char16_t unit) const
    {
        if (isValid())
            __builtin_prefetch(m_heads + m_firstUnitIndex[unit]);
    }
    void prefetchReading(std::uint32_t word) const { __builtin_prefetch(readingOf(word)); }
    std::uint16_t costOf(std::uint32_t word) const { return m_heads[word].cost; }
    std::uint32_t lengthOf(std::uint32_t word) const { return m_keyOffsets[word + 1] - m_keyOffsets[word]; }

    // Empty, with no data, for an id without a syllable.
    std::u16string_view syllable(std::uint16_t id) const
    {
        if (!isValid() || id >= m_header->syllableCount)
            return {};
        const std::uint32_t begin = m_syllableOffsets[id];
        return std::u16string_view(m_syllableUnits + begin, m_syllableOffsets[id + 1] - begin);
    }
    // 1-4; 0 for the neutral tone and for ids without a syllable.
    int tone(std::uint16_t id) const;
    // The simplified form of a traditional character, or the unit itself.
    char16_t simplified(char16_t unit) const
    {
        return (m_hasVariant[unit / 64] >> (unit % 64) & 1) != 0 ? variantOf(unit) : unit;
    }

private:
    char16_t keyUnit(std::uint32_t word, std::size_t k) const { return m_keyUnits[m_keyOffsets[word] + k]; }
    // Unit k of a key that has more than k units.
    char16_t unitAt(std::uint32_t word, std::size_t k) const
    {
        return k <= HeadUnits ? m_heads[word].units[k - 1] : keyUnit(word, k);
    }
    // Whether the word's key has exactly k units.
    bool endsAt(std::uint32_t word, std::size_t k) const
    {
        return k <= HeadUnits ? m_heads[word].units[k - 1] == 0 : lengthOf(word) == k;
    }
    char16_t variantOf(char16_t unit) const;

    const PinyinDictionaryFormat::Header* m_header = nullptr;
    const std::uint32_t* m_syllableOffsets = nullptr;
    const char16_t* m_syllableUnits = nullptr;
    const std::uint8_t* m_syllableTones = nullptr;
    const std::uint32_t* m_firstUnitIndex = nullptr;
    const std::uint32_t* m_keyOffsets = nullptr;
    const char16_t* m_keyUnits = nullptr;
    const std::uint16_t* m_readings = nullptr;
    const std::uint16_t* m_variants = nullptr;
    // One bit per UTF-16 unit that has a simplified form, so that the common case costs no search.
    std::array<std::uint64_t, 65536 / 64> m_hasVariant{};
    static constexpr std::size_t HeadUnits = PinyinDictionaryFormat::HeadUnits;
    const PinyinDictionaryFormat::Head* m_heads = nullptr;
};

template <typename Visit>
void PinyinDictionary::forEachPrefix(const char16_t* units, std::size_t count, Visit&& visit) const
{
    if (!isValid() || count == 0)
        return;
    // Keys sharing a prefix form one run of the sorted table; each further unit narrows the run by
    // binary search on that unit. Within a run the key that ends at the prefix comes first.
    std::uint32_t lo = m_firstUnitIndex[units[0]];
    std::uint32_t hi = m_firstUnitIndex[units[0] + 1];
    for (std::size_t k = 0;;) {
        if (lo == hi)
            return;
        if (endsAt(lo, k + 1)) {
            visit(lo, k + 1);
            ++lo;
        }
        if (++k == count)
            return;
        const char16_t c = units[k];
        // The first key whose unit k is not below c. Without branches: which way each step goes cannot be
        // predicted, and a wrong guess cost more than the step.
        if (lo == hi)
            return;
        std::uint32_t first = lo;
        for (std::uint32_t n = hi - lo; n > 1;) {
            const std::uint32_t half = n / 2;
            // The two places the next step may read are fetched now, so that waiting for this step's unit
            // overlaps with fetching the next one's.
            const std::uint32_t nextHalf = (n - half) / 2;
            __builtin_prefetch(m_heads + first + nextHalf);
            __builtin_prefetch(m_heads + first + half + nextHalf);
            first += unitAt(first + half, k) < c ? half : 0;
            n -= half;
        }
        first += unitAt(first, k) < c ? 1 : 0;
        if (first == hi || unitAt(first, k) != c)
            return;
        // At the last unit only the key ending there can be visited, and it comes first.
        if (k + 1 == count) {
            if (endsAt(first, k + 1))
                visit(first, k + 1);
            return;
        }
        // Keys sharing one more unit are few, so the end of their run is sought from its start, by
        // steps that double, and then by halves within the last step.
        std::uint32_t last = first + 1;
        std::uint32_t step = 1;
        while (step < hi - last && unitAt(last + step - 1, k) == c) {
            last += step;
            step *= 2;
        }
        std::uint32_t n = std::min(step, hi - last);
        while (n > 0) {
            const std::uint32_t half = n / 2;
            if (unitAt(last + half, k) == c) {
                last += half + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
        lo = first;
        hi = last;
    }
}
