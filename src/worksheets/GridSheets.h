#pragma once

#include "worksheets/GridSheetLayout.h"

#include <QString>
#include <QStringList>

#include <functional>

class WordDocument;
struct CellShape;

// The writing-grid sheets as document content, appended below whatever the document already holds (the
// title and the name line). Each line of boxes is a table of its own with rows of fixed height: the pinyin
// band (plain, or 四线三格 when the geometry has four lines: see FourLines), then the upper and the lower half of the
// boxes, each box two cells wide, so that the dashed centre lines of an empty 田字格 box are the inner borders of its
// four cells. A box that holds a character, and every box of 米字格, is one merged cell (a character cannot stand
// across cell borders) with its guide lines as a shape behind the text (BoxGuideShape). An empty paragraph stands
// between two lines; the one that starts a new page breaks the page itself, so the
// pages end where GridSheetLayout says, in LibreOffice as in Lumo's own PDF.

using PinyinOf = std::function<QString(const QString& word)>;

// 看拼音写词语: every word with Chinese characters, its pinyin over one empty box per character.
void AppendPinyinGrid(WordDocument& document, const QStringList& words, const PinyinOf& pinyin,
                      const GridGeometry& geometry = {});

// 生字描红: every distinct Chinese character, a row each: its stroke order (GridGeometry::withStrokeStrip: the
// stroke count and a small box per stroke with the character built up to it; empty for a character the stroke
// data lacks), its pinyin over the first box, the character in black, `tracing` boxes of it in grey (drawn from
// its strokes where the data has it, its text otherwise), then empty boxes to the end of the line.
void AppendTracingRows(WordDocument& document, const QStringList& words, const PinyinOf& pinyin, int tracing = 3,
                       const GridGeometry& geometry = {});

// The pinyin of a character as read in the word it comes from: the word's syllable at its place when the word
// is Chinese characters only and has a syllable for each, otherwise the character's own reading.
QString PinyinInWord(const QString& character, const QString& word, const PinyinOf& pinyin);

// How wide pinyin is printed over the boxes of these sheets: in their pinyin face at their pinyin size, in twips.
int PinyinTwips(const QString& pinyin, const GridGeometry& geometry);

// The guide lines of one box (GridGeometry::guides) as a shape over the whole box, behind its character.
CellShape BoxGuideShape(const GridGeometry& geometry);

// The face of the characters in boxes: a Kai face, the hand children learn to write.
inline QString GridCharacterFace()
{
    return QStringLiteral("AR PL UKai CN");
}
// The faces the pinyin of the grid sheets may take, in the .docx and in Lumo's PDF alike: Andika, whose
// single-storey ɑ and ɡ read like textbook pinyin, where it is installed; otherwise the pinyin face of the table
// sheets. Which one, GridPinyinFace() (SheetPages.h) decides: it needs Qt's font database.
inline QString GridTextbookPinyinFace()
{
    return QStringLiteral("Andika");
}
inline QString GridFallbackPinyinFace()
{
    return QStringLiteral("微软雅黑");
}
