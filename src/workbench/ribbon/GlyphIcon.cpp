/*
 * Draws ribbon icons at run time: a rounded tile in the given colour, with one bold white
 * character centred on it when a glyph is given. The result is wrapped in a QIcon.
 */
#include "workbench/ribbon/GlyphIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace {
QPixmap tilePixmap(const QColor& tile, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(tile.darker(130));
    painter.setBrush(tile);
    // The radius is one sixth of the side, about 5.3 pixels at size 32. The half-pixel inset keeps
    // the one-pixel darker outline inside the pixmap.
    const qreal radius = size / 6.0;
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
    return pixmap;
}
} // namespace

QIcon GlyphIcon(const QString& glyph, const QColor& tile, int size)
{
    QPixmap pixmap = tilePixmap(tile, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    // The glyph height is five eighths of the side, in integer maths: 32 gives 20 pixels and 16
    // gives 10.
    font.setPixelSize(size * 5 / 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    // Painting is ended before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon ColourIcon(const QColor& tile, int size)
{
    return QIcon(tilePixmap(tile, size));
}
