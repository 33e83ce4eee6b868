#pragma once

#include "pinyin/PinyinConverter.h"
#include "pinyin/PinyinSource.h"

#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

class PinyinDictionary;

// The dictionary's readings (PinyinConverter) as the program's source of readings.
class DictionaryPinyinSource final : public IPinyinSource
{
public:
    explicit DictionaryPinyinSource(const PinyinDictionary& dictionary);

    std::optional<PinyinReading> reverseConvert(const QString& input) override;
    // The same reading written into buffers the caller keeps: the text, and input.size() + 1 positions.
    // False when no reading can be had. It spares the two allocations of an answer, which a caller
    // converting word after word would otherwise pay each time.
    bool convert(QStringView input, std::u16string& text, std::vector<PinyinPosition>& positions) const
    {
        return m_converter.convert(std::u16string_view(input.utf16(), static_cast<std::size_t>(input.size())), text,
                                   positions);
    }
    const PinyinConverter& converter() const { return m_converter; }

private:
    PinyinConverter m_converter;
};
