// The word-list parser on arbitrary UTF-16: both models, and the line splitting under the polyphonic one.
#include "FuzzSupport.h"

#include "worksheets/WordListParser.h"

namespace {

bool holdsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader input(data, size);
    const QString text = input.restUtf16();

    const QString normalised = WordListParser::normaliseSeparators(text);
    for (const QChar c : normalised) {
        FUZZ_CHECK(c != u'\r' && c != u'\n' && c != u' ' && c != u'\t' && c != QChar(0xFF0C) && c != QChar(0x3000),
                   "normaliseSeparators left a separator or line break");
    }

    const QStringList words = WordListParser::parseCiYu(text);
    for (const QString& word : words) {
        FUZZ_CHECK(!holdsLineBreak(word), "parseCiYu item holds CR or LF");
        FUZZ_CHECK(!word.isEmpty(), "parseCiYu kept an empty item");
    }
    // Without quotes the words are the normalised text cut at its commas, the empty pieces left out.
    if (!normalised.contains(u'"'))
        FUZZ_CHECK(words == normalised.split(u',', Qt::SkipEmptyParts), "parseCiYu words differ from the text's");

    const QStringList lines = WordListParser::splitLines(text);
    qsizetype lineUnits = 0;
    for (const QString& line : lines) {
        FUZZ_CHECK(!holdsLineBreak(line), "splitLines left a line break inside a line");
        lineUnits += line.size();
    }
    qsizetype breaks = 0;
    for (const QChar c : text)
        breaks += c == u'\r' || c == u'\n';
    FUZZ_CHECK(lineUnits == text.size() - breaks, "splitLines lost or added characters");

    const std::vector<QStringList> rows = WordListParser::parseDuoYinZ(text);
    FUZZ_CHECK(rows.size() <= std::size_t(lines.size()), "parseDuoYinZ made more rows than lines");
    qsizetype rowWords = 0;
    qsizetype rowsWithoutCharacter = 0;
    for (const QStringList& row : rows) {
        FUZZ_CHECK(row.size() >= 2, "parseDuoYinZ row with fewer than two items");
        for (const QString& item : row) {
            FUZZ_CHECK(!holdsLineBreak(item), "parseDuoYinZ item holds CR or LF");
            FUZZ_CHECK(!item.isEmpty(), "parseDuoYinZ kept an empty item");
        }
        rowWords += row.size();
        rowsWithoutCharacter += WordListParser::rowCharacter(row.at(0), row.at(1)).isEmpty();
    }

    // The counts shown while typing agree with the lists the worksheets walk.
    const WordListParser::Count wordCount = WordListParser::countCiYu(text);
    FUZZ_CHECK(wordCount.words == words.size(), "countCiYu differs from parseCiYu");
    const WordListParser::Count rowCount = WordListParser::countDuoYinZ(text);
    FUZZ_CHECK(rowCount.rows == qsizetype(rows.size()), "countDuoYinZ rows differ from parseDuoYinZ");
    FUZZ_CHECK(rowCount.words == rowWords, "countDuoYinZ words differ from parseDuoYinZ");
    FUZZ_CHECK(rowCount.rowsWithoutCharacter == rowsWithoutCharacter,
               "countDuoYinZ rows without a character differ from the sheets'");
    return 0;
}
