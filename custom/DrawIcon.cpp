// Draws Lumo's icon for the desktop's menus in the hicolor sizes: a practice square with 学 in it on a blue
// tile, the same square, colours and character as the splash picture (DrawFace.cpp).
// Run by hand when the icon should change: lumo-draw-icon FOLDER writes FOLDER/<n>x<n>/apps/lumo.png.
// Needs the Noto CJK fonts (fonts-noto-cjk).

#include "Pencil.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cstdio>

namespace {

const QColor Ink(0x2b, 0x3a, 0x4f);
const QColor Blue(0x2b, 0x57, 0x9a);
const QColor GridRed(0xc8, 0x3c, 0x32);
const QColor Paper(0xff, 0xfd, 0xf7);

// Everything is laid out on a 256-unit square and scaled to the size drawn. Small sizes leave out the fine
// lines, which would only blur into grey at a few pixels.
void drawIcon(QPainter& p, int size)
{
    const qreal scale = size / 256.0;
    const bool small = size <= 24;
    const bool tiny = size <= 16;
    p.scale(scale, scale);

    // The tile: a rounded square in the splash title's blue, lighter at the top.
    const QRectF tile = tiny ? QRectF(0, 0, 256, 256) : QRectF(8, 8, 240, 240);
    QLinearGradient tileFill(0, tile.top(), 0, tile.bottom());
    tileFill.setColorAt(0.0, Blue.lighter(135));
    tileFill.setColorAt(1.0, Blue);
    p.setPen(Qt::NoPen);
    p.setBrush(tileFill);
    p.drawRoundedRect(tile, 44, 44);

    // The practice square, with a soft shadow at sizes where it shows.
    const QRectF square = tiny ? QRectF(22, 22, 212, 212) : small ? QRectF(34, 34, 188, 188) : QRectF(44, 40, 168, 168);
    if (!small) {
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRect(square.translated(5, 7));
    }
    p.setBrush(Paper);
    p.drawRect(square);

    if (!small) {
        QPen dashed(GridRed.lighter(130), 3.0, Qt::DashLine);
        dashed.setDashPattern({3, 3});
        p.setPen(dashed);
        p.drawLine(QPointF(square.center().x(), square.top()), QPointF(square.center().x(), square.bottom()));
        p.drawLine(QPointF(square.left(), square.center().y()), QPointF(square.right(), square.center().y()));
        dashed.setColor(GridRed.lighter(160));
        p.setPen(dashed);
        p.drawLine(square.topLeft(), square.bottomRight());
        p.drawLine(square.topRight(), square.bottomLeft());
    }

    // The border, at least one pixel wide at every size.
    const qreal border = qMax(small ? 16.0 : 7.0, 1.0 / scale);
    p.setPen(QPen(GridRed, border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square.adjusted(border / 2, border / 2, -border / 2, -border / 2));

    QFont character(QStringLiteral("Noto Serif CJK SC"));
    character.setPixelSize(int(square.height() * (small ? 0.86 : 0.78)));
    character.setWeight(small ? QFont::Black : QFont::Bold);
    character.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(character);
    p.setPen(Ink);
    p.drawText(square.adjusted(0, -square.height() * 0.04, 0, 0), Qt::AlignCenter, QStringLiteral("学"));

    if (small)
        return;

    // A pencil across the lower right corner, point towards the character.
    drawPencil(p, QPointF(150, 200), -40, {60, 17, 24, 10, 12, false}, Ink);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-draw-icon FOLDER\n");
        return 2;
    }

    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        drawIcon(p, size);
        p.end();

        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = root.filePath(folder + QStringLiteral("/lumo.png"));
        if (!root.mkpath(folder) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "lumo-draw-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
