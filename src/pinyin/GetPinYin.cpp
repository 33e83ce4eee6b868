#include "pinyin/PinyinSource.h"

#include "pinyin/DictionaryPinyinSource.h"
#include "pinyin/PinyinConverter.h"
#include "pinyin/PinyinDictionary.h"
#include "pinyin/PinyinText.h"

#include <QList>

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

// Buffers of readings up to this many units are kept for the next word.
constexpr std::size_t KeptPositions = 4096;

std::u16string_view viewOf(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

QString textOf(std::u16string_view view)
{
    return QString(reinterpret_cast<const QChar*>(view.data()), static_cast<qsizetype>(view.size()));
}

} // namespace

IPinyinSource& defaultPinyinSource()
{
    static DictionaryPinyinSource source(PinyinDictionary::embedded());
    return source;
}

QString GetPinYin(IPinyinSource& source, const QString& word, const QString& separator)
{
    const auto n = static_cast<std::size_t>(word.size());
    std::u16string_view result;
    // The built-in source writes into buffers kept here, which spares two allocations a word.
    if (typeid(source) == typeid(DictionaryPinyinSource)) {
        const auto* dictionary = static_cast<const DictionaryPinyinSource*>(&source);
        thread_local std::u16string text;
        thread_local std::vector<PinyinPosition> positions;
        thread_local std::u16string joined;
        if (!dictionary->convert(word, text, positions) ||
            !PinyinText::cutReading(text, positions.data(), positions.size(), n, viewOf(separator), joined, true,
                                    result))
            return {};
        QString answer = textOf(result);
        if (positions.size() > KeptPositions) {
            text = {}; // a long line does not keep its megabytes for the rest of the run
            positions = {};
            joined = {};
        }
        return answer;
    }

    const std::optional<PinyinReading> answer = source.reverseConvert(word);
    if (!answer)
        return {};
    std::u16string joined;
    if (!PinyinText::cutReading(viewOf(answer->text), answer->positions.data(), answer->positions.size(), n,
                                viewOf(separator), joined, false, result))
        return {};
    // The reading as it came, when nothing was cut off it, is handed back without a copy.
    if (result.data() == QStringView(answer->text).utf16() && result.size() == static_cast<std::size_t>(answer->text.size()))
        return answer->text;
    return textOf(result);
}

QString GetPinYin(const QString& word, const QString& separator)
{
    return GetPinYin(defaultPinyinSource(), word, separator);
}

QString OwnReading(const QString& character, const QString& syllableInWord)
{
    const QList<uint> codePoints = character.toUcs4();
    if (codePoints.size() != 1 || syllableInWord.contains(u' '))
        return syllableInWord;
    const std::u16string own = PinyinConverter::builtIn().ownReading(
        codePoints.front(), std::u16string_view(QStringView(syllableInWord).utf16(),
                                                static_cast<std::size_t>(syllableInWord.size())));
    return QString(reinterpret_cast<const QChar*>(own.data()), static_cast<qsizetype>(own.size()));
}
