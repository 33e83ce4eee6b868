#include "FakePinyinSource.h"

FakePinyinSource::FakePinyinSource()
{
    // Deliberately not real pinyin for 长 in every word: the worksheets must show what the source says.
    const std::pair<char16_t, const char16_t*> table[] = {
        {u'计', u"jì"},    {u'划', u"huà"}, {u'船', u"chuán"}, {u'长', u"cháng"}, {u'大', u"dà"},   {u'短', u"duǎn"},
        {u'成', u"chéng"}, {u'读', u"dú"},  {u'书', u"shū"},   {u'字', u"zì"},    {u'典', u"diǎn"}, {u'小', u"xiǎo"},
        {u'单', u"dān"},   {u'独', u"dú"},  {u'春', u"chūn"},  {u'天', u"tiān"},
    };
    for (const auto& [c, syllable] : table)
        m_syllables.insert(QChar(c), QString::fromUtf16(syllable));
}

std::optional<PinyinReading> FakePinyinSource::reverseConvert(const QString& input)
{
    ++calls;
    PinyinReading reading;
    reading.positions.push_back(0);
    for (const QChar c : input) {
        const auto it = m_syllables.constFind(c);
        if (it == m_syllables.constEnd())
            return std::nullopt;
        reading.text += *it;
        reading.positions.push_back(static_cast<PinyinPosition>(reading.text.size()));
    }
    return reading;
}
