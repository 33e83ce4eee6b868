#pragma once

#include "export/pinyin/PinyinSource.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// The teacher's remembered readings, held in memory for one export: read from the database once, then
// asked for every word. A word's reading has one syllable per Chinese character.
//
// Ten thousand readings are read for every export, so they are kept in one buffer of text and found through
// an open-addressing table of indexes, made on the first lookup: no allocation per reading.
class PinyinCorrections
{
public:
    // Keeps the reading of a word; a later reading of the same word wins. A reading whose syllables do not
    // match the word's Chinese characters one for one (or a word without any) is not kept: false.
    bool add(QStringView word, QStringView reading);

    bool isEmpty() const { return m_entries.empty(); }
    // The word's reading, if it has one.
    std::optional<QStringView> find(QStringView word) const;

    // The longest remembered word at `at` in the text, in UTF-16 units; 0 when none begins there.
    qsizetype matchAt(QStringView text, qsizetype at) const;

private:
    struct Entry
    {
        std::uint32_t word;    // where the word begins in m_text
        std::uint32_t reading; // where its reading begins; the word ends there
        std::uint32_t end;     // where the reading ends
    };
    QStringView wordOf(const Entry& entry) const;
    void buildIndex() const;

    QString m_text;
    std::vector<Entry> m_entries;
    qsizetype m_longest = 0;
    // Index + 1 into m_entries per slot, 0 for an empty slot; made again after an add.
    mutable std::vector<std::uint32_t> m_slots;
    // Units that begin some remembered word, so most positions are passed over without a lookup.
    mutable std::vector<bool> m_firstUnits;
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
