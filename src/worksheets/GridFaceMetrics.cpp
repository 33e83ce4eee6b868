#include "worksheets/GridFaceMetrics.h"

#include <QList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
struct PinyinFaceWidths
{
    const char16_t* name;
    bool measured;
    std::vector<int> advances; // thousandths of an em, one per PinyinWidthCharacters entry
};

#include "GridFaceMetrics.inc"

constexpr int kEm = 1000;

int advanceOf(const PinyinFaceWidths* face, char32_t c)
{
    if (!face || !face->measured)
        return kEm;
    const auto found = std::lower_bound(std::begin(PinyinWidthCharacters), std::end(PinyinWidthCharacters), c);
    if (found == std::end(PinyinWidthCharacters) || *found != c)
        return kEm;
    return face->advances[static_cast<size_t>(found - std::begin(PinyinWidthCharacters))];
}
} // namespace

int PinyinTextTwips(QStringView text, const QString& face, int halfPoints)
{
    const PinyinFaceWidths* widths = nullptr;
    for (const PinyinFaceWidths& known : PinyinFaces) {
        if (face == QStringView(known.name))
            widths = &known;
    }
    long long thousandths = 0;
    for (const char32_t c : text.toUcs4())
        thousandths += advanceOf(widths, c);
    // thousandths of an em at halfPoints / 2 points, twenty twips a point
    const long long scaled = thousandths * halfPoints;
    return static_cast<int>((scaled + 99) / 100);
}

int CharacterLineTwips(int halfPoints)
{
    return (CharacterLineHeight * halfPoints + 99) / 100;
}
