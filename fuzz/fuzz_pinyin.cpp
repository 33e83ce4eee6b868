// GetPinYin with the real dictionary source on arbitrary UTF-16 word and separator.
#include "FuzzSupport.h"

#include "pinyin/PinyinSource.h"

namespace {

bool isLow(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The dictionary is loaded once, on the first call.
    static IPinyinSource& source = defaultPinyinSource();

    fuzz::InputReader input(data, size);
    // First byte: the separator's length in units (0 to 3), then the separator, then the word.
    const QString separator = input.utf16(input.byte() % 4);
    const QString word = input.restUtf16();

    const QString reading = GetPinYin(source, word, separator);
    // The result is trimmed of everything up to U+0020 at both ends.
    FUZZ_CHECK(reading.isEmpty() || (!isLow(reading.front()) && !isLow(reading.back())),
               "GetPinYin result not trimmed");
    const std::optional<PinyinReading> answer = source.reverseConvert(word);
    if (answer) {
        const std::vector<PinyinPosition>& positions = answer->positions;
        FUZZ_CHECK(positions.size() == std::size_t(word.size()) + 1, "reverseConvert gave other than n + 1 positions");
        FUZZ_CHECK(positions.front() == 0, "reverseConvert: first position not 0");
        if (answer->text.size() <= 0xFFFF) {
            FUZZ_CHECK(positions.back() == answer->text.size(), "reverseConvert: last position not the reading's end");
            for (std::size_t i = 1; i < positions.size(); ++i)
                FUZZ_CHECK(positions[i - 1] <= positions[i], "reverseConvert: positions go backwards");
        }
    }
    return 0;
}
