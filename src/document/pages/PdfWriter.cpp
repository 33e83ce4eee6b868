#include "document/pages/PdfWriter.h"

#include "document/pages/PageLayout.h"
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

void PagePainter::paintShape(QPainter& painter, const QRectF& rect, const CellShape& shape)
{
    if (shape.boxWidth <= 0 || shape.boxHeight <= 0)
        return;
    const QTransform toPage = QTransform::fromTranslate(rect.left(), rect.top())
                                  .scale(rect.width() / shape.boxWidth, rect.height() / shape.boxHeight);
    for (const ShapePath& path : shape.paths) {
        QPainterPath outline;
        outline.setFillRule(Qt::WindingFill);
        const auto at = [](const PathPoint& p) { return QPointF(p.x, p.y); };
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
        const QPainterPath onPage = toPage.map(outline);
        if (path.fillColor != ShapePath::NoColor)
            painter.fillPath(onPage, QColor(QRgb(path.fillColor)));
        if (path.strokeColor != ShapePath::NoColor) {
            QPen pen(QColor(QRgb(path.strokeColor)), path.strokeWidth, Qt::SolidLine, Qt::FlatCap);
            if (path.dash == ShapePath::Dash::Dashed)
                pen.setDashPattern({4.0, 3.0}); // DrawingML's "dash", in widths of the line
            painter.strokePath(onPage, pen);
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
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PageLayout::Page::Shape& shape : page.shapes)
        paintShape(painter, shape.rect, shape.shape);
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
    if (!PdfTextMap::putIdeographsForRadicals(pdf, PdfTextMap::ideographsOfRadicals(layout), why)) {
        m_error = QStringLiteral("无法生成 PDF：") + why;
        return {};
    }
    return pdf;
}
