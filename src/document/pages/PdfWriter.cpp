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

#include <cmath>

namespace {
// Devices of this resolution or finer are paper (Lumo's PDF, printers): a point there may move to a whole device
// unit unseen. A screen's preview keeps its fractions, which its smoothing shows.
constexpr double kWholeUnitsFromDpi = 600.0;
// Where a token goes, on whole device units and its size in whole pixels of the token (a 720th of an inch
// or two at most off): Qt writes its placement in short whole numbers, tens of thousands of times a sheet.
QRectF tokenRect(const QRectF& rect)
{
    const double step = PdfSharedOutlines::TokenWidth;
    return QRectF(std::round(rect.left()), std::round(rect.top()), std::round(rect.width() / step) * step,
                  std::round(rect.height()));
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
    for (const ShapePath& path : shape.paths) {
        if (m_shared && path.strokeColor == ShapePath::NoColor && path.fillColor != ShapePath::NoColor) {
            if (const QImage* token = m_shared->token(path, shape.boxWidth, shape.boxHeight)) {
                painter.drawImage(wholeUnits ? tokenRect(toDevice.mapRect(rect)) : toDevice.mapRect(rect), *token);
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
    if (!page.shapes.empty()) {
        // The shapes in the painter's own frame, scaled here so that their points can be put on whole units.
        const QTransform toDevice = QTransform::fromScale(scale, scale) * painter.worldTransform();
        const bool wholeUnits = painter.worldTransform().isIdentity() && scale * 72.0 >= kWholeUnitsFromDpi;
        painter.save();
        painter.resetTransform();
        // A token's pixels name its outline: they must reach the file as they are.
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        for (const PageLayout::Page::Shape& shape : page.shapes)
            paintShape(painter, toDevice, wholeUnits, shape.rect, *shape.shape);
        painter.restore();
    }
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::black, PageLayout::RuleWidth, Qt::SolidLine, Qt::FlatCap));
    if (!page.rules.empty())
        painter.drawLines(page.rules.data(), static_cast<int>(page.rules.size()));
    // The lines of one colour (all of a sheet's, as it happens) in one call, like the black ones.
    std::vector<QLineF> sameColour;
    for (size_t i = 0; i < page.colouredRules.size(); ++i) {
        sameColour.push_back(page.colouredRules[i].line);
        const int color = page.colouredRules[i].color;
        if (i + 1 < page.colouredRules.size() && page.colouredRules[i + 1].color == color)
            continue;
        painter.setPen(QPen(QColor(QRgb(color)), PageLayout::RuleWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(sameColour.data(), static_cast<int>(sameColour.size()));
        sameColour.clear();
    }
    if (!page.dashedRules.empty()) {
        painter.setPen(QPen(Qt::black, PageLayout::RuleWidth, Qt::DashLine, Qt::FlatCap));
        painter.drawLines(page.dashedRules.data(), static_cast<int>(page.dashedRules.size()));
    }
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
