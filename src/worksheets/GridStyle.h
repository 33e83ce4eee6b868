#pragma once

#include <QString>

#include <optional>

// How the writing-grid sheets look: the size of their boxes, the guide lines in them, the band their pinyin is
// written on and the grey copies of 生字描红. Chosen in the print preview, kept in the settings file as text, given
// to lumo-worksheet as --box, --guide, --band and --copies; the texts are the same everywhere and read here only.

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
    static constexpr int DefaultCopies = 3;
    static constexpr int MinCopies = 1;
    static constexpr int MaxCopies = 6;

    int box = DefaultBox; // millimetres, one of GridGeometry::BoxSizes
    PinyinBand band = PinyinBand::Plain;
    BoxGuides guides = BoxGuides::Tian;
    int copies = DefaultCopies; // 生字描红: grey copies to trace after the model, MinCopies to MaxCopies

    bool operator==(const GridStyle&) const = default;
};

// "12", "15" or "18"; nothing for any other text.
std::optional<int> ParseGridBox(const QString& text);
// "plain" or "lines"; nothing for any other text.
std::optional<PinyinBand> ParsePinyinBand(const QString& text);
// "tian" or "mi"; nothing for any other text.
std::optional<BoxGuides> ParseBoxGuides(const QString& text);
// A whole number from MinCopies to MaxCopies; nothing for any other text.
std::optional<int> ParseTracingCopies(const QString& text);
QString GridBoxText(int millimetres);
QString TracingCopiesText(int copies);
QString PinyinBandText(PinyinBand band);
QString BoxGuidesText(BoxGuides guides);
// The style kept as these texts; a missing or unknown text keeps its part's default.
GridStyle GridStyleFromTexts(const QString& box, const QString& band, const QString& guides = {},
                             const QString& copies = {});
