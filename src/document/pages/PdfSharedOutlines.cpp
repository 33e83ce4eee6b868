/*
 * Lets a page's many repeated filled outlines be written to the PDF once and placed many times.
 * While painting, token() gives each distinct group of outlines, colours and box places a tiny
 * image whose first pixel encodes the group's number. It also hands each new outline's steps to
 * the Packer thread to be turned into compressed drawing operators. After Qt has written the file,
 * putFormsInPlace finds those images, rewrites each as a form drawing its outlines, appends one
 * form per outline numbered after Qt's objects, and writes a new cross-reference table and
 * trailer. token() must have made every group before putFormsInPlace runs.
 */
#include "document/pages/PdfSharedOutlines.h"

#include "document/DocumentData.h"

#include <QByteArrayView>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// Names are 24 bits spread over the first pixel's red, green and blue, and a form's name is its
// index plus one, so at most 0xFFFFFF forms fit.
constexpr std::size_t kMaxForms = 0xFFFFFF;
constexpr QRgb kMarker = 0xFFFF0000; // the tokens' second pixel

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    // FNV-1a over whole values: only a first sieve, equal paths are compared in full.
    return (hash ^ value) * 0x100000001B3ull;
}

// Reads the float's 32 bits through memcpy, so equal floats feed the hash equal integers.
std::uint64_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Box sizes go in rounded to thousandths, so boxes that differ by less share a hash and are told
// apart only by sameOutline.
std::uint64_t hashOf(const ShapePath& path, double boxWidth, double boxHeight)
{
    // The 64-bit FNV offset basis; token() starts its own hash from the same value.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    hash = mix(hash, static_cast<std::uint64_t>(std::llround(boxWidth * 1000)));
    hash = mix(hash, static_cast<std::uint64_t>(std::llround(boxHeight * 1000)));
    for (const PathStep& step : path.steps) {
        hash = mix(hash, step.kind);
        for (int p = 0; p < step.pointCount(); ++p) {
            const PathPoint& point = step.points[static_cast<std::size_t>(p)];
            // x fills the high 32 bits and y the low, so swapped coordinates hash differently.
            hash = mix(hash, bitsOf(point.x) << 32 | bitsOf(point.y));
        }
    }
    return hash;
}

// A number of the form's space: thirds of the box's units, so that the control points of a quadratic turned into
// a cubic stay whole numbers of the data.
void appendNumber(QByteArray& out, double thirds)
{
    char digits[24];
    // 24 bytes hold any 64-bit integer with its sign. The value is rounded, so a thirds value of
    // 7.5 is written as 8.
    const auto end = std::to_chars(digits, digits + sizeof digits, std::llround(thirds)).ptr;
    out.append(digits, end - digits);
}

// The trailing space lets the next number or the operator follow directly.
void appendPoint(QByteArray& out, double x, double y)
{
    appendNumber(out, x);
    out.append(' ');
    appendNumber(out, y);
    out.append(' ');
}

// A colour component to a thousandth, finer than the 255 steps it came from: ".784", "0", "1".
QByteArray shortDecimal(double value)
{
    const long thousandths = std::lround(value * 1000);
    if (thousandths <= 0)
        return "0";
    if (thousandths >= 1000)
        return "1";
    // Padding keeps the place value: 20 thousandths become "020", then ".02", not ".2"; 500
    // becomes ".5".
    QByteArray digits = QByteArray::number(thousandths).rightJustified(3, '0');
    while (digits.endsWith('0'))
        digits.chop(1);
    return '.' + digits;
}

// Nine fixed places for the outline matrix, e.g. a box 100 wide gives 1/300 written as
// "0.003333333".
QByteArray decimal(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 9).ptr;
    return QByteArray(digits, end - digits);
}

// A placement's number, to a millionth of the token's size (under a 720th of an inch on any page): "0.25", "1".
QByteArray compactDecimal(double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr;
    QByteArray text(digits, end - digits);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    // A tiny negative value rounds to "-0.000000", which the trimming leaves as "-0"; both that
    // and an empty result are written as "0".
    return text == "-0" || text.isEmpty() ? QByteArray("0") : text;
}

// Skips spaces and line breaks, then reads a signed integer. Returns the index just past it, or -1
// when no number starts there.
qsizetype parseNumber(QByteArrayView text, qsizetype at, qint64& value)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    return error == std::errc() ? at + (end - begin) : -1;
}

// One compressor for many small streams, with a small window and table: each is a kilobyte or two, and starting or
// resetting a full-sized compressor for each would cost more than the compressing.
class Deflater
{
public:
    // Fastest level, a 4 KB window (12 bits) and memory level 3. If initialising fails, m_ready
    // stays false and every pack() returns false.
    Deflater() { m_ready = deflateInit2(&m_stream, Z_BEST_SPEED, Z_DEFLATED, 12, 3, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The zlib data of `content` into `out`; false if it cannot be made.
    bool pack(QByteArrayView content, QByteArray& out)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return false;
        // deflateBound is large enough for a single Z_FINISH call to finish the stream; the buffer
        // is trimmed to what was written below.
        out.resize(static_cast<qsizetype>(deflateBound(&m_stream, static_cast<uLong>(content.size()))));
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        m_stream.avail_in = static_cast<uInt>(content.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data());
        m_stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return false;
        // total_out counts from the reset above, so it is this stream's size alone.
        out.resize(static_cast<qsizetype>(m_stream.total_out));
        return true;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// One decompressor for all of a file's small images.
class Unpacker
{
public:
    Unpacker() { m_ready = inflateInit(&m_stream) == Z_OK; }
    ~Unpacker()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;
    bool ready() const { return m_ready; }

    // Whether the zlib data unpacks to exactly `expected` bytes (the buffer holds one more, to see any excess).
    bool unpack(QByteArrayView data, unsigned char* out, std::size_t room, std::size_t expected)
    {
        if (inflateReset(&m_stream) != Z_OK)
            return false;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        m_stream.avail_in = static_cast<uInt>(data.size());
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(room);
        return inflate(&m_stream, Z_FINISH) == Z_STREAM_END && m_stream.total_out == expected;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

// Box sizes are compared exactly, so two boxes whose sizes share a rounded hash stay different
// outlines.
bool PdfSharedOutlines::sameOutline(const Outline& outline, const ShapePath& path, double boxWidth,
                                    double boxHeight)
{
    return outline.boxWidth == boxWidth && outline.boxHeight == boxHeight && outline.steps == path.steps;
}

// Returns the outline's index, adding it if new. The first lookup uses the steps' data pointer,
// and sameOutline still checks it, since one pointer may come with another box size. The second
// lookup uses the hash bucket with a full comparison.
std::size_t PdfSharedOutlines::outlineOf(const ShapePath& path, double boxWidth, double boxHeight)
{
    const auto shared = m_outlinesByData.find(path.steps.constData());
    if (shared != m_outlinesByData.end() && sameOutline(m_outlines[shared->second], path, boxWidth, boxHeight))
        return shared->second;
    std::vector<std::size_t>& same = m_outlinesByHash[hashOf(path, boxWidth, boxHeight)];
    for (const std::size_t index : same) {
        if (sameOutline(m_outlines[index], path, boxWidth, boxHeight))
            return index;
    }
    // The new index is the list's current size, and the packer gets the steps in the same order,
    // so packed[i] belongs to outline i.
    const std::size_t outline = m_outlines.size();
    same.push_back(outline);
    // emplace keeps an earlier entry for the pointer: the same data in another box size is found
    // through the hash instead.
    m_outlinesByData.emplace(path.steps.constData(), outline);
    m_outlines.push_back({path.steps, boxWidth, boxHeight});
    m_packer.add(path.steps);
    return outline;
}

// Collects the candidate group in m_looked. Outline indices, colours and each box's place in
// `whole` feed one hash, and an existing form is reused only when its parts and places match
// exactly.
const QImage* PdfSharedOutlines::token(std::span<const Box> boxes, const QRectF& whole)
{
    // An empty or inverted `whole` yields no token; the divisions below would divide by zero.
    if (whole.width() <= 0 || whole.height() <= 0)
        return nullptr;
    m_looked.parts.clear();
    m_looked.places.clear();
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const Box& box : boxes) {
        // Example: `whole` at (0,0) 100 by 50 and a box at left 25, top 0, 50 by 25 give scale
        // 0.5, 0.5 and offset 0.25, (50 - 25) / 50 = 0.5, the upper half in y-up terms.
        const auto index = static_cast<std::uint32_t>(m_looked.places.size());
        // The token's image runs downwards, the unit square it is drawn in upwards.
        m_looked.places.push_back({box.rect.width() / whole.width(), box.rect.height() / whole.height(),
                                   (box.rect.left() - whole.left()) / whole.width(),
                                   (whole.bottom() - box.rect.bottom()) / whole.height()});
        // Places are hashed by their exact bits, matching the exact comparison below.
        for (const double value : m_looked.places.back())
            hash = mix(hash, std::bit_cast<std::uint64_t>(value));
        for (const ShapePath& path : box.paths) {
            // Outlines are registered and queued for packing here even when the group itself is
            // later found or refused.
            const std::size_t outline = outlineOf(path, box.boxWidth, box.boxHeight);
            // Each part records its box, so a form can later wrap each run of one box's parts in a
            // single transform.
            m_looked.parts.push_back({outline, path.fillColor, index});
            hash = mix(mix(hash, outline), static_cast<std::uint32_t>(path.fillColor));
        }
    }
    // Boxes with no paths at all get no token.
    if (m_looked.parts.empty())
        return nullptr;
    std::vector<std::size_t>& same = m_formsByHash[hash];
    for (const std::size_t index : same) {
        if (m_forms[index].parts == m_looked.parts && m_forms[index].places == m_looked.places)
            return &m_forms[index].image;
    }
    // Past this count a name would not fit in 24 bits.
    if (m_forms.size() >= kMaxForms)
        return nullptr;
    // Example: form index 70000 gets name 70001, which is 0x011171 and so pixel (1, 17, 113).
    const auto name = static_cast<unsigned>(m_forms.size() + 1);
    QImage image(TokenWidth, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(static_cast<int>(name >> 16 & 0xFF), static_cast<int>(name >> 8 & 0xFF),
                              static_cast<int>(name & 0xFF)));
    // putFormsInPlace accepts an image only when its second pixel reads back as the bytes 0xFF, 0,
    // 0.
    image.setPixel(1, 0, kMarker);
    // Recorded before the push, so it equals the new form's index.
    same.push_back(m_forms.size());
    m_forms.push_back({m_looked.parts, m_looked.places, std::move(image)});
    return &m_forms.back().image;
}

// Writes one outline as PDF path operators in thirds of its box units. The current point is
// tracked because a quadratic's first control depends on where the previous step ended.
QByteArray PdfSharedOutlines::outlineContent(const QList<PathStep>& steps)
{
    QByteArray out;
    out.reserve(steps.size() * 24 + 8);
    // In thirds of a unit: the cubic that traces a quadratic has its controls two thirds of the way from each end
    // to the quadratic's one, which in thirds is start + 2 * control.
    double startX = 0, startY = 0, atX = 0, atY = 0;
    const auto endAt = [&](const PathPoint& end, const char* op) {
        atX = end.x;
        atY = end.y;
        appendPoint(out, 3.0 * atX, 3.0 * atY);
        out.append(op);
    };
    for (const PathStep& step : steps) {
        const auto& p = step.points;
        switch (step.kind) {
        case PathStep::Move:
            startX = p[0].x;
            startY = p[0].y;
            endAt(p[0], "m\n");
            break;
        case PathStep::Line:
            endAt(p[0], "l\n");
            break;
        // Example: start (0,0), control (3,6), end (6,0) gives controls (6,12) and (12,12) and end
        // (18,0), all in thirds.
        case PathStep::Quad:
            appendPoint(out, atX + 2.0 * p[0].x, atY + 2.0 * p[0].y);
            appendPoint(out, p[1].x + 2.0 * p[0].x, p[1].y + 2.0 * p[0].y);
            endAt(p[1], "c\n");
            break;
        case PathStep::Cubic:
            appendPoint(out, 3.0 * p[0].x, 3.0 * p[0].y);
            appendPoint(out, 3.0 * p[1].x, 3.0 * p[1].y);
            endAt(p[2], "c\n");
            break;
        // PDF's h returns the current point to the subpath's start, so the next quadratic must
        // start from there as well.
        case PathStep::Close:
            out.append("h\n");
            atX = startX;
            atY = startY;
            break;
        }
    }
    // One nonzero fill for all the subpaths together.
    out.append("f\n");
    return out;
}

bool PdfSharedOutlines::putFormsInPlace(QByteArray& pdf, QString& why)
{
    // No groups were made, so the file stays as Qt wrote it.
    if (m_forms.empty())
        return true;
    const auto fail = [&why](const char* reason) {
        why = QString::fromUtf8(reason);
        return false;
    };
    const QByteArrayView file(pdf);

    // The one cross-reference table Qt writes: "xref", "0 N", N entries, the trailer, startxref.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    qint64 tableAt = 0;
    if (startxref < 0 || parseNumber(file, startxref + 9, tableAt) < 0 || tableAt <= 0 || tableAt >= startxref ||
        !file.sliced(tableAt).startsWith("xref"))
        return fail("PDF 的交叉引用表不在预期的位置。");
    qint64 first = -1;
    qint64 count = 0;
    // Only one subsection starting at object 0 is accepted; its count is the number of objects Qt
    // wrote.
    qsizetype at = parseNumber(file, tableAt + 4, first);
    if (at >= 0)
        at = parseNumber(file, at, count);
    if (at < 0 || first != 0 || count < 1)
        return fail("PDF 的交叉引用表格式与预期不同。");
    const qsizetype trailerAt = pdf.indexOf("trailer", at);
    if (trailerAt < 0 || trailerAt > startxref)
        return fail("PDF 没有文件尾。");
    std::vector<qint64> offsets(static_cast<std::size_t>(count), -1);
    // Table entries begin on the line after "0 N".
    qsizetype line = pdf.indexOf('\n', at) + 1;
    for (qint64 i = 0; i < count; ++i) {
        const qsizetype lineEnd = pdf.indexOf('\n', line);
        // line is 0 when indexOf found no newline, since -1 + 1 = 0.
        if (line <= 0 || lineEnd < 0 || lineEnd > trailerAt)
            return fail("PDF 的交叉引用表不完整。");
        qint64 offset = 0;
        // Parsing is cut at the line's end, so a blank entry cannot take a number from the next
        // line.
        if (parseNumber(file.first(lineEnd), line, offset) < 0)
            return fail("PDF 的交叉引用表格式与预期不同。");
        // Only in-use entries get an offset; free ones stay -1 and are never read as objects.
        if (file.sliced(line, lineEnd - line).contains(" n"))
            offsets[static_cast<std::size_t>(i)] = offset;
        line = lineEnd + 1;
    }

    // The objects in the order they stand in the file, each up to the next.
    std::map<qint64, qint64> byOffset; // offset -> object number
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] >= 0)
            byOffset.emplace(offsets[i], static_cast<qint64>(i));
    }
    // Every object must lie before the table, since an object's text is taken to end at the next
    // object or at the table.
    if (byOffset.empty() || byOffset.rbegin()->first >= tableAt)
        return fail("PDF 的对象不在交叉引用表之前。");
    // An object's text runs from its offset to the next object's, whitespace included. Free or
    // out-of-range numbers give an empty view.
    const auto objectText = [&](qint64 number) -> QByteArrayView {
        if (number < 0 || number >= count || offsets[static_cast<std::size_t>(number)] < 0)
            return {};
        const auto found = byOffset.find(offsets[static_cast<std::size_t>(number)]);
        const auto next = std::next(found);
        const qint64 end = next == byOffset.end() ? tableAt : next->first;
        return file.sliced(found->first, end - found->first);
    };

    // A token: an image of the tokens' size whose second pixel is the marker; its first names the form.
    const QByteArray imageHead = "/Subtype /Image\n/Width " + QByteArray::number(TokenWidth) + "\n/Height 1\n";
    // formOf maps object numbers to form indices; tokenLength marks the tokens' separate length
    // objects, which are left out of the new file.
    std::vector<qint64> formOf(static_cast<std::size_t>(count), -1);
    std::vector<bool> placed(m_forms.size(), false);
    std::vector<bool> tokenLength(static_cast<std::size_t>(count), false);
    Unpacker unpacker;
    if (!unpacker.ready())
        return fail("无法读取 PDF 中的图像。");
    for (const auto& [offset, number] : byOffset) {
        const QByteArrayView object = objectText(number);
        if (!object.contains(imageHead) || !object.contains("/Filter /FlateDecode"))
            continue;
        const qsizetype lengthAt = object.indexOf("/Length ");
        const qsizetype streamAt = object.indexOf("stream\n");
        qint64 lengthObject = -1;
        qint64 length = -1;
        // "/Length 8 0 R" is read only as far as its first integer, the length object's number.
        if (lengthAt < 0 || streamAt < 0 || parseNumber(object, lengthAt + 8, lengthObject) < 0)
            continue;
        // Qt writes the length as an object of its own ("/Length 8 0 R").
        const QByteArrayView lengthText = objectText(lengthObject);
        // Example: a length object "9 0 obj 57 endobj" gives 57, the integer after "obj".
        const qsizetype lengthValueAt = lengthText.indexOf("obj");
        // The stream must end within the object's text; the 7 skips "stream\n".
        if (lengthValueAt < 0 || parseNumber(lengthText, lengthValueAt + 3, length) < 0 || length <= 0 ||
            streamAt + 7 + length > object.size())
            continue;
        // Three bytes per pixel for the two pixels, plus the spare byte unpack() needs to catch
        // excess.
        unsigned char pixels[3 * TokenWidth + 1];
        if (!unpacker.unpack(object.sliced(streamAt + 7, length), pixels, sizeof pixels, 3 * TokenWidth) ||
            pixels[3] != 0xFF || pixels[4] != 0 || pixels[5] != 0)
            continue;
        // The first pixel's bytes, red highest, give back the name set in token().
        const unsigned name = static_cast<unsigned char>(pixels[0]) << 16 | static_cast<unsigned char>(pixels[1]) << 8 |
                              static_cast<unsigned char>(pixels[2]);
        // An image with a name outside the forms is left as an ordinary image.
        if (name < 1 || name > m_forms.size())
            continue;
        formOf[static_cast<std::size_t>(number)] = name - 1;
        // The length object's text was found above, so its number is within the table.
        tokenLength[static_cast<std::size_t>(lengthObject)] = true;
        placed[name - 1] = true;
    }
    // Every form must have its token, or the rewrite stops with the file unchanged.
    if (std::find(placed.cbegin(), placed.cend(), false) != placed.cend())
        return fail("PDF 中缺少笔画的占位图。");

    // The trailer names how many objects there are: the outlines come after Qt's own.
    QByteArray trailer = file.sliced(trailerAt, startxref - trailerAt).toByteArray();
    const qsizetype sizeAt = trailer.indexOf("/Size ");
    qint64 size = 0;
    const qsizetype sizeEnd = sizeAt < 0 ? -1 : parseNumber(trailer, sizeAt + 6, size);
    if (sizeEnd < 0 || size != count)
        return fail("PDF 的文件尾格式与预期不同。");
    const qint64 total = count + static_cast<qint64>(m_outlines.size());
    trailer.replace(sizeAt + 6, sizeEnd - sizeAt - 6, QByteArray::number(total));

    QByteArray out;
    out.reserve(pdf.size() + pdf.size() / 2);
    // Everything before the first object, the file's header, is copied as is.
    out.append(file.first(byOffset.begin()->first));
    // Entries left at -1 are written as free in the new table.
    std::vector<qint64> newOffsets(static_cast<std::size_t>(total), -1);
    Deflater deflater;
    QByteArray data;
    QByteArray content;
    QByteArray resources;
    std::vector<std::size_t> named; // the outlines a form draws, each under its place in this list
    for (const auto& [offset, number] : byOffset) {
        if (tokenLength[static_cast<std::size_t>(number)])
            continue; // nothing refers to it any more: left out, free in the new table
        // Each object's new offset is taken before writing it, so the table points at its start.
        newOffsets[static_cast<std::size_t>(number)] = out.size();
        const qint64 formIndex = formOf[static_cast<std::size_t>(number)];
        if (formIndex < 0) {
            out.append(objectText(number));
            continue;
        }
        // In place of the token, over the unit square it was placed on as an image: each box in its place, its
        // outlines in their colours. Thousands of these, so written as briefly as the format allows.
        const Form& form = m_forms[static_cast<std::size_t>(formIndex)];
        content.clear();
        resources.clear();
        named.clear();
        // Scale 1, 1 and offset 0, 0 leave the box on the whole square, so no q, cm or Q is
        // written for it.
        const std::array<double, 4> wholeSquare{1, 1, 0, 0};
        // UINT32_MAX means no box has been opened yet.
        std::uint32_t box = UINT32_MAX;
        int color = -1;
        for (const Part& part : form.parts) {
            if (part.box != box) {
                if (box != UINT32_MAX && form.places[box] != wholeSquare)
                    content.append("Q ");
                box = part.box;
                // The colour is forgotten at each box, since a Q drops the colour set inside it.
                color = -1;
                if (form.places[box] != wholeSquare) {
                    const auto& [sx, sy, dx, dy] = form.places[box];
                    content.append("q ").append(compactDecimal(sx)).append(" 0 0 ").append(compactDecimal(sy));
                    content.append(' ').append(compactDecimal(dx)).append(' ').append(compactDecimal(dy));
                    content.append(" cm ");
                }
            }
            // The colour is written only when it changes. Example: 0xC8C8C8 gives 200 / 255 per
            // channel, ".784 .784 .784 rg".
            if (part.fillColor != color) {
                color = part.fillColor;
                for (const int shift : {16, 8, 0})
                    content.append(shortDecimal(((color >> shift) & 0xFF) / 255.0)).append(' ');
                content.append("rg ");
            }
            // Resource names follow first use within this form, in base 36: /O0 to /O9, then /Oa.
            // Each refers to object count + outline.
            auto name = std::find(named.cbegin(), named.cend(), part.outline);
            if (name == named.cend()) {
                named.push_back(part.outline);
                name = named.cend() - 1;
                resources.append("/O").append(QByteArray::number(static_cast<qulonglong>(name - named.cbegin()), 36));
                resources.append(' ').append(QByteArray::number(count + static_cast<qint64>(part.outline)));
                resources.append(" 0 R");
            }
            content.append("/O").append(QByteArray::number(static_cast<qulonglong>(name - named.cbegin()), 36));
            content.append(" Do ");
        }
        if (box != UINT32_MAX && form.places[box] != wholeSquare)
            content.append("Q ");
        content.chop(1);
        if (!deflater.pack(content, data))
            return fail("无法压缩笔画。");
        // The form keeps the token's object number, so every place that drew the token image now
        // draws the form. Its box, -1 to 2 on each axis, reaches one unit square past the square
        // on every side.
        out.append(QByteArray::number(number)).append(" 0 obj<</Subtype/Form/BBox[-1 -1 2 2]/Resources<</XObject<<");
        out.append(resources).append(">>>>/Filter/FlateDecode/Length ");
        out.append(QByteArray::number(data.size())).append(">>stream\n").append(data);
        out.append("\nendstream endobj\n");
    }
    // The outlines, each once: its space is the box in thirds of its units, y downwards, put on the unit square
    // with y upwards.
    const std::vector<QByteArray>& packed = m_packer.finish();
    if (packed.size() != m_outlines.size())
        return fail("无法压缩笔画。");
    for (std::size_t i = 0; i < m_outlines.size(); ++i) {
        const Outline& outline = m_outlines[i];
        // An outline's box is given in thirds, one box past it on each side. The matrix maps (0,0)
        // to (0,1) and (w,h) to (1,0), flipping y onto the unit square: for a box 100 wide, x = 50
        // units is 150 thirds and lands at 0.5.
        const double width = 3.0 * outline.boxWidth;
        const double height = 3.0 * outline.boxHeight;
        const qint64 number = count + static_cast<qint64>(i);
        newOffsets[static_cast<std::size_t>(number)] = out.size();
        out.append(QByteArray::number(number)).append(" 0 obj<</Subtype/Form/BBox[");
        out.append(QByteArray::number(-width)).append(' ').append(QByteArray::number(-height)).append(' ');
        out.append(QByteArray::number(2 * width)).append(' ').append(QByteArray::number(2 * height)).append("]");
        out.append("/Matrix[").append(decimal(1.0 / width)).append(" 0 0 ").append(decimal(-1.0 / height));
        out.append(" 0 1]/Filter/FlateDecode/Length ").append(QByteArray::number(packed[i].size()));
        out.append(">>stream\n").append(packed[i]).append("\nendstream endobj\n");
    }
    const qsizetype newTableAt = out.size();
    out.append("xref\n0 ").append(QByteArray::number(total)).append('\n');
    for (std::size_t i = 0; i < newOffsets.size(); ++i) {
        if (newOffsets[i] < 0) {
            // Object 0 heads the free list with generation 65535; each other free entry has
            // generation 0.
            out.append(i == 0 ? "0000000000 65535 f \n" : "0000000000 00000 f \n");
            continue;
        }
        // Each entry is ten padded digits, the generation and "n", 20 bytes with its line break.
        out.append(QByteArray::number(newOffsets[i]).rightJustified(10, '0')).append(" 00000 n \n");
    }
    out.append(trailer);
    out.append("startxref\n").append(QByteArray::number(newTableAt)).append("\n%%EOF\n");
    // pdf is replaced only here, so each failure above leaves it untouched.
    pdf = std::move(out);
    return true;
}

PdfSharedOutlines::PdfSharedOutlines() = default;
PdfSharedOutlines::~PdfSharedOutlines() = default;

// The thread starts running run() at once. m_thread is declared after the mutex, flags and lists,
// so they exist before it touches them.
PdfSharedOutlines::Packer::Packer() : m_thread([this] { run(); }) {}

PdfSharedOutlines::Packer::~Packer()
{
    // Joins the thread, so it never runs on into destroyed members.
    finish();
}

void PdfSharedOutlines::Packer::add(const QList<PathStep>& steps)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(steps);
    }
    // Notified after the lock is released, so the woken thread does not block on it straight away.
    m_ready.notify_one();
}

// The first call sets m_closing, wakes the thread and joins it. Join orders the thread's writes
// before the reads of m_failed and m_packed here, and later calls return the same list.
const std::vector<QByteArray>& PdfSharedOutlines::Packer::finish()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_ready.notify_one();
        m_thread.join();
        if (m_failed)
            m_packed.clear();
    }
    return m_packed;
}

// Swaps the waiting list out under the lock and packs outside it, so add() never waits on
// compression.
void PdfSharedOutlines::Packer::run()
{
    Deflater deflater;
    std::vector<QList<PathStep>> taken;
    QByteArray data;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
            // Reached only once closing with nothing waiting, so every added outline is packed
            // before finish() returns.
            if (m_waiting.empty())
                return;
            taken.swap(m_waiting);
        }
        for (const QList<PathStep>& steps : taken) {
            // A failed outline is still pushed, keeping the order, and m_failed makes finish()
            // drop the whole list.
            if (!deflater.pack(outlineContent(steps), data))
                m_failed = true;
            m_packed.push_back(data);
        }
        taken.clear();
    }
}
