#include "worksheets/PinyinReviewRows.h"

#include "pinyin/PolyphonicCharacters.h"
#include "worksheets/WordListParser.h"

std::vector<PinyinReviewRow> PinyinReviewRows(const QString& entryText, TExportType model, IPinyinSource& source)
{
    QStringList words;
    if (model == etCiYu) {
        words = WordListParser::parseCiYu(entryText);
    } else {
        for (const QStringList& line : WordListParser::parseDuoYinZ(entryText))
            words += line;
    }
    std::vector<PinyinReviewRow> rows;
    rows.reserve(static_cast<std::size_t>(words.size()));
    for (const QString& word : std::as_const(words))
        rows.push_back({word, TExport_Word::PrintedPinYin(source, word), HasPolyphonicCharacter(word)});
    return rows;
}

bool HasPolyphonicCharacter(const QString& word)
{
    for (const char32_t codePoint : word.toUcs4()) {
        if (IsPolyphonicCharacter(codePoint))
            return true;
    }
    return false;
}
