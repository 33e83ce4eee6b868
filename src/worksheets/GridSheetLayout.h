#pragma once

#include "worksheets/GridStyle.h"

#include <QString>
#include <QStringList>

#include <vector>

// Where the writing-grid sheets put their boxes: which word or character goes on which line of which page. Pure
// arithmetic on twips, so the rules (a word never split, boxes per Chinese character, one tracing row per
// distinct character) are checked without a document; the sheets then build exactly these lines.

struct GridGeometry
{
    int box = 850;            // one 田字格 box, 15 mm
    int gap = 284;            // between two words on a line, 5 mm
    int lineWidth = 10306;    // A4 less the worksheets' margins
    int pinyinBand = 400;     // the pinyin above the boxes: the whole band row, four lines and gap included
    // 四线三格: the heights of the three spaces between the four lines (twips); all zero for the plain band.
    int bandTop = 0;
    int bandMiddle = 0;
    int bandBottom = 0;
    int separator = 240;      // the empty line between two lines of boxes, with room to spare
    int pageHeight = 15238;   // the text height of an A4 page with the worksheets' margins
    int firstPageHead = 1100; // the title and the name line, with room to spare
    int closing = 300;        // the document's closing paragraph after the last line
    BoxGuides guides = BoxGuides::Tian;
    // 生字描红: the row of the stroke order above each line's pinyin (its strip of small boxes, its stroke count),
    // in twips; 0 on sheets without one. withStrokeStrip() sets it.
    int strokeStrip = 0;

    // The box sizes offered: small, medium (the default) and large.
    static constexpr int BoxSizes[] = {12, 15, 18};
    // The geometry with boxes of this many millimetres.
    static GridGeometry withBox(int millimetres);
    // The geometry of a style: its boxes, and the four-line band sized to them when it asks for one.
    static GridGeometry withStyle(const GridStyle& style);

    // This geometry with the stroke-order row of 生字描红 above every line: small boxes half as wide as the
    // writing boxes, with a little room above and below.
    GridGeometry withStrokeStrip() const;
    // The side of one small box of the stroke order (twips) for a character of this many strokes: half a writing
    // box, or less where the strokes would not fit on the line after the stroke count.
    int strokeBox(int strokes) const;
    // The width kept at the strip's left for its stroke count (笔画数：36 at most).
    static constexpr int StrokeCountTwips = 1260;
    // The stroke count's size in half-points: 10.5 points.
    static constexpr int StrokeCountHalfPoints = 21;

    bool fourLines() const { return bandMiddle > 0; }
    // The pinyin's size in half-points: fixed over the plain band, in proportion to the boxes on four lines.
    int pinyinHalfPoints() const;

    int boxesPerLine() const { return lineWidth / box; }
    int lineHeight() const { return separator + strokeStrip + pinyinBand + box; }
    // The pinyin's size on four lines over boxes this wide (twips).
    static int fourLineHalfPoints(int box);

    // Lines of boxes a page holds: the first below its head, every page with room for the closing paragraph.
    int linesOnPage(bool first) const;

    // The room pinyin measured this wide (PinyinTextTwips) takes over its boxes: a twentieth more for the word
    // processors' own measures, and two points at each end to keep it off its neighbours.
    static int pinyinRoom(int pinyinTwips);
    // What a group of `boxes` boxes under pinyin this wide takes at each side beyond its boxes: nothing while the
    // boxes are wide enough; otherwise the band widens evenly to both sides, in whole points, the boxes in its
    // middle, so that the pinyin is never clipped, wrapped or cut short.
    int sidePad(int boxes, int pinyinTwips) const;
};

// One word's group of boxes on a line.
struct GridGroup
{
    int item;    // index into the words
    int boxes;   // its Chinese characters
    int offset;  // twips from the line's left edge
    int pad = 0; // twips of pinyin band at each side beyond the boxes (GridGeometry::sidePad)

    int width(const GridGeometry& geometry) const { return boxes * geometry.box + 2 * pad; }
};

struct GridLine
{
    std::vector<GridGroup> groups;
    int page = 0;
};

// The Chinese characters of a text, each a whole code point, in order.
QStringList ChineseCharacters(const QString& text);

// 看拼音写词语: the groups of boxes for words with these numbers of Chinese characters and pinyin this wide
// (twips; none given, none wider than its boxes), filled left to right and top to bottom; a word with no Chinese
// character gets no group. Throws ExportError for a word, or its pinyin, longer than a line.
std::vector<GridLine> LayOutWordGroups(const std::vector<int>& boxesPerWord, const GridGeometry& geometry,
                                       const std::vector<int>& pinyinTwips = {});

// 生字描红: every distinct Chinese character of the words, in the order they first occur, with the word it
// first occurs in.
struct TracingRow
{
    QString character;
    int word;
};
std::vector<TracingRow> TracingRows(const QStringList& words);
// The page of each of `lines` lines laid one under another.
std::vector<int> PagesOfLines(int lines, const GridGeometry& geometry);
