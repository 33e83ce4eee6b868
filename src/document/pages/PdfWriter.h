#pragma once

#include <QByteArray>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <vector>

class PageLayout;
class QPainter;
class QRectF;
struct CellShape;
class WordDocument;

// Draws the pages of a layout with QPainter on any paged device (a PDF writer, a printer, a print preview),
// each page's top left corner at the painter's origin, in the resolution of the device. Each distinct text of a
// face is shaped once for all pages.
class PagePainter
{
public:
    explicit PagePainter(const PageLayout& layout);
    void paint(QPainter& painter, int index);

private:
    struct Face
    {
        QRawFont raw;
        QHash<QString, QGlyphRun> runs;
    };
    const QGlyphRun& run(size_t font, const QString& text);
    static void paintShape(QPainter& painter, const QRectF& rect, const CellShape& shape);

    const PageLayout& m_layout;
    std::vector<Face> m_faces;
};

// Lumo's own PDF of a worksheet document: the pages of PageLayout drawn by Qt's PDF writer, A4, the fonts
// embedded (subsets) and the text selectable and searchable.
class PdfWriter
{
public:
    explicit PdfWriter(const WordDocument& document);

    // The document's title in the PDF's properties.
    void setTitle(const QString& title) { m_title = title; }
    // The whole file; empty, with errorString() set, when it cannot be made.
    QByteArray toByteArray();
    QString errorString() const { return m_error; }

private:
    const WordDocument& m_document;
    QString m_title;
    QString m_error;
};
