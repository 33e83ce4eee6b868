#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Turns an entry text into the lists that the worksheets walk. Pure text work on UTF-16: it never fails and
// reports nothing; items keep their order and duplicates, are never trimmed and may be empty.
class WordListParser
{
public:
    // The characters that separate items: the comma, the full-width comma, the space and the ideographic space.
    static constexpr bool isSeparator(QChar c)
    {
        return c == u',' || c == u'\uFF0C' || c == u' ' || c == u'\u3000';
    }
    // Full-width comma, space and ideographic space become ","; CR and LF are removed.
    static QString normaliseSeparators(const QString& text);
    // A delimited split: "," is the only delimiter, '"' the quote character.
    static QStringList splitAtCommas(const QString& text);
    // Lines end at CR LF, a lone CR or a lone LF; a break at the very end starts no further line.
    static QStringList splitLines(const QString& text);
    // The lines of splitLines, as line(start, end): the line is text[start, end), its break not included.
    template <typename Line> static void forEachLine(QStringView text, Line&& line);

    // The word model: the whole text normalised and split.
    static QStringList parseCiYu(const QString& text);
    // The polyphonic model: one row per line that splits into two or more items.
    static std::vector<QStringList> parseDuoYinZ(const QString& text);

    // What a model makes of a text, counted by the same walk that builds its list but without building it, so
    // that it can run on every key typed.
    struct Count
    {
        // The items a worksheet prints one per table row: the words, or the example words of every kept row.
        qsizetype words = 0;
        // Of those, the empty ones (two separators in a row, a separator at an end).
        qsizetype emptyWords = 0;
        // Polyphonic model: the rows kept, and the lines dropped because they hold a single item.
        qsizetype rows = 0;
        qsizetype singleWordLines = 0;
    };
    static Count countCiYu(QStringView text);
    static Count countDuoYinZ(QStringView text);
};

template <typename Line> void WordListParser::forEachLine(QStringView text, Line&& line)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            line(start, i);
            i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        line(start, n);
}
