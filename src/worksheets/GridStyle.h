#pragma once

#include <QString>

#include <optional>

// How the writing-grid sheets look: the size of their boxes, the guide lines in them and the band their pinyin is
// written on. Chosen in the print preview, kept in the settings file as text, given to lumo-worksheet as --box,
// --guide and --band; the texts are the same everywhere and read here only.

enum class PinyinBand
{
    Plain,    // the pinyin over the boxes, no lines
    FourLines // 四线三格: four light lines, the pinyin's baseline on the third
};

enum class BoxGuides
{
    Tian, // 田字格: the dashed centre cross
    Mi    // 米字格: the cross and the two diagonals, dashed
};

struct GridStyle
{
    static constexpr int DefaultBox = 15;

    int box = DefaultBox; // millimetres, one of GridGeometry::BoxSizes
    PinyinBand band = PinyinBand::Plain;
    BoxGuides guides = BoxGuides::Tian;

    bool operator==(const GridStyle&) const = default;
};

// "12", "15" or "18"; nothing for any other text.
std::optional<int> ParseGridBox(const QString& text);
// "plain" or "lines"; nothing for any other text.
std::optional<PinyinBand> ParsePinyinBand(const QString& text);
// "tian" or "mi"; nothing for any other text.
std::optional<BoxGuides> ParseBoxGuides(const QString& text);
QString GridBoxText(int millimetres);
QString PinyinBandText(PinyinBand band);
QString BoxGuidesText(BoxGuides guides);
// The style kept as these texts; a missing or unknown text keeps its part's default.
GridStyle GridStyleFromTexts(const QString& box, const QString& band, const QString& guides = {});
