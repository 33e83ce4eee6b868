#include "document/pages/PdfWriter.h"

#include "document/pages/PageLayout.h"
#include "document/pages/PdfSharedOutlines.h"
#include "document/pages/PdfTextMap.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {
// Devices of this resolution or finer are paper (Lumo's PDF, printers): a point there may move to a whole device
// unit unseen. A screen's preview keeps its fractions, which its smoothing shows.
constexpr double kWholeUnitsFromDpi = 600.0;
// Where a box goes on a device for print: its edges on whole device units.
QRectF wholeRect(const QRectF& rect)
{
    return QRectF(std::round(rect.left()), std::round(rect.top()), std::round(rect.width()),
                  std::round(rect.height()));
}

bool fillOnly(const ShapePath& path)
{
    return path.strokeColor == ShapePath::NoColor && path.fillColor != ShapePath::NoColor;
}

bool fillsOnly(const CellShape& shape)
{
    return shape.boxWidth > 0 && shape.boxHeight > 0 && !shape.paths.empty() &&
           std::all_of(shape.paths.begin(), shape.paths.end(), fillOnly);
}

} // namespace

PdfWriter::PdfWriter(const WordDocument& document) : m_document(document) {}

PagePainter::PagePainter(const PageLayout& layout) : m_layout(layout) {}

const QGlyphRun& PagePainter::run(size_t font, const QString& text)
{
    Face& face = m_faces[font];
    const auto found = face.runs.constFind(text);
    if (found != face.runs.constEnd())
        return *found;
    // One glyph per character: the worksheets hold Chinese characters, pinyin with its tone marks precomposed,
    // digits and Latin letters, none of which a shaper would join or reorder.
    const QList<quint32> glyphs = face.raw.glyphIndexesForString(text);
    const QList<QPointF> advances = face.raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF at;
    for (const QPointF& advance : advances) {
        positions.append(at);
        at += advance;
    }
    QGlyphRun glyphRun;
    glyphRun.setRawFont(face.raw);
    glyphRun.setGlyphIndexes(glyphs);
    glyphRun.setPositions(positions);
    return *face.runs.insert(text, glyphRun);
}

void PagePainter::paintShape(QPainter& painter, const QTransform& toDevice, bool wholeUnits, const QRectF& rect,
                              const CellShape& shape)
{
    if (shape.boxWidth <= 0 || shape.boxHeight <= 0)
        return;
    const QTransform toPage = QTransform::fromTranslate(rect.left(), rect.top())
                                  .scale(rect.width() / shape.boxWidth, rect.height() / shape.boxHeight) *
                              toDevice;
    // On a page for print every point goes to a whole device unit (a 720th of an inch in Lumo's PDF, far finer
    // than a printer's dot): Qt writes a whole number in a few digits where a fraction takes ten, and the stroke
    // outlines of a tracing sheet are millions of points.
    const auto at = [&](const PathPoint& p) {
        const QPointF onDevice = toPage.map(QPointF(p.x, p.y));
        return wholeUnits ? QPointF(std::round(onDevice.x()), std::round(onDevice.y())) : onDevice;
    };
    for (auto it = shape.paths.begin(); it != shape.paths.end(); ++it) {
        const ShapePath& path = *it;
        if (m_shared && fillOnly(path)) {
            // The filled paths that follow one another go as one token.
            const auto runEnd = std::find_if_not(it, shape.paths.end(), fillOnly);
            const QRectF onDevice = toDevice.mapRect(rect);
            const PdfSharedOutlines::Box box{std::span<const ShapePath>(&*it, static_cast<std::size_t>(runEnd - it)),
                                             shape.boxWidth, shape.boxHeight,
                                             wholeUnits ? wholeRect(onDevice) : onDevice};
            if (drawToken(painter, {&box, 1}, wholeUnits)) {
                it = runEnd - 1;
                continue;
            }
        }
        QPainterPath outline;
        outline.setFillRule(Qt::WindingFill);
        for (const PathStep& step : path.steps) {
            switch (step.kind) {
            case PathStep::Move:
                outline.moveTo(at(step.points[0]));
                break;
            case PathStep::Line:
                outline.lineTo(at(step.points[0]));
                break;
            case PathStep::Quad:
                outline.quadTo(at(step.points[0]), at(step.points[1]));
                break;
            case PathStep::Cubic:
                outline.cubicTo(at(step.points[0]), at(step.points[1]), at(step.points[2]));
                break;
            case PathStep::Close:
                outline.closeSubpath();
                break;
            }
        }
        if (path.fillColor != ShapePath::NoColor)
            painter.fillPath(outline, QColor(QRgb(path.fillColor)));
        if (path.strokeColor != ShapePath::NoColor) {
            QPen pen(QColor(QRgb(path.strokeColor)), path.strokeWidth * toDevice.m11(), Qt::SolidLine, Qt::FlatCap);
            if (path.dash == ShapePath::Dash::Dashed)
                pen.setDashPattern({4.0, 3.0}); // DrawingML's "dash", in widths of the line
            painter.strokePath(outline, pen);
        }
    }
}

bool PagePainter::drawToken(QPainter& painter, std::span<const PdfSharedOutlines::Box> boxes, bool wholeUnits)
{
    // Over a rectangle holding all the boxes; on a device for print as wide as whole pixels of the token (a 720th
    // of an inch more at most), so that Qt writes its placement in short whole numbers.
    QRectF whole;
    for (const PdfSharedOutlines::Box& box : boxes)
        whole = whole.isNull() ? box.rect : whole.united(box.rect);
    if (wholeUnits) {
        const double step = PdfSharedOutlines::TokenWidth;
        whole.setWidth(std::ceil(whole.width() / step) * step);
    }
    const QImage* token = m_shared->token(boxes, whole);
    if (token)
        painter.drawImage(whole, *token);
    return token != nullptr;
}

std::vector<QLineF> PagePainter::joinedLines(std::vector<QLineF> lines)
{
    // Each level line as (y, left, right), each upright one as (x, top, bottom): sorted, the runs that touch
    // are one line.
    struct Span
    {
        double at, from, to;
        bool operator<(const Span& other) const
        {
            return at != other.at ? at < other.at : from < other.from;
        }
    };
    std::vector<Span> level;
    std::vector<Span> upright;
    std::vector<QLineF> joined;
    for (const QLineF& line : lines) {
        if (line.y1() == line.y2())
            level.push_back({line.y1(), std::min(line.x1(), line.x2()), std::max(line.x1(), line.x2())});
        else if (line.x1() == line.x2())
            upright.push_back({line.x1(), std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2())});
        else
            joined.push_back(line);
    }
    const auto join = [&joined](std::vector<Span>& spans, bool isLevel) {
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 0; i < spans.size();) {
            Span run = spans[i];
            for (++i; i < spans.size() && spans[i].at == run.at && spans[i].from <= run.to; ++i)
                run.to = std::max(run.to, spans[i].to);
            joined.push_back(isLevel ? QLineF(run.from, run.at, run.to, run.at) : QLineF(run.at, run.from, run.at, run.to));
        }
    };
    join(level, true);
    join(upright, false);
    return joined;
}

void PagePainter::paintRules(QPainter& painter, const QTransform& toDevice, bool wholeUnits, int index)
{
    const PageLayout::Page& page = m_layout.pages()[static_cast<size_t>(index)];
    const double width = PageLayout::RuleWidth * toDevice.m11();
    std::vector<QLineF> lines;
    const auto onDevice = [&](const QLineF& line) {
        const QLineF mapped = toDevice.map(line);
        return wholeUnits ? QLineF(std::round(mapped.x1()), std::round(mapped.y1()), std::round(mapped.x2()),
                                   std::round(mapped.y2()))
                          : mapped;
    };
    const auto draw = [&](const QPen& pen, bool join) {
        if (lines.empty())
            return;
        if (join)
            lines = joinedLines(std::move(lines));
        painter.setPen(pen);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        lines.clear();
    };
    for (const QLineF& line : page.rules)
        lines.push_back(onDevice(line));
    draw(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap), true);
    // The lines of one colour (all of a sheet's, as it happens) in one call, like the black ones.
    for (size_t i = 0; i < page.colouredRules.size(); ++i) {
        lines.push_back(onDevice(page.colouredRules[i].line));
        const int color = page.colouredRules[i].color;
        if (i + 1 < page.colouredRules.size() && page.colouredRules[i + 1].color == color)
            continue;
        draw(QPen(QColor(QRgb(color)), width, Qt::SolidLine, Qt::FlatCap), true);
    }
    // Dashes start afresh with each line: joined, they would fall elsewhere. A line given twice (the centre line
    // of two halves of a box) is drawn once.
    for (const QLineF& line : page.dashedRules)
        lines.push_back(onDevice(line));
    const auto before = [](const QLineF& a, const QLineF& b) {
        return std::array{a.x1(), a.y1(), a.x2(), a.y2()} < std::array{b.x1(), b.y1(), b.x2(), b.y2()};
    };
    std::sort(lines.begin(), lines.end(), before);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    draw(QPen(Qt::black, width, Qt::DashLine, Qt::FlatCap), false);
}

void PagePainter::paint(QPainter& painter, int index)
{
    if (index < 0 || index >= static_cast<int>(m_layout.pages().size()))
        return;
    const PageLayout::Page& page = m_layout.pages()[static_cast<size_t>(index)];
    QPaintDevice* const device = painter.device();
    const double scale = (device ? device->logicalDpiY() : 72.0) / 72.0;
    if (m_faces.size() != m_layout.fonts().size()) {
        // The painter below draws in points, so a face's pixel size is its size in points.
        m_faces.assign(m_layout.fonts().size(), Face{});
        for (size_t i = 0; i < m_faces.size(); ++i) {
            QFont font(m_layout.fonts()[i].family);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setStyleStrategy(QFont::PreferOutline);
            m_faces[i].raw = QRawFont::fromFont(font);
            m_faces[i].raw.setPixelSize(m_layout.fonts()[i].points);
        }
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        // Shapes and lines in the painter's own frame, scaled here so that their points can be put on whole units.
        const QTransform toDevice = QTransform::fromScale(scale, scale) * painter.worldTransform();
        const bool wholeUnits = painter.worldTransform().isIdentity() && scale * 72.0 >= kWholeUnitsFromDpi;
        painter.save();
        painter.resetTransform();
        // A token's pixels name its outline: they must reach the file as they are.
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        const std::vector<PageLayout::Page::Shape>& shapes = page.shapes;
        std::vector<PdfSharedOutlines::Box> boxes;
        for (std::size_t i = 0; i < shapes.size();) {
            // Boxes of filled outlines that follow one another (a row's stroke order and its copies) go as one
            // token: the page places them once, not each box or stroke.
            std::size_t end = i;
            boxes.clear();
            for (; m_shared && end < shapes.size() && fillsOnly(*shapes[end].shape); ++end) {
                const CellShape& shape = *shapes[end].shape;
                const QRectF onDevice = toDevice.mapRect(shapes[end].rect);
                boxes.push_back({shape.paths, shape.boxWidth, shape.boxHeight,
                                 wholeUnits ? wholeRect(onDevice) : onDevice});
            }
            if (end > i && drawToken(painter, boxes, wholeUnits)) {
                i = end;
                continue;
            }
            for (end = std::max(end, i + 1); i < end; ++i)
                paintShape(painter, toDevice, wholeUnits, shapes[i].rect, *shapes[i].shape);
        }
        paintRules(painter, toDevice, wholeUnits, index);
        painter.restore();
    }
    painter.scale(scale, scale);
    int color = -1;
    for (const PageLayout::Text& text : page.texts) {
        if (text.color != color) {
            color = text.color;
            painter.setPen(QColor(color < 0 ? QRgb(0) : QRgb(color)));
        }
        painter.drawGlyphRun(text.baseline, run(static_cast<size_t>(text.font), text.text));
    }
    painter.restore();
}

QByteArray PdfWriter::toByteArray()
{
    const PageLayout layout(m_document);
    PdfSharedOutlines outlines;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        writer.setPageLayout(QPageLayout(QPageSize(layout.pageSize(), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QStringLiteral("Lumo"));
        writer.setTitle(m_title);
        QPainter painter;
        if (!painter.begin(&writer)) {
            m_error = QStringLiteral("无法生成 PDF。");
            return {};
        }
        PagePainter pages(layout);
        if (m_shareOutlines)
            pages.shareOutlines(&outlines);
        for (int i = 0; i < static_cast<int>(layout.pages().size()); ++i) {
            if (i > 0)
                writer.newPage();
            pages.paint(painter, i);
        }
        painter.end();
    }
    QByteArray pdf = buffer.buffer();
    if (pdf.isEmpty()) {
        m_error = QStringLiteral("无法生成 PDF。");
        return {};
    }
    QString why;
    if (!PdfTextMap::putIdeographsForRadicals(pdf, PdfTextMap::ideographsOfRadicals(layout), why) ||
        (m_shareOutlines && !outlines.putFormsInPlace(pdf, why))) {
        m_error = QStringLiteral("无法生成 PDF：") + why;
        return {};
    }
    return pdf;
}
