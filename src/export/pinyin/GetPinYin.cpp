#include "export/pinyin/PinyinSource.h"

#include "export/pinyin/DictionaryPinyinSource.h"
#include "export/pinyin/PinyinDictionary.h"

#include <QStringView>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Buffers of readings up to this many units are kept for the next word.
constexpr std::size_t KeptPositions = 4096;

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// Removes characters up to U+0020 from both ends (not QString::trimmed, which knows other blanks).
QStringView trimLow(QStringView text)
{
    const QChar* begin = text.data();
    const QChar* end = begin + text.size();
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    return QStringView(begin, end);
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

namespace {

// The source's reading (text and positions) cut into one piece per unit of an n-unit word and joined.
// whole is the reading as a QString when the source gave one, so that it can be handed back unshared.
// The pieces are joined in joined, whose buffer a caller may keep from word to word: the answer shares
// it, so a caller that lets go of each answer before asking again costs no allocation. plain says that
// the reading has no character up to U+0020 (the built-in source's never has), so there is nothing to
// trim or to end at.
QString cutReading(QStringView text, const PinyinPosition* positions, std::size_t positionCount, qsizetype n,
                   const QString& separator, const QString* whole, QString& joined, bool plain)
{
    // Trimmed and cut as views of the reading, so that only the joined pieces are copied.
    QStringView reading = text;
    if (!plain)
        reading = trimLow(QStringView(text.data(), std::find(text.data(), text.data() + text.size(), QChar(u'\0'))));

    if (n < 2)
        return whole ? textOf(reading, QString(*whole)) : reading.toString();

    // Positions are used as given, so a line of any length is cut where its readings begin; entry 0 is
    // taken as 0. A source that gives no position for every unit cannot be cut into pieces, so it counts
    // as no reading.
    if (positionCount < static_cast<std::size_t>(n) + 1)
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
    joined.resize(size);
    QChar* to = joined.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            to = std::copy_n(separator.constData(), separator.size(), to);
        const auto [begin, length] = piece(i);
        to = std::copy_n(reading.constData() + begin, length, to);
    }

    QStringView result = trimLow(joined);
    // Compared in place: QStringView::endsWith, called for every word, cost more than the cut.
    const auto endsWithSeparator = [&] {
        return result.size() >= separator.size() &&
               std::equal(separator.cbegin(), separator.cend(), result.cend() - separator.size());
    };
    if (!separator.isEmpty() && endsWithSeparator()) {
        result.chop(1);
        result = trimLow(result);
    }
    return textOf(result, QString(joined));
}

} // namespace

QString GetPinYin(IPinyinSource& source, const QString& word, const QString& separator)
{
    // The built-in source writes into buffers kept here, which spares two allocations a word.
    if (typeid(source) == typeid(DictionaryPinyinSource)) {
        const auto* dictionary = static_cast<const DictionaryPinyinSource*>(&source);
        thread_local std::u16string text;
        thread_local std::vector<PinyinPosition> positions;
        thread_local QString kept;
        if (!dictionary->convert(word, text, positions))
            return {};
        QString joined = cutReading(text, positions.data(), positions.size(), word.size(), separator, nullptr, kept,
                                    true);
        if (positions.size() > KeptPositions) {
            text = {}; // a long line does not keep its megabytes for the rest of the run
            positions = {};
            kept = QString();
        }
        return joined;
    }

    const std::optional<PinyinReading> answer = source.reverseConvert(word);
    if (!answer)
        return {};
    QString joined;
    return cutReading(answer->text, answer->positions.data(), answer->positions.size(), word.size(), separator,
                      &answer->text, joined, false);
}

QString GetPinYin(const QString& word, const QString& separator)
{
    return GetPinYin(defaultPinyinSource(), word, separator);
}
