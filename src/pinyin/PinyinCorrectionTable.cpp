#include "pinyin/PinyinCorrectionTable.h"

#include <algorithm>

namespace {

std::size_t hashOf(std::u16string_view word)
{
    // FNV-1a over the units: words are short, and this spreads them well enough for a table at most half full.
    std::uint64_t h = 14695981039346656037ull;
    for (const char16_t c : word) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Appends one piece's reading to the whole: its text, and the positions of its units moved by where it
// starts. A piece without a usable reading adds nothing but empty readings for its units.
void append(std::u16string& text, std::vector<PinyinPosition>& positions, bool read,
            std::u16string_view pieceText, const std::vector<PinyinPosition>& piecePositions, std::size_t length)
{
    const auto base = static_cast<PinyinPosition>(text.size());
    if (!read || piecePositions.size() < length + 1) {
        positions.insert(positions.end(), length, base);
        return;
    }
    for (std::size_t i = 0; i < length; ++i)
        positions.push_back(base + (i == 0 ? 0 : piecePositions[i]));
    text += pieceText.substr(0, std::min<std::size_t>(piecePositions[length], pieceText.size()));
}

} // namespace

bool PinyinCorrectionTable::add(std::u16string_view word, std::u16string_view reading)
{
    const std::size_t characters = PinyinText::chineseCharacterCount(word);
    if (characters == 0 || PinyinText::syllableCount(reading) != characters)
        return false;
    const auto begin = static_cast<std::uint32_t>(m_text.size());
    m_text += word;
    m_text += reading;
    m_entries.push_back({begin, begin + static_cast<std::uint32_t>(word.size()), static_cast<std::uint32_t>(m_text.size())});
    m_longest = std::max(m_longest, word.size());
    m_slots.clear();
    return true;
}

std::u16string_view PinyinCorrectionTable::wordOf(const Entry& entry) const
{
    return std::u16string_view(m_text).substr(entry.word, entry.reading - entry.word);
}

void PinyinCorrectionTable::prepare() const
{
    if (!m_entries.empty() && m_slots.empty())
        buildIndex();
}

void PinyinCorrectionTable::buildIndex() const
{
    std::size_t size = 16;
    while (size < m_entries.size() * 2)
        size *= 2;
    m_slots.assign(size, 0);
    m_firstUnits.assign(65536, false);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        const std::u16string_view word = wordOf(m_entries[i]);
        m_firstUnits[word.front()] = true;
        for (std::size_t slot = hashOf(word) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            // A later reading of the same word takes the earlier one's place.
            if (m_slots[slot] == 0 || wordOf(m_entries[m_slots[slot] - 1]) == word) {
                m_slots[slot] = i + 1;
                break;
            }
        }
    }
}

std::optional<std::u16string_view> PinyinCorrectionTable::find(std::u16string_view word) const
{
    if (m_entries.empty() || word.empty())
        return std::nullopt;
    prepare();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hashOf(word) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& entry = m_entries[m_slots[slot] - 1];
        if (wordOf(entry) == word)
            return std::u16string_view(m_text).substr(entry.reading, entry.end - entry.reading);
    }
    return std::nullopt;
}

std::size_t PinyinCorrectionTable::matchAt(std::u16string_view text, std::size_t at) const
{
    if (m_entries.empty())
        return 0;
    prepare();
    if (!m_firstUnits[text[at]])
        return 0;
    for (std::size_t length = std::min(m_longest, text.size() - at); length > 0; --length) {
        if (find(text.substr(at, length)))
            return length;
    }
    return 0;
}

bool correctedReading(const PinyinCorrectionTable& corrections, const PinyinReader& base, std::u16string_view input,
                      std::u16string& text, std::vector<PinyinPosition>& positions)
{
    if (corrections.isEmpty())
        return base.read(input, text, positions);

    struct Match
    {
        std::size_t start;
        std::size_t length;
    };
    std::vector<Match> matches;
    const std::size_t n = input.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t length = corrections.matchAt(input, i);
        // A longer word that holds the remembered one keeps its own reading (小孩子, 一下子).
        if (length > 0 && length < n && base.holdsInLongerWord(input, i, length))
            length = 0;
        if (length > 0) {
            matches.push_back({i, length});
            i += length;
        } else {
            ++i;
        }
    }
    // Text without a remembered word reads as it always did.
    if (matches.empty())
        return base.read(input, text, positions);

    text.clear();
    positions.clear();
    positions.reserve(n + 1);
    std::u16string pieceText;
    std::vector<PinyinPosition> piecePositions;
    const auto appendPiece = [&](std::size_t start, std::size_t length) {
        const bool read = base.read(input.substr(start, length), pieceText, piecePositions);
        append(text, positions, read, pieceText, piecePositions, length);
    };
    std::size_t done = 0;
    for (const Match& match : matches) {
        if (match.start > done)
            appendPiece(done, match.start - done);
        // Each Chinese character takes the next syllable; the word's other characters read as the source
        // reads them.
        const std::u16string_view word = input.substr(match.start, match.length);
        const std::u16string_view reading = *corrections.find(word);
        std::size_t next = 0; // where the next syllable is sought in the reading
        const auto nextSyllable = [&] {
            while (next < reading.size() && reading[next] == u' ')
                ++next;
            const std::size_t end = std::min(reading.find(u' ', next), reading.size());
            const std::u16string_view syllable = reading.substr(next, end - next);
            next = end;
            return syllable;
        };
        bool othersAsked = false;
        bool othersRead = false;
        for (std::size_t k = 0; k < match.length; ++k) {
            positions.push_back(static_cast<PinyinPosition>(text.size()));
            const bool pair = PinyinText::pairAt(word.data(), k, match.length);
            const char32_t codePoint = pair ? PinyinText::codePointOf(word[k], word[k + 1]) : word[k];
            if (PinyinText::isChineseCharacter(codePoint)) {
                text += nextSyllable();
                if (pair) {
                    positions.push_back(static_cast<PinyinPosition>(text.size()));
                    ++k;
                }
                continue;
            }
            if (!othersAsked) {
                othersAsked = true;
                othersRead = base.read(word, pieceText, piecePositions);
            }
            if (othersRead && piecePositions.size() > k + 1) {
                const std::size_t begin = k == 0 ? 0 : piecePositions[k];
                const std::size_t end = piecePositions[k + 1];
                if (end > begin && begin < pieceText.size())
                    text += std::u16string_view(pieceText).substr(begin, end - begin);
            }
        }
        done = match.start + match.length;
    }
    if (done < n)
        appendPiece(done, n - done);
    positions.push_back(static_cast<PinyinPosition>(text.size()));
    return true;
}
