/*
 * Checks the table of sheet kinds against a written-out list: each kind's model, number, title,
 * grid flag and answer sheet. It also checks that the lookups by model and number, used by the
 * exporter, the hand-outs and the tool, lead back to the same kind. A second test feeds numbers
 * outside each model's range and expects every lookup to come back empty, false or -1.
 */
#include "worksheets/SheetKind.h"

#include "worksheets/HandOut.h"
#include "worksheets/Worksheets.h"
#include "worksheets/uCLS_Export.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What each sheet is, written out: the numbers are those of lumo-worksheet's --kind and of the window's export
// actions, which teachers' scripts and the settings rely on.
struct Expected
{
    SheetKind kind;
    TExportType model;
    int number;
    const char16_t* title;
    bool grid;
    int answerNumber; // -1: shows its own answers
};

// Seven rows, one per kind. The first test asserts that SheetKinds() has exactly this many, so a
// kind added without a row here fails at once. Answer numbers point into the same model:
// PolyphonicTest's 1 is PolyphonicReview.
constexpr Expected kExpected[] = {
    {SheetKind::CharactersFromPinyin, etCiYu, 0, u"根据拼音写汉字", false, 2},
    {SheetKind::PinyinFromWords, etCiYu, 1, u"根据词语写拼音", false, 2},
    {SheetKind::WordReview, etCiYu, 2, u"词语复习资料", false, -1},
    {SheetKind::WordsInGrid, etCiYu, 3, u"看拼音写词语", true, 2},
    {SheetKind::CharacterTracing, etCiYu, 4, u"生字描红", true, -1},
    {SheetKind::PolyphonicTest, etDuoYinZ, 0, u"多音字测试卷", false, 1},
    {SheetKind::PolyphonicReview, etDuoYinZ, 1, u"多音字资料", false, -1},
};

TEST(SheetKindTest, EverySheetAsWrittenOut)
{
    ASSERT_EQ(SheetKinds().size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(QString::fromUtf16(e.title).toStdString());
        const SheetKindInfo& info = SheetInfo(e.kind);
        EXPECT_EQ(info.kind, e.kind);
        EXPECT_EQ(info.model, e.model);
        EXPECT_EQ(info.number, e.number);
        EXPECT_EQ(SheetTitle(e.kind), QString::fromUtf16(e.title));
        EXPECT_EQ(IsGridSheet(e.kind), e.grid);
        EXPECT_EQ(HasAnswerSheet(e.kind), e.answerNumber >= 0);
        // Checked only when an answer sheet exists; the answerNumber >= 0 check above already ties
        // its presence to the row.
        if (info.answerSheet) {
            EXPECT_EQ(SheetInfo(*info.answerSheet).model, e.model);
            EXPECT_EQ(SheetInfo(*info.answerSheet).number, e.answerNumber);
        }

        // The lookups by model and number that the exporter, the hand-out choices and the tool make.
        EXPECT_EQ(FindSheetKind(e.model, e.number), e.kind);
        EXPECT_EQ(TExport_Word::WorksheetTitle(e.model, e.number), QString::fromUtf16(e.title));
        EXPECT_EQ(IsGridSheet(e.model, e.number), e.grid);
        EXPECT_EQ(HandOut::AnswerKind(e.model, e.number), e.answerNumber);
    }
}

TEST(SheetKindTest, NumbersAModelDoesNotHave)
{
    // The cases sit just outside each model: -1 below, and either one past the highest number (4
    // for etCiYu, 1 for etDuoYinZ) or far beyond it.
    const struct
    {
        TExportType model;
        int number;
    } cases[] = {{etCiYu, -1}, {etCiYu, 5}, {etCiYu, 1000}, {etDuoYinZ, -1}, {etDuoYinZ, 2}, {etDuoYinZ, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model) << " number " << c.number);
        EXPECT_EQ(FindSheetKind(c.model, c.number), std::nullopt);
        EXPECT_TRUE(TExport_Word::WorksheetTitle(c.model, c.number).isEmpty());
        EXPECT_FALSE(IsGridSheet(c.model, c.number));
        EXPECT_EQ(HandOut::AnswerKind(c.model, c.number), -1);
    }
    EXPECT_EQ(HighestSheetNumber(etCiYu), 4);
    EXPECT_EQ(HighestSheetNumber(etDuoYinZ), 1);
}

} // namespace
