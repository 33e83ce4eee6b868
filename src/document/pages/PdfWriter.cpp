#include "document/pages/PdfWriter.h"

#include "document/pages/PageLayout.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>

namespace {
// Qt names each glyph in the PDF's text map after the lowest code point that shows it. The CJK faces give
// an ideograph and its radical form (长 and ⻓, 大 and ⼤) one glyph, and the radicals come first, so copied or
// extracted text would read in radicals. The map is put right afterwards: each radical that shares a glyph
// with an ideograph is written as that ideograph, which is what the worksheets ever hold.
constexpr char16_t kRadicalsFirst = 0x2E80;
constexpr char16_t kRadicalsLast = 0x2FDF;

// For each radical whose glyph one of the characters drawn shares, that character; only the characters of the
// page texts are looked at, so the work follows the document's size.
QHash<char16_t, char16_t> ideographsOfRadicals(const PageLayout& layout)
{
    std::vector<QSet<char16_t>> drawn(layout.fonts().size());
    for (const PageLayout::Page& page : layout.pages()) {
        for (const PageLayout::Text& text : page.texts) {
            for (const QChar c : text.text) {
                if (c.script() == QChar::Script_Han)
                    drawn[static_cast<size_t>(text.font)].insert(c.unicode());
            }
        }
    }
    QHash<QString, QSet<char16_t>> byFamily;
    for (size_t i = 0; i < drawn.size(); ++i)
        byFamily[layout.fonts()[i].family].unite(drawn[i]);

    QHash<char16_t, char16_t> result;
    for (auto family = byFamily.cbegin(); family != byFamily.cend(); ++family) {
        if (family.value().isEmpty())
            continue;
        QFont font(family.key());
        font.setPixelSize(100);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            continue;
        QString radicals;
        for (char16_t u = kRadicalsFirst; u <= kRadicalsLast; ++u)
            radicals.append(QChar(u));
        const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
        QHash<quint32, char16_t> radicalOfGlyph;
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
            if (radicalGlyphs.at(i) != 0 && !radicalOfGlyph.contains(radicalGlyphs.at(i)))
                radicalOfGlyph.insert(radicalGlyphs.at(i), static_cast<char16_t>(kRadicalsFirst + i));
        }
        QString characters;
        for (const char16_t c : family.value())
            characters.append(QChar(c));
        const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
        for (qsizetype i = 0; i < glyphs.size() && i < characters.size(); ++i) {
            const auto radical = radicalOfGlyph.constFind(glyphs.at(i));
            if (radical != radicalOfGlyph.constEnd())
                result.insert(*radical, characters.at(i).unicode());
        }
    }
    return result;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Rewrites, in place and at the same length, the four-digit targets "<XXXX>" of the text maps' entries.
void putIdeographsForRadicals(QByteArray& pdf, const QHash<char16_t, char16_t>& ideographs)
{
    if (ideographs.isEmpty())
        return;
    static const char kHex[] = "0123456789ABCDEF";
    char* const data = pdf.data();
    qsizetype at = 0;
    while ((at = pdf.indexOf("beginbfrange", at)) >= 0) {
        const qsizetype end = pdf.indexOf("endbfrange", at);
        if (end < 0)
            return;
        qsizetype lineStart = at;
        while (lineStart < end) {
            qsizetype lineEnd = pdf.indexOf('\n', lineStart);
            if (lineEnd < 0 || lineEnd > end)
                lineEnd = end;
            // "<from> <to> [<u> <u> ...]" or "<from> <to> <u>": the targets follow the second '>'.
            qsizetype i = lineStart;
            int closes = 0;
            while (i < lineEnd && closes < 2) {
                if (data[i] == '>')
                    ++closes;
                ++i;
            }
            for (; i + 5 < lineEnd + 1; ++i) {
                if (data[i] != '<' || data[i + 5] != '>')
                    continue;
                int value = 0;
                bool hex = true;
                for (int k = 1; k <= 4; ++k) {
                    const int digit = hexValue(data[i + k]);
                    hex = hex && digit >= 0;
                    value = value * 16 + std::max(digit, 0);
                }
                if (!hex)
                    continue;
                const auto found = ideographs.constFind(static_cast<char16_t>(value));
                if (found == ideographs.constEnd())
                    continue;
                const unsigned u = *found;
                for (int k = 4; k >= 1; --k)
                    data[i + k] = kHex[(u >> (4 * (4 - k))) & 0xF];
            }
            lineStart = lineEnd + 1;
        }
        at = end;
    }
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
    putIdeographsForRadicals(pdf, ideographsOfRadicals(layout));
    return pdf;
}
