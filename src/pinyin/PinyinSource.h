#pragma once

#include "pinyin/PinyinText.h"

#include <QString>

#include <optional>
#include <vector>

// What a reverse-conversion source answers for an input of n UTF-16 units:
// the reading and the n + 1 positions (PinyinPosition) at which the readings of the units begin
// (position 0 for the first unit, the end of the reading last).
struct PinyinReading
{
    QString text;
    std::vector<PinyinPosition> positions;
};

class IPinyinSource
{
public:
    virtual ~IPinyinSource() = default;
    // Nothing when no reading can be had.
    virtual std::optional<PinyinReading> reverseConvert(const QString& input) = 0;
};

// The shared dictionary source, loaded once on first use.
IPinyinSource& defaultPinyinSource();

// One piece per unit, joined by the separator; the empty text when no reading can be had.
QString GetPinYin(IPinyinSource& source, const QString& word, const QString& separator);
QString GetPinYin(const QString& word, const QString& separator);

// The reading a character has on its own, from the syllable it has in a word (PinyinConverter::ownReading):
// 一 yī, 不 bù, 友 yǒu, 儿 ér. Anything that is not one character and one syllable is given back as it is.
QString OwnReading(const QString& character, const QString& syllableInWord);
