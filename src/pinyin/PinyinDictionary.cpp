#include "pinyin/PinyinDictionary.h"

#include "pinyin/PinyinData.h"

#include <algorithm>
#include <cstring>

#include <sys/mman.h>

namespace {

namespace F = PinyinDictionaryFormat;

bool sectionFits(const F::Header& h, std::uint32_t offset, std::uint64_t bytes)
{
    return offset % 4 == 0 && offset >= sizeof(F::Header) && offset + bytes <= h.fileSize;
}

} // namespace

PinyinDictionary::PinyinDictionary(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || size < sizeof(F::Header) || reinterpret_cast<std::uintptr_t>(data) % 4 != 0)
        return;
    const auto* h = reinterpret_cast<const F::Header*>(data);
    if (std::memcmp(h->magic, F::Magic, sizeof h->magic) != 0 || h->version != F::Version || h->fileSize > size)
        return;
    const auto* offsets = reinterpret_cast<const std::uint32_t*>(data + h->syllableOffsets);
    const auto* keyOffsets = reinterpret_cast<const std::uint32_t*>(data + h->keyOffsets);
    const bool fits = sectionFits(*h, h->syllableOffsets, (std::uint64_t{h->syllableCount} + 1) * 4) &&
                      sectionFits(*h, h->syllableTones, h->syllableCount) &&
                      sectionFits(*h, h->firstUnitIndex, std::uint64_t{F::FirstUnitIndexSize} * 4) &&
                      sectionFits(*h, h->keyOffsets, (std::uint64_t{h->wordCount} + 1) * 4) &&
                      sectionFits(*h, h->keyUnits, std::uint64_t{h->totalKeyUnits} * 2) &&
                      sectionFits(*h, h->readings, std::uint64_t{h->totalKeyUnits} * 2) &&
                      sectionFits(*h, h->heads, std::uint64_t{h->wordCount} * sizeof(F::Head)) &&
                      sectionFits(*h, h->variants, std::uint64_t{h->variantCount} * 4);
    if (!fits || !sectionFits(*h, h->syllableUnits, std::uint64_t{offsets[h->syllableCount]} * 2) ||
        keyOffsets[h->wordCount] != h->totalKeyUnits ||
        reinterpret_cast<const std::uint32_t*>(data + h->firstUnitIndex)[F::FirstUnitIndexSize - 1] != h->wordCount)
        return;

    m_syllableOffsets = offsets;
    m_syllableUnits = reinterpret_cast<const char16_t*>(data + h->syllableUnits);
    m_syllableTones = data + h->syllableTones;
    m_firstUnitIndex = reinterpret_cast<const std::uint32_t*>(data + h->firstUnitIndex);
    m_keyOffsets = keyOffsets;
    m_keyUnits = reinterpret_cast<const char16_t*>(data + h->keyUnits);
    m_readings = reinterpret_cast<const std::uint16_t*>(data + h->readings);
    m_heads = reinterpret_cast<const F::Head*>(data + h->heads);
    m_variants = reinterpret_cast<const std::uint16_t*>(data + h->variants);
    for (std::uint32_t i = 0; i < h->variantCount; ++i) {
        const char16_t from = m_variants[2 * i];
        m_hasVariant[from / 64] |= std::uint64_t{1} << (from % 64);
    }
    m_header = h;
}

namespace {

// Maps every page of the table in one call. Left to themselves, the pages come in by page faults as lookups
// touch them, a few dozen for a word list; on some virtual machines each fault costs as much as converting a
// hundred words. Where the call is unknown, the pages come in as before.
void mapWhole(const unsigned char* data, std::size_t size)
{
#ifdef MADV_POPULATE_READ
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~std::uintptr_t{4095};
    const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_READ);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

const PinyinDictionary& PinyinDictionary::embedded()
{
    static const PinyinDictionary dictionary = [] {
        mapWhole(embeddedPinyinTable(), embeddedPinyinTableSize());
        return PinyinDictionary(embeddedPinyinTable(), embeddedPinyinTableSize());
    }();
    return dictionary;
}

std::int64_t PinyinDictionary::find(const char16_t* units, std::size_t count) const
{
    std::int64_t found = -1;
    forEachPrefix(units, count, [&](std::uint32_t word, std::size_t length) {
        if (length == count)
            found = word;
    });
    return found;
}

int PinyinDictionary::tone(std::uint16_t id) const
{
    if (!isValid() || id >= m_header->syllableCount)
        return 0;
    return m_syllableTones[id];
}

char16_t PinyinDictionary::variantOf(char16_t unit) const
{
    std::uint32_t lo = 0;
    std::uint32_t hi = m_header->variantCount;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const char16_t from = m_variants[2 * mid];
        if (from == unit)
            return m_variants[2 * mid + 1];
        if (from < unit)
            lo = mid + 1;
        else
            hi = mid;
    }
    return unit;
}
