#pragma once

#include "document/DocumentData.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class WordDocument;

// The pages of a worksheet document as Lumo draws them itself, for the print preview and for PDF without an office
// suite. The rules are the ones LibreOffice applies to the .docx of the same document, so that both break the pages in
// the same places: A4 with the document's margins, its text columns filled one after the other (each section with its
// own, a section starting on a new page), paragraphs and table rows as tall as their lines (the faces' own ascent plus
// descent, no leading), cells with Word's 5.4-point side margins wrapping their text at line-break opportunities (and
// inside a word only when it does not fit a line on its own), a row that does not fit split between its lines, heading
// rows repeated at the top of every column the table runs into, and the document's closing paragraph after the table.
// The document's Chinese faces are drawn in the Noto CJK faces that Linux shows for them.
//
// Everything is measured in points from the top left corner of the page. Laying out is one pass over the
// document; the widths of repeated texts are measured once.
class PageLayout
{
public:
    struct Font
    {
        QString family; // the face actually drawn, after substitution
        double points;
    };
    struct Text
    {
        QPointF baseline; // left end of the baseline
        int font;         // index into fonts()
        QString text;
        int color = -1; // 0xRRGGBB; -1 is black
    };
    struct Page
    {
        std::vector<Text> texts;
        std::vector<QLineF> rules;       // the table borders
        std::vector<QLineF> dashedRules; // the dashed ones: the centre lines of writing boxes
        struct ColouredRule
        {
            QLineF line;
            int color; // 0xRRGGBB
        };
        std::vector<ColouredRule> colouredRules; // the light lines of a four-line pinyin band
        struct Shape
        {
            QRectF rect;             // where the shape's own box goes
            const CellShape* shape; // the document's own: a tracing sheet's drawings are far too many to copy
        };
        std::vector<Shape> shapes; // drawn first, under the borders and the text
    };

    // The pages refer to the document's drawings: the document must outlive the layout.
    explicit PageLayout(const WordDocument& document);

    QSizeF pageSize() const { return m_pageSize; }
    const std::vector<Page>& pages() const { return m_pages; }
    const std::vector<Font>& fonts() const { return m_fonts; }
    // Width of the table borders.
    static constexpr double RuleWidth = 0.5;

    // The face drawn for a face a document names: the Noto CJK faces take the place of its Chinese faces as they
    // do when LibreOffice shows the .docx on Linux (黑体 and 微软雅黑 sans, 宋体 and the default serif).
    static QString standInFace(const QString& wordFace);

private:
    friend class PageLayoutBuilder;

    QSizeF m_pageSize;
    std::vector<Page> m_pages;
    std::vector<Font> m_fonts;
};
