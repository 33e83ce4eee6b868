#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text rules of the pinyin lookup in plain C++ (UTF-16 as char16_t), so that lumo-pinyin runs without Qt;
// the program's Qt types reach them through views of the same units.

// Where the reading of a unit begins in a reading text. 32-bit, so that positions stay exact for a line
// of any length a worksheet or lumo-pinyin is given.
using PinyinPosition = std::uint32_t;

namespace PinyinText {

inline bool isHighSurrogate(char32_t u)
{
    return (u & 0xFFFFFC00u) == 0xD800u;
}
inline bool isLowSurrogate(char32_t u)
{
    return (u & 0xFFFFFC00u) == 0xDC00u;
}
inline bool isSurrogate(char32_t u)
{
    return (u & 0xFFFFF800u) == 0xD800u;
}
inline char32_t codePointOf(char16_t high, char16_t low)
{
    return (char32_t{high} << 10) + low - ((0xD800u << 10) + 0xDC00u - 0x10000u);
}
// Whether the pair starting at units[i] of an n-unit text is a high and a low surrogate.
inline bool pairAt(const char16_t* units, std::size_t i, std::size_t n)
{
    return isHighSurrogate(units[i]) && i + 1 < n && isLowSurrogate(units[i + 1]);
}

// Copies a few units (a syllable, a separator) and gives the end of the copy. A loop the compiler keeps in
// place: a call of memmove for every syllable cost more than the copying.
inline char16_t* copyUnits(const char16_t* from, std::size_t n, char16_t* to)
{
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
    return to + n;
}

// Blanks and control characters: what reads as nothing when no word covers it.
bool isBlank(char16_t unit);
// Whether the code point is a Chinese character (Han script), the characters that take one syllable each.
bool isChineseCharacter(char32_t codePoint);
// The Chinese characters of a word, counted as whole code points.
std::size_t chineseCharacterCount(std::u16string_view word);
// The syllables of a stored reading: the pieces between its spaces.
std::size_t syllableCount(std::u16string_view reading);

// Removes characters up to U+0020 from both ends (no other blanks).
std::u16string_view trimLow(std::u16string_view text);

// A reading (its text and the positions at which the readings of the units begin, as a source gives them)
// cut into one piece per unit of an n-unit word and joined by the separator, trimmed of blanks and of a
// separator left at the end. The answer is a view of `joined` (which the caller may keep from word to word)
// or of `text`. plain says that the reading has no character up to U+0020 and no U+0000, so there is
// nothing to trim or to end at. False when the positions do not cover the word: then there is no reading.
bool cutReading(std::u16string_view text, const PinyinPosition* positions, std::size_t positionCount, std::size_t n,
                std::u16string_view separator, std::u16string& joined, bool plain, std::u16string_view& result);

// UTF-8 to UTF-16 as Qt's QString::fromUtf8 does it, so that the tool reads input as the program does: a
// leading byte order mark is dropped, and each byte that does not begin a well-formed sequence becomes
// U+FFFD. Writes into `to`, which only grows; gives the number of units written.
std::size_t decodeUtf8(const char* bytes, std::size_t size, std::u16string& to);
// UTF-16 to UTF-8 as QString::toUtf8 does it (an unpaired surrogate becomes '?'), written at `to`, which
// has room for 3 bytes a unit; gives the end of what was written.
char* encodeUtf8(std::u16string_view text, char* to);

} // namespace PinyinText
