#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

struct PathStep;
struct ShapePath;

// Filled outlines that a page draws many times, written once. A tracing sheet draws each stroke of a character
// again in every box of its stroke-order strip and in every copy: tens of thousands of outlines, most of them
// repeats. Qt's PDF writer has no way to write a drawing once and place it again, but it does so for images: each
// distinct group of outlines (a box of the strip, a grey copy) is drawn as a tiny token image that names it, which
// Qt writes once and places wherever it is drawn; afterwards each token's image is replaced by a form that draws the
// group's outlines in their colours, each outline itself a form written once, the placements kept.
class PdfSharedOutlines
{
public:
    PdfSharedOutlines();
    ~PdfSharedOutlines();
    PdfSharedOutlines(const PdfSharedOutlines&) = delete;
    PdfSharedOutlines& operator=(const PdfSharedOutlines&) = delete;

    // Filled paths (no outline pen), painted in their order, in a box of these units that goes to `rect`.
    struct Box
    {
        std::span<const ShapePath> paths;
        double boxWidth;
        double boxHeight;
        QRectF rect;
    };
    // The token for boxes painted one after another (a tracing row's stroke order and copies), to be drawn over
    // `whole`, which holds them all. The same paths in the same colours, boxes and places within `whole` give the
    // same image, which Qt writes once. None for no paths, or once the tokens' names run out (16 million groups):
    // such boxes are drawn as they are.
    const QImage* token(std::span<const Box> boxes, const QRectF& whole);

    // Replaces each token's image in the PDF by its form, renumbering nothing: the objects keep their numbers and
    // order, the cross-reference table is written anew. False, with the reason and the PDF as it was, when the file
    // is not laid out as Qt writes it or a token is missing from it.
    bool putFormsInPlace(QByteArray& pdf, QString& why);

    // The tokens' size in pixels: the first names the outline, the second (pure red) keeps Qt from writing the
    // image in grey.
    static constexpr int TokenWidth = 2;

private:
    // An outline's shape in its box, whatever its colour: written once, drawn by the forms of the tokens.
    struct Outline
    {
        QList<PathStep> steps; // held, so that the data another path shares with it names it
        double boxWidth;
        double boxHeight;
    };
    // The outlines written out and packed on a thread of their own while the pages are painted: thousands of
    // them, a kilobyte or two each, and the other core is idle meanwhile.
    class Packer
    {
    public:
        Packer();
        ~Packer();
        void add(const QList<PathStep>& steps);
        // Waits for the thread; the packed outlines in the order they came, or none if packing failed.
        const std::vector<QByteArray>& finish();

    private:
        void run();
        std::mutex m_mutex;
        std::condition_variable m_ready;
        std::vector<QList<PathStep>> m_waiting;
        bool m_closing = false;
        bool m_failed = false;
        std::vector<QByteArray> m_packed;
        std::thread m_thread;
    };
    struct Part
    {
        std::size_t outline;
        int fillColor;
        std::uint32_t box;
        bool operator==(const Part&) const = default;
    };
    struct Form
    {
        std::vector<Part> parts;
        // Where each box goes in the token's unit square, y upwards: x and y scale, x and y offset.
        std::vector<std::array<double, 4>> places;
        QImage image;
    };
    std::size_t outlineOf(const ShapePath& path, double boxWidth, double boxHeight);
    static QByteArray outlineContent(const QList<PathStep>& steps);
    static bool sameOutline(const Outline& outline, const ShapePath& path, double boxWidth, double boxHeight);

    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_outlinesByHash;
    // Paths that share their steps' data (a tracing sheet's strokes) are found without reading their points.
    std::unordered_map<const PathStep*, std::size_t> m_outlinesByData;
    std::vector<Outline> m_outlines;
    Packer m_packer;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_formsByHash;
    Form m_looked; // the group being looked up, kept to spare allocations per token
    std::vector<Form> m_forms;
};
