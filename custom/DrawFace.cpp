// Draws the splash picture Custom/face.png (614 x 437, the splash window's client area at 96 dpi).
// Run by hand when the picture should change: lumo-draw-face OUTPUT.png
// Needs the Noto CJK and DejaVu fonts (fonts-noto-cjk, fonts-dejavu-core).

#include "Pencil.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Every drawing function lays out against these two sizes; the bottom band, for example, spans y =
// 437 - 52 = 385 to 437.
constexpr int Width = 614;
constexpr int Height = 437;

const QColor Ink(0x2b, 0x3a, 0x4f);
const QColor Blue(0x2b, 0x57, 0x9a);
const QColor GridRed(0xc8, 0x3c, 0x32);
const QColor Paper(0xff, 0xfd, 0xf7);

// Sizes are pixel sizes, not point sizes, so each number maps straight onto the 614 x 437 image;
// hinting is turned off.
QFont font(const char* family, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void drawBackground(QPainter& p)
{
    // Three stops: near white at the top, darkening from three quarters of the height down to the
    // bottom edge.
    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0.0, QColor(0xfa, 0xfb, 0xfd));
    sky.setColorAt(0.75, QColor(0xe4, 0xe9, 0xf0));
    sky.setColorAt(1.0, QColor(0xd3, 0xda, 0xe4));
    p.fillRect(0, 0, Width, Height, sky);

    // Soft light behind the practice square.
    QRadialGradient glow(QPointF(170, 190), 210);
    // Centred near the middle of the practice square that main places at 78..262 by 116..300,
    // fading to transparent at radius 210; filling the whole image lays the light over the sky.
    glow.setColorAt(0.0, QColor(255, 255, 255, 230));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, Width, Height, glow);

    // The bottom band.
    QLinearGradient band(0, Height - 52, 0, Height);
    // The band covers the same 52 pixels that drawFooter uses for its text rectangles.
    band.setColorAt(0.0, QColor(0xc9, 0xd1, 0xdc));
    band.setColorAt(1.0, QColor(0xb7, 0xc0, 0xcd));
    p.fillRect(0, Height - 52, Width, 52, band);
    // A darker line on the band's top edge and a translucent white one a pixel below give the edge
    // a bevel.
    p.setPen(QPen(QColor(0xa3, 0xad, 0xbb), 1));
    p.drawLine(0, Height - 52, Width, Height - 52);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawLine(0, Height - 51, Width, Height - 51);

    // A thin frame, since the window has no border of its own.
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb4), 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the one-pixel pen covers the outermost row and column exactly
    // instead of straddling the image edge.
    p.drawRect(QRectF(0.5, 0.5, Width - 1, Height - 1));
}

// Four lines and three spaces, as pinyin is written in exercise books.
void drawPinyinLines(QPainter& p, const QRectF& box, const QString& pinyin)
{
    p.setBrush(Paper);
    p.setPen(Qt::NoPen);
    p.drawRect(box);
    // Four lines bound three equal spaces; with the 54-pixel box from main, step is 18 and the
    // lines fall at y = 46, 64, 82 and 100.
    const qreal step = box.height() / 3.0;
    for (int i = 0; i < 4; ++i) {
        // The outer two lines are full GridRed at 1.6 pixels, the inner two lighter at 1.0.
        p.setPen(QPen(i == 0 || i == 3 ? GridRed : GridRed.lighter(135), i == 0 || i == 3 ? 1.6 : 1.0));
        const qreal y = box.top() + i * step;
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    p.setPen(Ink);
    // For step 18 the pixel size is int(37.8) = 37.
    p.setFont(font("DejaVu Sans", int(step * 2.1)));
    // The baseline sits on the third line, the tone mark reaches into the top space.
    const QFontMetricsF metrics(p.font());
    const qreal x = box.center().x() - metrics.horizontalAdvance(pinyin) / 2.0;
    p.drawText(QPointF(x, box.top() + 2 * step), pinyin);
}

// The practice square with its dashed cross and diagonals, and one character in it.
void drawPracticeSquare(QPainter& p, const QRectF& box, const QString& character)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    // The shadow goes down first, 4 right and 5 down, so the paper drawn next hides all but its
    // overhang.
    p.drawRect(box.translated(4, 5));
    p.setBrush(Paper);
    p.drawRect(box);

    QPen dashed(GridRed.lighter(130), 1.2, Qt::DashLine);
    // Dash and gap of 4 each, in Qt's units of the pen width.
    dashed.setDashPattern({4, 4});
    p.setPen(dashed);
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    dashed.setColor(GridRed.lighter(160));
    p.setPen(dashed);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());

    // The solid border comes after the dashed guides so it covers their ends at the box edge.
    p.setPen(QPen(GridRed, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);

    p.setPen(Ink);
    // For the 184-pixel box from main this gives int(143.52) = 143.
    p.setFont(font("Noto Serif CJK SC", int(box.height() * 0.78), QFont::Bold));
    // The text rectangle is raised by 4% of the height, about 7 pixels here, before the character
    // is centred in it.
    p.drawText(box.adjusted(0, -box.height() * 0.04, 0, 0), Qt::AlignCenter, character);
}

void drawTitle(QPainter& p)
{
    p.setPen(Blue);
    p.setFont(font("DejaVu Sans", 64, QFont::Bold));
    p.drawText(QPointF(330, 150), QStringLiteral("Lumo"));

    // An orange rule under the title, the colour of the pencil body.
    p.setPen(QPen(QColor(0xf0, 0xa8, 0x30), 3));
    p.drawLine(QPointF(333, 168), QPointF(560, 168));

    p.setPen(Ink);
    p.setFont(font("Noto Sans CJK SC", 24, QFont::Bold));
    p.drawText(QPointF(332, 208), QStringLiteral("词语与多音字练习卷"));
    p.setFont(font("Noto Sans CJK SC", 15));
    p.setPen(Ink.lighter(140));
    p.drawText(QPointF(333, 240), QStringLiteral("录入词语，一键生成带拼音的练习卷"));
    p.drawText(QPointF(333, 264), QStringLiteral("给小学语文课堂的好帮手"));
}

void drawFooter(QPainter& p)
{
    p.setFont(font("Noto Sans CJK SC", 13));
    p.setPen(Ink);
    // Both footer texts sit in 300-pixel rectangles in the bottom band, 24 pixels in from the left
    // and right edges.
    p.drawText(QRectF(24, Height - 52, 300, 52), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("正在启动……"));
    p.setPen(Ink.lighter(150));
    p.drawText(QRectF(Width - 324, Height - 52, 300, 52), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("单击图片即可跳过"));
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before QGuiApplication is built so the tool runs without a display; fonts and text
    // drawing need that application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A wrong argument count exits with 2, a failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-draw-face OUTPUT.png\n");
        return 2;
    }

    // No alpha channel: drawBackground fills every pixel.
    QImage face(Width, Height, QImage::Format_RGB32);
    // 96 / 0.0254 = 3779.5, rounded to 3780 dots per metre.
    face.setDotsPerMeterX(3780); // 96 dpi
    face.setDotsPerMeterY(3780);
    QPainter p(&face);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // Later steps paint over earlier ones, so the background comes first and the texts last.
    drawBackground(p);
    drawPinyinLines(p, QRectF(78, 46, 184, 54), QStringLiteral("xué"));
    drawPracticeSquare(p, QRectF(78, 116, 184, 184), QStringLiteral("学"));
    // Point at (226, 352), body tilted 12 degrees up to the right: length 128, thickness 15, cone
    // 28, ferrule 14, eraser 16, with shadow.
    drawPencil(p, QPointF(226, 352), -12, {128, 15, 28, 14, 16, true}, Ink);
    drawTitle(p);
    drawFooter(p);
    // The painter must end before the image is saved.
    p.end();

    if (!face.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "lumo-draw-face: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
