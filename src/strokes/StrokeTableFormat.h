#pragma once

#include <cstddef>
#include <cstdint>

// The compact stroke table that tools/lumo-strokes-gen writes and StrokeTable reads in place.
//
//   Header
//   IndexEntry[characterCount]   sorted by code point
//   data                         one record per character, where its IndexEntry points (from the data's start)
//
// A character's record, every number an unsigned LEB128 varint (7 bits a byte, low bits first):
//   strokeCount
//   per stroke:
//     segmentCount               the outline's segments between its move and its close
//     kinds                      (segmentCount + 3) / 4 bytes, 2 bits a segment from the lowest bits up
//                                (SegmentKind)
//     medianCount                at least 1
//     points                     the move's point, each segment's points (line 1, quadratic 2, cubic 3), then the
//                                median's points; each x and y as the zigzag-coded difference from the point
//                                before it in the record (the first from 0, 0)
//
// Coordinates are integers in a 1024-unit box, y growing downwards. The record of a character is read from its
// start to its end; the next character's offset is where it ends, so the index needs no lengths.
namespace StrokeTableFormat {

constexpr char Magic[8] = {'L', 'U', 'M', 'O', 'S', 'T', 'K', '\0'};
constexpr std::uint32_t Version = 1;

enum class SegmentKind : std::uint8_t
{
    Line = 1,
    Quadratic = 2,
    Cubic = 3
};

struct Header
{
    char magic[8];
    std::uint32_t version;
    std::uint32_t characterCount;
    std::uint32_t dataSize;
    std::uint32_t reserved;
};
static_assert(sizeof(Header) == 24);

struct IndexEntry
{
    std::uint32_t codePoint;
    std::uint32_t offset;
};
static_assert(sizeof(IndexEntry) == 8);

constexpr std::uint32_t zigzag(std::int32_t v)
{
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}
constexpr std::int32_t unzigzag(std::uint32_t v)
{
    return static_cast<std::int32_t>(v >> 1) ^ -static_cast<std::int32_t>(v & 1);
}

} // namespace StrokeTableFormat
