#include "document/DocumentData.h"
#include "document/WordDocument.h"
#include "document/pages/PdfSharedOutlines.h"
#include "document/pages/PdfWriter.h"
#include "worksheets/GridStyle.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTracing = 4;

// 生字描红 of a few characters, their strokes in the strip and in the copies.
QByteArray tracingPdf(bool shareOutlines)
{
    TExport_Word exporter(u"永远，飞"_s, etCiYu);
    exporter.setDocumentFormat(DocumentFormat::InMemory);
    exporter.setGridStyle({15, PinyinBand::Plain, BoxGuides::Tian, 3});
    RunWorksheet(exporter, kTracing);
    PdfWriter writer(exporter.document());
    writer.setShareOutlines(shareOutlines);
    const QByteArray pdf = writer.toByteArray();
    EXPECT_FALSE(pdf.isEmpty()) << writer.errorString().toStdString();
    return pdf;
}

struct Raster
{
    int width = 0;
    int height = 0;
    QByteArray pixels; // one grey byte each
    QByteArray errors; // what the renderer said of the file
};

// The first page as poppler draws it, in grey at 100 dpi.
Raster render(const QString& pdftoppm, const QByteArray& pdf)
{
    QProcess process;
    process.start(pdftoppm, {u"-r"_s, u"100"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-gray"_s, u"-"_s});
    process.write(pdf);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    Raster raster;
    raster.errors = process.readAllStandardError();
    const QByteArray pgm = process.readAllStandardOutput();
    // "P5\nW H\n255\n" and the pixels.
    const QList<QByteArray> head = pgm.left(64).split('\n');
    if (head.size() < 4 || head[0] != "P5")
        return raster;
    const QList<QByteArray> size = head[1].split(' ');
    raster.width = size.value(0).toInt();
    raster.height = size.value(1).toInt();
    raster.pixels = pgm.right(static_cast<qsizetype>(raster.width) * raster.height);
    return raster;
}

// A token for paths alone in a box of these units, drawn over a square.
const QImage* tokenOf(PdfSharedOutlines& outlines, std::span<const ShapePath> paths, double boxWidth)
{
    const PdfSharedOutlines::Box box{paths, boxWidth, 1024, QRectF(0, 0, 10, 10)};
    return outlines.token({&box, 1}, box.rect);
}

ShapePath square(int color)
{
    ShapePath path;
    path.fillColor = color;
    path.moveTo(0, 0).lineTo(512, 0).quadTo(512, 512, 0, 512).close();
    return path;
}

} // namespace

// Each stroke outline goes into the file once, however often the strip and the copies draw it, and the page looks
// as it does with every outline drawn where it stands: the same ink in the same places, the same text.
TEST(PdfSharedOutlinesTest, RepeatedOutlinesAreWrittenOnceAndDrawTheSamePage)
{
    const QByteArray shared = tracingPdf(true);
    const QByteArray drawn = tracingPdf(false);
    ASSERT_FALSE(shared.isEmpty());
    ASSERT_FALSE(drawn.isEmpty());
    // 永, 远 and 飞 have 5, 7 and 3 strokes: each outline once, in whichever colours and boxes it is drawn.
    EXPECT_EQ(shared.count("/Matrix["), 5 + 7 + 3);
    EXPECT_EQ(drawn.count("/Subtype/Form"), 0);
    EXPECT_EQ(shared.count("/Subtype /Image"), 0) << "a token was left in the file";

    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const Raster a = render(pdftoppm, shared);
    const Raster b = render(pdftoppm, drawn);
    EXPECT_TRUE(a.errors.isEmpty()) << a.errors.toStdString();
    ASSERT_GT(a.width, 0);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    qsizetype ink = 0;
    qsizetype differ = 0;
    for (qsizetype i = 0; i < a.pixels.size(); ++i) {
        const int x = static_cast<unsigned char>(a.pixels[i]);
        const int y = static_cast<unsigned char>(b.pixels[i]);
        ink += y < 240 ? 1 : 0;
        differ += std::abs(x - y) > 64 ? 1 : 0;
    }
    // Only the smoothing of some edge pixels may differ; an outline flipped, shifted or in the wrong colour
    // moves thousands.
    ASSERT_GT(ink, 5000);
    EXPECT_LT(differ, ink / 50) << differ << " of " << ink << " inked pixels differ";
}

// A file that lacks a token (Qt wrote it in another way) is refused as it was: a sheet with grey squares where
// the strokes should be must never reach a printer.
TEST(PdfSharedOutlinesTest, AFileWithoutItsTokensIsLeftAsItWas)
{
    const ShapePath path = square(0x202020);
    PdfSharedOutlines outlines;
    ASSERT_NE(tokenOf(outlines, {&path, 1}, 1024), nullptr);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawLine(0, 0, 100, 100);
    }
    QByteArray pdf = buffer.buffer();
    const QByteArray before = pdf;
    QString why;
    EXPECT_FALSE(outlines.putFormsInPlace(pdf, why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(pdf, before);

    QByteArray broken = "%PDF-1.4\nnot a file Qt wrote\n";
    EXPECT_FALSE(outlines.putFormsInPlace(broken, why));
    EXPECT_EQ(broken, "%PDF-1.4\nnot a file Qt wrote\n");
}

// The same outlines in another colour, order, box or place are another token; the same in the same are the same.
TEST(PdfSharedOutlinesTest, ATokenNamesItsOutlinesInTheirColoursBoxesAndPlaces)
{
    PdfSharedOutlines outlines;
    const ShapePath dark = square(0x202020);
    const ShapePath darkAgain = square(0x202020);
    const ShapePath light = square(0xC8C8C8);
    const QImage* first = tokenOf(outlines, {&dark, 1}, 1024);
    ASSERT_NE(first, nullptr);
    const qint64 key = first->cacheKey();
    EXPECT_EQ(tokenOf(outlines, {&darkAgain, 1}, 1024)->cacheKey(), key);
    EXPECT_NE(tokenOf(outlines, {&light, 1}, 1024)->cacheKey(), key);
    EXPECT_NE(tokenOf(outlines, {&dark, 1}, 2048)->cacheKey(), key);

    // A box of the stroke order: the earlier stroke light, the new one dark, painted in that order.
    const std::vector<ShapePath> lightThenDark = {light, dark};
    const std::vector<ShapePath> darkThenLight = {dark, light};
    const std::vector<ShapePath> lightThenDarkAgain = {square(0xC8C8C8), square(0x202020)};
    const qint64 group = tokenOf(outlines, lightThenDark, 1024)->cacheKey();
    EXPECT_NE(group, key);
    EXPECT_EQ(tokenOf(outlines, lightThenDarkAgain, 1024)->cacheKey(), group);
    EXPECT_NE(tokenOf(outlines, darkThenLight, 1024)->cacheKey(), group);
    EXPECT_EQ(tokenOf(outlines, {}, 1024), nullptr);

    // Two boxes side by side, anywhere on the page: one token; the second box elsewhere in it, another.
    const auto row = [&](double left, double gap) {
        const std::array<PdfSharedOutlines::Box, 2> boxes{
            PdfSharedOutlines::Box{{&dark, 1}, 1024, 1024, QRectF(left, 50, 10, 10)},
            PdfSharedOutlines::Box{{&light, 1}, 1024, 1024, QRectF(left + 10 + gap, 50, 10, 10)}};
        return outlines.token(boxes, boxes[0].rect.united(boxes[1].rect))->cacheKey();
    };
    const qint64 pair = row(0, 0);
    EXPECT_EQ(row(300, 0), pair);
    EXPECT_NE(row(0, 5), pair);
}
