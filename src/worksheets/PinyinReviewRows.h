#pragma once

#include "worksheets/uCLS_Export.h"

#include <QString>

#include <vector>

class IPinyinSource;

// One row of the pinyin review: a word as a worksheet prints it, with its pinyin.
struct PinyinReviewRow
{
    QString word;
    QString reading;         // as the worksheet prints it
    bool polyphonic = false; // a character of the word has more than one reading in the dictionary
};

// Every row the worksheets of the model print from the entry text, in their order: the words of the word
// model, or every example word of every polyphonic line. Repeats and text that is not Chinese are rows as they
// are on the sheet; an empty item is no row here either.
std::vector<PinyinReviewRow> PinyinReviewRows(const QString& entryText, TExportType model, IPinyinSource& source);

// Whether a character of the word has more than one reading in the dictionary.
bool HasPolyphonicCharacter(const QString& word);
