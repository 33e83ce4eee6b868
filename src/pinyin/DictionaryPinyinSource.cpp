#include "pinyin/DictionaryPinyinSource.h"

namespace {

// Inputs up to this many units leave their buffers for the next call.
constexpr std::size_t KeptUnits = 4096;

} // namespace

DictionaryPinyinSource::DictionaryPinyinSource(const PinyinDictionary& dictionary) : m_converter(dictionary) {}

std::optional<PinyinReading> DictionaryPinyinSource::reverseConvert(const QString& input)
{
    thread_local std::u16string text;
    thread_local std::vector<PinyinPosition> positions;
    if (!convert(input, text, positions))
        return std::nullopt;
    PinyinReading reading;
    reading.text = QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
    reading.positions = positions;
    if (positions.size() > KeptUnits) {
        text = {}; // a long text does not keep its megabytes for the rest of the run
        positions = {};
    }
    return reading;
}
