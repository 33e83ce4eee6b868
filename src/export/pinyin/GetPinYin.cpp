#include "export/pinyin/PinyinSource.h"

// Placeholder until the dictionary source lands: no readings at all.
namespace {
class NoReadingSource final : public IPinyinSource
{
public:
    std::optional<PinyinReading> reverseConvert(const QString&) override { return std::nullopt; }
};
} // namespace

IPinyinSource& defaultPinyinSource()
{
    static NoReadingSource source;
    return source;
}

QString GetPinYin(IPinyinSource& source, const QString& word, const QString& separator)
{
    const auto reading = source.reverseConvert(word);
    if (!reading)
        return {};
    Q_UNUSED(separator);
    return reading->text.trimmed();
}

QString GetPinYin(const QString& word, const QString& separator)
{
    return GetPinYin(defaultPinyinSource(), word, separator);
}
