/*
 * Builds each role's QFont from an ordered list of family names and a fixed pixel size; the three
 * public functions differ only in those two arguments.
 */
#include "workbench/WorkbenchFonts.h"

#include <QStringList>

namespace WorkbenchFonts {

namespace {
QFont font(const QStringList& families, int pixelSize)
{
    QFont result;
    result.setFamilies(families);
    // A pixel size fixes the text height in device pixels, whereas a point size would be scaled by
    // the screen's resolution.
    result.setPixelSize(pixelSize);
    return result;
}
} // namespace

QFont windowFont()
{
    return font({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                 QStringLiteral("Noto Sans CJK SC")},
                13);
}

QFont entryFont()
{
    return font({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")},
                16);
}

QFont statusFont()
{
    return font({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")}, 11);
}

} // namespace WorkbenchFonts
