#include "pinyin/PolyphonicCharacters.h"

#include "pinyin/PinyinDictionary.h"

#include <algorithm>
#include <iterator>

namespace {
// Made by the build (lumo-polyphonic-gen) from the same word list as the dictionary, sorted.
constexpr char32_t PolyphonicList[] = {
#include "PolyphonicCharacterList.inc"
};
} // namespace

bool IsPolyphonicCharacter(char32_t codePoint)
{
    if (codePoint <= 0xFFFF)
        codePoint = PinyinDictionary::embedded().simplified(static_cast<char16_t>(codePoint));
    return std::binary_search(std::begin(PolyphonicList), std::end(PolyphonicList), codePoint);
}
