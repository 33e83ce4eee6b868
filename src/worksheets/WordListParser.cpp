#include "worksheets/WordListParser.h"

#include <algorithm>

namespace {
constexpr QChar kComma = u',';
constexpr QChar kQuote = u'"';

// Writes the normalised text from `to` on and gives the end; the room must hold text.size() characters.
QChar* normaliseTo(QStringView text, QChar* to)
{
    for (const QChar c : text) {
        if (WordListParser::isSeparator(c))
            *to++ = kComma;
        else if (c != u'\r' && c != u'\n')
            *to++ = c;
    }
    return to;
}

// The one split of a normalised text: item(start, end, quoted) for each item in order. A quoted item's range is
// its content between the quotes, doubled quotes still doubled; an unclosed quote takes the rest of the text.
template <typename Item> void walkItems(QStringView text, Item&& item)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] == kQuote) {
            const qsizetype start = ++i;
            while (i < n) {
                if (text[i] == kQuote) {
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            item(start, i, true);
            if (i < n)
                ++i; // the closing quote
        } else {
            qsizetype end = text.indexOf(kComma, i);
            if (end < 0)
                end = n;
            item(i, end, false);
            i = end;
        }
        if (i < n && text[i] == kComma) {
            ++i;
            if (i == n)
                item(n, n, false);
        }
        // Anything else after a closing quote starts the next item where it stands.
    }
}

// The words of a normalised text: its items without the empty ones. Every list and every count goes through here.
template <typename Word> void walkWords(QStringView text, Word&& word)
{
    walkItems(text, [&word](qsizetype start, qsizetype end, bool quoted) {
        // A quoted item is empty only when its content is: a pair of quotes inside stands for one.
        if (end > start)
            word(start, end, quoted);
    });
}

struct CodePoint
{
    char32_t value;
    qsizetype length; // in UTF-16 units
};

// The code point at text[i]; a surrogate that is not half of a pair stands for itself.
CodePoint codePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[i], text[i + 1]), 2};
    return {text[i].unicode(), 1};
}
} // namespace

QString WordListParser::normaliseSeparators(const QString& text)
{
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(normaliseTo(text, out.data()) - out.constData());
    return out;
}

QStringList WordListParser::splitAtCommas(const QString& text)
{
    QStringList words;
    walkWords(text, [&](qsizetype start, qsizetype end, bool quoted) {
        QString word = text.mid(start, end - start);
        // Inside quotes each pair of quotes stands for one.
        if (quoted && word.contains(kQuote))
            word.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        words.append(word);
    });
    return words;
}

QStringList WordListParser::splitLines(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype end) { lines.append(text.mid(start, end - start)); });
    return lines;
}

QStringList WordListParser::parseCiYu(const QString& text)
{
    return splitAtCommas(normaliseSeparators(text));
}

std::vector<QStringList> WordListParser::parseDuoYinZ(const QString& text)
{
    std::vector<QStringList> rows;
    for (const QString& line : splitLines(text)) {
        QStringList row = splitAtCommas(normaliseSeparators(line));
        if (row.size() >= 2)
            rows.push_back(std::move(row));
    }
    return rows;
}

QStringView WordListParser::rowCharacter(QStringView first, QStringView second)
{
    // Characters are whole code points, so one outside the basic plane (𠮷) is never cut into a lone half, nor
    // taken for another character that starts with the same half: a lone half is a code point of its own.
    // This runs for every line on every key typed. A long second word (text pasted without separators) is
    // searched in a sorted list of its characters, so that a line never costs the product of its two lengths.
    constexpr qsizetype kShortWord = 64;
    std::vector<char32_t> sorted;
    if (second.size() > kShortWord) {
        sorted.reserve(static_cast<std::size_t>(second.size()));
        for (qsizetype at = 0; at < second.size();) {
            const CodePoint d = codePointAt(second, at);
            sorted.push_back(d.value);
            at += d.length;
        }
        std::sort(sorted.begin(), sorted.end());
    }
    for (qsizetype i = 0; i < first.size();) {
        const CodePoint c = codePointAt(first, i);
        bool held = false;
        if (!sorted.empty()) {
            held = std::binary_search(sorted.begin(), sorted.end(), c.value);
        } else {
            for (qsizetype at = 0; at < second.size() && !held;) {
                const CodePoint d = codePointAt(second, at);
                held = d.value == c.value;
                at += d.length;
            }
        }
        if (held)
            return first.sliced(i, c.length);
        i += c.length;
    }
    return {};
}

WordListParser::Count WordListParser::countCiYu(QStringView text)
{
    QString room(text.size(), Qt::Uninitialized);
    const QChar* start = room.constData();
    Count count;
    walkWords(QStringView(start, normaliseTo(text, room.data())),
              [&count](qsizetype, qsizetype, bool) { ++count.words; });
    return count;
}

WordListParser::Count WordListParser::countDuoYinZ(QStringView text)
{
    Count count;
    // One room for every line in turn: the lines are many and short.
    QString room(text.size(), Qt::Uninitialized);
    QChar* start = room.data();
    forEachLine(text, [&](qsizetype from, qsizetype to) {
        const QStringView line(start, normaliseTo(text.sliced(from, to - from), start));
        // The first two words are kept for the row's character. Their doubled quotes stay doubled: halving them
        // changes neither which characters a word holds nor their order.
        QStringView firstTwo[2];
        qsizetype words = 0;
        walkWords(line, [&](qsizetype wordStart, qsizetype wordEnd, bool) {
            if (words < 2)
                firstTwo[words] = line.sliced(wordStart, wordEnd - wordStart);
            ++words;
        });
        if (words >= 2) {
            ++count.rows;
            count.words += words;
            if (rowCharacter(firstTwo[0], firstTwo[1]).isEmpty() && count.rowsWithoutCharacter++ == 0)
                count.firstLineWithoutCharacter = from;
        } else if (words == 1) {
            ++count.singleWordLines;
        }
    });
    return count;
}
