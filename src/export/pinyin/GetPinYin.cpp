#include "export/pinyin/PinyinSource.h"

#include "export/pinyin/DictionaryPinyinSource.h"
#include "export/pinyin/PinyinDictionary.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// Removes characters up to U+0020 from both ends (not QString::trimmed, which knows other blanks).
QStringView trimLow(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The text that view shows, sharing whole's data when the view is all of it.
QString textOf(QStringView view, QString&& whole)
{
    return view.size() == whole.size() ? std::move(whole) : view.toString();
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

    // Trimmed and cut as views of the answer, so that only the joined pieces are copied.
    QStringView reading = answer->text;
    if (const qsizetype nul = reading.indexOf(QChar(u'\0')); nul >= 0)
        reading.truncate(nul);
    reading = trimLow(reading);

    const qsizetype n = word.size();
    if (n < 2)
        return textOf(reading, QString(answer->text));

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

    QStringView result = trimLow(joined);
    if (!separator.isEmpty() && result.endsWith(separator)) {
        result.chop(1);
        result = trimLow(result);
    }
    return textOf(result, std::move(joined));
}

QString GetPinYin(const QString& word, const QString& separator)
{
    return GetPinYin(defaultPinyinSource(), word, separator);
}
