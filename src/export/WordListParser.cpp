#include "export/WordListParser.h"

namespace {
constexpr QChar kComma = u',';
constexpr QChar kQuote = u'"';
} // namespace

QString WordListParser::normaliseSeparators(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0xFF0C: // full-width comma
        case 0x0020:
        case 0x3000: // ideographic space
            out.append(kComma);
            break;
        case 0x000D:
        case 0x000A:
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QStringList WordListParser::splitAtCommas(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text.at(i) == kQuote) {
            // Quoted: runs to the next quote that is not doubled; an unclosed quote takes the rest of the text.
            QString content;
            ++i;
            while (i < n) {
                if (text.at(i) == kQuote) {
                    if (i + 1 < n && text.at(i + 1) == kQuote) {
                        content.append(kQuote);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                content.append(text.at(i));
                ++i;
            }
            items.append(content);
        } else {
            qsizetype end = text.indexOf(kComma, i);
            if (end < 0)
                end = n;
            items.append(text.mid(i, end - i));
            i = end;
        }
        if (i < n && text.at(i) == kComma) {
            ++i;
            if (i == n)
                items.append(QString());
        }
        // Anything else after a closing quote starts the next item where it stands.
    }
    return items;
}

QStringList WordListParser::splitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            i += (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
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
