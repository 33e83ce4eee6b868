#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Stroke order data of Chinese characters (from Make Me a Hanzi through hanzi-writer-data, docs/strokes.md):
// each stroke's outline as a closed path and its median, the line a hand follows through it, in writing order.
//
// Coordinates are in a 1024-unit em box with y growing downwards (as on a page): (0, 0) is the box's top left,
// (1024, 1024) its bottom right. The data's own frame, y upwards from a baseline, is already turned.

struct StrokePoint
{
    float x = 0;
    float y = 0;
};

// One step of a path. The points are the step's control points and its end point, the end point last:
// Move and Line have one, Quadratic two, Cubic three, Close none.
struct OutlineStep
{
    enum class Kind : std::uint8_t
    {
        Move,
        Line,
        Quadratic,
        Cubic,
        Close
    };

    Kind kind = Kind::Move;
    std::array<float, 3> x{};
    std::array<float, 3> y{};

    int pointCount() const
    {
        switch (kind) {
        case Kind::Move:
        case Kind::Line:
            return 1;
        case Kind::Quadratic:
            return 2;
        case Kind::Cubic:
            return 3;
        case Kind::Close:
            break;
        }
        return 0;
    }
};

struct Stroke
{
    // One closed path: a Move, segments, a Close.
    std::vector<OutlineStep> outline;
    // At least one point, from where the stroke starts to where it ends.
    std::vector<StrokePoint> median;
};

struct CharacterStrokes
{
    char32_t character = 0;
    // In writing order.
    std::vector<Stroke> strokes;

    int strokeCount() const { return static_cast<int>(strokes.size()); }
};

// Read-only view of a compact stroke table (StrokeTableFormat.h). It reads the bytes in place, decoding one
// character when asked, so opening costs a check of the index and a lookup a binary search and a few hundred
// bytes of decoding. Safe to read from many threads.
class StrokeTable
{
public:
    // The bytes must stay alive for the table's lifetime. A table that fails the checks of
    // its header and index is invalid and finds nothing.
    StrokeTable(const unsigned char* data, std::size_t size);

    // The table built into the program.
    static const StrokeTable& builtIn();

    bool isValid() const { return m_index != nullptr; }
    std::size_t characterCount() const { return m_count; }
    // The characters of the table in code point order, i < characterCount().
    char32_t characterAt(std::size_t i) const;

    // The strokes of a character, or nothing for a character the data does not have.
    std::optional<CharacterStrokes> find(char32_t character) const;
    // The number of strokes without decoding them; 0 for a character the data does not have.
    int strokeCount(char32_t character) const;
    bool contains(char32_t character) const { return record(character).begin != nullptr; }

private:
    struct Record
    {
        const unsigned char* begin = nullptr;
        const unsigned char* end = nullptr;
    };
    Record record(char32_t character) const;

    const unsigned char* m_index = nullptr;
    const unsigned char* m_data = nullptr;
    std::size_t m_count = 0;
    std::size_t m_dataSize = 0;
};
