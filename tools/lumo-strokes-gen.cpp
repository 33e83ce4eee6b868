// Builds the compact stroke table (strokes/StrokeTableFormat.h) from the text that data/extract-strokes.mjs
// writes (format in that script and docs/strokes.md). Runs as part of the build; plain C++, no network.
#include "strokes/StrokeTableFormat.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace F = StrokeTableFormat;

// Points may stray a little outside the box (the package's own do not); anything further is a broken file.
constexpr int CoordinateLimit = 4096;

struct Failure
{
    std::string message;
};

// The one code point a line starts with, from its UTF-8.
char32_t decodeCharacter(std::string_view text, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.empty())
        throw Failure{"empty character"};
    const unsigned char lead = byte(0);
    std::size_t count = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        count = 1;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        count = 2;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        cp = lead & 0x07u;
    } else {
        throw Failure{"invalid UTF-8"};
    }
    if (text.size() < count)
        throw Failure{"invalid UTF-8"};
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            throw Failure{"invalid UTF-8"};
        cp = cp << 6 | (byte(i) & 0x3Fu);
    }
    length = count;
    return cp;
}

class RecordWriter
{
public:
    explicit RecordWriter(std::vector<unsigned char>& out) : m_out(out) {}

    void number(std::uint32_t v)
    {
        while (v >= 0x80) {
            m_out.push_back(static_cast<unsigned char>(v | 0x80));
            v >>= 7;
        }
        m_out.push_back(static_cast<unsigned char>(v));
    }
    void point(int x, int y)
    {
        if (x < -CoordinateLimit || x > CoordinateLimit || y < -CoordinateLimit || y > CoordinateLimit)
            throw Failure{"coordinate out of range"};
        number(F::zigzag(x - m_x));
        number(F::zigzag(y - m_y));
        m_x = x;
        m_y = y;
    }
    void byte(unsigned char b) { m_out.push_back(b); }

private:
    std::vector<unsigned char>& m_out;
    int m_x = 0;
    int m_y = 0;
};

struct Point
{
    int x, y;
};

// Reads one stroke's text: command letters and the differences of its points, which it adds up onto the running
// point of the line.
class StrokeReader
{
public:
    StrokeReader(std::string_view text, Point& current) : m_text(text), m_current(current) {}

    bool atEnd()
    {
        skipBlanks();
        return m_at == m_text.size();
    }
    std::string_view token()
    {
        skipBlanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != ' ')
            ++m_at;
        return m_text.substr(start, m_at - start);
    }
    Point point()
    {
        m_current.x += number();
        m_current.y += number();
        return m_current;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }
    int number()
    {
        const std::string_view text = token();
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw Failure{"bad number '" + std::string(text) + "'"};
        return value;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    Point& m_current;
};

void writeStroke(std::string_view stroke, Point& current, RecordWriter& out)
{
    const std::size_t bar = stroke.find('|');
    if (bar == std::string_view::npos)
        throw Failure{"stroke without median"};
    StrokeReader outline(stroke.substr(0, bar), current);

    if (outline.token() != "M")
        throw Failure{"outline does not start with M"};
    std::vector<Point> points{outline.point()};
    std::vector<F::SegmentKind> kinds;
    bool closed = false;
    while (!outline.atEnd()) {
        const std::string_view token = outline.token();
        if (closed)
            throw Failure{"outline goes on after Z"};
        int count = 0;
        if (token == "L") {
            kinds.push_back(F::SegmentKind::Line);
            count = 1;
        } else if (token == "Q") {
            kinds.push_back(F::SegmentKind::Quadratic);
            count = 2;
        } else if (token == "C") {
            kinds.push_back(F::SegmentKind::Cubic);
            count = 3;
        } else if (token == "Z") {
            closed = true;
        } else {
            throw Failure{"unknown outline command " + std::string(token)};
        }
        for (int i = 0; i < count; ++i)
            points.push_back(outline.point());
    }
    if (!closed || kinds.empty())
        throw Failure{"outline is not one closed path with segments"};

    StrokeReader median(stroke.substr(bar + 1), current);
    std::vector<Point> medianPoints;
    while (!median.atEnd())
        medianPoints.push_back(median.point());
    if (medianPoints.empty())
        throw Failure{"empty median"};

    out.number(static_cast<std::uint32_t>(kinds.size()));
    for (std::size_t i = 0; i < kinds.size(); i += 4) {
        unsigned char packed = 0;
        for (std::size_t k = 0; k < 4 && i + k < kinds.size(); ++k)
            packed = static_cast<unsigned char>(packed | static_cast<unsigned>(kinds[i + k]) << (2 * k));
        out.byte(packed);
    }
    out.number(static_cast<std::uint32_t>(medianPoints.size()));
    for (const Point& p : points)
        out.point(p.x, p.y);
    for (const Point& p : medianPoints)
        out.point(p.x, p.y);
}

void writeCharacter(std::string_view strokes, std::vector<unsigned char>& data)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t tab = strokes.find('\t', start);
        parts.push_back(strokes.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    RecordWriter out(data);
    out.number(static_cast<std::uint32_t>(parts.size()));
    Point current{0, 0};
    for (const std::string_view stroke : parts)
        writeStroke(stroke, current, out);
}

template <typename T> void append(std::vector<unsigned char>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-strokes-gen strokes.tsv stroke.table\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lumo-strokes-gen: cannot read %s\n", argv[1]);
        return 1;
    }

    // Sorted and unique by code point whatever the order of the lines.
    std::map<char32_t, std::vector<unsigned char>> records;
    std::string line;
    std::size_t lineNumber = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            if (line.empty())
                continue;
            std::size_t length = 0;
            const char32_t cp = decodeCharacter(line, length);
            if (line.size() <= length + 1 || line[length] != '\t')
                throw Failure{"expected a character, a tab and its strokes"};
            std::vector<unsigned char> record;
            writeCharacter(std::string_view(line).substr(length + 1), record);
            if (!records.emplace(cp, std::move(record)).second)
                throw Failure{"character listed twice"};
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "lumo-strokes-gen: %s:%zu: %s\n", argv[1], lineNumber, failure.message.c_str());
        return 1;
    }

    std::vector<unsigned char> index;
    std::vector<unsigned char> data;
    for (const auto& [cp, record] : records) {
        append(index, F::IndexEntry{static_cast<std::uint32_t>(cp), static_cast<std::uint32_t>(data.size())});
        data.insert(data.end(), record.begin(), record.end());
    }
    F::Header header{};
    std::memcpy(header.magic, F::Magic, sizeof header.magic);
    header.version = F::Version;
    header.characterCount = static_cast<std::uint32_t>(records.size());
    header.dataSize = static_cast<std::uint32_t>(data.size());

    std::vector<unsigned char> table;
    append(table, header);
    table.insert(table.end(), index.begin(), index.end());
    table.insert(table.end(), data.begin(), data.end());

    std::ofstream outFile(argv[2], std::ios::binary | std::ios::trunc);
    outFile.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    if (!outFile.flush()) {
        std::fprintf(stderr, "lumo-strokes-gen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
