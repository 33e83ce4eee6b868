#pragma once

#include <QString>
#include <QStringView>

// How a teacher's reading of a word is written and checked: tone-marked syllables in lower case, ü as ü,
// one space between syllables and one syllable per Chinese character of the word.
namespace PinyinSpelling {

struct Result
{
    QString reading; // the reading with tone marks, when it is valid
    QString error;   // why it is refused, in the teacher's words; empty when it is valid
    bool ok() const { return error.isEmpty(); }
};

// Whether the code point is a Chinese character (Han script), the characters that take one syllable each.
bool isChineseCharacter(char32_t codePoint);
// The Chinese characters of a word, counted as whole code points.
qsizetype chineseCharacterCount(QStringView word);
// The syllables of a stored reading: the pieces between its spaces.
qsizetype syllableCount(QStringView reading);

// A reading as typed: syllables with tone marks or tone digits ("zhong4 yao4", "zhong4yao4", "lv4", "nü3";
// a neutral tone as 0, 5 or no digit), in any case, v or u: for ü. Gives the reading with tone marks, or
// the reason it is not pinyin.
Result normalise(const QString& typed);
// The same, for the reading of `word`: it must have one syllable per Chinese character of the word.
Result forWord(const QString& word, const QString& typed);

} // namespace PinyinSpelling
