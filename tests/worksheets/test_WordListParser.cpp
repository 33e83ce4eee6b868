/*
 * Checks the parser that turns a teacher's typed text into worksheet words. Separators are first
 * normalised: the full-width comma, blanks, tabs and the ideographic space become commas, and CR
 * and LF are deleted. The text is then split at commas, where straight quotes can protect commas.
 * A table of cases drives a parameterised test of the single-list model, which also requires the
 * live count to match the parsed list. Further tests cover normalisation, comma runs, line
 * splitting, and the per-line rows of the polyphonic list, whose count also reports lines holding
 * only one word.
 */
#include "worksheets/WordListParser.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cctype>

using namespace Qt::StringLiterals;

namespace {

// One row of the table: a readable name, the raw UTF-16 input, and the words parseCiYu must
// return, in order.
struct SplitCase
{
    const char* name;
    const char16_t* text;
    QStringList expected;
};

// The word model: normalisation and the quote-aware split together, as the word worksheets see them.
const SplitCase kWordCases[] = {
    {"full-width comma and blank separate", u"计划，划船 读书", {u"计划"_s, u"划船"_s, u"读书"_s}},
    {"ideographic space separates", u"计划\u3000划船", {u"计划"_s, u"划船"_s}},
    {"blank after comma is a second comma, and no word", u"计划, 划船", {u"计划"_s, u"划船"_s}},
    {"trailing comma and line break", u"计划,划船,\r\n", {u"计划"_s, u"划船"_s}},
    {"leading comma", u",计划", {u"计划"_s}},
    {"two commas in a row", u"计划,,划船", {u"计划"_s, u"划船"_s}},
    {"lines without a comma join", u"计划\r\n划船", {u"计划划船"_s}},
    {"lines with a comma split", u"计划,\r\n划船", {u"计划"_s, u"划船"_s}},
    {"lone CR and LF are removed too", u"计\r划\n船", {u"计划船"_s}},
    {"enumeration comma is part of the word", u"计划\u3001划船", {u"计划\u3001划船"_s}},
    {"tab separates", u"计划\t划船", {u"计划"_s, u"划船"_s}},
    {"semicolon and full-width quotes stay", u"计;划,\u201c船\u201d", {u"计;划"_s, u"\u201c船\u201d"_s}},
    {"three blanks give no word", u"   ", {}},
    {"empty text gives no items", u"", {}},
    {"only a line break gives no items", u"\r\n", {}},
    {"duplicates are kept", u"读书,读书", {u"读书"_s, u"读书"_s}},
    {"quoted item keeps its comma", u"\"a,b\",c", {u"a,b"_s, u"c"_s}},
    {"text after a closing quote is its own item", u"\"ab\"cd,e", {u"ab"_s, u"cd"_s, u"e"_s}},
    {"doubled quote inside quotes", u"\"a\"\"b\"", {u"a\"b"_s}},
    {"two quotes alone are no word", u"\"\"", {}},
    {"unclosed quote takes the rest", u"\"ab,cd", {u"ab,cd"_s}},
    {"unclosed quote still halves doubled quotes", u"\"a\"\"b,c", {u"a\"b,c"_s}},
    {"quote inside an item is ordinary", u"a\"b,c", {u"a\"b"_s, u"c"_s}},
    {"quoted item after a comma", u"a,\"b,c\"", {u"a"_s, u"b,c"_s}},
    {"quoted item then trailing comma", u"\"a\",", {u"a"_s}},
    {"blank inside quotes is still a comma", u"\"a b\"", {u"a,b"_s}},
};

// Lets googletest print a failing parameter by its name instead of dumping the struct's raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordModelTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(WordModelTest, ParsesAsTheWordWorksheetsNeed)
{
    const SplitCase& c = GetParam();
    const QStringList items = WordListParser::parseCiYu(QString::fromUtf16(c.text));
    // Joining with '|' shows where items begin and end in the failure message, since an item may
    // itself hold commas or quotes.
    EXPECT_EQ(items, c.expected) << "got: " << items.join(u'|').toStdString();

    // The count that the entry box shows as the teacher types comes from the same walk.
    const WordListParser::Count count = WordListParser::countCiYu(QString::fromUtf16(c.text));
    // Holds in every case, including those that drop empty items or strip quotes, so the count and
    // the parse cannot drift apart.
    EXPECT_EQ(count.words, items.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, WordModelTest, ::testing::ValuesIn(kWordCases),
                         [](const ::testing::TestParamInfo<SplitCase>& testCase) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so every
                             // other byte becomes '_', e.g. "tab separates" becomes tab_separates.
                             // The cast to unsigned char keeps isalnum defined for bytes of
                             // multi-byte characters.
                             for (const char* p = testCase.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(WordListParserTest, NormalisationTouchesOnlySeparators)
{
    // Traces each separator: '，', ' ' and U+3000 become ',', CR and LF are deleted so d, e and f
    // join, and the tab becomes ','. U+3001, ';' and the straight quotes pass through unchanged.
    EXPECT_EQ(WordListParser::normaliseSeparators(u"a，b c\u3000d\re\nf\tg\u3001h;\"i\""_s),
              u"a,b,c,def,g\u3001h;\"i\""_s);
}

TEST(WordListParserTest, CommasAloneGiveNoWord)
{
    // From zero to four commas, alone and after a word: a run of commas alone gives an empty list,
    // and trailing commas after x leave only x.
    for (int commas = 0; commas < 5; ++commas) {
        SCOPED_TRACE(commas);
        EXPECT_EQ(WordListParser::splitAtCommas(QString(commas, u',')), QStringList());
        EXPECT_EQ(WordListParser::splitAtCommas(u"x"_s + QString(commas, u',')), QStringList{u"x"_s});
    }
}

struct LinesCase
{
    const char* name;
    const char16_t* text;
    QStringList expected;
};

TEST(WordListParserTest, LineBreaks)
{
    // CR LF, a lone CR and a lone LF each end a line, but LF followed by CR is two breaks, so
    // a\n\rb has an empty middle line. A break at the very end opens no new line, yet text that is
    // only a break is one empty line.
    const LinesCase cases[] = {
        {"CR LF is one break", u"a\r\nb", {u"a"_s, u"b"_s}},
        {"lone CR ends a line", u"a\rb", {u"a"_s, u"b"_s}},
        {"lone LF ends a line", u"a\nb", {u"a"_s, u"b"_s}},
        {"LF CR is two breaks", u"a\n\rb", {u"a"_s, QString(), u"b"_s}},
        {"break at the end starts no line", u"a\r\n", {u"a"_s}},
        {"break after break gives an empty line", u"a\r\n\r\nb", {u"a"_s, QString(), u"b"_s}},
        {"empty text has no lines", u"", {}},
        {"a lone break is one empty line", u"\r\n", {QString()}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordListParser::splitLines(QString::fromUtf16(c.text)), c.expected);
    }
}

struct RowsCase
{
    const char* name;
    const char16_t* text;
    std::vector<QStringList> expected;
};

TEST(WordListParserTest, PolyphonicRows)
{
    const RowsCase cases[] = {
        {"one-word line is dropped",
         u"计划,划船\r\n长大 长短\r\n单独",
         {{u"计划"_s, u"划船"_s}, {u"长大"_s, u"长短"_s}}},
        {"a trailing blank is no second word", u"划船 ", {}},
        {"empty and single-word lines give no rows", u"\r\n划船\r\n\r\n计划\r\n", {}},
        {"blanks alone give no row", u" \r\n   ", {}},
        {"tabs separate", u"计划\t划船\t", {{u"计划"_s, u"划船"_s}}},
        {"lone CR ends a line", u"计划,划船\r长大,长短", {{u"计划"_s, u"划船"_s}, {u"长大"_s, u"长短"_s}}},
        {"LF CR leaves an empty line that is dropped",
         u"计划,划船\n\r长大,长短",
         {{u"计划"_s, u"划船"_s}, {u"长大"_s, u"长短"_s}}},
        {"rows keep all their words and duplicates",
         u"长大,长短,成长,长大",
         {{u"长大"_s, u"长短"_s, u"成长"_s, u"长大"_s}}},
        {"quotes work per line", u"\"a,b\",c", {{u"a,b"_s, u"c"_s}}},
        {"empty text", u"", {}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A row is kept only when its line has at least two words, so empty lines and single-word
        // lines vanish from the result.
        EXPECT_EQ(WordListParser::parseDuoYinZ(QString::fromUtf16(c.text)), c.expected);

        // The count must agree with the parse: rows is the number of expected rows, and words is
        // their words summed across rows.
        const WordListParser::Count count = WordListParser::countDuoYinZ(QString::fromUtf16(c.text));
        qsizetype words = 0;
        for (const QStringList& row : c.expected)
            words += row.size();
        EXPECT_EQ(count.rows, qsizetype(c.expected.size()));
        EXPECT_EQ(count.words, words);
    }
}

TEST(WordListParserTest, PolyphonicCountTellsDroppedLines)
{
    // Empty lines drop silently as well, but only a line with one word is a word the teacher will miss.
    const WordListParser::Count count =
        WordListParser::countDuoYinZ(u"计划,划船\r\n单独\r\n\r\n长大 长短 \r\n\"a,b\"\n还"_s);
    // Lines: 计划,划船 is a row of 2, 单独 has one word, an empty line, 长大 长短 is a row of 2 whose
    // trailing blank adds no word, "a,b" is one quoted word, and 还 is one word. That gives 2 rows,
    // 4 words and 3 single-word lines, with the empty line not counted.
    EXPECT_EQ(count.rows, 2);
    EXPECT_EQ(count.words, 4);
    EXPECT_EQ(count.singleWordLines, 3);
}

} // namespace
