#pragma once

#include <QByteArray>
#include <QString>

class PageLayout;
class QPainter;
class WordDocument;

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

    // Draws page `index` of a layout with the page's top left corner at the painter's origin, in the
    // resolution of the painter's device (a PDF writer, a printer or a print preview).
    static void paintPage(QPainter& painter, const PageLayout& layout, int index);

private:
    const WordDocument& m_document;
    QString m_title;
    QString m_error;
};
