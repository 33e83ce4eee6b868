#pragma once

#include "pinyin/PinyinCorrectionTable.h"
#include "pinyin/PinyinSource.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// The teacher's remembered readings (PinyinCorrectionTable) for the program's Qt code.
class PinyinCorrections
{
public:
    PinyinCorrections() = default;
    explicit PinyinCorrections(PinyinCorrectionTable table) : m_table(std::move(table)) {}

    // Keeps the reading of a word; a later reading of the same word wins. A reading whose syllables do not
    // match the word's Chinese characters one for one (or a word without any) is not kept: false.
    bool add(QStringView word, QStringView reading) { return m_table.add(viewOf(word), viewOf(reading)); }

    bool isEmpty() const { return m_table.isEmpty(); }
    // The word's reading, if it has one.
    std::optional<QStringView> find(QStringView word) const
    {
        const std::optional<std::u16string_view> reading = m_table.find(viewOf(word));
        return reading ? std::optional<QStringView>(QStringView(reading->data(), static_cast<qsizetype>(reading->size())))
                       : std::nullopt;
    }
    // The longest remembered word at `at` in the text, in UTF-16 units; 0 when none begins there.
    qsizetype matchAt(QStringView text, qsizetype at) const
    {
        return static_cast<qsizetype>(m_table.matchAt(viewOf(text), static_cast<std::size_t>(at)));
    }

    const PinyinCorrectionTable& table() const { return m_table; }

private:
    static std::u16string_view viewOf(QStringView text)
    {
        return {text.utf16(), static_cast<std::size_t>(text.size())};
    }

    PinyinCorrectionTable m_table;
};

// A source that reads the teacher's corrections first (see correctedReading): a text equal to a remembered
// word takes its reading; inside a longer text each remembered word is a segment of its own, and the
// pieces between go to the underlying source as texts of their own.
class CorrectedPinyinSource final : public IPinyinSource
{
public:
    CorrectedPinyinSource(IPinyinSource& base, const PinyinCorrections& corrections);

    std::optional<PinyinReading> reverseConvert(const QString& input) override;

private:
    IPinyinSource& m_base;
    const PinyinCorrections& m_corrections;
};
