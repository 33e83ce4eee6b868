/*
 * Tests TypingAid, which analyses entry text under a worksheet model and reports slips:
 * enumeration commas, lines joined without a separator, a leading character with a colon, and
 * polyphonic rows whose first two words share no character. The text-only tests pass text to
 * analyse, apply mend once for each slip found, and check that the result analyses clean and is
 * valid UTF-16. Other tests check the warning and count texts, and compare the count with the rows
 * an exporter really writes. The window tests type into the main window's entry box and check that
 * the count line, the slip rows and the mend buttons follow both the text and the mode, and that
 * undo reverses a mend.
 */
#include "workbench/entry/TypingAid.h"

#include "MainWindowFixture.h"
#include "workbench/entry/TypingAidBar.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

using TypingAid::Slip;

namespace {

// Gives a readable slip name for failure messages. A value outside the four cases falls out of the
// switch and yields "?".
const char* slipName(Slip slip)
{
    switch (slip) {
    case Slip::EnumerationComma:
        return "EnumerationComma";
    case Slip::JoinedLines:
        return "JoinedLines";
    case Slip::CharacterColon:
        return "CharacterColon";
    case Slip::NoSharedCharacter:
        return "NoSharedCharacter";
    }
    return "?";
}

// Reduces an analysis to its slip kinds, in the order of its findings, so a whole list can be
// compared in one expectation.
std::vector<Slip> slipsOf(const TypingAid::Analysis& analysis)
{
    std::vector<Slip> slips;
    for (const TypingAid::Finding& finding : analysis.findings)
        slips.push_back(finding.slip);
    return slips;
}

// ---- Finding and mending, on the text alone ----------------------------------------------------------

struct SlipCase
{
    // Label of the case. The name generator below turns it into the test name by replacing each
    // byte that is not alphanumeric with an underscore.
    const char* name;
    // The same text can give different slips under etCiYu and etDuoYinZ, as the colon cases show.
    TExportType model;
    const char16_t* text;
    // The slips analyse must report, in the order of its findings. FoundAndMended also applies the
    // mends in this order.
    std::vector<Slip> found;
    // The text after pressing the mend of each slip found, in their order.
    const char16_t* mended;
};

// Lets gtest print a failing case by its label instead of dumping the bytes of the struct.
void PrintTo(const SlipCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case runs through FoundAndMended. In the second case, 春天、，花朵 、美丽、 becomes 春天，花朵 美丽: an
// enumeration comma beside a separator, or at the end, is dropped rather than turned into a comma.
// In the word-model case with a line break, the comma mend puts a comma before the break, so the
// JoinedLines mend that follows has nothing left to change.
const SlipCase kSlipCases[] = {
    {"enumeration commas between words", etCiYu, u"春天、花朵、美丽", {Slip::EnumerationComma}, u"春天，花朵，美丽"},
    {"enumeration comma beside a separator or at the end goes", etCiYu, u"春天、，花朵 、美丽、",
     {Slip::EnumerationComma}, u"春天，花朵 美丽"},
    {"an enumeration comma standing alone takes a separator along", etCiYu, u"春天，、，花朵，、",
     {Slip::EnumerationComma}, u"春天，花朵"},
    {"a run of enumeration commas is one comma", etCiYu, u"春天、、花朵", {Slip::EnumerationComma}, u"春天，花朵"},
    {"word model: enumeration comma before a line break is a comma", etCiYu, u"春天、\r\n花朵",
     {Slip::EnumerationComma, Slip::JoinedLines}, u"春天，\r\n花朵"},
    {"polyphonic model: enumeration comma at a line end goes", etDuoYinZ, u"计划、划船、\r\n长大、长短",
     {Slip::EnumerationComma}, u"计划，划船\r\n长大，长短"},
    {"line breaks join words", etCiYu, u"春天\r\n花朵\r\n美丽", {Slip::JoinedLines}, u"春天，\r\n花朵，\r\n美丽"},
    {"blank lines between words still join them", etCiYu, u"春天\r\n\r\n花朵", {Slip::JoinedLines},
     u"春天，\r\n\r\n花朵"},
    {"lone CR and lone LF join too", etCiYu, u"春天\r花朵\n美丽", {Slip::JoinedLines}, u"春天，\r花朵，\n美丽"},
    {"a separator on either side of the break is enough", etCiYu, u"春天，\r\n花朵 \r\n美丽\r\n，读书\r\n", {},
     u"春天，\r\n花朵 \r\n美丽\r\n，读书\r\n"},
    {"polyphonic lines are not joined", etDuoYinZ, u"计划,划船\r\n长大,长短", {}, u"计划,划船\r\n长大,长短"},
    {"character and colon, full-width or ASCII", etDuoYinZ, u"长：长大，长短\r\n划:计划,划船\r\n还书,还是",
     {Slip::CharacterColon}, u"长大，长短\r\n计划,划船\r\n还书,还是"},
    {"separators after the colon go with it", etDuoYinZ, u"长： 长大，长短", {Slip::CharacterColon}, u"长大，长短"},
    {"a word before a colon is no slip", etDuoYinZ, u"长大：长短，成长", {}, u"长大：长短，成长"},
    {"a colon line in the word model is no slip", etCiYu, u"长：长大，长短", {}, u"长：长大，长短"},
    {"character outside the basic plane and colon", etDuoYinZ, u"𠮷：𠮷祥，𠮷日", {Slip::CharacterColon},
     u"𠮷祥，𠮷日"},
    {"words outside the basic plane around an enumeration comma", etCiYu, u"𠮷祥、𠮷日", {Slip::EnumerationComma},
     u"𠮷祥，𠮷日"},
    {"mixed, polyphonic", etDuoYinZ, u"长：长大、长短\r\n计划,划船", {Slip::EnumerationComma, Slip::CharacterColon},
     u"长大，长短\r\n计划,划船"},
    {"mixed, words", etCiYu, u"春天、花朵\r\n美丽", {Slip::EnumerationComma, Slip::JoinedLines},
     u"春天，花朵，\r\n美丽"},
    {"none", etCiYu, u"春天,花朵，美丽 读书\u3000夏天", {}, u"春天,花朵，美丽 读书\u3000夏天"},
    {"empty", etDuoYinZ, u"", {}, u""},
};

class SlipTest : public ::testing::TestWithParam<SlipCase>
{
};

TEST_P(SlipTest, FoundAndMended)
{
    const SlipCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    // The analysis of the untouched text is kept, because the loop at the end asks it which slips
    // were not found.
    const TypingAid::Analysis before = TypingAid::analyse(text, c.model);
    EXPECT_EQ(slipsOf(before), c.found);

    QString mended = text;
    // Each mend works on the output of the one before it, so a later mend sees the text an earlier
    // one already changed.
    for (const Slip slip : c.found)
        mended = TypingAid::mend(mended, c.model, slip);
    EXPECT_EQ(mended, QString::fromUtf16(c.mended));
    // The mended text must analyse with no findings at all, so no mend may leave a slip behind or
    // create a new one.
    EXPECT_TRUE(TypingAid::analyse(mended, c.model).findings.isEmpty());
    // Characters outside the basic plane are surrogate pairs in a QString. This check fails if any
    // mend split a pair.
    EXPECT_TRUE(mended.isValidUtf16());

    // A mend for a slip the text does not hold changes nothing.
    for (const Slip slip : {Slip::EnumerationComma, Slip::JoinedLines, Slip::CharacterColon, Slip::NoSharedCharacter}) {
        // find returns null when the analysis holds no finding of that slip.
        if (!before.find(slip)) {
            EXPECT_EQ(TypingAid::mend(text, c.model, slip), text) << slipName(slip);
        }
    }
}

// Test names must be made of letters, digits and underscores, so the generator maps every other
// byte of the case label to an underscore.
INSTANTIATE_TEST_SUITE_P(Cases, SlipTest, ::testing::ValuesIn(kSlipCases),
                         [](const ::testing::TestParamInfo<SlipCase>& testCase) {
                             std::string name;
                             for (const char* p = testCase.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Parses the mended text the way the exporter's parsers do. After the comma mend, 春天、花朵 followed
// by a line break and 美丽 gives 春天 and 花朵美丽, because only the enumeration comma is mended and the
// break without a separator still joins two words.
TEST(TypingAidTest, MendsMakeTheWordsTheTeacherMeant)
{
    EXPECT_EQ(WordListParser::parseCiYu(TypingAid::mend(u"春天、花朵\r\n美丽", etCiYu, Slip::EnumerationComma)),
              (QStringList{QStringLiteral("春天"), QStringLiteral("花朵美丽")}));
    EXPECT_EQ(WordListParser::parseCiYu(TypingAid::mend(u"春天\r\n花朵\r\n美丽", etCiYu, Slip::JoinedLines)),
              (QStringList{QStringLiteral("春天"), QStringLiteral("花朵"), QStringLiteral("美丽")}));
    EXPECT_EQ(WordListParser::parseDuoYinZ(TypingAid::mend(u"长：长大，长短", etDuoYinZ, Slip::CharacterColon)),
              (std::vector<QStringList>{{QStringLiteral("长大"), QStringLiteral("长短")}}));
}

// Each text holds one kind of slip. The warning quotes the first place and adds a count only when
// there are several places: the first case has two enumeration commas and ends with 共 2 处, while
// the single joined pair in the second case gets no count.
TEST(TypingAidTest, WarningsNameTheFirstPlaceAndCountThePlaces)
{
    const struct
    {
        TExportType model;
        const char16_t* text;
        QString expected;
    } cases[] = {
        {etCiYu, u"读书,春天、花朵、美丽",
         QStringLiteral("“春天、花朵、美丽”会印成一个词：顿号“、”不能分开词语，词与词之间要用逗号。（共 2 处）")},
        {etCiYu, u"读书,春天\r\n花朵,夏天",
         QStringLiteral("“春天”和下一行的“花朵”之间没有逗号，会连成一个词“春天花朵”：换行不能分开词语。")},
        {etDuoYinZ, u"长：长大，长短\r\n划：计划，划船",
         QStringLiteral("“长：”开头的一行会把“长：长大”当成一个词印出来：多音字不用写在前面，程序会从前两个词里"
                        "找出它。（共 2 行）")},
        {etDuoYinZ, u"计划,划船\r\n读书，计划\r\n春天\t长大",
         QStringLiteral("“读书，计划”这一行的前两个词没有相同的字，练习卷上这一行的“字”会空着：请把含有这个多音字的"
                        "两个词写在最前面。（共 2 行）")},
    };
    for (const auto& c : cases) {
        const TypingAid::Analysis analysis = TypingAid::analyse(c.text, c.model);
        // ASSERT stops the case before front() is called on an empty list.
        ASSERT_EQ(analysis.findings.size(), 1);
        EXPECT_EQ(TypingAid::findingText(analysis.findings.front()), c.expected);
    }
}

// The warning stands where the polyphonic sheets print an empty 字 cell: the first two words of a line, by the
// sheets' own rule, after the empty items are gone.
TEST(TypingAidTest, NoSharedCharacterWhereTheSheetsPrintNone)
{
    // The cases give the places to expect. In "only the first two words count", 长短 and 大小 share
    // nothing, so that line is one place even though its third word 长大 shares 长 with 长短; the next
    // line's 大小 and 小长 share 小. 𠮷大 and 𠮸小 share only half of a surrogate pair, so the comparison
    // has to go by whole characters.
    const struct
    {
        const char* name;
        TExportType model;
        const char16_t* text;
        qsizetype places;
    } cases[] = {
        {"none shared", etDuoYinZ, u"读书,计划", 1},
        {"shared", etDuoYinZ, u"计划,划船", 0},
        {"only the first two words count", etDuoYinZ, u"长短,大小,长大\r\n大小,小长,长短", 1},
        {"empty items do not stand between the words", etDuoYinZ, u"划船, ,\t计划", 0},
        {"a half of a character outside the basic plane is no match", etDuoYinZ, u"𠮷大,𠮸小", 1},
        {"lines of one word are no rows", etDuoYinZ, u"读书\r\n计划", 0},
        {"the word model has no character", etCiYu, u"读书,计划", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TypingAid::Analysis analysis = TypingAid::analyse(c.text, c.model);
        const TypingAid::Finding* finding = analysis.find(Slip::NoSharedCharacter);
        EXPECT_EQ(finding ? finding->places : 0, c.places);
        // Only the teacher knows the character: there is nothing to mend.
        EXPECT_EQ(TypingAid::mend(c.text, c.model, Slip::NoSharedCharacter), QString::fromUtf16(c.text));
    }
    // With nothing to mend there is no caption, and the window test below finds no mend button for
    // this slip.
    EXPECT_TRUE(TypingAid::mendCaption(Slip::NoSharedCharacter).isEmpty());
}

// Twenty copies of a character outside the basic plane make 40 UTF-16 units. Every excerpt must be
// cut with an ellipsis to at most 26 units, and the cut must not fall inside a surrogate pair.
TEST(TypingAidTest, LongWordsAreShortenedWithoutSplittingACharacter)
{
    const QString longWord = QStringLiteral("𠮷").repeated(20);
    const TypingAid::Analysis analysis = TypingAid::analyse(longWord + QStringLiteral("\r\n") + longWord, etCiYu);
    ASSERT_EQ(analysis.findings.size(), 1);
    const TypingAid::Finding& joined = analysis.findings.front();
    // These are the three excerpts the JoinedLines warning quotes: the word typed, the word on the
    // next line, and the joined word that would be printed.
    for (const QString& excerpt : {joined.typed, joined.next, joined.printed}) {
        EXPECT_TRUE(excerpt.isValidUtf16()) << excerpt.toStdString();
        EXPECT_TRUE(excerpt.contains(QStringLiteral("…")));
        EXPECT_LE(excerpt.size(), 2 * 12 + 2);
    }
}

// In the polyphonic model each line of at least two words counts as one character and each of its
// words as a row. So 计划,划船 followed by 长大,长短,成长 gives 2 characters and 5 rows, while a line of one
// word is reported apart and printed as nothing.
TEST(TypingAidTest, CountLineSaysWhatTheWorksheetsPrint)
{
    const struct
    {
        TExportType model;
        const char16_t* text;
        QString expected;
    } cases[] = {
        {etCiYu, u"", QString()},
        {etCiYu, u"春天,花朵，美丽", QStringLiteral("练习卷将印出 3 行（3 个词语）。")},
        // Separators in a row, or at an end, make no row and are no words.
        {etCiYu, u"春天,,花朵,", QStringLiteral("练习卷将印出 2 行（2 个词语）。")},
        {etCiYu, u"春天\t花朵\t小草，，  ，\t", QStringLiteral("练习卷将印出 3 行（3 个词语）。")},
        {etCiYu, u"\r\n", QStringLiteral("没有要输出的词语：空格、逗号和换行不算词语。")},
        {etCiYu, u" ,\t，\u3000", QStringLiteral("没有要输出的词语：空格、逗号和换行不算词语。")},
        {etDuoYinZ, u" ,\r\n\t", QStringLiteral("没有要输出的词语：空格、逗号和换行不算词语。")},
        {etDuoYinZ, u"单独",
         QStringLiteral("练习卷将只有表头，没有词语。有 1 行只有一个词，不会印出：每行至少要两个词。")},
        {etDuoYinZ, u"计划,划船\r\n长大,长短,成长", QStringLiteral("练习卷将印出 5 行（2 个多音字，共 5 个词语）。")},
        {etDuoYinZ, u"计划,划船\r\n单独\r\n\r\n还",
         QStringLiteral(
             "练习卷将印出 2 行（1 个多音字，共 2 个词语）。有 2 行只有一个词，不会印出：每行至少要两个词。")},
        // A word and a trailing blank is a line of one word.
        {etDuoYinZ, u"计划\t划船\t\r\n划船 ",
         QStringLiteral(
             "练习卷将印出 2 行（1 个多音字，共 2 个词语）。有 1 行只有一个词，不会印出：每行至少要两个词。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(TypingAid::countText(TypingAid::analyse(c.text, c.model)), c.expected);
    }
    // One word more than MostWords (the message names 32766) must produce the refusal at the end
    // of the count text.
    const QString tooMany = QStringLiteral("词,").repeated(TExport_Word::MostWords + 1);
    EXPECT_TRUE(TypingAid::countText(TypingAid::analyse(tooMany, etCiYu))
                    .endsWith(QStringLiteral("超过一张练习卷最多能放的 32766 个词语，无法输出，请分成几份。")));
}

// The count under the box is the number of rows the exporter writes below the header, for texts of every shape.
TEST(TypingAidTest, CountEqualsTheRowsTheExporterPrints)
{
    // Texts of varied shapes: quoted fields with commas and doubled quotes, blank lines, lone CR
    // and LF, a colon line, and characters outside the basic plane.
    const char16_t* texts[] = {
        u"春天,花朵，美丽 读书",
        u"春天\r\n花朵、美丽\r\n,\r\n",
        u"   ",
        u"\"a,b\",c,\"d\"\"e\"f",
        u"计划,划船\r\n长大 长短 成长\r\n单独\r\n\r\n\r划船 \n𠮷：𠮷祥,𠮷日",
        u"\r\n\r\n",
        u"长：长大，长短\r\n\"x,y\"",
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int sheet = 0;
    for (const char16_t* raw : texts) {
        const QString text = QString::fromUtf16(raw);
        SCOPED_TRACE(text.toStdString());
        // Each text is exported under both models. Each export gets its own file from a running
        // counter, so no sheet is written over another.
        for (const TExportType model : {etCiYu, etDuoYinZ}) {
            const QString path = dir.filePath(QStringLiteral("sheet%1.docx").arg(++sheet));
            TExport_Word exporter(text, model, &defaultPinyinSource(), path);
            // The kinds that write no pinyin: the row count is the same on every kind of a model.
            if (model == etCiYu)
                exporter.ExportCiYu(1);
            else
                exporter.ExportDuoYinZ(0);
            // The sheet holds one table whose first row is the header, so its row count minus one
            // is the number of words written.
            ASSERT_EQ(exporter.document().tableCount(), 1);
            const TypingAid::Analysis analysis = TypingAid::analyse(text, model);
            EXPECT_EQ(analysis.count.words, exporter.document().table(1).rowCount() - 1);
            if (model == etDuoYinZ) {
                // In the polyphonic model the count's rows must also equal the number of character
                // groups the exporter collected.
                EXPECT_EQ(analysis.count.rows, qsizetype(exporter.duoYinZList().size()));
            }
        }
    }
}

// ---- Under the entry box of the window ---------------------------------------------------------------

class TypingAidWindowTest : public MainWindowTest
{
protected:
    // The widgets are found by object name. The slip rows, texts and mend buttons join a prefix to
    // the same names slipName gives.
    QLabel* countLine() { return child<QLabel>("lblTypingCount"); }
    QWidget* slipRow(const char* slip) { return child<QWidget>((std::string("pnlSlip") + slip).c_str()); }
    QLabel* slipText(const char* slip) { return child<QLabel>((std::string("lblSlip") + slip).c_str()); }
    QPushButton* mendButton(const char* slip) { return child<QPushButton>((std::string("btnMend") + slip).c_str()); }

    void type(const QString& text)
    {
        // processEvents lets any updates posted by the typing run before the test reads the
        // labels.
        typeInBox(text);
        QCoreApplication::processEvents();
    }
};

TEST_F(TypingAidWindowTest, TheCountFollowsTheTyping)
{
    // With the box empty the count line is hidden. It appears once there is text.
    EXPECT_TRUE(countLine()->isHidden());
    type(QStringLiteral("春天"));
    EXPECT_TRUE(countLine()->isVisible());
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 1 行（1 个词语）。"));
    type(QStringLiteral("，花朵 美丽"));
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 3 行（3 个词语）。"));

    // The other mode counts the same text by its own rule.
    switchTo(1);
    // The count text shows that switchTo(1) selects the polyphonic model: the same three words
    // become one line of three words.
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 3 行（1 个多音字，共 3 个词语）。"));
    QTest::keyClick(box(), Qt::Key_Return);
    type(QStringLiteral("长大"));
    // The new second line has one word, so it adds nothing to the rows and is reported as a line
    // that will not be printed.
    EXPECT_EQ(countLine()->text(),
              QStringLiteral("练习卷将印出 3 行（1 个多音字，共 3 个词语）。有 1 行只有一个词，不会印出：每行至少要两个词。"));
    switchTo(0);
    // Back in the word model, the line break between 美丽 and 长大 has no separator, so the
    // joined-lines warning shows.
    EXPECT_TRUE(slipRow("JoinedLines")->isVisible());
}

TEST_F(TypingAidWindowTest, TheCountLeavesOutEmptyItemsAndSplitsAtTabs)
{
    type(QStringLiteral("春天"));
    // The entry box takes Tab as a tab character, which separates 春天 from the next word.
    QTest::keyClick(box(), Qt::Key_Tab);
    type(QStringLiteral("花朵，，  ，小草，"));
    // The empty items between the commas and spaces are no words, which leaves 春天, 花朵 and 小草.
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 3 行（3 个词语）。"));
    // A row pasted from a spreadsheet.
    box()->insertPlainText(QStringLiteral("\t夏天\t荷花\t"));
    QCoreApplication::processEvents();
    // The pasted tabs add 夏天 and 荷花, so 3 words become 5.
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 5 行（5 个词语）。"));
    box()->selectAll();
    // selectAll makes the typing replace the whole text with separators alone.
    type(QStringLiteral("，\t "));
    EXPECT_EQ(countLine()->text(), QStringLiteral("没有要输出的词语：空格、逗号和换行不算词语。"));
}

TEST_F(TypingAidWindowTest, ALineWhoseFirstTwoWordsShareNoCharacterIsWarnedOf)
{
    switchTo(1);
    // 计划 and 划船 share 划, so the first line gives no warning. The second line's 读书 and 计划 share
    // nothing.
    type(QStringLiteral("计划，划船"));
    QTest::keyClick(box(), Qt::Key_Return);
    type(QStringLiteral("读书，计划"));
    ASSERT_NE(slipRow("NoSharedCharacter"), nullptr);
    ASSERT_TRUE(slipRow("NoSharedCharacter")->isVisible());
    EXPECT_EQ(
        slipText("NoSharedCharacter")->text(),
        QStringLiteral("“读书，计划”这一行的前两个词没有相同的字，练习卷上这一行的“字”会空着：请把含有这个多音字的"
                       "两个词写在最前面。"));
    // This slip has nothing to mend, so its row has no button at all.
    EXPECT_EQ(m_window->findChild<QPushButton*>(QStringLiteral("btnMendNoSharedCharacter")), nullptr);
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 4 行（2 个多音字，共 4 个词语）。"));

    switchTo(0);
    EXPECT_TRUE(slipRow("NoSharedCharacter")->isHidden());
    switchTo(1);
    EXPECT_TRUE(slipRow("NoSharedCharacter")->isVisible());
    // The teacher puts a word with the character first.
    QTest::keyClick(box(), Qt::Key_Home);
    type(QStringLiteral("书包，"));
    EXPECT_TRUE(slipRow("NoSharedCharacter")->isHidden());
}

// The warning only offers a mend and the text stays as typed. Clicking the mend rewrites the box,
// hides the warning and recounts the text, and a single undo brings both the text and the warning
// back.
TEST_F(TypingAidWindowTest, TheMendRewritesTheTextAndUndoTakesItBack)
{
    type(QStringLiteral("春天、花朵、美丽"));
    ASSERT_TRUE(slipRow("EnumerationComma")->isVisible());
    EXPECT_TRUE(slipText("EnumerationComma")->text().startsWith(QStringLiteral("“春天、花朵、美丽”会印成一个词")));
    EXPECT_EQ(mendButton("EnumerationComma")->text(), QStringLiteral("把顿号改成逗号"));
    EXPECT_TRUE(slipRow("JoinedLines")->isHidden());
    EXPECT_TRUE(slipRow("CharacterColon")->isHidden());
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 1 行（1 个词语）。"));
    // Nothing changes by itself.
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天、花朵、美丽"));

    QTest::mouseClick(mendButton("EnumerationComma"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天，花朵，美丽"));
    EXPECT_TRUE(slipRow("EnumerationComma")->isHidden());
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 3 行（3 个词语）。"));

    box()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->entryText(), QStringLiteral("春天、花朵、美丽"));
    EXPECT_TRUE(slipRow("EnumerationComma")->isVisible());
}

// The same two lines give different slips in each mode. The word model flags the unseparated line
// break and ignores the colon; the polyphonic model flags the colon and does not join lines. The
// colon mend keeps the full-width commas as typed.
TEST_F(TypingAidWindowTest, EachModeWarnsOfItsOwnSlips)
{
    type(QStringLiteral("长：长大，长短"));
    QTest::keyClick(box(), Qt::Key_Return);
    type(QStringLiteral("计划，划船"));
    EXPECT_TRUE(slipRow("JoinedLines")->isVisible());
    EXPECT_TRUE(slipRow("CharacterColon")->isHidden());

    switchTo(1);
    EXPECT_TRUE(slipRow("JoinedLines")->isHidden());
    ASSERT_TRUE(slipRow("CharacterColon")->isVisible());
    QTest::mouseClick(mendButton("CharacterColon"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->entryText(), QStringLiteral("长大，长短\r\n计划，划船"));
    EXPECT_TRUE(slipRow("CharacterColon")->isHidden());
    EXPECT_EQ(countLine()->text(), QStringLiteral("练习卷将印出 4 行（2 个多音字，共 4 个词语）。"));
}

} // namespace
