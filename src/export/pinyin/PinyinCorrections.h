#pragma once

#include "export/pinyin/PinyinSource.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The teacher's remembered readings, held in memory for one export: read from the database once, then
// asked for every word. A word's reading has one syllable per Chinese character.
class PinyinCorrections
{
public:
    PinyinCorrections();
    ~PinyinCorrections();
    PinyinCorrections(PinyinCorrections&&) noexcept;
    PinyinCorrections& operator=(PinyinCorrections&&) noexcept;

    // Keeps the reading of a word, replacing the one it had. A reading whose syllables do not match the
    // word's Chinese characters one for one (or a word without any) is not kept: false.
    bool add(const QString& word, const QString& reading);

    bool isEmpty() const { return m_readings.empty(); }
    std::size_t size() const { return m_readings.size(); }
    // The word's reading, or nullptr when the word has none.
    const QString* find(QStringView word) const;

    // The longest remembered word at `at` in the text, in UTF-16 units; 0 when none begins there.
    qsizetype matchAt(QStringView text, qsizetype at) const;

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const noexcept
        {
            return std::hash<std::u16string_view>{}(text);
        }
    };
    // The words are kept as given (a shared QString costs no copy) and the map looks them up by view.
    std::vector<QString> m_words;
    std::unordered_map<std::u16string_view, QString, Hash> m_readings;
    qsizetype m_longest = 0;
    // Units that begin some remembered word, so most positions are passed over without a lookup.
    std::unique_ptr<std::bitset<65536>> m_firstUnits;
};

// A source that reads the teacher's corrections first. A text equal to a remembered word takes its
// reading; inside a longer text each remembered word (the longest one first, from the left) is a segment of
// its own, and the pieces between go to the underlying source as texts of their own.
class CorrectedPinyinSource final : public IPinyinSource
{
public:
    CorrectedPinyinSource(IPinyinSource& base, const PinyinCorrections& corrections);

    std::optional<PinyinReading> reverseConvert(const QString& input) override;

private:
    IPinyinSource& m_base;
    const PinyinCorrections& m_corrections;
};
