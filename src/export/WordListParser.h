#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Turns an entry text into the lists that the worksheets walk. Pure text work on UTF-16: it never fails and
// reports nothing; items keep their order and duplicates, are never trimmed and may be empty.
class WordListParser
{
public:
    // Full-width comma, space and ideographic space become ","; CR and LF are removed.
    static QString normaliseSeparators(const QString& text);
    // A delimited split: "," is the only delimiter, '"' the quote character.
    static QStringList splitAtCommas(const QString& text);
    // Lines end at CR LF, a lone CR or a lone LF; a break at the very end starts no further line.
    static QStringList splitLines(const QString& text);

    // The word model: the whole text normalised and split.
    static QStringList parseCiYu(const QString& text);
    // The polyphonic model: one row per line that splits into two or more items.
    static std::vector<QStringList> parseDuoYinZ(const QString& text);
};
