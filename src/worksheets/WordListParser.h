#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Turns an entry text into the lists that the worksheets walk. Pure text work on UTF-16: it never fails and
// reports nothing; words keep their order and duplicates and are never trimmed.
//
// The one rule for what is a word, which the sheets, their answer sheets, the pinyin review, the count under the
// entry box and lumo-worksheet all go by: an empty item (two separators in a row, a separator at either end, a
// separator followed only by blanks) is no word. It makes no row, and a text that holds nothing else has nothing
// to export.
class WordListParser
{
public:
    // The characters that separate items: the comma, the full-width comma, the space, the ideographic space and
    // the tab (a row copied from a spreadsheet or a table of a word processor).
    static constexpr bool isSeparator(QChar c)
    {
        return c == u',' || c == u'\uFF0C' || c == u' ' || c == u'\u3000' || c == u'\t';
    }
    // Every separator becomes ","; CR and LF are removed.
    static QString normaliseSeparators(const QString& text);
    // The words of a normalised text: a delimited split, "," the only delimiter and '"' the quote character,
    // without the empty items.
    static QStringList splitAtCommas(const QString& text);
    // Lines end at CR LF, a lone CR or a lone LF; a break at the very end starts no further line.
    static QStringList splitLines(const QString& text);
    // The lines of splitLines, as line(start, end): the line is text[start, end), its break not included.
    template <typename Line> static void forEachLine(QStringView text, Line&& line);

    // The word model: the whole text normalised and split.
    static QStringList parseCiYu(const QString& text);
    // The polyphonic model: one row per line that holds two or more words.
    static std::vector<QStringList> parseDuoYinZ(const QString& text);
    // The polyphonic character of a row: the first character of its first word that occurs in its second word,
    // or the empty view when they share none. A slice of `first`.
    static QStringView rowCharacter(QStringView first, QStringView second);

    // What a model makes of a text, counted by the same walk that builds its list but without building it, so
    // that it can run on every key typed.
    struct Count
    {
        // The words a worksheet prints one per table row: the words, or the example words of every kept row.
        qsizetype words = 0;
        // Polyphonic model: the rows kept, and the lines dropped because they hold a single word.
        qsizetype rows = 0;
        qsizetype singleWordLines = 0;
        // Polyphonic model: the rows whose first two words share no character, and where the first of their
        // lines starts in the text (-1 when there is none).
        qsizetype rowsWithoutCharacter = 0;
        qsizetype firstLineWithoutCharacter = -1;

        // Blanks, separators and line breaks alone: not a word anywhere, so nothing to export.
        bool holdsNoWord() const { return words == 0 && singleWordLines == 0; }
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
