#include "pinyin/PinyinText.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodePointRange
{
    char32_t first;
    char32_t last;
};

// Made by the build (lumo-charclass-gen) from Qt's character tables, so that the plain lookup and the
// program's Qt code agree on every character: HanRanges (script Han) and BlankRanges (blank or control
// UTF-16 units).
#include "PinyinCharacterClasses.inc"

template <std::size_t N> bool inRanges(const CodePointRange (&ranges)[N], char32_t c)
{
    const auto* after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                         [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return after != std::begin(ranges) && c <= after[-1].last;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

bool PinyinText::isBlank(char16_t unit)
{
    return unit <= 0x20 || (unit >= 0x7F && inRanges(BlankRanges, unit));
}

bool PinyinText::isChineseCharacter(char32_t codePoint)
{
    return codePoint >= 0x2E80 && inRanges(HanRanges, codePoint);
}

std::size_t PinyinText::chineseCharacterCount(std::u16string_view word)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char32_t codePoint = word[i];
        if (pairAt(word.data(), i, word.size())) {
            codePoint = codePointOf(word[i], word[i + 1]);
            ++i;
        }
        count += isChineseCharacter(codePoint) ? 1 : 0;
    }
    return count;
}

std::size_t PinyinText::syllableCount(std::u16string_view reading)
{
    std::size_t count = 0;
    bool inSyllable = false;
    for (const char16_t c : reading) {
        const bool space = c == u' ';
        if (!space && !inSyllable)
            ++count;
        inSyllable = !space;
    }
    return count;
}

std::u16string_view PinyinText::trimLow(std::u16string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] <= 0x20)
        ++begin;
    while (end > begin && text[end - 1] <= 0x20)
        --end;
    return text.substr(begin, end - begin);
}

bool PinyinText::cutReading(std::u16string_view text, const PinyinPosition* positions, std::size_t positionCount,
                            std::size_t n, std::u16string_view separator, std::u16string& joined, bool plain,
                            std::u16string_view& result)
{
    // Trimmed and cut as views of the reading, so that only the joined pieces are copied.
    std::u16string_view reading = text;
    if (!plain)
        reading = trimLow(text.substr(0, std::min(text.find(u'\0'), text.size())));

    if (n < 2) {
        result = reading;
        return true;
    }

    // Positions are used as given, so a line of any length is cut where its readings begin; entry 0 is
    // taken as 0. A source that gives no position for every unit cannot be cut into pieces, so it counts
    // as no reading.
    if (positionCount < n + 1)
        return false;
    const auto position = [&](std::size_t i) -> std::size_t { return i == 0 ? 0 : positions[i]; };

    // The pieces are measured first and copied into a text of that size: appending them one by one
    // cost more than the lookup.
    const auto piece = [&](std::size_t i) -> std::pair<std::size_t, std::size_t> {
        const std::size_t begin = position(i);
        const std::size_t end = position(i + 1);
        if (end > begin && begin < reading.size())
            return {begin, std::min(end, reading.size()) - begin};
        return {0, 0};
    };
    std::size_t size = (n - 1) * separator.size();
    for (std::size_t i = 0; i < n; ++i)
        size += piece(i).second;
    if (joined.size() < size)
        joined.resize(size);
    char16_t* const start = joined.data();
    char16_t* to = start;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            to = copyUnits(separator.data(), separator.size(), to);
        const auto [begin, length] = piece(i);
        to = copyUnits(reading.data() + begin, length, to);
    }

    result = trimLow(std::u16string_view(start, size));
    // One unit is taken off a separator left at the end, then the blanks before it.
    if (!separator.empty() && result.size() >= separator.size() &&
        result.substr(result.size() - separator.size()) == separator) {
        result.remove_suffix(1);
        result = trimLow(result);
    }
    return true;
}

std::size_t PinyinText::decodeUtf8(const char* bytes, std::size_t size, std::u16string& buffer)
{
    if (buffer.size() < size)
        buffer.resize(size);
    char16_t* const start = buffer.data();
    char16_t* to = start;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + size;
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        p += 3;
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) {
            *to++ = b;
            continue;
        }
        // A lead byte and the continuations it needs; anything else is one U+FFFD for the lead byte alone,
        // and the bytes after it are read again from there.
        std::size_t needed;
        char32_t c;
        char32_t least;
        if (b < 0xC2) {
            *to++ = u'\uFFFD';
            continue;
        } else if (b < 0xE0) {
            needed = 1;
            c = b & 0x1Fu;
            least = 0x80;
        } else if (b < 0xF0) {
            needed = 2;
            c = b & 0x0Fu;
            least = 0x800;
        } else if (b < 0xF5) {
            needed = 3;
            c = b & 0x07u;
            least = 0x10000;
        } else {
            *to++ = u'\uFFFD';
            continue;
        }
        if (static_cast<std::size_t>(end - p) < needed) {
            *to++ = u'\uFFFD';
            continue;
        }
        bool ok = true;
        for (std::size_t k = 0; k < needed && ok; ++k) {
            ok = isContinuation(p[k]);
            c = c << 6 | (p[k] & 0x3Fu);
        }
        if (!ok || c < least || isSurrogate(c) || c > 0x10FFFF) {
            *to++ = u'\uFFFD';
            continue;
        }
        p += needed;
        if (c >= 0x10000) {
            *to++ = static_cast<char16_t>(0xD7C0 + (c >> 10));
            *to++ = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            *to++ = static_cast<char16_t>(c);
        }
    }
    return static_cast<std::size_t>(to - start);
}

char* PinyinText::encodeUtf8(std::u16string_view text, char* out)
{
    auto* to = reinterpret_cast<unsigned char*>(out);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            *to++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *to++ = static_cast<unsigned char>(0xC0 | c >> 6);
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (!isSurrogate(c)) {
            *to++ = static_cast<unsigned char>(0xE0 | c >> 12);
            *to++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (pairAt(text.data(), i, n)) {
            const char32_t full = codePointOf(text[i], text[i + 1]);
            ++i;
            *to++ = static_cast<unsigned char>(0xF0 | full >> 18);
            *to++ = static_cast<unsigned char>(0x80 | (full >> 12 & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (full >> 6 & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (full & 0x3F));
        } else {
            *to++ = '?';
        }
    }
    return reinterpret_cast<char*>(to);
}
