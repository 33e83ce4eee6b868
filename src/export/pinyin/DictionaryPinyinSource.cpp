#include "export/pinyin/DictionaryPinyinSource.h"

#include "export/pinyin/PinyinDictionary.h"

#include <QStringView>

#include <limits>
#include <vector>

namespace {

namespace F = PinyinDictionaryFormat;

// A unit that no word covers costs more than the rarest word, so a known word always wins over it.
constexpr std::uint32_t UnknownUnitCost = 40 * 256;
constexpr std::uint32_t NoPath = std::numeric_limits<std::uint32_t>::max();
constexpr std::int32_t NoWord = -1;

enum class UnitKind : std::uint8_t
{
    Syllable,
    Literal,
    Nothing
};

struct Unit
{
    UnitKind kind = UnitKind::Nothing;
    std::uint16_t syllable = F::NoSyllable;
    std::uint32_t segment = 0;
};

struct Segment
{
    std::uint32_t start;
    std::uint32_t length;
    std::int32_t word;
};

bool contains(QStringView set, char16_t c)
{
    return set.contains(QChar(c));
}

// Neighbours of 一 that make it a digit of a number or a count (十一, 一二三), where it keeps yī.
constexpr QStringView Digits = u"〇零一二三四五六七八九十";
// Subjects before which 得 is the modal "must" (我得走了, 大家得, 自己得) or, with 了 after it, "obtain".
constexpr QStringView Pronouns = u"我你您他她它们咱谁家己";
// Counters and demonstratives before the measure word 只 (两只, 这只); elsewhere 只 is "only".
constexpr QStringView MeasureLead = u"一二两三四五六七八九十百千万几这那每哪半多好";
// Measure words before the noun 地 (一块地); after other words 地 is the adverbial particle.
constexpr QStringView MeasureWords = u"块片亩座处个";

} // namespace

DictionaryPinyinSource::DictionaryPinyinSource(const PinyinDictionary& dictionary)
    : m_dictionary(dictionary), m_yi1(syllableId(QStringLiteral("yī"))), m_yi2(syllableId(QStringLiteral("yí"))),
      m_yi4(syllableId(QStringLiteral("yì"))), m_yi0(syllableId(QStringLiteral("yi"))),
      m_bu2(syllableId(QStringLiteral("bú"))), m_bu4(syllableId(QStringLiteral("bù"))),
      m_bu0(syllableId(QStringLiteral("bu"))), m_de0(syllableId(QStringLiteral("de"))),
      m_de2(syllableId(QStringLiteral("dé"))), m_dei3(syllableId(QStringLiteral("děi"))),
      m_zhi1(syllableId(QStringLiteral("zhī"))), m_zhi3(syllableId(QStringLiteral("zhǐ"))),
      m_huan2(syllableId(QStringLiteral("huán")))
{
}

std::uint16_t DictionaryPinyinSource::syllableId(const QString& text) const
{
    for (std::uint32_t id = 0; id < F::NoSyllable; ++id) {
        const QStringView s = m_dictionary.syllable(static_cast<std::uint16_t>(id));
        if (s.isNull())
            break;
        if (s == text)
            return static_cast<std::uint16_t>(id);
    }
    return F::NoSyllable;
}

std::optional<PinyinReading> DictionaryPinyinSource::reverseConvert(const QString& input)
{
    if (!m_dictionary.isValid())
        return std::nullopt;

    const auto n = static_cast<std::uint32_t>(input.size());
    std::u16string key(n, u'\0');
    for (std::uint32_t i = 0; i < n; ++i)
        key[i] = m_dictionary.simplified(input[i].unicode());

    // Most probable cut into known words: best[j] is the lowest cost of covering key[0, j).
    std::vector<std::uint32_t> best(n + 1, NoPath);
    std::vector<std::uint32_t> from(n + 1, 0);
    std::vector<std::int32_t> via(n + 1, NoWord);
    best[0] = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (best[i] == NoPath)
            continue;
        const std::uint32_t unknownLength =
            QChar::isHighSurrogate(key[i]) && i + 1 < n && QChar::isLowSurrogate(key[i + 1]) ? 2 : 1;
        bool covered = false;
        m_dictionary.forEachPrefix(key.data() + i, n - i, [&](std::uint32_t word, std::size_t length) {
            const std::uint32_t j = i + static_cast<std::uint32_t>(length);
            const std::uint32_t cost = best[i] + m_dictionary.costOf(word);
            covered = covered || length == unknownLength;
            if (cost < best[j]) {
                best[j] = cost;
                from[j] = i;
                via[j] = static_cast<std::int32_t>(word);
            }
        });
        if (!covered) {
            const std::uint32_t j = i + unknownLength;
            const std::uint32_t cost = best[i] + UnknownUnitCost;
            if (cost < best[j]) {
                best[j] = cost;
                from[j] = i;
                via[j] = NoWord;
            }
        }
    }

    std::vector<Segment> segments;
    for (std::uint32_t j = n; j > 0; j = from[j])
        segments.push_back({from[j], j - from[j], via[j]});
    std::vector<Unit> units(n);
    for (std::uint32_t s = 0, count = static_cast<std::uint32_t>(segments.size()); s < count; ++s) {
        const Segment& segment = segments[count - 1 - s];
        const std::uint16_t* reading = segment.word == NoWord ? nullptr : m_dictionary.readingOf(segment.word);
        for (std::uint32_t k = 0; k < segment.length; ++k) {
            Unit& unit = units[segment.start + k];
            unit.segment = s;
            if (reading) {
                unit.syllable = reading[k];
                unit.kind = reading[k] == F::NoSyllable ? UnitKind::Nothing : UnitKind::Syllable;
            } else {
                const QChar c = input[segment.start + k];
                const bool blank = c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
                unit.kind = blank || k > 0 ? UnitKind::Nothing : UnitKind::Literal;
            }
        }
    }

    // Context rules for single characters standing between words.
    const auto syllableAt = [&](std::int64_t i) -> std::uint16_t {
        return i >= 0 && i < n && units[i].kind == UnitKind::Syllable ? units[i].syllable : F::NoSyllable;
    };
    const auto keyAt = [&](std::int64_t i) -> char16_t { return i >= 0 && i < n ? key[i] : u'\0'; };
    const auto segmentLength = [&](std::int64_t i) -> std::uint32_t {
        return i >= 0 && i < n ? segments[segments.size() - 1 - units[i].segment].length : 0;
    };
    const auto toneOf = [&](std::int64_t i) {
        const std::uint16_t s = syllableAt(i);
        if (s == F::NoSyllable)
            return -1;
        if (const int tone = m_dictionary.tone(s); tone > 0)
            return tone;
        // A neutral syllable changes 一 and 不 as its citation tone would.
        const std::int64_t word = m_dictionary.find(key.data() + i, 1);
        return word >= 0 ? m_dictionary.tone(m_dictionary.readingOf(static_cast<std::uint32_t>(word))[0]) : 0;
    };
    const auto set = [&](std::uint32_t i, std::uint16_t syllable) {
        if (syllable != F::NoSyllable)
            units[i].syllable = syllable;
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        if (units[i].kind != UnitKind::Syllable || segmentLength(i) != 1)
            continue;
        const char16_t prev = syllableAt(i - std::int64_t{1}) == F::NoSyllable ? u'\0' : keyAt(i - std::int64_t{1});
        const char16_t next = syllableAt(i + 1) == F::NoSyllable ? u'\0' : keyAt(i + 1);
        switch (key[i]) {
        case u'一':
            if (next == u'\0' || prev == u'第' || contains(Digits, prev) || contains(Digits, next))
                set(i, m_yi1);
            else if (prev == next)
                set(i, m_yi0); // 看一看
            else
                set(i, toneOf(i + 1) == 4 ? m_yi2 : m_yi4);
            break;
        case u'不':
            if (next == u'\0')
                set(i, m_bu4);
            else if (prev == next)
                set(i, m_bu0); // 好不好
            else
                set(i, toneOf(i + 1) == 4 ? m_bu2 : m_bu4);
            break;
        case u'得':
            if (prev != u'\0' && contains(Pronouns, prev))
                set(i, next == u'了' ? m_de2 : m_dei3);
            else if (prev != u'\0')
                set(i, m_de0);
            break;
        case u'地':
            // After a word of two or more characters or a doubled one (慢慢地), and before the verb.
            if (prev != u'\0' && next != u'\0' && !contains(MeasureWords, prev) &&
                (segmentLength(i - std::int64_t{1}) >= 2 || keyAt(i - std::int64_t{2}) == prev))
                set(i, m_de0);
            break;
        case u'还':
            if (next == u'了')
                set(i, m_huan2); // 我还了书: "gave back"
            break;
        case u'只':
            set(i, prev != u'\0' && contains(MeasureLead, prev) ? m_zhi1 : m_zhi3);
            break;
        default:
            break;
        }
    }

    PinyinReading reading;
    reading.positions.resize(std::size_t{n} + 1);
    reading.text.reserve(qsizetype{n} * 3);
    for (std::uint32_t i = 0; i < n; ++i) {
        reading.positions[i] = static_cast<PinyinPosition>(reading.text.size());
        if (units[i].kind == UnitKind::Syllable) {
            reading.text += m_dictionary.syllable(units[i].syllable);
        } else if (units[i].kind == UnitKind::Literal) {
            reading.text += input[i];
            if (input[i].isHighSurrogate() && i + 1 < n && input[i + 1].isLowSurrogate())
                reading.text += input[i + 1];
        }
    }
    reading.positions[n] = static_cast<PinyinPosition>(reading.text.size());
    return reading;
}
