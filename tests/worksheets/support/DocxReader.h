#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Reads a .docx back for the tests: the zip entries as bytes, and the body of word/document.xml as plain
// values, so that checks read like the worksheet a teacher sees.
struct DocxRun
{
    QString eastAsiaFont;
    QString asciiFont;
    int halfPoints = 0;
    QString color; // w:color, empty when unset
};

// A drawing anchored in a paragraph (DrawingML, one shape of a custom path).
struct DocxDrawing
{
    QMap<QString, QString> anchor; // wp:anchor's attributes: behindDoc, layoutInCell, ...
    QString relativeFromH, relativeFromV;
    qint64 offsetH = 0, offsetV = 0; // EMU
    qint64 cx = 0, cy = 0;           // wp:extent
    qint64 pathWidth = 0, pathHeight = 0;
    QString path;   // "M x y L x y Q x y x y C … Z", the first a:path's steps
    int paths = 0;  // the a:path elements of its path list
    QString stroke; // a:ln's colour, empty without a line
    QString dash;   // a:ln's a:prstDash
    QString fill;   // the shape's colour, empty when unfilled
};

struct DocxParagraph
{
    QString text;      // w:t pieces, w:tab as TAB, w:br as LF
    QString alignment; // w:jc, empty when unset
    DocxRun mark;      // the paragraph mark's format (w:pPr/w:rPr)
    bool pageBreakBefore = false;
    bool endsSection = false;               // holds a w:sectPr: the last paragraph of a section
    QMap<QString, QString> sectionColumns; // that section's w:cols attributes
    std::vector<DocxRun> runs;
    std::vector<DocxDrawing> drawings;
};

struct DocxCell
{
    QString text; // paragraphs joined by CR
    std::vector<DocxParagraph> paragraphs;
    int width = 0;
    QString vMerge; // "", "restart" or "continue"
    QString vAlign;
    int gridSpan = 1;
    QMap<QString, QString> borders; // w:tcBorders: name -> w:val
};

struct DocxRow
{
    bool header = false;
    bool cantSplit = false;
    int height = 0;      // w:trHeight, twips
    QString heightRule; // its w:hRule
    std::vector<DocxCell> cells;
};

struct DocxTable
{
    std::vector<int> gridCols;
    QMap<QString, QString> borders; // name -> w:val
    QString layout;
    std::vector<DocxRow> rows;

    const DocxCell& cell(int row, int col) const
    {
        return rows.at(static_cast<size_t>(row - 1)).cells.at(static_cast<size_t>(col - 1));
    }
    // Column texts from row 2 on, continuation cells as "^".
    QStringList column(int col) const;
};

struct DocxBody
{
    struct Block
    {
        bool isTable = false;
        DocxParagraph paragraph;
        DocxTable table;
    };
    std::vector<Block> blocks;
    QMap<QString, QString> pageMargins; // w:pgMar attributes
    QMap<QString, QString> pageSize;
    QMap<QString, QString> columns; // w:cols attributes

    std::vector<DocxParagraph> paragraphs() const;
    std::vector<DocxTable> tables() const;
};

class DocxReader
{
public:
    // Empty entries and an error text when the file is no readable zip.
    static QMap<QString, QByteArray> entries(const QString& path, QString* error = nullptr);
    static QMap<QString, QByteArray> entries(const QByteArray& zipBytes, QString* error = nullptr);
    // Entry names in archive order.
    static QStringList entryOrder(const QString& path);
    static DocxBody body(const QByteArray& documentXml);
    static DocxBody bodyOf(const QString& path);
};
