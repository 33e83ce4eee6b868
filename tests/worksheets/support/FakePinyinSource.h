#pragma once

#include "pinyin/PinyinSource.h"

#include <QHash>
#include <QString>

// Readings the tests know: one syllable per character; a word with any other character has no reading.
class FakePinyinSource final : public IPinyinSource
{
public:
    FakePinyinSource();
    std::optional<PinyinReading> reverseConvert(const QString& input) override;
    int calls = 0;

private:
    QHash<QChar, QString> m_syllables;
};
