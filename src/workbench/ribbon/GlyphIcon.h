#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// A square picture with one character on a coloured tile: the ribbon's buttons need pictures and
// the program ships no image files of its own.
QIcon GlyphIcon(const QString& glyph, const QColor& tile, int size = 32);
// A plain coloured tile (the colour buttons of the quick-access row).
QIcon ColourIcon(const QColor& tile, int size = 16);
