#pragma once

#include <QString>

class WordDocument;

// A cheap handle on a stretch of a WordDocument, as Word's Range: the whole document, one body paragraph,
// a table or one cell. It stays valid as long as its document lives; rows and cells are 1-based.
class WordRange
{
public:
    enum class Kind
    {
        Document,
        Paragraph,
        Table,
        Cell
    };

    Kind kind() const { return m_kind; }

    // Word's Range.Text: paragraphs end in CR, cells in CR BEL (U+000D U+0007), rows in CR BEL as well.
    QString text() const;
    // Replaces a cell's content; the end-of-cell mark stays. Only cell ranges can be rewritten.
    void setText(const QString& text);
    // On the whole document: the text goes in front of the closing paragraph mark, each CR starting a new
    // paragraph. On a cell: the text is appended to the cell's content.
    void insertAfter(const QString& text);

    qsizetype start() const;
    qsizetype end() const;

    // Font.Name, Font.Size (points) and ParagraphFormat.Alignment for everything in the range.
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setAlignment(int alignment);
    // ParagraphFormat.PageBreakBefore of a paragraph range.
    void setPageBreakBefore(bool on);

    // The format of a paragraph or cell range; the empty name, 0 and -1 where it was never set.
    QString fontName() const;
    double fontSize() const;
    int alignment() const;

private:
    friend class WordDocument;
    friend class WordTable;
    friend class WordCell;
    WordRange(WordDocument* document, Kind kind, int id = 0, int row = 0, int col = 0)
        : m_document(document), m_kind(kind), m_id(id), m_row(row), m_col(col)
    {
    }

    WordDocument* m_document;
    Kind m_kind;
    int m_id;  // paragraph or table id
    int m_row; // 0-based, cells only
    int m_col;
};
