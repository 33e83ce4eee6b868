#pragma once

#include <cstdint>

// Layout of the compact pinyin table written by tools/lumo-pinyin-gen and read in place by
// PinyinDictionary. Little-endian, every section 4-byte aligned, offsets counted from the start
// of the file, so loading is a check of the header and nothing else.
//
//   syllable offsets   u32[syllableCount + 1]   into the syllable units
//   syllable units     u16[]                    tone-marked syllables, UTF-16, back to back
//   syllable tones     u8[syllableCount]        1-4, 0 for the neutral tone (or no tone)
//   first-unit index   u32[65537]               entries whose key starts with unit u: [index[u], index[u + 1])
//   key offsets        u32[wordCount + 1]       into the key units and, in parallel, the readings
//   key units          u16[]                    the words, UTF-16, sorted by code unit
//   readings           u16[]                    one syllable id per key unit (NoSyllable for the
//                                               second unit of a surrogate pair)
//   heads              Head[wordCount]          what a lookup reads of every key, side by side (below)
//   variants           u16[variantCount * 2]    (traditional, simplified) pairs sorted by the first
namespace PinyinDictionaryFormat {

inline constexpr char Magic[8] = {'L', 'U', 'M', 'O', 'P', 'Y', 'D', '1'};
inline constexpr std::uint32_t Version = 2;
inline constexpr std::uint16_t NoSyllable = 0xFFFF;
inline constexpr double CostScale = 256.0;
inline constexpr std::uint32_t FirstUnitIndexSize = 65537;

struct Header
{
    char magic[8];
    std::uint32_t version;
    std::uint32_t fileSize;
    std::uint32_t syllableCount;
    std::uint32_t syllableOffsets;
    std::uint32_t syllableUnits;
    std::uint32_t syllableTones;
    std::uint32_t firstUnitIndex;
    std::uint32_t wordCount;
    std::uint32_t keyOffsets;
    std::uint32_t keyUnits;
    std::uint32_t readings;
    std::uint32_t totalKeyUnits;
    std::uint32_t heads;
    std::uint32_t variantCount;
    std::uint32_t variants;
};

static_assert(sizeof(Header) == 68);

// Units 1 to HeadUnits of a key (0 past its end; no key has U+0000 among them, so a 0 tells where a
// short key ends), its cost, -ln(relative frequency) * CostScale, and its reading: for a key of up to
// InlineReadingUnits units the syllable ids themselves (NoSyllable past its end), for a longer one
// where its units and reading begin (low half first). A lookup spends its time here: one dense array
// instead of four scattered ones, laid out by the generator so that opening the table copies nothing,
// and the reading of a short word is in the same place as its key.
inline constexpr std::uint32_t HeadUnits = 3;
inline constexpr std::uint32_t InlineReadingUnits = 2;
struct Head
{
    char16_t units[HeadUnits];
    std::uint16_t cost;
    std::uint16_t reading[InlineReadingUnits];
};

static_assert(sizeof(Head) == 12);

} // namespace PinyinDictionaryFormat
