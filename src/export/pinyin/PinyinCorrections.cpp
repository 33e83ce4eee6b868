#include "export/pinyin/PinyinCorrections.h"

#include "export/pinyin/PinyinSpelling.h"

#include <QHashFunctions>
#include <QList>

#include <algorithm>

namespace {

// Appends one piece's reading to the whole: its text, and the positions of its units moved by where it starts.
// A piece without a usable reading adds nothing but empty readings for its units.
void append(PinyinReading& whole, const std::optional<PinyinReading>& piece, qsizetype length)
{
    const auto base = static_cast<PinyinPosition>(whole.text.size());
    if (!piece || piece->positions.size() < static_cast<std::size_t>(length) + 1) {
        whole.positions.insert(whole.positions.end(), static_cast<std::size_t>(length), base);
        return;
    }
    for (qsizetype i = 0; i < length; ++i)
        whole.positions.push_back(base + (i == 0 ? 0 : piece->positions[static_cast<std::size_t>(i)]));
    whole.text += QStringView(piece->text).left(piece->positions[static_cast<std::size_t>(length)]);
}

} // namespace

bool PinyinCorrections::add(QStringView word, QStringView reading)
{
    const qsizetype characters = PinyinSpelling::chineseCharacterCount(word);
    if (characters == 0 || PinyinSpelling::syllableCount(reading) != characters)
        return false;
    const auto begin = static_cast<std::uint32_t>(m_text.size());
    m_text += word;
    m_text += reading;
    m_entries.push_back({begin, begin + static_cast<std::uint32_t>(word.size()), static_cast<std::uint32_t>(m_text.size())});
    m_longest = std::max(m_longest, word.size());
    m_slots.clear();
    return true;
}

QStringView PinyinCorrections::wordOf(const Entry& entry) const
{
    return QStringView(m_text).mid(entry.word, entry.reading - entry.word);
}

void PinyinCorrections::buildIndex() const
{
    std::size_t size = 16;
    while (size < m_entries.size() * 2)
        size *= 2;
    m_slots.assign(size, 0);
    m_firstUnits.assign(65536, false);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        const QStringView word = wordOf(m_entries[i]);
        m_firstUnits[word.front().unicode()] = true;
        for (std::size_t slot = qHash(word) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            // A later reading of the same word takes the earlier one's place.
            if (m_slots[slot] == 0 || wordOf(m_entries[m_slots[slot] - 1]) == word) {
                m_slots[slot] = i + 1;
                break;
            }
        }
    }
}

std::optional<QStringView> PinyinCorrections::find(QStringView word) const
{
    if (m_entries.empty() || word.isEmpty())
        return std::nullopt;
    if (m_slots.empty())
        buildIndex();
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = qHash(word) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& entry = m_entries[m_slots[slot] - 1];
        if (wordOf(entry) == word)
            return QStringView(m_text).mid(entry.reading, entry.end - entry.reading);
    }
    return std::nullopt;
}

qsizetype PinyinCorrections::matchAt(QStringView text, qsizetype at) const
{
    if (m_entries.empty())
        return 0;
    if (m_slots.empty())
        buildIndex();
    if (!m_firstUnits[text.at(at).unicode()])
        return 0;
    for (qsizetype length = std::min(m_longest, text.size() - at); length > 0; --length) {
        if (find(text.mid(at, length)))
            return length;
    }
    return 0;
}

CorrectedPinyinSource::CorrectedPinyinSource(IPinyinSource& base, const PinyinCorrections& corrections)
    : m_base(base), m_corrections(corrections)
{
}

std::optional<PinyinReading> CorrectedPinyinSource::reverseConvert(const QString& input)
{
    if (m_corrections.isEmpty())
        return m_base.reverseConvert(input);

    struct Match
    {
        qsizetype start;
        qsizetype length;
    };
    std::vector<Match> matches;
    const qsizetype n = input.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype length = m_corrections.matchAt(input, i);
        if (length > 0) {
            matches.push_back({i, length});
            i += length;
        } else {
            ++i;
        }
    }
    // Text without a remembered word reads as it always did.
    if (matches.empty())
        return m_base.reverseConvert(input);

    PinyinReading whole;
    whole.positions.reserve(static_cast<std::size_t>(n) + 1);
    qsizetype done = 0;
    for (const Match& match : matches) {
        if (match.start > done) {
            const qsizetype length = match.start - done;
            append(whole, m_base.reverseConvert(input.mid(done, length)), length);
        }
        // Each Chinese character takes the next syllable; the word's other characters read as the source
        // reads them.
        const QString word = input.mid(match.start, match.length);
        const QList<QStringView> syllables = m_corrections.find(word)->split(u' ', Qt::SkipEmptyParts);
        std::optional<PinyinReading> others;
        qsizetype next = 0;
        for (qsizetype k = 0; k < match.length; ++k) {
            whole.positions.push_back(static_cast<PinyinPosition>(whole.text.size()));
            const QChar unit = word.at(k);
            const bool pair = unit.isHighSurrogate() && k + 1 < match.length && word.at(k + 1).isLowSurrogate();
            const char32_t codePoint = pair ? QChar::surrogateToUcs4(unit, word.at(k + 1)) : unit.unicode();
            if (PinyinSpelling::isChineseCharacter(codePoint)) {
                whole.text += syllables.at(next++);
                if (pair) {
                    whole.positions.push_back(static_cast<PinyinPosition>(whole.text.size()));
                    ++k;
                }
                continue;
            }
            if (!others)
                others = m_base.reverseConvert(word);
            if (others && others->positions.size() > static_cast<std::size_t>(k) + 1) {
                const PinyinPosition begin = k == 0 ? 0 : others->positions[static_cast<std::size_t>(k)];
                const PinyinPosition end = others->positions[static_cast<std::size_t>(k) + 1];
                if (end > begin)
                    whole.text += QStringView(others->text).mid(begin, end - begin);
            }
        }
        done = match.start + match.length;
    }
    if (done < n)
        append(whole, m_base.reverseConvert(input.mid(done)), n - done);
    whole.positions.push_back(static_cast<PinyinPosition>(whole.text.size()));
    return whole;
}
