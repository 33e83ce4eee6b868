#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// What a reverse-conversion source answers for an input of n UTF-16 units:
// the reading and the n + 1 positions at which the readings of the units begin
// (position 0 for the first unit, the end of the reading last). Positions are 32-bit, so they stay
// exact for a line of any length a worksheet or lumo-pinyin is given.
using PinyinPosition = quint32;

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
