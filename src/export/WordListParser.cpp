#include "export/WordListParser.h"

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

struct ItemCount
{
    qsizetype items = 0;
    qsizetype empty = 0;
};

ItemCount countItems(QStringView normalised)
{
    ItemCount count;
    walkItems(normalised, [&count](qsizetype start, qsizetype end, bool) {
        ++count.items;
        if (start == end)
            ++count.empty;
    });
    return count;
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
    QStringList items;
    walkItems(text, [&](qsizetype start, qsizetype end, bool quoted) {
        QString item = text.mid(start, end - start);
        // Inside quotes each pair of quotes stands for one.
        if (quoted && item.contains(kQuote))
            item.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        items.append(item);
    });
    return items;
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

WordListParser::Count WordListParser::countCiYu(QStringView text)
{
    QString room(text.size(), Qt::Uninitialized);
    const QChar* start = room.constData();
    const ItemCount items = countItems(QStringView(start, normaliseTo(text, room.data())));
    Count count;
    count.words = items.items;
    count.emptyWords = items.empty;
    return count;
}

WordListParser::Count WordListParser::countDuoYinZ(QStringView text)
{
    Count count;
    // One room for every line in turn: the lines are many and short.
    QString room(text.size(), Qt::Uninitialized);
    QChar* start = room.data();
    forEachLine(text, [&](qsizetype from, qsizetype to) {
        const ItemCount items = countItems(QStringView(start, normaliseTo(text.sliced(from, to - from), start)));
        if (items.items >= 2) {
            ++count.rows;
            count.words += items.items;
            count.emptyWords += items.empty;
        } else if (items.items == 1) {
            ++count.singleWordLines;
        }
    });
    return count;
}
