#include "strokes/StrokeTable.h"

#include "strokes/StrokeData.h"
#include "strokes/StrokeTableFormat.h"

#include <cstring>

namespace F = StrokeTableFormat;

namespace {

F::IndexEntry indexEntry(const unsigned char* index, std::size_t i)
{
    F::IndexEntry entry;
    std::memcpy(&entry, index + i * sizeof(F::IndexEntry), sizeof entry);
    return entry;
}

// Reads a record's varints; any read past the record's end marks it broken instead of reading on.
class RecordReader
{
public:
    RecordReader(const unsigned char* begin, const unsigned char* end) : m_at(begin), m_end(end) {}

    bool broken() const { return m_broken; }

    std::uint32_t number()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (m_at == m_end) {
                m_broken = true;
                return 0;
            }
            const unsigned char b = *m_at++;
            value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return value;
        }
        m_broken = true;
        return 0;
    }
    unsigned char byte()
    {
        if (m_at == m_end) {
            m_broken = true;
            return 0;
        }
        return *m_at++;
    }
    StrokePoint point()
    {
        m_x += F::unzigzag(number());
        m_y += F::unzigzag(number());
        return {static_cast<float>(m_x), static_cast<float>(m_y)};
    }
    // Counts that cannot fit in what is left of the record mark it broken before anything is allocated for them.
    bool fits(std::uint32_t count) const { return count <= static_cast<std::size_t>(m_end - m_at); }

private:
    const unsigned char* m_at;
    const unsigned char* m_end;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    bool m_broken = false;
};

bool readStroke(RecordReader& in, Stroke& stroke)
{
    const std::uint32_t segments = in.number();
    if (segments == 0 || !in.fits(segments))
        return false;
    std::vector<OutlineStep::Kind> kinds(segments);
    for (std::uint32_t i = 0; i < segments; i += 4) {
        const unsigned packed = in.byte();
        for (std::uint32_t k = 0; k < 4 && i + k < segments; ++k) {
            switch (static_cast<F::SegmentKind>(packed >> (2 * k) & 3)) {
            case F::SegmentKind::Line:
                kinds[i + k] = OutlineStep::Kind::Line;
                break;
            case F::SegmentKind::Quadratic:
                kinds[i + k] = OutlineStep::Kind::Quadratic;
                break;
            case F::SegmentKind::Cubic:
                kinds[i + k] = OutlineStep::Kind::Cubic;
                break;
            default:
                return false;
            }
        }
    }
    const std::uint32_t medianCount = in.number();
    if (medianCount == 0 || !in.fits(medianCount))
        return false;

    stroke.outline.reserve(segments + 2);
    const auto step = [&](OutlineStep::Kind kind) {
        OutlineStep s;
        s.kind = kind;
        for (int p = 0; p < s.pointCount(); ++p) {
            const StrokePoint point = in.point();
            s.x[static_cast<std::size_t>(p)] = point.x;
            s.y[static_cast<std::size_t>(p)] = point.y;
        }
        stroke.outline.push_back(s);
    };
    step(OutlineStep::Kind::Move);
    for (const OutlineStep::Kind kind : kinds)
        step(kind);
    step(OutlineStep::Kind::Close);

    stroke.median.reserve(medianCount);
    for (std::uint32_t i = 0; i < medianCount; ++i)
        stroke.median.push_back(in.point());
    return !in.broken();
}

} // namespace

StrokeTable::StrokeTable(const unsigned char* data, std::size_t size)
{
    F::Header header;
    if (data == nullptr || size < sizeof header)
        return;
    std::memcpy(&header, data, sizeof header);
    if (std::memcmp(header.magic, F::Magic, sizeof header.magic) != 0 || header.version != F::Version)
        return;
    const std::size_t indexSize = std::size_t{header.characterCount} * sizeof(F::IndexEntry);
    if (size != sizeof header + indexSize + header.dataSize)
        return;
    const unsigned char* index = data + sizeof header;
    // Sorted code points and rising offsets inside the data: a lookup may then trust the index.
    for (std::size_t i = 0; i < header.characterCount; ++i) {
        const F::IndexEntry entry = indexEntry(index, i);
        if (entry.offset >= header.dataSize)
            return;
        if (i > 0) {
            const F::IndexEntry before = indexEntry(index, i - 1);
            if (entry.codePoint <= before.codePoint || entry.offset <= before.offset)
                return;
        }
    }
    m_index = index;
    m_data = index + indexSize;
    m_count = header.characterCount;
    m_dataSize = header.dataSize;
}

const StrokeTable& StrokeTable::builtIn()
{
    static const StrokeTable table(embeddedStrokeTable(), embeddedStrokeTableSize());
    return table;
}

char32_t StrokeTable::characterAt(std::size_t i) const
{
    return i < m_count ? static_cast<char32_t>(indexEntry(m_index, i).codePoint) : 0;
}

StrokeTable::Record StrokeTable::record(char32_t character) const
{
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (indexEntry(m_index, mid).codePoint < character)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == m_count)
        return {};
    const F::IndexEntry entry = indexEntry(m_index, low);
    if (entry.codePoint != character)
        return {};
    const std::size_t end = low + 1 < m_count ? indexEntry(m_index, low + 1).offset : m_dataSize;
    return {m_data + entry.offset, m_data + end};
}

std::optional<CharacterStrokes> StrokeTable::find(char32_t character) const
{
    const Record r = record(character);
    if (r.begin == nullptr)
        return std::nullopt;
    RecordReader in(r.begin, r.end);
    const std::uint32_t count = in.number();
    if (count == 0 || !in.fits(count))
        return std::nullopt;
    CharacterStrokes result;
    result.character = character;
    result.strokes.resize(count);
    for (Stroke& stroke : result.strokes)
        if (!readStroke(in, stroke))
            return std::nullopt;
    return result;
}

int StrokeTable::strokeCount(char32_t character) const
{
    const Record r = record(character);
    if (r.begin == nullptr)
        return 0;
    RecordReader in(r.begin, r.end);
    const std::uint32_t count = in.number();
    return in.broken() || !in.fits(count) ? 0 : static_cast<int>(count);
}
