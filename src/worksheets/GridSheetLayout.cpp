#include "worksheets/GridSheetLayout.h"

#include "document/DocumentData.h"
#include "document/ExportError.h"

#include <QChar>
#include <QSet>

#include <algorithm>

GridGeometry GridGeometry::withBox(int millimetres)
{
    GridGeometry geometry;
    geometry.box = static_cast<int>(millimetres * 1440 / 25.4 + 0.5) / 2 * 2; // two equal halves
    return geometry;
}

GridGeometry GridGeometry::withStyle(const GridStyle& style)
{
    GridGeometry geometry = withBox(style.box);
    geometry.guides = style.guides;
    if (style.band == PinyinBand::FourLines) {
        // The x-height of a textbook face fills the middle space; ascenders and tone marks reach into the top
        // one and descenders into the bottom one, each about 0.7 of the middle, as on a textbook's 四线三格.
        const int em = fourLineHalfPoints(geometry.box) * 10; // twips
        geometry.bandMiddle = em * 51 / 100;
        geometry.bandTop = em * 36 / 100;
        geometry.bandBottom = geometry.bandTop;
        // Each line below the first takes its own width in a word processor; the gap keeps the band off the box.
        geometry.pinyinBand =
            geometry.bandTop + geometry.bandMiddle + geometry.bandBottom + 3 * FourLines::RuleTwips + 60;
    }
    return geometry;
}

GridGeometry GridGeometry::withStrokeStrip() const
{
    GridGeometry geometry = *this;
    // A point and a half above and below the small boxes, to keep them off the line above and the pinyin.
    geometry.strokeStrip = box / 2 + 2 * 30;
    return geometry;
}

int GridGeometry::strokeBox(int strokes) const
{
    const int room = lineWidth - StrokeCountTwips;
    return std::min(box / 2, room / std::max(strokes, 1));
}

int GridGeometry::fourLineHalfPoints(int box)
{
    // 15 points in a 15 mm box, half the characters' size.
    return box * 15 / 850 * 2;
}

int GridGeometry::pinyinHalfPoints() const
{
    return fourLines() ? fourLineHalfPoints(box) : 22;
}

int GridGeometry::linesOnPage(bool first) const
{
    const int room = pageHeight - closing - (first ? firstPageHead : 0);
    return std::max(room / lineHeight(), 1);
}

int GridGeometry::pinyinRoom(int pinyinTwips)
{
    return pinyinTwips + (pinyinTwips + 19) / 20 + 2 * 40;
}

int GridGeometry::sidePad(int boxes, int pinyinTwips) const
{
    const int beyond = pinyinRoom(pinyinTwips) - boxes * box;
    if (beyond <= 0)
        return 0;
    return (beyond + 39) / 40 * 20; // half of it, up to whole points
}

QStringList ChineseCharacters(const QString& text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (QChar::script(code) == QChar::Script_Han)
            characters.append(text.mid(i, length));
        i += length;
    }
    return characters;
}

std::vector<int> PagesOfLines(int lines, const GridGeometry& geometry)
{
    std::vector<int> pages;
    int page = 0;
    int left = geometry.linesOnPage(true);
    for (int i = 0; i < lines; ++i) {
        if (left == 0) {
            ++page;
            left = geometry.linesOnPage(false);
        }
        pages.push_back(page);
        --left;
    }
    return pages;
}

std::vector<GridLine> LayOutWordGroups(const std::vector<int>& boxesPerWord, const GridGeometry& geometry,
                                       const std::vector<int>& pinyinTwips)
{
    const int most = geometry.boxesPerLine();
    std::vector<GridLine> lines;
    int x = 0;
    for (size_t i = 0; i < boxesPerWord.size(); ++i) {
        const int boxes = boxesPerWord[i];
        if (boxes <= 0)
            continue;
        if (boxes > most) {
            throw ExportError(QStringLiteral("第 %1 个词语有 %2 个汉字，一行最多只能放 %3 个田字格，无法输出。")
                                  .arg(i + 1)
                                  .arg(boxes)
                                  .arg(most));
        }
        const GridGroup group{static_cast<int>(i), boxes, 0,
                              i < pinyinTwips.size() ? geometry.sidePad(boxes, pinyinTwips[i]) : 0};
        const int width = group.width(geometry);
        if (width > geometry.lineWidth) {
            throw ExportError(QStringLiteral("第 %1 个词语的拼音太长，一行放不下，无法输出。").arg(i + 1));
        }
        if (lines.empty() || x + width > geometry.lineWidth) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().groups.push_back(group);
        lines.back().groups.back().offset = x;
        x += width + geometry.gap;
    }
    const std::vector<int> pages = PagesOfLines(static_cast<int>(lines.size()), geometry);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].page = pages[i];
    return lines;
}

std::vector<TracingRow> TracingRows(const QStringList& words)
{
    std::vector<TracingRow> rows;
    QSet<QString> seen;
    for (qsizetype w = 0; w < words.size(); ++w) {
        for (const QString& character : ChineseCharacters(words.at(w))) {
            if (seen.contains(character))
                continue;
            seen.insert(character);
            rows.push_back(TracingRow{character, static_cast<int>(w)});
        }
    }
    return rows;
}
