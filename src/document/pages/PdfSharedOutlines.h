#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

struct PathStep;
struct ShapePath;

// Filled outlines that a page draws many times, written once. A tracing sheet draws each stroke of a character
// again in every box of its stroke-order strip and in every copy: tens of thousands of outlines, most of them
// repeats. Qt's PDF writer has no way to write a drawing once and place it again, but it does so for images: each
// distinct outline is drawn as a tiny token image that names it, which Qt writes once and places wherever it
// is drawn; afterwards each token's image is replaced by a form that holds the outline, the placements kept.
class PdfSharedOutlines
{
public:
    // The token for a filled path (no outline pen) in a box of these units, to be drawn over the rectangle the
    // box goes to. The same path in the same box gives the same image, which Qt writes once. None once the
    // tokens' names run out (16 million outlines): such a path is drawn as it is.
    const QImage* token(const ShapePath& path, double boxWidth, double boxHeight);

    // Replaces each token's image in the PDF by its form, renumbering nothing: the objects keep their numbers and
    // order, the cross-reference table is written anew. False, with the reason and the PDF as it was, when the file
    // is not laid out as Qt writes it or a token is missing from it.
    bool putFormsInPlace(QByteArray& pdf, QString& why) const;

    // The tokens' size in pixels: the first names the outline, the second (pure red) keeps Qt from writing the
    // image in grey.
    static constexpr int TokenWidth = 2;

private:
    // An outline's shape in its box, whatever its colour: written once, drawn by a small form per colour.
    struct Outline
    {
        QList<PathStep> steps; // held, so that the data another path shares with it names it
        double boxWidth;
        double boxHeight;
        QByteArray content; // the drawing operators, uncompressed, in thirds of the box's units
    };
    struct Form
    {
        std::size_t outline;
        int fillColor;
        QImage image;
    };
    static QByteArray outlineContent(const ShapePath& path);
    static bool sameOutline(const Outline& outline, const ShapePath& path, double boxWidth, double boxHeight);

    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_outlinesByHash;
    // Paths that share their steps' data (a tracing sheet's strokes) are found without reading their points.
    std::unordered_map<const PathStep*, std::size_t> m_outlinesByData;
    std::vector<Outline> m_outlines;
    std::unordered_map<std::uint64_t, std::size_t> m_formsByOutlineAndColor;
    std::vector<Form> m_forms;
};
