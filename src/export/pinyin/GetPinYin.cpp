#include "export/pinyin/PinyinSource.h"

#include "export/pinyin/DictionaryPinyinSource.h"
#include "export/pinyin/PinyinDictionary.h"

#include <algorithm>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// Removes characters up to U+0020 from both ends (not QString::trimmed, which knows other blanks).
QString trimLow(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

IPinyinSource& defaultPinyinSource()
{
    static DictionaryPinyinSource source(PinyinDictionary::embedded());
    return source;
}

QString GetPinYin(IPinyinSource& source, const QString& word, const QString& separator)
{
    const std::optional<PinyinReading> answer = source.reverseConvert(word);
    if (!answer)
        return {};

    QString reading = answer->text;
    if (const qsizetype nul = reading.indexOf(QChar(u'\0')); nul >= 0)
        reading.truncate(nul);
    reading = trimLow(reading);

    const qsizetype n = word.size();
    if (n < 2)
        return reading;

    // Positions are used as given, so a line of any length is cut where its readings begin; entry 0 is
    // taken as 0. A source that gives no position for every unit cannot be cut into pieces, so it counts
    // as no reading.
    const std::vector<PinyinPosition>& positions = answer->positions;
    if (positions.size() < static_cast<std::size_t>(n) + 1)
        return {};
    const auto position = [&](qsizetype i) -> qsizetype { return i == 0 ? 0 : static_cast<qsizetype>(positions[i]); };

    // The pieces are measured first and copied into a text of that size: appending them one by one
    // cost more than the lookup.
    const auto piece = [&](qsizetype i) -> std::pair<qsizetype, qsizetype> {
        const qsizetype begin = position(i);
        const qsizetype end = position(i + 1);
        if (end > begin && begin < reading.size())
            return {begin, std::min(end, reading.size()) - begin};
        return {0, 0};
    };
    qsizetype size = (n - 1) * separator.size();
    for (qsizetype i = 0; i < n; ++i)
        size += piece(i).second;
    QString joined(size, Qt::Uninitialized);
    QChar* to = joined.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            to = std::copy_n(separator.constData(), separator.size(), to);
        const auto [begin, length] = piece(i);
        to = std::copy_n(reading.constData() + begin, length, to);
    }

    joined = trimLow(joined);
    if (!separator.isEmpty() && joined.endsWith(separator)) {
        joined.chop(1);
        joined = trimLow(joined);
    }
    return joined;
}

QString GetPinYin(const QString& word, const QString& separator)
{
    return GetPinYin(defaultPinyinSource(), word, separator);
}
