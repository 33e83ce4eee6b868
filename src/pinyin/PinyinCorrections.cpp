#include "pinyin/PinyinCorrections.h"

namespace {

// The program's source of readings as the plain one that correctedReading asks.
class SourceReader final : public PinyinReader
{
public:
    explicit SourceReader(IPinyinSource& source) : m_source(source) {}

    bool read(std::u16string_view input, std::u16string& text, std::vector<PinyinPosition>& positions) const override
    {
        const std::optional<PinyinReading> reading = m_source.reverseConvert(
            QString(reinterpret_cast<const QChar*>(input.data()), static_cast<qsizetype>(input.size())));
        if (!reading)
            return false;
        text.assign(QStringView(reading->text).utf16(), static_cast<std::size_t>(reading->text.size()));
        positions = reading->positions;
        return true;
    }
    bool holdsInLongerWord(std::u16string_view text, std::size_t start, std::size_t length) const override
    {
        return PinyinConverter::builtIn().holdsInLongerWord(text, start, length);
    }

private:
    IPinyinSource& m_source;
};

} // namespace

CorrectedPinyinSource::CorrectedPinyinSource(IPinyinSource& base, const PinyinCorrections& corrections)
    : m_base(base), m_corrections(corrections)
{
}

std::optional<PinyinReading> CorrectedPinyinSource::reverseConvert(const QString& input)
{
    // Text without a remembered word reads as the source has it, answer and all.
    if (m_corrections.isEmpty())
        return m_base.reverseConvert(input);
    const SourceReader base(m_base);
    std::u16string text;
    PinyinReading reading;
    if (!correctedReading(m_corrections.table(), base,
                          std::u16string_view(QStringView(input).utf16(), static_cast<std::size_t>(input.size())), text,
                          reading.positions))
        return std::nullopt;
    reading.text = QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
    return reading;
}
