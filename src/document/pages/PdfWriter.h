#pragma once

#include "document/pages/PdfSharedOutlines.h"

#include <QByteArray>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QLineF>
#include <QString>

#include <span>
#include <vector>

class PageLayout;
class QPainter;
class QRectF;
class QTransform;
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
    // Filled outlines go to the PDF through these, each written once however often it is drawn; without them
    // (a printer, the preview) every outline is drawn where it stands.
    void shareOutlines(PdfSharedOutlines* outlines) { m_shared = outlines; }

    // Solid lines of one pen as few as draw the same: a level or upright line that meets or overlaps another on
    // the same axis becomes one with it (neighbouring table cells both give their common border). Others stay.
    static std::vector<QLineF> joinedLines(std::vector<QLineF> lines);

private:
    struct Face
    {
        QRawFont raw;
        QHash<QString, QGlyphRun> runs;
    };
    const QGlyphRun& run(size_t font, const QString& text);
    void paintShape(QPainter& painter, const QTransform& toDevice, bool wholeUnits, const QRectF& rect,
                    const CellShape& shape);
    void paintRules(QPainter& painter, const QTransform& toDevice, bool wholeUnits, int index);
    // Draws the boxes as one shared token; false, drawing nothing, where no token can be had.
    bool drawToken(QPainter& painter, std::span<const PdfSharedOutlines::Box> boxes, bool wholeUnits);

    const PageLayout& m_layout;
    std::vector<Face> m_faces;
    PdfSharedOutlines* m_shared = nullptr;
};

// Lumo's own PDF of a worksheet document: the pages of PageLayout drawn by Qt's PDF writer, A4, the fonts
// embedded (subsets) and the text selectable and searchable.
class PdfWriter
{
public:
    explicit PdfWriter(const WordDocument& document);

    // The document's title in the PDF's properties.
    void setTitle(const QString& title) { m_title = title; }
    // Whether each filled outline is written once and placed wherever it is drawn (the default), or drawn anew
    // each time: the pages look the same either way.
    void setShareOutlines(bool share) { m_shareOutlines = share; }
    // The whole file; empty, with errorString() set, when it cannot be made.
    QByteArray toByteArray();
    QString errorString() const { return m_error; }

private:
    const WordDocument& m_document;
    QString m_title;
    QString m_error;
    bool m_shareOutlines = true;
};
