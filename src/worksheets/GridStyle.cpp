#include "worksheets/GridStyle.h"

#include "worksheets/GridSheetLayout.h"

#include <algorithm>
#include <iterator>

namespace {
const QString kPlain = QStringLiteral("plain");
const QString kLines = QStringLiteral("lines");
const QString kTian = QStringLiteral("tian");
const QString kMi = QStringLiteral("mi");
} // namespace

std::optional<int> ParseGridBox(const QString& text)
{
    for (const int size : GridGeometry::BoxSizes) {
        if (text == QString::number(size))
            return size;
    }
    return std::nullopt;
}

std::optional<PinyinBand> ParsePinyinBand(const QString& text)
{
    if (text == kPlain)
        return PinyinBand::Plain;
    if (text == kLines)
        return PinyinBand::FourLines;
    return std::nullopt;
}

std::optional<BoxGuides> ParseBoxGuides(const QString& text)
{
    if (text == kTian)
        return BoxGuides::Tian;
    if (text == kMi)
        return BoxGuides::Mi;
    return std::nullopt;
}

std::optional<int> ParseTracingCopies(const QString& text)
{
    for (int copies = GridStyle::MinCopies; copies <= GridStyle::MaxCopies; ++copies) {
        if (text == QString::number(copies))
            return copies;
    }
    return std::nullopt;
}

QString TracingCopiesText(int copies)
{
    return QString::number(copies);
}

QString BoxGuidesText(BoxGuides guides)
{
    return guides == BoxGuides::Mi ? kMi : kTian;
}

QString GridBoxText(int millimetres)
{
    return QString::number(millimetres);
}

QString PinyinBandText(PinyinBand band)
{
    return band == PinyinBand::FourLines ? kLines : kPlain;
}

GridStyle GridStyleFromTexts(const QString& box, const QString& band, const QString& guides, const QString& copies)
{
    GridStyle style;
    style.box = ParseGridBox(box.trimmed()).value_or(GridStyle::DefaultBox);
    style.band = ParsePinyinBand(band.trimmed()).value_or(PinyinBand::Plain);
    style.guides = ParseBoxGuides(guides.trimmed()).value_or(BoxGuides::Tian);
    style.copies = ParseTracingCopies(copies.trimmed()).value_or(GridStyle::DefaultCopies);
    return style;
}
